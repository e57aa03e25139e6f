// Berth counts from the harbours' layout files, and the sequential reading they rest on.
#include "catalogue_fixture.h"

#include "core/goods_catalogue.h"
#include "core/harbour_berths.h"
#include "core/harbour_catalogue.h"
#include "core/list_input.h"

// Berth counts are first checked end to end: the catalogues are loaded and each harbour's count
// and limit are read from the global table. Goods are loaded before harbours. The later tests take
// the steps apart: counting blocks in a layout text, building the list of paths where a layout may
// lie, and reading numbers and lines in sequence from one input.
TEST_F(catalogue_test, each_harbour_counts_the_berths_of_its_first_layout_file) {
    load_goods(0);
    load_harbours(0);
    const struct { int harbour; int16_t count; double limit; const char* why; } cases[] = {
        {0, 3, 240, "town1.ply: berths 180, 240, 95; \" berth\" and \"Berth\" open no block"},
        {1, 2, 300, "Hamburg.png: user_addons\\harbors\\Hamburg.ply"},
        {2, DEFAULT_BERTH_COUNT, NO_BERTH_LIMIT, "no layout file: 14 berths of no limit"},
        {3, 0, 0, "atown4.ply without a berth block"},
        {4, DEFAULT_BERTH_COUNT, NO_BERTH_LIMIT, "a picture name with separators is not a path"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(g_harbours[c.harbour].berth_count, c.count) << c.why;
        EXPECT_EQ(g_harbours[c.harbour].berth_limit, c.limit) << c.why;
    }
}

TEST_F(catalogue_test, more_than_299_berth_blocks_count_as_299) {
    const QString world = use_world_copy();
    // Harbour index 2 reads town3.ply, since the file numbers start at 1. The text opens 350
    // blocks, above the cap of 299, and each has 100 as its first number after Cargo, so the limit
    // stays 100.
    write_bytes(world + "/harbors/shapes/town3.ply", "layout\r\n" + QByteArray("berth\r\n0,0\r\n1,1\r\nCargo\r\n100,1\r\n").repeated(350));
    load_goods(0);
    load_harbours(0);
    EXPECT_EQ(g_harbours[2].berth_count, MAX_BERTH_COUNT);
    EXPECT_EQ(g_harbours[2].berth_limit, 100);
}

TEST(berth_blocks, a_read_error_ends_the_count_after_its_block) {
    // A block counts as soon as its opening line is met, so a failed read inside it still leaves
    // it in the count but ends the search. With abc the count is 1 and best stays 0, and the later
    // block with 240 is never reached.
    const struct { const char* text; int32_t count; double best; } cases[] = {
        {"berth\n1,2\n3,4\nCargo\n180,1\nberth\n1,2\n3,4\nCargo\n240,1\n", 2, 240},
        {"berth\r1 2\r3 4\rCargo\r180 1\rberth\r1,2\r3,4\rCargo\r260,1", 2, 260}, // CR line ends, blanks between
        {"berth\n1,2\n3,4\nCargo\nabc,1\nberth\n1,2\n3,4\nCargo\n240,1\n", 1, 0},  // v fails: not counted
        {"berth\n1,2\n3,4\nCargo\n50,x\nberth\n1,2\n3,4\nCargo\n240,1\n", 1, 50},  // w fails after v
        {"berth\n1,2\n", 1, 0},                                                     // the file ends in the block
        {"berth\n1,2\n3,4\nCargo\n-5,1\n", 1, 0},                                   // best starts at 0
        {"berth \nBERTH\nberths\n", 0, 0},
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        const berth_blocks found = count_berth_blocks(QString::fromLatin1(c.text));
        EXPECT_EQ(found.count, c.count) << c.text;
        EXPECT_EQ(found.best, c.best) << c.text;
    }
}

TEST_F(catalogue_test, layout_names_from_catalogue_text_stay_plain_file_names) {
    const QString world = fixture_world() + "/";
    EXPECT_EQ(harbour_layout_candidates(QStringLiteral("Hamburg.png"), 1),
              (QStringList{world + "user_addons/harbors/Hamburg.ply", world + "harbors/shapes/town2.ply",
                           world + "harbors/shapes/atown2.ply"}));
    EXPECT_EQ(harbour_layout_candidates(QString(), 4),
              (QStringList{world + "harbors/shapes/town5.ply", world + "harbors/shapes/atown5.ply"}));
    EXPECT_EQ(harbour_layout_candidates(QStringLiteral("Big Port .png"), 0).first(),
              world + "user_addons/harbors/Big Port.ply");
    // An unsafe name drops the user_addons candidate, which leaves just the two paths built from
    // the harbour number.
    for (const char* unsafe : {"../town1.png", "..", "a/b.png", "a\\b", "x..y", "..\\..\\harbors\\shapes\\town1"})
        EXPECT_EQ(harbour_layout_candidates(QString::fromLatin1(unsafe), 0).size(), 2) << unsafe;
}

TEST(list_input, numbers_end_at_commas_blanks_and_line_ends) {
    list_input in(QStringLiteral("  12,-3.5e2 , 7\r\n\r\n .25 ,,8\nkind line\n1E3\n12abc\n"));
    EXPECT_EQ(in.read_number(), 12);
    EXPECT_EQ(in.read_number(), -350);
    EXPECT_EQ(in.read_number(), 7);
    EXPECT_EQ(in.read_number(), 0.25);
    // Reading .25 takes the blank and one comma after it, so the second comma ends an item with
    // nothing in it.
    EXPECT_EQ(in.read_number(), 0); // an empty item
    EXPECT_EQ(in.read_number(), 8);
    // The read of 8 also consumed its line end, otherwise this would return an empty line.
    EXPECT_EQ(in.read_line(), QStringLiteral("kind line"));
    EXPECT_EQ(in.read_number(), 1000);
    EXPECT_THROW(in.read_number(), input_error);
    // The failed read of 12abc has consumed its text, so nothing is left for the reads below.
    EXPECT_TRUE(in.at_end());
    EXPECT_THROW(in.read_line(), input_error);
    EXPECT_THROW(in.read_number(), input_error);
}
