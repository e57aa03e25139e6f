// The wizard's start settings in the settings store, and the notice by language.
#include "newgame/wizard_settings.h"

#include "newgame_fixture.h"

#include <QFile>

using wizard_settings = newgame_test;

namespace {

QString stored(const char* key) {
    return get_setting(QStringLiteral("Twk QZT"), QStringLiteral("1"), QString::fromLatin1(key), QStringLiteral("<none>"));
}
void store(const char* key, const char* value) {
    save_setting(QStringLiteral("Twk QZT"), QStringLiteral("1"), QString::fromLatin1(key), QString::fromLatin1(value));
}

// The controls as the wizard's form makes them.
clock_options fresh_controls() {
    // The fields are set by hand so that the tests compare against known values and do not lean on
    // the defaults of clock_options.
    clock_options c;
    c.autosave = true;
    c.autosave_name = QStringLiteral("untitled");
    c.append_date = false;
    c.autosave_period = 0;
    c.slow_refresh = false;
    return c;
}

} // namespace

TEST_F(wizard_settings, with_nothing_stored_the_controls_keep_their_first_state) {
    clock_options c = fresh_controls();
    // Unticked on purpose, against the form's first state: the box can then only end up ticked if
    // read_start_settings sets it. The other four fields just have to stay as they were.
    c.autosave = false;
    read_start_settings(c);
    EXPECT_TRUE(c.autosave) << "a missing AutoSave ticks the box";
    EXPECT_EQ(c.autosave_name, QStringLiteral("untitled"));
    EXPECT_FALSE(c.append_date);
    EXPECT_EQ(c.autosave_period, 0);
    EXPECT_FALSE(c.slow_refresh);
}

TEST_F(wizard_settings, stored_values_are_applied_and_unexpected_ones_leave_their_control) {
    store("AutoSave", "false");
    store("AutoSaveName", "voyage");
    store("AutoAppend", "true");
    store("AutoSaveOption", "2");
    store("MapSlowModus", "true");
    clock_options c = fresh_controls();
    read_start_settings(c);
    EXPECT_FALSE(c.autosave);
    EXPECT_EQ(c.autosave_name, QStringLiteral("voyage"));
    EXPECT_TRUE(c.append_date);
    EXPECT_EQ(c.autosave_period, 2);
    EXPECT_TRUE(c.slow_refresh);

    // The second round reads into the same c, so what the first round applied shows which controls
    // are left alone: the name stays "voyage" and not "untitled", the interval 2 and not 0.
    // AutoSave and AutoAppend do change, from false to true and from true to false.
    store("AutoSave", "no");
    store("AutoSaveName", "");
    store("AutoAppend", "TRUE");
    store("AutoSaveOption", "3");
    store("MapSlowModus", "yes");
    read_start_settings(c);
    EXPECT_TRUE(c.autosave) << "only \"false\" unticks";
    EXPECT_EQ(c.autosave_name, QStringLiteral("voyage")) << "an empty name leaves the text";
    EXPECT_FALSE(c.append_date) << "only \"true\" ticks";
    EXPECT_EQ(c.autosave_period, 2) << "\"3\" leaves the interval";
    EXPECT_TRUE(c.slow_refresh) << "\"yes\" leaves the box";
    // The box is still ticked from the first round, so only this value can untick it.
    store("MapSlowModus", "false");
    read_start_settings(c);
    EXPECT_FALSE(c.slow_refresh);
}

// "AutoSaveOption=abc" left the buttons as they were without a word, and stayed in the file for every start: the
// buttons still stay, the value is removed from the file and the player told once.
TEST_F(wizard_settings, an_interval_that_is_no_choice_is_reset_and_told_once) {
    store("AutoSaveOption", "abc");
    // A good value beside the bad one shows that the rest of the settings are still applied.
    store("AutoSaveName", "voyage");
    QStringList told;
    g_hooks.kit.show_warning = [&](const QString&, const QString& text) { told << text; };
    // Each pass stands for one start of the game. The first finds "abc", gives the notice and
    // removes the key; the second finds no key and has to stay silent.
    for (int start = 0; start < 2; ++start) {
        clock_options c = fresh_controls();
        // 1 and not the fresh 0, so that a fall back to the first button would be noticed.
        c.autosave_period = 1;
        read_start_settings(c);
        EXPECT_EQ(c.autosave_period, 1) << "the buttons stay as they are";
        EXPECT_EQ(c.autosave_name, QStringLiteral("voyage"));
    }
    EXPECT_EQ(stored("AutoSaveOption"), QStringLiteral("<none>"));
    // A notice an earlier test left for want of a box comes first.
    told = told.filter(settings_file());
    // Comparing the whole list also checks the count: a notice from the second pass would make it
    // two entries long.
    EXPECT_EQ(told, QStringList{QStringLiteral("The setting AutoSaveOption in the settings file ") + settings_file() +
                                QStringLiteral(" held a value the game cannot use. It was set back to its default.")});
    QFile file(settings_file());
    // Has to stop the test on failure, since an unopened file reads as empty and the check below
    // would then pass without proving anything.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("AutoSaveOption"));
}

TEST_F(wizard_settings, leaving_writes_all_five_and_the_next_start_reads_them_back) {
    clock_options c = fresh_controls();
    c.append_date = true;
    c.autosave_name.clear();
    c.autosave_period = 1;
    write_start_settings(c);
    EXPECT_EQ(stored("AutoSave"), QStringLiteral("true"));
    EXPECT_EQ(stored("AutoSaveName"), QString()) << "written also when empty";
    EXPECT_EQ(stored("AutoAppend"), QStringLiteral("true"));
    EXPECT_EQ(stored("AutoSaveOption"), QStringLiteral("1"));
    EXPECT_EQ(stored("MapSlowModus"), QStringLiteral("false"));

    // This write goes over the values of the first one. The "1" still found afterwards shows that
    // the interval was skipped, and AutoSave turning to "false" shows that the write took place.
    c.autosave_period = NO_AUTOSAVE_PERIOD;
    c.autosave = false;
    write_start_settings(c);
    EXPECT_EQ(stored("AutoSaveOption"), QStringLiteral("1")) << "no interval selected writes nothing";
    EXPECT_EQ(stored("AutoSave"), QStringLiteral("false"));

    // Fresh controls have no date and interval 0, so the true and the 1 below must come from the
    // store.
    clock_options next = fresh_controls();
    read_start_settings(next);
    EXPECT_TRUE(next.append_date);
    EXPECT_EQ(next.autosave_period, 1);
}

TEST_F(wizard_settings, the_notice_follows_the_language_setting_english_for_any_other) {
    const QString english = wizard_notice(QString());
    // Only the beginning is compared; the wording after "In addition to this" can change without
    // failing here.
    EXPECT_TRUE(english.startsWith(QStringLiteral(
        "The commercial data of the game (cost per day etc.) are close to real values, but are intended only for private "
        "use and not for commercial purpose.\r\n\r\nSame applies for geographic data, like harbour information, routing "
        "information, distances and positions which are not intended to be used for navigation, planning and usage for "
        "the real shipping business.\r\n\r\nIn addition to this")));
    EXPECT_EQ(wizard_notice(QStringLiteral("English")), english);
    EXPECT_EQ(wizard_notice(QStringLiteral("Klingon")), english);
    // Differs only in its first letter from the "Deutsch" below, which does get its own text.
    EXPECT_EQ(wizard_notice(QStringLiteral("deutsch")), english) << "names compare exactly";
    for (const QString& language : {QStringLiteral("Deutsch"), QString::fromUtf8("Türkçe"), QStringLiteral("Nederlands")}) {
        const QString notice = wizard_notice(language);
        EXPECT_NE(notice, english) << language.toStdString();
        // Two blank lines make three paragraphs. The breaks must be "\r\n", as a text with bare
        // "\n" would count 0.
        EXPECT_EQ(notice.count(QStringLiteral("\r\n\r\n")), 2) << language.toStdString();
    }
}
