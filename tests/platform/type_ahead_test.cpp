// Lists that pick a row by the letters typed: the letters' moment read from the keys' own stamps, and the picked row
// in view however long each pick takes.
#include "platform/event_loop.h"
#include "platform/widgets/grid_view.h"
#include "platform/widgets/type_ahead.h"
#include "tests/support/input_steps.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A list of harbours that picks by typing: the home ports' list or the destinations' grid, alone in its window with
// the keys. `picked` is the highlighted row's text; `pick_changed` connects a step run as the pick changes.
struct typing_list {
    std::unique_ptr<QAbstractItemView> view;
    std::function<QString()> picked;
    std::function<QModelIndex()> current;
    std::function<void(std::function<void()>)> pick_changed;
    std::function<void()> highlight_last; ///< the last row highlighted, as a pick before leaves it
};

typing_list home_ports(const QStringList& names) {
    auto list = std::make_unique<typed_list>();
    list->addItems(names);
    typed_list* l = list.get();
    typing_list t;
    t.picked = [l] { return l->currentItem() ? l->currentItem()->text() : QString(); };
    t.current = [l] { return l->currentIndex(); };
    t.pick_changed = [l](std::function<void()> step) {
        QObject::connect(l, &QListWidget::itemSelectionChanged, l, std::move(step));
    };
    t.highlight_last = [l] { l->setCurrentRow(l->count() - 1); };
    t.view = std::move(list);
    return t;
}

typing_list destinations(const QStringList& names) {
    auto grid = std::make_unique<grid_view>();
    grid_view* g = grid.get();
    g->grid().set_format_string(QStringLiteral("<Harbour                 "));
    for (const QString& name : names)
        g->grid().add_item(name);
    g->grid().set_select_whole_rows(true);
    g->set_type_ahead(true);
    typing_list t;
    t.picked = [g] { return g->grid().current_row() >= 1 ? g->grid().text(g->grid().current_row(), 0) : QString(); };
    t.current = [g] { return g->grid().index(g->grid().current_row() - 1, 0); };
    t.pick_changed = [g](std::function<void()> step) {
        QObject::connect(g, &grid_view::row_col_changed, g, std::move(step));
    };
    t.highlight_last = [g] { g->grid().select(g->grid().rows() - 1, 0, g->grid().rows() - 1, 0); };
    t.view = std::move(grid);
    return t;
}

using list_maker = typing_list (*)(const QStringList&);
const struct {
    const char* name;
    list_maker make;
} LISTS[] = {{"the home ports' list", home_ports}, {"the destinations' grid", destinations}};

bool shown_with_the_keys(QWidget& w) {
    w.resize(220, 200);
    w.show();
    w.activateWindow();
    w.setFocus();
    return QTest::qWaitForWindowActive(&w);
}

} // namespace

// The letters typed within the moment make one name, by the keys' own stamps: "Al" typed 100 ms apart is Alexandria
// though the machine, busy between the two keys, handles the second long after the moment; typed with a pause longer
// than the moment between them, handled at once after each other, the "l" starts anew and picks Lisbon.
TEST(type_ahead, the_letters_moment_is_read_from_the_keys_own_stamps) {
    const int moment = QGuiApplication::styleHints()->keyboardInputInterval();
    const struct {
        const char* name;
        int stamp_gap_ms;
        int busy_between_ms;
        const char* picked;
    } typings[] = {{"typed in one go, handled late", 100, moment + 150, "Alexandria"},
                   {"typed after a pause, handled at once", moment + 200, 0, "Lisbon"}};
    for (const auto& list : LISTS)
        for (const auto& t : typings) {
            SCOPED_TRACE(testing::Message() << list.name << ", " << t.name);
            typing_list l = list.make({QStringLiteral("Aden"), QStringLiteral("Alexandria"), QStringLiteral("Eilat"),
                                       QStringLiteral("Lisbon")});
            ASSERT_TRUE(shown_with_the_keys(*l.view));
            l.highlight_last(); // a new beginning searches from the row after it: "A" is Aden
            QTest::qWait(moment + 100);
            QWindow* window = l.view->window()->windowHandle();
            const ulong stamp = 90000000;
            send_stamped_letter(window, 'A', stamp);
            ASSERT_EQ(l.picked(), QStringLiteral("Aden"));
            QThread::msleep(ulong(t.busy_between_ms));
            send_stamped_letter(window, 'l', stamp + ulong(t.stamp_gap_ms));
            EXPECT_EQ(l.picked(), QString::fromLatin1(t.picked));
        }
}

// "Al" typed while the machine was busy, on a list where Aden stands at the top and Alexandria far below: the pick
// of "A" lets the event loop run (a route worked out, a globe turned) and the "l" comes in meanwhile. Alexandria is
// picked and in view, not left below the rows the list scrolled to for Aden.
TEST(type_ahead, a_row_picked_by_typing_while_the_pick_before_is_handled_is_in_view) {
    QStringList names{QStringLiteral("Aden")};
    for (int i = 0; i < 60; ++i)
        names << QStringLiteral("Port %1").arg(i, 2, 10, QLatin1Char('0'));
    names << QStringLiteral("Alexandria");
    for (const auto& list : LISTS) {
        SCOPED_TRACE(list.name);
        typing_list l = list.make(names);
        ASSERT_TRUE(shown_with_the_keys(*l.view));
        l.pick_changed([] { do_events(2); });
        QTest::qWait(QGuiApplication::styleHints()->keyboardInputInterval() + 100);
        queue_hand_typing(l.view->window()->windowHandle(), "Al", 100);
        do_events(4);
        ASSERT_EQ(l.picked(), QStringLiteral("Alexandria"));
        const QRect row = l.view->visualRect(l.current());
        EXPECT_TRUE(l.view->viewport()->rect().contains(row)) << "the picked row lies out of view";
    }
}
