// The world map on the main screen: the engine's hooks reach it, the zoom button and the boxes redraw it, the
// pointer names what lies under it and drags it, the chart is drawn at activation.
#include "main_fixture.h"

#include <QApplication>
#include <functional>

#include "platform/widgets/picbuf_widget.h"
#include "screens/main/map_pointer.h"
#include "worldmap/ship_category.h"
#include "worldmap/world_map.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Every redraw of the map, counted through its base layer.
struct redraw_counter {
    int base = 0;
    int ships = 0;
    void attach(world_map& map) {
        map_blits b = library_blits();
        auto scale = b.blit_scale;
        auto all = b.blit_all;
        b.blit_scale = [this, scale](vel_bitmap d, vel_bitmap s, vel_bitmap m, const int32_t* r, int32_t n,
                                     int32_t f, int32_t step) {
            ++base;
            return scale(d, s, m, r, n, f, step);
        };
        b.blit_all = [this, all](vel_bitmap d, vel_bitmap s, vel_bitmap m, const int32_t* r, int32_t n, double a,
                                 double k, int32_t mode, int32_t red, int32_t green, int32_t blue) {
            ships += r[5] == 0 ? 1 : 0;
            return all(d, s, m, r, n, a, k, mode, red, green, blue);
        };
        map.blits = b;
    }
};

int32_t add_ship_at(int32_t owner, double longitude, double latitude, const QString& name) {
    ShipRecord s;
    s.valid = SHIP_IN_SERVICE;
    s.ownerindex = owner;
    s.posx = longitude;
    s.posy = latitude;
    s.name1 = name;
    return append_ship(s);
}

} // namespace

TEST_F(main_screen, the_engine_reaches_the_map_the_blink_and_the_chart_through_the_hooks) {
    twkmain& m = open();
    redraw_counter count;
    count.attach(*m.map);
    add_ship_type(ShipTypeRecord{});
    add_ship_at(0, 10, -50, QStringLiteral("Elbe"));
    call_hook(g_hooks.main.draw_map, 1);
    EXPECT_EQ(count.base, 1);
    EXPECT_EQ(count.ships, 1);
    EXPECT_EQ(m.Picbuf_main->buffer().shown_bitmap(), g_map_view);
    EXPECT_EQ(get_shipinfoart(0), SHIP_CATEGORY_OTHER); // an engine call, the same with or without the screen
    m.Picbuf_strip->buffer().clear_object(34);
    call_hook(g_hooks.main.redraw_strip);
    EXPECT_EQ(m.Picbuf_strip->buffer().objects().at(34).text, QStringLiteral("--> now"));
    call_hook(g_hooks.main.ship_blink, add_ship_at(1, 20, 0, QStringLiteral("Robot"))); // the computer's: no blink
    EXPECT_EQ(m.map->blink_count, 0);
    EXPECT_EQ(m.Timer_blink, &m.pointer->Timer_blink());
    call_hook(g_hooks.main.detach_map_view);
    EXPECT_EQ(m.Picbuf_main->buffer().shown_bitmap(), 0);
}

TEST_F(main_screen, the_zoom_button_steps_the_level_and_the_boxes_redraw_the_map) {
    twkmain& m = open();
    redraw_counter count;
    count.attach(*m.map);
    EXPECT_TRUE(m.Check_storm->isChecked());
    EXPECT_TRUE(m.Check_harbour->isChecked());
    m.Command_zoom->click();
    EXPECT_EQ(m.map->view.map_zoom, 1);
    EXPECT_EQ(m.map->view.map_view_x, 360);
    EXPECT_EQ(m.map->view.map_view_y, 180);
    EXPECT_EQ(count.base, 1);
    m.Check_harbour->click();
    m.Check_storm->click(); // no handler of its own: it counts at the next redraw
    EXPECT_EQ(count.base, 2);
    EXPECT_FALSE(m.map->read_controls().harbours);
    EXPECT_FALSE(m.map->read_controls().storms);
    m.Form_Load();
    EXPECT_EQ(m.map->view.map_zoom, 0);
}

TEST_F(main_screen, the_selected_company_and_the_all_ships_box_decide_whose_ships_are_drawn) {
    twkmain& m = open();
    add_ship_type(ShipTypeRecord{});
    add_ship_at(0, 10, -50, QStringLiteral("Elbe"));
    add_ship_at(1, 20, 0, QStringLiteral("Merlion"));
    select(0);
    redraw_counter count;
    count.attach(*m.map);
    m.draw_map(1);
    EXPECT_EQ(count.ships, 2);
    m.Check_ships->setChecked(false);
    EXPECT_EQ(count.ships, 3); // company 0's only
    const map_controls c = m.map->read_controls();
    EXPECT_EQ(c.list_count, 2);
    EXPECT_TRUE(c.has_selection);
    EXPECT_EQ(c.selected, 0);
    EXPECT_EQ(c.selected_text, QStringLiteral("Anna"));
}

TEST_F(main_screen, the_pointer_over_the_map_names_the_harbour_and_a_drag_moves_the_view) {
    twkmain& m = open();
    g_harbours[0].x = 10;
    g_harbours[0].y = -53.5; // view pixel (380, 73) at level 0
    emit m.Picbuf_main->mouse_move(0, 0, 380 * 15.f, 73 * 15.f);
    EXPECT_TRUE(m.label_main->isVisible());
    EXPECT_EQ(m.label_main->parentWidget(), m.Picbuf_main);
    EXPECT_TRUE(m.label_main->text().startsWith(QStringLiteral("Hamburg\n")));
    emit m.Picbuf_main->mouse_move(0, 0, 100 * 15.f, 300 * 15.f);
    EXPECT_FALSE(m.label_main->isVisible());
    emit m.Picbuf_main->mouse_down(1, 0, 100 * 15.f, 100 * 15.f);
    emit m.Picbuf_main->mouse_move(1, 0, 130 * 15.f, 100 * 15.f);
    EXPECT_EQ(m.map->view.map_view_x, 720 - 30);
}

// The label names what lies under the pointer: it goes when the pointer leaves the map and when a zoom puts
// something else under it.
TEST_F(main_screen, the_harbour_label_goes_when_the_pointer_leaves_the_map_or_the_map_zooms) {
    twkmain& m = open();
    g_harbours[0].x = 10;
    g_harbours[0].y = -53.5; // view pixel (380, 73) at level 0
    const std::function<void()> ends[] = {
        [&] {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(m.Picbuf_main, &leave);
        },
        [&] { m.Command_zoom->click(); },
    };
    for (const auto& end : ends) {
        emit m.Picbuf_main->mouse_move(0, 0, 380 * 15.f, 73 * 15.f);
        ASSERT_TRUE(m.label_main->isVisible());
        end();
        EXPECT_FALSE(m.label_main->isVisible());
        m.Form_Load(); // back to level 0
    }
}
