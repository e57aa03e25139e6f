// The equipment floor: two protective packages a company can fit to its own ships, and each ship's card.
#pragma once

#include "broker/broker_floors.h"

#include <QString>

#include <cstdint>
#include <vector>

// Package codes as the ship's antipirateshield holds them; a bought ship starts without one.
constexpr int32_t EQUIPMENT_NONE = 0;
constexpr int32_t EQUIPMENT_PACKAGE1 = 1;
constexpr int32_t EQUIPMENT_PACKAGE2 = 2;

// Results of buy_equipment.
constexpr int16_t EQUIPMENT_FITTED = 0;
constexpr int16_t EQUIPMENT_ALREADY_FITTED = 1; // nothing charged
constexpr int16_t EQUIPMENT_NO_MONEY = 2;       // the cash does not cover the price: nothing changes

// Queries

// USD: 280,000 for package 1, 580,000 for package 2, 0 for any other code.
double equipment_price(int32_t code);
// The two packages as the floor offers them, with their codes.
std::vector<broker_list_item> equipment_packages();
// A package's description; empty for any other code.
QString equipment_description(int32_t code);
// The line saying which package a ship carries (any code but 1 and 2 counts as none).
QString equipment_status_line(int32_t code);
// The ship's card: name, year, speed, containers or cargo, passengers, and its package.
QString equipment_card(int32_t ship);

// Operations

// Fits package `code` to the ship for the company, paid from the cash without debt. A package replaces the
// one fitted before at its full price; nothing is refunded.
int16_t buy_equipment(int32_t company, int32_t ship, int32_t code);
