// The picture buffer and grid on screen (offscreen): what they paint and the events they report.
#include "bench/reference/dib_fixture.h"
#include "platform/event_loop.h"
#include "platform/widgets/grid_view.h"
#include "platform/widgets/object_layers.h"
#include "platform/widgets/picbuf_widget.h"
#include "tests/support/input_steps.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

void send_mouse(QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers mods = {}) {
    QMouseEvent event(type, QPointF(at), to->mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), mods);
    QApplication::sendEvent(to, &event);
}

void send_key(QWidget* to, int key, const QString& text = {}, Qt::KeyboardModifiers mods = {}) {
    QKeyEvent event(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(to, &event);
}

TEST(picbuf_widget, shows_the_picture_with_its_objects_unscaled) {
    picbuf_widget w;
    w.resize(40, 30);
    ASSERT_TRUE(w.buffer().create_blank(20, 10, game_rgb(0, 0, 200)));
    w.buffer().set_object_polyline(1, QPolygon({QPoint(0, 4), QPoint(19, 4)}), pen_style{game_rgb(255, 255, 0)});
    const QImage shot = w.grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 2), QColor(0, 0, 200));
    EXPECT_EQ(shot.pixelColor(5, 4), QColor(255, 255, 0));
    EXPECT_NE(shot.pixelColor(30, 20), QColor(0, 0, 200)); // outside the picture
}

TEST(picbuf_widget, as_a_control_it_gives_its_size_in_twips_and_whether_it_is_shown) {
    picbuf_widget w;
    w.resize(200, 150);
    picbuf_control& control = w;
    EXPECT_EQ(control.control_width(), 3000);
    EXPECT_EQ(control.control_height(), 2250);
    EXPECT_EQ(&control.buffer(), &w.buffer());
    EXPECT_FALSE(control.control_visible());
    w.show();
    EXPECT_TRUE(control.control_visible());
    w.hide();
    EXPECT_FALSE(control.control_visible());
}

TEST(picbuf_widget, reports_mouse_in_twips_and_keys_in_game_codes) {
    picbuf_widget w;
    w.resize(100, 100);
    std::vector<std::vector<double>> mouse;
    auto record = [&](int kind) {
        return [&mouse, kind](int button, int shift, float x, float y) {
            mouse.push_back({double(kind), double(button), double(shift), x, y});
        };
    };
    QObject::connect(&w, &picbuf_widget::mouse_down, record(0));
    QObject::connect(&w, &picbuf_widget::mouse_move, record(1));
    QObject::connect(&w, &picbuf_widget::mouse_up, record(2));
    send_mouse(&w, QEvent::MouseButtonPress, {10, 4}, Qt::LeftButton, Qt::ControlModifier);
    send_mouse(&w, QEvent::MouseMove, {12, 5}, Qt::LeftButton);
    send_mouse(&w, QEvent::MouseButtonRelease, {12, 5}, Qt::RightButton, Qt::ShiftModifier);
    ASSERT_EQ(mouse.size(), 3u);
    EXPECT_EQ(mouse[0], std::vector<double>({0, 1, 2, 150, 60}));
    EXPECT_EQ(mouse[1], std::vector<double>({1, 1, 0, 180, 75}));
    EXPECT_EQ(mouse[2], std::vector<double>({2, 2, 1, 180, 75}));

    std::vector<int> keys;
    QObject::connect(&w, &picbuf_widget::key_down, [&](int code, int shift) { keys.insert(keys.end(), {code, shift}); });
    QObject::connect(&w, &picbuf_widget::key_press, [&](int typed) { keys.push_back(-typed); });
    send_key(&w, Qt::Key_Space, QStringLiteral(" "));
    send_key(&w, Qt::Key_Left, {}, Qt::ShiftModifier);
    send_key(&w, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(keys, std::vector<int>({32, 0, -32, 37, 1, 65, 0, -97}));
}

class grid_view_events : public ::testing::Test {
protected:
    grid_view view;
    std::vector<QString> events;

    void SetUp() override {
        view.resize(400, 300);
        grid_model& g = view.grid();
        g.set_format_string(QStringLiteral("<Harbour          |>Amount  |Days"));
        for (const char* name : {"Aarhus", "Bremen", "Cadiz", "Dover"}) {
            g.add_item(QString::fromUtf8(name) + QStringLiteral("\t1\t2"));
            g.set_row_data(g.rows() - 1, g.rows() * 10);
        }
        view.show();
        QObject::connect(&view, &grid_view::row_col_changed, [this] {
            events.push_back(QStringLiteral("rowcol %1,%2").arg(view.grid().current_row()).arg(view.grid().current_col()));
        });
        QObject::connect(&view, &grid_view::mouse_down, [this](int button, int, float, float) {
            events.push_back(QStringLiteral("down %1 at %2,%3").arg(button).arg(view.mouse_row()).arg(view.mouse_col()));
        });
        QObject::connect(&view, &grid_view::mouse_up, [this](int button, int, float, float) {
            events.push_back(QStringLiteral("up %1").arg(button));
        });
    }
    QPoint centre_of(int row, int col) { return view.visualRect(view.grid().index(row - 1, col)).center(); }
};

TEST_F(grid_view_events, a_press_on_a_cell_moves_the_current_cell_before_reporting_the_press) {
    send_mouse(view.viewport(), QEvent::MouseButtonPress, centre_of(3, 1), Qt::LeftButton);
    send_mouse(view.viewport(), QEvent::MouseButtonRelease, centre_of(3, 1), Qt::LeftButton);
    EXPECT_EQ(events, std::vector<QString>({"rowcol 3,1", "down 1 at 3,1", "up 1"}));
    EXPECT_EQ(view.grid().row_data(view.grid().current_row()), 40);
    EXPECT_TRUE(view.grid().is_selected(3, 1));
}

TEST_F(grid_view_events, a_press_on_the_header_reports_row_0_and_leaves_the_current_cell) {
    view.grid().set_current(2, 0);
    events.clear();
    QHeaderView* header = view.horizontalHeader();
    const QPoint at(header->sectionViewportPosition(2) + 5, header->height() / 2);
    send_mouse(header->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton);
    EXPECT_EQ(events, std::vector<QString>({"down 1 at 0,2"}));
    EXPECT_EQ(view.grid().current_row(), 2);
}

TEST_F(grid_view_events, arrow_keys_move_the_current_row_within_the_data_rows) {
    std::vector<int> typed;
    QObject::connect(&view, &grid_view::key_press, [&](int c) { typed.push_back(c); });
    view.grid().set_current(1, 0);
    events.clear();
    send_key(&view, Qt::Key_Up);
    send_key(&view, Qt::Key_Down);
    send_key(&view, Qt::Key_End);
    send_key(&view, Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(events, std::vector<QString>({"rowcol 2,0", "rowcol 4,0"}));
    EXPECT_EQ(typed, std::vector<int>({'b'}));
}

// A double click's handler may refill the grid: the release that ends it must not pick whatever row lies under
// the pointer then. A release the handler's box took away does not swallow the next click's release.
TEST_F(grid_view_events, a_double_click_acts_once_and_the_release_that_ends_it_reports_nothing) {
    QObject::connect(&view, &grid_view::dbl_click,
                     [this] { events.push_back(QStringLiteral("dbl %1").arg(view.mouse_row())); });
    double_click_item(&view, 1);
    EXPECT_EQ(events, std::vector<QString>({"rowcol 2,0", "down 1 at 2,0", "up 1", "down 1 at 2,0", "dbl 2"}));

    events.clear();
    const QPoint first = centre_of(1, 0);
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, first);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, first);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, first); // its release goes elsewhere
    click_item(&view, 2);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), QStringLiteral("up 1"));

    events.clear();
    QHeaderView* header = view.horizontalHeader();
    const QPoint heading(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, heading);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, heading);
    EXPECT_EQ(events.back(), QStringLiteral("dbl 0")) << "the heading's double click, no release after it";
}

TEST_F(grid_view_events, headings_give_first_widths_and_autosize_fits_contents) {
    EXPECT_GT(view.columnWidth(0), view.columnWidth(2)); // the blanks after "Harbour" count
    view.grid().set_text(2, 2, QStringLiteral("a much longer text than the heading"));
    const int before = view.columnWidth(2);
    view.grid().autosize(2, 2, 1);
    EXPECT_GT(view.columnWidth(2), before);
}

} // namespace

// A bitmap shown again repaints only what changed; what reaches the screen must still be the whole
// picture with the objects over it, as a full repaint would make it.
TEST(picbuf_widget, a_bitmap_shown_again_reaches_the_screen_as_a_full_repaint_would) {
    picbuf_widget w;
    w.resize(24, 16);
    vel_bitmap map = test_dib::make(24, 16, 90, 60, 30);
    w.buffer().set_object_polyline(1, QPolygon({QPoint(0, 8), QPoint(23, 8)}), pen_style{game_rgb(255, 255, 0), 2});
    ASSERT_TRUE(w.buffer().show_bitmap(map));
    w.show();
    do_events();
    // A small block moves across the picture, over the object's line and off the right edge.
    for (int step = 0; step < 6; ++step) {
        test_dib::fill(map, 90, 60, 30);
        for (int y = 5; y < 10; ++y)
            for (int x = 5 * step; x < 5 * step + 4 && x < 24; ++x)
                test_dib::set(map, x, y, 0, 0, 255);
        ASSERT_TRUE(w.buffer().show_bitmap(map));
        do_events();
        const QImage on_screen = w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB888);
        const QImage full = w.grab().toImage().convertToFormat(QImage::Format_RGB888);
        ASSERT_EQ(on_screen.size(), full.size());
        EXPECT_EQ(on_screen, full) << "step " << step;
        if (5 * step < 24) {
            EXPECT_EQ(full.pixelColor(5 * step, 6), QColor(255, 0, 0)) << "step " << step;
        }
    }
    w.buffer().show_bitmap(0);
    test_dib::release(map);
}

// Kept line pixels against lines traced anew: a chart's thick and dotted lines, dashes, a single point, a
// line running off the picture and text over a line, on both image formats a screen paints into, then
// again after one line changed, one went and one became text.
TEST(picbuf_widget, kept_object_layers_paint_exactly_what_tracing_the_objects_paints) {
    QPolygon zigzag, wave;
    for (int x = 0; x < 120; x += 3) {
        zigzag << QPoint(10 + x, 30 + (x % 7) * 3 - (x % 11));
        wave << QPoint(5 + x, 60 + int(20 * std::sin(x / 9.0)));
    }
    drawing_objects objects;
    auto line = [&](int number, const QPolygon& points, pen_style pen) {
        objects[number].what = drawing_object::kind::polyline;
        objects[number].points = points;
        objects[number].pen = pen;
    };
    line(1, zigzag, pen_style{game_rgb(255, 0, 0), 2, line_style::solid});
    line(2, wave, pen_style{game_rgb(0, 255, 0), 1, line_style::dot});
    line(3, QPolygon({QPoint(0, 5), QPoint(139, 80)}), pen_style{game_rgb(0, 0, 255), 3, line_style::dash_dot});
    line(4, QPolygon({QPoint(70, 70)}), pen_style{game_rgb(255, 255, 255)});
    line(5, QPolygon({QPoint(100, 10), QPoint(300, 95), QPoint(-20, 99)}), pen_style{game_rgb(9, 9, 9), 2});
    objects[6].what = drawing_object::kind::text;
    objects[6].text = QStringLiteral("12.5 Mio");
    objects[6].box = QRect(20, 25, 80, 14);
    objects[6].style.transparent = false;
    objects[6].style.back_colour = game_rgb(0, 0, 0);
    objects[6].style.colour = game_rgb(200, 200, 0);

    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        object_layers kept;
        auto compare = [&](const char* when) {
            QImage traced(140, 100, format), copied(140, 100, format);
            traced.fill(QColor(30, 60, 90));
            copied.fill(QColor(30, 60, 90));
            {
                QPainter p(&traced);
                paint_objects(p, objects);
            }
            {
                QPainter p(&copied);
                kept.paint(p, objects);
            }
            EXPECT_EQ(traced, copied) << when << " format " << int(format);
        };
        compare("first");
        compare("again");
        objects[1].points.translate(0, 4);
        objects.erase(3);
        objects[4] = objects[6];
        compare("changed");
    }
}

// The widget paints from a copy in the screen's format that it brings up to date where the picture changed.
// Through bitmaps shown again, drawing on the picture, a new picture of another size and none at all, what
// it paints must be the picture as it stands.
TEST(picbuf_widget, what_it_paints_follows_every_change_of_the_picture) {
    picbuf_widget w;
    w.resize(40, 30);
    vel_bitmap map = test_dib::make(32, 20, 90, 60, 30);
    auto painted = [&] { return w.grab().toImage().convertToFormat(QImage::Format_RGB888).copy(0, 0, 32, 20); };
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"shown", [&] { w.buffer().show_bitmap(map); }},
        {"a block moved in", [&] {
             test_dib::set(map, 3, 4, 0, 0, 255);
             test_dib::set(map, 30, 18, 255, 0, 0);
             w.buffer().show_bitmap(map);
         }},
        {"moved on", [&] {
             test_dib::set(map, 3, 4, 90, 60, 30);
             test_dib::set(map, 17, 9, 0, 255, 0);
             w.buffer().show_bitmap(map);
         }},
        {"drawn on", [&] { w.buffer().draw_box(QRect(5, 5, 6, 4), pen_style{game_rgb(255, 255, 255)}, game_rgb(9, 99, 199)); }},
        {"shown again after drawing", [&] {
             test_dib::set(map, 8, 7, 1, 2, 3);
             w.buffer().show_bitmap(map);
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        EXPECT_EQ(painted(), w.buffer().picture()) << what;
    }
    w.buffer().show_bitmap(0);
    ASSERT_TRUE(w.buffer().create_blank(36, 24, game_rgb(200, 10, 10)));
    EXPECT_EQ(w.grab().toImage().convertToFormat(QImage::Format_RGB888).copy(0, 0, 36, 24), w.buffer().picture());
    test_dib::release(map);
}

// A picture over a screen's background (the map over the main screen's picture): where the picture covers its
// widget the background beneath is not painted again, so what reaches the screen after each change must still
// be what a full repaint of the whole screen makes, and where the picture stops the background must show.
TEST(picbuf_widget, a_picture_over_a_background_reaches_the_screen_as_a_full_repaint_would) {
    QWidget screen;
    screen.resize(48, 36);
    auto* back = new picbuf_widget(&screen);
    back->setGeometry(0, 0, 48, 36);
    ASSERT_TRUE(back->buffer().create_blank(48, 36, game_rgb(10, 120, 10)));
    back->buffer().draw_box(QRect(0, 0, 47, 35), pen_style{game_rgb(250, 250, 0), 3}, game_rgb(40, 40, 160));
    auto* map = new picbuf_widget(&screen);
    map->setGeometry(8, 6, 24, 16);
    vel_bitmap shown = test_dib::make(24, 16, 90, 60, 30);
    vel_bitmap smaller = test_dib::make(20, 12, 0, 0, 200);
    ASSERT_TRUE(map->buffer().show_bitmap(shown));
    screen.show();
    do_events();
    auto block_at = [&](int x) {
        test_dib::fill(shown, 90, 60, 30);
        for (int y = 5; y < 10; ++y)
            for (int bx = x; bx < x + 4 && bx < 24; ++bx)
                test_dib::set(shown, bx, y, 0, 0, 255);
        return map->buffer().show_bitmap(shown);
    };
    struct step {
        const char* what;
        std::function<bool()> change;
        bool covers;
    };
    const std::vector<step> steps = {
        {"block moves in", [&] { return block_at(0); }, true},
        {"block moves on", [&] { return block_at(9); }, true},
        {"block leaves by the right edge", [&] { return block_at(22); }, true},
        {"a smaller picture", [&] { return map->buffer().show_bitmap(smaller); }, false},
        {"no picture", [&] { return map->buffer().show_bitmap(0); }, false},
        {"the map again", [&] { return block_at(4); }, true},
        {"a line over the map", [&] {
             map->buffer().set_object_polyline(1, QPolygon({QPoint(0, 3), QPoint(23, 12)}), pen_style{game_rgb(255, 255, 0), 2});
             return true;
         }, true},
    };
    for (const step& s : steps) {
        ASSERT_TRUE(s.change()) << s.what;
        do_events();
        EXPECT_EQ(map->testAttribute(Qt::WA_OpaquePaintEvent), s.covers) << s.what;
        const QImage on_screen =
            screen.screen()->grabWindow(screen.winId()).toImage().convertToFormat(QImage::Format_RGB888);
        const QImage full = screen.grab().toImage().convertToFormat(QImage::Format_RGB888);
        ASSERT_EQ(on_screen.size(), full.size()) << s.what;
        EXPECT_EQ(on_screen, full) << s.what;
        // Beside the map's widget, and inside it right of a smaller picture, the background shows.
        EXPECT_EQ(full.pixelColor(40, 20), QColor(40, 40, 160)) << s.what;
        const QColor inside = s.covers ? QColor(30, 60, 90) : QColor(40, 40, 160);
        EXPECT_EQ(full.pixelColor(8 + 22, 6 + 14), inside) << s.what;
    }
    map->buffer().show_bitmap(0);
    test_dib::release(shown);
    test_dib::release(smaller);
}

// The widget's own size decides as much as the picture's: a picture larger than its widget covers it.
TEST(picbuf_widget, hides_what_lies_beneath_only_while_its_picture_covers_it) {
    const struct {
        QSize widget, picture;
        bool covers;
    } cases[] = {
        {{20, 10}, {20, 10}, true},
        {{20, 10}, {30, 12}, true},
        {{20, 10}, {19, 10}, false},
        {{20, 10}, {20, 9}, false},
        {{20, 10}, {}, false},
    };
    for (const auto& c : cases) {
        picbuf_widget w;
        w.resize(c.widget);
        w.show();
        if (!c.picture.isEmpty()) {
            ASSERT_TRUE(w.buffer().create_blank(c.picture.width(), c.picture.height(), game_rgb(1, 2, 3)));
        }
        EXPECT_EQ(w.testAttribute(Qt::WA_OpaquePaintEvent), c.covers) << c.picture.width() << "x" << c.picture.height();
        // Grown past its picture, the widget shows what is beneath again.
        w.resize(c.widget + QSize(20, 20));
        EXPECT_FALSE(w.testAttribute(Qt::WA_OpaquePaintEvent));
    }
}

// Repaints are copied piece by piece: a picture taller than a piece, changed in many scattered places and in
// one tall strip at once, must still reach the screen whole, every row of every piece in its place.
TEST(picbuf_widget, a_tall_picture_changed_in_many_places_reaches_the_screen_whole) {
    picbuf_widget w;
    w.resize(90, 200);
    vel_bitmap map = test_dib::make(90, 200, 90, 60, 30);
    for (int y = 0; y < 200; ++y)
        test_dib::set(map, y % 90, y, uint8_t(y), 200, uint8_t(255 - y)); // a diagonal marks every row
    ASSERT_TRUE(w.buffer().show_bitmap(map));
    w.show();
    do_events();
    auto on_screen = [&] {
        return w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB888).copy(0, 0, 90, 200);
    };
    EXPECT_EQ(on_screen(), w.buffer().picture()) << "first paint";
    for (int step = 1; step <= 4; ++step) {
        for (int k = 0; k < 40; ++k)
            test_dib::set(map, (k * 37 + step * 11) % 90, (k * 53 + step * 7) % 200, uint8_t(step * 40), uint8_t(k), 9);
        for (int y = 10; y < 190; ++y)
            test_dib::set(map, 20 + step, y, 0, uint8_t(step * 50), 255);
        ASSERT_TRUE(w.buffer().show_bitmap(map));
        do_events();
        EXPECT_EQ(on_screen(), w.buffer().picture()) << "step " << step;
    }
    w.buffer().show_bitmap(0);
    test_dib::release(map);
}
