// The settings store: values read back exactly, missing ones give the default, failures carry their numbers.
#include "core/settings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/qt_print.h"

#include <functional>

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
    EXPECT_EQ(get_setting(APP, SECTION, QStringLiteral("Language"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST_F(settings, a_damaged_store_is_reported_and_kept) {
    // Each store is opened here for the first time: QSettings reports a damaged file when it reads it.
    const QByteArray damaged = "[Tidewick\nLanguage=English\n";
    for (const char* name : {"for_save.ini", "for_get.ini"}) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    set_settings_file(path("for_save.ini"));
    expect_error([] { save_setting(APP, SECTION, QStringLiteral("Language"), QStringLiteral("Deutsch")); },
                 SETTINGS_SYSTEM_ERROR + SETTINGS_CODE_INVALID_DATA, "Could not open/create registry section");
    QFile kept(path("for_save.ini"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);

    set_settings_file(path("for_get.ini"));
    expect_error([] { get_setting(APP, SECTION, QStringLiteral("Language"), {}); },
                 SETTINGS_SYSTEM_ERROR + SETTINGS_CODE_INVALID_DATA, "Could not open registry section");
}

TEST_F(settings, a_value_that_is_no_text_is_refused) {
    QFile file(path("settings.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Tidewick]\nBinary=@ByteArray(\\x1\\x2)\nList=a, b\n");
    file.close();
    expect_error([] { get_setting(APP, SECTION, QStringLiteral("Binary"), {}); },
                 SETTINGS_SYSTEM_ERROR + SETTINGS_TYPE_BINARY, "Registry data not a string");
    expect_error([] { get_setting(APP, SECTION, QStringLiteral("List"), {}); },
                 SETTINGS_SYSTEM_ERROR + SETTINGS_TYPE_NONE, "Registry data not a string");
}
