// The settings' lock: whatever no running copy of the game holds in its place keeps no write waiting, and a lock a
// copy is making or holds stays, however long that copy stalls.
#include "core/hooks.h"
#include "core/settings.h"
#include "core/settings_lock.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/support/qt_print.h"
#include "tests/support/small_disk.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <iostream>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString APP = QStringLiteral("Twk QZT");
const QString SECTION = QStringLiteral("1");
constexpr uid_t THE_RUNNERS_USER = uid_t(-1);
constexpr uid_t NOBODY = 65534;
const QString TAIL = QStringLiteral(". Choices made now are not kept, and the game asks for them again at its next start.");

// A start that waits on the lock waits half a minute (Qt's rule for a lock it takes for stale) or without end; one
// that does not is done in moments. The limit lies far from both.
constexpr auto HANG_LIMIT = std::chrono::seconds(10);

QByteArray name_of(const QString& path) { return QFile::encodeName(path); }

// Runs `start` in a process of its own, as a start of the game, as the user `user`: a success when it ends within
// the hang limit with no failure (which it prints itself); else it is killed.
::testing::AssertionResult starts_within_the_hang_limit(const std::function<void()>& start, uid_t user = THE_RUNNERS_USER) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (user != THE_RUNNERS_USER && (::setgid(user) != 0 || ::setuid(user) != 0))
            ::_exit(2);
        // The child never returns into the runner: it would run the remaining tests a second time. Its own failures
        // are printed and counted apart from the runner's before it.
        ::testing::TestPartResultArray results;
        {
            const ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            try {
                start();
            } catch (...) {
                ADD_FAILURE() << "the start raised an error";
            }
        }
        int failed = 0;
        for (int i = 0; i < results.size(); ++i) {
            if (results.GetTestPartResult(i).failed()) {
                ++failed;
                std::cerr << results.GetTestPartResult(i) << std::endl;
            }
        }
        ::_exit(failed == 0 ? 0 : 1);
    }
    const auto limit = std::chrono::steady_clock::now() + HANG_LIMIT;
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return ::testing::AssertionFailure() << "the start still waited after " << HANG_LIMIT.count() << " s";
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return ::testing::AssertionFailure() << "the start failed as printed above: " << status;
    return ::testing::AssertionSuccess();
}

// What a copy of the game killed in a write leaves: Qt's lock naming a process that is gone.
void lock_of_a_dead_process(const QString& lock) {
    const pid_t copy = ::fork();
    if (copy == 0) {
        QLockFile qt_lock(lock);
        if (!qt_lock.tryLock(0))
            ::_exit(1);
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(copy, &status, 0), copy);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    ASSERT_TRUE(QFile::exists(lock));
}

// Qt's first step in taking its lock: the file made, empty, not yet held.
int make_the_lock(const QString& lock) {
    return ::open(name_of(lock).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

bool entry_exists(const QString& path) {
    struct stat entry {};
    return ::lstat(name_of(path).constData(), &entry) == 0;
}

class settings_lock : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Another user's start goes through to the settings' folder.
        ASSERT_EQ(::chmod(name_of(dir.path()).constData(), 0755), 0);
        fresh_folder();
        set_settings_file(file);
        g_hooks.kit.show_warning = [this](const QString&, const QString& text) { told << text; };
    }
    void TearDown() override {
        g_hooks.kit.show_warning = nullptr;
        set_settings_file({});
    }

    void fresh_folder() {
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        write_settings(STORED);
        told.clear();
    }
    void write_settings(const QByteArray& bytes) const {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray settings_bytes() const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    // The folder and the file become `user`'s, as the player's own are.
    void give_to(uid_t user) const {
        for (const QString& path : {folder, file})
            ASSERT_EQ(::chown(name_of(path).constData(), user, user), 0);
    }
    static QString read(const char* key) {
        return get_setting(APP, SECTION, QString::fromLatin1(key), QStringLiteral("<default>"));
    }

    const QByteArray STORED = "[Tidewick]\nLanguage=English\nPlayerName=Ann Lee\n";
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Tidewick"));
    const QString file = folder + QStringLiteral("/Tidewick.ini");
    const QString lock = file + QStringLiteral(".lock");
    QStringList told;
};

} // namespace

// What a crash, a run with sudo or another program can leave where the settings' lock goes. Qt takes over a lock
// file naming a process that is gone, and other plain files after half a minute: it waited without end on a
// folder, a FIFO, a dangling link and root's lock (mode 644) naming a dead process, and half a minute on a link to a
// file changed a moment ago. The start screen stayed frozen, nothing was written, and the player was told nothing.
// No running copy holds any of them: each goes at the first write, silently, and what a link leads to stays.
TEST_F(settings_lock, whatever_no_running_copy_holds_in_the_locks_place_keeps_no_write_waiting) {
    const QString target = dir.filePath(QStringLiteral("target.txt"));
    const bool as_root = ::geteuid() == 0;
    const struct {
        const char* name;
        std::function<void()> make;
        uid_t user; ///< whose start it is; the runner's own makes the lock
    } cases[] = {
        {"an empty folder", [&] { ASSERT_TRUE(QDir().mkdir(lock)); }, THE_RUNNERS_USER},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(name_of(lock).constData(), 0644), 0); }, THE_RUNNERS_USER},
        {"a dangling link", [&] { ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere")), lock)); }, THE_RUNNERS_USER},
        {"a link to a file changed a moment ago",
         [&] {
             QFile t(target);
             ASSERT_TRUE(t.open(QIODevice::WriteOnly));
             ASSERT_EQ(t.write("keep"), 4);
             t.close();
             ASSERT_TRUE(QFile::link(target, lock));
         },
         THE_RUNNERS_USER},
        {"root's lock naming a dead process, of mode 644, in the player's folder",
         [&] {
             lock_of_a_dead_process(lock);
             ASSERT_EQ(::chmod(name_of(lock).constData(), 0644), 0);
             give_to(NOBODY);
         },
         NOBODY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.user != THE_RUNNERS_USER && !as_root)
            continue; // only root makes a file of another user's
        fresh_folder();
        c.make();
        const auto start = [&] {
            save_setting(APP, SECTION, QStringLiteral("Language"), QStringLiteral("Deutsch"));
            EXPECT_EQ(read("Language"), QStringLiteral("Deutsch"));
            EXPECT_EQ(read("PlayerName"), QStringLiteral("Ann Lee"));
            EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
        };
        EXPECT_TRUE(starts_within_the_hang_limit(start, c.user));
        EXPECT_EQ(settings_bytes(), QByteArray("[Tidewick]\nLanguage=Deutsch\nPlayerName=Ann Lee\n"));
        EXPECT_FALSE(entry_exists(lock));
    }
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_EQ(t.readAll(), QByteArray("keep"));
}

// What stands in the lock's place and cannot go (a folder holding the player's files; root's lock in a folder that
// lets each user remove only their own, or in root's folder the player cannot write) kept the start waiting without
// end. Now the player is told its name and why (or the folder's, as for any folder the settings cannot be stored
// in), once, the choices of the run read back, and the file keeps what it held.
TEST_F(settings_lock, what_cannot_go_from_the_locks_place_is_named_and_the_choices_last_the_run) {
    const bool as_root = ::geteuid() == 0;
    const QString cannot_remove = QStringLiteral("The settings cannot be stored, for the game cannot remove their lock ") +
                                  lock + QStringLiteral(", which no running copy of the game holds: ");
    const auto roots_dead_lock = [&](mode_t folder_mode) {
        lock_of_a_dead_process(lock);
        ASSERT_EQ(::chmod(name_of(lock).constData(), 0644), 0);
        ASSERT_EQ(::chmod(name_of(folder).constData(), folder_mode), 0);
        ASSERT_EQ(::chown(name_of(file).constData(), NOBODY, NOBODY), 0);
    };
    const struct {
        const char* name;
        std::function<void()> make;
        uid_t user;
        QString told;
    } cases[] = {
        {"a folder that holds files",
         [&] {
             ASSERT_TRUE(QDir().mkdir(lock));
             QFile inside(lock + QStringLiteral("/notes.txt"));
             ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
         },
         THE_RUNNERS_USER, cannot_remove + QStringLiteral("it is a folder that holds files") + TAIL},
        {"root's lock naming a dead process in a folder of root's where each user removes only their own",
         [&] { roots_dead_lock(01777); }, NOBODY, cannot_remove + QStringLiteral("it belongs to another user") + TAIL},
        {"root's lock naming a dead process in root's folder, which the player cannot write", [&] { roots_dead_lock(0755); },
         NOBODY,
         QStringLiteral("The settings cannot be stored in the folder ") + folder +
             QStringLiteral(": there is no permission to write in this folder") + TAIL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.user != THE_RUNNERS_USER && !as_root)
            continue;
        fresh_folder();
        c.make();
        const auto start = [&] {
            for (const char* language : {"Deutsch", "Nederlands"}) {
                try {
                    save_setting(APP, SECTION, QStringLiteral("Language"), QString::fromLatin1(language));
                    ADD_FAILURE() << "the write went through";
                } catch (const settings_error& e) {
                    EXPECT_EQ(e.number, SETTINGS_SYSTEM_ERROR + SETTINGS_CODE_ACCESS_DENIED);
                    EXPECT_EQ(e.description, QStringLiteral("Could not set key value"));
                }
                EXPECT_EQ(read("Language"), QString::fromLatin1(language));
            }
            EXPECT_EQ(read("PlayerName"), QStringLiteral("Ann Lee"));
            EXPECT_EQ(told, QStringList{c.told});
        };
        EXPECT_TRUE(starts_within_the_hang_limit(start, c.user));
        EXPECT_EQ(settings_bytes(), STORED);
        EXPECT_TRUE(entry_exists(lock));
    }
}

// A lock left on a settings disk since made read-only: the start goes on, and the player is told the disk is
// read-only, as for any folder the settings cannot be stored in.
TEST_F(settings_lock, a_lock_left_on_a_read_only_disk_keeps_no_write_waiting) {
    const QString home = dir.filePath(QStringLiteral("home"));
    small_disk disk(home, 64 * 1024, false);
    if (!disk.mounted())
        GTEST_SKIP() << "a disk made read-only under its file needs test_core_small_disks";
    const QString on_disk = home + QStringLiteral("/Tidewick.ini");
    set_settings_file(on_disk);
    save_setting(APP, SECTION, QStringLiteral("Language"), QStringLiteral("English"));
    lock_of_a_dead_process(on_disk + QStringLiteral(".lock"));
    ASSERT_TRUE(disk.make_read_only());
    const auto start = [&] {
        EXPECT_THROW(save_setting(APP, SECTION, QStringLiteral("Language"), QStringLiteral("Deutsch")), settings_error);
        EXPECT_EQ(read("Language"), QStringLiteral("Deutsch"));
        EXPECT_EQ(told, QStringList{QStringLiteral("The settings cannot be stored in the folder ") + home +
                                    QStringLiteral(": the disk is read-only") + TAIL});
    };
    EXPECT_TRUE(starts_within_the_hang_limit(start));
}

// The lock was looked at once, as the store was opened; a copy that died after that, its lock made and still empty,
// kept the write waiting half a minute (Qt's rule for a lock naming no process). Here it dies while the box about a
// stray line is up, between the opening and the write: the write takes the lock over.
TEST_F(settings_lock, a_copy_that_dies_making_its_lock_after_the_store_was_opened_keeps_no_write_waiting) {
    write_settings("[Tidewick]\nLanguage=English\nstray line\n");
    g_hooks.kit.show_warning = [this](const QString&, const QString& text) {
        told << text;
        const pid_t copy = ::fork();
        if (copy == 0) {
            const settings_lock_turn turn(file);
            if (make_the_lock(lock) < 0)
                ::_exit(1);
            ::raise(SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(copy, &status, 0), copy);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        ASSERT_TRUE(entry_exists(lock));
    };
    const auto start = [&] {
        save_setting(APP, SECTION, QStringLiteral("SimSpeed"), QStringLiteral("58"));
        EXPECT_EQ(told.size(), 1);
    };
    EXPECT_TRUE(starts_within_the_hang_limit(start));
    EXPECT_EQ(settings_bytes(), QByteArray("[Tidewick]\nLanguage=English\nSimSpeed=58\n"));
    EXPECT_FALSE(entry_exists(lock));
}

// Qt makes its lock, then takes it (flock) and writes its process into it. A copy that stalled longer than a moment
// between the two (a loaded machine) had its lock removed by the other copy, and both wrote: one change was lost.
// Every copy takes its turn before it looks at the lock; the stalled copy keeps its lock, and both changes stay.
TEST_F(settings_lock, a_copy_stalled_between_making_its_lock_and_taking_it_keeps_its_lock) {
    int made[2];
    ASSERT_EQ(::pipe(made), 0);
    const pid_t copy = ::fork();
    if (copy == 0) {
        ::close(made[0]);
        const settings_lock_turn turn(file);
        const int fd = make_the_lock(lock);
        if (fd < 0 || ::write(made[1], "x", 1) != 1)
            ::_exit(1);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        struct stat held {};
        struct stat there {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &held) != 0 || ::lstat(name_of(lock).constData(), &there) != 0 ||
            held.st_ino != there.st_ino)
            ::_exit(2);
        QSaveFile rewrite(file);
        if (!rewrite.open(QIODevice::WriteOnly) || rewrite.write("[Tidewick]\nLanguage=Nederlands\n") < 0 || !rewrite.commit())
            ::_exit(1);
        ::unlink(name_of(lock).constData());
        ::_exit(0);
    }
    ::close(made[1]);
    char x = 0;
    ASSERT_EQ(::read(made[0], &x, 1), 1);
    ::close(made[0]);
    const auto start = [] { save_setting(APP, SECTION, QStringLiteral("SimSpeed"), QStringLiteral("58")); };
    EXPECT_TRUE(starts_within_the_hang_limit(start));
    int status = 0;
    ASSERT_EQ(::waitpid(copy, &status, 0), copy);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the stalled copy's lock was taken from it: " << status;
    EXPECT_EQ(settings_bytes(), QByteArray("[Tidewick]\nLanguage=Nederlands\nSimSpeed=58\n"));
}
