// The start-up's rules: data folder, edition, repair start, intro film, fonts and the version lines.
#include "newgame/startup_checks.h"
#include "newgame/version_line.h"
#include "platform/library_binding.h"
#include "platform/util.h"
#include "tests/startup/startup_fixture.h"

#include "tests/support/qt_print.h"

// Checks the start-up's decisions mostly as plain functions from input to result: folder to data
// folder, arguments to repair start, screen resolution to font warning, version to text. The tests
// on the startup_world fixture need files or globals, so they write probe files into a temporary
// data folder and read the globals afterwards. One test points the routing library at an empty
// folder and has to put the real folder back for whatever runs later.
TEST(data_folder, bin_gives_the_parent_vbprog2021_the_sibling_cdrom2021_anything_else_itself) {
    // The last folder is compared as a whole name, ignoring letter case and a closing slash:
    // binary and cabin contain bin but stay as they are.
    const struct {
        const char* program_folder;
        const char* data_folder;
    } cases[] = {
        {"/opt/Tidewick/bin", "/opt/Tidewick"},
        {"/opt/Tidewick/bin/", "/opt/Tidewick"},
        {"/opt/Tidewick/BIN", "/opt/Tidewick"},
        {"/opt/Tidewick/vbprog2021", "/opt/Tidewick/cdrom2021"},
        {"/opt/Tidewick/VBProg2021/", "/opt/Tidewick/cdrom2021"},
        {"/opt/Tidewick", "/opt/Tidewick"},
        {"/opt/Tidewick/binary", "/opt/Tidewick/binary"},
        {"/opt/cabin", "/opt/cabin"},
        {"/opt/Games/Tidewick QZT/bin", "/opt/Games/Tidewick QZT"}, // letter case and blanks kept
        {"/opt/bin/game", "/opt/bin/game"},                           // only the last folder counts
        {"/bin", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(data_folder_of(QString::fromUtf8(c.program_folder)), QString::fromUtf8(c.data_folder)) << c.program_folder;
}

// Each argument is searched on its own, so re and cov side by side do not add up to a match, while
// recover.txt does match as it contains the word.
TEST(repair_start, recov_anywhere_in_any_letter_case) {
    const struct {
        QStringList arguments;
        bool repair;
    } cases[] = {
        {{}, false},
        {{QStringLiteral("recov")}, true},
        {{QStringLiteral("RECOV")}, true},
        {{QStringLiteral("-x"), QStringLiteral("/doRecovery")}, true},
        {{QStringLiteral("re"), QStringLiteral("cov")}, false},
        {{QStringLiteral("recover.txt")}, true},
        {{QStringLiteral("reco")}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_repair_start(c.arguments), c.repair) << c.arguments.join(QLatin1Char(' ')).toStdString();
}

TEST(large_fonts, twelve_or_fewer_units_per_pixel_on_either_axis_warn) {
    EXPECT_FALSE(font_warning_needed(15, 15));
    EXPECT_FALSE(font_warning_needed(13, 13));
    EXPECT_TRUE(font_warning_needed(12, 15));
    EXPECT_TRUE(font_warning_needed(15, 12));
    EXPECT_TRUE(font_warning_needed(10, 10));
    // An inch has 1440 twips, so 96 dpi gives 1440 / 96 = 15 and 120 dpi gives 12, the first value
    // that warns.
    EXPECT_EQ(twips_per_pixel_of(96), 15);
    EXPECT_EQ(twips_per_pixel_of(120), 12);
    EXPECT_EQ(twips_per_pixel_of(144), 10);
    // 1440 / 115.2 is 12.5. Rounding halves upwards would give 13, and the warning would be
    // missed.
    EXPECT_EQ(twips_per_pixel_of(115.2), 12); // 12.5 rounds to the even 12
    EXPECT_EQ(twips_per_pixel_of(0), 15);    // a screen that reports nothing counts as 96 dpi
}

TEST(version_lines, system_version_build_date_and_the_library_in_hexadecimal) {
    EXPECT_EQ(version_line(QStringLiteral("Debian 12")), QStringLiteral("OS:Debian 12, TWK: 2.1.2 built:31.03.2021"));
    // 274 is 1 * 256 + 1 * 16 + 2, hence 112 in hexadecimal.
    EXPECT_EQ(version_line(QStringLiteral("Debian 12"), 274), QStringLiteral("OS:Debian 12, TWK: 2.1.2 built:31.03.2021 dll:112"));
    // A version of 0 is still printed; the dll part is left out only when no version is passed.
    EXPECT_EQ(version_line(QStringLiteral("X"), 0), QStringLiteral("OS:X, TWK: 2.1.2 built:31.03.2021 dll:0"));
    EXPECT_EQ(version_hex(0xABC), QStringLiteral("ABC"));
    EXPECT_EQ(status_text(QStringLiteral("line"), QStringLiteral("loading files...")),
              QStringLiteral("line\r\nloading files..."));
    EXPECT_EQ(loading_status(QStringLiteral("loading freights...")),
              QStringLiteral("2.1.2 built:31.03.2021\r\nloading freights..."));
}

TEST(version_lines, the_library_is_asked_and_its_absence_reported) {
    ASSERT_TRUE(routing_library_version().has_value());
    EXPECT_EQ(*routing_library_version(), 274);
    QTemporaryDir empty;
    // Unloaded before the folder changes, so that the next question has to look for the library
    // again instead of using the one already bound.
    velrout2_library().unload();
    bound_library::set_folder(empty.path().toStdString());
    EXPECT_FALSE(routing_library_version().has_value());
    // Puts the real folder back, since this setting is shared by the whole process, and the last
    // check proves that the library is found again.
    velrout2_library().unload();
    bound_library::set_folder(TWK_BIN_DIR);
    EXPECT_EQ(routing_library_version().value_or(0), 274);
}

using startup_rules = startup_world;

TEST_F(startup_rules, the_halvard_probe_names_the_edition) {
    detect_edition();
    EXPECT_EQ(g_game_title, QStringLiteral("Tidewick QZT"));
    EXPECT_EQ(g_edition_halvard, 0);
    write(QStringLiteral("Halvard_Adds/flash/TWKINTRO.swf"), {}); // an empty probe counts; case does not
    // Set to -1 beforehand, so the zeros below show that the detection itself clears the other two
    // editions.
    g_edition_brisane = g_edition_ostvik = -1;
    detect_edition();
    EXPECT_EQ(g_game_title, QStringLiteral("Tidewick QZT - Halvard Edition"));
    EXPECT_EQ(g_edition_halvard, -1);
    EXPECT_EQ(g_edition_brisane, 0);
    EXPECT_EQ(g_edition_ostvik, 0);
}

TEST_F(startup_rules, the_intro_film_is_looked_for_under_the_data_folder) {
    EXPECT_FALSE(intro_film_present());
    EXPECT_EQ(intro_missing_message(QStringLiteral("/opt/Tidewick")),
              QStringLiteral("Cannot find twkqzt-d2021-cs5.avi in /opt/Tidewick/anim2021 - check your installation."));
    // The fixture's default content is a single x, so only the presence of the film is tested, not
    // whether it can be played.
    write(QStringLiteral("anim2021/twkqzt-d2021-cs5.avi"));
    EXPECT_TRUE(intro_film_present());
}

TEST_F(startup_rules, start_values_and_the_program_digest) {
    // Moved away from 1 first, otherwise the checks below would pass without any reset.
    glob_konjunktur_mul = 3;
    glob_skonjunktur = 0.5;
    set_start_values();
    EXPECT_EQ(glob_konjunktur_mul, 1.0);
    EXPECT_EQ(glob_skonjunktur, 1.0);
    EXPECT_EQ(xatxt, 337);
    // Allows five seconds either way, because the clock moves on between setting the date and
    // reading it here.
    EXPECT_LE(qAbs(startedate.secsTo(QDateTime::currentDateTime())), 5);
    write(QStringLiteral("twkqzt"), QByteArray("abc"));
    // This is the well-known MD5 value of the text abc.
    EXPECT_EQ(digest_file(dir.filePath(QStringLiteral("twkqzt"))), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    // A file that cannot be read gives an empty string, not the digest of empty data.
    EXPECT_EQ(digest_file(dir.filePath(QStringLiteral("missing"))), QString());
}
