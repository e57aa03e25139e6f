// Steering a ship out of ice, off a reef or a shoal, or to a life raft: which way, the simulator run and its outcome.
#pragma once

#include <QString>

#include <cstdint>

// How an incident of ice, reef, shoal or rescue is got over.
enum class manoeuvre_way {
    none,  ///< another kind of incident, or a mode without a way
    dice,  ///< nobody steers: the ship is held one to three days
    sim2d, ///< the person steers in the 2D simulator
    sim3d, ///< the person steers in the external 3D simulator
};

// Situation codes of open water handed to a simulator (scenario 2).
constexpr int16_t SCENARIO_OPEN_WATER = 2;
constexpr int16_t SITUATION_REEF = 1;
constexpr int16_t SITUATION_ICEBERG = 2;
constexpr int16_t SITUATION_SHALLOWS = 3;
constexpr int16_t SITUATION_LIFE_RAFT = 4;

// Outcomes of the 2D simulator (g_sim2d_result).
constexpr int16_t SIM2D_SUCCESS = 0;
constexpr int16_t SIM2D_GIVEN_UP = 1;
constexpr int16_t SIM2D_COLLISION = 2;
constexpr int16_t SIM2D_OBSTACLE = 3;
constexpr int16_t SIM2D_LIGHT_TOUCH = 4;

// Queries

// By useshipsim: mode 0 the dice; 1 and 2 the 2D simulator; 3 to 6 the external simulator for ice and reefs
// and the 2D simulator for shoals and rescues. The computer never steers: it has the dice in mode 0 and no
// delay in the others. A person whose 2D simulator window is not installed has the dice.
manoeuvre_way manoeuvre_for(int32_t kind, bool computer);
// The situation code of an incident kind (ice 2, reef 1, shoal 3, rescue 4); 0 for the others.
int16_t situation_of(int32_t kind);

// Operations

// Runs the person's simulator for the incident and books its outcome; nothing for the other ways.
void steer_out(int32_t ship, int32_t owner, int32_t kind, manoeuvre_way way);
// What a run's outcome costs or earns: status points, money, condition, and the message that says so.
void book_sim2d_outcome(int32_t ship, int32_t owner, int16_t situation);
void book_sim3d_outcome(int32_t ship, int32_t owner);

// What the manoeuvres at sea and in harbours share.
// A run of the 2D simulator window (g_hooks.manoeuvre.do_setsim2d, which must be set): g_cur_ship and
// g_sim2d_busy set, the window opened, then event-loop passes around each wait step until the run's end clears
// g_sim2d_busy. Its outcome is in g_sim2d_result and g_sim2d_damage.
void run_sim2d(int32_t ship, int16_t scenario, int16_t situation, int16_t berth, int16_t handling, double fog,
               int passes_before_wait, int passes_after_wait);
// A collision's damage: the condition falls by impact x 0.2 plus a fresh draw x 0.02, never below 0. Returns the
// message that says so.
QString damage_hull(int32_t ship, double impact);
// A tug or salvage paid by the owner even beyond its cash, booked as the ship's tug expense.
void book_tug_fee(int32_t ship, int32_t owner, double amount);
// The text of a paid outcome: what happened, then the fee's label, the amount in USD, each line ending CR LF.
QString fee_text(const QString& what, const QString& fee_label, double amount);
