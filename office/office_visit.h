// What opening the office does to a company: its picture, the visit counter and the business outlook.
#pragma once

#include <QString>

#include <cstdint>

// Queries

// The background picture number 0..3 of the office of `company`. In the Brisane edition `edition_counter` moves
// on by one (0..3, round) at every call and is the number; otherwise it is the character code of the first
// letter of company 0's owner name plus the company, modulo 4 (an owner name without letters counts 0).
int16_t office_picture_number(int32_t company, int16_t& edition_counter);
// The picture of a number, after g_app_path: 0 "\images\buero1", 1 "buero2", 2 "buero3", 3 "buero0".
QString office_picture(int16_t number);
// The six lines of the business outlook: company, owner, home port, cash, ships in service and status points.
QString business_outlook(int32_t company);

// Operations

// The visit counter that the day step counts up: a fresh whole number 1..11 from the shared generator.
void draw_buerozeit(int32_t company);
