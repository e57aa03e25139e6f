// The pointer information over the map, the label's place, dragging the view, and the ship blink.
#include "tests/worldmap/map_fixture.h"

#include "core/language.h"
#include "screens/main/map_pointer.h"

#include <QElapsedTimer>
#include <QLabel>

namespace {

// Puts harbours and ships at known map units, moves a pointer over them and compares the text
// found, the label's place, the view after a drag and the steps of a blink. harbour_at and ship_at
// turn map units into degrees and store them in the globals; get_infomainlabel turns a pixel and
// the map's view back into map units and looks for something near. map_pointer uses the same map
// for its label, drags and blink timer, and its redraws are counted from the fixture's blit log.
// The pointer handlers take twips, 15 to a pixel, while get_infomainlabel takes pixels.
const QString CRLF = QStringLiteral("\r\n");

// Degrees of a point given in map units.
double lon_of(double column) { return column / 4 - 180; }
// Four map units make a degree, so the world is 1440 by 720 units: column 400 is -80 degrees and
// row 200 is -40.
double lat_of(double row) { return row / 4 - 90; }

class map_pointer_world : public map_world {
protected:
    // The base SetUp comes first because it resets the globals that the ship type and companies
    // are then added to.
    void SetUp() override {
        map_world::SetUp();
        const QString texts = QStringLiteral(TWK_SOURCE_DIR "/data/language/lcode0.txt");
        load_language_texts(texts, texts);
        // Becomes type 0, the one ship_at gives to its ships.
        add_ship_type(QStringLiteral("CARGO"), QStringLiteral("CONTAINER"));
        set_companies(2);
        map.view = map_view_state{1, 0, 0}; // one pixel is one map unit
    }
    void TearDown() override {
        reset_text_table();
        map_world::TearDown();
    }
    int32_t harbour_at(const QString& name, double column, double row) {
        return add_harbour(name, lon_of(column), lat_of(row));
    }
    int32_t ship_at(const QString& name, double column, double row, int32_t owner = 0) {
        return add_ship(owner, lon_of(column), lat_of(row), 0, name);
    }
};

} // namespace

TEST_F(map_pointer_world, a_ship_wins_over_a_harbour_only_when_it_lies_nearer) {
    harbour_at(QStringLiteral("Kiel"), 400, 200);
    const int32_t ship = ship_at(QStringLiteral("Anna"), 404, 203); // 3 units from the pointer, the harbour 4
    EXPECT_EQ(get_infomainlabel(map, 404, 200), QStringLiteral("ship: Anna"));
    g_ships[std::size_t(ship)].posy = lat_of(206); // now 6 units away
    EXPECT_EQ(get_infomainlabel(map, 404, 200), QStringLiteral("Kiel") + CRLF + QStringLiteral("free anchorages: 14"));
    // The ship is 6 units away, outside the harbour radius of 5 at this level, and is still found:
    // ships have a wider search radius than harbours.
    controls.harbours = false; // ships are still found
    EXPECT_EQ(get_infomainlabel(map, 404, 200), QStringLiteral("ship: Anna"));
}

// A pixel is 2, 1 or 0.5 map units at levels 0, 1 and 2, and the view's offset is in pixels of its
// level. At level 0 pixel 204 is column 408, 8 from the harbour; pixel 205 is column 410, exactly
// 10, and misses. At level 1 with offset 300, pixel 102 is column 402.
TEST_F(map_pointer_world, search_radii_and_the_pointers_map_units_follow_the_zoom_level) {
    harbour_at(QStringLiteral("Kiel"), 400, 200);
    ship_at(QStringLiteral("Far"), 440, 200);
    const struct {
        map_view_state view;
        int16_t x1, y1;
        bool harbour;
    } table[] = {
        {{0, 0, 0}, 204, 100, true},   // 8 units off, radius 10
        {{0, 0, 0}, 205, 100, false},  // 10 units: not strictly inside
        {{1, 0, 0}, 404, 200, true},   // radius 5
        {{1, 0, 0}, 405, 200, false},
        {{2, 0, 0}, 804, 400, true},   // 2 units, radius 3
        {{2, 0, 0}, 806, 400, false},  // 3 units
        {{1, 300, 100}, 102, 100, true},
        {{2, 600, 200}, 204, 200, true}, // 0.5 x 204 + 300 = 402
        {{0, 700, 0}, 30, 100, false},
    };
    for (const auto& row : table) {
        map.view = row.view;
        // Only the start is compared, since the line with the free anchorages follows the name.
        EXPECT_EQ(get_infomainlabel(map, row.x1, row.y1).startsWith(QStringLiteral("Kiel")), row.harbour)
            << row.view.map_zoom << " " << row.x1;
    }
    // The pointer's column wraps once: 2 x 30 + 2 x 700 = 1460 is column 20.
    harbour_at(QStringLiteral("Wrap"), 20, 200);
    map.view = map_view_state{0, 700, 0};
    EXPECT_TRUE(get_infomainlabel(map, 30, 100).startsWith(QStringLiteral("Wrap")));
    // Distances do not wrap: a harbour at column 1439 is not near column 1.
    harbour_at(QStringLiteral("East"), 1439, 300);
    // The two columns are 2 units apart across the map's edge but 1438 by plain subtraction, which
    // is what counts here.
    map.view = map_view_state{1, 0, 0};
    EXPECT_EQ(get_infomainlabel(map, 1, 300), QString());
}

// Occupied slots are counted up to index 299 whatever berth_count says: slots 3 and 299 are taken,
// so 20 - 2 = 18, although slot 299 lies far beyond the 20 berths.
TEST_F(map_pointer_world, free_anchorages_count_the_berth_slots_that_hold_a_ship) {
    const int32_t h = harbour_at(QStringLiteral("Kiel"), 400, 200);
    HarbourRecord& kiel = g_harbours[std::size_t(h)];
    kiel.berth_count = 20;
    kiel.berth_table[3] = 7;
    kiel.berth_table[299] = 2;
    kiel.berth_table[300] = 5; // never an anchorage
    EXPECT_EQ(get_infomainlabel(map, 400, 200), QStringLiteral("Kiel") + CRLF + QStringLiteral("free anchorages: 18"));
}

TEST_F(map_pointer_world, ship_texts_say_lost_or_speed_and_destination) {
    const int32_t dest = harbour_at(QStringLiteral("Rotterdam"), 900, 600);
    const int32_t lost = ship_at(QStringLiteral("Wreck"), 100, 100, 1);
    g_ships[std::size_t(lost)].valid = SHIP_LOST;
    EXPECT_EQ(get_infomainlabel(map, 100, 100), QStringLiteral("ship: Wreck") + CRLF + QStringLiteral("on the ground."));

    const int32_t sea = ship_at(QStringLiteral("Swift"), 300, 100);
    ShipRecord& s = g_ships[std::size_t(sea)];
    s.auf_see = 1;
    // Speeds show two digits before the point and one after, rounded: 8.24 gives 08.2 and 14.96
    // gives 15.0.
    s.fahrtschub = 8.24;
    s.zielortidx = dest;
    EXPECT_EQ(get_infomainlabel(map, 300, 100), QStringLiteral("ship: Swift") + CRLF + QStringLiteral("08.2kn") + CRLF +
                                                    QStringLiteral("dest.: Rotterdam"));
    s.fahrtschub = 14.96;
    s.zielortidx = 999; // no such harbour: the line is left out
    EXPECT_EQ(get_infomainlabel(map, 300, 100), QStringLiteral("ship: Swift") + CRLF + QStringLiteral("15.0kn"));
    // Without auf_see the speed line goes too, although fahrtschub keeps its value.
    s.auf_see = 0;
    EXPECT_EQ(get_infomainlabel(map, 300, 100), QStringLiteral("ship: Swift"));
    // A removed ship keeps its slot and position, so the search has to skip it by its state.
    s.valid = SHIP_REMOVED;
    EXPECT_EQ(get_infomainlabel(map, 300, 100), QString());
}

TEST_F(map_pointer_world, ships_of_other_computers_are_searched_only_in_a_network_game_without_an_own_ship_near) {
    RemoteShipRecord& r = g_remote_ships[0];
    r.in_use = 1;
    r.ship_name = QStringLiteral("Visitor");
    r.owner = QStringLiteral("Bob");
    r.longitude = lon_of(500);
    r.latitude = lat_of(300);
    r.speed = 5;
    // The record is written straight into slot 0, so the count has to be raised by hand as well.
    g_remote_ship_count = 1;
    EXPECT_EQ(get_infomainlabel(map, 500, 300), QString());
    g_net_role = NET_SLAVE;
    EXPECT_EQ(get_infomainlabel(map, 500, 300), QStringLiteral("ship: Visitor") + CRLF + QStringLiteral("owner: Bob") +
                                                    CRLF + QStringLiteral("05.0kn"));
    r.speed = 0;
    EXPECT_EQ(get_infomainlabel(map, 500, 300), QStringLiteral("ship: Visitor") + CRLF + QStringLiteral("owner: Bob"));
    // The visitor is right under the pointer and this ship 8 units off, so the choice does not go
    // by distance: an own ship in range ends the search.
    ship_at(QStringLiteral("Home"), 508, 300); // farther than the visitor, but an own ship in range
    EXPECT_EQ(get_infomainlabel(map, 500, 300), QStringLiteral("ship: Home"));
}

TEST(map_pointer, the_label_turns_left_of_the_pointer_near_700_pixels) {
    // The label normally starts 300 twips right of the pointer. The limit compares pointer plus
    // label width with 10500 and leaves that gap out; once reached, the label ends 300 twips left
    // of the pointer: 9600 - 300 - 900 = 8400.
    EXPECT_DOUBLE_EQ(pointer_label_left(1500, 900), 1800);
    EXPECT_DOUBLE_EQ(pointer_label_left(9599, 900), 9899);  // 10499 is below 700 x 15
    EXPECT_DOUBLE_EQ(pointer_label_left(9600, 900), 8400);  // 10500 is not
}

TEST_F(map_pointer_world, moving_shows_the_label_beside_the_pointer_and_hides_it_over_open_sea) {
    QWidget map_widget;
    map_widget.resize(720, 360);
    // Owned by map_widget, which deletes it; the pointer object is declared later and so is gone
    // before that.
    auto* label = new QLabel(&map_widget);
    map_pointer pointer(map, label);
    harbour_at(QStringLiteral("Kiel"), 400, 200);
    // A child widget does not count as visible while its parent is hidden, so the parent must be
    // shown before isVisible() is checked.
    map_widget.show();
    pointer.mouse_move(0, 0, 400 * 15.f, 200 * 15.f);
    EXPECT_TRUE(label->isVisible());
    // The label gets a plain line feed where get_infomainlabel returns CR LF.
    EXPECT_EQ(label->text(), QStringLiteral("Kiel\nfree anchorages: 14"));
    EXPECT_EQ(label->pos(), QPoint(420, 190)); // 300 twips right, 150 above
    harbour_at(QStringLiteral("Edge"), 690, 200);
    pointer.mouse_move(0, 0, 690 * 15.f, 200 * 15.f);
    // At pixel 690 the label would pass the 700 pixel limit, so it sits 20 pixels left of the
    // pointer, less its own width.
    EXPECT_EQ(label->x(), 690 - 20 - label->width());
    pointer.mouse_move(0, 0, 100 * 15.f, 300 * 15.f);
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(pointer.pointer_busy, 0);
    EXPECT_TRUE(rec.calls.empty()); // no button: no drag, no redraw
}

TEST_F(map_pointer_world, dragging_with_the_left_button_moves_the_view_and_redraws) {
    map_pointer pointer(map, nullptr);
    map.view = map_view_state{0, 5, 0};
    pointer.mouse_down(1, 0, 100 * 15.f, 50 * 15.f);
    EXPECT_EQ(pointer.map_drag_x, 100);
    EXPECT_EQ(pointer.map_drag_y, 50);
    // Twelve pixels right take the view from 5 to -7, which wraps to 713 in a world 720 pixels
    // wide at level 0. Twenty pixels down would give -20, but rows do not wrap and stay at 0.
    pointer.mouse_move(1, 0, 112 * 15.f, 70 * 15.f); // the picture follows the pointer to the right
    EXPECT_EQ(map.view.map_view_x, 720 - 7);
    EXPECT_EQ(map.view.map_view_y, 0);
    EXPECT_EQ(pointer.map_drag_x, 112);
    // A redraw makes one scale call, so the size of this list counts redraws.
    EXPECT_EQ(rec.of("scale").size(), 1u);
    // Had this counted as a drag, the 12 pixels back from 112 would have taken the view to 725,
    // wrapped to 5.
    pointer.mouse_move(3, 0, 100 * 15.f, 70 * 15.f); // two buttons held: no drag
    EXPECT_EQ(map.view.map_view_x, 720 - 7);
    pointer.pointer_busy = 1; // a move arriving while the handler yields is dropped
    pointer.mouse_move(1, 0, 0, 0);
    EXPECT_EQ(map.view.map_view_x, 720 - 7);
}

TEST_F(map_pointer_world, a_computer_companys_ship_does_not_blink) {
    map_pointer pointer(map, nullptr);
    g_companies[1].aiplayer = 1;
    const int32_t ship = ship_at(QStringLiteral("Robot"), 400, 200, 1);
    pointer.ship_blink(ship);
    EXPECT_EQ(map.blink_count, 0);
    EXPECT_FALSE(pointer.Timer_blink().isActive());
    EXPECT_TRUE(rec.calls.empty());
}

TEST_F(map_pointer_world, a_human_companys_ship_blinks_four_large_steps_at_level_zero_and_then_returns) {
    map_pointer pointer(map, nullptr);
    map.view = map_view_state{0, 0, 0};
    // A second ship that must stay its normal size: were it enlarged too, the count of large
    // sprites would double.
    ship_at(QStringLiteral("Other"), 100, 200);
    const int32_t ship = ship_at(QStringLiteral("Anna"), 400, 200);
    QElapsedTimer clock;
    clock.start();
    // Returns only once the blink is over, so the counter and timer can be checked right after it.
    pointer.ship_blink(ship);
    // Ten redraws 100 ms apart have nine gaps between them.
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_EQ(map.blink_count, 0);
    EXPECT_FALSE(pointer.Timer_blink().isActive());
    EXPECT_EQ(pointer.Timer_blink().interval(), 100);
    EXPECT_EQ(rec.of("scale").size(), 10u);
    // The divisor tells the sprites apart in the log: 2.1 is the enlarged ship and 8.0 the mark.
    int large = 0, marks = 0;
    for (const blit_call& c : rec.of("all")) {
        large += c.divisor == 2.1 ? 1 : 0;
        marks += c.divisor == 8.0 ? 1 : 0;
    }
    EXPECT_EQ(large, 4);
    EXPECT_EQ(marks, 9); // every step but the last, which draws the map normally
    EXPECT_EQ(map.view.map_view_x, 0); // level 0 does not follow
}

TEST_F(map_pointer_world, each_blink_step_follows_the_ship_at_the_closer_levels) {
    map_pointer pointer(map, nullptr);
    const int32_t ship = ship_at(QStringLiteral("Anna"), 100, 600);
    map.blink_ship = int16_t(ship);
    map.view = map_view_state{1, 0, 0};
    // The counter and timer are set by hand instead of through ship_blink, so a single step can be
    // checked without waiting.
    map.blink_count = 16;
    pointer.Timer_blink().start();
    pointer.Timer_blink_Timer();
    EXPECT_EQ(map.blink_count, 15);
    // The view is 720 by 360 pixels and centres on the ship: 100 - 360 = -260 wraps to 1180. The
    // row would be 600 - 180 = 420, but the lowest view at this level starts at 720 - 360 = 360.
    EXPECT_EQ(map.view.map_view_x, 100 - 360 + 1440);
    EXPECT_EQ(map.view.map_view_y, 360);
    EXPECT_TRUE(pointer.Timer_blink().isActive());
    map.view = map_view_state{2, 0, 0};
    map.blink_count = 1;
    pointer.Timer_blink_Timer();
    EXPECT_EQ(map.view.map_view_x, 200 - 360 + 2880);
    // At level 2 the ship's row is 1200, and 1200 - 180 = 1020 is still below the limit of 1440 -
    // 360 = 1080, so nothing is cut off.
    EXPECT_EQ(map.view.map_view_y, 1020);
    EXPECT_EQ(map.blink_count, 0);
    EXPECT_FALSE(pointer.Timer_blink().isActive());
    // Started again with the counter at 0: the step must stop the timer without taking the counter
    // below zero.
    pointer.Timer_blink().start();
    pointer.Timer_blink_Timer(); // a step with nothing left stops the timer
    EXPECT_FALSE(pointer.Timer_blink().isActive());
    EXPECT_EQ(map.blink_count, 0);
}
