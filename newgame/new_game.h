// A new game's set-up: the wizard's choices as game options, the start date, the companies and their start money.
#pragma once

#include <QString>

#include <cstdint>

// What the wizard's pages hold when the player presses continue on the last one. Each group of buttons
// excludes itself, so every field is one choice.
struct wizard_choices {
    int16_t companies = 0;      ///< Option4(k): k + 1 companies, 0..7
    int16_t play_time = 4;      ///< Option1: 1, 2, 3, 5 hours, no limit; 0..4
    int16_t level = 0;          ///< Option2: Beginner, Advanced, Expert; 0..2
    int16_t simulation = 1;     ///< Option3: none, 2D, external 3D, second external 3D; 0..3
    bool real_ship = false;     ///< Check1(1)
    bool stock_market = false;  ///< Check1(0)
};

// What the player typed and chose for one company on the player entry screen.
struct company_entry {
    QString owner;              ///< Text1(0), as typed
    QString company;            ///< Text1(1), as typed
    int32_t harbour = 0;        ///< item data of the selected harbour, index into g_harbours
    bool computer = false;      ///< "computer plays" ticked
};

// Queries

// The ship market's supply factor in tenths for 1..8 companies (10 for any other count).
int32_t ship_supply_tenths(int32_t companies);
// A ship type's market stock scaled by that factor, halves to even (5 units for 2 companies: 8).
int32_t scaled_ship_supply(int32_t count, int32_t tenths);
// The play-time limit in hours of a play-time choice: 1, 2, 3, 5, or -1 without limit.
int32_t play_duration_of(int16_t play_time);
// The start year a year text stands for: its leading number, rounded, kept within 1975..2021.
int32_t start_year_of(const QString& year_text);
// A company's start money in USD on a level in a start year, not rounded, kept within 1 and 7 million.
double start_money(int32_t level, int32_t year);
// The harbour the Expert level gives a computer company instead of `chosen`: the free harbour of lowest
// running-cost and tax score, strictly below the chosen one's; free means no company before `company` has
// it as home port. NO_HARBOUR when none scores lower.
int32_t computer_home_port(int32_t company, int32_t chosen);

// Operations

// Continue on the wizard's last page: the game options and the ship market's stock of every ship type.
void hand_over_game_options(const wizard_choices& choices);
// A new game from the main screen: the game date and the play-time start become now, the clock's
// last-seen year and month 0, the hour counter at the first hour.
void clear_start_dates();
// The start date 1 January of the year text's start year (set_timebox). A text that is not a whole number
// ("1990a") starts on its leading number's year, never on today's date.
void set_start_date(const QString& year_text);
// The confirmed home-port page of `company`: its names, home port and computer flag. On the Expert level
// a computer company takes computer_home_port's harbour; the notice for the player ("user_e_ai1" and the
// harbour's name) is returned then, an empty text otherwise. Failing steps are skipped.
QString enter_company(int32_t company, const company_entry& entry);
// The start money by playlevel and the year of startedate, and a new robbery day counter 0..10.
void give_start_money(int32_t company);
