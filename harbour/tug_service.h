// The tug of the entry and exit screens: its fee, the strike draw, the screens' first text and the payment.
#pragma once

#include "harbour/manual_steering.h"

#include <QString>

#include <cstdint>

// Queries

// The fee of a visit: the price index times the harbour's schlepperkosten, USD.
double tug_fee_of(int32_t harbour);
// Label_info: "en_shm1a" ship `where_key` harbour, then the fee line ("en_shm1c" fee USD).
QString tug_info_text(const manual_steering_screen& screen, const char* where_key);

// Operations

// The screens' activation for g_cur_ship: the screen's ship, owner and harbour, the fee, the first text with
// `where_key` between ship and harbour, then the strike draw.
QString start_tug_visit(manual_steering_screen& screen, const char* where_key);
// Whether the tugs strike this visit: one draw r = 200 x rnd when SchlepperStreik is above 0, a strike when
// SchlepperStreik is greater than r (both in single precision); 0 or less never strikes and draws nothing.
int16_t draw_tug_strike(int32_t harbour);
// The tug button: on strike "en_strk1", with too little cash "en_strk2" (the fee is never taken on credit),
// each shown over the screen and nothing booked; else the fee paid and added to the ship's ausshiptotal and
// ausshipschlepper. True when the tug was paid.
bool pay_tug(manual_steering_screen& screen);
