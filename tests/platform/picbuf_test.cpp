// The picture buffer without a window: loading, bitmap handles out and in, copies, text and numbered objects.
#include "bench/reference/dib_fixture.h"
#include "platform/dib_image.h"
#include "platform/picbuf.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

// A bitmap handle freed when the test ends.
struct owned_dib {
    vel_bitmap h = 0;
    explicit owned_dib(vel_bitmap handle) : h(handle) {}
    ~owned_dib() { std::free(reinterpret_cast<void*>(h)); }
    owned_dib(const owned_dib&) = delete;
    owned_dib& operator=(const owned_dib&) = delete;
};

vel_info_header header_of(vel_bitmap h) {
    vel_info_header info;
    std::memcpy(&info, reinterpret_cast<const void*>(h), sizeof info);
    return info;
}

// Picture pixel as red, green, blue.
QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

bool any_pixel(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(at(image, x, y)))
                return true;
    return false;
}

bool bright(QColor c) { return c.red() + c.green() + c.blue() > 300; }

class picbuf_files : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // 3 x 2 pixels, each a different colour; red = 10 x column + 1, green = 10 x row + 2, blue 200.
    QString write_sample(const char* name, const char* format) const {
        QImage image(3, 2, QImage::Format_RGB32);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                image.setPixelColor(x, y, QColor(10 * x + 1, 10 * y + 2, 200));
        EXPECT_TRUE(image.save(path(name), format));
        return path(name);
    }
};

TEST_F(picbuf_files, a_loaded_png_comes_out_as_a_packed_bottom_up_bitmap) {
    picbuf pb;
    ASSERT_TRUE(pb.load(write_sample("sample.png", "PNG")));
    EXPECT_EQ(pb.width(), 3);
    EXPECT_EQ(pb.height(), 2);
    EXPECT_EQ(pb.depth(), 24);

    owned_dib copy(pb.bitmap_copy());
    ASSERT_NE(copy.h, 0);
    const vel_info_header info = header_of(copy.h);
    EXPECT_EQ(info.biSize, 40u);
    EXPECT_EQ(info.biWidth, 3);
    EXPECT_EQ(info.biHeight, 2);
    EXPECT_EQ(info.biPlanes, 1);
    EXPECT_EQ(info.biBitCount, 24);
    EXPECT_EQ(info.biCompression, 0u);
    EXPECT_EQ(info.biClrUsed, 0u);
    EXPECT_EQ(info.biSizeImage, 24u); // two rows of 9 bytes, padded to 12

    // Stored row 0 is the picture's bottom row; each pixel blue, green, red; padding zero.
    const auto* bytes = reinterpret_cast<const uint8_t*>(copy.h) + 40;
    const uint8_t bottom_row[12] = {200, 12, 1, 200, 12, 11, 200, 12, 21, 0, 0, 0};
    const uint8_t top_row[12] = {200, 2, 1, 200, 2, 11, 200, 2, 21, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, bottom_row, 12), 0);
    EXPECT_EQ(std::memcmp(bytes + 12, top_row, 12), 0);
    EXPECT_EQ(test_dib::pixel(copy.h, 2, 0)[2], 21); // the shared fixture reads it the same way

    // Each copy belongs to its caller: a second one is a separate block with the same bytes.
    owned_dib second(pb.bitmap_copy());
    EXPECT_NE(second.h, copy.h);
    EXPECT_EQ(std::memcmp(reinterpret_cast<void*>(second.h), reinterpret_cast<void*>(copy.h), 40 + 24), 0);
}

TEST_F(picbuf_files, jpg_and_bmp_load_and_the_format_is_told_by_content) {
    picbuf pb;
    ASSERT_TRUE(pb.load(write_sample("sample.bmp", "BMP")));
    EXPECT_EQ(pb.picture().pixelColor(2, 1), QColor(21, 12, 200));
    ASSERT_TRUE(pb.load(write_sample("photo.jpg", "JPG")));
    EXPECT_EQ(pb.width(), 3);
    EXPECT_EQ(pb.depth(), 24);
    ASSERT_TRUE(pb.load(write_sample("named_wrongly.jpg", "PNG")));
    EXPECT_EQ(pb.picture().pixelColor(1, 0), QColor(11, 2, 200)); // a PNG, whatever its name says
}

TEST_F(picbuf_files, a_failed_load_leaves_no_picture) {
    picbuf pb;
    ASSERT_TRUE(pb.load(write_sample("good.png", "PNG")));
    QFile text(path("broken.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("\x89PNG\r\n\x1a\n this is not a picture");
    text.close();
    const struct {
        QString file;
        const char* why;
    } failures[] = {{path("missing.png"), "missing"},
                    {path("broken.png"), "damaged"},
                    {path("good"), "named without the extension of the file that exists"},
                    {write_sample("other.ppm", "PPM"), "a format the game does not load"}};
    for (const auto& f : failures) {
        ASSERT_TRUE(pb.load(path("good.png")));
        EXPECT_FALSE(pb.load(f.file)) << f.why;
        EXPECT_FALSE(pb.has_picture()) << f.why;
        EXPECT_EQ(pb.width(), 0) << f.why;
        EXPECT_EQ(pb.depth(), 0) << f.why;
        EXPECT_EQ(pb.bitmap_copy(), 0) << f.why;
    }
}

TEST_F(picbuf_files, a_palette_picture_reports_its_depth_until_converted) {
    QImage palette(4, 4, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(0, 0, 0), qRgb(255, 128, 0)});
    palette.fill(1);
    ASSERT_TRUE(palette.save(path("palette.png"), "PNG"));
    picbuf pb;
    ASSERT_TRUE(pb.load(path("palette.png")));
    EXPECT_EQ(pb.depth(), 8);
    EXPECT_FALSE(pb.convert_depth(16));
    EXPECT_TRUE(pb.convert_depth(24));
    EXPECT_EQ(pb.depth(), 24);
    owned_dib copy(pb.bitmap_copy());
    EXPECT_EQ(header_of(copy.h).biBitCount, 24);
    const uint8_t* p = test_dib::pixel(copy.h, 3, 3);
    EXPECT_EQ(std::vector<int>({p[0], p[1], p[2]}), std::vector<int>({0, 128, 255}));
}

TEST(picbuf, a_shown_bitmap_is_the_picture_and_is_read_again_at_refresh) {
    owned_dib shown(test_dib::make(5, 4, 10, 20, 30));
    test_dib::set(shown.h, 4, 0, 1, 2, 3);
    picbuf pb;
    int repaints = 0;
    QRegion repainted;
    QObject::connect(&pb, &picbuf::changed, [&] { ++repaints; });
    QObject::connect(&pb, &picbuf::area_changed, [&](const QRegion& area) {
        ++repaints;
        repainted += area;
    });
    ASSERT_TRUE(pb.show_bitmap(shown.h));
    EXPECT_EQ(pb.shown_bitmap(), shown.h);
    EXPECT_EQ(pb.width(), 5);
    EXPECT_EQ(pb.height(), 4);
    EXPECT_EQ(pb.picture().pixelColor(4, 0), QColor(3, 2, 1));
    EXPECT_EQ(pb.picture().pixelColor(0, 3), QColor(30, 20, 10));

    // The caller draws into its bitmap; the buffer shows it from the next refresh.
    test_dib::set(shown.h, 0, 0, 0, 0, 255);
    EXPECT_EQ(pb.picture().pixelColor(0, 0), QColor(30, 20, 10));
    pb.refresh();
    EXPECT_EQ(pb.picture().pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(repaints, 2);
    EXPECT_TRUE(repainted.contains(QPoint(0, 0))) << "the changed pixel is repainted";
    pb.refresh();
    EXPECT_EQ(repaints, 2) << "a refresh with nothing changed repaints nothing";

    // Drawing on the buffer writes through into the shown bitmap.
    ASSERT_TRUE(pb.draw_line({0, 2}, {4, 2}, pen_style{game_rgb(0, 255, 0)}));
    const uint8_t* p = test_dib::pixel(shown.h, 2, 2);
    EXPECT_EQ(std::vector<int>({p[0], p[1], p[2]}), std::vector<int>({0, 255, 0}));

    // A copy of a showing buffer is the shown picture.
    owned_dib copy(pb.bitmap_copy());
    EXPECT_EQ(std::memcmp(reinterpret_cast<void*>(copy.h), reinterpret_cast<void*>(shown.h), 40 + 16 * 4), 0);

    ASSERT_TRUE(pb.show_bitmap(0));
    EXPECT_EQ(pb.shown_bitmap(), 0);
    EXPECT_FALSE(pb.has_picture());
}

TEST(picbuf, a_bitmap_it_cannot_read_is_refused) {
    owned_dib odd(test_dib::make(4, 4));
    auto* info = reinterpret_cast<vel_info_header*>(odd.h);
    picbuf pb;
    ASSERT_TRUE(pb.create_blank(2, 2, COLOUR_WHITE));
    const struct {
        void (*spoil)(vel_info_header*);
        const char* why;
    } cases[] = {{[](vel_info_header* h) { h->biBitCount = 8; }, "8 bits"},
                 {[](vel_info_header* h) { h->biCompression = 1; }, "compressed"},
                 {[](vel_info_header* h) { h->biHeight = -4; }, "top-down"},
                 {[](vel_info_header* h) { h->biWidth = 100000; }, "absurd width"},
                 {[](vel_info_header* h) { h->biSize = 12; }, "core header"}};
    for (const auto& c : cases) {
        const vel_info_header saved = *info;
        c.spoil(info);
        EXPECT_FALSE(pb.show_bitmap(odd.h)) << c.why;
        EXPECT_EQ(pb.width(), 2) << c.why; // the buffer keeps its picture
        *info = saved;
    }
    EXPECT_EQ(image_from_dib(0).isNull(), true);
}

TEST(picbuf, blank_pictures_and_copies_scaled_and_in_part) {
    picbuf source;
    ASSERT_TRUE(source.create_blank(2, 2, game_rgb(255, 0, 0)));
    ASSERT_TRUE(source.draw_box(QRect(1, 1, 1, 1), pen_style{game_rgb(0, 0, 255)}, game_rgb(0, 0, 255)));
    EXPECT_EQ(source.depth(), 24);

    picbuf target;
    ASSERT_TRUE(target.copy_scaled_from(source)); // no picture yet: the source's size
    EXPECT_EQ(target.picture().size(), QSize(2, 2));
    ASSERT_TRUE(target.create_blank(4, 4, COLOUR_BLACK));
    ASSERT_TRUE(target.copy_scaled_from(source));
    EXPECT_EQ(target.picture().pixelColor(1, 1), QColor(255, 0, 0));
    EXPECT_EQ(target.picture().pixelColor(2, 2), QColor(0, 0, 255));
    EXPECT_EQ(target.picture().pixelColor(3, 3), QColor(0, 0, 255));
    EXPECT_EQ(target.picture().pixelColor(3, 0), QColor(255, 0, 0));

    ASSERT_TRUE(target.create_blank(4, 4, COLOUR_BLACK));
    ASSERT_TRUE(target.copy_rect_from(source, QRect(1, 0, 5, 5), QPoint(2, 1)));
    EXPECT_EQ(target.picture().pixelColor(2, 1), QColor(255, 0, 0));
    EXPECT_EQ(target.picture().pixelColor(2, 2), QColor(0, 0, 255));
    EXPECT_EQ(target.picture().pixelColor(1, 1), QColor(0, 0, 0));
    EXPECT_EQ(target.picture().pixelColor(3, 1), QColor(0, 0, 0));

    picbuf empty;
    EXPECT_FALSE(target.copy_scaled_from(empty));
    EXPECT_FALSE(empty.draw_line({0, 0}, {1, 1}, pen_style{}));
    EXPECT_FALSE(empty.create_blank(0, 5, COLOUR_WHITE));
    EXPECT_FALSE(empty.create_blank(40000, 5, COLOUR_WHITE));
}

TEST(picbuf, text_is_drawn_inside_its_box_and_wraps_when_asked) {
    picbuf pb;
    ASSERT_TRUE(pb.create_blank(200, 80, COLOUR_BLACK));
    text_style white;
    white.colour = COLOUR_WHITE;
    white.size = 12;
    white.bold = true;
    const QRect box(20, 10, 60, 60);
    ASSERT_TRUE(pb.draw_text(QStringLiteral("Harbour news of the day"), box, white));
    const QImage& p = pb.picture();
    EXPECT_TRUE(any_pixel(p, box, bright));
    EXPECT_FALSE(any_pixel(p, QRect(0, 0, 200, 10), bright));
    EXPECT_FALSE(any_pixel(p, QRect(80, 0, 120, 80), bright));
    EXPECT_FALSE(any_pixel(p, QRect(0, 0, 20, 80), bright));
    EXPECT_TRUE(any_pixel(p, QRect(20, 40, 60, 30), bright)); // the later words went to further lines

    ASSERT_TRUE(pb.create_blank(200, 80, COLOUR_BLACK));
    white.wrap = false;
    ASSERT_TRUE(pb.draw_text(QStringLiteral("Harbour news of the day"), box, white));
    EXPECT_FALSE(any_pixel(pb.picture(), QRect(20, 40, 60, 30), bright));

    // Right alignment puts a short word at the box's right edge; CR LF breaks the line.
    ASSERT_TRUE(pb.create_blank(200, 80, COLOUR_BLACK));
    white.alignment = text_alignment::right;
    ASSERT_TRUE(pb.draw_text(QStringLiteral("ab\r\ncd"), QRect(0, 0, 200, 80), white));
    EXPECT_FALSE(any_pixel(pb.picture(), QRect(0, 0, 150, 80), bright));
    EXPECT_TRUE(any_pixel(pb.picture(), QRect(150, 20, 50, 30), bright));
}

TEST(picbuf, numbered_objects_lie_over_the_picture_and_are_made_anew_by_number) {
    picbuf pb;
    ASSERT_TRUE(pb.create_blank(30, 20, COLOUR_BLACK));
    const pen_style red{game_rgb(255, 0, 0), 1};
    pb.set_object_polyline(2, QPolygon({QPoint(0, 5), QPoint(29, 5)}), red);
    EXPECT_EQ(pb.composed().pixelColor(10, 5), QColor(255, 0, 0));
    EXPECT_EQ(pb.picture().pixelColor(10, 5), QColor(0, 0, 0)); // not in the picture itself
    owned_dib copy(pb.bitmap_copy());
    EXPECT_EQ(test_dib::pixel(copy.h, 10, 5)[2], 0);

    pb.set_object_polyline(2, QPolygon({QPoint(0, 9), QPoint(29, 9)}), red);
    EXPECT_EQ(pb.composed().pixelColor(10, 5), QColor(0, 0, 0));
    EXPECT_EQ(pb.composed().pixelColor(10, 9), QColor(255, 0, 0));

    // Higher numbers lie on top; an opaque text fills behind itself only.
    pb.set_object_polyline(1, QPolygon({QPoint(10, 0), QPoint(10, 19)}), pen_style{game_rgb(0, 255, 0)});
    EXPECT_EQ(pb.composed().pixelColor(10, 9), QColor(255, 0, 0));
    text_style label;
    label.transparent = false;
    label.back_colour = game_rgb(0, 0, 255);
    label.colour = COLOUR_WHITE;
    pb.set_object_text(30, QStringLiteral("0"), QRect(20, 0, 10, 100), label);
    EXPECT_EQ(pb.composed().pixelColor(20, 0), QColor(0, 0, 255));
    EXPECT_EQ(pb.composed().pixelColor(20, 19), QColor(0, 0, 0));
    EXPECT_EQ(pb.objects().size(), 3u);

    pb.clear_object(2);
    pb.clear_object(1);
    pb.clear_object(30);
    pb.clear_object(99);
    EXPECT_EQ(pb.composed(), pb.picture());
}

// Thick solid lines, as the charts draw their net worth: a horizontal or vertical line covers the rows or columns
// a pen of that width covers, every pixel of the one-pixel line lies under the thick one, and the
// line is nowhere thinner than its width, not even on the steep zigzags of a chart.
TEST(picbuf, thick_lines_cover_their_width_everywhere) {
    QPolygon zigzag;
    for (int k = 0; k < 40; ++k)
        zigzag << QPoint(5 + k * 3 / 2, 30 + ((k * 7) % 11) * 3 - (k % 3) * 5);
    const struct {
        const char* name;
        QPolygon points;
        int width;
        QRect exact; ///< the pixels a straight line covers, or empty
    } cases[] = {
        {"horizontal, 2", QPolygon({QPoint(4, 8), QPoint(40, 8)}), 2, QRect(3, 7, 37, 2)},
        {"vertical, 2", QPolygon({QPoint(10, 4), QPoint(10, 40)}), 2, QRect(9, 3, 2, 37)},
        {"horizontal, 3", QPolygon({QPoint(4, 8), QPoint(40, 8)}), 3, QRect(3, 7, 38, 3)},
        {"diagonal, 2", QPolygon({QPoint(4, 4), QPoint(50, 40)}), 2, QRect()},
        {"zigzag, 2", zigzag, 2, QRect()},
        {"zigzag, 4", zigzag, 4, QRect()},
    };
    const pen_style thin{game_rgb(255, 255, 255), 1};
    for (const auto& c : cases) {
        picbuf thick_buffer, thin_buffer;
        ASSERT_TRUE(thick_buffer.create_blank(80, 80, COLOUR_BLACK));
        ASSERT_TRUE(thin_buffer.create_blank(80, 80, COLOUR_BLACK));
        thick_buffer.set_object_polyline(1, c.points, pen_style{game_rgb(255, 255, 255), c.width});
        thin_buffer.set_object_polyline(1, c.points, thin);
        const QImage thick = thick_buffer.composed(), one = thin_buffer.composed();
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x) {
                if (bright(at(one, x, y))) {
                    ASSERT_TRUE(bright(at(thick, x, y))) << c.name << " at " << x << ", " << y;
                }
                if (!c.exact.isEmpty()) {
                    ASSERT_EQ(bright(at(thick, x, y)), c.exact.contains(x, y)) << c.name << " at " << x << ", " << y;
                }
            }
        // Across every row and every column the line crosses, a run of at least its width.
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x) {
                if (!bright(at(one, x, y)))
                    continue;
                auto run = [&](int dx, int dy) {
                    int n = 1;
                    for (int sign : {-1, 1})
                        for (int k = 1; x + sign * k * dx >= 0 && x + sign * k * dx < 80 && y + sign * k * dy >= 0 &&
                                        y + sign * k * dy < 80 && bright(at(thick, x + sign * k * dx, y + sign * k * dy));
                             ++k)
                            ++n;
                    return n;
                };
                ASSERT_GE(std::max(run(1, 0), run(0, 1)), c.width) << c.name << " at " << x << ", " << y;
            }
    }
}

} // namespace

// The map shows the same bitmap again every game hour and the buffer reads only what changed. Rounds of
// scattered edits (edges, a whole row, a pixel set and set back, nothing at all) must leave the picture
// equal to a full read, with the reported area covering every changed pixel and nothing outside its rows.
TEST(picbuf, showing_the_shown_bitmap_again_reads_and_reports_only_what_changed) {
    constexpr int W = 13, H = 7;
    owned_dib shown(test_dib::make(W, H, 10, 20, 30));
    picbuf pb;
    ASSERT_TRUE(pb.show_bitmap(shown.h));
    int whole = 0;
    QRegion reported;
    QObject::connect(&pb, &picbuf::changed, [&] { ++whole; });
    QObject::connect(&pb, &picbuf::area_changed, [&](const QRegion& r) { reported += r; });

    struct edit {
        int x, y;
        uint8_t blue;
    };
    const std::vector<std::vector<edit>> rounds = {
        {{0, 0, 1}, {W - 1, H - 1, 2}, {5, 3, 3}},
        {},
        {{4, 2, 7}, {4, 2, 10}},  // changed and changed back before the show
        {{0, 6, 9}, {1, 6, 9}, {2, 6, 9}, {3, 6, 9}, {4, 6, 9}, {5, 6, 9}, {6, 6, 9}, {7, 6, 9}, {8, 6, 9}, {9, 6, 9},
         {10, 6, 9}, {11, 6, 9}, {12, 6, 9}},
        {{W - 1, 0, 200}, {W - 1, 1, 200}, {W - 1, 2, 201}},
    };
    for (std::size_t k = 0; k < rounds.size(); ++k) {
        QImage before = pb.picture();
        before.detach();
        for (const edit& e : rounds[k])
            test_dib::pixel(shown.h, e.x, e.y)[0] = e.blue;
        reported = QRegion();
        ASSERT_TRUE(pb.show_bitmap(shown.h));
        const QImage full = image_from_dib(shown.h);
        EXPECT_EQ(pb.picture(), full) << "round " << k;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (before.pixel(x, y) != full.pixel(x, y)) {
                    EXPECT_TRUE(reported.contains(QPoint(x, y))) << "round " << k << " at " << x << "," << y;
                }
        for (const QRect& r : reported)
            for (int y = r.top(); y <= r.bottom(); ++y) {
                EXPECT_NE(before.copy(0, y, W, 1), full.copy(0, y, W, 1)) << "round " << k << " row " << y;
            }
        if (k == 1 || k == 2) {
            EXPECT_TRUE(reported.isEmpty()) << "round " << k;
        }
    }
    EXPECT_EQ(whole, 0);

    // Drawing on the buffer writes through; a caller that puts its old pixels back is then shown them.
    ASSERT_TRUE(pb.draw_line({0, 3}, {W - 1, 3}, pen_style{game_rgb(255, 255, 255)}));
    test_dib::fill(shown.h, 10, 20, 30);
    ASSERT_TRUE(pb.show_bitmap(shown.h));
    EXPECT_EQ(pb.picture(), image_from_dib(shown.h));
    // And after a refresh too.
    test_dib::set(shown.h, 2, 2, 0, 0, 0);
    pb.refresh();
    test_dib::set(shown.h, 2, 2, 10, 20, 30);
    ASSERT_TRUE(pb.show_bitmap(shown.h));
    EXPECT_EQ(pb.picture(), image_from_dib(shown.h));
}

// The map names the rectangles it drew again and the buffer reads those alone, in both picture and kept
// rows, so a later full comparison still sees the truth. Drawing on the buffer, or another bitmap shown in
// between, makes the next area show a full read.
TEST(picbuf, showing_named_areas_reads_those_and_a_full_read_when_the_rows_are_not_known) {
    constexpr int W = 40, H = 9;
    owned_dib shown(test_dib::make(W, H, 10, 20, 30));
    owned_dib other(test_dib::make(W, H, 1, 2, 3));
    picbuf pb;
    EXPECT_FALSE(pb.knows_shown_rows(shown.h));
    ASSERT_TRUE(pb.show_bitmap(shown.h));
    EXPECT_TRUE(pb.knows_shown_rows(shown.h));
    QRegion reported;
    QObject::connect(&pb, &picbuf::area_changed, [&](const QRegion& r) { reported += r; });

    // Inside the named areas and on their edges (one reaching past the picture) is read; outside is not.
    test_dib::set(shown.h, 3, 2, 99, 0, 0);
    test_dib::set(shown.h, W - 1, H - 1, 98, 0, 0);
    test_dib::set(shown.h, 20, 4, 97, 0, 0);
    ASSERT_TRUE(pb.show_bitmap_area(shown.h, {QRect(2, 1, 2, 2), QRect(W - 3, H - 2, 10, 10)}));
    EXPECT_EQ(reported, QRegion(QRect(2, 1, 2, 2)) + QRect(W - 3, H - 2, 3, 2));
    EXPECT_EQ(pb.picture().pixelColor(3, 2), QColor(0, 0, 99));
    EXPECT_EQ(pb.picture().pixelColor(W - 1, H - 1), QColor(0, 0, 98));
    EXPECT_EQ(pb.picture().pixelColor(20, 4), QColor(30, 20, 10));
    // The kept rows took the areas too: showing the bitmap again reads only the pixel left out.
    reported = QRegion();
    ASSERT_TRUE(pb.show_bitmap(shown.h));
    EXPECT_TRUE(reported.contains(QPoint(20, 4)));
    EXPECT_FALSE(reported.contains(QPoint(3, 2)));
    EXPECT_EQ(pb.picture(), image_from_dib(shown.h));

    const std::vector<std::pair<const char*, std::function<void()>>> unknown = {
        {"drawn on", [&] { pb.draw_line({0, 0}, {W - 1, 0}, pen_style{game_rgb(255, 255, 255)}); }},
        {"another shown", [&] { pb.show_bitmap(other.h); }},
    };
    for (const auto& [what, step] : unknown) {
        step();
        EXPECT_FALSE(pb.knows_shown_rows(shown.h)) << what;
        test_dib::fill(shown.h, 5, 6, 7);
        ASSERT_TRUE(pb.show_bitmap_area(shown.h, {QRect(0, 0, 1, 1)}));
        EXPECT_EQ(pb.picture(), image_from_dib(shown.h)) << what;
        EXPECT_TRUE(pb.knows_shown_rows(shown.h)) << what;
    }
}

// A hidden screen gives back the pictures it can read again: only a file's picture nothing was drawn on since,
// and it comes back pixel for pixel at the first question, before anything is drawn on it.
TEST_F(picbuf_files, only_an_untouched_loaded_picture_is_given_back_and_it_comes_back_unchanged) {
    const QString file = write_sample("back.png", "PNG");
    const struct {
        const char* what;
        std::function<void(picbuf&)> make;
        bool given_back;
    } cases[] = {
        {"loaded", [&](picbuf& pb) { pb.load(file); }, true},
        {"loaded, drawn on", [&](picbuf& pb) {
             pb.load(file);
             pb.draw_line(QPoint(0, 0), QPoint(2, 1), pen_style{});
         }, false},
        {"loaded, a part copied in", [&](picbuf& pb) {
             pb.load(file);
             pb.copy_rect_from(pb, QRect(0, 0, 1, 1), QPoint(2, 1));
         }, false},
        {"copied whole from a loaded one",
         [&](picbuf& pb) {
             picbuf loader;
             loader.load(file);
             pb.copy_scaled_from(loader);
         },
         true},
        {"copied whole from a drawn one",
         [&](picbuf& pb) {
             picbuf loader;
             loader.load(file);
             loader.draw_line(QPoint(0, 0), QPoint(2, 1), pen_style{});
             pb.copy_scaled_from(loader);
         },
         false},
        {"blank", [](picbuf& pb) { pb.create_blank(3, 2, game_rgb(1, 2, 3)); }, false},
        {"a failed load", [&](picbuf& pb) { pb.load(path("missing.png")); }, false},
    };
    for (const auto& c : cases) {
        picbuf pb;
        c.make(pb);
        const QImage before = pb.picture().copy();
        const int depth = pb.depth();
        EXPECT_EQ(pb.park(), c.given_back) << c.what;
        EXPECT_EQ(pb.parked(), c.given_back) << c.what;
        EXPECT_EQ(pb.picture(), before) << c.what;
        EXPECT_EQ(pb.depth(), depth) << c.what;
        EXPECT_FALSE(pb.parked()) << c.what;
    }
    // Drawn on while given back: the drawing lands on the file's picture, and the result is kept from then on.
    picbuf drawn, given_back;
    ASSERT_TRUE(drawn.load(file));
    ASSERT_TRUE(given_back.load(file));
    ASSERT_TRUE(given_back.park());
    for (picbuf* pb : {&drawn, &given_back})
        ASSERT_TRUE(pb->draw_box(QRect(0, 0, 2, 2), pen_style{game_rgb(255, 255, 255), 1}, game_rgb(0, 0, 0)));
    EXPECT_EQ(given_back.picture(), drawn.picture());
    EXPECT_FALSE(given_back.park());
    // A copy from a buffer that gave its picture back reads the file's picture.
    picbuf source, target;
    ASSERT_TRUE(source.load(file));
    ASSERT_TRUE(source.park());
    ASSERT_TRUE(target.copy_scaled_from(source));
    EXPECT_EQ(target.picture().pixelColor(2, 1), QColor(21, 12, 200));
}
