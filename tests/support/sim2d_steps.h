// A 2D simulator run watched from the caller's side: the game's time and its ships' places when the run opens
// and when it ends, and GIVE UP pressed by the hand in between.
#pragma once

#include <QDate>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The date, the hour and where every ship stands.
struct game_moment {
    QDate date;
    int32_t hour = 0;
    std::vector<std::pair<double, double>> at;

    static game_moment now();
    bool taken() const { return !at.empty(); }
    std::string text() const;
    bool operator==(const game_moment&) const = default;
};

// Once the simulator's window runs, `opened` is taken; `steer_ms` later the hand moves onto GIVE UP and clicks,
// and `ended` is taken when the run is over.
void give_up_once_running(int steer_ms, game_moment& opened, game_moment& ended);
