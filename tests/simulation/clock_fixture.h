// A clean world with the hour clock at program start, on 1 January 1990 at the first hour.
#pragma once

#include "game/day_sequence.h"
#include "game/hour_tick.h"
#include "simulation/clock.h"
#include "world_fixture.h"

class clock_world : public clean_world {
protected:
    void SetUp() override {
        clean_world::SetUp();
        clear_hour_clock();
        startedate = QDateTime(QDate(1990, 1, 1), QTime(0, 0));
        glob_hrs = 1;
    }
    void TearDown() override {
        set_real_time_source({});
        set_day_sequence_witness({});
        clear_hour_clock();
        clean_world::TearDown();
    }
};
