// Texts put together for the player: one blank between words, a plural that agrees with its number, thousands
// grouped in every count, on the shipped English texts.
#include "core/language.h"
#include "core/player_text.h"

#include <gtest/gtest.h>

#include "tests/support/qt_print.h"

namespace {

class player_text : public ::testing::Test {
protected:
    void SetUp() override {
        const QString english = QStringLiteral(TWK_SOURCE_DIR "/data/language/lcode0.txt");
        load_language_texts(english, english);
    }
    void TearDown() override { reset_text_table(); }
};

} // namespace

// The texts players met with two blanks, none, or a plural that did not agree, as the helpers now put them.
TEST_F(player_text, words_are_one_blank_apart_and_counts_agree_with_their_unit) {
    struct row {
        QString made, expected;
    };
    const row rows[] = {
        {join_words({get_text("fr_infofr1c"), count_words(8, "fr_infofr2day")}), "is overdue by 8 days."},
        {join_words({get_text("fr_infofr1c"), count_words(1, "fr_infofr2day")}), "is overdue by 1 day."},
        {count_words(13, "fr_infofr2day"), "13 days."},
        {count_words(1, "main_we1b"), "1 day at sea."},
        {count_words(2, "main_we1b"), "2 days at sea."},
        {count_words(1, "k_super2c"), "1 day"},
        {count_words(0, "k_super2c"), "0 days"},
        {count_words(1250, "k_super2c"), "1,250 days"},
        {count_words(1, "k_super2c", "#0.0"), "1.0 days"},
        {count_words(1, "en_sberth1e"), "1 day."},
        {join_words({get_text("as_str4"), count_text(286), "t"}), "Fuel left on arrival: 286 t"},
        {join_words({"Attention:  page might not be  available"}), "Attention: page might not be available"},
        {join_words({"", "  a ", "\t", "b"}), "a b"},
        {join_words({"first line\r\n", "second"}), "first line\r\nsecond"},
        {count_text(651000), "651,000"},
        {count_text(5200000), "5,200,000"},
        {count_text(13000), "13,000"},
        {count_text(950), "950"},
    };
    for (const row& r : rows)
        EXPECT_EQ(r.made, r.expected);
    // A unit without a singular of its own keeps its one text.
    EXPECT_EQ(count_words(1, "wo_del6b"), "1 " + get_text("wo_del6b"));
}
