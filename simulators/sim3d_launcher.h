// The external 3D ship-handling simulators: which program and where, its arguments, the run and the
// result file it leaves.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

struct ShipTypeRecord;

inline const QString SIM3D_PROGRAM = QStringLiteral("twksim3d.exe");
inline const QString SIM3D2_PROGRAM = QStringLiteral("Twk3DSimII.exe");
inline const QString SIM3D_RESULT_FILE = QStringLiteral("return.dat");
// The first simulator's folder beside the game's base folder.
inline const QString SIM3D_BESIDE_GAME = QStringLiteral("..\\twksim3d\\");

// The argument layouts: the first simulator's version 1 and versions 2 and 3, and the second simulator's.
enum class sim3d_layout { none, first_v1, first_v2, second };

// The 3D model the simulator shows for a ship type: kind (sent to the second simulator) and name.
struct sim3d_model {
    int16_t kind = 0;
    QString name;
};

// Queries

// The model of a type; "surface" types get kind 8 only in the second simulator's layout.
sim3d_model sim3d_model_of(const ShipTypeRecord& type, bool second_layout);
// The layout that a first simulator's file length selects (exactly 274,432 bytes version 1; below 270,000,
// exactly 319,488 or above it versions 2 and 3); none for the lengths in between and for 0.
sim3d_layout first_layout_of(qint64 length);
// The arguments of a run in their layout, one text each (no quotes: the vector keeps texts apart). Names lose
// leading blanks and any double quote.
QStringList sim3d_arguments(sim3d_layout layout, int32_t ship, int16_t scenario, int16_t scene, int32_t berth,
                            double length, int16_t handling, double fog);

// Operations

// One run of the external simulator that useshipsim chooses (modes 5 and 6 the second one, else the first;
// scenario 0 entry, 1 exit, 2 open sea). The result globals are -1 and 0 until a result file written by this
// run is read; the launcher may set the scene to 3 (falling back from the second simulator) and always sets
// fog to 0. Returns when the program has ended; the event loop runs meanwhile.
void run_sim3d(int32_t ship, int16_t scenario, int16_t& scene, int32_t berth, double length, int16_t handling,
               double& fog);
