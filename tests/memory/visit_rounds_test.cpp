// The player's visits, round after round, through the real screens on the data set: the office's pages and its
// training run in the 2D simulator, the stock exchange, the broker's floors and their films, the options with their
// clip, a save and a load, and days at the fastest clock with harbour visits, entry and exit screens and storms.
// What a round makes must be gone when it ends: threads back to where they were, no widget or object more.
//
// TWK_VISIT_MINUTES=M plays rounds for M minutes instead and prints a sample a minute (resident memory, heap,
// threads, widgets, objects); TWK_VISIT_KEEP=FILE then keeps the game saved at the end there. TWK_VISIT_LOAD=FILE
// loads that game into a fresh program and prints the same figures, what the world alone needs, and again after
// one round of visits.
#include "tests/newgame/screen_fixture.h"
#include "tests/support/broker_steps.h"
#include "tests/support/event_steps.h"
#include "tests/support/qt_print.h"

#include "broker/invoice.h"
#include "broker/ship_market.h"
#include "core/random.h"
#include "harbour/harbour_logic.h"
#include "platform/widgets/grid_view.h"
#include "simulation/freight_market.h"
#include "simulation/route_memory.h"
#include "harbour/wall_spots.h"
#include "screenkit/flic.h"
#include "screenkit/slide.h"
#include "screens/broker/twkshipbroker.h"
#include "screens/entry/entry_screens.h"
#include "screens/entry/twkauslauf.h"
#include "screens/entry/twkeinlauf.h"
#include "screens/events/event_hooks.h"
#include "screens/events/twkevent.h"
#include "screens/events/twksturm.h"
#include "screens/events/twkunter.h"
#include "screens/harbour/twkfreight.h"
#include "screens/manoeuvre/twksim2d.h"
#include "screens/main/main_buttons.h"
#include "screens/office/market_panel.h"
#include "screens/office/twk_winner.h"
#include "screens/office/twkbuero.h"
#include "screens/office/twkpleite.h"
#include "screens/savegame/twksaveload.h"
#include "screens/startup/twkoptions.h"
#include "screens/startup/twkstart1.h"
#include "screens/stock/twkboerse.h"
#include "simulation/weather.h"
#include "simulators/sim2d_fields.h"
#include "simulators/sim2d_panel.h"
#include "platform/widgets/mci_player.h"
#include "platform/widgets/picbuf_widget.h"

#include <QApplication>
#include <QBackingStore>
#include <QChildEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGesture>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVideoWidget>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <utility>

namespace {

// What the program holds at one moment.
struct footprint {
    long rss_mb = 0;
    long heap_mb = 0; ///< in use through malloc (0 under the address sanitiser, which keeps its own)
    int threads = 0;
    int widgets = 0;
    int objects = 0; ///< every QObject under the application and the top-level widgets
    long routes_mb = 0; ///< the remembered sea routes
};

// Gestures are left out: Qt makes them for a screen's scroll areas under its own gesture manager, not under the
// screen, so a screen first made after the warm-up would count them as grown (the screen's widgets still count).
int count_objects(const QObject* o) {
    if (qobject_cast<const QGesture*>(o))
        return 0;
    int n = 1;
    for (const QObject* child : o->children())
        n += count_objects(child);
    return n;
}

// The class names of every object `measure` counts, with how many of each: what grew, when objects did.
void add_class_names(const QObject* o, std::map<QString, int>& names) {
    ++names[QString::fromLatin1(o->metaObject()->className())];
    for (const QObject* child : o->children())
        add_class_names(child, names);
}
std::map<QString, int> class_names() {
    std::map<QString, int> names;
    add_class_names(QCoreApplication::instance(), names);
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (!w->parent())
            add_class_names(w, names);
    return names;
}
QString grown_classes(const std::map<QString, int>& before, const std::map<QString, int>& now) {
    QStringList grown;
    for (const auto& [name, n] : now) {
        const auto was = before.find(name);
        const int then = was == before.end() ? 0 : was->second;
        if (n > then)
            grown << QStringLiteral("%1 +%2").arg(name).arg(n - then);
    }
    return grown.join(QStringLiteral(", "));
}

int thread_count() { return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

footprint measure() {
    footprint f;
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (statm.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = statm.readAll().split(' ');
        if (fields.size() > 1)
            f.rss_mb = fields.at(1).toLong() * sysconf(_SC_PAGESIZE) / (1024 * 1024);
    }
    const struct mallinfo2 heap = mallinfo2();
    f.heap_mb = long((heap.uordblks + heap.hblkhd) / (1024 * 1024));
    f.threads = thread_count();
    f.widgets = int(QApplication::allWidgets().size());
    f.objects = count_objects(QCoreApplication::instance());
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (!w->parent())
            f.objects += count_objects(w);
    f.routes_mb = long(remembered_route_bytes() >> 20);
    return f;
}

QString line_of(const footprint& f) {
    return QStringLiteral("rss %1 MB, heap %2 MB (routes %6), threads %3, widgets %4, objects %5")
        .arg(f.rss_mb)
        .arg(f.heap_mb)
        .arg(f.threads)
        .arg(f.widgets)
        .arg(f.objects)
        .arg(f.routes_mb);
}

class visit_rounds : public whole_way_test {
protected:
    void SetUp() override {
        whole_way_test::SetUp();
        install_game_screens();
        install_options_screen();
        install_manoeuvre_hooks();
        // Every screen that waits for the player is answered as a careful player answers it.
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [this] { answer_waiting_screens(); });
        watch.start();
    }
    void TearDown() override {
        watch.stop();
        set_current_weather(weather_grid{});
        leave_game_in_play();
    }

    void answer_waiting_screens() {
        if (twksturm* storm = shown<twksturm>())
            storm->command_umfahren->click();
        if (twkevent* popup = shown<twkevent>())
            popup->Command1->click();
        if (twkunter* sinking = shown<twkunter>())
            sinking->Command1->click();
        if (twkpleite* bankrupt = shown<twkpleite>())
            bankrupt->Command1->click();
        if (twk_winner* winner = shown<twk_winner>())
            winner->Command1->click();
        if (harbour_waits() && !in_step) {
            in_step = true;
            ++visits;
            if (visits % 2 == 0 || !sail_with_freight(freight_form()))
                lay_up(freight_form(), 1);
            in_step = false;
        }
        // Tugs where the company can pay for them; steering by hand (the 2D simulator or the dice) where not.
        if (twkauslauf* out = shown<twkauslauf>(); out && g_screen_busy == 1 && !in_step) {
            in_step = true;
            if (!out->Picture_auslauf2->isVisible() && ++departures) {
                out->Command_schlepper->click();
                if (!out->Picture_auslauf2->isVisible() && out->Command_manual->isEnabled())
                    steer_by_hand(out->Command_manual);
            } else if (out->visit.lever.lever_shown == out->visit.lever.lever_pos) {
                out->Command_start->click();
            }
            in_step = false;
        }
        if (twkeinlauf* in = shown<twkeinlauf>(); in && g_screen_busy == 1 && in->Command_manual->isEnabled() && !in_step) {
            in_step = true;
            ++entries;
            in->Command_schlepper->click();
            if (g_screen_busy == 1 && in->Command_manual->isEnabled())
                steer_by_hand(in->Command_manual);
            in_step = false;
        }
        // A training run is given up after a moment of sailing, from the panel's button.
        if (twksim2d* sim = shown<twksim2d>()) {
            if (!sim_clock.isValid())
                sim_clock.start();
            if (sim_clock.elapsed() > sim_ms) {
                g_sim2d.button_mode = BUTTON_GIVE_UP;
                sim->Image_high_MouseUp();
                sim_clock.invalidate();
            }
        }
    }

    // Steering by hand waits inside for the 2D simulator's run, which this watch gives up: pressed from the
    // watch's own timeout the watch would never fire again.
    void steer_by_hand(QPushButton* manual) {
        if (steering)
            return;
        steering = true;
        QTimer::singleShot(0, manual, [this, manual] {
            if (manual->isVisible() && manual->isEnabled())
                manual->click();
            steering = false;
        });
    }

    // Start-up, the wizard with no time limit and the start year 1980, Anna at Rotterdam and three computer
    // companies.
    twkmain& new_game() {
        return walk_new_game(QStringLiteral("twk-visit-rounds"), false, QStringLiteral("1980"),
                             {{QStringLiteral("Anna"), QStringLiteral("Blue Star Line"), false, QStringLiteral("Rotterdam")},
                              {QStringLiteral("HAL"), QStringLiteral("Grey Funnel"), true, QStringLiteral("Singapore")},
                              {QStringLiteral("Deep"), QStringLiteral("Red Anchor"), true, QStringLiteral("New York")},
                              {QStringLiteral("Joshua"), QStringLiteral("Green Keel"), true, QStringLiteral("Hamburg")}});
    }
    // A picture button of the main screen pressed and released in the middle of its hit rectangle.
    static void press_main(twkmain& main, int16_t code) {
        const control_rect r = main_button_of(code).hit;
        main.check_mn(float((r.x + r.w / 2) * 15), float((r.y + r.h / 2) * 15));
        main.Image_high_MouseDown(1, 0, 0, 0);
        main.Image_high_MouseUp(1, 0, 0, 0);
    }
    static constexpr int16_t OFFICE = 1, BROKER = 2, STOCKS = 3, LOAD = 11, SAVE = 12, OPTIONS = 18;

    // The first offer that takes a little freight aboard, the route to its destination, the tanks filled and
    // the ship loaded: the exit screen follows. False when no offer took freight (the visit is still open).
    bool sail_with_freight(twkfreight& f) {
        const ShipRecord& ship = g_ships.at(std::size_t(g_cur_ship));
        harbour_logic& l = f.logic;
        press_wall(f, SERVICE_FREIGHT);
        const int32_t here = ship.ausgangsortidx;
        for (int r = 1; r < l.VSFlexGrid2.rows() && cargo_count(ship) == 0; ++r) {
            const int32_t k = int32_t(l.VSFlexGrid2.row_data(r));
            if (k < 1 || k > market_count(here))
                continue;
            const int32_t dest = offer_at(here, k).o_frachtdest;
            if (dest < 0 || dest >= glob_hafen_cnt) // the market's placeholder row
                continue;
            l.sel_offer_row = int16_t(r);
            f.Text1->setText(QStringLiteral("5"));
            emit f.Text1->textEdited(QStringLiteral("5"));
            f.Command_docharter->click();
        }
        if (cargo_count(ship) == 0)
            return false;
        const int32_t destination = cargo_at(ship, 1).c_frachtdest;
        int row = 0;
        for (int r = 1; r < l.VSFlexGrid_h.rows(); ++r)
            if (l.VSFlexGrid_h.row_data(r) == destination)
                row = r;
        l.VSFlexGrid_h.set_current(row, 0);
        emit f.VSFlexGrid_h->mouse_up(1, 0, 0, 0);
        f.Command3->click(); // route and arrival time
        f.Command1->click();
        f.Command_fuel[0]->click();
        spin_until([&f] { return !f.Timer_fuel->isActive(); }, 20000);
        f.Command_refuelback->click();
        f.Command_doload->click();
        return g_screen_busy == 0;
    }

    // The clock at its fastest for `ms` or until `done`; stopped afterwards.
    static void play_for(int ms, const std::function<bool()>& done = [] { return false; }) {
        Timer_sim().setInterval(8);
        Timer_sim().start();
        spin_until(done, ms);
        Timer_sim().stop();
    }

    // Two second-hand ships, the first the company can afford on each of two floors.
    void buy_ships(twkmain& main) {
        press_main(main, BROKER);
        twkshipbroker& broker = broker_form();
        int bought = 0;
        for (int16_t floor : {205, 206, 201, 202, 203, 204}) {
            broker_steps::ride_to(broker, floor);
            for (int row = 0; row < broker.List1->count() && bought < 2; ++row) {
                broker.List1->setCurrentRow(row);
                if (!meets_status_requirement(g_cur_company) ||
                    g_kara.kara_price * g_kara.kara_down_share > g_companies.at(0).barvermoegen * 0.4)
                    continue;
                broker_steps::press(broker, 300, 530); // buy
                if (broker.kara_mode != KARA_INVOICE)
                    continue;
                broker.Text_sname->setText(QStringLiteral("Anna %1").arg(bought + 1));
                broker_steps::press(broker, 300, 490); // yes
                ++bought;
                break;
            }
            broker_steps::press(broker, 80, 550); // back to the elevator
            if (bought == 2)
                break;
        }
        broker_steps::ride_to(broker, 210);
    }

    // The office's pages one after another, the freight market, a training run in the 2D simulator; back.
    void office_round(twkmain& main) {
        main.List1->setCurrentRow(0);
        press_main(main, OFFICE);
        twkbuero& office = buero_form();
        for (QPushButton* page : {office.Command1, office.Command4, office.Command2, office.Command12, office.Command6,
                                  office.Command22, office.Command24, office.Command16, office.Command8})
            if (page && page->isEnabled())
                page->click();
        office.Command_frachtboerse->click();
        if (whole_world_market && office.market && office.market->Command30)
            office.market->Command30->click();
        if (office.market && office.market->Command_resret)
            office.market->Command_resret->click();
        office.Command26->click();
        if (office.List_train->count() > 0) {
            office.List_train->setCurrentRow(0);
            office.list_train2->setCurrentRow(0);
            office.Command_train.at(0)->click(); // waits inside until the run ends
        }
        office.Command_ret->click();
    }

    void stock_round(twkmain& main) {
        press_main(main, STOCKS);
        boerse_form().command_ret->click();
    }

    void broker_round(twkmain& main) {
        press_main(main, BROKER);
        twkshipbroker& broker = broker_form();
        for (int16_t floor : broker_floors) {
            broker_steps::ride_to(broker, floor);
            spin_until([] { return false; }, 150);
            broker_steps::press(broker, 80, 550);
        }
        broker_steps::ride_to(broker, 210);
    }

    void options_round(twkmain& main) {
        press_main(main, OPTIONS);
        spin_until([] { return false; }, options_ms); // the clip plays
        twkoptions& options = options_screen(); // CANCEL pressed
        options.check_option(float((166 + 60) * 15), float((533 + 17) * 15));
        options.Image_high_MouseDown();
        options.Image_high_MouseUp();
    }

    // Saved under `name`, then loaded again from the list.
    void save_and_load(twkmain& main, const QString& name) {
        press_main(main, SAVE);
        twksaveload& saveload = saveload_form();
        saveload.Text1->setText(name);
        saveload.command_ld_Click();
        load(main, name);
    }
    void load(twkmain& main, const QString& name) {
        press_main(main, LOAD);
        twksaveload& saveload = saveload_form();
        const QList<QListWidgetItem*> files = saveload.File1->findItems(name + QStringLiteral(".tQs"), Qt::MatchExactly);
        ASSERT_EQ(files.size(), 1) << saveload.File1->count() << " files in " << saveload.folder().toStdString();
        saveload.File1->setCurrentItem(files.first());
        saveload.File1_Click();
        saveload.File1_DblClick();
        // A game the load refused leaves the player on the screen; he goes back to the game he has.
        if (saveload.isVisible()) {
            ++loads_refused;
            saveload.Command_back->click();
        }
    }
    QString saved_file(const QString& name) { return saveload_form().folder() + QLatin1Char('/') + name + QStringLiteral(".tQs"); }

    // One round of the player's visits; every third with a storm over the sea while the clock runs.
    void round(twkmain& main, int n) {
        office_round(main);
        stock_round(main);
        broker_round(main);
        options_round(main);
        save_and_load(main, QStringLiteral("visitrun"));
        weather_grid storm{};
        if (n % 2 == 1)
            for (auto& band : storm)
                band.fill(WEATHER_MAX);
        set_current_weather(storm);
        const int visits_before = visits;
        play_for(play_ms, [&] { return visits >= visits_before + 2; });
        set_current_weather(weather_grid{});
        messages.clear();
    }

    // A round's threads end a moment after its screens hide.
    footprint settled() {
        spin_until([this] { return thread_count() <= threads_at_rest; }, 5000);
        return measure();
    }

    QTimer watch;
    QElapsedTimer sim_clock;
    bool in_step = false;
    bool steering = false; ///< a press of a manual button waits to be made or runs
    int visits = 0;
    int departures = 0;
    int entries = 0;
    int loads_refused = 0;
    // How long each part lasts: short for the test, longer for the measuring run.
    int play_ms = 3000;
    int sim_ms = 500;
    int options_ms = 300;
    std::vector<int16_t> broker_floors{201, 205};
    bool whole_world_market = false;
    int threads_at_rest = 0;
};

// The films still open in screens the player has left: their decoders would go on running behind them.
QStringList films_behind_hidden_screens() {
    QStringList open;
    for (QWidget* w : QApplication::topLevelWidgets())
        for (const mci_player* m : w->findChildren<mci_player*>())
            if (!w->isVisible() && m->is_open())
                open << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + m->file_name();
    return open;
}

// The top-level windows and video widgets there are now.
std::set<const QObject*> windows_and_videos() {
    std::set<const QObject*> all;
    for (const QWidget* w : QApplication::allWidgets())
        if (w->isWindow() || qobject_cast<const QVideoWidget*>(w))
            all.insert(w);
    return all;
}

// The widgets and objects of screens made for the first time since `before`, and of video widgets made since: the
// warm-up cannot wait for every screen and film (an event or a first harbour entry comes when the game brings it),
// and a screen is kept once made, a player's video widget once it played its first film.
footprint first_made_since(const std::set<const QObject*>& before) {
    footprint f;
    for (const QWidget* w : QApplication::allWidgets()) {
        const bool new_screen = w->isWindow() && !w->parent() && !before.count(w);
        const bool new_video = qobject_cast<const QVideoWidget*>(w) && !before.count(w) && before.count(w->window());
        if (new_screen || new_video) {
            f.widgets += 1 + int(w->findChildren<QWidget*>().size());
            f.objects += count_objects(w);
        }
    }
    return f;
}

// Video widgets beyond one per player: one made per film.
int video_widgets_beyond_players() {
    int videos = 0, players = 0;
    for (const QWidget* w : QApplication::allWidgets())
        videos += qobject_cast<const QVideoWidget*>(w) ? 1 : 0;
    for (const QWidget* w : QApplication::topLevelWidgets())
        players += int(w->findChildren<mci_player*>().size());
    return std::max(0, videos - players);
}

// The hidden windows that still hold a drawing buffer, a copy of a picture for the screen, a background picture
// they could read again from its file, or a speed lever's sheet.
QStringList buffers_behind_hidden_screens() {
    QStringList held;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() || !(w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            continue;
        const QString name = QString::fromLatin1(w->metaObject()->className());
        if (w->backingStore() && !w->backingStore()->size().isEmpty())
            held << name + QStringLiteral(" drawing buffer");
        const auto* office = dynamic_cast<const twkbuero*>(w);
        const auto* out = dynamic_cast<const twkauslauf*>(w);
        if ((office && office->lever.dib_sprites) || (out && out->visit.lever.dib_sprites))
            held << name + QStringLiteral(" lever sheet");
        for (const picbuf_widget* p : w->findChildren<picbuf_widget*>()) {
            if (p->holds_screen_copy())
                held << name + QStringLiteral(" screen copy of ") + p->objectName();
            if (p->isVisibleTo(w) && p->buffer().could_park())
                held << name + QStringLiteral(" picture of ") + p->objectName();
        }
    }
    return held;
}

// Counts the video widgets that go while it watches: each film shows its widget, so every one is seen.
struct video_widget_watch : QObject {
    video_widget_watch() { qApp->installEventFilter(this); }
    ~video_widget_watch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ChildPolished)
            if (auto* video = qobject_cast<QVideoWidget*>(static_cast<QChildEvent*>(event)->child());
                video && seen.insert(video).second)
                connect(video, &QObject::destroyed, this, [this, video] {
                    seen.erase(video);
                    ++gone;
                });
        return false;
    }
    std::set<QObject*> seen;
    int gone = 0;
};

} // namespace

// The warm-up rounds make every screen the game keeps; two more must leave the same widgets, objects and threads, no
// film open behind a hidden screen, and every video widget alive: Qt keeps the backing store of a video widget's
// window when the widget goes, so one made and deleted per film grows the game by a picture each time.
TEST_F(visit_rounds, rounds_of_visits_leave_no_screens_objects_or_threads_behind) {
    if (qEnvironmentVariableIsSet("TWK_VISIT_MINUTES") || qEnvironmentVariableIsSet("TWK_VISIT_LOAD"))
        GTEST_SKIP() << "a measuring run";
    twkmain& main = new_game();
    ASSERT_TRUE(main.isVisible());
    reseed_random(20261214);
    buy_ships(main);
    ASSERT_TRUE(main.isVisible()) << messages.join(QLatin1Char('|')).toStdString();
    // The screens a harbour visit and a departure keep are made at the first of them; a busy machine plays
    // fewer hours a round, so warming up goes on until both came (six rounds at most).
    int warm = 0;
    for (; warm < 2 || ((visits == 0 || departures == 0) && warm < 6); ++warm)
        round(main, warm);
    ASSERT_GT(visits, 0) << "no harbour visit in " << warm << " rounds";
    // The animations' timer is made with the first animation and kept, as a screen is; an event's first
    // animation may come after the warm-up.
    timer_egi();
    threads_at_rest = measure().threads;
    const footprint base = settled();
    std::printf("after %d rounds: %s\n", warm, qPrintable(line_of(base)));
    const std::set<const QObject*> made_before = windows_and_videos();
    const std::map<QString, int> classes_before = class_names();
    video_widget_watch videos;
    for (int n = warm; n < warm + 2; ++n) {
        round(main, n);
        ASSERT_TRUE(main.isVisible()) << "round " << n;
        footprint now = settled();
        // Objects of a moment (a film closing, a timer of a screen change) go on a loaded machine a little later.
        const auto adjusted = [&] {
            footprint f = measure();
            const footprint first_made = first_made_since(made_before);
            f.widgets -= first_made.widgets;
            f.objects -= first_made.objects;
            return f;
        };
        spin_until([&] { return adjusted().objects <= base.objects; }, 5000);
        now = adjusted();
        if (now.objects > base.objects)
            std::printf("objects grown by class: %s\n", qPrintable(grown_classes(classes_before, class_names())));
        std::printf("after %d rounds: %s, %d visits, %d departures\n", n + 1, qPrintable(line_of(now)), visits, departures);
        EXPECT_LE(now.threads, base.threads) << "round " << n;
        EXPECT_LE(now.widgets, base.widgets) << "round " << n;
        EXPECT_LE(now.objects, base.objects) << "round " << n;
        EXPECT_EQ(films_behind_hidden_screens(), QStringList()) << "round " << n;
        // A screen hidden in the round's last moment gives its buffers back at the loop's next pass.
        spin_until([] { return buffers_behind_hidden_screens().isEmpty(); }, 2000);
        EXPECT_EQ(buffers_behind_hidden_screens(), QStringList()) << "round " << n;
        EXPECT_EQ(videos.gone, 0) << "round " << n;
        EXPECT_EQ(video_widgets_beyond_players(), 0) << "round " << n;
    }
    EXPECT_EQ(loads_refused, 0) << messages.join(QLatin1Char('|')).toStdString();
}

// The measuring run: rounds for TWK_VISIT_MINUTES, a sample a minute; the game kept in TWK_VISIT_KEEP.
TEST_F(visit_rounds, measured_hour_of_visits) {
    const double minutes = qEnvironmentVariable("TWK_VISIT_MINUTES").toDouble();
    if (minutes <= 0)
        GTEST_SKIP() << "TWK_VISIT_MINUTES not set";
    QElapsedTimer clock;
    clock.start();
    std::printf("start: %s\n", qPrintable(line_of(measure())));
    twkmain& main = new_game();
    reseed_random(20261214);
    spin_until([] { return false; }, 3000);
    std::printf("main screen: %s\n", qPrintable(line_of(measure())));
    std::fflush(stdout);
    buy_ships(main);
    play_ms = 20000;
    sim_ms = 1500;
    options_ms = 800;
    broker_floors = {201, 202, 203, 204, 205, 206};
    whole_world_market = true;
    int n = 0;
    qint64 next_sample = 60000;
    while (clock.elapsed() < qint64(minutes * 60000)) {
        // The player's company is kept in funds: its two ships' tugs and lay-ups cost more than their small
        // freights earn, and after its bankruptcy the hour would have no harbour visits left.
        CompanyRecord& player = g_companies.at(0);
        player.barvermoegen = std::max(player.barvermoegen, 2.0e6);
        round(main, n++);
        if (clock.elapsed() >= next_sample) {
            std::printf("minute %lld, round %d, visits %d, departures %d, entries %d, loads refused %d, %s: %s\n",
                        clock.elapsed() / 60000, n, visits, departures, entries, loads_refused,
                        qPrintable(startedate.toString(Qt::ISODate)), qPrintable(line_of(measure())));
            std::fflush(stdout);
            next_sample += 60000;
        }
    }
    std::printf("end after %d rounds: %s\n", n, qPrintable(line_of(settled())));
    press_main(main, SAVE);
    saveload_form().Text1->setText(QStringLiteral("visitrun_end"));
    saveload_form().command_ld_Click();
    const QString keep = qEnvironmentVariable("TWK_VISIT_KEEP");
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        EXPECT_TRUE(QFile::copy(saved_file(QStringLiteral("visitrun_end")), keep));
    }
}

// The same world freshly loaded: what it needs without the hours played; then after one round of visits.
TEST_F(visit_rounds, measured_fresh_load) {
    const QString file = qEnvironmentVariable("TWK_VISIT_LOAD");
    if (file.isEmpty())
        GTEST_SKIP() << "TWK_VISIT_LOAD not set";
    twkmain& main = new_game();
    press_main(main, SAVE); // the browser's folder made and shown
    saveload_form().Text1->setText(QStringLiteral("scratch"));
    saveload_form().command_ld_Click();
    ASSERT_TRUE(QFile::copy(file, saved_file(QStringLiteral("fresh"))));
    load(main, QStringLiteral("fresh"));
    spin_until([] { return false; }, 10000);
    std::printf("freshly loaded, %s: %s\n", qPrintable(startedate.toString(Qt::ISODate)), qPrintable(line_of(measure())));
    if (!messages.isEmpty())
        std::printf("said: %s\n", qPrintable(messages.join(QLatin1Char('|'))));
    // Then every screen once: what the screens kept for the run add to the world.
    round(main, 1);
    spin_until([] { return false; }, 5000);
    std::printf("after one round of visits: %s\n", qPrintable(line_of(measure())));
}


