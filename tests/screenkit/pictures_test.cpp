// The picture search through the override folders, the loaders' results, the harbour maps and the
// pictures the screen kit asks the data set for.
#include "core/globals.h"
#include "core/hooks.h"
#include "platform/picbuf.h"
#include "platform/widgets/picbuf_widget.h"
#include "screenkit/newspaper.h"
#include "screenkit/pictures.h"
#include "screens/kit/placement.h"
#include "screenkit_support.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "tests/support/qt_print.h"

using namespace screenkit_test;

namespace {

// Builds small game folders with chosen picture files, points g_app_path at them and compares
// which path or picture the code under test comes up with. The tests share global state: the
// edition flags, the add-on tick, the language folder, g_app_path and g_harbours. The fixture
// therefore resets the globals around each test, and the harbour tests derive from it and add a
// harbour list on top. The last test uses no fixture and measures the data set's own pictures.
class pictures : public ::testing::Test {
protected:
    // Resetting before the test as well as after it keeps a test independent of whatever ran
    // earlier in the same process.
    void SetUp() override {
        init_game_globals();
        clear_hooks();
    }
    void TearDown() override {
        init_game_globals();
        clear_hooks();
    }
    void set_addons(bool ticked) {
        g_load_addons = ticked ? 1 : 0;
    }
};

// The defaults describe a game without editions, add-ons or language folder, so a row names only
// what it changes. Designated initializers must follow the order of these fields.
struct install {
    int16_t halvard = 0, brisane = 0, ostvik = 0;
    bool addons = false;
    const char* language = "";
};

// Rows fill these fields by position, so a new field belongs at the end or in every row.
struct search_case {
    const char* what;
    QStringList files; // present below the base folder
    install settings;
    const char* request;  // after g_app_path
    const char* expected; // below the base folder
};

TEST_F(pictures, search_tries_edition_addons_language_then_the_base_png_jpg_then_bmp) {
    const QString png = QStringLiteral("images/slide/slidebk1.png");
    const QString de_png = QStringLiteral("images_de/slide/slidebk1.png");
    const QString de_jpg = QStringLiteral("images_de/slide/slidebk1.jpg");
    const QString x_png = QStringLiteral("images/x.png");
    const QString addon_x = QStringLiteral("user_addons/images/x.png");
    const char* slide = "images\\slide\\slidebk1.png";
    const install german{.language = "images_de"};
    // Each row isolates one rule of the search. For "images\x.old.bmp" the name is cut at its
    // first dot to "x", and ".png" is then tried and found. When nothing exists the answer is
    // still a path, the .bmp one, so a returned path does not prove that the file is there.
    const search_case cases[] = {
        {"language folder first", {de_png, png}, german, slide, "images_de/slide/slidebk1.png"},
        {"a .jpg in an override beats a .png in the base", {de_jpg, png}, german, slide,
         "images_de/slide/slidebk1.jpg"},
        {"base .png when the override lacks it", {png}, german, slide, "images/slide/slidebk1.png"},
        {"base .jpg", {QStringLiteral("images/slide/slidebk1.jpg")}, german, slide, "images/slide/slidebk1.jpg"},
        {"nothing: .bmp untested", {}, german, slide, "images/slide/slidebk1.bmp"},
        {"edition before add-ons", {QStringLiteral("halvard_adds/images/x.png"), addon_x},
         {.halvard = -1, .addons = true, .language = "images_de"}, "images\\x.png", "halvard_adds/images/x.png"},
        {"add-ons before language", {addon_x, QStringLiteral("images_de/x.png")},
         {.halvard = -1, .addons = true, .language = "images_de"}, "images\\x.png", "user_addons/images/x.png"},
        {"add-ons unticked are not searched", {addon_x, x_png}, {}, "images\\x.png",
         "images/x.png"},
        {"Brisane folder", {QStringLiteral("brisane/slide/x.png"), QStringLiteral("images/slide/x.png")},
         {.brisane = -1}, "images\\slide\\x.png", "brisane/slide/x.png"},
        {"only the first installed edition", {QStringLiteral("ostvik/x.png"), x_png}, {.brisane = -1, .ostvik = -1},
         "images\\x.png", "images/x.png"},
        {"Ostvik folder", {QStringLiteral("ostvik/x.png")}, {.ostvik = -1}, "images\\x.png", "ostvik/x.png"},
        {"without extension: .png", {QStringLiteral("images/msgboxh5.png")}, {}, "\\images\\msgboxh5",
         "images/msgboxh5.png"},
        {"without extension: .jpg", {QStringLiteral("images/msgboxh5.jpg")}, {}, "\\images\\msgboxh5",
         "images/msgboxh5.jpg"},
        {"without extension: .bmp", {}, {}, "\\images\\msgboxh5", "images/msgboxh5.bmp"},
        {"a dot in a folder name stays", {QStringLiteral("old.version/images/x.png")}, {}, "old.version\\images\\x.png",
         "old.version/images/x.png"},
        {"a dot in a folder name stays (.bmp)", {}, {}, "old.version\\images\\x.png", "old.version/images/x.bmp"},
        {"the extension starts at the name's first dot", {x_png}, {}, "images\\x.old.bmp", "images/x.png"},
        {"marker in other letter case: no override", {QStringLiteral("images_de/x.png"), x_png}, german,
         "Images\\x.png", "images/x.png"},
    };
    // The folder lives for one row only, so files of one row cannot satisfy the next.
    for (const search_case& c : cases) {
        game_folder folder;
        for (const QString& f : c.files)
            folder.picture(f);
        // The fixture resets the globals once for the whole test, not per row, so every setting is
        // written again here, zeros included.
        g_edition_halvard = c.settings.halvard;
        g_edition_brisane = c.settings.brisane;
        g_edition_ostvik = c.settings.ostvik;
        set_addons(c.settings.addons);
        g_lang_image_dir = QString::fromLatin1(c.settings.language);
        // This has to come after the game_folder is made, because its constructor sets g_app_path.
        const QString request = g_app_path + QString::fromLatin1(c.request);
        // The base ends with "/" and some requests start with a separator, which gives
        // "//images/msgboxh5.png"; folding the pair makes it comparable with the expected path.
        const QString found = find_picture_file(request).replace(QStringLiteral("//"), QStringLiteral("/"));
        EXPECT_EQ(found, folder.path(QString::fromLatin1(c.expected))) << c.what;
    }
}

TEST_F(pictures, candidates_replace_the_first_marker_in_order) {
    g_edition_halvard = -1;
    set_addons(true);
    g_lang_image_dir = QStringLiteral("images_nl");
    // An edition or add-on folder is inserted before the first "images", while the language folder
    // replaces it. The second "images" further down the path stays as it is in all three
    // candidates.
    EXPECT_EQ(picture_candidates(QStringLiteral("C:\\g\\images\\slide\\images\\a.png")),
              QStringList({QStringLiteral("C:\\g\\halvard_adds\\images\\slide\\images\\a.png"),
                           QStringLiteral("C:\\g\\user_addons\\images\\slide\\images\\a.png"),
                           QStringLiteral("C:\\g\\images_nl\\slide\\images\\a.png")}));
    // The base folder's own separator and the name's leading one both stay.
    EXPECT_EQ(picture_candidates(QStringLiteral("/g/\\images\\msgboxh5")).last(),
              QStringLiteral("\\g\\\\images_nl\\msgboxh5"));
    // Without an "images" folder in the path there is nothing to replace, so the list is empty
    // although all three overrides are switched on.
    EXPECT_TRUE(picture_candidates(QStringLiteral("C:\\g\\pictures\\a.png")).isEmpty());
    // Only a dot after the last separator counts as the start of an extension; the one in "a.b"
    // does not, so ".png" is appended.
    EXPECT_EQ(with_extension(QStringLiteral("C:\\a.b\\c"), QStringLiteral(".png")), QStringLiteral("C:\\a.b\\c.png"));
}

TEST_F(pictures, loaders_report_in_opposite_senses_and_leave_no_picture_after_a_failure) {
    game_folder folder;
    // 7 by 5 differs from the helper's default of 4 by 3, so the size checks below identify this
    // very picture.
    folder.picture(QStringLiteral("images/a.png"), QSize(7, 5));
    QLabel label;
    EXPECT_EQ(load_picture(&label, g_app_path + QStringLiteral("images\\a")), 0);
    EXPECT_EQ(label.pixmap().size(), QSize(7, 5));
    // The label still holds the picture of the load before, so the null pixmap checked next shows
    // that a failed load clears it.
    EXPECT_EQ(load_picture(&label, g_app_path + QStringLiteral("images\\missing")), 1);
    EXPECT_TRUE(label.pixmap().isNull());

    // Here -1 is success and 0 is failure, whereas load_picture returns 0 for success and 1 for
    // failure. A caller that changes from one loader to the other must change its check too.
    EXPECT_EQ(load_picture_file(&label, g_app_path + QStringLiteral("images\\a.png")), -1);
    EXPECT_FALSE(label.pixmap().isNull());
    EXPECT_EQ(load_picture_file(&label, g_app_path + QStringLiteral("images\\a")), 0); // no extension added
    EXPECT_TRUE(label.pixmap().isNull());

    picbuf_widget buffer;
    // Only a.png exists, so a request for .jpg succeeds because the search swaps the extension.
    EXPECT_EQ(load_picture(&buffer, g_app_path + QStringLiteral("images\\a.jpg")), 0);
    EXPECT_EQ(buffer.buffer().picture().size(), QSize(7, 5));
    // The file exists, so the failure comes from the target, which is neither a label nor a
    // picture widget.
    QObject no_picture;
    EXPECT_EQ(load_picture(&no_picture, g_app_path + QStringLiteral("images\\a")), 1);
    EXPECT_FALSE(picture_loader().has_picture()); // every load ends with release
}

class harbour_maps : public pictures {
protected:
    void SetUp() override {
        pictures::SetUp();
        // Thirteen entries make 0 to 12 valid. Map files are numbered one above the index, so
        // harbour 11 has map12.png.
        g_harbours.resize(13);
        g_harbours[11].name = QStringLiteral("Valparaiso");
    }
    // The stand-in map with the harbour's name written on it: ink only in the name's box.
    static void expect_named_stand_in(const picbuf& buffer) {
        QImage clean(data_file(QStringLiteral("harbors/maps/nomaps.png")));
        // Equal sizes come first, since differences_outside compares pixel by pixel and gives -1
        // for unequal ones.
        ASSERT_EQ(buffer.picture().size(), clean.size());
        // Covers x 20 to 479 and y 242 to 275 of the 480 by 280 chart.
        const QRect name_box(20, 242, 460, 34);
        EXPECT_EQ(differences_outside(buffer.picture(), clean, {name_box}), 0);
        // An untouched chart would pass the check above as well; the dark pixels prove that the
        // name was written.
        EXPECT_GT(dark_pixels(buffer.picture(), name_box), 50);
    }
};

TEST_F(harbour_maps, numbered_map_then_the_stand_in_with_the_name) {
    game_folder folder;
    folder.picture(QStringLiteral("harbors/maps/map12.png"), QSize(480, 280));
    folder.copy_from_data(QStringLiteral("harbors/maps/nomaps.png"));
    EXPECT_EQ(harbour_map_file(11).file, folder.path(QStringLiteral("harbors/maps/map12.png")));
    EXPECT_FALSE(harbour_map_file(11).missing);
    g_harbours[0].bildinfostadtnummer = QString();
    EXPECT_EQ(harbour_map_file(0).file, folder.path(QStringLiteral("harbors/maps/nomaps.png"))); // map1.png absent
    EXPECT_TRUE(harbour_map_file(0).missing);

    picbuf buffer;
    QFile::remove(folder.path(QStringLiteral("harbors/maps/map12.png")));
    load_harbour_map(buffer, 11);
    expect_named_stand_in(buffer);
}

TEST_F(harbour_maps, addon_maps_need_a_plain_name_of_two_characters) {
    game_folder folder;
    folder.picture(QStringLiteral("harbors/maps/map12.png"));
    folder.picture(QStringLiteral("user_addons/harbors/vp.png"));
    // This file really exists, so the row "x" fails because of the name's length and not for want
    // of a file.
    folder.picture(QStringLiteral("user_addons/harbors/x"));
    // From user_addons/harbors, "../../secret.png" leads exactly here, so the row shows a refusal
    // and not a missing file.
    folder.picture(QStringLiteral("secret.png"));
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"vp.png", "user_addons/harbors/vp.png"},
        {"x", "harbors/maps/map12.png"},           // one character is ignored
        {"gone.png", "harbors/maps/map12.png"},    // named but missing
        {"../../secret.png", "harbors/maps/map12.png"}, // leaves the add-on folder: refused
        {"..", "harbors/maps/map12.png"},
    };
    for (const auto& c : cases) {
        g_harbours[11].bildinfostadtnummer = QString::fromLatin1(c.name);
        EXPECT_EQ(harbour_map_file(11).file, folder.path(QString::fromLatin1(c.expected))) << c.name;
    }
}

TEST_F(harbour_maps, an_unknown_harbour_gets_the_stand_in_without_a_name) {
    game_folder folder;
    folder.copy_from_data(QStringLiteral("harbors/maps/nomaps.png"));
    picbuf buffer;
    load_harbour_map(buffer, 500);
    // QImage equality also compares the pixel format, so the expected picture is converted to the
    // buffer's RGB888 first.
    EXPECT_EQ(buffer.picture(), QImage(folder.path(QStringLiteral("harbors/maps/nomaps.png")))
                                    .convertToFormat(QImage::Format_RGB888));
    load_harbour_map(buffer, -3);
    EXPECT_TRUE(buffer.has_picture());
}

// Every picture the screen kit names is in the data set, at the size its layout is drawn for.
TEST(screen_kit_data, pictures_exist_at_the_sizes_the_layouts_expect) {
    // The newspaper row is used again below as pictures[1], so the order of the rows matters.
    const struct {
        const char* file;
        QSize size;
    } pictures[] = {
        {"images/msgboxh5.png", QSize(400, 250)},
        {"images/show_news.png", QSize(800, 250)},
        {"harbors/maps/nomaps.png", QSize(480, 280)},
    };
    for (const auto& p : pictures) {
        // A file that cannot be read gives a null image of size 0 by 0, which fails the size check
        // too.
        const QImage image(data_file(QString::fromLatin1(p.file)));
        EXPECT_EQ(image.size(), p.size) << p.file;
    }
    // The harbour's name is written in black on the stand-in chart: its box must stay light.
    const QImage chart(data_file(QStringLiteral("harbors/maps/nomaps.png")));
    // The same box as in expect_named_stand_in; the two must change together.
    const QRect name_box(20, 242, 460, 34);
    // The limit of 180 is stricter than the default 90: a mid grey such as 150, 150, 150 already
    // counts as dark.
    EXPECT_EQ(dark_pixels(chart, name_box.adjusted(0, 0, -1, 0), 180), 0); // the last column is the frame
    const QRect paper(QPoint(0, 0), pictures[1].size);
    EXPECT_TRUE(paper.contains(NEWS_HEADLINE_BOX) && paper.contains(NEWS_TEXT_BOX));
}

} // namespace
