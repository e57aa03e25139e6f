// Updates the game refuses: an older list passed off as newer, files aimed out of the game folder by their
// path or through a link, a wrong checksum, an archive larger than signed, a server that drips its answer.
// Each installs nothing, writes nothing outside the folder, records nothing, and tells the player why in
// words of its own.
#include "update_fixture.h"

#include "core/settings.h"
#include "online/update_paths.h"
#include "tests/support/qt_print.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <unistd.h>

namespace {

const QString GAME_RECORD = QStringLiteral("Installed-Twk QZT");
const QByteArray CONTENT = "new harbours, signed";

} // namespace

class update_refusal : public update_test {
protected:
    void SetUp() override {
        update_test::SetUp();
        outside = folder.filePath(QStringLiteral("outside")) + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(outside));
    }
    // Files anywhere under the outside folder.
    QStringList outside_files() const {
        QStringList found;
        QDir dir(outside);
        for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
            found << f;
        return found;
    }
    // A package "base" offered as `offered`, whose list (signed as `signed_version`) holds one file.
    void offer(const QString& offered, const QString& signed_version, const QString& line,
               const QString& date = LIST_DATE) {
        serve_file(QStringLiteral("/files/base.txt"),
                   signed_list(QStringLiteral("base"), signed_version, line, nullptr, date).toLatin1());
        serve_manifest(manifest(package(QStringLiteral("base"), offered, with_list(QStringLiteral("/files/base.txt")))));
    }
    bool check_and_install() {
        if (!run_check())
            return false;
        return view.offer.empty() || install_all();
    }

    QString outside; ///< a folder beside the game's
};

TEST_F(update_refusal, each_refused_update_installs_and_records_nothing_and_says_why) {
    const QString listed = QStringLiteral("The update server's list could not be verified; nothing was installed.");
    const QString older = QStringLiteral("The update server offered a version that is not newer than the installed one; nothing was installed.");
    const QString out = QStringLiteral("The update named a file outside the game folder; nothing was installed.");
    // The player reads which folder is the link.
    const auto link = [this](const char* linked) {
        return path(QString::fromLatin1(linked)) +
               QStringLiteral(" is a link to another place, and the update does not write through links; nothing was installed.");
    };
    const QString checksum = QStringLiteral("A downloaded file did not match the update server's signed list; nothing was installed. Please try again later.");
    const QString large = QStringLiteral("An update file is larger than allowed; nothing was installed.");
    const QByteArray archive = stored_rar({{QStringLiteral("h.dat"), QByteArray(5000, 'x')}});
    const struct {
        const char* name;
        const char* installed; ///< the record before the run
        bool recover;
        const char* offered;   ///< the version in the unsigned answer
        const char* signed_version;
        QString target;
        QByteArray served;     ///< what the server sends for the file
        const char* linked;    ///< a folder of the game that is a link to the outside one
        const char* date;
        QString message;
        const char* box;       ///< the failure box's reason, if one comes
    } cases[] = {
        {"an older list served as 9.9.9", "2.1.5", false, "9.9.9", "2.1.3", "data\\harbours.dat", CONTENT, nullptr, "2026-12-01", older, nullptr},
        {"the installed version served as 9.9.9", "2.1.5", false, "9.9.9", "2.1.5", "data\\harbours.dat", CONTENT, nullptr, "2026-12-01", older, nullptr},
        {"an older list in repair mode", "2.1.5", true, "2.1.5", "2.1.3", "data\\harbours.dat", CONTENT, nullptr, "2026-12-01", older, nullptr},
        // The program was built as 2.1.2, below the 2.2.0 recorded: the record stays.
        {"a list below the recorded version", "2.2.0", false, "9.9.9", "2.1.3", "data\\harbours.dat", CONTENT, nullptr, "2026-12-01", older, nullptr},
        {"a list of another version", "2.1.2", false, "2.1.5", "2.1.4", "data\\harbours.dat", CONTENT, nullptr, "2026-12-01", listed, nullptr},
        {"an undated list", "2.1.2", false, "2.1.5", "2.1.5", "data\\harbours.dat", CONTENT, nullptr, "", listed, nullptr},
        {"a parent folder", "2.1.2", false, "2.1.5", "2.1.5", "..\\outside\\harbours.dat", CONTENT, nullptr, "2026-12-01", out, nullptr},
        {"an absolute path", "2.1.2", false, "2.1.5", "2.1.5", outside + QStringLiteral("harbours.dat"), CONTENT, nullptr, "2026-12-01", out, nullptr},
        {"a data folder linked out", "2.1.2", false, "2.1.5", "2.1.5", "data\\harbours.dat", CONTENT, "data", "2026-12-01", link("data"), nullptr},
        {"a download folder linked out", "2.1.2", false, "2.1.5", "2.1.5", "data\\harbours.dat", CONTENT, "download", "2026-12-01", link("download"), nullptr},
        {"a wrong checksum", "2.1.2", false, "2.1.5", "2.1.5", "data\\harbours.dat", "NEW HARBOURS, SIGNED", nullptr, "2026-12-01", checksum, "Wrong checksum"},
        {"an archive larger than signed", "2.1.2", false, "2.1.5", "2.1.5", "data\\harbours.dat", archive, nullptr, "2026-12-01", large, "Wrong filesize"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Links go first, so that clearing the folders never reaches through one.
        for (const QString& f : {QStringLiteral("data"), QStringLiteral("download")}) {
            QFile::remove(path(f));
            QDir(path(f)).removeRecursively();
        }
        if (c.linked) {
            ASSERT_TRUE(QFile::link(outside, path(QString::fromLatin1(c.linked))));
        }
        if (!c.linked || QByteArray(c.linked) != "data")
            write(QStringLiteral("data/harbours.dat"), "old harbours");
        store(GAME_RECORD, QString::fromLatin1(c.installed));
        new_session();
        register_game(2, 1, 2, c.recover);
        serve_file(QStringLiteral("/files/f1.bin"), c.served);
        const bool packed = c.served == archive;
        offer(QString::fromLatin1(c.offered), QString::fromLatin1(c.signed_version),
              line4(CONTENT, KIND_MOVE, 1, c.target, QStringLiteral("f1.bin"), packed ? 10 : 0, packed ? archive : QByteArray()),
              QString::fromLatin1(c.date));

        ASSERT_TRUE(check_and_install());
        EXPECT_EQ(view.status, c.message);
        EXPECT_EQ(view.upper_colour, STATUS_FAILED);
        EXPECT_EQ(view.failures, c.box ? QStringList{QStringLiteral("Update failed: Update failed - ") + QString::fromLatin1(c.box)}
                                       : QStringList{});
        EXPECT_EQ(setting(GAME_RECORD), QString::fromLatin1(c.installed));
        EXPECT_EQ(outside_files(), QStringList{});
        if (!c.linked || QByteArray(c.linked) != "data") {
            EXPECT_EQ(read(QStringLiteral("data/harbours.dat")), QByteArray("old harbours"));
        }
    }
}

// What once read as done or as a broken connection: a kind of file the update would leave in the download
// folder, a target listed twice with other numbers, a file or list the server does not have (its error page
// counted as the file's bytes), and a request the server refuses for its 5 MB address. Each stops the run in
// words of its own, with nothing installed, fetched for nothing or recorded.
TEST_F(update_refusal, a_fault_of_the_list_or_of_the_servers_answer_is_named_and_installs_nothing) {
    const QString harbours = QStringLiteral("data\\harbours.dat");
    const QString good = line4(CONTENT, KIND_MOVE, 1, harbours, QStringLiteral("f1.bin"));
    const QString endpoint = server.url(QStringLiteral("/onlineupdate.php"));
    const QString long_endpoint = server.url(QStringLiteral("/")) + QString(5 * 1024 * 1024, QLatin1Char('a'));
    const struct {
        const char* name;
        QString lines;
        bool list_missing;
        bool file_missing;
        bool long_address;
        QString message;
        int files_asked;
    } cases[] = {
        {"a file of kind 1", good + line4("other", 1, 2, QStringLiteral("data\\other.dat"), QStringLiteral("f2.bin")),
         false, false, false,
         QStringLiteral("The update's list names a kind of file this update cannot install; nothing was installed."), 0},
        {"one target listed twice under two numbers", good + line4("older", KIND_MOVE, 2, harbours, QStringLiteral("f2.bin")),
         false, false, false,
         QStringLiteral("The update's list names the same file twice with different contents; nothing was installed."), 0},
        {"a file the server does not have", good, false, true, false,
         QStringLiteral("The update server has no file ") + server.url(QStringLiteral("/files/f1.bin")) +
             QStringLiteral("; nothing was installed."), 1},
        {"a list the server does not have", good, true, false, false,
         QStringLiteral("The update server has no file ") + server.url(QStringLiteral("/files/base.txt")) +
             QStringLiteral("; nothing was installed."), 0},
        {"a server address of 5 MB", good, false, false, true,
         QStringLiteral("The server refused the request for ") + long_endpoint.left(77) + QStringLiteral("...") +
             long_endpoint.right(40) + QStringLiteral(" (HTTP 414); nothing was installed."), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(path(QStringLiteral("download"))).removeRecursively();
        write(QStringLiteral("data/harbours.dat"), "old harbours");
        store(GAME_RECORD, QStringLiteral("2.1.2"));
        store(UPDATE_ADDRESS_SETTING, c.long_address ? long_endpoint : endpoint);
        new_session();
        register_game();
        offer(QStringLiteral("2.1.5"), QStringLiteral("2.1.5"), c.lines);
        if (c.list_missing)
            server.serve(QStringLiteral("/files/base.txt"), "File not found", 404);
        if (c.file_missing)
            server.serve(QStringLiteral("/files/f1.bin"), "File not found", 404);
        else
            serve_file(QStringLiteral("/files/f1.bin"), CONTENT);
        serve_file(QStringLiteral("/files/f2.bin"), "other");
        const qsizetype asked = server.paths().filter(QStringLiteral("/files/f")).size();

        ASSERT_TRUE(check_and_install());
        EXPECT_EQ(view.status, c.message);
        EXPECT_EQ(view.upper_colour, STATUS_FAILED);
        EXPECT_EQ(server.paths().filter(QStringLiteral("/files/f")).size() - asked, c.files_asked);
        EXPECT_EQ(view.lower_texts.filter(oc_text("byte")), QStringList{}) << "no error page counted as a file";
        EXPECT_EQ(read(QStringLiteral("data/harbours.dat")), QByteArray("old harbours"));
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("data/other.dat"))));
        EXPECT_EQ(QDir(path(QStringLiteral("download"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{});
        EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.2"));
    }
}

TEST_F(update_refusal, a_file_larger_than_the_setting_allows_is_refused_before_it_is_fetched) {
    store(LARGEST_FILE_SETTING, QStringLiteral("8"));
    register_game();
    serve_file(QStringLiteral("/files/f1.bin"), CONTENT);
    offer(QStringLiteral("2.1.5"), QStringLiteral("2.1.5"),
          line4(CONTENT, KIND_MOVE, 1, QStringLiteral("data\\harbours.dat"), QStringLiteral("f1.bin")));
    ASSERT_TRUE(run_check());
    EXPECT_EQ(view.status, QStringLiteral("An update file is larger than allowed; nothing was installed."));
    EXPECT_FALSE(server.paths().contains(QStringLiteral("/files/f1.bin")));
    EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.2"));
}

// The time limit restarts with every byte, so only the whole transfer's deadline stops a server that sends
// one now and then; here the deadline is a second and the file would take minutes.
TEST_F(update_refusal, a_server_that_drips_its_answer_is_stopped_at_the_deadline) {
    store(TRANSFER_DEADLINE_SETTING, QStringLiteral("1"));
    register_game();
    const QByteArray content(2000, 'd');
    server.drip(QStringLiteral("/files/f1.bin"), content, 100);
    offer(QStringLiteral("2.1.5"), QStringLiteral("2.1.5"),
          line4(content, KIND_MOVE, 1, QStringLiteral("data\\harbours.dat"), QStringLiteral("f1.bin")));
    write(QStringLiteral("data/harbours.dat"), "old harbours");
    ASSERT_TRUE(run_check());
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(install_all());
    EXPECT_LT(clock.elapsed(), 8000);
    EXPECT_EQ(view.status, QStringLiteral("The update server sent its data too slowly, so the transfer was stopped; "
                                          "nothing was installed. Please try again later."));
    EXPECT_EQ(read(QStringLiteral("data/harbours.dat")), QByteArray("old harbours"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("download/f0000001.tmp"))));
    EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.2"));
}

// The signed header names the game and a day no earlier than the installed list's; a list that names no
// program, another one, or an earlier day is refused however new its version.
TEST_F(update_refusal, a_list_names_the_game_and_is_no_older_than_the_installed_one) {
    const QString listed = QStringLiteral("The update server's list could not be verified; nothing was installed.");
    const QString older = QStringLiteral("The update server offered a version that is not newer than the installed one; nothing was installed.");
    const struct {
        const char* name;
        const char* application;
        const char* date;
        QString message; ///< empty: installed
    } cases[] = {
        {"no program named", "", "2026-12-01", listed},
        {"another program", "Twk Sim3d", "2026-12-01", listed},
        {"made before the installed list", "Twk QZT", "2026-11-30", older},
        {"the game, made the same day", "Twk QZT", "2026-12-01", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(QStringLiteral("data/harbours.dat"), "old harbours");
        store(GAME_RECORD, QStringLiteral("2.1.2"));
        store(QStringLiteral("InstalledListDate-Twk QZT"), QStringLiteral("2026-12-01"));
        new_session();
        register_game();
        serve_file(QStringLiteral("/files/f1.bin"), CONTENT);
        serve_file(QStringLiteral("/files/base.txt"),
                   signed_list(QStringLiteral("base"), QStringLiteral("2.1.5"),
                               line4(CONTENT, KIND_MOVE, 1, QStringLiteral("data\\harbours.dat"), QStringLiteral("f1.bin")),
                               nullptr, QString::fromLatin1(c.date), QString::fromLatin1(c.application))
                       .toLatin1());
        serve_manifest(manifest(package(QStringLiteral("base"), QStringLiteral("2.1.5"), with_list(QStringLiteral("/files/base.txt")))));
        ASSERT_TRUE(check_and_install());
        if (c.message.isEmpty()) {
            EXPECT_EQ(view.status, oc_text("updatecompleted"));
            EXPECT_EQ(read(QStringLiteral("data/harbours.dat")), CONTENT);
            EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.5"));
            continue;
        }
        EXPECT_EQ(view.status, c.message);
        EXPECT_EQ(read(QStringLiteral("data/harbours.dat")), QByteArray("old harbours"));
        EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.2"));
    }
}

// A list dated ten years ahead is refused and its date never recorded: taken, it would make every real list
// after it look older. A date recorded that far ahead (as an earlier version did) counts as none, and a list of
// tomorrow lies within the margin for time zones.
TEST_F(update_refusal, a_list_dated_ahead_of_the_computer_is_refused_and_not_recorded) {
    const QString date_record = QStringLiteral("InstalledListDate-Twk QZT");
    const QString line = line4(CONTENT, KIND_MOVE, 1, QStringLiteral("data\\harbours.dat"), QStringLiteral("f1.bin"));
    write(QStringLiteral("data/harbours.dat"), "old harbours");
    serve_file(QStringLiteral("/files/f1.bin"), CONTENT);
    register_game();
    offer(QStringLiteral("2.1.5"), QStringLiteral("2.1.5"), line, QDate::currentDate().addYears(10).toString(Qt::ISODate));
    ASSERT_TRUE(check_and_install());
    EXPECT_EQ(view.status, QStringLiteral("The update server's list is dated after this computer's date; nothing was "
                                          "installed. Please check the computer's date."));
    EXPECT_EQ(view.upper_colour, STATUS_FAILED);
    EXPECT_EQ(read(QStringLiteral("data/harbours.dat")), QByteArray("old harbours"));
    EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.2"));
    EXPECT_EQ(setting(date_record), QStringLiteral("<none>"));

    store(date_record, QStringLiteral("9999-12-31"));
    const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
    new_session();
    register_game();
    offer(QStringLiteral("2.1.5"), QStringLiteral("2.1.5"), line, tomorrow);
    ASSERT_TRUE(check_and_install());
    EXPECT_EQ(view.status, oc_text("updatecompleted"));
    EXPECT_EQ(read(QStringLiteral("data/harbours.dat")), CONTENT);
    EXPECT_EQ(setting(date_record), tomorrow);
}

// A recorded 2.2.0 stays when the program built as 2.1.2 registers, and a list signed for 2.1.3 is not even
// offered when the answer names it as it is.
TEST_F(update_refusal, the_recorded_version_never_goes_down) {
    store(GAME_RECORD, QStringLiteral("2.2.0"));
    register_game(2, 1, 2);
    EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.2.0"));
    serve_file(QStringLiteral("/files/f1.bin"), CONTENT);
    offer(QStringLiteral("2.1.3"), QStringLiteral("2.1.3"),
          line4(CONTENT, KIND_MOVE, 1, QStringLiteral("data\\harbours.dat"), QStringLiteral("f1.bin")));
    ASSERT_TRUE(check_and_install());
    EXPECT_EQ(view.status, oc_text("noupdates"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("data/harbours.dat"))));
    EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.2.0"));
}

// Another name of a file outside the game folder (a hard link) planted under every name the update writes,
// the download, the archive's unpacking, the target and the old names of their temporary copies: each file
// is made new and renamed into place, so the outside file keeps its contents.
TEST_F(update_refusal, a_hard_link_under_any_name_the_update_writes_leaves_its_file_unchanged) {
    const QString victim = outside + QStringLiteral("victim.dat");
    QFile keep(victim);
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("keep");
    keep.close();
    write(QStringLiteral("data/.keep"), "");
    write(QStringLiteral("bin/.keep"), "");
    write(QStringLiteral("download/.keep"), "");
    for (const char* name : {"download/f0000001.tmp", "download/f0000002.tmp", "download/unrar.tmp",
                             "download/f0000001.tmp.part", "data/harbours.dat", "data/harbours.dat.part",
                             "bin/b.dat", "bin/b.dat.part"})
        ASSERT_EQ(::link(QFile::encodeName(victim).constData(), QFile::encodeName(path(QString::fromLatin1(name))).constData()), 0) << name;
    register_game();
    const QByteArray archive = stored_rar({{QStringLiteral("h.dat"), CONTENT}});
    serve_file(QStringLiteral("/files/f1.bin"), archive);
    serve_file(QStringLiteral("/files/f2.bin"), "at once");
    serve_file(QStringLiteral("/files/base.txt"),
               signed_list(QStringLiteral("base"), QStringLiteral("2.1.5"),
                           line4(CONTENT, KIND_MOVE, 1, QStringLiteral("data\\harbours.dat"), QStringLiteral("f1.bin"), 10, archive) +
                               line4("at once", KIND_AT_ONCE, 2, QStringLiteral("bin\\b.dat"), QStringLiteral("f2.bin")))
                   .toLatin1());
    serve_manifest(manifest(package(QStringLiteral("base"), QStringLiteral("2.1.5"), with_list(QStringLiteral("/files/base.txt")))));
    ASSERT_TRUE(check_and_install());
    EXPECT_EQ(view.status, oc_text("updatecompleted"));
    EXPECT_EQ(read(QStringLiteral("data/harbours.dat")), CONTENT);
    EXPECT_EQ(read(QStringLiteral("bin/b.dat")), QByteArray("at once"));
    QFile after(victim);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), QByteArray("keep"));
}

// Every target is looked at before the first file moves, the immediate (kind 5) files included: a link on
// the way of a later file, or a name longer than the system holds, installs nothing at all.
TEST_F(update_refusal, a_target_that_cannot_be_written_installs_nothing_not_even_the_immediate_files) {
    const QString link = path(QStringLiteral("maps")) +
                         QStringLiteral(" is a link to another place, and the update does not write through links; nothing was installed.");
    const QString long_name = QString(300, QLatin1Char('n')) + QStringLiteral(".dat");
    // The player reads which file, as this system writes its path, and why.
    const auto unwritable = [&](const QString& target) {
        return QStringLiteral("A file of the update cannot be written in the game folder (") +
               QDir::toNativeSeparators(update_path(target)) +
               QStringLiteral(": the name is too long for the disk); nothing was installed.");
    };
    const struct {
        const char* name;
        int32_t first_kind;
        QString second_target;
        QString message;
    } cases[] = {
        {"a kind 5 file, then one through a link", KIND_AT_ONCE, QStringLiteral("maps\\x.dat"), link},
        {"a plain file, then a name of 300 characters", KIND_MOVE, long_name, unwritable(long_name)},
        {"a kind 5 file, then a name of 300 characters", KIND_AT_ONCE, QStringLiteral("data\\") + long_name,
         unwritable(QStringLiteral("data\\") + long_name)},
    };
    ASSERT_TRUE(QFile::link(outside, path(QStringLiteral("maps"))));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path(QStringLiteral("first.dat")));
        new_session();
        store(GAME_RECORD, QString());
        register_game();
        serve_file(QStringLiteral("/files/f1.bin"), "first");
        serve_file(QStringLiteral("/files/f2.bin"), CONTENT);
        serve_file(QStringLiteral("/files/base.txt"),
                   signed_list(QStringLiteral("base"), QStringLiteral("2.1.5"),
                               line4("first", c.first_kind, 1, QStringLiteral("first.dat"), QStringLiteral("f1.bin")) +
                                   line4(CONTENT, KIND_MOVE, 2, c.second_target, QStringLiteral("f2.bin")))
                       .toLatin1());
        serve_manifest(manifest(package(QStringLiteral("base"), QStringLiteral("2.1.5"), with_list(QStringLiteral("/files/base.txt")))));
        const qsizetype asked = server.paths().filter(QStringLiteral("/files/f")).size();
        ASSERT_TRUE(check_and_install());
        EXPECT_EQ(view.status, c.message);
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("first.dat"))));
        EXPECT_EQ(server.paths().filter(QStringLiteral("/files/f")).size(), asked) << "nothing fetched";
        EXPECT_EQ(outside_files(), QStringList{});
        EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.2"));
    }
}

// Repair mode installs the version that is installed once more, and records the version the list is signed for.
TEST_F(update_refusal, repair_mode_installs_the_installed_version_again) {
    store(GAME_RECORD, QStringLiteral("2.1.5"));
    register_game(2, 1, 2, true);
    write(QStringLiteral("data/harbours.dat"), "damaged");
    serve_file(QStringLiteral("/files/f1.bin"), CONTENT);
    offer(QStringLiteral("2.1.5"), QStringLiteral("2.1.5.0"),
          line4(CONTENT, KIND_MOVE, 1, QStringLiteral("data\\harbours.dat"), QStringLiteral("f1.bin")));
    ASSERT_TRUE(run_check());
    ASSERT_TRUE(install_all());
    EXPECT_EQ(view.status, oc_text("updatecompleted"));
    EXPECT_EQ(read(QStringLiteral("data/harbours.dat")), CONTENT);
    EXPECT_EQ(setting(GAME_RECORD), QStringLiteral("2.1.5.0"));
}
