// load_dib, load_mask_dib and free_dib on pictures of a throw-away data folder.
#include "screenkit/dib_loading.h"

#include "platform/dib_image.h"
#include "platform/picbuf.h"
#include "screenkit/work_buffers.h"

#include "media_files.h"

#include <gtest/gtest.h>

using namespace media_test;

// Small pictures are written into a temporary data folder, loaded back by game-style path, and the
// resulting bitmaps are read pixel by pixel. The folder object has to exist before a load, because
// it redirects g_app_path. A non-zero handle belongs to the caller until free_dib releases it and
// sets the variable to 0. The shared work buffers must hold no picture afterwards.
TEST(load_dib, gives_a_24_bit_bitmap_and_its_size_whatever_the_file_depth) {
    data_folder folder;
    folder.put(QStringLiteral("images\\slide\\plain.png"), plain(30, 20, QColor(200, 120, 40)));
    QImage indexed(6, 4, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 0), qRgb(10, 220, 90)});
    // Index 1 is the green entry, so a loader that copied palette indices instead of colours would
    // fail the pixel check below.
    indexed.fill(1);
    folder.put(QStringLiteral("images\\indexed.png"), indexed);

    int16_t width = 0, height = 0;
    // The folders on disk are in lower case; the request is not.
    vel_bitmap dib = load_dib(QStringLiteral("Images\\Slide\\plain.png"), width, height);
    ASSERT_NE(dib, 0);
    EXPECT_EQ(width, 30);
    EXPECT_EQ(height, 20);
    EXPECT_TRUE(is_readable_dib(dib));
    EXPECT_EQ(pixel_of(dib, 29, 19), QColor(200, 120, 40));
    EXPECT_FALSE(Picbuf_texture().has_picture()) << "the work buffer is released";
    free_dib(dib);

    // The variable can be reused because free_dib has already released the first bitmap. The size
    // goes from 30 x 20 to 6 x 4, so stale values would show.
    dib = load_dib(QStringLiteral("images\\indexed.png"), width, height);
    ASSERT_NE(dib, 0);
    EXPECT_EQ(width, 6);
    EXPECT_EQ(height, 4);
    EXPECT_EQ(image_from_dib(dib).size(), QSize(6, 4));
    EXPECT_EQ(pixel_of(dib, 3, 2), QColor(10, 220, 90));
    free_dib(dib);
}

TEST(load_dib, a_file_that_cannot_be_loaded_gives_0_and_leaves_the_size_alone) {
    data_folder folder;
    folder.put(QStringLiteral("images\\x.png"), plain(4, 4, Qt::red));
    // 7 and 9 differ from 0 and from the 4 x 4 picture, which makes any write to them visible.
    int16_t width = 7, height = 9;
    EXPECT_EQ(load_dib(QStringLiteral("images\\missing.png"), width, height), 0);
    // put created this folder, so the path exists but is no picture file.
    EXPECT_EQ(load_dib(QStringLiteral("images"), width, height), 0) << "a folder";
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 9);
}

TEST(load_mask_dib, a_mask_of_the_size_asked_for_is_handed_out_unchanged) {
    data_folder folder;
    // Every pixel gets its own colour, at most (200, 200, 7), so a flipped or shifted row would
    // break the equality.
    const QImage mask = painted(5, 3, [](int x, int y) { return QColor(x * 50, y * 100, 7); });
    folder.put(QStringLiteral("m.png"), mask);
    vel_bitmap dib = load_mask_dib(QStringLiteral("m.png"), 5, 3);
    ASSERT_NE(dib, 0);
    EXPECT_EQ(image_from_dib(dib), mask.convertToFormat(QImage::Format_RGB888));
    free_dib(dib);
}

TEST(load_mask_dib, a_mask_of_another_size_is_scaled_to_fill_the_size_asked_for) {
    data_folder folder;
    // A 2 x 2 chequer: white where the sprite shows, black where not.
    folder.put(QStringLiteral("m.png"), painted(2, 2, [](int x, int y) { return x == y ? Qt::white : Qt::black; }));
    vel_bitmap dib = load_mask_dib(QStringLiteral("m.png"), 6, 4);
    ASSERT_NE(dib, 0);
    const QImage scaled = image_from_dib(dib);
    ASSERT_EQ(scaled.size(), QSize(6, 4));
    // Each mask pixel becomes a block 3 wide and 2 high. At (4, 1), 4 / 3 = 1 and 1 / 2 = 0
    // differ, so black; at (4, 3) both give 1, so white.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(scaled.pixelColor(x, y), (x / 3 == y / 2) ? QColor(Qt::white) : QColor(Qt::black))
                << x << "," << y << ": scaled without blending, so the mask stays two-coloured";
    EXPECT_FALSE(Picbuf_texture().has_picture());
    EXPECT_FALSE(Picbuf_temp().has_picture());
    free_dib(dib);
}

TEST(load_mask_dib, gives_0_for_a_missing_file_or_a_size_no_picture_can_have) {
    data_folder folder;
    folder.put(QStringLiteral("m.png"), plain(3, 3, Qt::white));
    EXPECT_EQ(load_mask_dib(QStringLiteral("missing_m.png"), 3, 3), 0);
    // The file exists here, so the size alone causes the 0.
    EXPECT_EQ(load_mask_dib(QStringLiteral("m.png"), 0, 0), 0);
    EXPECT_EQ(load_mask_dib(QStringLiteral("m.png"), 4, -2), 0);
    EXPECT_FALSE(Picbuf_texture().has_picture());
}

TEST(free_dib, frees_a_bitmap_once_and_leaves_a_0_handle_alone) {
    vel_bitmap none = 0;
    free_dib(none);
    EXPECT_EQ(none, 0);
    vel_bitmap dib = dib_from_image(plain(2, 2, Qt::blue));
    ASSERT_NE(dib, 0);
    free_dib(dib);
    EXPECT_EQ(dib, 0);
    free_dib(dib);
}
