// Ship categories from the five fields of a ship type, and the company colours.
#include "tests/worldmap/map_fixture.h"
#include "worldmap/company_colour.h"
#include "worldmap/ship_category.h"

namespace {

// Checks how a ship type's texts and length become a category, how a ship slot or negative number
// reaches that category, and how a company index becomes a colour. Each table row is appended as a
// new ship type and looked up by the index that add_ship_type returns, so rows do not disturb each
// other. The lookups read the global arrays that the fixture fills, so a type has to be added
// before a ship or number can refer to it.
struct category_case {
    const char* kategorie;
    const char* sub;
    // The limit for a large tanker is inclusive: with crude oil, 300 is large and 299.9 is not.
    double laenge;
    // Searched for a word inside the text: "st4 submarine" still counts as a submarine.
    const char* flags;
    const char* special;
    int16_t category;
};

// The first row that matches decides.
const category_case CATEGORY_CASES[] = {
    {"CARGO", "CONTAINER", 200, "", "", SHIP_CATEGORY_CONTAINER},
    {"CARGO", "CARGO", 150, "", "", SHIP_CATEGORY_CARGO},
    {"SPECIAL", "FERRY", 150, "roro", "cars", SHIP_CATEGORY_CARGO},
    {"SPECIAL", "CARGO", 150, "st4 submarine", "", SHIP_CATEGORY_SUBMARINE},
    {"CARGO", "CARGO", 150, "submarine", "", SHIP_CATEGORY_SUBMARINE},
    {"CARGO", "CONTAINER", 150, "submarine", "", SHIP_CATEGORY_CONTAINER},
    {"CARGO", "CONTAINER", 150, "icebreaking surface", "", SHIP_CATEGORY_SURFACE},
    {"CARGO", "CARGO", 150, "surface submarine", "", SHIP_CATEGORY_SURFACE},
    {"WHATEVER", "X", 10, "surface", "", SHIP_CATEGORY_SURFACE},
    {"SPECIAL", "TANKER", 300, "", "liquified gas", SHIP_CATEGORY_GAS_TANKER},
    {"SPECIAL", "TANKER", 300, "", "crude oil", SHIP_CATEGORY_LARGE_TANKER},
    {"SPECIAL", "TANKER", 299.9, "", "crude oil", SHIP_CATEGORY_TANKER},
    {"SPECIAL", "TANKER", 120, "submarine", "", SHIP_CATEGORY_TANKER},
    {"SPECIAL", "TANKER", 120, "", "Liquified gas", SHIP_CATEGORY_TANKER},
    {"LINERS", "FERRY", 120, "", "", SHIP_CATEGORY_LINER},
    {"LINERS", "CONTAINER", 120, "", "", SHIP_CATEGORY_LINER},
    {"Cargo", "CONTAINER", 120, "", "", SHIP_CATEGORY_OTHER},
    {"TANKER", "TANKER", 320, "", "crude oil", SHIP_CATEGORY_OTHER},
    {"", "", 0, "", "", SHIP_CATEGORY_OTHER},
    {"CARGO", "CARGO", 150, "Surface", "", SHIP_CATEGORY_CARGO},
};

} // namespace

// The order of the rules shows where two could apply. "surface" beats both "submarine" and
// CONTAINER, CONTAINER beats "submarine", and liquified gas beats the length limit at 300.
TEST_F(map_world, ship_categories_follow_the_first_matching_rule_with_exact_letter_case) {
    for (const category_case& c : CATEGORY_CASES) {
        const int32_t t = add_ship_type(QString::fromUtf8(c.kategorie), QString::fromUtf8(c.sub), c.laenge,
                                        QString::fromUtf8(c.flags), QString::fromUtf8(c.special));
        EXPECT_EQ(get_shipinfoart(t), c.category)
            << c.kategorie << " / " << c.sub << " / " << c.laenge << " / " << c.flags << " / " << c.special;
    }
}

TEST_F(map_world, a_ship_slot_or_a_negative_type_number_gives_the_category_of_its_type) {
    // These take numbers 0 to 3. A negative number n stands for type -n - 1, so -5 reaches type 4
    // and -1 reaches type 0.
    for (int i = 0; i < 4; ++i)
        add_ship_type(QStringLiteral("CARGO"), QStringLiteral("CONTAINER"));
    add_ship_type(QStringLiteral("LINERS"), QStringLiteral("PASSENGERS")); // type 4
    const int32_t ship = add_ship(0, 10, 10, 4);
    EXPECT_EQ(get_shipartdraw(-5), SHIP_CATEGORY_LINER);
    EXPECT_EQ(get_shipartdraw(-1), SHIP_CATEGORY_CONTAINER);
    EXPECT_EQ(get_shipartdraw(ship), SHIP_CATEGORY_LINER);
}

TEST_F(map_world, a_type_or_slot_outside_its_array_fails_with_an_index_error) {
    add_ship_type(QStringLiteral("CARGO"), QStringLiteral("CONTAINER"));
    EXPECT_THROW(get_shipinfoart(-1), std::out_of_range);
    // The bound tested is the array's size, not the count of types added.
    EXPECT_THROW(get_shipinfoart(int32_t(g_shiptypes.size())), std::out_of_range);
    EXPECT_THROW(get_shipartdraw(0), std::out_of_range); // no ship yet
    EXPECT_THROW(get_shipartdraw(-1000), std::out_of_range);
    // Negating INT32_MIN does not fit in 32 bits, yet the call must still end in the index error.
    EXPECT_THROW(get_shipartdraw(INT32_MIN), std::out_of_range);
    // Slot 0 now exists, so the same call fails on the ship's type 999 instead.
    add_ship(0, 0, 0, 999);
    EXPECT_THROW(get_shipartdraw(0), std::out_of_range);
}

TEST(company_colours, each_index_has_its_colour_and_every_other_index_is_white) {
    const struct {
        int16_t art;
        int32_t r, g, b;
    } table[] = {
        {0, 192, 192, 192}, {1, 255, 0, 0},   {2, 0, 255, 0},     {3, 255, 255, 0},   {4, 0, 0, 255},
        {5, 255, 0, 255},   {6, 0, 255, 255}, {7, 255, 165, 0},   {8, 255, 0, 128},   {9, 255, 255, 255},
        {10, 255, 255, 255}, {12, 255, 255, 255}, {-1, 255, 255, 255}, {INT16_MIN, 255, 255, 255},
    };
    for (const auto& row : table) {
        // No row expects -1, so an output left unwritten shows up as a mismatch.
        int32_t r = -1, g = -1, b = -1;
        get_rgbuser(row.art, r, g, b);
        EXPECT_EQ(r, row.r) << row.art;
        EXPECT_EQ(g, row.g) << row.art;
        EXPECT_EQ(b, row.b) << row.art;
        EXPECT_EQ(get_coloruser(row.art), game_colour(row.r + 256 * row.g + 65536 * row.b)) << row.art;
    }
    // Plain numbers pin the packing, red in the lowest byte, without going through game_colour.
    EXPECT_EQ(get_coloruser(1), 255u);
    EXPECT_EQ(get_coloruser(9), 16777215u);
    EXPECT_EQ(get_coloruser(12), 16777215u);
    EXPECT_EQ(get_coloruser(-1), 16777215u);
    EXPECT_EQ(get_coloruser(0), 192u + 256u * 192u + 65536u * 192u);
}
