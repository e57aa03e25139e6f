// Which sound, film and photograph the harbour's wall gets, from the files present in a throw-away data folder.
#include "harbour/harbour_media.h"

#include "core/globals.h"
#include "tests/simulation/world_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test builds its own file tree with put(), calls choose_harbour_media with the two random
// numbers fixed, and checks the result through chosen(), so the choice depends only on the files
// present and the arguments. The tests share g_app_path, which SetUp must point at the folder
// before anything is chosen.
class harbour_media_test : public clean_world {
protected:
    // Google Test makes a new fixture object for each test, so each one starts with an empty
    // folder, and the files go when the object is destroyed.
    QTemporaryDir dir;

    void SetUp() override {
        clean_world::SetUp();
        // chosen() cuts off exactly this many characters, so the prefix must stay the one the
        // chooser builds its paths from.
        g_app_path = dir.path() + QLatin1Char('/');
    }
    // An empty file at a path below the data folder ("/" separators).
    void put(const QString& path) {
        const QString full = dir.path() + QLatin1Char('/') + path;
        QDir().mkpath(QFileInfo(full).path());
        QFile f(full);
        // A failed ASSERT in a helper leaves only put(); the calling test runs on, already marked
        // as failed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // The chosen file's name below the data folder, "-" for none.
    static QString chosen(const QString& game_path) {
        if (game_path.isEmpty())
            return QStringLiteral("-");
        // Backslashes become slashes and one leading slash is dropped, so expected paths can be
        // written in a single form whichever separator the chooser uses.
        return game_path.mid(g_app_path.size()).replace(QLatin1Char('\\'), QLatin1Char('/')).remove(QRegularExpression("^/"));
    }
};

TEST_F(harbour_media_test, a_photograph_is_chosen_by_number_7_among_those_present_in_a_row) {
    for (const char* letter : {"a", "b", "c"})
        put(QStringLiteral("harbors/image2/harbi2%1.jpg").arg(QLatin1String(letter)));
    put(QStringLiteral("harbors/image2/harbi3a.jpg"));
    put(QStringLiteral("harbors/image2/harbi3c.jpg")); // b missing: c does not count
    put(QStringLiteral("anim2021/harbf0.avi"));
    struct pick {
        int32_t hidx;
        double rnd7;
        const char* photo;
    };
    // The number is scaled by the count less one and a half rounds to the even neighbour: with
    // three photographs 0.25 gives 0.5, so a, and 0.75 gives 1.5, so c. Harbour index 1 reads the
    // harbi2 files, because file numbers start at one.
    const pick cases[] = {
        {1, 0.75, "harbors/image2/harbi2c.jpg"}, // 1.5 rounds to 2
        {1, 0.25, "harbors/image2/harbi2a.jpg"}, // 0.5 rounds to 0
        {1, 0.5, "harbors/image2/harbi2b.jpg"},
        {1, 0.9999, "harbors/image2/harbi2c.jpg"},
        {2, 0.9, "harbors/image2/harbi3a.jpg"},
    };
    for (const pick& c : cases) {
        const harbour_media m = choose_harbour_media(c.hidx, QString(), c.rnd7, 0.9);
        EXPECT_EQ(chosen(m.photo), QLatin1String(c.photo)) << c.hidx << " " << c.rnd7;
        // harbf0.avi is present, yet a harbour with a photograph gets no general film.
        EXPECT_EQ(chosen(m.film), "-");
    }
    // Counting stops at the first missing letter, so a and c without b make 1.
    EXPECT_EQ(count_harbour_photos(harbour_photo_stem(2, QString())), 1);
}

TEST_F(harbour_media_test, without_film_or_photograph_a_general_film_by_number_9) {
    put(QStringLiteral("anim2021/harbf0.avi"));
    put(QStringLiteral("anim2021/harbf0b.avi"));
    EXPECT_EQ(chosen(choose_harbour_media(7, QString(), 0.3, 0.51).film), "anim2021/harbf0b.avi");
    // Exactly 0.5 still takes the first film; 0.51 is enough for the second.
    EXPECT_EQ(chosen(choose_harbour_media(7, QString(), 0.3, 0.5).film), "anim2021/harbf0.avi");
    EXPECT_FALSE(choose_harbour_media(7, QString(), 0.3, 0.5).own_film);
    QFile::remove(dir.path() + QStringLiteral("/anim2021/harbf0b.avi"));
    // The number settles the film before its presence matters: with harbf0b gone, 0.51 gives
    // nothing and does not fall back to harbf0, which is still there.
    const harbour_media none = choose_harbour_media(7, QString(), 0.3, 0.51);
    EXPECT_EQ(chosen(none.film), "-");
    EXPECT_EQ(chosen(none.photo), "-");
}

TEST_F(harbour_media_test, harbours_2_and_4_show_their_own_film_only_up_to_0_05_and_then_the_same_number_picks) {
    for (int32_t h : {1, 2, 4}) {
        put(QStringLiteral("anim2021/harbf%1.avi").arg(h + 1));
        for (const char* letter : {"a", "b", "c"})
            put(QStringLiteral("harbors/image2/harbi%1%2.jpg").arg(h + 1).arg(QLatin1String(letter)));
    }
    put(QStringLiteral("anim2021/harbs3.wav"));
    // The limit itself, 0.05, still counts as showing the film, and the film then leaves the
    // photograph empty although three are present.
    const harbour_media own = choose_harbour_media(2, QString(), 0.05, 0.9);
    EXPECT_TRUE(own.own_film);
    EXPECT_EQ(chosen(own.film), "anim2021/harbf3.avi");
    EXPECT_EQ(chosen(own.photo), "-");
    EXPECT_EQ(chosen(own.sound), "anim2021/harbs3.wav");

    const harbour_media skipped = choose_harbour_media(2, QString(), 0.0501, 0.9);
    EXPECT_FALSE(skipped.own_film);
    EXPECT_EQ(chosen(skipped.film), "-");
    EXPECT_EQ(chosen(skipped.photo), "harbors/image2/harbi3a.jpg"); // 0.1002 rounds to 0
    EXPECT_EQ(chosen(skipped.sound), "anim2021/harbs3.wav");       // whatever the window shows

    // 0.7 times 2 is 1.4, which rounds to 1, the b photograph.
    EXPECT_EQ(chosen(choose_harbour_media(4, QString(), 0.7, 0.9).photo), "harbors/image2/harbi5b.jpg");
    // Any other harbour shows its own film whatever the number.
    EXPECT_EQ(chosen(choose_harbour_media(1, QString(), 0.7, 0.9).film), "anim2021/harbf2.avi");
    EXPECT_EQ(chosen(choose_harbour_media(1, QString(), 0.7, 0.9).sound), "-");
}

TEST_F(harbour_media_test, add_on_photographs_go_by_the_picture_name_which_must_be_a_plain_file_name) {
    put(QStringLiteral("user_addons/harbors/myport_harbi0a.jpg"));
    put(QStringLiteral("user_addons/harbors/myport_harbi0b.jpg"));
    put(QStringLiteral("user_addons/harbors/bare_harbi0a.jpg"));
    put(QStringLiteral("anim2021/harbf0.avi"));
    // The extension is dropped from the picture name before _harbi0 and the letter are added. With
    // two photographs 0.75 rounds to 1, so b.
    EXPECT_EQ(chosen(choose_harbour_media(0, QStringLiteral("myport.png"), 0.75, 0).photo),
              "user_addons/harbors/myport_harbi0b.jpg");
    EXPECT_EQ(chosen(choose_harbour_media(0, QStringLiteral("bare"), 0.75, 0).photo), "user_addons/harbors/bare_harbi0a.jpg");
    // A one-character name is the catalogue's: no photographs here.
    EXPECT_EQ(chosen(choose_harbour_media(0, QStringLiteral("x"), 0.75, 0).film), "anim2021/harbf0.avi");
    // Names that would lead out of the add-on folder count as missing photographs.
    put(QStringLiteral("user_addons/x_harbi0a.jpg"));
    put(QStringLiteral("secret_harbi0a.jpg"));
    // From user_addons/harbors, ../x.png would reach the x_harbi0a.jpg put above, so an empty
    // photograph here shows that the name was refused, not that the file was absent.
    for (const char* bad : {"..\\x.png", "../x.png", "sub/../../secret", "..", "a\\b.png"}) {
        const harbour_media m = choose_harbour_media(0, QString::fromLatin1(bad), 0.75, 0);
        EXPECT_EQ(chosen(m.photo), "-") << bad;
        EXPECT_EQ(chosen(m.film), "anim2021/harbf0.avi") << bad;
    }
}

// Both paths exist as folders, so a check for mere existence would accept them; the chooser has to
// ask for a regular file.
TEST_F(harbour_media_test, a_folder_in_place_of_a_file_is_not_present) {
    QDir().mkpath(dir.path() + QStringLiteral("/anim2021/harbs1.wav"));
    QDir().mkpath(dir.path() + QStringLiteral("/harbors/image2/harbi1a.jpg"));
    const harbour_media m = choose_harbour_media(0, QString(), 0.3, 0.3);
    EXPECT_EQ(chosen(m.sound), "-");
    EXPECT_EQ(chosen(m.photo), "-");
}

} // namespace
