// The settings store: values read back exactly, missing ones give the default, failures carry their numbers.
#include "core/hooks.h"
#include "core/ini_text.h"
#include "core/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/qt_print.h"
#include "tests/support/small_disk.h"

#include <functional>
#include <memory>
#include <optional>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString APP = QStringLiteral("Twk QZT");
const QString SECTION = QStringLiteral("1");

// Every test keeps its settings in a file of its own, never in the user's store.
class settings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        set_settings_file(dir.filePath(QStringLiteral("settings.ini")));
    }
    void TearDown() override { set_settings_file({}); }

    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

void expect_error(const std::function<void()>& call, int32_t number, const char* description) {
    try {
        call();
        ADD_FAILURE() << "no error raised, expected " << description;
    } catch (const settings_error& e) {
        EXPECT_EQ(e.number, number);
        EXPECT_EQ(e.description, QString::fromLatin1(description));
        EXPECT_FALSE(e.source.isEmpty());
    }
}

void write_file(const QString& file, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray bytes_of(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

} // namespace

TEST_F(settings, values_never_written_read_as_the_default) {
    EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("SimSpeed"), QString()), QString());
    EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("AutoSaveName"), QStringLiteral("untitled")),
              QStringLiteral("untitled"));
    EXPECT_FALSE(QFile::exists(settings_file())); // reading creates nothing
}

TEST_F(settings, values_read_back_exactly_whatever_they_hold) {
    const QString values[] = {
        QStringLiteral("1"),
        QString(),
        QStringLiteral("  blanks around  "),
        QStringLiteral("line one\rline two\r\nline three"),
        QStringLiteral("a, b; c = d # e"),
        QStringLiteral("\"quoted\" and \\ back"),
        QStringLiteral("@Variant(not one)"),
        QStringLiteral("C:\\Programs\\Sim3d\\"),
        QStringLiteral("Fran\u00e7ais \u20ac \u4e2d"),
    };
    for (const QString& v : values) {
        save_setting(APP, SECTION, QStringLiteral("TwkSim3d Path"), v);
        EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("TwkSim3d Path"), QStringLiteral("default")), v);
    }
}

TEST_F(settings, every_caller_shares_one_flat_group) {
    save_setting(QStringLiteral("Twk Update"), SECTION, QStringLiteral("OnlineUpdateStyle"), QStringLiteral("Weekly"));
    save_setting(QStringLiteral("Tidewick"), QStringLiteral("other"), QStringLiteral("Installed-Twk QZT-base"),
                 QStringLiteral("2.1.2"));
    save_setting(APP, SECTION, QStringLiteral("Installed-x/../y\\z%2F"), QStringLiteral("1.0.0"));
    EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("OnlineUpdateStyle"), {}), QStringLiteral("Weekly"));
    EXPECT_EQ(get_setting(QStringLiteral("Twk Update"), QStringLiteral("9"), QStringLiteral("Installed-Twk QZT-base"), {}),
              QStringLiteral("2.1.2"));
    EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("Installed-x/../y\\z%2F"), {}), QStringLiteral("1.0.0"));
    EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("Installed-x/y\\z/"), QStringLiteral("none")), QStringLiteral("none"));
    // Key names compare exactly.
    EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("onlineupdatestyle"), QStringLiteral("none")), QStringLiteral("none"));

    QSettings file(settings_file(), QSettings::IniFormat);
    EXPECT_EQ(file.childGroups(), QStringList{QStringLiteral("Tidewick")});
    file.beginGroup(QStringLiteral("Tidewick"));
    EXPECT_TRUE(file.childGroups().isEmpty());
    EXPECT_EQ(file.childKeys().size(), 3);
}

TEST_F(settings, an_empty_key_is_refused_and_nothing_written) {
    for (const QString& key : {QString(), QStringLiteral("   ")}) {
        expect_error([&] { save_setting(APP, SECTION, key, QStringLiteral("x")); }, SETTINGS_KEY_EMPTY,
                     "Key may not be empty");
        expect_error([&] { get_setting(APP, SECTION, key, QStringLiteral("x")); }, SETTINGS_KEY_EMPTY,
                     "Key may not be empty");
    }
    EXPECT_EQ(SETTINGS_KEY_EMPTY, int32_t(0x800403EA));
    EXPECT_EQ(SETTINGS_SYSTEM_ERROR, -2147219504);
    EXPECT_FALSE(QFile::exists(settings_file()));
    // Only blanks are trimmed: a tab is a key of its own.
    save_setting(APP, SECTION, QStringLiteral("\t"), QStringLiteral("tab"));
    EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("\t"), {}), QStringLiteral("tab"));
}

TEST_F(settings, a_store_that_cannot_be_written_raises_the_system_error) {
    QFile blocker(path("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    set_settings_file(path("blocker") + QStringLiteral("/settings.ini"));
    expect_error([] { save_setting(APP, SECTION, QStringLiteral("Language"), QStringLiteral("English")); },
                 SETTINGS_SYSTEM_ERROR + SETTINGS_CODE_ACCESS_DENIED, "Could not set key value");
    // The choice is not stored, but lasts the run.
    EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("Language"), QStringLiteral("d")), QStringLiteral("English"));
    EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("AutoSave"), QStringLiteral("d")), QStringLiteral("d"));
}

// The settings' folder lies on a read-only disk (or, for a user, one without the permission): every choice is
// lost and its question comes back at each start. The first write that fails names the folder and the cause, once.
TEST_F(settings, a_store_on_a_read_only_disk_is_named_once) {
    const QString home = path("home");
    const unwritable_folder unwritable(home);
    if (unwritable.cause().isEmpty())
        GTEST_SKIP() << "root writes in any folder: only the read-only disk of test_core_small_disks stops it";
    QStringList told;
    g_hooks.kit.show_warning = [&](const QString&, const QString& text) { told << text; };
    set_settings_file(home + QStringLiteral("/Tidewick/Tidewick.ini"));
    for (const char* style : {"manual", "weekly"})
        expect_error([&] { save_setting(APP, SECTION, QStringLiteral("Style"), QString::fromLatin1(style)); },
                     SETTINGS_SYSTEM_ERROR + SETTINGS_CODE_ACCESS_DENIED, "Could not set key value");
    g_hooks.kit.show_warning = nullptr;
    EXPECT_EQ(told, QStringList{QStringLiteral("The settings cannot be stored in the folder ") + home +
                                QStringLiteral("/Tidewick: ") + unwritable.cause() +
                                QStringLiteral(". Choices made now are not kept, and the game asks for them again at its next start.")});
}

// The settings' folder is made read-only after choices were stored there (a read-only ~/.config): the first write
// fails and is named once, and every later read gives the stored choices, and this run's, with no error; the
// question a lost choice asks again, or a save reading its keys, no longer fail on a write that did.
TEST_F(settings, stored_choices_still_read_after_a_failed_write_on_a_read_only_disk) {
    const QString home = path("home");
    small_disk disk(home, 64 * 1024, false);
    if (!disk.mounted())
        GTEST_SKIP() << "a disk made read-only under its file needs test_core_small_disks";
    set_settings_file(home + QStringLiteral("/Tidewick/Tidewick.ini"));
    save_setting(APP, SECTION, QStringLiteral("AutoSaveName"), QStringLiteral("trip"));
    save_setting(APP, SECTION, QStringLiteral("OnlineUpdateStyle"), QStringLiteral("Weekly"));
    ASSERT_TRUE(disk.make_read_only());
    QStringList told;
    g_hooks.kit.show_warning = [&](const QString&, const QString& text) { told << text; };
    expect_error([] { save_setting(APP, SECTION, QStringLiteral("SimSpeed"), QStringLiteral("58")); },
                 SETTINGS_SYSTEM_ERROR + SETTINGS_CODE_ACCESS_DENIED, "Could not set key value");
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("AutoSaveName"), QStringLiteral("untitled")), QStringLiteral("trip"));
        EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("OnlineUpdateStyle"), {}), QStringLiteral("Weekly"));
        EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("SimSpeed"), {}), QStringLiteral("58")) << "kept for the run";
        EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("Language"), QStringLiteral("d")), QStringLiteral("d"));
    }
    g_hooks.kit.show_warning = nullptr;
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("The settings cannot be stored in the folder ") + home +
                                   QStringLiteral("/Tidewick: the disk is read-only.")))
        << told[0].toStdString();
}

// A file Qt cannot parse reported nothing until the first write, which dropped the lines it could not parse
// and then told the caller the write had failed. Now the whole file is read first; one of which nothing reads
// is kept aside under a dated name, byte for byte, the player is told once, and the store starts afresh.
TEST_F(settings, a_damaged_store_is_kept_aside_with_a_date_and_the_player_told_once) {
    QStringList told;
    g_hooks.kit.show_warning = [&](const QString&, const QString& text) { told << text; };
    const struct {
        const char* name;
        QByteArray bytes;
    } damaged[] = {
        {"bracket.ini", "[Tidewick\n"},
        {"junk_line.ini", "[Tidewick]\njunkline\nAutoSave true\n"},
        {"binary.ini", QByteArray("\xff\xfe\x00[Tidewick]\x01\x02\n\x03", 17)},
        // No key of it reads: "PlayerName" is lost with its header's rest, and "/Percent%Key" and "/Empty" have no name.
        {"nameless_section.ini", QByteArray::fromHex("5b5dca506c617965724e616d653d426f622c204a722e0a50657263656e742532354b65793d700a456d7074793d0a")},
    };
    for (const auto& d : damaged) {
        for (const bool write_first : {true, false}) {
            told.clear();
            QDir(dir.path()).removeRecursively();
            QDir().mkpath(dir.path());
            QFile file(path(d.name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(d.bytes);
            file.close();
            set_settings_file(path(d.name));
            if (write_first)
                save_setting(APP, SECTION, QStringLiteral("Language"), QStringLiteral("Deutsch"));
            else
                EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("Language"), QStringLiteral("none")), QStringLiteral("none"));
            save_setting(APP, SECTION, QStringLiteral("SimSpeed"), QStringLiteral("58"));
            EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("SimSpeed"), {}), QStringLiteral("58")) << d.name;
            const QStringList aside = QDir(dir.path()).entryList({QString::fromLatin1(d.name) + ".damaged-*"});
            ASSERT_EQ(aside.size(), 1) << d.name;
            EXPECT_TRUE(QRegularExpression(QStringLiteral("\\.damaged-\\d{8}-\\d{6}$")).match(aside[0]).hasMatch()) << aside[0].toStdString();
            QFile kept(path(d.name).section('/', 0, -2) + '/' + aside[0]);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), d.bytes) << d.name;
            ASSERT_EQ(told.size(), 1) << d.name;
            EXPECT_EQ(told[0], QStringLiteral("The settings file %1 could not be read. It was kept as %2/%3, and the game "
                                              "starts with fresh settings.")
                                   .arg(path(d.name), dir.path(), aside[0]));
        }
    }
    g_hooks.kit.show_warning = nullptr;
}

// A byte-order mark (as some editors write it), a line with no "=" or a carriage return alone in a line made Qt
// report a format error though it read every key, and the whole file was set aside: every setting was gone. The
// file is read as far as it can be: the mark is nothing, each setting that reads keeps its value, the player is
// told once which lines were passed over, and the next write keeps every setting and leaves those lines out.
TEST_F(settings, a_byte_order_mark_and_lines_that_are_no_settings_are_passed_over_and_every_setting_kept) {
    const QString file = path("settings.ini");
    const QString tail = QStringLiteral("of the settings file ") + file;
    const struct {
        const char* name;
        QByteArray bytes;
        QString language;
        QString told; ///< empty: nothing is told
    } cases[] = {
        {"a byte-order mark", "\xef\xbb\xbf[Tidewick]\nLanguage=English\nAutoSave=1\n", QStringLiteral("English"), {}},
        {"a byte-order mark alone before the settings", "\xef\xbb\xbf\n\n[Tidewick]\r\nLanguage=English\r\nAutoSave=1\r\n",
         QStringLiteral("English"), {}},
        {"blanks and a comment after a header's bracket", "[Tidewick] \t; mine\nLanguage=English\nAutoSave=1\n",
         QStringLiteral("English"), {}},
        {"a line without an equals sign", "[Tidewick]\nLanguage=English\njunkline\nAutoSave=1\n", QStringLiteral("English"),
         QStringLiteral("Line 3 ") + tail +
             QStringLiteral(" is not a setting. The game passed it over and read every setting of the file; the next "
                            "change of the settings leaves that line out.")},
        // The carriage return ends line 3, as an editor shows it: the rest is line 4.
        {"a carriage return alone in a line", "[Tidewick]\nAutoSave=1\nLanguage=Eng\rlish Isles\n", QStringLiteral("Eng"),
         QStringLiteral("Line 4 ") + tail +
             QStringLiteral(" is not a setting. The game passed it over and read every setting of the file; the next "
                            "change of the settings leaves that line out.")},
        {"a mark, a comment of another kind and a stray line",
         "\xef\xbb\xbf# my settings\r\n[Tidewick]\r\nLanguage=English\r\n\r\nnot a setting\r\nAutoSave=1\r\n",
         QStringLiteral("English"),
         QStringLiteral("Lines 1 and 5 ") + tail +
             QStringLiteral(" are not settings. The game passed them over and read every setting of the file; the next "
                            "change of the settings leaves those lines out.")},
        {"two stray lines and a group never closed", "junk\n[Tidewick]\nLanguage=English\nAutoSave=1\nmore junk\n[Unclosed\n",
         QStringLiteral("English"),
         QStringLiteral("Lines 1 and 5 ") + tail +
             QStringLiteral(" are not settings. The game passed them over and read every setting of the file; the next "
                            "change of the settings leaves those lines out.\n\nLine 6 ") + tail +
             QStringLiteral(" opens the group Unclosed without its closing bracket. The game read it as that group, with "
                            "every setting below it; the next change of the settings mends the line.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        write_file(file, c.bytes);
        set_settings_file(file);
        QStringList told;
        g_hooks.kit.show_warning = [&](const QString&, const QString& text) { told << text; };
        for (int read = 0; read < 2; ++read) {
            EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("Language"), QStringLiteral("none")), c.language);
            EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("AutoSave"), QStringLiteral("none")), QStringLiteral("1"));
        }
        save_setting(APP, SECTION, QStringLiteral("SimSpeed"), QStringLiteral("58"));
        EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("SimSpeed"), {}), QStringLiteral("58"));
        EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("Language"), QStringLiteral("none")), c.language);
        g_hooks.kit.show_warning = nullptr;
        EXPECT_EQ(told, c.told.isEmpty() ? QStringList() : QStringList{c.told});
        EXPECT_EQ(bytes_of(file), QByteArray("[Tidewick]\nAutoSave=1\nLanguage=") + c.language.toUtf8() +
                                      QByteArray("\nSimSpeed=58\n"));
        EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("settings.ini.damaged-*")}).isEmpty());
    }
}

// One line cost the player other settings. A key of no name ("=stray value", " =x") was taken for a value of the
// wrong type, and its removal took the whole group with it: the file was left empty. A value of the wrong type took
// the keys below its name with it ("Sub" took "Sub\\Key"). A file of UTF-16 text was read as junk keys and
// rewritten as them. Lines ended by a carriage return alone were numbered wrong. Now a key of no name is a line
// passed over and told by its number, a wrong value is set back alone, a file of UTF-16 text is kept aside whole,
// and every way a line ends counts once.
TEST_F(settings, no_line_of_the_file_costs_another_setting) {
    const QString file = path("settings.ini");
    const QString passed_one = QStringLiteral("Line %1 of the settings file ") + file +
                               QStringLiteral(" is not a setting. The game passed it over and read every setting of the "
                                              "file; the next change of the settings leaves that line out.");
    const QString passed_many = QStringLiteral("Lines %1 of the settings file ") + file +
                                QStringLiteral(" are not settings. The game passed them over and read every setting of the "
                                               "file; the next change of the settings leaves those lines out.");
    const QByteArray four = "Language=English\nOnlineUpdateStyle=Manual\n%1PlayerName=Ann Lee\nUpdateServerAddress=http://"
                            "127.0.0.1:8080/\n";
    const QByteArray four_written = "[Tidewick]\nLanguage=English\nOnlineUpdateStyle=Manual\nPlayerName=Ann Lee\nSimSpeed=58\n"
                                    "UpdateServerAddress=http://127.0.0.1:8080/\n";
    const QList<QPair<QString, QString>> four_read = {{QStringLiteral("Language"), QStringLiteral("English")},
                                                      {QStringLiteral("OnlineUpdateStyle"), QStringLiteral("Manual")},
                                                      {QStringLiteral("PlayerName"), QStringLiteral("Ann Lee")},
                                                      {QStringLiteral("UpdateServerAddress"), QStringLiteral("http://127.0.0.1:8080/")}};
    const auto utf16 = [](QStringConverter::Encoding encoding) {
        QStringEncoder encode(encoding, QStringEncoder::Flag::WriteBom);
        return QByteArray(encode(QStringLiteral("[Tidewick]\r\nLanguage=English\r\nA=1\r\n")));
    };
    // A file of wide text reads nothing and is kept aside whole.
    const QList<QPair<QString, QString>> nothing_read = {{QStringLiteral("Language"), QStringLiteral("<default>")},
                                                         {QStringLiteral("A"), QStringLiteral("<default>")}};
    const QString kept_aside = QStringLiteral("The settings file ") + file +
                               QStringLiteral(" could not be read. It was kept as %1, and the game starts with fresh settings.");
    const auto utf32 = [](QStringConverter::Encoding encoding) {
        QStringEncoder encode(encoding);
        return QByteArray(encode(QStringLiteral("[Tidewick]\r\nLanguage=English\r\nA=1\r\n")));
    };
    const struct {
        const char* name;
        QByteArray bytes;
        QList<QPair<QString, QString>> read; ///< what the game reads before and after its next write
        QString told;                         ///< %1 the name the file was kept aside as
        QByteArray written;                   ///< the file after the next write
        QStringList below;                    ///< keys below a wrong value's name that the write keeps
    } cases[] = {
        {"an empty key", "[Tidewick]\n" + QByteArray(four).replace("%1", "=stray value\n"), four_read, passed_one.arg(4),
         four_written, {}},
        {"a blank key", "[Tidewick]\n" + QByteArray(four).replace("%1", " =x\n"), four_read, passed_one.arg(4), four_written, {}},
        {"an empty key before the group and one below a name",
         "=outside\n[Tidewick]\n" + QByteArray(four).replace("%1", "Sub\\=below\n"), four_read,
         QStringLiteral("Lines 1 and 5 of the settings file ") + file +
             QStringLiteral(" are not settings. The game passed them over and read every setting of the file; the next "
                            "change of the settings leaves those lines out."),
         four_written, {}},
        // Qt reads a key under "[]" as "/Language": no name of the game's reaches it.
        {"keys under a section of no name", "[Tidewick]\n" + QByteArray(four).replace("%1", "") + "[]\nLanguage=Deutsch\nStray=1\n",
         four_read, passed_many.arg(QStringLiteral("7 and 8")), four_written, {}},
        {"a section of no name with bytes after its bracket",
         "[]\xca" "PlayerName=Bob, Jr.\nPercent%25Key=p\nEmpty=\n[Tidewick]\n" + QByteArray(four).replace("%1", ""), four_read,
         passed_many.arg(QStringLiteral("1, 2 and 3")), four_written, {}},
        {"keys under a section named by a slash", "[/]\nLanguage=Deutsch\n[Tidewick]\n" + QByteArray(four).replace("%1", ""),
         four_read, passed_one.arg(2), four_written, {}},
        {"a header with text after its bracket", "[Tidewick]Language=Deutsch\n" + QByteArray(four).replace("%1", ""),
         four_read, passed_one.arg(1), four_written, {}},
        // Qt reads a key of no name under "[%General]" as "General/".
        {"a key of no name under [%General]", "[Tidewick]\n" + QByteArray(four).replace("%1", "") + "[%General]\n=stray\n",
         four_read, passed_one.arg(7), four_written, {}},
        // Qt reads both as "Play\0erName", which the next write kept as "Play%00erName" without a word.
        {"a key with a NUL in its name", "[Tidewick]\n" + QByteArray(four).replace("%1", QByteArray("Play\0erName=Ann\n", 16)),
         four_read, passed_one.arg(4), four_written, {}},
        {"a key with an escaped NUL in its name", "[Tidewick]\n" + QByteArray(four).replace("%1", "Play%00erName=Ann\n"),
         four_read, passed_one.arg(4), four_written, {}},
        {"a wrong value above keys below its name",
         "[Tidewick]\nLanguage=English\nSub=@ByteArray(x)\nSub\\Key=keep me\nSub\\Other=keep me too\n",
         {{QStringLiteral("Language"), QStringLiteral("English")}, {QStringLiteral("Sub"), QStringLiteral("<default>")}},
         QStringLiteral("The setting Sub in the settings file ") + file +
             QStringLiteral(" held a value the game cannot use. It was set back to its default."),
         {}, {QStringLiteral("Sub/Key=keep me"), QStringLiteral("Sub/Other=keep me too")}},
        {"UTF-16 LE with its mark", utf16(QStringConverter::Utf16LE),
         nothing_read, kept_aside, "[Tidewick]\nSimSpeed=58\n", {}},
        {"UTF-16 BE with its mark", utf16(QStringConverter::Utf16BE),
         nothing_read, kept_aside, "[Tidewick]\nSimSpeed=58\n", {}},
        {"UTF-16 LE without a mark", utf16(QStringConverter::Utf16LE).sliced(2),
         nothing_read, kept_aside, "[Tidewick]\nSimSpeed=58\n", {}},
        {"UTF-16 BE without a mark", utf16(QStringConverter::Utf16BE).sliced(2),
         nothing_read, kept_aside, "[Tidewick]\nSimSpeed=58\n", {}},
        {"UTF-32 LE without a mark", utf32(QStringConverter::Utf32LE),
         nothing_read, kept_aside, "[Tidewick]\nSimSpeed=58\n", {}},
        {"UTF-32 BE without a mark", utf32(QStringConverter::Utf32BE),
         nothing_read, kept_aside, "[Tidewick]\nSimSpeed=58\n", {}},
        {"lines ended by a carriage return alone", "[Tidewick]\rLanguage=English\rstray one\rA=1\rstray two\r",
         {{QStringLiteral("Language"), QStringLiteral("English")}, {QStringLiteral("A"), QStringLiteral("1")}},
         QStringLiteral("Lines 3 and 5 of the settings file ") + file +
             QStringLiteral(" are not settings. The game passed them over and read every setting of the file; the next "
                            "change of the settings leaves those lines out."),
         "[Tidewick]\nA=1\nLanguage=English\nSimSpeed=58\n", {}},
        {"carriage returns alone, line feeds and both", "[Tidewick]\r\nLanguage=English\n\rstray one\r\rA=1\n\nstray two\r\n",
         {{QStringLiteral("Language"), QStringLiteral("English")}, {QStringLiteral("A"), QStringLiteral("1")}},
         QStringLiteral("Lines 4 and 8 of the settings file ") + file +
             QStringLiteral(" are not settings. The game passed them over and read every setting of the file; the next "
                            "change of the settings leaves those lines out."),
         "[Tidewick]\nA=1\nLanguage=English\nSimSpeed=58\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        write_file(file, c.bytes);
        set_settings_file(file);
        QStringList told;
        g_hooks.kit.show_warning = [&](const QString&, const QString& text) { told << text; };
        const auto read_all = [&] {
            for (const auto& [key, value] : c.read)
                EXPECT_EQ(get_setting(APP, SECTION, key, QStringLiteral("<default>")), value) << key.toStdString();
        };
        read_all();
        read_all();
        save_setting(APP, SECTION, QStringLiteral("SimSpeed"), QStringLiteral("58"));
        read_all();
        EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("SimSpeed"), {}), QStringLiteral("58"));
        g_hooks.kit.show_warning = nullptr;
        const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("settings.ini.damaged-*")});
        if (c.told.contains(QStringLiteral("%1"))) {
            ASSERT_EQ(aside.size(), 1);
            EXPECT_EQ(bytes_of(dir.filePath(aside[0])), c.bytes) << "kept whole";
            EXPECT_EQ(told, QStringList{c.told.arg(dir.filePath(aside[0]))});
        } else {
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_EQ(told, QStringList{c.told});
        }
        if (c.below.isEmpty()) {
            EXPECT_EQ(bytes_of(file), c.written);
        } else {
            QSettings written(file, QSettings::IniFormat);
            EXPECT_FALSE(written.contains(QStringLiteral("Tidewick/Sub")));
            for (const QString& below : c.below)
                EXPECT_EQ(written.value(QStringLiteral("Tidewick/") + below.section(QLatin1Char('='), 0, 0)).toString(),
                          below.section(QLatin1Char('='), 1)) << below.toStdString();
            EXPECT_EQ(written.value(QStringLiteral("Tidewick/Language")).toString(), QStringLiteral("English"));
        }
    }
}

// A FIFO in the settings' place would block the game at the first read: it is kept aside like a damaged file.
TEST_F(settings, a_fifo_in_the_settings_place_is_kept_aside_without_waiting) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("settings.ini")).constData(), 0600), 0);
    EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("Language"), QStringLiteral("none")), QStringLiteral("none"));
    save_setting(APP, SECTION, QStringLiteral("Language"), QStringLiteral("English"));
    EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("Language"), {}), QStringLiteral("English"));
    EXPECT_EQ(QDir(dir.path()).entryList({"settings.ini.damaged-*"}, QDir::System).size(), 1);
}

// When the damaged file cannot be moved aside (here its dated name would be longer than a file name may be),
// nothing is written over it: the store's error is raised, for the rest of the run.
TEST_F(settings, a_damaged_store_that_cannot_be_moved_is_refused_and_kept) {
    const QString file = dir.filePath(QString(240, QLatin1Char('s')) + QStringLiteral(".ini"));
    const QByteArray damaged = "[Tidewick]\njunkline\nAutoSave true\n";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(damaged);
    f.close();
    set_settings_file(file);
    for (int call = 0; call < 2; ++call) {
        expect_error([] { save_setting(APP, SECTION, QStringLiteral("Language"), QStringLiteral("Deutsch")); },
                     SETTINGS_SYSTEM_ERROR + SETTINGS_CODE_INVALID_DATA, "Could not open/create registry section");
        expect_error([] { get_setting(APP, SECTION, QStringLiteral("Language"), {}); },
                     SETTINGS_SYSTEM_ERROR + SETTINGS_CODE_INVALID_DATA, "Could not open registry section");
    }
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
}

// Values the game never writes, put in by hand or by another program, were taken for missing without a word, and
// a damaged Qt variant was written back damaged by the next write. They are removed from the file, read as never
// written, and the player is told once which. A list of Qt's own with a value of another type among its items
// is one of them; a plain hand-written comma is not.
TEST_F(settings, values_of_the_wrong_type_are_reset_told_once_and_written_back_clean) {
    QFile file(path("settings.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Tidewick]\nAutoSave=@ByteArray(\\x1\\x2)\nLanguage=English\nList=a, b\nMixed=a, @Invalid()\n"
               "SimSpeed=\"@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x10QMap)\"\n");
    file.close();
    QStringList told;
    g_hooks.kit.show_warning = [&](const QString&, const QString& text) { told << text; };
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("AutoSave"), QStringLiteral("d")), QStringLiteral("d"));
        EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("SimSpeed"), {}), QString());
        EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("Mixed"), QStringLiteral("d")), QStringLiteral("d"));
        EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("List"), QStringLiteral("d")), QStringLiteral("a, b"));
        EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("Language"), {}), QStringLiteral("English"));
    }
    save_setting(APP, SECTION, QStringLiteral("SimSpeed"), QStringLiteral("58"));
    g_hooks.kit.show_warning = nullptr;
    // An earlier test's notice that found no box yet comes first.
    told = told.filter(settings_file());
    EXPECT_EQ(told, QStringList{QStringLiteral("The settings AutoSave, Mixed, SimSpeed in the settings file ") + settings_file() +
                                QStringLiteral(" held values the game cannot use. They were set back to their defaults.")});
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[Tidewick]\nLanguage=English\nList=\"a, b\"\nSimSpeed=58\n"));
}

// The player answers the update question ("Manual"), sets the speed and changes the answer while the settings
// cannot be stored: each choice reads back for the rest of the run, though Qt forgets a write it could not make,
// and the player is told once where and why. Before, only the first choice of a run reached the store, and a
// file that could not be written (a folder that could) lost them all without a word.
TEST_F(settings, a_store_that_cannot_be_written_keeps_this_runs_choices_and_is_named_once_also_on_a_read_only_disk) {
    const QString tail = QStringLiteral(". Choices made now are not kept, and the game asks for them again at its next start.");
    const QByteArray stored = "[Tidewick]\nLanguage=English\n";
    const struct {
        const char* name;
        bool folder; ///< the folder cannot be written (no file in it yet); else the file, with a choice stored before
        unwritable_file::way way;
    } cases[] = {
        {"a folder that cannot be written", true, unwritable_file::way::immutable},
        {"an immutable file", false, unwritable_file::way::immutable},
        {"a file of a read-only mode", false, unwritable_file::way::read_only_mode},
        {"a file bound read-only", false, unwritable_file::way::read_only_disk},
    };
    int made = 0;
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString home = path("home") + QString::number(row++);
        const QString file = home + QStringLiteral("/Tidewick/Tidewick.ini");
        std::unique_ptr<unwritable_folder> folder;
        std::unique_ptr<unwritable_file> locked;
        QString where;
        if (c.folder) {
            folder = std::make_unique<unwritable_folder>(home);
            if (folder->cause().isEmpty())
                continue;
            where = QStringLiteral("the folder ") + home + QStringLiteral("/Tidewick: ") + folder->cause();
        } else {
            write_file(file, stored);
            locked = std::make_unique<unwritable_file>(file, c.way);
            if (locked->cause().isEmpty())
                continue;
            where = QStringLiteral("the file ") + file + QStringLiteral(": ") + locked->cause();
        }
        ++made;
        set_settings_file(file);
        QStringList told;
        g_hooks.kit.show_warning = [&](const QString&, const QString& text) { told << text; };
        const std::pair<QString, QString> choices[] = {{QStringLiteral("OnlineUpdateStyle"), QStringLiteral("Manual")},
                                                       {QStringLiteral("SimSpeed"), QStringLiteral("58")},
                                                       {QStringLiteral("OnlineUpdateStyle"), QStringLiteral("Weekly")},
                                                       {QStringLiteral("AutoSaveName"), QStringLiteral("trip")}};
        for (const auto& choice : choices) {
            expect_error([&] { save_setting(APP, SECTION, choice.first, choice.second); },
                         SETTINGS_SYSTEM_ERROR + SETTINGS_CODE_ACCESS_DENIED, "Could not set key value");
            EXPECT_EQ(get_setting(APP, SECTION, choice.first, {}), choice.second) << choice.first.toStdString();
        }
        EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("OnlineUpdateStyle"), {}), QStringLiteral("Weekly"));
        EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("SimSpeed"), {}), QStringLiteral("58"));
        EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("Language"), QStringLiteral("none")),
                  QString::fromLatin1(c.folder ? "none" : "English"));
        g_hooks.kit.show_warning = nullptr;
        EXPECT_EQ(told, QStringList{QStringLiteral("The settings cannot be stored in ") + where + tail});
        if (!c.folder)
            EXPECT_EQ(bytes_of(file), stored);
    }
    if (made == 0)
        GTEST_SKIP() << "root outside a mount namespace of its own, without the right to mark files immutable";
}

// The settings' folder lies on a disk with no room left: every write failed without a word, and the choices of the
// run were gone at the next start. The first write that fails names the folder and the full disk, once; each choice
// reads back for the rest of the run, and the file keeps what it held.
TEST_F(settings, a_full_settings_disk_is_named_once_and_the_runs_choices_kept_on_a_small_disk) {
    const QString home = path("home");
    small_disk disk(home, 64 * 1024, false);
    if (!disk.mounted())
        GTEST_SKIP() << "a small disk of the test's own needs test_core_small_disks";
    const QString file = home + QStringLiteral("/Tidewick/Tidewick.ini");
    set_settings_file(file);
    save_setting(APP, SECTION, QStringLiteral("Language"), QStringLiteral("English"));
    const QByteArray stored = bytes_of(file);
    ASSERT_EQ(stored, QByteArray("[Tidewick]\nLanguage=English\n"));
    {
        QFile filler(home + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
    }
    QStringList told;
    g_hooks.kit.show_warning = [&](const QString&, const QString& text) { told << text; };
    const std::pair<QString, QString> choices[] = {{QStringLiteral("OnlineUpdateStyle"), QStringLiteral("Manual")},
                                                   {QStringLiteral("SimSpeed"), QStringLiteral("58")},
                                                   {QStringLiteral("AutoSaveName"), QStringLiteral("trip")}};
    for (const auto& choice : choices) {
        expect_error([&] { save_setting(APP, SECTION, choice.first, choice.second); },
                     SETTINGS_SYSTEM_ERROR + SETTINGS_CODE_ACCESS_DENIED, "Could not set key value");
        for (int read = 0; read < 3; ++read)
            EXPECT_EQ(get_setting(APP, SECTION, choice.first, {}), choice.second) << choice.first.toStdString();
    }
    EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("Language"), {}), QStringLiteral("English"));
    g_hooks.kit.show_warning = nullptr;
    EXPECT_EQ(told, QStringList{QStringLiteral("The settings cannot be stored in the folder ") + home +
                                QStringLiteral("/Tidewick: the disk is full. Choices made now are not kept, and the game "
                                               "asks for them again at its next start.")});
    EXPECT_EQ(bytes_of(file), stored);
}

// A settings file the player cannot read (another user's, or of mode 000): nothing was said, the wizard's notice
// was empty, and the update question came back again and again in one run, for every read and write failed before
// the choice was kept. The file is named once with its cause, the defaults serve, each choice reads back for the
// rest of the run, and the file is never written over. Root reads any mode, so as root the run becomes the user
// nobody in a process of its own, before another user's file.
TEST_F(settings, a_settings_file_that_cannot_be_read_is_named_once_read_as_defaults_and_never_written_over) {
    const QString folder = path("home") + QStringLiteral("/Tidewick");
    const QString file = folder + QStringLiteral("/Tidewick.ini");
    const QByteArray stored = "[Tidewick]\nLanguage=English\nOnlineUpdateStyle=Weekly\n";
    write_file(file, stored);
    const bool as_root = ::geteuid() == 0;
    const auto mode = [](const QString& f, mode_t m) { return ::chmod(QFile::encodeName(f).constData(), m); };
    if (as_root) {
        ASSERT_EQ(mode(file, 0600), 0);
        for (const QString& on_the_way : {dir.path(), path("home"), folder})
            ASSERT_EQ(mode(on_the_way, 0777), 0);
    } else {
        ASSERT_EQ(mode(file, 0), 0);
    }
    const auto play = [&] {
        set_settings_file(file);
        QStringList told;
        g_hooks.kit.show_warning = [&](const QString&, const QString& text) { told << text; };
        EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("Language"), QStringLiteral("none")), QStringLiteral("none"));
        EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("OnlineUpdateStyle"), {}), QString()) << "the question is asked";
        expect_error([] { save_setting(APP, SECTION, QStringLiteral("OnlineUpdateStyle"), QStringLiteral("Manual")); },
                     SETTINGS_SYSTEM_ERROR + SETTINGS_CODE_ACCESS_DENIED, "Could not open/create registry section");
        expect_error([] { save_setting(APP, SECTION, QStringLiteral("SimSpeed"), QStringLiteral("58")); },
                     SETTINGS_SYSTEM_ERROR + SETTINGS_CODE_ACCESS_DENIED, "Could not open/create registry section");
        for (int read = 0; read < 3; ++read) {
            EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("OnlineUpdateStyle"), {}), QStringLiteral("Manual"));
            EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("SimSpeed"), {}), QStringLiteral("58"));
        }
        g_hooks.kit.show_warning = nullptr;
        EXPECT_EQ(told, QStringList{QStringLiteral("The settings cannot be read from the file ") + file +
                                    QStringLiteral(": there is no permission to read this file. The game uses its defaults. "
                                                   "Choices made now are not kept, and the game asks for them again at its "
                                                   "next start.")});
    };
    if (!as_root) {
        play();
    } else {
        const pid_t child = ::fork();
        if (child == 0) {
            constexpr uid_t NOBODY = 65534;
            if (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0)
                ::_exit(77);
            // The child never returns into the runner: it would run the remaining tests a second time.
            try {
                play();
            } catch (...) {
                ADD_FAILURE() << "the run of the user nobody raised an error";
            }
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        if (WEXITSTATUS(status) == 77)
            GTEST_SKIP() << "root could not become the user nobody";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the run of the user nobody failed as printed above";
    }
    ASSERT_EQ(mode(file, 0600), 0);
    EXPECT_EQ(bytes_of(file), stored);
}

// A settings file with a value of the wrong type that cannot be written keeps that value: at every start the game
// said it was set back to its default, which it never was. Now the words say the file keeps it, once a run.
TEST_F(settings, a_wrong_value_in_a_file_that_cannot_be_written_is_told_as_kept_in_it_also_on_a_read_only_disk) {
    const QByteArray bad = "[Tidewick]\nAutoSave=@ByteArray(\\x1\\x2)\nLanguage=English\n";
    int made = 0;
    for (const auto way : {unwritable_file::way::immutable, unwritable_file::way::read_only_mode, unwritable_file::way::read_only_disk}) {
        SCOPED_TRACE(int(way));
        const QString file = path("kept") + QString::number(int(way)) + QStringLiteral("/Tidewick.ini");
        write_file(file, bad);
        const unwritable_file locked(file, way);
        if (locked.cause().isEmpty())
            continue;
        ++made;
        set_settings_file(file);
        QStringList told;
        g_hooks.kit.show_warning = [&](const QString&, const QString& text) { told << text; };
        for (int read = 0; read < 3; ++read) {
            EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("AutoSave"), QStringLiteral("d")), QStringLiteral("d"));
            EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("Language"), {}), QStringLiteral("English"));
        }
        g_hooks.kit.show_warning = nullptr;
        EXPECT_EQ(told, (QStringList{QStringLiteral("The settings cannot be stored in the file ") + file + QStringLiteral(": ") +
                                         locked.cause() +
                                         QStringLiteral(". Choices made now are not kept, and the game asks for them again at its next start."),
                                     QStringLiteral("The setting AutoSave in the settings file ") + file +
                                         QStringLiteral(" holds a value the game cannot use. The game uses its default; the file "
                                                        "cannot be written, so the value stays in it.")}));
        EXPECT_EQ(bytes_of(file), bad);
    }
    if (made == 0)
        GTEST_SKIP() << "root outside a mount namespace of its own, without the right to mark files immutable";
}

// A value written by hand with a comma outside quotes was read by Qt as a list, removed as a value the game cannot
// use, and the player's name was gone. It reads as the text its line holds, blanks and all, is never reset, and
// the next write keeps it, quoted.
TEST_F(settings, a_hand_written_value_with_a_comma_reads_as_the_text_it_is) {
    const struct {
        const char* line;
        const char* key;
        QString text;
    } cases[] = {
        {"PlayerName=Bob, Jr.", "PlayerName", QStringLiteral("Bob, Jr.")},
        {"HighScoreAddress=http://a.example/x, y", "HighScoreAddress", QStringLiteral("http://a.example/x, y")},
        {"Close=a,b", "Close", QStringLiteral("a,b")},
        {"Wide=  a ,  b  ", "Wide", QStringLiteral("a ,  b")},
        {"Three=Smith, Bob, Jr.", "Three", QStringLiteral("Smith, Bob, Jr.")},
        {"Trailing=a,", "Trailing", QStringLiteral("a,")},
        {"Escaped=tab\\there, line\\nbreak", "Escaped", QStringLiteral("tab\there, line\nbreak")},
        {"Quoted=\"a, b\", c", "Quoted", QStringLiteral("a, b, c")},
        {"At=@@home, away", "At", QStringLiteral("@home, away")},
        {"Player%20Name=M\xc3\xbcller, Jr.", "Player Name", QStringLiteral("M\u00fcller, Jr.")},
        {"Twice=first, one\nTwice=second, one", "Twice", QStringLiteral("second, one")},
    };
    QByteArray file = "[General]\nPlayerName=outside, the group\n[Tidewick]\n";
    for (const auto& c : cases)
        file += QByteArray(c.line) + '\n';
    write_file(settings_file(), file);
    QStringList told;
    g_hooks.kit.show_warning = [&](const QString&, const QString& text) { told << text; };
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases)
            EXPECT_EQ(get_setting(APP, SECTION, QString::fromUtf8(c.key), QStringLiteral("deleted")), c.text) << c.line;
        // The next write stores every other value as it reads.
        save_setting(APP, SECTION, QStringLiteral("SimSpeed"), QStringLiteral("58"));
    }
    g_hooks.kit.show_warning = nullptr;
    EXPECT_EQ(told.filter(settings_file()), QStringList{});
    EXPECT_TRUE(bytes_of(settings_file()).contains("PlayerName=\"Bob, Jr.\"\n")) << bytes_of(settings_file()).toStdString();
    QSettings written(settings_file(), QSettings::IniFormat);
    EXPECT_EQ(written.value(QStringLiteral("Tidewick/Close")), QVariant(QStringLiteral("a,b")));
}

// The text of a value as the file holds it is Qt's own reading wherever no comma makes a list: quotes, escapes,
// blanks, comments and lines carried on read alike.
TEST_F(settings, a_values_text_is_read_as_qt_reads_it_where_no_comma_splits_it) {
    const char* const lines[] = {
        "Plain=value",
        "Blanks=   inner  blanks   ",
        "Quoted=\"  kept blanks  \"",
        "Half=\"quoted\" then plain",
        "Escapes=\\a\\b\\f\\n\\r\\t\\v\\\"\\?\\'\\\\ end",
        "Hex=\\x41\\x42C",
        "Octal=\\101\\0102",
        "Dropped=a\\qb",
        "BlankAfter=x\\t  ",
        "Carried=one\\\ntwo",
        "QuotedBreak=\"one\ntwo\"",
        "Comment=value;comment",
        "Equals=a=b",
        "QuotedComma=\"a,b\"",
        "Empty=",
        "Unicode=\xc3\xa9t\xc3\xa9 \xe2\x82\xac",
        "Percent%25Key=p",
        "Wide%U00E9=w",
        "AtAt=@@at",
    };
    QByteArray file = "; a comment\n[Tidewick]\n";
    for (const char* line : lines)
        file += QByteArray(line) + '\n';
    write_file(settings_file(), file);
    QSettings qt(settings_file(), QSettings::IniFormat);
    qt.beginGroup(QStringLiteral("Tidewick"));
    ASSERT_EQ(qt.childKeys().size(), 19) << qt.childKeys().join(QLatin1Char('|')).toStdString();
    for (const QString& key : qt.childKeys()) {
        const QVariant value = qt.value(key);
        ASSERT_EQ(value.typeId(), QMetaType::QString) << key.toStdString();
        EXPECT_EQ(ini_text(file, QStringLiteral("Tidewick"), key), std::optional<QString>(value.toString())) << key.toStdString();
    }
    EXPECT_EQ(ini_text(file, QStringLiteral("Tidewick"), QStringLiteral("Missing")), std::nullopt);
    EXPECT_EQ(ini_text(file, QStringLiteral("Other"), QStringLiteral("Plain")), std::nullopt);
}

namespace {

// The time `file` was last written, in nanoseconds.
qint64 written_ns(const QString& file) {
    struct stat entry {};
    if (::lstat(QFile::encodeName(file).constData(), &entry) != 0)
        return -1;
    return qint64(entry.st_mtim.tv_sec) * 1'000'000'000LL + entry.st_mtim.tv_nsec;
}

void set_written_ns(const QString& file, qint64 ns) {
    const timespec times[2] = {{time_t(ns / 1'000'000'000LL), long(ns % 1'000'000'000LL)},
                               {time_t(ns / 1'000'000'000LL), long(ns % 1'000'000'000LL)}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// What a kill in the middle of Qt's rewrite of `file` leaves: the lock Qt took, naming a process that is gone, and
// the new copies written under it. A process of its own takes the lock, writes them and is killed.
void kill_in_a_rewrite(const QString& file, const QStringList& copies) {
    const pid_t child = ::fork();
    if (child == 0) {
        QLockFile rewrite(file + QStringLiteral(".lock"));
        if (!rewrite.tryLock(0))
            ::_exit(1);
        for (const QString& copy : copies) {
            QFile f(QFileInfo(file).absolutePath() + QLatin1Char('/') + copy);
            if (!f.open(QIODevice::WriteOnly) || f.write("[Tidewick]\nLanguage=Deutsch\n") < 0)
                ::_exit(1);
            f.close();
        }
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the rewrite was not killed: " << status;
    ASSERT_TRUE(QFile::exists(file + QStringLiteral(".lock")));
}

} // namespace

// Kills while Qt rewrote the settings left its new copies beside the file ("Tidewick.ini.AbCdEf"), which nothing
// removed; then the start removed them by their names alone, and with them the player's own copies of such names
// (Tidewick.ini.OldOne, .MyCopy, .BackUp), while some leftovers stayed. The first opening in a run removes what a
// killed rewrite left (its lock names a process that is gone, the copies were written under it), and nothing else:
// no copy written before the rewrite or long after it, no other name, no folder, no link or what it leads to, no
// copy of such a name with no rewrite's lock beside it, and not the copy of a rewrite another copy of the game is
// in the middle of (it holds Qt's lock).
TEST_F(settings, the_rewrites_leftover_copies_go_at_the_first_opening_and_nothing_else) {
    const QString folder = path("store");
    const QString file = folder + QStringLiteral("/Tidewick.ini");
    write_file(file, "[Tidewick]\nLanguage=English\n");
    const QStringList leftovers = {QStringLiteral("Tidewick.ini.AbCdEf"), QStringLiteral("Tidewick.ini.UBJIQJ"),
                                   QStringLiteral("Tidewick.ini.NTHSQE"), QStringLiteral("Tidewick.ini.qwerty"),
                                   QStringLiteral("Tidewick.ini.EarlyC"), QStringLiteral("Tidewick.ini.LinkdT")};
    // The player's copies, made before the rewrite.
    const QStringList players = {QStringLiteral("Tidewick.ini.OldOne"), QStringLiteral("Tidewick.ini.MyCopy"),
                                 QStringLiteral("Tidewick.ini.BackUp"), QStringLiteral("Tidewick.ini.backup"),
                                 QStringLiteral("Tidewick.ini.AbCdE"),  QStringLiteral("Tidewick.ini.AbCdEfG"),
                                 QStringLiteral("Tidewick.ini.Ab1dEf"), QStringLiteral("Other.ini.AbCdEf"),
                                 QStringLiteral("Tidewick.ini.damaged-20260101-120000"), QStringLiteral("Tidewick.iniXAbCdEf")};
    for (const QString& name : players)
        write_file(folder + QLatin1Char('/') + name, "[Tidewick]\nLanguage=Deutsch\n");
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("Tidewick.ini.FoLdEr")));
    write_file(path("target.ini"), "keep");
    ASSERT_TRUE(QFile::link(path("target.ini"), folder + QStringLiteral("/Tidewick.ini.LiNkEd")));
    kill_in_a_rewrite(file, leftovers);
    const qint64 taken = written_ns(file + QStringLiteral(".lock"));
    const qint64 hour = 3600'000'000'000LL;
    for (const QString& name : players)
        set_written_ns(folder + QLatin1Char('/') + name, taken - hour);
    set_written_ns(folder + QStringLiteral("/Tidewick.ini.LiNkEd"), taken + 1);
    set_written_ns(path("target.ini"), taken + 1);
    // A leftover the file system's clock put a little before the lock still goes.
    set_written_ns(folder + QStringLiteral("/Tidewick.ini.EarlyC"), taken - 500'000'000LL);
    // One with a second name elsewhere is no copy of the rewrite alone: it stays.
    ASSERT_TRUE(::link(QFile::encodeName(folder + QStringLiteral("/Tidewick.ini.LinkdT")).constData(),
                       QFile::encodeName(path("second_name.ini")).constData()) == 0);
    // A copy the player made a few minutes after the kill.
    write_file(folder + QStringLiteral("/Tidewick.ini.LaterC"), "[Tidewick]\nLanguage=English\n");
    set_written_ns(folder + QStringLiteral("/Tidewick.ini.LaterC"), taken + 2 * 60'000'000'000LL);

    set_settings_file(file);
    EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("Language"), {}), QStringLiteral("English"));
    QStringList expected = players + QStringList{QStringLiteral("Tidewick.ini"), QStringLiteral("Tidewick.ini.FoLdEr"),
                                                 QStringLiteral("Tidewick.ini.LiNkEd"), QStringLiteral("Tidewick.ini.LaterC"),
                                                 QStringLiteral("Tidewick.ini.LinkdT")};
    expected.sort();
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
              expected);
    EXPECT_EQ(bytes_of(path("target.ini")), QByteArray("keep"));

    // Copies of such names with no lock of a killed rewrite beside them: the game cannot tell them, and they stay.
    const QString untold = path("untold") + QStringLiteral("/Tidewick.ini");
    write_file(untold, "[Tidewick]\n");
    write_file(untold + QStringLiteral(".QwErTy"), "[Tidewick]\nLanguage=Deutsch\n");
    write_file(untold + QStringLiteral(".MyCopy"), "[Tidewick]\nLanguage=Deutsch\n");
    set_settings_file(untold);
    EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("Language"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_TRUE(QFile::exists(untold + QStringLiteral(".QwErTy")));
    EXPECT_TRUE(QFile::exists(untold + QStringLiteral(".MyCopy")));

    // Another copy of the game holds the lock of its rewrite: its copy stays.
    const QString busy = path("busy") + QStringLiteral("/Tidewick.ini");
    write_file(busy, "[Tidewick]\n");
    write_file(busy + QStringLiteral(".XyZxYz"), "in the middle of a rewrite");
    QLockFile rewrite(busy + QStringLiteral(".lock"));
    ASSERT_TRUE(rewrite.tryLock(0));
    set_settings_file(busy);
    EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("Language"), QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_TRUE(QFile::exists(busy + QStringLiteral(".XyZxYz")));
}

// The clean-up deleted a player's Tidewick.ini.BackUp and a copy Tidewick.ini.ABcdEF made by hand 10 s after a killed
// rewrite left its lock, since both were written within a minute of it. A rewrite writes its copy moments after
// taking the lock, and the game tells its own by that: a copy made seconds later stays, and so does one that keeps
// the time of the file it copies ("cp -p"), for the system marks when it was made.
TEST_F(settings, copies_made_seconds_after_a_killed_rewrite_stay) {
    const QString file = path("store") + QStringLiteral("/Tidewick.ini");
    write_file(file, "[Tidewick]\nLanguage=English\n");
    kill_in_a_rewrite(file, {});
    // The rewrite was killed 10 s ago.
    const QString lock = file + QStringLiteral(".lock");
    const qint64 taken = written_ns(lock) - 10'000'000'000LL;
    set_written_ns(lock, taken);
    const QStringList copies = {QStringLiteral("Tidewick.ini.BackUp"), QStringLiteral("Tidewick.ini.ABcdEF"),
                                QStringLiteral("Tidewick.ini.KeptTm")};
    for (const QString& copy : copies)
        write_file(file.section(QLatin1Char('/'), 0, -2) + QLatin1Char('/') + copy, "[Tidewick]\nLanguage=English\n");
    set_written_ns(file + QStringLiteral(".KeptTm"), taken + 1'000'000);

    set_settings_file(file);
    EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("Language"), {}), QStringLiteral("English"));
    for (const QString& copy : copies)
        EXPECT_EQ(bytes_of(file.section(QLatin1Char('/'), 0, -2) + QLatin1Char('/') + copy), QByteArray("[Tidewick]\nLanguage=English\n"))
            << copy.toStdString();
}
