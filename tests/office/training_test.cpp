// Training runs without a window: the marks of the type and scene lists, the type's description, the reports,
// and runs through stand-ins of the simulators that leave the fleet as it was.
#include "tests/office/office_fixture.h"

#include "office/training.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Puts the game's folder in an empty temporary directory, so that the marks and scene lists depend
// on nothing but the files a test creates with file().
class training : public office_world {
protected:
    void SetUp() override {
        office_world::SetUp();
        ASSERT_TRUE(folder.isValid());
        // Ends with a slash because the game's relative paths are appended to it directly.
        g_app_path = folder.path() + QLatin1Char('/');
    }
    // An empty file at a game path ("harbors\shapes\town1.ply").
    void file(const QString& game_relative) {
        // Game paths use backslashes, which are ordinary characters in a file name on some
        // platforms. They are turned into slashes before the folders are made.
        const QString path = folder.filePath(QString(game_relative).replace(QLatin1Char('\\'), QLatin1Char('/')));
        // Opening a file for writing does not create its folders, so they have to be made first.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The length of 120 comes back as the fifth figure in the simulator calls recorded further
    // down.
    static int32_t type(const char* name, const char* picture = "") {
        ShipTypeRecord t;
        t.schiffsname = QString::fromLatin1(name);
        t.bildinforeferenz = QString::fromLatin1(picture);
        t.laenge = 120;
        return add_ship_type(t);
    }
    // Joins text and data as "text=data", so one comparison covers wording, order and the index
    // stored with the entry.
    static QStringList texts(const std::vector<list_entry>& entries) {
        QStringList out;
        for (const list_entry& e : entries)
            out << e.text + QLatin1Char('=') + QString::number(e.data);
        return out;
    }

    // Deletes its directory when the fixture is destroyed.
    QTemporaryDir folder;
};

TEST_F(training, ship_types_are_marked_by_where_their_top_view_lies) {
    file(QStringLiteral("harbors\\sim2d\\tships\\own.png"));
    file(QStringLiteral("user_addons\\ships\\topview\\addon.png"));
    file(QStringLiteral("halvard_adds\\user_addons\\ships\\topview\\halvard.png"));
    type("Own", "own");
    type("Addon", "addon");
    type("Halvard", "halvard");
    type("None", "none");
    // A picture name that leads out of its folder gets the same mark as a picture that is not
    // found, although own.png exists in one of the folders.
    type("Bad", "..\\own");
    EXPECT_EQ(texts(training_type_entries()),
              QStringList({"Own=0", "Addon +=1", "Halvard *=2", "None *=3", "Bad *=4"}));
    // With this edition switched on, pictures from its own add-on folder count as ordinary add-ons
    // and change from * to +.
    g_edition_halvard = -1;
    EXPECT_EQ(texts(training_type_entries()).at(2), QStringLiteral("Halvard +=2"));
}

TEST_F(training, scenes_are_the_five_fixed_ones_and_the_harbours_with_a_layout) {
    const char* names[] = {"Both", "Town", "Arcade", "Nothing"};
    for (const char* n : names) {
        HarbourRecord h;
        h.name = QString::fromLatin1(n);
        add_harbour(h);
    }
    // Harbours 0 and 1 are the fixture's; the added ones are 2..5, their layouts numbered 3..6.
    g_harbours.at(2).bildinfostadtnummer = QStringLiteral("both.png ");
    // The picture name set above is "both.png " with a blank at its end. The layout is still
    // found, so the name is trimmed and its ending exchanged for .ply.
    file(QStringLiteral("user_addons\\harbors\\both.ply"));
    // This is the built-in layout of the same harbour, index 2 plus 1. The entry reads "Both
    // (addon)", so the add-on layout goes first.
    file(QStringLiteral("harbors\\shapes\\town3.ply"));
    file(QStringLiteral("harbors\\shapes\\town4.ply"));
    file(QStringLiteral("harbors\\shapes\\atown5.ply"));
    // The fixed scenes carry the numbers 9999 down to 9995, and a harbour carries its index.
    // "Nothing" has no layout file and is left out.
    EXPECT_EQ(texts(training_scene_entries()),
              QStringList({"1-Easy Scene=9999", "2-Training=9998", "3-Training=9997", "4-Training=9996",
                           "5-Lock Trainer=9995", "Both (addon)=2", "Town=3", "Arcade (arcade)=4"}));
}

TEST_F(training, a_type_is_described_by_size_year_capacity_and_class) {
    ShipTypeRecord t;
    // 32.25 lies exactly between two tenths and is shown as 32.2. The half ton of the dead weight
    // is dropped in the same way.
    t.breite = 32.25;
    t.laenge = 294;
    t.baujahr = 2005;
    t.dwt = 52000.5;
    t.kategorie_typ = QStringLiteral("CARGO");
    t.sub_typ = QStringLiteral("CONTAINER");
    t.TEU = 4000;
    const int32_t box = add_ship_type(t);
    EXPECT_EQ(training_type_description(box), QStringLiteral("w=32.2m, l=294.0m, ") + text("k_built") +
                                                  QStringLiteral(" 2005\r\ndwt=52,000t, teu=4,000\r\n") +
                                                  text("bu_strain2"));
    // The record is reused for the table below, so none of those types has containers and their
    // second line must end after the dead weight.
    t.TEU = 0;
    struct {
        const char* kategorie;
        const char* sub;
        const char* special;
        QString expected;
    } const cases[] = {
        {"TANKER", "TANKER", "liquified gas", text("bu_strain1")},
        {"TANKER", "TANKER", "oil", text("kara_tanker1")},
        {"SPECIAL", "LINERS", "", text("bu_strain4")},
        {"CARGO", "CARGO", "", text("bu_strain3")},
        {"LINERS", "FERRY", "", text("bu_strain4")},
        {"SPECIAL", "FERRY", "", text("bu_strain5")},
        {"cargo", "CONTAINER", "", QStringLiteral("cargo")},
    };
    // The class depends on category and sub type together: FERRY gives one text under LINERS and
    // another under SPECIAL. The lower-case "cargo" matches no class and is shown as it stands, so
    // case counts.
    for (const auto& c : cases) {
        t.kategorie_typ = QString::fromLatin1(c.kategorie);
        t.sub_typ = QString::fromLatin1(c.sub);
        t.sonderschiff_frachtart = QString::fromLatin1(c.special);
        const QStringList lines = training_type_description(add_ship_type(t)).split(QStringLiteral("\r\n"));
        // Stops here on a wrong number of lines, before lines[1] and lines[2] are read.
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[1], QStringLiteral("dwt=52,000t")) << "no teu part without TEU";
        EXPECT_EQ(lines[2], c.expected) << c.kategorie << " " << c.sub;
    }
}

TEST_F(training, reports_follow_the_result_and_the_damage) {
    EXPECT_EQ(radar_training_text(0), text("main_radar4"));
    EXPECT_EQ(radar_training_text(0.05), text("main_radar3"));
    // Two numbers for the two collisions that follow: 0.1 is below 0.2 and gives the head-on
    // report, while 0.2 itself is not and gives the other one.
    script_random({0.1f, 0.2f});
    EXPECT_EQ(radar_training_text(0.06), text("main_radar2")) << "0.06 is a collision; below 0.2 head on";
    EXPECT_EQ(radar_training_text(0.06), text("main_radar1"));

    EXPECT_EQ(sim2d_training_text(0, 0), text("bu_train_res1"));
    EXPECT_EQ(sim2d_training_text(1, 0), text("bu_train_res2"));
    EXPECT_EQ(sim2d_training_text(2, 0.01), text("bu_train_res3"));
    EXPECT_EQ(sim2d_training_text(3, 0), text("bu_train_res4"));
    EXPECT_EQ(sim2d_training_text(4, 0), text("bu_train_res5"));
    // Results outside 0 to 4 give an empty text.
    EXPECT_EQ(sim2d_training_text(5, 0), QString());
    EXPECT_EQ(sim2d_training_text(-1, 0), QString());
    // Result 2 with heavy damage draws a random number for its report. It is set here so that the
    // text is fixed.
    script_random({0.0f});
    EXPECT_EQ(sim2d_training_text(2, 0.5), text("en_msg1") + QStringLiteral("\r\n") + text("k2_shcond") +
                                               QStringLiteral(" 90.0 %"));
    // Nothing may be left over: this shows that the report above really drew its number.
    EXPECT_EQ(scripted_random_left(), 0u);
}

// The simulator's stand-in ends each run at once with the result it is given, as its window does at the end.
class training_run : public training {
protected:
    void SetUp() override {
        training::SetUp();
        // The hook captures the fixture and not copies of its values, so a test can change result
        // and damage between two runs.
        g_hooks.manoeuvre.do_setsim2d = [this](int32_t ship, int16_t scenario, int16_t situation, int16_t berth,
                                               double length, int16_t handling, double fog) {
            calls << QStringLiteral("sim2d %1 %2 %3 %4 %5 %6 %7")
                         .arg(ship).arg(scenario).arg(situation).arg(berth).arg(length).arg(handling).arg(fog);
            g_sim2d_result = result;
            g_sim2d_damage = damage;
            // Clearing the busy mark comes after result and damage are stored, so they are in
            // place once the run counts as over.
            g_sim2d_busy = 0;
        };
        g_hooks.radar.show_twkradar = [this] {
            calls << QStringLiteral("radar");
            g_radar_damage = damage;
            g_radar_busy = 0;
        };
        g_hooks.main.set_main_visible = [this](bool shown) { calls << QStringLiteral("main %1").arg(shown); };
    }
    QStringList calls;
    int16_t result = 0;
    double damage = 0;
};

TEST_F(training_run, runs_use_the_slot_past_the_fleet_and_leave_the_fleet_as_it_was) {
    const int32_t t = type("Box");
    cargo_ship("Alpha");
    cargo_ship("Beta");
    const int32_t ships = ship_cnt;
    const double cash = company().barvermoegen;
    // The setting and the handling passed on are not the same number: 1 reaches the simulator as
    // 2, and 2 as 1.
    useshipsim = 1;
    // The scripted number arrives as the fog value, the last figure of the call.
    script_random({0.5f});
    EXPECT_EQ(run_training(EXERCISE_ENTER, t, SCENE_TRAINING, 0), text("bu_train_res1"));
    useshipsim = 2;
    result = 3;
    script_random({0.25f});
    EXPECT_EQ(run_training(EXERCISE_RAFT, t, SCENE_TRAINING, 0), text("bu_train_res4"));
    // Both calls use ship 2, the first index after Alpha and Beta. Entering passes the chosen
    // scene on, 9998; the raft exercise ignores it and uses its own situation 4.
    EXPECT_EQ(calls, QStringList({"sim2d 2 0 9998 0 120 2 0.5", "sim2d 2 2 4 0 120 1 0.25"}));
    EXPECT_EQ(ship_cnt, ships);
    EXPECT_DOUBLE_EQ(company().barvermoegen, cash);
    // The training ship lies at the index equal to ship_cnt, outside the counted fleet. Its record
    // stays there after the run, marked as removed, and g_cur_ship still points to it.
    const ShipRecord& s = g_ships.at(std::size_t(ships));
    EXPECT_EQ(s.valid, SHIP_REMOVED);
    EXPECT_EQ(s.s_info_idx, t);
    EXPECT_EQ(s.ownerindex, 0);
    EXPECT_EQ(s.name1, QStringLiteral("Training ship"));
    EXPECT_EQ(g_cur_ship, ships);
}

TEST_F(training_run, every_exercise_reaches_its_simulator_with_its_situation) {
    const int32_t t = type("Box");
    const struct {
        int16_t exercise;
        const char* call;
    } cases[] = {
        {EXERCISE_LEAVE, "sim2d 0 1 12 0"}, {EXERCISE_ICEBERGS, "sim2d 0 2 2 0"}, {EXERCISE_RAFT, "sim2d 0 2 4 0"},
        {EXERCISE_REEF, "sim2d 0 2 1 0"},   {EXERCISE_SHALLOWS, "sim2d 0 2 3 0"},
    };
    for (const auto& c : cases) {
        calls.clear();
        run_training(c.exercise, t, 12, 0);
        ASSERT_EQ(calls.size(), 1);
        // Compares just the start of the call, because the fog at its end is random and not
        // scripted here.
        EXPECT_TRUE(calls[0].startsWith(QString::fromLatin1(c.call))) << calls[0].toStdString();
    }
    calls.clear();
    damage = 0.05;
    EXPECT_EQ(run_training(EXERCISE_RADAR, t, 12, 0), text("main_radar3"));
    // The radar exercise does not go through the manoeuvre simulator, and the main window is
    // hidden after the radar call.
    EXPECT_EQ(calls, QStringList({"radar", "main 0"}));
}

TEST_F(training_run, the_slot_past_a_full_array_is_made_first) {
    const int32_t t = type("Box");
    // The capacity starts at 0, where the first condition is already false. The second one forces
    // a first ship in, and the loop then fills up to one below the capacity.
    while (ship_cnt + 1 < g_ships_capacity || ship_cnt == 0)
        cargo_ship("Filler");
    ASSERT_EQ(ship_cnt + 1, g_ships_capacity);
    const int32_t capacity = g_ships_capacity;
    run_training(EXERCISE_ENTER, t, SCENE_EASY, 0);
    // The array grows in steps of 100.
    EXPECT_EQ(g_ships_capacity, capacity + 100);
    EXPECT_EQ(g_ships.at(std::size_t(ship_cnt)).name1, QStringLiteral("Training ship"));
}

TEST_F(training_run, without_the_simulator_nothing_runs_and_the_report_says_so) {
    const int32_t t = type("Box");
    // Removes the hooks that SetUp installed, which is how a program without simulators looks to
    // run_training.
    g_hooks.manoeuvre.do_setsim2d = nullptr;
    g_hooks.radar.show_twkradar = nullptr;
    EXPECT_EQ(run_training(EXERCISE_ENTER, t, SCENE_EASY, 0), text("bu_train_na"));
    EXPECT_EQ(run_training(EXERCISE_RADAR, t, SCENE_EASY, 0), text("bu_train_na"));
    EXPECT_TRUE(calls.isEmpty());
    // Shows that the hook is tested before the ship array is touched.
    EXPECT_EQ(g_ships_capacity, 0) << "no slot taken";
}

} // namespace
