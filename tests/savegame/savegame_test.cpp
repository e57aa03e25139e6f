// save_game end to end: the golden file of a small world, the messages, and a failed save that leaves the
// previous one whole.
#include "savegame/savegame.h"

#include "core/codec.h"
#include "platform/util.h"
#include "savegame/save_data.h"
#include "savegame/save_file.h"
#include "savegame/save_format.h"
#include "savegame_fixture.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QSemaphore>

#include <csignal>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/resource.h>

namespace {

const QString GOLDEN = QStringLiteral(TWK_FIXTURES "/savegame/small_world.xml");
constexpr uid_t NOBODY = 65534;

// A file-size limit for the process while the object lives: writes beyond it fail as on a full disk.
class file_size_limit {
public:
    explicit file_size_limit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~file_size_limit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previous_handler_);
    }
    file_size_limit(const file_size_limit&) = delete;
    file_size_limit& operator=(const file_size_limit&) = delete;

private:
    rlimit previous_{};
    void (*previous_handler_)(int) = nullptr;
};

} // namespace

class save_game_test : public savegame_test {
protected:
    void SetUp() override {
        savegame_test::SetUp();
        ASSERT_TRUE(QDir().mkpath(games()));
    }
    bool save(const QString& name, int16_t autosave = 0) {
        QString file = QDir(games()).filePath(name), shown = name;
        return save_game(file, shown, autosave);
    }
    QStringList files_in_games() const { return QDir(games()).entryList(QDir::Files | QDir::Hidden); }
    QString saved(const char* key) const { return QStringLiteral("twkmain: ") + get_text(QString::fromLatin1(key)); }
};

// The small world's file, deciphered, is the golden file byte for byte (TWK_WRITE_GOLDEN=1 writes it anew).
TEST_F(save_game_test, a_small_world_gives_the_golden_file) {
    small_world();
    ASSERT_TRUE(save(QStringLiteral("small.tQs")));
    EXPECT_EQ(messages, QStringList{saved("main_msg4") + QStringLiteral(" small.tQs")});
    const QString file = QDir(games()).filePath(QStringLiteral("small.tQs"));
    QString plain, error;
    ASSERT_TRUE(read_plain_layer(file, plain, error)) << error.toStdString();
    const QByteArray bytes = encode_1252(plain);
    if (qEnvironmentVariableIsSet("TWK_WRITE_GOLDEN")) {
        QSaveFile out(GOLDEN);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit());
    }
    const QByteArray golden = read_bytes(GOLDEN);
    qsizetype at = 0;
    while (at < bytes.size() && at < golden.size() && bytes[at] == golden[at])
        ++at;
    EXPECT_TRUE(bytes == golden) << "the file differs from " << GOLDEN.toStdString() << " at byte " << at << ": "
                                 << bytes.mid(std::max<qsizetype>(0, at - 60), 120).toStdString();
    EXPECT_EQ(files_in_games(), QStringList{QStringLiteral("small.tQs")}) << "no temporary file is left";
}

TEST_F(save_game_test, the_file_is_enciphered_and_deciphers_to_the_plain_layer_with_its_check_value) {
    small_world();
    ASSERT_TRUE(save(QStringLiteral("voyage.tQs")));
    const QString file = QDir(games()).filePath(QStringLiteral("voyage.tQs"));
    const QByteArray stored = read_bytes(file);
    QString plain, error;
    ASSERT_TRUE(read_plain_layer(file, plain, error));
    EXPECT_NE(stored, encode_1252(plain));
    EXPECT_FALSE(stored.contains("gamedata"));

    const QStringList lines = plain.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 13); // twelve lines, the last empty, and nothing after its CR LF
    const QString data = build_save_data();
    EXPECT_EQ(lines.mid(0, 11),
              (QStringList{"<?xml version=\"1.0\"?>", "<xml>", "<body>", "<game>", "<gamedata>", data, "</gamedata>",
                           "<crc>" + digest_bytes(encode_1252(data + save_game_salt())) + "</crc>", "</game>", "</body>", "</xml>"}));
    EXPECT_TRUE(plain.endsWith(QStringLiteral("</xml>\r\n\r\n")));
    EXPECT_TRUE(check_value_matches(plain, save_game_salt()));
}

TEST_F(save_game_test, an_autosave_is_silent_and_saving_over_a_file_replaces_it) {
    small_world();
    ASSERT_TRUE(save(QStringLiteral("auto.tQs"), -1));
    EXPECT_TRUE(messages.isEmpty());
    const QByteArray first = read_bytes(QDir(games()).filePath(QStringLiteral("auto.tQs")));
    g_companies[0].barvermoegen += 1;
    ASSERT_TRUE(save(QStringLiteral("auto.tQs"), -1));
    EXPECT_NE(read_bytes(QDir(games()).filePath(QStringLiteral("auto.tQs"))), first);
    EXPECT_TRUE(autosave_ticked);
    EXPECT_EQ(files_in_games(), QStringList{QStringLiteral("auto.tQs")});
}

TEST_F(save_game_test, saving_into_a_missing_folder_is_reported_and_an_autosave_switches_itself_off) {
    small_world();
    const QString prefix = QStringLiteral("twkmain: Sorry, trying to save to lost.tQs got error code:");
    QString file = temp.filePath(QStringLiteral("missing/lost.tQs")), name = QStringLiteral("lost.tQs");
    int16_t autosave = 0;
    EXPECT_FALSE(save_game(file, name, autosave));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(prefix)) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral(" check permissions etc.")));
    EXPECT_EQ(messages[0], prefix + QStringLiteral("the folder does not exist check permissions etc."));
    EXPECT_TRUE(autosave_ticked);

    autosave = -1;
    EXPECT_FALSE(save_game(file, name, autosave));
    EXPECT_EQ(messages.size(), 2);
    EXPECT_FALSE(autosave_ticked);
    EXPECT_FALSE(QFileInfo::exists(temp.filePath(QStringLiteral("missing"))));
}

// The folder of a save replaced by a link to a file, by a loop of links or by a file read "the folder does not
// exist": each is named as it is, and a missing folder still as missing.
TEST_F(save_game_test, a_folder_that_is_a_link_to_a_file_or_a_loop_is_named_so) {
    small_world();
    const QString folder = temp.filePath(QStringLiteral("chosen"));
    const QString other = temp.filePath(QStringLiteral("other"));
    const QString notes = temp.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(QFile(notes).open(QIODevice::WriteOnly));
    const struct {
        std::function<bool()> make;
        const char* cause;
    } cases[] = {
        {[&] { return QFile::link(notes, folder); }, "the folder is a link to a file"},
        {[&] { return QFile::link(other, folder) && QFile::link(folder, other); }, "the folder is a loop of links"},
        {[&] { return QFile(folder).open(QIODevice::WriteOnly); }, "there is a file in place of the folder"},
        {[] { return true; }, "the folder does not exist"},
    };
    for (const auto& c : cases) {
        QFile::remove(folder);
        QFile::remove(other);
        QDir(other).removeRecursively();
        ASSERT_TRUE(c.make()) << c.cause;
        messages.clear();
        QString file = folder + QStringLiteral("/trip.tQs"), name = QStringLiteral("trip.tQs");
        int16_t manual = 0;
        EXPECT_FALSE(save_game(file, name, manual));
        EXPECT_EQ(messages, QStringList{QStringLiteral("twkmain: Sorry, trying to save to trip.tQs got error code:") +
                                        QString::fromLatin1(c.cause) + QStringLiteral(" check permissions etc.")});
    }
    // A folder below a link to a file: the link is the cause.
    QFile::remove(other);
    ASSERT_TRUE(QFile::link(notes, folder));
    messages.clear();
    QString below = folder + QStringLiteral("/games/trip.tQs"), name = QStringLiteral("trip.tQs");
    int16_t manual = 0;
    EXPECT_FALSE(save_game(below, name, manual));
    EXPECT_EQ(messages, QStringList{QStringLiteral("twkmain: Sorry, trying to save to trip.tQs got error code:the folder is a "
                                                   "link to a file check permissions etc.")});
}

namespace {

// The cause write_save_file gives in a child process that `prepare` has made (another user, a mount of its own),
// so that the test process keeps its own; "skip: ..." when the child could not be made so.
QString cause_in_child(const QString& file, const std::function<QString()>& prepare) {
    int ends[2];
    if (::pipe(ends) != 0)
        return QStringLiteral("skip: no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        QString said = prepare();
        if (said.isEmpty()) {
            const save_file_outcome outcome = write_save_file(file, "plain", [](QByteArray&) { return true; });
            said = outcome.result == save_file_result::open_failed ? outcome.error : QStringLiteral("written");
        }
        const QByteArray bytes = said.toUtf8();
        (void)!::write(ends[1], bytes.constData(), size_t(bytes.size()));
        ::_exit(0);
    }
    ::close(ends[1]);
    QByteArray bytes;
    char chunk[256];
    for (ssize_t n; (n = ::read(ends[0], chunk, sizeof chunk)) > 0;)
        bytes.append(chunk, qsizetype(n));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return QString::fromUtf8(bytes);
}

// The child becomes the user nobody; empty when done.
QString become_nobody() {
    if (::geteuid() != 0)
        return {};
    return ::setgid(NOBODY) == 0 && ::setuid(NOBODY) == 0 ? QString() : QStringLiteral("skip: no setuid");
}

// A read-only tmpfs over `folder` in a mount namespace of the child's own; empty when done.
QString read_only_mount(const QString& folder) {
    if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return QStringLiteral("skip: no mount namespace");
    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_RDONLY, nullptr) != 0)
        return QStringLiteral("skip: no read-only mount");
    return {};
}

} // namespace

// A save the folder refuses says what the folder is: read-only (no write mark), another's, on a read-only disk.
TEST_F(save_game_test, a_read_only_folder_or_disk_is_named_as_such) {
    const QString read_only = temp.filePath(QStringLiteral("read_only"));
    const QString others = temp.filePath(QStringLiteral("others"));
    const QString mounted = temp.filePath(QStringLiteral("mounted"));
    for (const QString& f : {read_only, others, mounted})
        ASSERT_TRUE(QDir().mkpath(f));
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(read_only).constData(), NOBODY, NOBODY), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(read_only).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(temp.path()).constData(), 0755), 0);
    const struct {
        QString file;
        std::function<QString()> prepare;
        const char* cause;
        bool needs_root;
    } cases[] = {
        {read_only + QStringLiteral("/a.tQs"), become_nobody, "the folder is read-only", false},
        {others + QStringLiteral("/b.tQs"), become_nobody, "there is no permission to write in this folder", true},
        {mounted + QStringLiteral("/c.tQs"), [&] { return read_only_mount(mounted); }, "the disk is read-only", false},
    };
    int checked = 0;
    for (const auto& c : cases) {
        if (c.needs_root && ::geteuid() != 0)
            continue; // a folder of another owner needs a second user
        const QString said = cause_in_child(c.file, c.prepare);
        if (said == QStringLiteral("skip: no mount namespace") || said == QStringLiteral("skip: no read-only mount"))
            continue; // the machine allows no mount of the child's own; the other rows still hold
        EXPECT_EQ(said, QString::fromLatin1(c.cause)) << c.file.toStdString();
        ++checked;
    }
    EXPECT_GE(checked, 1);
    ::chmod(QFile::encodeName(read_only).constData(), 0755);
}

// The disk fills up in the middle of writing: the player is told, and the previous save is whole.
TEST_F(save_game_test, a_disk_that_fills_up_while_writing_leaves_the_previous_save_whole) {
    small_world();
    ASSERT_TRUE(save(QStringLiteral("voyage.tQs")));
    const QString file = QDir(games()).filePath(QStringLiteral("voyage.tQs"));
    const QByteArray previous = read_bytes(file);
    for (int j = 0; j < 5000; ++j)
        add_route_point(g_ships[0], {j * 0.01, -j * 0.001, j * 1.5});
    ASSERT_GT(build_save_data().size(), 100000);
    messages.clear();
    bool written = true;
    {
        const file_size_limit full(64 * 1024);
        written = save(QStringLiteral("voyage.tQs"));
    }
    EXPECT_FALSE(written);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("twkmain: Sorry, trying to save to voyage.tQs got error code:the disk is full check permissions etc."));
    EXPECT_EQ(read_bytes(file), previous);
    EXPECT_EQ(files_in_games(), QStringList{QStringLiteral("voyage.tQs")});

    EXPECT_TRUE(save(QStringLiteral("voyage.tQs"))) << "with room again the save goes through";
    EXPECT_GT(read_bytes(file).size(), 100000);
}

namespace {

// The temporary file a save killed midway leaves: a process of its own writes `name` into `folder` and is killed
// once its temporary file is written, before it takes the save's place.
QString leftover_of_a_killed_save(const QString& folder, const QString& name) {
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    const pid_t save = ::fork();
    if (save == 0) {
        write_save_file(QDir(folder).filePath(name), "a save game's bytes", cipher_save_bytes, [] { ::kill(::getpid(), SIGKILL); });
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(save, &status, 0);
    if (!WIFSIGNALED(status))
        return {};
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name_before : before)
        left.removeOne(name_before);
    return left.size() == 1 ? left[0] : QString();
}

// A file of `name` in the games folder, written `days` ago by its modification time.
void players_file(const QString& folder, const QString& name, int days) {
    QFile f(QDir(folder).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("the player's own") > 0) << name.toStdString();
    f.close();
    if (days > 0) {
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-days), QFileDevice::FileModificationTime));
    }
}

} // namespace

// A save killed midway leaves its hidden temporary file; the next start clears those and nothing else. The start
// deleted the player's own hidden files too, ".mine.tQs.backup", ".Game.TQS.BackUp" and ".my.tQs.copy01" among them,
// for any hidden file ending in ".tQs." and six letters, in any letter case and of any age, was taken for one.
TEST_F(save_game_test, temporary_files_of_a_killed_save_are_cleared) {
    const QString killed = leftover_of_a_killed_save(games(), QStringLiteral("trip.tQs"));
    ASSERT_FALSE(killed.isEmpty());
    const QString killed_with_blanks = leftover_of_a_killed_save(games(), QStringLiteral("My Trip.tQs"));
    ASSERT_FALSE(killed_with_blanks.isEmpty());
    // The exact name a save gives its temporary file ("." name, the moment it began, six letters): one with a moment a
    // month back written now, and a link of a fresh moment (the game makes no links), are the player's.
    const auto named_for_a_moment = [](const char* name, qint64 ms) {
        return QLatin1Char('.') + QString::fromLatin1(name) + QLatin1Char('.') +
               QString::number(ms, 16).rightJustified(11, QLatin1Char('0')) + QStringLiteral("AbC123");
    };
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QString upper_case = killed;
    upper_case.replace(QStringLiteral(".tQs."), QStringLiteral(".TQS."));
    const struct {
        QString name;
        int days;
    } players[] = {
        {QStringLiteral(".mine.tQs.backup"), 0},
        {QStringLiteral(".Game.TQS.BackUp"), 30},
        {QStringLiteral(".my.tQs.copy01"), 30},
        {QStringLiteral(".old.tQs.backup"), 30},
        {QStringLiteral(".trip.tQs.a1B2c3"), 0},
        {QStringLiteral(".trip.tQs.long123"), 0},
        {QStringLiteral("trip.tQs"), 0},
        {QStringLiteral("trip.tQs.a1B2c3"), 0},
        {QStringLiteral(".hidden"), 0},
        {named_for_a_moment("trip.tQs", now - 30LL * 86400000), 0},
        {upper_case, 0},
    };
    QStringList kept;
    for (const auto& p : players) {
        players_file(games(), p.name, p.days);
        kept << p.name;
    }
    const QString link = named_for_a_moment("linked.tQs", now);
    ASSERT_TRUE(QFile::link(QDir(games()).filePath(QStringLiteral(".hidden")), QDir(games()).filePath(link)));
    kept << link;
    remove_stale_save_files(games());
    QStringList left = files_in_games();
    left.sort();
    kept.sort();
    EXPECT_EQ(left, kept) << "the killed saves' files go, every other stays";
}

// Two copies share one games folder: the second copy's start cleared every temporary save file, the first's autosave
// being written among them, and that autosave then failed. The game's own save is held once its temporary file
// is written while a second start's clean-up runs in a process of its own: the save in progress stays and ends
// as the save, a killed save's file goes.
TEST_F(save_game_test, a_save_being_written_is_kept_by_a_second_starts_clean_up) {
    small_world();
    const QString killed = leftover_of_a_killed_save(games(), QStringLiteral("trip.tQs"));
    ASSERT_FALSE(killed.isEmpty());
    QSemaphore written, go_on;
    savegame_tests().hold_before_rename = [&] {
        written.release();
        go_on.acquire();
    };
    save_game_in_background(QDir(games()).filePath(QStringLiteral("auto.tQs")), QStringLiteral("auto.tQs"));
    const bool held = written.tryAcquire(1, 120000);
    savegame_tests().hold_before_rename = nullptr;
    ASSERT_TRUE(held);
    QStringList in_progress = files_in_games();
    in_progress.removeOne(killed);
    ASSERT_EQ(in_progress.size(), 1);
    EXPECT_TRUE(in_progress[0].startsWith(QStringLiteral(".auto.tQs."))) << in_progress[0].toStdString();

    const pid_t second_start = ::fork();
    if (second_start == 0) {
        remove_stale_save_files(games());
        ::_exit(0);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(second_start, &status, 0), second_start);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(files_in_games(), in_progress) << "the killed save's file goes, the one being written stays";

    go_on.release();
    EXPECT_TRUE(wait_for_save_in_flight());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_TRUE(autosave_ticked);
    EXPECT_EQ(files_in_games(), QStringList{QStringLiteral("auto.tQs")});
    QString plain, error;
    EXPECT_TRUE(read_plain_layer(QDir(games()).filePath(QStringLiteral("auto.tQs")), plain, error)) << error.toStdString();
    EXPECT_TRUE(check_value_matches(plain, save_game_salt()));
}

// A cipher that reports failure (and, as the real one does then, leaves the file as it was).
TEST_F(save_game_test, a_failed_cipher_keeps_the_previous_save_and_writes_nothing) {
    const QString file = QDir(games()).filePath(QStringLiteral("voyage.tQs"));
    const save_cipher keyed = [](QByteArray& bytes) {
        cipher_bytes(bytes, "key");
        return true;
    };
    ASSERT_EQ(write_save_file(file, "old save", keyed).result, save_file_result::written);
    QByteArray expected = "old save";
    cipher_bytes(expected, "key");
    EXPECT_EQ(read_bytes(file), expected);

    const save_file_outcome outcome = write_save_file(file, "new save", [](QByteArray&) { return false; });
    EXPECT_EQ(outcome.result, save_file_result::cipher_failed);
    EXPECT_EQ(read_bytes(file), expected);
    EXPECT_EQ(files_in_games(), QStringList{QStringLiteral("voyage.tQs")});
}

// What the player is told of each outcome, and save_game's result; a failed autosave is told like a manual
// one and switches itself off, so that it is told once.
TEST_F(save_game_test, each_outcome_gives_its_message_and_result) {
    const QString sorry = QStringLiteral("twkmain: Sorry, trying to save to g.tQs got error code:Disk full check permissions etc.");
    const struct {
        save_file_result result;
        int16_t autosave;
        bool returned;
        QString message; // empty: none
        bool still_ticked;
    } cases[] = {
        {save_file_result::written, 0, true, saved("main_msg4") + QStringLiteral(" g.tQs"), true},
        {save_file_result::written, -1, true, QString(), true},
        {save_file_result::cipher_failed, 0, false, saved("cry1_m1") + QStringLiteral(" g.tQs"), true},
        {save_file_result::cipher_failed, -1, false, saved("cry1_m1") + QStringLiteral(" g.tQs"), false},
        {save_file_result::open_failed, 0, false, sorry, true},
        {save_file_result::open_failed, -1, false, sorry, false},
        {save_file_result::write_failed, 1, false, sorry, false},
    };
    for (const auto& c : cases) {
        messages.clear();
        autosave_ticked = true;
        EXPECT_EQ(report_save_outcome({c.result, QStringLiteral("Disk full")}, QStringLiteral("g.tQs"), c.autosave), c.returned);
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList() : QStringList{c.message}) << int(c.result) << " " << c.autosave;
        EXPECT_EQ(autosave_ticked, c.still_ticked) << int(c.result) << " " << c.autosave;
    }
    EXPECT_NE(get_text(QStringLiteral("cry1_m1")), QStringLiteral("?=cry1_m1"));
}
