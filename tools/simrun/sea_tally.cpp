// simrun's count of what happened at sea.
#include "sea_tally.h"

#include "core/globals.h"
#include "events/sea_events.h"

namespace {
// Counts sea events by comparing two snapshots of the fleet, one from before a day and one taken
// while counting, so an event scores once, when its mark first appears.
constexpr int32_t PANAMA_PASSED = 3;
} // namespace

std::vector<sea_marks> take_sea_marks() {
    std::vector<sea_marks> marks;
    for (int32_t s = 0; s < ship_cnt; ++s) {
        const ShipRecord& ship = g_ships.at(std::size_t(s));
        marks.push_back({ship.valid, ship.ergmerker & STORM_MET, ship.eventmerker, ship.eventpanama, ship.eventsuez,
                         ship.eventbarrier});
    }
    return marks;
}

void count_sea_events(const std::vector<sea_marks>& before, sea_tally& tally) {
    const std::vector<sea_marks> after = take_sea_marks();
    for (std::size_t s = 0; s < after.size(); ++s) {
        // A ship beyond the old snapshot has no entry to read: with 3 marks before and 4 ships
        // now, index 3 starts unmarked.
        const sea_marks was = s < before.size() ? before[s] : sea_marks{SHIP_IN_SERVICE, 0, 0, 0, 0, 0};
        const sea_marks& now = after[s];
        tally.storms += was.storm == 0 && now.storm != 0;
        tally.incidents += was.incident == EVENT_NONE && now.incident != EVENT_NONE;
        // Panama scores only on reaching 3, so a change from 0 to 2 adds nothing.
        tally.passages += (was.panama != PANAMA_PASSED && now.panama == PANAMA_PASSED) + (was.suez == 0 && now.suez != 0) +
                          (was.barrier == 0 && now.barrier != 0);
        tally.losses += was.valid != SHIP_LOST && now.valid == SHIP_LOST;
    }
}
