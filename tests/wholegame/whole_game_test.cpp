// One whole game through the real screens, offscreen, on the data set: a new game of one person and one computer
// company, a ship bought at the broker, freight chartered, the home port left by tug at a speed set with the lever,
// a voyage through a storm, the destination entered by hand with the dice, payment on arrival, a loan
// and a reservation in the office, shares traded, the game saved and loaded, and a time-limited game ended at the
// winner screen.
#include "tests/newgame/screen_fixture.h"
#include "tests/support/broker_steps.h"

#include "broker/invoice.h"
#include "broker/ship_market.h"
#include "core/language.h"
#include "core/random.h"
#include "harbour/harbour_logic.h"
#include "harbour/wall_spots.h"
#include "platform/widgets/grid_view.h"
#include "savegame/savegame.h"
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
#include "screens/office/market_panel.h"
#include "screens/office/twk_winner.h"
#include "screens/office/twkbuero.h"
#include "screens/office/twkpleite.h"
#include "screens/savegame/twksaveload.h"
#include "screens/startup/twkstart1.h"
#include "screens/stock/twkboerse.h"
#include "simulation/freight_market.h"
#include "simulation/weather.h"
#include "stock/share_trading.h"
#include "tests/support/event_steps.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// What the player met on the way, seen from the screens that opened.
// How far the first voyage should go at least: degrees of longitude and latitude together.
constexpr double FAR_ENOUGH = 20;

struct journal {
    int storms = 0;
    int popups = 0;
    int sinkings = 0;
    QStringList screens; // the screens that opened for the player, in order, each once in a row
    void saw(const QString& screen) {
        if (screens.isEmpty() || screens.last() != screen)
            screens << screen;
    }
};

class whole_game : public whole_way_test {
protected:
    void SetUp() override {
        whole_way_test::SetUp();
        install_game_screens();
        // The modal screens of the sea are answered as a careful player answers them: sail round every storm.
        sea_watch.setInterval(10);
        QObject::connect(&sea_watch, &QTimer::timeout, [this] {
            if (twksturm* storm = shown<twksturm>()) {
                ++seen.storms;
                seen.saw(QStringLiteral("storm"));
                storm->command_umfahren->click();
            }
            if (twkevent* popup = shown<twkevent>()) {
                ++seen.popups;
                seen.saw(QStringLiteral("event"));
                popup->Command1->click();
            }
            if (twkunter* sinking = shown<twkunter>()) {
                ++seen.sinkings;
                seen.saw(QStringLiteral("sinking"));
                sinking->Command1->click();
            }
            // Each visit of Anna's ship runs the step the game is at; a visit no step waits for lays the ship up.
            if (harbour_waits() && !in_harbour_step) {
                in_harbour_step = true;
                seen.saw(QStringLiteral("harbour"));
                if (harbour_step)
                    std::exchange(harbour_step, {})(freight_form());
                else
                    lay_up(freight_form(), 30);
                in_harbour_step = false;
            }
            // The exit screen: the step the game is at (by tug if none waits), then the voyage started once the
            // lever stands where the player put it.
            if (twkauslauf* out = shown<twkauslauf>(); out && g_screen_busy == 1) {
                seen.saw(QStringLiteral("exit"));
                if (!out->Picture_auslauf2->isVisible()) {
                    if (exit_step)
                        std::exchange(exit_step, {})(*out);
                    else
                        out->Command_schlepper->click();
                } else if (out->visit.lever.lever_shown == out->visit.lever.lever_pos) {
                    out->Command_start->click();
                }
            }
            if (twkeinlauf* in = shown<twkeinlauf>(); in && g_screen_busy == 1 && in->Command_manual->isEnabled()) {
                seen.saw(QStringLiteral("entry"));
                if (entry_step)
                    std::exchange(entry_step, {})(*in);
                else
                    in->Command_schlepper->click();
            }
            if (twkpleite* bankrupt = shown<twkpleite>()) {
                seen.saw(QStringLiteral("bankruptcy"));
                bankrupt->Command1->click();
            }
        });
        sea_watch.start();
    }
    void TearDown() override {
        sea_watch.stop();
        script_random({});
        leave_game_in_play();
    }

    // Start-up, the wizard with a play time of one hour and the start year 1990, Anna at Rotterdam and the
    // computer's company at Singapore.
    twkmain& new_game() {
        return walk_new_game(QStringLiteral("twk-whole-game"), true, QStringLiteral("1990"),
                             {{QStringLiteral("Anna"), QStringLiteral("Blue Star Line"), false, QStringLiteral("Rotterdam")},
                              {QStringLiteral("HAL"), QStringLiteral("Grey Funnel"), true, QStringLiteral("Singapore")}});
    }
    // A picture button of the main screen, pressed and released at a logical pixel.
    static void press_main(twkmain& main, int x, int y) {
        main.check_mn(float(x * 15), float(y * 15));
        main.Image_high_MouseDown(1, 0, 0, 0);
        main.Image_high_MouseUp(1, 0, 0, 0);
    }
    static constexpr QPoint OFFICE_BUTTON{60, 130}, STOCK_BUTTON{170, 130}, BROKER_BUTTON{280, 130};
    static constexpr QPoint QUIT_BUTTON{765, 73}, LOAD_BUTTON{765, 143}, SAVE_BUTTON{765, 178};
    static void press_main(twkmain& main, QPoint at) { press_main(main, at.x(), at.y()); }

    static void press_broker(twkshipbroker& broker, int x, int y) { broker_steps::press(broker, x, y); }
    static void ride_to(twkshipbroker& broker, int16_t floor) { broker_steps::ride_to(broker, floor); }

    // The clock at its fastest until `done` holds; stopped afterwards.
    static bool play_until(const std::function<bool()>& done, int ms) {
        Timer_sim().setInterval(8);
        Timer_sim().start();
        const bool reached = spin_until(done, ms);
        Timer_sim().stop();
        return reached;
    }

    // What a wait that ran out leaves to read: the date, Anna's ship and the windows up.
    std::string state() const {
        const ShipRecord& s = g_ships.at(0);
        QString text = QStringLiteral("date %1, busy %2, ship at sea %3, sailed %4 of %5 (%6 points), from %7 to %8, "
                                      "sea days %9, loading %10, waiting %11, speed %12, fuel %13; seen %14; up:")
                           .arg(startedate.toString(Qt::ISODate))
                           .arg(g_screen_busy)
                           .arg(s.auf_see)
                           .arg(s.currentroutenpos)
                           .arg(s.routenlenall)
                           .arg(s.c_routenposx.count())
                           .arg(s.quellortidx)
                           .arg(s.zielortidx)
                           .arg(s.seezeit)
                           .arg(s.ladezeit)
                           .arg(s.wartezeit)
                           .arg(s.fahrtschub)
                           .arg(s.bunker)
                           .arg(seen.screens.join(QLatin1Char(',')));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                text += QLatin1Char(' ') + QString::fromLatin1(w->metaObject()->className());
        return text.toStdString();
    }

    QTimer sea_watch;
    journal seen;
    std::function<void(twkfreight&)> harbour_step; // what the next visit does
    std::function<void(twkauslauf&)> exit_step;    // what the next exit screen does before the voyage starts
    std::function<void(twkeinlauf&)> entry_step;   // what the next entry screen does
    bool in_harbour_step = false;
};

} // namespace

TEST_F(whole_game, one_game_from_the_start_up_screen_to_the_winner_screen) {
    twkmain& main = new_game();
    ASSERT_TRUE(main.isVisible());
    ASSERT_EQ(noplayers, 2);
    ASSERT_EQ(playduration, 1);
    reseed_random(20261213); // the start button seeds from the time of day; the rest of the game is fixed
    const int32_t home = g_companies.at(0).hometown;

    // ---- The broker: the first ship the company can afford, named and paid. ----
    press_main(main, BROKER_BUTTON);
    twkshipbroker& broker = broker_form();
    ASSERT_TRUE(broker.isVisible());
    EXPECT_FALSE(main.isVisible());
    bool bought = false;
    // Second-hand ships first: they come at once.
    for (int16_t floor : {205, 206, 201, 202, 203, 204}) {
        if (bought)
            break;
        ride_to(broker, floor);
        for (int row = 0; row < broker.List1->count() && !bought; ++row) {
            broker.List1->setCurrentRow(row);
            if (!meets_status_requirement(g_cur_company) ||
                g_kara.kara_price * g_kara.kara_down_share > g_companies.at(0).barvermoegen * 0.5)
                continue;
            press_broker(broker, 300, 530); // buy
            ASSERT_EQ(broker.kara_mode, KARA_INVOICE);
            broker.Text_sname->setText(QStringLiteral("Anna Maru"));
            press_broker(broker, 300, 490); // yes
            bought = ship_cnt > 0;
        }
        if (!bought)
            press_broker(broker, 80, 550); // back to the elevator
    }
    ASSERT_TRUE(bought) << messages.join(QLatin1Char('|')).toStdString();
    int32_t anna_ship = -1;
    for (int32_t s = 0; s < ship_cnt; ++s)
        if (g_ships.at(std::size_t(s)).ownerindex == 0 && g_ships.at(std::size_t(s)).name1 == QStringLiteral("Anna Maru"))
            anna_ship = s;
    ASSERT_GE(anna_ship, 0);
    auto ship = [anna_ship]() -> ShipRecord& { return g_ships.at(std::size_t(anna_ship)); };
    ride_to(broker, 210); // the exit
    EXPECT_FALSE(broker.isVisible());
    ASSERT_TRUE(main.isVisible());

    // ---- Delivery at the home port, then the first visit: charter, plan, refuel, load. ----
    struct {
        bool loaded = false;
        int32_t destination = -1;
        int32_t aboard = 0;
        int32_t at = -1;
        QString eta;
        QString notes;
    } departure;
    harbour_step = [&](twkfreight& f) {
             departure.at = ship().ausgangsortidx;
             harbour_logic& l = f.logic;
             press_wall(f, SERVICE_FREIGHT);
             // The nearest offer the ship can take of those bound at least 20 degrees away (a voyage of days
             // meets the weather, one of weeks outlasts the test's waits on a slow machine), else the farthest:
             // its whole amount, or what fits.
             std::vector<std::pair<double, int>> rows;
             const HarbourRecord& here = g_harbours.at(std::size_t(home));
             for (int r = 1; r < l.VSFlexGrid2.rows(); ++r) {
                 const int32_t k = int32_t(l.VSFlexGrid2.row_data(r));
                 if (k < 1 || k > market_count(home))
                     continue;
                 const int32_t dest = offer_at(home, k).o_frachtdest;
                 if (dest < 0 || dest >= glob_hafen_cnt) // the market's placeholder row
                     continue;
                 const HarbourRecord& to = g_harbours.at(std::size_t(dest));
                 rows.emplace_back(std::abs(to.x - here.x) + std::abs(to.y - here.y), r);
             }
             std::sort(rows.begin(), rows.end());
             const auto near = std::partition_point(rows.begin(), rows.end(),
                                                    [](const auto& row) { return row.first < FAR_ENOUGH; });
             std::rotate(rows.begin(), near, rows.end());
             std::reverse(rows.end() - (near - rows.begin()), rows.end());
             for (const auto& [far, r] : rows) {
                 if (cargo_count(ship()) > 0)
                     break;
                 l.sel_offer_row = int16_t(r);
                 for (const char* amount : {"50", "10", "1"}) {
                     f.Text1->setText(QString::fromLatin1(amount));
                     emit f.Text1->textEdited(QString::fromLatin1(amount));
                     f.Command_docharter->click();
                     if (cargo_count(ship()) > 0)
                         break;
                 }
             }
             departure.aboard = cargo_count(ship());
             if (departure.aboard == 0) { // the visit must end all the same, or the day step waits for ever
                 departure.notes = QStringLiteral("%1 rows; ").arg(rows.size()) + messages.join(QLatin1Char('|'));
                 lay_up(f, 1);
                 return;
             }
             departure.destination = cargo_at(ship(), 1).c_frachtdest;
             int row = 0;
             for (int r = 1; r < l.VSFlexGrid_h.rows(); ++r)
                 if (l.VSFlexGrid_h.row_data(r) == departure.destination)
                     row = r;
             l.VSFlexGrid_h.set_current(row, 0);
             emit f.VSFlexGrid_h->mouse_up(1, 0, 0, 0);
             f.Command3->click(); // route and arrival time
             departure.eta = f.Label_dist->text();
             f.Command1->click();
             f.Command_fuel[0]->click();
             spin_until([&f] { return !f.Timer_fuel->isActive(); }, 20000);
             f.Command_refuelback->click();
             f.Command_doload->click();
             departure.loaded = g_screen_busy == 0;
    };
    ASSERT_TRUE(play_until([&] { return departure.loaded || (seen.screens.contains(QStringLiteral("harbour")) &&
                                                             departure.aboard == 0 && g_screen_busy == 0); },
                           120000))
        << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(departure.at, home) << "the ship was delivered at the home port";
    ASSERT_GT(departure.aboard, 0) << "no offer of the home port fitted the ship: " << departure.notes.toStdString();
    ASSERT_TRUE(departure.loaded) << departure.eta.toStdString() << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(departure.eta.isEmpty());

    // ---- Leaving: the exit screen's tug, the speed lever one step faster than proposed, "Start voyage". ----
    struct {
        bool planned = false;
        int32_t berth = NO_BERTH;
        double tug_fee = 0;
        int16_t proposed = -1;
    } leaving;
    exit_step = [&](twkauslauf& f) {
        leaving.berth = ship().liegeplatz;
        f.Command_schlepper->click();
        leaving.tug_fee = f.visit.screen.tug_fee;
        leaving.proposed = f.visit.lever.lever_pos;
        QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QCoreApplication::sendEvent(f.Command_start, &up);
        leaving.planned = f.Picture_auslauf2->isVisible();
    };

    // ---- Entering: steering by hand with the dice, a roll that scrapes the hull; then the harbour screen. ----
    useshipsim = 0;
    struct {
        bool steered = false;
        double condition_before = -1;
        double condition_after = -1;
        int32_t manual_entries = -1;
        QStringList said; // the message boxes of the manoeuvre
    } entering;
    entry_step = [&](twkeinlauf& f) {
        entering.condition_before = ship().schiffszustand;
        const qsizetype messages_before = messages.size();
        const int32_t harbour = f.visit.screen.harbour_idx;
        const int32_t before = g_harbours.at(std::size_t(harbour)).manual_entries.at(0);
        script_random({0.5f, 0.01f}); // damage 0.05, and the roll of 1 lets it count
        f.Command_manual->click();
        entering.condition_after = ship().schiffszustand;
        entering.said = messages.mid(messages_before);
        entering.manual_entries = g_harbours.at(std::size_t(harbour)).manual_entries.at(0) - before;
        entering.steered = g_screen_busy == 0 && !f.Command_manual->isEnabled();
    };

    // ---- Arrival: the harbour screen pays the freight; the ship is laid up for a day. ----
    struct {
        bool paid = false;
        int32_t at = -1;
        double income = 0;
        int32_t aboard = -1;
    } arrival;
    const double cash_at_sea = g_companies.at(0).barvermoegen;
    harbour_step = [&](twkfreight& f) {
        arrival.at = ship().ausgangsortidx;
        arrival.income = g_companies.at(0).einrede;
        arrival.aboard = cargo_count(ship());
        lay_up(f, 1);
        arrival.paid = true;
    };
    // ---- At sea: a storm over the whole ocean once the ship sails; the player sails round it. ----
    ASSERT_TRUE(play_until([&] { return ship().auf_see == 1 && ship().ladezeit == 0 && ship().currentroutenpos > 0; },
                           120000));
    ASSERT_TRUE(leaving.planned) << "the exit screen never showed";
    ASSERT_GE(leaving.berth, 0);
    EXPECT_EQ(ship().liegeplatz, NO_BERTH);
    EXPECT_EQ(g_harbours.at(std::size_t(home)).berth_table.at(std::size_t(leaving.berth)), BERTH_FREE);
    EXPECT_GT(leaving.tug_fee, 0);
    EXPECT_DOUBLE_EQ(ship().ausshipschlepper, leaving.tug_fee);
    EXPECT_EQ(auslauf_form().visit.lever.lever_pos, leaving.proposed - 1) << "one step faster than proposed";
    EXPECT_DOUBLE_EQ(ship().fahrtschub, auslauf_form().visit.lever.speed_set);
    EXPECT_GT(ship().verbrauchtreibstoff, 0);
    EXPECT_FALSE(auslauf_form().isVisible());
    weather_grid storm{};
    for (auto& band : storm)
        band.fill(WEATHER_MAX);
    set_current_weather(storm);
    const int32_t sea_days_before = ship().seezeit;
    ASSERT_TRUE(play_until([&] { return seen.storms > 0 || arrival.paid; }, 60000)) << state();
    EXPECT_GT(seen.storms, 0) << "the voyage ended before a day at sea";
    set_current_weather(weather_grid{});
    EXPECT_GT(ship().seezeit, sea_days_before) << "sailing round costs days";
    EXPECT_TRUE(main.isVisible() || shown<twkfreight>()) << "the storm dialog gave the screen back";

    ASSERT_TRUE(play_until([&] { return arrival.paid && g_screen_busy == 0 && main.isVisible(); }, 240000))
        << messages.join(QLatin1Char('|')).toStdString() << state();
    EXPECT_EQ(arrival.at, departure.destination);
    ASSERT_TRUE(entering.steered) << "the entry screen never showed";
    EXPECT_EQ(entering.manual_entries, 1);
    EXPECT_NEAR(entering.condition_after, std::max(entering.condition_before - 0.05, 0.0), 1e-6);
    ASSERT_EQ(entering.said.size(), 1) << entering.said.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(entering.said.first().contains(get_text(QStringLiteral("en_msg1")))) << entering.said.first().toStdString();
    EXPECT_FALSE(einlauf_form().isVisible());
    EXPECT_GT(arrival.income, 0);
    EXPECT_EQ(arrival.aboard, 0) << "everything for the destination was unloaded";
    EXPECT_NE(g_companies.at(0).barvermoegen, cash_at_sea);
    EXPECT_EQ(seen.sinkings, 0);

    // ---- The office: a loan, then a reservation on the freight market. ----
    main.List1->setCurrentRow(0);
    press_main(main, OFFICE_BUTTON);
    twkbuero& office = buero_form();
    ASSERT_TRUE(office.isVisible());
    EXPECT_FALSE(main.isVisible());
    g_companies.at(0).statusreeder = std::max(g_companies.at(0).statusreeder, 3); // a bank talks to a known name
    office.Command8->click();
    ASSERT_FALSE(office.Frame_credit->isHidden()) << messages.join(QLatin1Char('|')).toStdString();
    const double cash_before_loan = g_companies.at(0).barvermoegen;
    office.Text1->setText(QStringLiteral("50000"));
    office.Command_okcredit->click();
    EXPECT_EQ(g_companies.at(0).bankkredit, 50000);
    EXPECT_DOUBLE_EQ(g_companies.at(0).barvermoegen, cash_before_loan + 50000);

    office.Command_frachtboerse->click();
    market_panel& market = *office.market;
    market.Command30->click(); // the whole world
    ASSERT_GT(market.engine.VSFlexGrid2.rows(), 1);
    int16_t reserved_harbour = -1;
    int32_t reserved_offer = -1;
    for (int r = 1; r < market.engine.VSFlexGrid2.rows() && reserved_harbour < 0; ++r) {
        market.engine.VSFlexGrid2.set_current_row(r);
        market.VSFlexGrid2_MouseUp();
        market.Command23->click();
        for (int32_t h = 0; h < glob_hafen_cnt && reserved_harbour < 0; ++h)
            for (int32_t o = 1; o <= market_count(int16_t(h)); ++o)
                if (offer_at(int16_t(h), o).o_frachtreserve == 0) {
                    reserved_harbour = int16_t(h);
                    reserved_offer = o;
                }
    }
    ASSERT_GE(reserved_harbour, 0) << messages.join(QLatin1Char('|')).toStdString();
    market.Command_resret->click();
    office.Command_ret->click();
    EXPECT_FALSE(office.isVisible());
    ASSERT_TRUE(main.isVisible());

    // ---- The stock exchange: 100 shares of the first listed company bought, 40 sold again. ----
    press_main(main, STOCK_BUTTON);
    twkboerse& exchange = boerse_form();
    ASSERT_TRUE(exchange.isVisible());
    click_cell(exchange.VSFlexGrid1, 1, 0);
    ASSERT_TRUE(exchange.Frame_buy->isVisible());
    exchange.Text_buy->setText(QStringLiteral("100"));
    exchange.Command_dobuy->click();
    ASSERT_EQ(exchange.VSFlexGrid2->grid().rows(), 2);
    click_cell(exchange.VSFlexGrid2, 1, 0);
    ASSERT_TRUE(exchange.Frame_sell->isVisible());
    exchange.Text_sell->setText(QStringLiteral("40"));
    exchange.Command_dosell->click();
    EXPECT_EQ(exchange.VSFlexGrid2->grid().text(1, 1), QStringLiteral("60"));
    exchange.command_ret->click();
    ASSERT_TRUE(main.isVisible());

    // ---- Saved, a day played, loaded again: the game as it was saved. ----
    const double cash_saved = g_companies.at(0).barvermoegen;
    const QDateTime date_saved = startedate;
    const QString portfolio_saved = exchange.VSFlexGrid2->grid().text(1, 1);
    press_main(main, SAVE_BUTTON);
    twksaveload& saveload = saveload_form();
    ASSERT_TRUE(saveload.isVisible());
    saveload.Text1->setText(QStringLiteral("wholegame"));
    saveload.command_ld_Click();
    ASSERT_TRUE(main.isVisible()) << messages.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(play_until([&] { return startedate.date() > date_saved.date(); }, 60000));
    g_companies.at(0).barvermoegen += 1; // anything changed after the save is gone after the load

    press_main(main, LOAD_BUTTON);
    ASSERT_TRUE(saveload.isVisible());
    const QList<QListWidgetItem*> files = saveload.File1->findItems(QStringLiteral("wholegame.tQs"), Qt::MatchExactly);
    ASSERT_EQ(files.size(), 1) << saveload.File1->count();
    saveload.File1->setCurrentItem(files.first());
    saveload.File1_Click();
    saveload.File1_DblClick();
    ASSERT_TRUE(main.isVisible()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(startedate, date_saved);
    EXPECT_NEAR(g_companies.at(0).barvermoegen, cash_saved, 0.005); // the file's number text ends before the last binary digits
    EXPECT_EQ(g_companies.at(0).bankkredit, 50000);
    EXPECT_EQ(ship().name1, QStringLiteral("Anna Maru"));
    EXPECT_EQ(offer_at(reserved_harbour, reserved_offer).o_frachtreserve, 0);
    press_main(main, STOCK_BUTTON);
    EXPECT_EQ(exchange.VSFlexGrid2->grid().text(1, 1), portfolio_saved);
    exchange.command_ret->click();

    // ---- The hour of play is over: the clock stops, and QUIT shows the winner screen before the end. ----
    const QDateTime session = QDateTime(QDate(2026, 12, 13), QTime(3, 0));
    g_session_start = session;
    set_real_time_source([session] { return session.addSecs(61 * 60); });
    QString ranking;
    when([] { return shown<twk_winner>() != nullptr; },
         [&] {
             ranking = winner_form().Label1->text();
             seen.saw(QStringLiteral("winner"));
             winner_form().Command1->click();
         });
    Timer_sim().start();
    spin_until([] { return !Timer_sim().isActive(); }, 5000);
    EXPECT_EQ(g_clock.playtime_over, 1);
    EXPECT_FALSE(Timer_sim().isActive());
    answer = 1;
    press_main(main, QUIT_BUTTON);
    spin_until([this] { return ended; }, 10000);
    set_real_time_source({});
    EXPECT_TRUE(ended);
    EXPECT_TRUE(ranking.contains(QStringLiteral("Anna"))) << ranking.toStdString();
    EXPECT_TRUE(ranking.contains(QStringLiteral("HAL"))) << ranking.toStdString();
    EXPECT_TRUE(seen.screens.contains(QStringLiteral("harbour")));
    EXPECT_TRUE(seen.screens.contains(QStringLiteral("storm")));
    EXPECT_LT(seen.screens.indexOf(QStringLiteral("exit")), seen.screens.indexOf(QStringLiteral("storm")));
    EXPECT_LT(seen.screens.indexOf(QStringLiteral("storm")), seen.screens.indexOf(QStringLiteral("entry")));
    EXPECT_EQ(seen.screens.last(), QStringLiteral("winner"));
}
