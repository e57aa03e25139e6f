// Mask choice by beam and draught, the route search into the route buffer with its exact end entries, route lengths.
#include "core/paths.h"
#include "platform/picbuf.h"
#include "simulation/distances.h"
#include "simulation/route_memory.h"
#include "simulation/routes.h"
#include "world_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// A data folder of its own with small masks: land everywhere but the water the test paints.
class routes : public clean_world {
protected:
    void SetUp() override {
        clean_world::SetUp();
        ASSERT_TRUE(dir_.isValid());
        set_data_folder(dir_.path());
        QDir(dir_.path()).mkpath(QStringLiteral("images"));
        ShipTypeRecord small;
        small.breite = 20;
        small.tiefgang = 8;
        small_ = add_ship_type(small);
        forget_remembered_routes();
    }
    void TearDown() override {
        forget_remembered_routes();
        set_data_folder(QString());
        clean_world::TearDown();
    }
    static QImage land() {
        QImage m(720, 360, QImage::Format_RGB888);
        m.fill(Qt::white);
        return m;
    }
    static void write_file(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    void save_mask(const QImage& m, const QString& relative) {
        QDir(dir_.path()).mkpath(QFileInfo(relative).path());
        ASSERT_TRUE(m.save(dir_.filePath(relative), "PNG"));
    }
    // A channel along one grid row, water from column x0 to x1.
    static QImage channel(int row, int x0, int x1) {
        QImage m = land();
        for (int x = x0; x <= x1; ++x)
            m.setPixelColor(x, row, Qt::black);
        return m;
    }
    // The channel of row 200 from column 90 to 130 replaced by one dammed at column 110, the file's time moved on.
    void dam_the_channel() {
        QImage dammed = channel(200, 90, 130);
        dammed.setPixelColor(110, 200, Qt::white);
        save_mask(dammed, QStringLiteral("images/map3mask.png"));
        QFile file(dir_.filePath(QStringLiteral("images/map3mask.png")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        file.close();
    }
    QTemporaryDir dir_;
    int32_t small_ = 0;
};

struct mask_case {
    double tiefgang, breite;
    const char* mask;
};

} // namespace

TEST_F(routes, the_mask_follows_draught_and_beam) {
    const mask_case cases[] = {{19, 20, "map5mask"},   {10, 40, "map4mask"},   {18.9, 32.6, "map3mask"},
                               {5, 50.1, "map5mask"},  {18.9, 50, "map4mask"}, {18.91, 7, "map5mask"},
                               {0, 32.61, "map4mask"}};
    for (const mask_case& c : cases) {
        ShipTypeRecord t;
        t.tiefgang = c.tiefgang;
        t.breite = c.breite;
        const int32_t type = add_ship_type(t);
        EXPECT_EQ(sea_mask_name(type), QString::fromLatin1(c.mask)) << c.tiefgang << " m, " << c.breite << " m";
    }
    EXPECT_THROW(sea_mask_name(g_shiptypes_capacity + 1), std::out_of_range);
}

TEST_F(routes, an_addon_mask_is_used_only_when_addons_are_ticked_and_it_opens) {
    save_mask(land(), QStringLiteral("images/map3mask.png"));
    const QString base = dir_.filePath(QStringLiteral("images/map3mask.png"));
    EXPECT_EQ(sea_mask_file(small_), base);
    g_load_addons = 1;
    EXPECT_EQ(sea_mask_file(small_), base); // ticked, but no add-on file
    save_mask(land(), QStringLiteral("user_addons/images/map3mask.png"));
    EXPECT_EQ(sea_mask_file(small_), dir_.filePath(QStringLiteral("user_addons/images/map3mask.png")));
    g_load_addons = 0;
    EXPECT_EQ(sea_mask_file(small_), base);
}

// The search runs on whole cells, rounded halves to even (100.5 -> 100, 111.5 -> 112), while the buffer's
// first entry and its last two keep the exact request.
TEST_F(routes, the_buffer_holds_the_exact_ends_and_the_searched_cells_between) {
    save_mask(channel(200, 90, 130), QStringLiteral("images/map3mask.png"));
    find_sea_route(small_, nullptr, 111.5, 200, 100.5, 200);
    ASSERT_EQ(g_route_count, 14);
    EXPECT_EQ(g_route_x[0], 100.5);
    for (int k = 1; k <= 11; ++k) {
        EXPECT_EQ(g_route_x[std::size_t(k)], 100 + k) << k;
        EXPECT_EQ(g_route_y[std::size_t(k)], 200) << k;
    }
    EXPECT_EQ(g_route_x[12], 111.5);
    EXPECT_EQ(g_route_x[13], 111.5);

    const double length = get_route_length();
    double expected = 0;
    for (int k = 0; k < 13; ++k)
        expected += get_position_distance(g_route_x[std::size_t(k)] / 2 - 180, 10, g_route_x[std::size_t(k) + 1] / 2 - 180, 10);
    EXPECT_DOUBLE_EQ(length, expected);
    EXPECT_EQ(g_route_dist[0], 0);
    EXPECT_EQ(g_route_dist[13], g_route_dist[12]); // the repeated destination adds nothing
    EXPECT_EQ(g_route_dist[13], int32_t(std::nearbyint(length)));
    for (int k = 1; k < 14; ++k)
        EXPECT_GE(g_route_dist[std::size_t(k)], g_route_dist[std::size_t(k) - 1]);
}

TEST_F(routes, the_route_view_gets_the_marked_mask_and_the_copy_is_released) {
    save_mask(channel(150, 300, 340), QStringLiteral("images/map3mask.png"));
    picbuf view;
    find_sea_route(small_, &view, 330, 150, 310, 150);
    ASSERT_GT(g_route_count, 2);
    ASSERT_TRUE(view.has_picture());
    EXPECT_EQ(view.width(), 720);
    EXPECT_EQ(view.picture().pixelColor(320, 150), QColor(Qt::white)); // on the route
    EXPECT_EQ(view.picture().pixelColor(335, 150), QColor(Qt::black)); // water beyond the destination
    EXPECT_EQ(view.picture().pixelColor(320, 100), QColor(Qt::black)); // land is recoloured black
    EXPECT_EQ(route_scratch_buffer().shown_bitmap(), 0);
}

TEST_F(routes, no_route_leaves_the_count_at_zero_and_the_old_points) {
    QImage m = channel(200, 90, 130);
    m.setPixelColor(110, 200, Qt::white); // a dam across the channel
    save_mask(m, QStringLiteral("images/map3mask.png"));
    g_route_x[0] = 1234;
    g_route_dist[1] = 77;
    find_sea_route(small_, nullptr, 125, 200, 95, 200);
    EXPECT_EQ(g_route_count, 0);
    EXPECT_EQ(g_route_x[0], 1234);
    EXPECT_EQ(get_route_length(), 0);
    EXPECT_EQ(g_route_dist[1], 77);
}

TEST_F(routes, a_missing_mask_or_ship_type_gives_no_route_and_no_failure) {
    g_route_count = 9;
    find_sea_route(small_, nullptr, 125, 200, 95, 200); // no mask file in the data folder
    EXPECT_EQ(g_route_count, 0);
    save_mask(channel(200, 90, 130), QStringLiteral("images/map3mask.png"));
    find_sea_route(g_shiptypes_capacity + 5, nullptr, 125, 200, 95, 200);
    EXPECT_EQ(g_route_count, 0);
}

TEST_F(routes, a_replaced_mask_file_is_read_again) {
    save_mask(channel(200, 90, 130), QStringLiteral("images/map3mask.png"));
    find_sea_route(small_, nullptr, 125, 200, 95, 200);
    EXPECT_GT(g_route_count, 0);
    find_sea_route(small_, nullptr, 125, 200, 95, 200); // the same file again
    EXPECT_GT(g_route_count, 0);

    dam_the_channel();
    find_sea_route(small_, nullptr, 125, 200, 95, 200);
    EXPECT_EQ(g_route_count, 0);

    QFile::remove(dir_.filePath(QStringLiteral("images/map3mask.png")));
    find_sea_route(small_, nullptr, 125, 200, 95, 200);
    EXPECT_EQ(g_route_count, 0);
}

// A day's decisions look at the mask files once: a file replaced while a hold lives (an inner one ending
// changes nothing) serves from the end of the outermost hold on, and then at once.
TEST_F(routes, a_mask_replaced_while_the_masks_are_held_serves_once_the_hold_ends) {
    save_mask(channel(200, 90, 130), QStringLiteral("images/map3mask.png"));
    std::optional<sea_masks_held> day(std::in_place);
    const uint32_t before = sea_mask_version(small_);
    find_sea_route(small_, nullptr, 125, 200, 95, 200);
    EXPECT_GT(g_route_count, 0);

    dam_the_channel();
    { const sea_masks_held decision; }
    find_sea_route(small_, nullptr, 125, 200, 95, 200);
    EXPECT_GT(g_route_count, 0) << "the held mask serves";
    EXPECT_EQ(sea_mask_version(small_), before);
    EXPECT_TRUE(sea_mask_ready(small_));

    day.reset();
    EXPECT_NE(sea_mask_version(small_), before);
    find_sea_route(small_, nullptr, 125, 200, 95, 200);
    EXPECT_EQ(g_route_count, 0) << "the dammed channel serves";

    QFile::remove(dir_.filePath(QStringLiteral("images/map3mask.png")));
    const sea_masks_held next_day;
    EXPECT_FALSE(sea_mask_ready(small_)) << "a new hold looks at the files again";
}

// The computer players' routes: a pair met before comes back exactly as searched, until the mask changes.
TEST_F(routes, a_remembered_route_is_the_searched_one_until_its_mask_changes) {
    save_mask(channel(200, 90, 130), QStringLiteral("images/map3mask.png"));
    find_sea_route(small_, nullptr, 111.5, 200, 100.5, 200);
    ASSERT_EQ(g_route_count, 14);
    const std::vector<double> xs(g_route_x.begin(), g_route_x.begin() + 14), ys(g_route_y.begin(), g_route_y.begin() + 14);

    find_remembered_route(small_, 111.5, 200, 100.5, 200);
    EXPECT_EQ(remembered_route_count(), 1);
    for (int pass = 0; pass < 2; ++pass) {
        g_route_count = 0;
        std::fill(g_route_x.begin(), g_route_x.begin() + 20, -1.0);
        std::fill(g_route_y.begin(), g_route_y.begin() + 20, -1.0);
        find_remembered_route(small_, 111.5, 200, 100.5, 200);
        ASSERT_EQ(g_route_count, 14) << pass;
        EXPECT_EQ(std::vector<double>(g_route_x.begin(), g_route_x.begin() + 14), xs) << pass;
        EXPECT_EQ(std::vector<double>(g_route_y.begin(), g_route_y.begin() + 14), ys) << pass;
    }
    EXPECT_EQ(remembered_route_count(), 1);
    find_remembered_route(small_, 120, 200, 100.5, 200); // another pair is searched
    EXPECT_EQ(g_route_count, 22);
    EXPECT_EQ(remembered_route_count(), 2);

    dam_the_channel();
    g_route_x[0] = 1234;
    find_remembered_route(small_, 111.5, 200, 100.5, 200);
    EXPECT_EQ(g_route_count, 0); // searched again on the dammed channel
    EXPECT_EQ(g_route_x[0], 1234);
    find_remembered_route(small_, 111.5, 200, 100.5, 200); // and no way stays no way
    EXPECT_EQ(g_route_count, 0);
    EXPECT_EQ(remembered_route_count(), 3);

    forget_remembered_routes();
    EXPECT_EQ(remembered_route_count(), 0);
}

TEST_F(routes, no_route_for_want_of_a_mask_is_not_remembered) {
    find_remembered_route(small_, 125, 200, 95, 200);
    EXPECT_EQ(g_route_count, 0);
    EXPECT_EQ(remembered_route_count(), 0);
    save_mask(channel(200, 90, 130), QStringLiteral("images/map3mask.png"));
    find_remembered_route(small_, 125, 200, 95, 200);
    EXPECT_GT(g_route_count, 0);
}

namespace {

// What a search leaves: the points, the running miles and the length.
struct searched_route {
    std::vector<double> xs, ys;
    std::vector<int32_t> miles;
    double length = 0;
    bool operator==(const searched_route&) const = default;
};

searched_route route_buffer(double length) {
    const auto n = std::ptrdiff_t(g_route_count);
    searched_route r{{g_route_x.begin(), g_route_x.begin() + n},
                     {g_route_y.begin(), g_route_y.begin() + n},
                     {g_route_dist.begin(), g_route_dist.begin() + n},
                     length};
    return r;
}

void scramble_route_buffer() {
    g_route_count = 0;
    std::fill(g_route_x.begin(), g_route_x.end(), -1.0);
    std::fill(g_route_y.begin(), g_route_y.end(), -1.0);
    std::fill(g_route_dist.begin(), g_route_dist.end(), -1);
}

struct request_case {
    const char* what;
    double to_x, to_y, from_x, from_y;
};

} // namespace

// A sea with an island, water on both sides of the date line and a channel winding longer than the route
// buffer: what memory gives back, first and again, is what the search and get_route_length give.
TEST_F(routes, a_remembered_route_has_the_searched_points_miles_and_length) {
    QImage m = land();
    for (int y = 150; y <= 250; ++y)
        for (int x = 300; x <= 420; ++x)
            if (x < 340 || x > 360 || y < 180 || y > 220)
                m.setPixelColor(x, y, Qt::black);
    for (int y = 100; y <= 110; ++y)
        for (int x : {0, 1, 2, 3, 4, 5, 714, 715, 716, 717, 718, 719})
            m.setPixelColor(x, y, Qt::black);
    for (int row = 0; row < 7; ++row) {
        for (int x = 10; x <= 709; ++x)
            m.setPixelColor(x, 280 + 2 * row, Qt::black);
        if (row < 6)
            m.setPixelColor(row % 2 ? 10 : 709, 281 + 2 * row, Qt::black);
    }
    save_mask(m, QStringLiteral("images/map3mask.png"));
    const request_case cases[] = {
        {"round the island", 410, 240, 310, 160},
        {"uneven ends", 415.75, 245.5, 305.5, 155.25},
        {"over the date line", 2, 105, 716, 105},
        {"winding past the buffer", 10, 292, 10, 280},
        {"no way", 2, 105, 310, 160},
    };
    for (const request_case& c : cases) {
        scramble_route_buffer();
        find_sea_route(small_, nullptr, c.to_x, c.to_y, c.from_x, c.from_y);
        const searched_route searched = route_buffer(get_route_length());
        for (int pass = 0; pass < 2; ++pass) {
            scramble_route_buffer();
            const double length = find_remembered_route(small_, c.to_x, c.to_y, c.from_x, c.from_y);
            EXPECT_EQ(route_buffer(length), searched) << c.what << " " << pass;
            EXPECT_TRUE(route_is_remembered(small_, c.to_x, c.to_y, c.from_x, c.from_y)) << c.what;
        }
        if (std::string(c.what) == "no way")
            EXPECT_EQ(searched.xs.size(), 0u);
        else
            EXPECT_GT(searched.length, 0) << c.what;
    }
    EXPECT_EQ(remembered_route_count(), int32_t(std::size(cases)));
}

// What lies under a remembered route changes: the mask rewritten with the same time and size, an add-on
// copy ticked in and out. Each time the answer is the search's on the mask that serves now.
TEST_F(routes, a_remembered_route_follows_the_mask_that_serves_now) {
    const QString file = dir_.filePath(QStringLiteral("images/map3mask.png"));
    QImage open = channel(200, 90, 130), dammed = open;
    dammed.setPixelColor(110, 200, Qt::white);
    // Both pictures as files of one size: bytes after the end chunk are ignored.
    QByteArray open_png, dammed_png;
    for (auto [picture, bytes] : {std::pair{&open, &open_png}, std::pair{&dammed, &dammed_png}}) {
        QBuffer png(bytes);
        ASSERT_TRUE(picture->save(&png, "PNG"));
    }
    const qsizetype size = std::max(open_png.size(), dammed_png.size()) + 16;
    open_png.append(size - open_png.size(), '\0');
    dammed_png.append(size - dammed_png.size(), '\0');
    write_file(file, open_png);
    const auto answer = [&] {
        scramble_route_buffer();
        find_remembered_route(small_, 125, 200, 95, 200);
        return g_route_count;
    };
    const int32_t open_count = answer();
    ASSERT_GT(open_count, 0);

    const QDateTime written = QFileInfo(file).lastModified();
    write_file(file, dammed_png);
    QFile touched(file);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(written, QFileDevice::FileModificationTime));
    touched.close();
    ASSERT_EQ(QFileInfo(file).lastModified(), written);
    ASSERT_EQ(QFileInfo(file).size(), size);
    EXPECT_EQ(answer(), 0) << "rewritten with the same time and size";

    save_mask(open, QStringLiteral("images/map3mask.png"));
    EXPECT_EQ(answer(), open_count);
    save_mask(dammed, QStringLiteral("user_addons/images/map3mask.png"));
    EXPECT_EQ(answer(), open_count) << "add-ons not ticked";
    g_load_addons = 1;
    EXPECT_EQ(answer(), 0) << "the dammed add-on copy";
    g_load_addons = 0;
    EXPECT_EQ(answer(), open_count);
    EXPECT_TRUE(route_is_remembered(small_, 125, 200, 95, 200));
}

// A full memory forgets the routes used least recently, not all of them.
TEST_F(routes, a_full_route_memory_forgets_the_least_recently_used) {
    QImage m = channel(200, 90, 130);
    for (int x = 90; x <= 130; ++x)
        m.setPixelColor(x, 210, Qt::black);
    save_mask(m, QStringLiteral("images/map3mask.png"));
    find_remembered_route(small_, 125, 200, 95, 200);
    const std::size_t one = remembered_route_bytes();
    ASSERT_GT(one, 0u);
    const std::size_t old_limit = set_route_memory_limit(2 * one + one / 2);
    find_remembered_route(small_, 126, 210, 96, 210);
    find_remembered_route(small_, 125, 200, 95, 200); // used again: now the newest
    find_remembered_route(small_, 124, 210, 94, 210);
    EXPECT_EQ(remembered_route_count(), 2);
    EXPECT_TRUE(route_is_remembered(small_, 125, 200, 95, 200));
    EXPECT_FALSE(route_is_remembered(small_, 126, 210, 96, 210));
    EXPECT_TRUE(route_is_remembered(small_, 124, 210, 94, 210));
    EXPECT_LE(remembered_route_bytes(), 2 * one + one / 2);
    set_route_memory_limit(old_limit);
    forget_remembered_routes();
    EXPECT_EQ(remembered_route_bytes(), 0u);
}

// A search started by an event during another search's yields leaves the waiting search its own request.
TEST_F(routes, a_search_during_another_ones_yields_does_not_change_its_request) {
    QImage m = channel(200, 90, 130);
    for (int x = 300; x <= 340; ++x)
        m.setPixelColor(x, 150, Qt::black);
    save_mask(m, QStringLiteral("images/map3mask.png"));
    int32_t inner_count = 0;
    QTimer::singleShot(0, [&] {
        find_sea_route(small_, nullptr, 330, 150, 310, 150);
        inner_count = g_route_count;
    });
    find_sea_route(small_, nullptr, 111.5, 200, 100.5, 200);
    EXPECT_GT(inner_count, 2);
    ASSERT_EQ(g_route_count, 14);
    EXPECT_EQ(g_route_x[0], 100.5);
    EXPECT_EQ(g_route_x[5], 105);
    EXPECT_EQ(g_route_y[5], 200);
    EXPECT_EQ(g_route_x[13], 111.5);
}

// A search that shows nothing leaves the scratch buffer alone: the marked copy is not decoded for nobody.
TEST_F(routes, a_search_without_a_view_leaves_the_scratch_buffer_alone) {
    save_mask(channel(200, 90, 130), QStringLiteral("images/map3mask.png"));
    picbuf& lee = route_scratch_buffer();
    ASSERT_TRUE(lee.create_blank(4, 4, 0x0000FF));
    const QColor before = lee.picture().pixelColor(1, 1);
    find_sea_route(small_, nullptr, 125, 200, 95, 200);
    EXPECT_GT(g_route_count, 0);
    EXPECT_EQ(lee.shown_bitmap(), 0);
    EXPECT_EQ(lee.picture().size(), QSize(4, 4));
    EXPECT_EQ(lee.picture().pixelColor(1, 1), before);
    lee.release();
}

// The packed mask is shared: a search started during another's yields on a replaced file (so a new packed
// mask) leaves the waiting search its own mask alive and its route found on it.
TEST_F(routes, a_mask_replaced_during_a_search_does_not_free_the_waiting_searchs_mask) {
    save_mask(channel(200, 90, 130), QStringLiteral("images/map3mask.png"));
    int32_t inner_count = -1;
    QTimer::singleShot(0, [&] {
        QImage other = channel(150, 300, 340);
        save_mask(other, QStringLiteral("images/map3mask.png"));
        QFile file(dir_.filePath(QStringLiteral("images/map3mask.png")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        file.close();
        find_sea_route(small_, nullptr, 330, 150, 310, 150);
        inner_count = g_route_count;
    });
    find_sea_route(small_, nullptr, 111.5, 200, 100.5, 200);
    EXPECT_GT(inner_count, 2);
    ASSERT_EQ(g_route_count, 14);
    EXPECT_EQ(g_route_x[5], 105);
}

// A missing, damaged or wrongly sized mask is named, and the search does not route on it: every voyage
// would otherwise end "unreachable" without a word, and a large picture would make each search crawl.
TEST_F(routes, a_mask_that_is_missing_damaged_or_not_720_by_360_is_named_and_not_routed_on) {
    const QString file = dir_.filePath(QStringLiteral("images/map3mask.png"));
    QImage wide(1440, 720, QImage::Format_RGB888);
    wide.fill(Qt::black);
    QImage huge(7200, 3600, QImage::Format_Mono); // all water, a few megabytes only
    huge.fill(0);
    QByteArray truncated;
    {
        QBuffer png(&truncated);
        png.open(QIODevice::WriteOnly);
        channel(200, 90, 130).save(&png, "PNG");
    }
    truncated.truncate(truncated.size() / 2);
    const struct {
        std::function<void()> make;
        const char* problem;
    } cases[] = {
        {[&] { QFile::remove(file); }, "is missing or not a readable file"},
        {[&] { save_mask(wide, QStringLiteral("images/map3mask.png")); }, "is 1440 x 720 pixels, not 720 x 360"},
        {[&] { save_mask(huge, QStringLiteral("images/map3mask.png")); }, "is 7200 x 3600 pixels, not 720 x 360"},
        {[&] { write_file(file, truncated); }, "cannot be read as a picture"},
        {[&] { write_file(file, "not a picture"); }, "cannot be read as a picture"},
    };
    for (const auto& c : cases) {
        c.make();
        EXPECT_EQ(sea_mask_problem(file), QString::fromLatin1(c.problem));
        QElapsedTimer clock;
        clock.start();
        g_route_count = 9;
        find_sea_route(small_, nullptr, 125, 200, 95, 200);
        EXPECT_EQ(g_route_count, 0) << c.problem;
        EXPECT_LT(clock.elapsed(), 5000) << c.problem;
        const QStringList problems = check_sea_masks();
        ASSERT_EQ(problems.size(), 3); // map4mask and map5mask are missing throughout
        EXPECT_EQ(problems[0], QStringLiteral("The sea mask %1 %2: no sea routes can be found with it.")
                                   .arg(file, QString::fromLatin1(c.problem)));
    }
    save_mask(channel(200, 90, 130), QStringLiteral("images/map3mask.png"));
    EXPECT_EQ(sea_mask_problem(file), QString());
    EXPECT_EQ(check_sea_masks().size(), 2);
    find_sea_route(small_, nullptr, 125, 200, 95, 200);
    EXPECT_GT(g_route_count, 0);
}

TEST_F(routes, a_fifo_named_as_a_mask_is_refused_without_waiting) {
    const QString file = dir_.filePath(QStringLiteral("images/map3mask.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    EXPECT_EQ(sea_mask_problem(file), QStringLiteral("is missing or not a readable file"));
    find_sea_route(small_, nullptr, 125, 200, 95, 200);
    EXPECT_EQ(g_route_count, 0);
    g_load_addons = 1;
    const QString addon = dir_.filePath(QStringLiteral("user_addons/images/map3mask.png"));
    QDir().mkpath(QFileInfo(addon).path());
    const bool made = ::mkfifo(QFile::encodeName(addon).constData(), 0600) == 0;
    const QString chosen = sea_mask_file(small_);
    g_load_addons = 0;
    ASSERT_TRUE(made);
    EXPECT_EQ(chosen, file); // the add-on copy does not open as a file
}
