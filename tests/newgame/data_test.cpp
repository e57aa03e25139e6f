// What the new-game screens read from the data set: their pictures and every language key they use.
#include "newgame_fixture.h"

#include "screenkit/pictures.h"

#include <QFileInfo>
#include <QImage>

TEST(newgame_data, the_backgrounds_of_the_wizard_and_the_player_entry_exist) {
    // The path is global and other tests read it, so it is put back at the end. The checks in
    // between are EXPECT, which do not leave the function early.
    const QString saved = g_app_path;
    g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
    for (const char* name : {"images\\login1a", "images\\login2a"}) {
        // The names carry a backslash and no extension; find_picture_file has to turn them into a
        // file that exists here.
        const QString file = find_picture_file(g_app_path + QString::fromLatin1(name));
        EXPECT_TRUE(QFileInfo(file).isFile()) << name;
        QImage picture(file);
        // A picture that cannot be decoded gives a null QImage of size 0 x 0, so this check
        // catches a damaged file as well as a wrong size.
        EXPECT_EQ(picture.size(), QSize(800, 600)) << name;
    }
    g_app_path = saved;
}

using newgame_texts = newgame_test;

TEST_F(newgame_texts, every_key_of_the_new_game_screens_has_an_english_text) {
    // The list is kept by hand: a key newly used by one of these screens has to be added here to
    // be covered.
    const char* const keys[] = {
        "continue1", "back1", "intro_jn11", "intro_jn12", "intro_onliup", "del_infocmd", "introf2", "introf2a",
        "introf2b", "introf2c", "introf2d", "introf2e", "introf2f", "introf3", "introf3a", "introf3b", "introf3c",
        "introf4", "introf4a", "introf4b", "introf4c", "introf4bc2", "intro4d", "intro4e", "introf5", "introf5a",
        "introf5b", "introf5c", "intro_app1", "intro_auto1", "intro_auto2", "intro_auto3", "intro_auto4",
        "intro_auto5a", "intro_auto5b", "intro_auto5c", "intro2", "intro5", "intro5x", "intro6", "del_infocmd1",
        "del_infocmd2", "del_msg", "intro_jn_group", "intro_jn_port", "intro_jn_open", "intro_jn_name", "intro_jn_taken",
        "entryf1", "entryf1a",
        "entryf1b", "entryf1e", "entryf1f", "entryf1g", "entryf2", "entryf2a", "entryf2b", "entryf2c", "player1",
        "player2", "entry0", "entry1", "entry3", "user_e_ai1", "country", "population", "currency",
    };
    for (const char* key : keys) {
        const QString text = get_text(QString::fromLatin1(key));
        // A text beginning with "?=" counts as a key without a translation.
        EXPECT_FALSE(text.startsWith(QStringLiteral("?="))) << key;
        EXPECT_FALSE(text.isEmpty()) << key;
    }
    // The captions the game gives in its own words.
    EXPECT_EQ(get_text(QStringLiteral("introf2e")), QStringLiteral("till ends (forever)"));
    // The double blank and the blank at the end belong to the expected text.
    EXPECT_EQ(get_text(QStringLiteral("intro_app1")), QStringLiteral("slow refresh  for worldmap "));
    EXPECT_EQ(get_text(QStringLiteral("entryf1")), QStringLiteral("Shipowners Business Contract:"));
    EXPECT_EQ(get_text(QStringLiteral("entryf2c")),
              QStringLiteral("Click and drag to rotate the earth, press Ctrl and click drag for zoom in and out."));
}
