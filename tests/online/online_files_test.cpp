// The online connection's folders, files, deferred moves, archives and system names, all inside the
// program folder.
#include "online_fixture.h"

#include "core/settings.h"
#include "newgame/startup_checks.h"
#include "online/online_connection.h"
#include "online/update_paths.h"
#include "tests/support/qt_print.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

using oc = clsOnlineConnection;

namespace {

// The mover as the build made it. The three mover tests near the end run this real program, while
// the LateMoveFile test only looks at the command line handed over.
const QString MOVER = QStringLiteral(TWK_BIN_DIR "/lateshift");

bool is_dir(const QString& path) { return QFileInfo(path).isDir(); }

// Waits up to `ms` for `done`.
template <typename F> bool eventually(F done, int ms = 10000) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tried before the clock is read, so it gets at least one try even when ms is
    // 0.
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// The id of a process that has already ended: the mover does not wait for it.
QString ended_process_id() {
    QProcess ended;
    ended.start(QStringLiteral("true"));
    // The id has to be read before waitForFinished, since QProcess gives 0 for a process it has
    // seen end. That wait also collects the child, so that its id no longer belongs to a process.
    const QString pid = QString::number(ended.waitForStarted() ? ended.processId() : 0);
    ended.waitForFinished();
    return pid;
}

} // namespace

class online_files : public online_test {};

TEST_F(online_files, paths_stay_inside_the_program_folder) {
    const QString base = QStringLiteral("/x/game/");
    // Judged by text alone; none of these paths needs to exist. A .. part refuses the path even
    // where it would stay inside, as in a/../b, and so does a colon. /x/gamex/a begins with the
    // same letters as the base but is not below it. An empty answer means the folder itself and is
    // not a refusal.
    const struct {
        const char* path;
        const char* relative; // nullptr: refused
    } cases[] = {
        {"download\\f0000005.tmp", "download/f0000005.tmp"},
        {"/x/game/download\\a", "download/a"},
        {"/x/game/bin/./libvelrout2.so", "bin/libvelrout2.so"},
        {"./a//b/", "a/b"},
        {"/x/game/", ""},
        {"/x/game", ""},
        {"", ""},
        {"/x/game/bin\\..\\..\\etc\\passwd", nullptr},
        {"..\\x", nullptr},
        {"a/../b", nullptr},
        {"/etc/passwd", nullptr},
        {"/x/gamex/a", nullptr},
        {"c:\\windows\\x.dll", nullptr},
        {"\\\\server\\share\\x", nullptr},
        {"a:b", nullptr},
        {"/x/game/c:/x", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QString> got = confined_relative_path(base, QString::fromLatin1(c.path));
        // Asks for the pointer and not the text: "" is an answer that must be accepted. The marker
        // <refused> keeps a refusal from looking like that empty answer.
        if (c.relative)
            EXPECT_EQ(got.value_or(QStringLiteral("<refused>")), QString::fromLatin1(c.relative)) << c.path;
        else
            EXPECT_FALSE(got.has_value()) << c.path << " gave " << got->toStdString();
    }
    // A zero character would end the name early for the system's file functions, which would see
    // just a.
    EXPECT_FALSE(confined_relative_path(QStringLiteral("a") + QChar(0) + QStringLiteral("b")).has_value());
    EXPECT_FALSE(confined_relative_path(QString(), QStringLiteral("a")).has_value()); // no folder, nothing allowed
    EXPECT_FALSE(confined_relative_path(QStringLiteral("relative/"), QStringLiteral("a")).has_value());
    // The full path comes back with forward slashes. A refusal is an empty string, so callers must
    // look for that before they use the path.
    EXPECT_EQ(update_path(QStringLiteral("download\\x")), program + QStringLiteral("download/x"));
    EXPECT_EQ(update_path(QStringLiteral("../x")), QString());
}

TEST_F(online_files, folders_are_made_one_or_all_along_a_path) {
    QString dir = program + QStringLiteral("download");
    // CreateDir changes its argument, which comes back ending in a backslash; that is why
    // variables are passed to it here.
    oc::CreateDir(dir);
    EXPECT_EQ(dir, program + QStringLiteral("download\\"));
    EXPECT_TRUE(is_dir(path(QStringLiteral("download"))));
    oc::CreateDir(dir); // already there: nothing happens, nothing is said
    EXPECT_TRUE(warnings.isEmpty());

    QString drive = QStringLiteral("c:\\x");
    // The backslash is added even to a path outside the program folder, so the changed string does
    // not show that a folder was made.
    oc::CreateDir(drive);
    EXPECT_EQ(drive, QStringLiteral("c:\\x\\"));
    QString outside = QStringLiteral("..\\outside");
    oc::CreateDir(outside);
    EXPECT_FALSE(is_dir(folder.filePath(QStringLiteral("outside"))));
    QString deep = QStringLiteral("p\\q");
    oc::CreateDir(deep); // one folder only: p is missing
    EXPECT_FALSE(is_dir(path(QStringLiteral("p/q"))));

    oc::CreateDirSub(program + QStringLiteral("images\\ships\\new\\"));
    EXPECT_TRUE(is_dir(path(QStringLiteral("images/ships/new"))));
    oc::CreateDirSub(QStringLiteral("a\\b"));
    EXPECT_TRUE(is_dir(path(QStringLiteral("a/b"))));
    // The whole path is judged before the first folder is made; otherwise x, which lies inside,
    // would be left behind.
    oc::CreateDirSub(QStringLiteral("x\\..\\..\\y"));
    EXPECT_FALSE(is_dir(folder.filePath(QStringLiteral("y"))));
    EXPECT_FALSE(is_dir(path(QStringLiteral("x"))));
}

TEST_F(online_files, file_sizes_and_moves) {
    write(QStringLiteral("three.bin"), "abc");
    write(QStringLiteral("empty.bin"), "");
    // This file exists and holds 7 bytes, so the -1 below comes from where it lies and not from
    // its absence.
    write(QStringLiteral("../outside.bin"), "outside");
    // -1 stands for a file that is missing, refused or empty: a caller cannot tell these apart,
    // and an empty file does not give 0.
    const struct {
        const char* file;
        int32_t size;
    } sizes[] = {{"three.bin", 3}, {"empty.bin", -1}, {"missing.bin", -1}, {"", -1}, {"../outside.bin", -1}};
    for (const auto& s : sizes)
        EXPECT_EQ(oc::FileSize(QString::fromLatin1(s.file)), s.size) << s.file;
    EXPECT_EQ(oc::FileSize(program + QStringLiteral("three.bin")), 3);

    write(QStringLiteral("download/f0000001.tmp"), "new");
    write(QStringLiteral("bin/old.dll"), "old");
    EXPECT_EQ(oc::MoveFile(program + QStringLiteral("download\\f0000001.tmp"), program + QStringLiteral("bin\\old.dll")), MOVE_DONE);
    EXPECT_EQ(read(QStringLiteral("bin/old.dll")), QByteArray("new")); // replaced without asking
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("download/f0000001.tmp"))));
    EXPECT_EQ(oc::MoveFile(QStringLiteral("download\\f0000001.tmp"), QStringLiteral("bin\\old.dll")), MOVE_SOURCE_MISSING);
    EXPECT_EQ(oc::MoveFile(QStringLiteral("bin\\old.dll"), QStringLiteral("..\\stolen.dll")), MOVE_PATH_REFUSED);
    EXPECT_EQ(oc::MoveFile(QStringLiteral("..\\outside.bin"), QStringLiteral("inside.bin")), MOVE_PATH_REFUSED);
    // MoveFile does not make the missing folder, and the failed move leaves its source in place,
    // as the read below shows.
    EXPECT_EQ(oc::MoveFile(QStringLiteral("bin\\old.dll"), QStringLiteral("no\\folder\\x.dll")), MOVE_FAILED);
    EXPECT_EQ(read(QStringLiteral("bin/old.dll")), QByteArray("new"));
}

TEST_F(online_files, the_deferred_mover_gets_checked_paths_as_separate_arguments) {
    EXPECT_FALSE(oc::LateMoveFile(QStringLiteral("download\\a"), QStringLiteral("b"), 0));
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Update failed: LATESHIFT not found. LateOp failed")});
    EXPECT_TRUE(started.isEmpty()); // nothing tried without a mover

    write(QStringLiteral("lateshift"), "mover in the program folder");
    warnings.clear();
    EXPECT_TRUE(oc::LateMoveFile(program + QStringLiteral("download\\a"), program + QStringLiteral("b"), 0));
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].value(0), path(QStringLiteral("lateshift")));

    // Both places now hold a mover, and the one in bin is taken first.
    write(QStringLiteral("bin/lateshift"), "mover in bin");
    started.clear();
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString base = QDir::cleanPath(program);
    // Blanks, a semicolon and shell signs in a name must reach the mover as one argument; put
    // together as a shell command, parts of the name would run.
    const QString odd = QStringLiteral("download\\a b;c $(touch x) `y`.tmp");
    EXPECT_TRUE(oc::LateMoveFile(odd, QStringLiteral("bin\\libvelrout2.so"), 0));
    EXPECT_TRUE(oc::LateMoveExecFile(QStringLiteral("download\\setup.tmp"), QStringLiteral("setup"), 0));
    EXPECT_TRUE(warnings.isEmpty());
    ASSERT_EQ(started.size(), 2);
    // The order the mover expects: the process to wait for, the program folder without its last
    // slash, source, destination. LateMoveExecFile adds the destination once more, as the program
    // to start after the move.
    EXPECT_EQ(started[0], QStringList({path(QStringLiteral("bin/lateshift")), pid, base,
                                       QStringLiteral("download/a b;c $(touch x) `y`.tmp"), QStringLiteral("bin/libvelrout2.so")}));
    EXPECT_EQ(started[1], QStringList({path(QStringLiteral("bin/lateshift")), pid, base, QStringLiteral("download/setup.tmp"),
                                       QStringLiteral("setup"), QStringLiteral("setup")}));

    started.clear();
    // The mover in bin is still there, so each failure is due to a path. An empty destination
    // would name the program folder itself, which confined_relative_path accepts but a file move
    // cannot use.
    for (const auto& [source, destination] : {std::pair{"download\\a", "..\\..\\bin\\sh"}, std::pair{"/etc/passwd", "x"},
                                              std::pair{"download\\a", "c:\\windows\\a.dll"}, std::pair{"download\\a", ""}}) {
        warnings.clear();
        EXPECT_FALSE(oc::LateMoveFile(QString::fromLatin1(source), QString::fromLatin1(destination), 0)) << destination;
        EXPECT_EQ(warnings, QStringList{QStringLiteral("Update failed: Path not found. LateOp failed")});
    }
    EXPECT_TRUE(started.isEmpty());

    start_works = false;
    warnings.clear();
    EXPECT_FALSE(oc::LateMoveExecFile(QStringLiteral("download\\a"), QStringLiteral("a"), 0));
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Update failed: Error 5. LateOp failed")});
}

TEST_F(online_files, late_op_failures_and_their_messages) {
    // Codes 2, 3 and 31 have words of their own, and the others that give a text give their
    // number; 1, 4 and the two above 32 give an empty one. The test above meets 2 without a mover,
    // 3 with a refused path and 5 when the start fails.
    const struct {
        int32_t code;
        const char* message;
    } cases[] = {
        {2, "LATESHIFT not found. LateOp failed"}, {3, "Path not found. LateOp failed"},
        {31, "File not associated. LateOp failed"}, {0, "Error 0. LateOp failed"}, {5, "Error 5. LateOp failed"},
        {8, "Error 8. LateOp failed"}, {11, "Error 11. LateOp failed"}, {26, "Error 26. LateOp failed"},
        {30, "Error 30. LateOp failed"}, {32, "Error 32. LateOp failed"}, {1, ""}, {4, ""}, {33, ""}, {42, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(late_op_message(c.code), QString::fromLatin1(c.message)) << c.code;
}

TEST_F(online_files, an_archive_is_replaced_by_the_file_it_holds) {
    // An empty file is still a file: it replaces the archive without a warning, unlike an archive
    // with no entry at all. Followed from the download folder, ..\..\evil would end up beside the
    // program folder, which is where the check after the loop looks.
    const struct {
        const char* what;
        std::vector<std::pair<QString, QByteArray>> files;
        QByteArray left;
    } cases[] = {
        {"one file", {{QStringLiteral("velrout2.dll"), "library bytes"}}, "library bytes"},
        {"two files: the second stays", {{QStringLiteral("a"), "first"}, {QStringLiteral("b"), "second file"}}, "second file"},
        {"entry names are never paths", {{QStringLiteral("..\\..\\evil"), "payload"}}, "payload"},
        {"an empty file", {{QStringLiteral("empty"), ""}}, ""},
    };
    for (const auto& c : cases) {
        write(QStringLiteral("download/f0000001.tmp"), stored_rar(c.files));
        // A new connection for each case, because one connection warns just once and a shared one
        // could stay silent about a later case.
        clsOnlineConnection connection;
        connection.UnRARFile(program + QStringLiteral("download\\f0000001.tmp"));
        EXPECT_EQ(read(QStringLiteral("download/f0000001.tmp")), c.left) << c.what;
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("download/unrar.tmp")))) << c.what;
        EXPECT_EQ(QDir(path(QStringLiteral("download"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("f0000001.tmp")}) << c.what;
        EXPECT_TRUE(warnings.isEmpty()) << c.what;
    }
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("evil"))));
}

// An archive names its own sizes, and may lie about them: nothing larger than allowed is unpacked.
TEST_F(online_files, an_archive_is_unpacked_only_up_to_the_size_allowed) {
    const QByteArray content(100, 'u');
    const QByteArray archive = stored_rar({{QStringLiteral("a.dat"), content}});
    write(QStringLiteral("download/f0000001.tmp"), archive);
    clsOnlineConnection connection;
    // The limit itself is still allowed: 100 bytes fail at 99 and pass at 100 below. A refusal
    // leaves the archive as it was, so the same file serves all three calls.
    EXPECT_EQ(connection.UnRARFile(QStringLiteral("download\\f0000001.tmp"), 99), unpack_outcome::too_large);
    EXPECT_EQ(read(QStringLiteral("download/f0000001.tmp")), archive);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("download/unrar.tmp"))));
    EXPECT_TRUE(warnings.isEmpty()); // the caller says why
    // The lower limit wins: 50 from the settings beats the 100 passed in.
    save_setting(QStringLiteral("Twk Update"), QStringLiteral("1"), LARGEST_FILE_SETTING, QStringLiteral("50"));
    EXPECT_EQ(connection.UnRARFile(QStringLiteral("download\\f0000001.tmp"), 100), unpack_outcome::too_large);
    save_setting(QStringLiteral("Twk Update"), QStringLiteral("1"), LARGEST_FILE_SETTING, QString());
    EXPECT_EQ(connection.UnRARFile(QStringLiteral("download\\f0000001.tmp"), 100), unpack_outcome::done);
    EXPECT_EQ(read(QStringLiteral("download/f0000001.tmp")), content);
}

// A link inside the program folder may point anywhere: nothing is written through one, whatever the path's
// text says, while real folders work as before (letter case ignored).
TEST_F(online_files, nothing_is_written_through_a_link) {
    const QString elsewhere = folder.filePath(QStringLiteral("elsewhere")) + QLatin1Char('/');
    write(QStringLiteral("../elsewhere/victim.dat"), "keep");
    // One link to a folder and one to a file, both with paths that lie inside the program folder
    // as far as their text goes. If they cannot be made the test stops, since the checks after it
    // would show nothing.
    ASSERT_TRUE(QFile::link(elsewhere, path(QStringLiteral("maps"))));
    ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("victim.dat"), path(QStringLiteral("victim.dat"))));
    write(QStringLiteral("download/f1.tmp"), "new");

    // Three places for a link: a folder on the way to the destination, the destination itself, and
    // a folder on the way to the source.
    EXPECT_EQ(oc::MoveFile(QStringLiteral("download\\f1.tmp"), QStringLiteral("maps\\x.dat")), MOVE_LINK_REFUSED);
    EXPECT_EQ(oc::MoveFile(QStringLiteral("download\\f1.tmp"), QStringLiteral("victim.dat")), MOVE_LINK_REFUSED);
    EXPECT_EQ(oc::MoveFile(QStringLiteral("maps\\victim.dat"), QStringLiteral("taken.dat")), MOVE_LINK_REFUSED);
    oc::CreateDirSub(QStringLiteral("maps\\deeper\\"));
    QString one = QStringLiteral("maps\\one");
    oc::CreateDir(one);
    confined_write why = confined_write::done;
    QString created;
    EXPECT_EQ(create_confined_beside(QStringLiteral("maps/x.dat"), created, why), -1);
    EXPECT_EQ(why, confined_write::refused_link);
    EXPECT_EQ(make_confined_runnable(QStringLiteral("victim.dat")), confined_write::refused_link);
    EXPECT_EQ(remove_confined(QStringLiteral("maps/victim.dat")), confined_write::refused_link);
    EXPECT_EQ(check_confined(QStringLiteral("maps/new/x.dat")), confined_write::refused_link);
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("victim.dat")});
    EXPECT_EQ(read(QStringLiteral("../elsewhere/victim.dat")), QByteArray("keep"));

    oc::CreateDirSub(QStringLiteral("real\\deep\\"));
    EXPECT_EQ(check_confined(QStringLiteral("real/deep/x.dat")), confined_write::done);
    // f1.tmp is still there because the refused moves above left it alone. Neither DOWNLOAD\F1.tmp
    // nor Real is spelled as it was created, yet the file lands in the existing folder.
    EXPECT_EQ(oc::MoveFile(QStringLiteral("DOWNLOAD\\F1.tmp"), QStringLiteral("Real\\deep\\x.dat")), MOVE_DONE);
    EXPECT_EQ(read(QStringLiteral("real/deep/x.dat")), QByteArray("new"));
}

TEST_F(online_files, a_failed_unpacking_keeps_the_archive_and_warns_once_per_connection) {
    // The size and digest checks after unpacking catch damaged data; the archive reader catches what it can
    // not read on: a header that fails its check sum, and data cut short.
    const QByteArray whole = stored_rar({{QStringLiteral("a.dll"), "some library bytes"}});
    const QByteArray truncated = whole.left(whole.size() - 12);
    QByteArray bad_header = stored_rar({{QStringLiteral("a.dll"), "bytes"}});
    bad_header[25] = char(bad_header[25] ^ 0x55);
    // The archive without files has to come last: it is the one left on disk for the second
    // connection, which gets another warning than the first.
    const QByteArray cases[] = {truncated, bad_header, QByteArray("not an archive at all"), stored_rar({})};
    // The warning says what became of the archive.
    const QString unrar_warning =
        QStringLiteral("Update failed: A downloaded archive is damaged or could not be unpacked; it was left as it came.");
    const QString empty_warning =
        QStringLiteral("Update failed: A downloaded archive holds no file to unpack; it was left as it came.");

    // Shared by the loop and the two calls after it, to show that four bad archives, a missing
    // file and a path outside bring a single warning.
    clsOnlineConnection connection;
    for (const QByteArray& archive : cases) {
        write(QStringLiteral("download/f0000002.tmp"), archive);
        connection.UnRARFile(QStringLiteral("download\\f0000002.tmp"));
        EXPECT_EQ(read(QStringLiteral("download/f0000002.tmp")), archive);
        EXPECT_EQ(QDir(path(QStringLiteral("download"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("f0000002.tmp")});
    }
    connection.UnRARFile(QStringLiteral("download\\missing.tmp"));
    connection.UnRARFile(QStringLiteral("..\\settings.ini"));
    EXPECT_EQ(warnings, QStringList{unrar_warning});

    clsOnlineConnection another;
    another.UnRARFile(QStringLiteral("download\\f0000002.tmp"));
    EXPECT_EQ(warnings, QStringList({unrar_warning, empty_warning}));
}

TEST_F(online_files, the_mover_waits_for_the_game_then_moves_inside_its_folder) {
    write(QStringLiteral("download/f0000003.tmp"), "new library");
    write(QStringLiteral("bin/libx.so"), "old library");
    QProcess game;
    game.start(QStringLiteral("sleep"), {QStringLiteral("3")});
    ASSERT_TRUE(game.waitForStarted());
    QProcess mover;
    mover.start(MOVER, {QString::number(game.processId()), QDir::cleanPath(program), QStringLiteral("download/f0000003.tmp"),
                        QStringLiteral("bin/libx.so")});
    ASSERT_TRUE(mover.waitForStarted());
    // False means the time ran out: the mover is still waiting after half a second of the game's
    // three.
    EXPECT_FALSE(mover.waitForFinished(500)); // the game still runs
    EXPECT_EQ(read(QStringLiteral("bin/libx.so")), QByteArray("old library"));
    ASSERT_TRUE(game.waitForFinished(10000));
    ASSERT_TRUE(mover.waitForFinished(10000));
    EXPECT_EQ(mover.exitCode(), 0) << mover.readAllStandardError().toStdString();
    EXPECT_EQ(read(QStringLiteral("bin/libx.so")), QByteArray("new library"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("download/f0000003.tmp"))));
}

TEST_F(online_files, the_mover_checks_both_paths_again) {
    const QString pid = ended_process_id();
    write(QStringLiteral("download/f.tmp"), "payload");
    write(QStringLiteral("../victim"), "victim");
    const QString base = QDir::cleanPath(program);
    // Each line has one thing wrong: a destination outside by .., by a full path or by a drive; a
    // source outside; a program to start other than the moved file; an empty destination; a
    // program folder that is not a full path; an impossible process id; a missing argument.
    const QStringList refused[] = {
        {pid, base, QStringLiteral("download/f.tmp"), QStringLiteral("../victim")},
        {pid, base, QStringLiteral("download/f.tmp"), folder.filePath(QStringLiteral("victim"))},
        {pid, base, QStringLiteral("download/f.tmp"), QStringLiteral("c:/victim")},
        {pid, base, QStringLiteral("../victim"), QStringLiteral("stolen")},
        {pid, base, QStringLiteral("download/f.tmp"), QStringLiteral("x"), QStringLiteral("y")},
        {pid, base, QStringLiteral("download/f.tmp"), QString()},
        {pid, QStringLiteral("relative"), QStringLiteral("download/f.tmp"), QStringLiteral("x")},
        {QStringLiteral("-1"), base, QStringLiteral("download/f.tmp"), QStringLiteral("x")},
        {pid, base, QStringLiteral("download/f.tmp")},
    };
    for (const QStringList& args : refused) {
        QProcess mover;
        mover.start(MOVER, args);
        ASSERT_TRUE(mover.waitForFinished(10000));
        EXPECT_EQ(mover.exitCode(), 1) << args.join(QLatin1Char(' ')).toStdString();
    }
    // Unmoved after all rounds, so the mover checks its arguments before it touches a file.
    EXPECT_EQ(read(QStringLiteral("download/f.tmp")), QByteArray("payload"));
    EXPECT_EQ(read(QStringLiteral("../victim")), QByteArray("victim"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("stolen"))));
}

TEST_F(online_files, the_mover_starts_the_moved_program_when_asked) {
    const QString pid = ended_process_id();
    // The script writes to a bare file name and the test looks for it in tools, so the mover has
    // to start the program with that folder as its working folder.
    write(QStringLiteral("download/setup.tmp"), "#!/bin/sh\necho started > started.txt\n");
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("tools"))));
    QProcess mover;
    mover.start(MOVER, {pid, QDir::cleanPath(program), QStringLiteral("download/setup.tmp"), QStringLiteral("tools/setup"),
                        QStringLiteral("tools/setup")});
    ASSERT_TRUE(mover.waitForFinished(10000));
    EXPECT_EQ(mover.exitCode(), 0) << mover.readAllStandardError().toStdString();
    // The mover may end before the script does, so the file is waited for. Comparing the whole
    // text also covers the moment when the shell has made the file but not yet written to it.
    EXPECT_TRUE(eventually([&] { return read(QStringLiteral("tools/started.txt")) == "started\n"; }));
}

TEST_F(online_files, the_system_names_of_this_platform) {
    // Fixed answers for what this platform does not have: 0 for DirectX and a dash for .NET.
    EXPECT_EQ(oc::GetDXVersion(), 0);
    EXPECT_EQ(oc::GetNETVersion(), QStringLiteral("-"));
    EXPECT_EQ(oc::GetOSName(), os_name());
    EXPECT_FALSE(oc::GetOSName().isEmpty());
}
