// The settings at a start after a crash: a lock no running copy holds, a value with NUL bytes, an unclosed group.
#include "core/hooks.h"
#include "core/ini_text.h"
#include "core/settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/qt_print.h"

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString APP = QStringLiteral("Twk QZT");
const QString SECTION = QStringLiteral("1");

class settings_start : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        set_settings_file(file);
        g_hooks.kit.show_warning = [this](const QString&, const QString& text) { told << text; };
    }
    void TearDown() override {
        g_hooks.kit.show_warning = nullptr;
        set_settings_file({});
    }

    void write_settings(const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray settings_bytes() const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    static QString read(const char* key) {
        return get_setting(APP, SECTION, QString::fromLatin1(key), QStringLiteral("<default>"));
    }

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Tidewick.ini"));
    const QString lock = file + QStringLiteral(".lock");
    QStringList told;
};

// Qt's way of taking a lock, stopped where a kill or a slow disk can stop it: the file made and held (flock), and
// `contents` (nothing, or what Qt writes) not yet or only partly written.
int make_held_lock(const QString& lock, const QByteArray& contents) {
    const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return -1;
    if (::write(fd, contents.constData(), size_t(contents.size())) != contents.size())
        return -1;
    return fd;
}

// A copy of the game killed while it took the settings' lock: the lock stays, held by nobody.
void kill_while_taking_the_lock(const QString& lock, const QByteArray& contents) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (make_held_lock(lock, contents) < 0)
            ::_exit(1);
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    ASSERT_TRUE(QFile::exists(lock));
}

} // namespace

// A kill after the settings' lock was made and before it was written left it empty. Qt took such a lock for stale
// only after 30 s, and the next start's first write (the language) waited that long on the screen's thread, the
// start screen frozen. A lock that names no process and that no running copy holds goes at once.
TEST_F(settings_start, a_lock_no_running_copy_holds_keeps_no_write_waiting) {
    const struct {
        const char* name;
        QByteArray contents;
    } cases[] = {{"empty", {}}, {"written in part", "1"}, {"unreadable", "not a lock\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_settings("[Tidewick]\nLanguage=English\nOnlineUpdateStyle=Manual\nPlayerName=Ann Lee\n");
        kill_while_taking_the_lock(lock, c.contents);
        // The next start comes seconds after the kill.
        const timespec seconds_ago[2] = {{::time(nullptr) - 5, 0}, {::time(nullptr) - 5, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(lock).constData(), seconds_ago, 0), 0);
        QElapsedTimer first_write;
        first_write.start();
        save_setting(APP, SECTION, QStringLiteral("Language"), QStringLiteral("Deutsch"));
        EXPECT_LT(first_write.elapsed(), 1000);
        EXPECT_EQ(read("Language"), QStringLiteral("Deutsch"));
        EXPECT_EQ(read("OnlineUpdateStyle"), QStringLiteral("Manual"));
        EXPECT_EQ(read("PlayerName"), QStringLiteral("Ann Lee"));
        EXPECT_EQ(settings_bytes(), QByteArray("[Tidewick]\nLanguage=Deutsch\nOnlineUpdateStyle=Manual\nPlayerName=Ann Lee\n"));
        EXPECT_FALSE(QFile::exists(lock));
    }
    EXPECT_TRUE(told.isEmpty()) << told.join(QLatin1Char('|')).toStdString();
}

// A second copy of the game holds the lock while it rewrites the file, also in the moment the lock is made and
// still empty: this copy's write waits for it and comes after it, and neither write is lost.
TEST_F(settings_start, a_lock_a_running_copy_holds_keeps_the_writes_apart) {
    for (const bool written : {false, true}) {
        SCOPED_TRACE(written ? "the lock written" : "the lock made, not yet written");
        write_settings("[Tidewick]\nLanguage=English\n");
        int taken[2];
        ASSERT_EQ(::pipe(taken), 0);
        const pid_t copy = ::fork();
        if (copy == 0) {
            ::close(taken[0]);
            QLockFile qt_lock(lock);
            const bool held = written ? qt_lock.tryLock(0) : make_held_lock(lock, {}) >= 0;
            if (!held || ::write(taken[1], "x", 1) != 1)
                ::_exit(1);
            ::usleep(1'000'000);
            QSaveFile rewrite(file);
            if (!rewrite.open(QIODevice::WriteOnly) || rewrite.write("[Tidewick]\nLanguage=Nederlands\n") < 0 || !rewrite.commit())
                ::_exit(1);
            if (written)
                qt_lock.unlock();
            else
                ::unlink(QFile::encodeName(lock).constData());
            ::_exit(0);
        }
        ::close(taken[1]);
        char x = 0;
        ASSERT_EQ(::read(taken[0], &x, 1), 1);
        ::close(taken[0]);
        save_setting(APP, SECTION, QStringLiteral("SimSpeed"), QStringLiteral("58"));
        int status = 0;
        ASSERT_EQ(::waitpid(copy, &status, 0), copy);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(settings_bytes(), QByteArray("[Tidewick]\nLanguage=Nederlands\nSimSpeed=58\n"));
        EXPECT_EQ(read("SimSpeed"), QStringLiteral("58"));
        EXPECT_EQ(read("Language"), QStringLiteral("Nederlands"));
    }
}

// One value with NUL bytes between its letters in a file of UTF-8 and one stray line: the file was taken for UTF-16
// and set aside, and every setting was gone. A file is wide text only as a whole; the value alone is set back and
// told by its name, the stray line by its number, and every other setting stays through the next write.
TEST_F(settings_start, a_value_with_nul_bytes_costs_no_other_setting) {
    for (const char* stray : {"junk line", "=stray"}) {
        SCOPED_TRACE(stray);
        told.clear();
        // A file of its own each: the player is told of a value once a run for each file.
        const QString nul_file = dir.filePath(QStringLiteral("nul %1.ini").arg(QString::fromLatin1(stray)));
        set_settings_file(nul_file);
        QFile f(nul_file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[Tidewick]\nLanguage=English\nOnlineUpdateStyle=Manual\nPlayerName=B") + '\0' + "o" + '\0' +
                "b\n" + stray + "\nUpdateServerAddress=http://127.0.0.1:8080/\n");
        f.close();
        const auto read_all = [] {
            EXPECT_EQ(read("Language"), QStringLiteral("English"));
            EXPECT_EQ(read("OnlineUpdateStyle"), QStringLiteral("Manual"));
            EXPECT_EQ(read("PlayerName"), QStringLiteral("<default>"));
            EXPECT_EQ(read("UpdateServerAddress"), QStringLiteral("http://127.0.0.1:8080/"));
        };
        read_all();
        save_setting(APP, SECTION, QStringLiteral("SimSpeed"), QStringLiteral("58"));
        read_all();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("[Tidewick]\nLanguage=English\nOnlineUpdateStyle=Manual\nSimSpeed=58\n"
                                          "UpdateServerAddress=http://127.0.0.1:8080/\n"));
        f.close();
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.damaged-*")}), QStringList());
        EXPECT_EQ(told, (QStringList{QStringLiteral("Line 5 of the settings file ") + nul_file +
                                         QStringLiteral(" is not a setting. The game passed it over and read every setting "
                                                        "of the file; the next change of the settings leaves that line out."),
                                     QStringLiteral("The setting PlayerName in the settings file ") + nul_file +
                                         QStringLiteral(" held a value the game cannot use. It was set back to its default.")}));
    }
}

namespace {

// A settings file of a name in letters whose UTF-16 units hold the bytes of line ends (U+540D: 0D 54), its lines
// ended by `end`.
QByteArray other_alphabet(QStringConverter::Encoding encoding, const char* end) {
    const QString text = QStringLiteral("[Tidewick]%1Language=English%1PlayerName=").arg(QString::fromLatin1(end)) +
                         QString(200, QChar(0x540D)) + QString::fromLatin1(end);
    QStringEncoder encode(encoding);
    return encode(text);
}

// Two values typed with NULs between their letters, and a stray line.
QByteArray typed_with_nuls(const char* end) {
    return QByteArray("[Tidewick]") + end + "Language=English" + end + QByteArray("PlayerName=B\0o\0b", 16) + end +
           QByteArray("CompanyName=A\0c\0m\0e", 19) + end + "junk line" + end;
}

// The same with no group: with CR LF ends it was once taken for UTF-16 and set aside, with LF ends not.
QByteArray typed_with_nuls_alone(const char* end) {
    return QByteArray("Name=B\0o\0b", 10) + end + QByteArray("Firm=T\0i\0d\0e\0w\0i\0c\0k\0 \0L\0i\0n\0e\0s", 32) + end +
           "junk line" + end;
}

// Values padded with runs of NULs in most lines, and a stray line.
QByteArray padded_with_nuls(const char* end) {
    QByteArray bytes = QByteArray("[Tidewick]") + end + "Language=English" + end;
    for (const char* value : {"AutoSaveName=trip", "CompanyName=Acme", "HomePort=Kiel", "PlayerName=Ann"})
        bytes += value + QByteArray(40, '\0') + end;
    return bytes + "junk line" + end;
}

} // namespace

// Text of two or four bytes a character is told by its mark or, without one, by reading more of its lines as settings
// so, whatever its alphabet and line ends; a file of UTF-8 with NUL bytes in its values, typed between letters or
// padded with them, is narrow, whatever its line ends.
TEST(ini_text_width, wide_text_is_told_by_the_file_as_a_whole) {
    const QString text = QStringLiteral("[Tidewick]\r\nLanguage=English\r\nA=1\r\n");
    const auto encoded = [&text](QStringConverter::Encoding encoding, bool mark) {
        QStringEncoder encode(encoding, mark ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
        return QByteArray(encode(text));
    };
    const QByteArray nul_value = QByteArray("PlayerName=B") + '\0' + "o" + '\0' + "b\n";
    const struct {
        const char* name;
        QByteArray bytes;
        bool narrow;
    } cases[] = {
        {"UTF-8", text.toUtf8(), true},
        {"UTF-8 with its mark", "\xef\xbb\xbf" + text.toUtf8(), true},
        {"UTF-8 with a value of NUL bytes and a stray line", "[Tidewick]\nLanguage=English\n" + nul_value + "junk line\n", true},
        {"UTF-8 with a long value of letters and NUL bytes",
         "[Tidewick]\nLanguage=English\nName=" + QByteArray("B\0", 2).repeated(300) + "\n", true},
        {"that value alone", nul_value, true},
        {"UTF-16 LE with its mark", encoded(QStringConverter::Utf16LE, true), false},
        {"UTF-16 BE with its mark", encoded(QStringConverter::Utf16BE, true), false},
        {"UTF-16 LE without a mark", encoded(QStringConverter::Utf16LE, false), false},
        {"UTF-16 BE without a mark", encoded(QStringConverter::Utf16BE, false), false},
        {"UTF-32 LE with its mark", encoded(QStringConverter::Utf32LE, true), false},
        {"UTF-32 BE with its mark", encoded(QStringConverter::Utf32BE, true), false},
        {"UTF-32 LE without a mark", encoded(QStringConverter::Utf32LE, false), false},
        {"UTF-32 BE without a mark", encoded(QStringConverter::Utf32BE, false), false},
        {"empty", {}, true},
        {"UTF-8 in another alphabet", other_alphabet(QStringConverter::Utf8, "\n"), true},
        {"UTF-16 LE in another alphabet without a mark", other_alphabet(QStringConverter::Utf16LE, "\n"), false},
        {"UTF-16 BE in another alphabet without a mark", other_alphabet(QStringConverter::Utf16BE, "\n"), false},
        {"UTF-16 LE in another alphabet and CR LF without a mark", other_alphabet(QStringConverter::Utf16LE, "\r\n"), false},
        {"UTF-32 LE in another alphabet without a mark", other_alphabet(QStringConverter::Utf32LE, "\n"), false},
        {"UTF-8 with values typed with NULs and a stray line", typed_with_nuls("\n"), true},
        {"the same with CR LF", typed_with_nuls("\r\n"), true},
        {"values typed with NULs and a stray line, no group", typed_with_nuls_alone("\n"), true},
        {"the same with CR LF", typed_with_nuls_alone("\r\n"), true},
        {"UTF-8 with values padded with NULs and a stray line", padded_with_nuls("\n"), true},
        {"the same with CR LF", padded_with_nuls("\r\n"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini_is_narrow_text(c.bytes), c.narrow) << c.name;
}

// A file of UTF-16 text without a mark, a name in it in another alphabet: the units of its letters hold the bytes of
// line ends, it was read one byte a character, the box said lines 1, 4, 5 and more were no settings and that every
// setting was read (the language read its default), nothing was kept aside, and the start's write of the language
// replaced the file with junk. It is kept aside byte for byte, whatever its line ends, and the box says so.
TEST_F(settings_start, a_wide_file_in_another_alphabet_is_kept_aside_byte_for_byte) {
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-16 LE", other_alphabet(QStringConverter::Utf16LE, "\n")},
        {"UTF-16 LE with CR LF", other_alphabet(QStringConverter::Utf16LE, "\r\n")},
        {"UTF-16 BE", other_alphabet(QStringConverter::Utf16BE, "\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        const QString wide = dir.filePath(QStringLiteral("wide %1.ini").arg(QString::fromLatin1(c.name)));
        set_settings_file(wide);
        QFile f(wide);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(c.bytes), c.bytes.size());
        f.close();
        EXPECT_EQ(read("Language"), QStringLiteral("<default>"));
        save_setting(APP, SECTION, QStringLiteral("Language"), QStringLiteral("Deutsch"));
        EXPECT_EQ(read("Language"), QStringLiteral("Deutsch"));
        const QStringList aside = QDir(dir.path()).entryList({QFileInfo(wide).fileName() + QStringLiteral(".damaged-*")});
        ASSERT_EQ(aside.size(), 1);
        QFile kept(dir.filePath(aside[0]));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.bytes);
        EXPECT_EQ(told, QStringList{QStringLiteral("The settings file %1 could not be read. It was kept as %2, and the game "
                                                   "starts with fresh settings.")
                                        .arg(wide, dir.filePath(aside[0]))});
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("[Tidewick]\nLanguage=Deutsch\n"));
    }
}

// The same file of two values typed with NULs between their letters and a stray line was read one byte a character
// with LF ends, and as UTF-16 with CR LF ends: kept aside, every setting lost. So was a file of values padded with
// runs of NULs. Each is read one byte a character: the values alone are set back and told, the stray line is told,
// and every other setting stays.
TEST_F(settings_start, values_with_nuls_cost_no_other_setting_whatever_the_line_ends) {
    const struct {
        const char* name;
        QByteArray bytes;
        int stray;          ///< the stray line's number
        const char* reset;  ///< the values told as set back
    } cases[] = {
        {"typed with NULs, LF", typed_with_nuls("\n"), 5, "CompanyName, PlayerName"},
        {"typed with NULs, CR LF", typed_with_nuls("\r\n"), 5, "CompanyName, PlayerName"},
        {"padded with NULs, LF", padded_with_nuls("\n"), 7, "AutoSaveName, CompanyName, HomePort, PlayerName"},
        {"padded with NULs, CR LF", padded_with_nuls("\r\n"), 7, "AutoSaveName, CompanyName, HomePort, PlayerName"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        // A file of its own each: the player is told of a value once a run for each file.
        const QString nul_file = dir.filePath(QStringLiteral("nuls %1.ini").arg(QString::fromLatin1(c.name)));
        set_settings_file(nul_file);
        QFile f(nul_file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(c.bytes), c.bytes.size());
        f.close();
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(read("Language"), QStringLiteral("English"));
            EXPECT_EQ(read("PlayerName"), QStringLiteral("<default>"));
            EXPECT_EQ(read("CompanyName"), QStringLiteral("<default>"));
            save_setting(APP, SECTION, QStringLiteral("SimSpeed"), QStringLiteral("58"));
        }
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("[Tidewick]\nLanguage=English\nSimSpeed=58\n"));
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.damaged-*")}), QStringList());
        EXPECT_EQ(told, (QStringList{QStringLiteral("Line %1 of the settings file %2 is not a setting. The game passed it over "
                                                    "and read every setting of the file; the next change of the settings "
                                                    "leaves that line out.")
                                         .arg(QString::number(c.stray), nul_file),
                                     QStringLiteral("The settings %1 in the settings file %2 held values the game cannot use. "
                                                    "They were set back to their defaults.")
                                         .arg(QString::fromLatin1(c.reset), nul_file)}));
    }
}

// Two values typed with NULs between their letters and a stray line, no group: with CR LF ends the file was taken for
// UTF-16 and set aside, every setting lost; with LF ends it was read. It is read with either, the line told.
TEST_F(settings_start, values_typed_with_nuls_read_alike_with_either_line_end) {
    for (const char* end : {"\n", "\r\n"}) {
        SCOPED_TRACE(end[0] == '\r' ? "CR LF" : "LF");
        told.clear();
        const QString alone = dir.filePath(QStringLiteral("alone %1.ini").arg(QString::number(qstrlen(end))));
        set_settings_file(alone);
        QFile f(alone);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(typed_with_nuls_alone(end)), typed_with_nuls_alone(end).size());
        f.close();
        save_setting(APP, SECTION, QStringLiteral("SimSpeed"), QStringLiteral("58"));
        EXPECT_EQ(read("SimSpeed"), QStringLiteral("58"));
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("alone*.damaged-*")}), QStringList());
        EXPECT_EQ(told, QStringList{QStringLiteral("Line 3 of the settings file ") + alone +
                                    QStringLiteral(" is not a setting. The game passed it over and read every setting of the "
                                                   "file; the next change of the settings leaves that line out.")});
        const QSettings written(alone, QSettings::IniFormat);
        EXPECT_EQ(written.value(QStringLiteral("Name")).toString(), QString::fromUtf8("B\0o\0b", 5));
    }
}

// "[Tidewick" on line 1 and no "]": Qt read every setting below it in the group Tidewick, and the player was told the
// line was no setting. It is told as the group it was read as, and the next write closes it.
TEST_F(settings_start, a_group_never_closed_is_told_as_the_group_it_was_read_as) {
    write_settings("[Tidewick\r\nLanguage=English\r\nAutoSave=1\r\n");
    EXPECT_EQ(read("Language"), QStringLiteral("English"));
    save_setting(APP, SECTION, QStringLiteral("SimSpeed"), QStringLiteral("58"));
    EXPECT_EQ(read("AutoSave"), QStringLiteral("1"));
    EXPECT_EQ(told, QStringList{QStringLiteral("Line 1 of the settings file ") + file +
                                QStringLiteral(" opens the group Tidewick without its closing bracket. The game read it as "
                                               "that group, with every setting below it; the next change of the settings "
                                               "mends the line.")});
    EXPECT_EQ(settings_bytes(), QByteArray("[Tidewick]\nAutoSave=1\nLanguage=English\nSimSpeed=58\n"));
}

// A value Qt cannot read below a name set back ("Sub\Other=@Variant(...)" below "Sub=@ByteArray(x)") was written back
// as "@Invalid()" when Sub was set back, and by every later write. It stays as it was written.
TEST_F(settings_start, a_value_qt_cannot_read_stays_as_it_was_written) {
    const QByteArray unreadable = "Sub\\Other=\"@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x10QMap)\"\n";
    write_settings("[Tidewick]\nLanguage=English\nSub=@ByteArray(x)\n" + unreadable);
    EXPECT_EQ(read("Sub"), QStringLiteral("<default>"));
    EXPECT_EQ(settings_bytes(), "[Tidewick]\nLanguage=English\n" + unreadable);
    save_setting(APP, SECTION, QStringLiteral("SimSpeed"), QStringLiteral("58"));
    save_setting(APP, SECTION, QStringLiteral("Language"), QStringLiteral("Deutsch"));
    EXPECT_EQ(read("Language"), QStringLiteral("Deutsch"));
    EXPECT_EQ(settings_bytes(), "[Tidewick]\nLanguage=Deutsch\nSimSpeed=58\n" + unreadable);
}
