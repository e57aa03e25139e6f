// The update check: registration and its version records, the update style, the manifest's packages and the
// rules that offer them, and the check's requests against the loopback server.
#include "update_fixture.h"

#include "core/globals.h"
#include "core/settings.h"
#include "newgame/startup_checks.h"
#include "tests/support/qt_print.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>

using oc = clsOnlineConnection;

namespace {

const QString GAME = QStringLiteral("Twk QZT");
// The base package's record bears the program's name alone; any other package adds a dash and its
// own name, as in "Installed-Twk QZT-maps". Registration writes this record too, so a test that
// needs another value must store it at the right moment.
const QString GAME_RECORD = QStringLiteral("Installed-Twk QZT");

// Month, day and year in the pattern the check itself stores, since the session has to read the
// text back. Eight days before 5 December 2026 gives "11-27-2026".
QString date_days_ago(int days) {
    return QDate::currentDate().addDays(-days).toString(QStringLiteral("MM-dd-yyyy"));
}

} // namespace

// Google Test builds a new fixture for each test, but the cases of a table inside one test share
// it. That is why the loops below call new_session and clear or replace the settings themselves.
class update_check : public update_test {
protected:
    // The names of the packages offered by a manifest for the registered programs.
    QStringList offered(const QString& text) {
        // Parsing is called directly, so no server or event loop takes part. The outcome depends
        // on the programs registered and the records stored at this moment. A second call on the
        // same session is expected to replace the package list, not add to it.
        session->ParseUpdateInfo(text);
        QStringList names;
        for (const UpdatePackageRecord& p : session->packages)
            names << p.PackageName;
        return names;
    }
};

// Built as 2.1.2: a later revision of 2.1 installed since counts; any other record is replaced.
TEST_F(update_check, registration_reconciles_the_version_with_the_installed_record) {
    // The higher of the record and the built 2.1.2 wins and is what the record holds afterwards.
    // The parts are compared from the left: 2.0.9 has the larger revision but loses to 2.1.2. A
    // record that is no version, or is missing, gives way to the built version.
    const struct {
        const char* record; // nullptr: none
        const char* program_version;
        const char* record_after;
    } cases[] = {
        {"2.1.5", "2.1.5", "2.1.5"},
        {"2.1.1", "2.1.2", "2.1.2"},
        {"2.0.9", "2.1.2", "2.1.2"},
        {"3.0.0", "3.0.0", "3.0.0"}, // the record never goes down: no older list gets past it
        {"2.2.0", "2.2.0", "2.2.0"},
        {"2.1.2", "2.1.2", "2.1.2"},
        {"garbage", "2.1.2", "2.1.2"},
        {nullptr, "2.1.2", "2.1.2"},
    };
    for (const auto& c : cases) {
        new_session();
        // A settings file of its own for each case. The last case stores nothing, and in a shared
        // file it would find the record the case before had left.
        set_settings_file(folder.filePath(QStringLiteral("settings-%1.ini").arg(c.record ? c.record : "none")));
        if (c.record)
            store(GAME_RECORD, QString::fromLatin1(c.record));
        // Registration reads the record, so it has to follow the store above. The default
        // arguments of register_game are the built version 2.1.2.
        register_game();
        ASSERT_EQ(session->programs.size(), 1u);
        EXPECT_EQ(session->programs[0].ProgramVersion, QString::fromLatin1(c.program_version)) << c.program_version;
        EXPECT_EQ(setting(GAME_RECORD), QString::fromLatin1(c.record_after)) << (c.record ? c.record : "none");
    }
}

TEST_F(update_check, a_program_registered_from_its_file_gets_major_and_minor_of_its_version) {
    // Only the running program carries a version here: register it from its own folder.
    g_app_path = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    // The folder is passed without a separator at its end and the file by its bare name, so the
    // Path checked below shows that the session completes the folder itself, with a backslash.
    session->AddUpdateInformationFromApp(QStringLiteral("Me"), QCoreApplication::applicationDirPath(),
                                         QFileInfo(QCoreApplication::applicationFilePath()).fileName(), false);
    ASSERT_EQ(session->programs.size(), 1u);
    const QStringList parts = PROGRAM_VERSION.split(QLatin1Char('.'));
    // Only the first two parts are taken from the file and the revision becomes 0: a
    // PROGRAM_VERSION of 2.1.2 would be registered as 2.1.0.
    EXPECT_EQ(session->programs[0].ProgramVersion, parts[0] + QLatin1Char('.') + parts[1] + QStringLiteral(".0"));
    EXPECT_TRUE(session->programs[0].Path.endsWith(QLatin1Char('\\'))) << "a separator was added to the folder";

    // The program folder moves back to the game's, so the empty and the missing file lie inside it
    // and are turned down for what they are. Only the third call names a place outside.
    g_app_path = program;
    write(QStringLiteral("empty.exe"), QByteArray());
    session->AddUpdateInformationFromApp(QStringLiteral("Empty"), program, QStringLiteral("empty.exe"), false);
    session->AddUpdateInformationFromApp(QStringLiteral("Missing"), program, QStringLiteral("missing.exe"), false);
    session->AddUpdateInformationFromApp(QStringLiteral("Outside"), QStringLiteral("/usr/bin/"), QStringLiteral("env"), false);
    EXPECT_EQ(session->programs.size(), 1u) << "missing, empty and outside programs register nothing";
}

// The match is exact, upper and lower case included. Anything else is overwritten with "Manual"
// while loading, so the next session finds a stored style and no longer asks, even if the question
// was never answered.
TEST_F(update_check, the_style_question_comes_until_a_style_is_stored_exactly) {
    const struct {
        const char* stored; // nullptr: none
        update_session::style style;
        const char* stored_after;
    } cases[] = {
        {nullptr, update_session::style::not_chosen, "Manual"},
        {"weekly", update_session::style::not_chosen, "Manual"},
        {"", update_session::style::not_chosen, "Manual"},
        {"Weekly", update_session::style::weekly, "Weekly"},
        {"Manual", update_session::style::manual, "Manual"},
    };
    for (const auto& c : cases) {
        new_session();
        // The empty text and no text at all are different cases and get different files,
        // "style-.ini" and "style-none.ini".
        set_settings_file(folder.filePath(QStringLiteral("style-%1.ini").arg(c.stored ? c.stored : "none")));
        if (c.stored)
            store(UPDATE_STYLE_SETTING, QString::fromLatin1(c.stored));
        EXPECT_EQ(session->load_style(), c.style) << (c.stored ? c.stored : "none");
        EXPECT_EQ(setting(UPDATE_STYLE_SETTING), QString::fromLatin1(c.stored_after));
        EXPECT_EQ(session->AskStyle, c.style == update_session::style::not_chosen);
        EXPECT_EQ(session->WeeklyStyle, c.style == update_session::style::weekly);
    }
    // The question is asked, and the activation does nothing else.
    new_session();
    set_settings_file(folder.filePath(QStringLiteral("question.ini")));
    session->load_style();
    // True although no weekly style is set: an open question counts here as a due check does.
    EXPECT_TRUE(session->AutomaticUpdate());
    // The activation uses up the question. The empty list of statuses shows that no check was
    // started along with it.
    session->activate();
    EXPECT_FALSE(session->AskStyle);
    EXPECT_TRUE(view.statuses.isEmpty());
    // The answer replaces the "Manual" that load_style had already written.
    session->choose_style(true);
    EXPECT_EQ(setting(UPDATE_STYLE_SETTING), STYLE_WEEKLY);
}

TEST_F(update_check, the_weekly_check_is_due_after_seven_days) {
    // The seventh day itself counts: 6 days are too few, 7 are enough. With the weekly style a
    // missing date makes the check due at once, while the manual style never does, whatever the
    // date.
    const struct {
        const char* style;
        int days_ago; // -1: no LastUpdate
        bool due;
    } cases[] = {
        {"Weekly", 6, false}, {"Weekly", 7, true}, {"Weekly", -1, true}, {"Weekly", 0, false},
        {"Manual", 30, false}, {"Manual", -1, false},
    };
    for (const auto& c : cases) {
        new_session();
        // With a file for each pair of style and days, the cases marked -1 really find no
        // LastUpdate.
        set_settings_file(folder.filePath(QStringLiteral("due-%1-%2.ini").arg(c.style).arg(c.days_ago)));
        store(UPDATE_STYLE_SETTING, QString::fromLatin1(c.style));
        if (c.days_ago >= 0)
            store(LAST_UPDATE_SETTING, date_days_ago(c.days_ago));
        session->load_style();
        EXPECT_EQ(session->AutomaticUpdate(), c.due) << c.style << " " << c.days_ago;
        // The session keeps the answer in AutomaticRun. The requests test below shows what an
        // automatic check does differently: another user agent, and a screen that leaves by
        // itself.
        EXPECT_EQ(session->AutomaticRun, c.due);
    }
}

TEST_F(update_check, requirements_on_the_program_and_the_update_itself) {
    // "=" asks for exactly this version, "<" for a lower one, and a bare version for at least this
    // one, so 2.2.0 fails "<2.2.0" while 2.1.0 passes "2.1.0". "onlineupdate" is measured against
    // the updater's own 0.6.37, not the program's version. A package that is not installed fails
    // even "0.0.0", and so does an empty requirement.
    const struct {
        const char* package;
        const char* version;
        const char* program_version;
        bool holds;
    } cases[] = {
        {"base", "=2.1.2", "2.1.2", true},   {"base", "=2.1.2", "2.1.3", false},
        {"base", "=2.1.2", "2.1.1", false},  {"base", "<2.2.0", "2.1.9", true},
        {"base", "<2.2.0", "2.2.0", false},  {"base", "2.1.0", "2.1.0", true},
        {"base", "2.1.0", "3.0.0", true},    {"base", "2.1.0", "2.0.9", false},
        {"onlineupdate", "0.6.37", "1.0.0", true}, {"onlineupdate", "<0.6.37", "1.0.0", false},
        {"maps", "0.0.0", "2.1.2", false},   {"", "", "2.1.2", false},
    };
    for (const auto& c : cases) {
        new_session();
        // The cases share one settings file. Without this, the record 3.0.0 of one case would lift
        // the 2.0.9 of the next to 3.0.0, and "at least 2.1.0" would hold where it must not.
        store(GAME_RECORD, QString()); // each program version as first installed: the record only rises
        const QStringList v = QString::fromLatin1(c.program_version).split(QLatin1Char('.'));
        register_game(v[0].toInt(), v[1].toInt(), v[2].toInt());
        // The "<" of a version stands unescaped inside the attribute, which a strict XML parser
        // would refuse, so RequirementsMet has to cope with it.
        const QString content = QStringLiteral("<requires package=\"%1\" version=\"%2\" />")
                                    .arg(QString::fromLatin1(c.package), QString::fromLatin1(c.version));
        // Programs are numbered from 1 in this interface: 1 means programs[0].
        EXPECT_EQ(session->RequirementsMet(1, content), c.holds) << c.package << " " << c.version << " " << c.program_version;
    }
    EXPECT_TRUE(session->RequirementsMet(1, QString())) << "no requirement holds";
    // The last case left the program at 2.1.2, so the first requirement holds (at least 2.0.0) and
    // the second does not (below 2.1.0).
    const QString both = QStringLiteral("<requires package=\"base\" version=\"2.0.0\" /><requires package=\"base\" version=\"<2.1.0\" />");
    EXPECT_FALSE(session->RequirementsMet(1, both)) << "every requirement must hold";
}

TEST_F(update_check, packages_are_offered_when_newer_missing_damaged_or_wanted_again) {
    register_game();
    store(GAME_RECORD, QStringLiteral("2.1.2"));
    write(QStringLiteral("data/kept.dat"), "kept");
    // Both size and digest describe the four bytes just written, so this check finds the file
    // intact. The digest is given in upper case.
    const QString kept = QStringLiteral("<checkinstall file=\"data/kept.dat\" size=\"4\" hash=\"%1\" />")
                             .arg(oc::MD5(QStringLiteral("kept")).toUpper());
    // One package for each rule. base is newer than its record and maps has none, so both come;
    // old equals its record and blocked needs a package that is absent. A version of 0.0.0 or none
    // makes a repair package, offered only when its checkinstall fails: repair-gone lacks its file
    // and repair-changed has another digest, while repair-none has nothing to check. The second
    // application's name merely begins with the game's, so its base 9.0.0 must not count.
    const QString text = manifest(package(QStringLiteral("base"), QStringLiteral("2.1.5"), QString()) +
                                  package(QStringLiteral("old"), QStringLiteral("2.1.0"), QString()) +
                                  package(QStringLiteral("maps"), QStringLiteral("1.0.0"), QString()) +
                                  package(QStringLiteral("blocked"), QStringLiteral("1.0.0"),
                                          QStringLiteral("<requires package=\"sim\" version=\"1.0\" />")) +
                                  package(QStringLiteral("repair-none"), QStringLiteral("0.0.0"), QString()) +
                                  package(QStringLiteral("repair-kept"), QStringLiteral("0.0.0"), kept) +
                                  package(QStringLiteral("repair-gone"), QStringLiteral("0.0.0"),
                                          QStringLiteral("<checkinstall file=\"data/gone.dat\" size=\"4\" />")) +
                                  package(QStringLiteral("repair-changed"), QString(),
                                          QStringLiteral("<checkinstall file=\"data/kept.dat\" hash=\"00\" />"))) +
                         manifest(package(QStringLiteral("base"), QStringLiteral("9.0.0"), QString()),
                                  QStringLiteral("Twk QZT2"));
    store(QStringLiteral("Installed-Twk QZT-old"), QStringLiteral("2.1.0"));
    EXPECT_EQ(offered(text), (QStringList{QStringLiteral("base"), QStringLiteral("maps"), QStringLiteral("repair-gone"),
                                          QStringLiteral("repair-changed")}));

    // The program was registered while the record said 2.1.2. That base drops out now shows that
    // parsing reads the record anew.
    store(GAME_RECORD, QStringLiteral("2.1.5"));
    EXPECT_EQ(offered(text), (QStringList{QStringLiteral("maps"), QStringLiteral("repair-gone"),
                                          QStringLiteral("repair-changed")}));

    // In repair mode a package of the installed version comes again, an older one never; repair packages
    // keep their own rule.
    new_session();
    // Registered as 2.1.2, but the record lifts the program to 2.1.5, the very version the
    // manifest has for base.
    register_game(2, 1, 2, true);
    EXPECT_EQ(offered(text), (QStringList{QStringLiteral("base"), QStringLiteral("old"), QStringLiteral("maps"),
                                          QStringLiteral("repair-gone"), QStringLiteral("repair-changed")}));
    // The mark belongs to packages that come again because of the repair mode. Index 3 is
    // repair-gone, which is offered for its missing file and stays unmarked.
    EXPECT_TRUE(session->packages[0].RecoverMode);
    EXPECT_FALSE(session->packages[3].RecoverMode);
    // The record now lies above the manifest's 2.1.0, so the repair mode no longer brings old
    // back.
    store(QStringLiteral("Installed-Twk QZT-old"), QStringLiteral("2.2.0"));
    EXPECT_EQ(offered(text), (QStringList{QStringLiteral("base"), QStringLiteral("maps"), QStringLiteral("repair-gone"),
                                          QStringLiteral("repair-changed")}));

    // Two programs registered under one name each get the packages.
    new_session();
    register_game();
    register_game();
    session->ParseUpdateInfo(manifest(package(QStringLiteral("maps"), QStringLiteral("1.0.0"), QString())));
    // One package in the manifest becomes two records, told apart by the program number, which
    // counts from 1.
    ASSERT_EQ(session->packages.size(), 2u);
    EXPECT_EQ(session->packages[0].ProgramIndex, 1);
    EXPECT_EQ(session->packages[1].ProgramIndex, 2);
}

// The base version was written by registration and the maps version by the test. The updater
// answers for itself without any record, and an unknown package gives an empty text.
TEST_F(update_check, installed_versions_by_package) {
    register_game();
    store(QStringLiteral("Installed-Twk QZT-maps"), QStringLiteral("1.2.0"));
    EXPECT_EQ(session->GetInstalledVersion(1, QStringLiteral("base")), QStringLiteral("2.1.2"));
    EXPECT_EQ(session->GetInstalledVersion(1, QStringLiteral("maps")), QStringLiteral("1.2.0"));
    EXPECT_EQ(session->GetInstalledVersion(1, QStringLiteral("onlineupdate")), QStringLiteral("0.6.37"));
    EXPECT_EQ(session->GetInstalledVersion(1, QStringLiteral("never")), QString());
}

TEST_F(update_check, requests_say_who_asks_and_the_answer_date_is_kept) {
    register_game();
    // An empty answer is still an answer: the check ends with nothing to offer and stores the
    // date.
    serve_manifest(QString());
    ASSERT_TRUE(run_check());
    EXPECT_EQ(view.status, oc_text("noupdates"));
    EXPECT_TRUE(view.end_ok);
    EXPECT_EQ(view.unloads, 0);
    ASSERT_EQ(server.requests.size(), 1);
    EXPECT_EQ(server.requests[0].headers.value("user-agent"), QByteArray("TwkUpdate/0.6.37-m"));
    EXPECT_EQ(setting(LAST_UPDATE_SETTING), QDate::currentDate().toString(QStringLiteral("MM-dd-yyyy")));

    // The weekly check: the automatic agent, and with nothing to offer the screen goes without a word.
    new_session();
    store(UPDATE_STYLE_SETTING, STYLE_WEEKLY);
    // The first check has just stored today's date, which has to go back past seven days or the
    // weekly check would not be due.
    store(LAST_UPDATE_SETTING, date_days_ago(8));
    session->load_style();
    register_game();
    ASSERT_TRUE(session->AutomaticUpdate());
    ASSERT_TRUE(run_check());
    // The server outlives the session and keeps counting, so the weekly check's request is the
    // second.
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_EQ(server.requests[1].headers.value("user-agent"), QByteArray("TwkUpdate/0.6.37-a"));
    EXPECT_EQ(view.unloads, 1) << view.statuses.join(QLatin1Char('|')).toStdString();
}

TEST_F(update_check, a_screen_without_programs_still_checks_and_finds_nothing) {
    // The package is new enough and has a list, yet without a registered program nothing may be
    // offered. The single request recorded shows that its list was not fetched either.
    serve_manifest(manifest(package(QStringLiteral("base"), QStringLiteral("9.9.9"), with_list(QStringLiteral("/l")))));
    ASSERT_TRUE(run_check());
    EXPECT_EQ(view.status, oc_text("noupdates"));
    EXPECT_EQ(server.paths(), (QStringList{QStringLiteral("/onlineupdate.php")}));
}

TEST_F(update_check, a_silent_server_fails_the_check_when_the_limit_has_passed) {
    register_game();
    server.stay_silent(QStringLiteral("/onlineupdate.php"));
    // run_check is no help here: it would wait for an end that comes only when the test moves the
    // clock. The wait below lets the session reach the state in which the limit is running.
    session->activate();
    ASSERT_TRUE(run_until([this] { return view.status == oc_text("conn1run"); })) << view.status.toStdString();
    EXPECT_EQ(timer->interval, 20000);
    // The manual clock adds up its steps: 19999 ms leave the limit untouched, and the one after
    // them completes the 20000 ms and fires.
    timer->advance(19999);
    EXPECT_NE(view.status, oc_text("connfail"));
    timer->advance(1);
    EXPECT_EQ(view.status, oc_text("connfail"));
    EXPECT_EQ(view.upper_colour, STATUS_FAILED);
    EXPECT_EQ(view.upper_percent, 100);
    EXPECT_FALSE(timer->enabled());
    EXPECT_EQ(setting(LAST_UPDATE_SETTING), QStringLiteral("<none>")) << "no answer, no date";
}

TEST_F(update_check, answers_above_150000_characters_are_dropped) {
    register_game();
    // A package without a file list is dropped, so a manifest read whole ends with nothing to offer.
    const QString text = manifest(package(QStringLiteral("maps"), QStringLiteral("1.0.0"), QString()));
    // Padded with blanks to exactly 150000 characters, the largest answer still taken. One more
    // blank further down makes 150001.
    const QString fitting = text + QString(150000 - text.size(), QLatin1Char(' '));
    serve_manifest(fitting);
    ASSERT_TRUE(run_check());
    EXPECT_EQ(view.status, oc_text("noupdates"));
    EXPECT_EQ(setting(LAST_UPDATE_SETTING), QDate::currentDate().toString(QStringLiteral("MM-dd-yyyy")));

    new_session();
    // The first half stored today's date. It is emptied so that the last expectation can tell that
    // a dropped answer stores none.
    store(LAST_UPDATE_SETTING, QString());
    register_game();
    serve_manifest(fitting + QLatin1Char(' '));
    ASSERT_TRUE(run_check());
    EXPECT_EQ(view.status, oc_text("connfail"));
    EXPECT_TRUE(session->packages.empty());
    EXPECT_EQ(setting(LAST_UPDATE_SETTING), QString());
}

TEST_F(update_check, a_server_error_fails_the_check) {
    register_game();
    // The body is irrelevant here; the status line is built from the address and the code 500.
    server.serve(QStringLiteral("/onlineupdate.php"), "gone", 500);
    ASSERT_TRUE(run_check());
    // Named as the server answered, not as a broken connection.
    EXPECT_EQ(view.status, QStringLiteral("The server refused the request for ") +
                               server.url(QStringLiteral("/onlineupdate.php")) +
                               QStringLiteral(" (HTTP 500); nothing was installed."));
    EXPECT_EQ(view.upper_colour, STATUS_FAILED);

}
