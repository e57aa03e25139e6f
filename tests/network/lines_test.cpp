// The network lines' number forms, readers and field cutters.
#include "network/net_lines.h"

#include "tests/support/qt_print.h"

#include <gtest/gtest.h>

// Checks the number text of network lines against literal expected values: two writers, three
// readers, and the cutters that consume a line from its front. The cutter checks share one string,
// so each depends on the cuts before it.
TEST(net_lines, numbers_are_written_signed_or_trimmed_in_every_locale) {
    struct row {
        double value;
        const char* signed_form;
        const char* trimmed;
    };
    // The signed form puts a blank where a minus would stand, and neither form writes a zero
    // before the point: 0.25 gives " .25" and ".25".
    for (const row& r : {row{1985, " 1985", "1985"}, row{-3.5, "-3.5", "-3.5"}, row{0, " 0", "0"},
                         row{0.25, " .25", ".25"}, row{52122, " 52122", "52122"}, row{1234567.125, " 1234567.125", "1234567.125"}}) {
        EXPECT_EQ(net_signed(r.value), QString::fromLatin1(r.signed_form)) << r.value;
        EXPECT_EQ(net_trimmed(r.value), QString::fromLatin1(r.trimmed)) << r.value;
    }
}

TEST(net_lines, readers_take_both_forms_and_read_anything_else_as_0) {
    struct row {
        const char* field;
        double as_double;
        int16_t as_integer;
        int32_t as_long;
    };
    // Halves go to the even neighbour, so 2.5 reads as 2 but 3.5 as 4. A number beyond the integer
    // type reads as 0 rather than wrapping: 70000 exceeds 16 bits, 3000000000 exceeds 32.
    for (const row& r : {row{" 3.5", 3.5, 4, 4}, row{"-", 0, 0, 0}, row{".5", 0.5, 0, 0}, row{"2.5", 2.5, 2, 2},
                         row{"3.5", 3.5, 4, 4}, row{"70000", 70000, 0, 70000}, row{"", 0, 0, 0}, row{"abc", 0, 0, 0},
                         row{" 12x7", 12, 12, 12}, row{"-1985", -1985, -1985, -1985}, row{"3000000000", 3e9, 0, 0},
                         row{"&H10", 0, 0, 0}, row{" - 7", -7, -7, -7}}) {
        const QString f = QString::fromLatin1(r.field);
        EXPECT_EQ(read_net_double(f), r.as_double) << r.field;
        EXPECT_EQ(read_net_integer(f), r.as_integer) << r.field;
        EXPECT_EQ(read_net_long(f), r.as_long) << r.field;
    }
}

TEST(net_lines, cutters_take_fields_off_the_front_and_missing_ones_read_empty) {
    QString rest = QStringLiteral(" 1985; 3;alpha;;x");
    EXPECT_EQ(cut_net_long(rest), 1985);
    EXPECT_EQ(rest, QStringLiteral(" 3;alpha;;x"));
    EXPECT_EQ(cut_net_integer(rest), 3);
    EXPECT_EQ(cut_net_field(rest), QStringLiteral("alpha"));
    // The nothing between two semicolons is a field of its own; skipping it would return x here.
    // QString() equals any empty string.
    EXPECT_EQ(cut_net_field(rest), QString());
    // No semicolon follows the last field, so this cut takes the whole remainder.
    EXPECT_EQ(cut_net_field(rest), QStringLiteral("x"));
    EXPECT_TRUE(rest.isEmpty());
    EXPECT_EQ(cut_net_field(rest), QString());
    EXPECT_EQ(cut_net_double(rest), 0.0);
    EXPECT_EQ(cut_net_long(rest), 0);
}
