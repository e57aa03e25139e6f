// The external 3D simulator launcher against stand-in programs: the program by mode and file size, the three
// argument layouts, the fallback from the second simulator, the models, and the result file.
#include "simulators/sim3d_launcher.h"
#include "tests/simulation/ship_events_fixture.h"
#include "tests/support/sim3d_standin.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace {

constexpr qint64 VERSION1 = 274432;
constexpr qint64 VERSION3 = 400000;
constexpr qint64 UNKNOWN_VERSION = 300000;

class sim3d_launcher : public ship_events_world {
protected:
    void SetUp() override {
        ship_events_world::SetUp();
        g_app_path = game.folder() + QStringLiteral("bin/"); // "..\twksim3d\" lies beside it, empty
        g_sim3d_path = first.folder();
        playlevel = 2;
        ShipTypeRecord& t = g_shiptypes.at(FREIGHTER);
        t.schiffsname = QStringLiteral("  Box \"Runner\"");
        t.kategorie_typ = QStringLiteral("CARGO");
        t.sub_typ = QStringLiteral("CONTAINER");
        t.flags = QStringLiteral("st2 surface");
        t.laenge = 200;
        t.brt = 12500.5;
        t.max_geschw = 18;
        t.bugstrahl = 1200;
        t.heckstrahl = 800;
        port(SANTOS).name = QStringLiteral(" Santos");
        ship_idx = new_ship(HUMAN, HAMBURG);
    }
    // One run with the caller's variables; the scene as the launcher left it.
    int16_t run(int16_t scenario, int16_t scene, double fog = 0.7) {
        run_sim3d(ship_idx, scenario, scene, 5, 200, 1, fog);
        EXPECT_EQ(fog, 0);
        return scene;
    }
    QStringList messages() const {
        QStringList m;
        for (const auto& [owner, text] : boxes)
            m << owner + QStringLiteral(": ") + text;
        return m;
    }

    sim3d_standin_folder game;
    sim3d_standin_folder first;
    sim3d_standin_folder second;
    int32_t ship_idx = 0;
};

const QStringList LAYOUT1 = {"0", "1", "5", "200", "12500.5", "18", "1", "0"};
const QStringList LAYOUT2 = {"0", "1", "5", "medium standard ship", "200", "12500.5", "18", "1200", "1", "0"};

} // namespace

// Mode 3: the first simulator's size picks its layout; a size between the versions starts nothing.
TEST_F(sim3d_launcher, the_first_simulators_size_picks_the_layout) {
    useshipsim = 3;
    const struct {
        qint64 size;
        QStringList arguments;
        QString message;
    } cases[] = {
        {VERSION1, LAYOUT1, ""},
        {VERSION3, LAYOUT2, ""},
        {319488, LAYOUT2, ""},
        {269999, LAYOUT2, ""},
        {UNKNOWN_VERSION, {}, "twkmain: ?=main_msg2 " + first.folder() + "twksim3d.exe"},
    };
    for (const auto& c : cases) {
        boxes.clear();
        QFile::remove(first.folder() + "argv.txt");
        first.write(SIM3D_PROGRAM, c.size, "1,0.25,9");
        g_sim3d_result = 7;
        EXPECT_EQ(run(0, 1), 1);
        EXPECT_EQ(first.arguments(), c.arguments) << c.size;
        EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.size;
        EXPECT_EQ(g_sim3d_result, c.arguments.isEmpty() ? -1 : 1) << c.size;
        EXPECT_EQ(g_sim3d_damage, c.arguments.isEmpty() ? 0 : 0.25) << c.size;
    }
}

// The folder beside the game's base folder comes first; the configured folder only when it has no program.
TEST_F(sim3d_launcher, the_folder_beside_the_game_comes_first) {
    useshipsim = 4;
    first.write(SIM3D_PROGRAM, VERSION1, "1");
    QDir(game.folder()).mkpath(QStringLiteral("bin"));
    QDir(game.folder()).mkpath(QStringLiteral("twksim3d"));
    const QString beside = game.folder() + QStringLiteral("twksim3d/") + SIM3D_PROGRAM;
    QFile::copy(first.folder() + SIM3D_PROGRAM, beside);
    QFile::setPermissions(beside, QFile::ReadOwner | QFile::ExeOwner);
    run(0, 0);
    EXPECT_FALSE(first.ran());
    EXPECT_TRUE(QFile::exists(game.folder() + QStringLiteral("twksim3d/argv.txt")));
    EXPECT_EQ(g_sim3d_result, 1);
}

// No program anywhere: "main_msg1" with the path, nothing started, no result even when a run before had one.
TEST_F(sim3d_launcher, a_missing_program_is_reported_and_gives_no_result) {
    for (int32_t mode : {3, 4}) {
        boxes.clear();
        useshipsim = mode;
        g_sim3d_result = 1;
        g_sim3d_damage = 0.5;
        EXPECT_EQ(run(0, 1), 1);
        EXPECT_EQ(messages(), QStringList{"twkmain: ?=main_msg1 " + first.folder() + "twksim3d.exe"});
        EXPECT_EQ(g_sim3d_result, -1);
        EXPECT_EQ(g_sim3d_damage, 0);
    }
    // An empty program counts as missing; one that cannot be started gives no result either.
    boxes.clear();
    first.write_file(SIM3D_PROGRAM, {});
    run(0, 1);
    EXPECT_EQ(messages(), QStringList{"twkmain: ?=main_msg1 " + first.folder() + "twksim3d.exe"});
    boxes.clear();
    first.write(SIM3D_PROGRAM, VERSION1, "1", false);
    g_sim3d_result = 1;
    run(0, 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(first.ran());
    EXPECT_EQ(g_sim3d_result, -1);
}

// Modes 5 and 6 with the second simulator: fifteen arguments, the harbour of the scene for entry and exit,
// "special" at sea, names without leading blanks or quotes, kind 8 for a "surface" type. The first simulator
// need not be there.
TEST_F(sim3d_launcher, the_second_simulator_gets_fifteen_arguments) {
    g_sim3d2_path = second.folder();
    second.write(SIM3D2_PROGRAM, 1000, "2 0.75");
    const struct {
        int32_t mode;
        int16_t scenario;
        QString harbour;
    } cases[] = {{5, 0, "Santos"}, {6, 1, "Santos"}, {5, 2, "special"}};
    for (const auto& c : cases) {
        useshipsim = c.mode;
        EXPECT_EQ(run(c.scenario, SANTOS), SANTOS);
        EXPECT_EQ(second.arguments(),
                  (QStringList{QString::number(c.scenario), "1", "5", "200", "12500.5", "18", "1200", "800", "1", "0",
                               "8", "2", c.harbour, "Box Runner", "medium standard ship"}))
            << c.mode << " " << c.scenario;
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(g_sim3d_result, 2);
        EXPECT_EQ(g_sim3d_damage, 0.75);
    }
}

// Without the second simulator: "sim3d2msg1", the first one instead; entry and exit scenes above 0 become 3,
// also for the caller, and at sea the scene stays.
TEST_F(sim3d_launcher, a_missing_second_simulator_falls_back_to_the_first) {
    first.write(SIM3D_PROGRAM, VERSION1, "1");
    useshipsim = 6;
    EXPECT_EQ(run(0, 12), 3);
    EXPECT_EQ(messages(), QStringList{"twkmain: ?=sim3d2msg1"});
    EXPECT_EQ(first.arguments().mid(0, 2), (QStringList{"0", "3"}));
    EXPECT_EQ(first.arguments().size(), 8);

    boxes.clear();
    useshipsim = 5;
    EXPECT_EQ(run(2, 12), 12);
    EXPECT_EQ(first.arguments().mid(0, 2), (QStringList{"2", "12"}));
    EXPECT_EQ(messages(), QStringList{"twkmain: ?=sim3d2msg1"});

    // A second folder without its program keeps the second layout for a first program of unknown size.
    boxes.clear();
    g_sim3d2_path = second.folder();
    first.write(SIM3D_PROGRAM, UNKNOWN_VERSION, "1");
    EXPECT_EQ(run(0, 1), 3);
    EXPECT_EQ(messages(), (QStringList{"twkmain: ?=sim3d2msg1", "twkmain: ?=main_msg2 " + first.folder() + "twksim3d.exe"}));
    EXPECT_EQ(first.arguments().size(), 15);
    EXPECT_EQ(first.arguments().at(12), QString()); // harbour 3 does not exist
}

TEST_F(sim3d_launcher, models_by_type) {
    const auto type = [](const char* category, const char* sub, const char* flags, double length,
                         const char* cargo = "") {
        ShipTypeRecord t;
        t.kategorie_typ = QLatin1String(category);
        t.sub_typ = QLatin1String(sub);
        t.flags = QLatin1String(flags);
        t.laenge = length;
        t.sonderschiff_frachtart = QLatin1String(cargo);
        return t;
    };
    const struct {
        ShipTypeRecord type;
        int16_t kind, kind_second;
        const char* name;
    } cases[] = {
        {type("CARGO", "CONTAINER", "", 179.9), 1, 1, "small standard ship"},
        {type("CARGO", "CONTAINER", "", 200), 1, 1, "medium standard ship"},
        {type("CARGO", "CONTAINER", "", 230), 1, 1, "big standard ship"},
        {type("CARGO", "CARGO", "", 100), 3, 3, "MV Atlantic Star"},
        {type("SPECIAL", "CARGO", "st1 submarine", 100), 7, 7, "MV Atlantic Star"},
        {type("SPECIAL", "TANKER", "", 100, "liquified gas"), 6, 6, "Iver Exact"},
        {type("SPECIAL", "TANKER", "", 300, "Liquified gas"), 4, 4, "Iver Exact"},
        {type("SPECIAL", "TANKER", "", 299), 5, 5, "Iver Exact"},
        {type("LINERS", "FERRY", "", 150), 2, 2, "Ragnar Spirit"},
        {type("TANKER", "TANKER", "", 250), 0, 0, "big standard ship"},
        {type("cargo", "CONTAINER", "", 100), 0, 0, "small standard ship"},
        {type("LINERS", "FERRY", "surface", 150), 2, 8, "Ragnar Spirit"},
    };
    for (const auto& c : cases) {
        const sim3d_model first_model = sim3d_model_of(c.type, false);
        EXPECT_EQ(first_model.kind, c.kind) << c.type.kategorie_typ.toStdString() << " " << c.type.laenge;
        EXPECT_EQ(first_model.name, QLatin1String(c.name)) << c.type.kategorie_typ.toStdString();
        EXPECT_EQ(sim3d_model_of(c.type, true).kind, c.kind_second) << c.type.kategorie_typ.toStdString();
    }
    EXPECT_EQ(sim3d_model_of(cases[11].type, true).name, QStringLiteral("small standard ship"));
}

// The result comes only from a file this run wrote: a missing one gives -1 and 0, a stale one is never read
// again, values that cannot be read count as 0.
TEST_F(sim3d_launcher, the_result_file_of_this_run_only) {
    useshipsim = 3;
    const struct {
        QString written;
        int16_t result;
        double damage;
    } cases[] = {
        {"", -1, 0},
        {"2,0.35,7", 2, 0.35},
        {"5\r\n0.5\r\n1\r\n", 5, 0.5},
        {"x, y", 0, 0},
        {"4", 4, 0},
        {"99999,1", 0, 1},
        {"2,nan", 2, 0},
    };
    for (const auto& c : cases) {
        first.write_file(SIM3D_RESULT_FILE, "1,0.9,0"); // left by an earlier run
        first.write(SIM3D_PROGRAM, VERSION1, c.written);
        run(0, 0);
        EXPECT_EQ(g_sim3d_result, c.result) << c.written.toStdString();
        EXPECT_EQ(g_sim3d_damage, c.damage) << c.written.toStdString();
        EXPECT_EQ(first.exists(SIM3D_RESULT_FILE), !c.written.isEmpty());
    }
}

// The launcher waits for the program's end, the event loop running meanwhile.
TEST_F(sim3d_launcher, the_wait_lasts_until_the_program_ends) {
    useshipsim = 3;
    QByteArray slow = "#!/bin/sh\ncd \"$(dirname \"$0\")\"\nsleep 1\nprintf '1,0.125' > return.dat\nexit 0\n#";
    slow += QByteArray(VERSION1 - slow.size() - 1, '.') + '\n';
    first.write_file(SIM3D_PROGRAM, slow);
    QFile::setPermissions(first.folder() + SIM3D_PROGRAM, QFile::ReadOwner | QFile::ExeOwner);
    QElapsedTimer clock;
    clock.start();
    run(0, 0);
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_EQ(g_sim3d_result, 1);
    EXPECT_EQ(g_sim3d_damage, 0.125);
}
