// The office's training runs: the ship types and scenes offered, a type's description, one exercise and its report.
#pragma once

#include "office/route_change.h"

#include <QString>

#include <cstdint>
#include <vector>

// Scene keys of the five fixed scenes; a harbour scene's key is the harbour's index.
constexpr int16_t SCENE_EASY = 9999;
constexpr int16_t SCENE_TRAINING = 9998;
constexpr int16_t SCENE_TRAINING2 = 9997;
constexpr int16_t SCENE_NORM2 = 9996;
constexpr int16_t SCENE_LOCK = 9995;

// The seven exercises, by the index of their button.
constexpr int16_t EXERCISE_ENTER = 0;
constexpr int16_t EXERCISE_LEAVE = 1;
constexpr int16_t EXERCISE_ICEBERGS = 2;
constexpr int16_t EXERCISE_RAFT = 3;
constexpr int16_t EXERCISE_RADAR = 4;
constexpr int16_t EXERCISE_REEF = 5;
constexpr int16_t EXERCISE_SHALLOWS = 6;
constexpr int16_t EXERCISE_COUNT = 7;

inline const QString TRAINING_SHIP_NAME = QStringLiteral("Training ship");

// Queries

// Every ship type of the catalogue, its name marked by where its top view was found: none for the game's own,
// " +" for an add-on's, " *" for none at all (such a type can still be trained on).
std::vector<list_entry> training_type_entries();
// The five fixed scenes ("1-Easy Scene" first once sorted), then each harbour with a layout: " (addon)" for a
// user add-on layout, none for a town layout, " (arcade)" for an arcade layout.
std::vector<list_entry> training_scene_entries();
// Beam, length and year; deadweight and TEU; the class, one a line.
QString training_type_description(int32_t type);
// The report of a radar run with `damage`; a damage of 0.06 or more draws from the shared generator.
QString radar_training_text(double damage);
// The report of a 2D run by its result; empty for a result outside 0..4. A collision above 0.01 draws from the
// shared generator for the condition a sound ship would keep; nothing is booked.
QString sim2d_training_text(int16_t result, double damage);

// Operations

// The scratch slot past the ships in use made the training ship of `type` for `company`; ship_cnt stays.
int32_t take_training_ship(int32_t type, int32_t company);
// Runs exercise 0..6 (scene: the chosen scene key for entering and leaving) and waits for its end; returns the
// report's text, empty when none is shown. Without the simulator's screen nothing runs and the report says so.
QString run_training(int16_t exercise, int32_t type, int32_t scene, int32_t company);
