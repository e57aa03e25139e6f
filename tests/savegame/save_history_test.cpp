// A game with a history (two years of eight computer companies' play, from the long run) saved again gives the
// file the earlier writer made of it, which built the whole text on the game thread: byte for byte, by the
// player's save and by the autosave, which copies the game and makes the text on the worker.
#include "savegame/savegame.h"

#include "core/goods_catalogue.h"
#include "core/harbour_catalogue.h"
#include "core/ship_type_catalogue.h"
#include "core/xml_text.h"
#include "savegame/save_format.h"
#include "savegame/save_in_flight.h"
#include "savegame_fixture.h"

#include "played_game.h"

namespace {

// The plain layer of a file written by `longrun --companies 8 --years 2 --seed 3 --save-years 2` before the text
// moved to the worker (see the fixtures' README).
const QString PLAYED_YEARS = QStringLiteral(TWK_FIXTURES "/savegame/longrun_eight_companies_year2.xml.z");

} // namespace

class save_history_test : public savegame_test {
protected:
    void SetUp() override {
        savegame_test::SetUp();
        ASSERT_TRUE(QDir().mkpath(games()));
        // The data set's catalogues, whose names the file's indices translate through.
        set_data_folder(QStringLiteral(TWK_SOURCE_DIR "/data"));
        g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
        load_goods(0);
        load_harbours(0);
        load_ship_types(0);
        set_data_folder(temp.path());
        g_app_path = temp.path() + QLatin1Char('/');
    }
    QString path(const char* name) const { return QDir(games()).filePath(QString::fromLatin1(name)); }
    // The first difference of two save files, in their plain layers, for the failure's message.
    static std::string first_difference(const QString& file, const QString& expected) {
        QString plain, wanted, error;
        read_plain_layer(file, plain, error);
        read_plain_layer(expected, wanted, error);
        qsizetype at = 0;
        while (at < plain.size() && at < wanted.size() && plain[at] == wanted[at])
            ++at;
        return QStringLiteral("at character %1: \"%2\" where the earlier file has \"%3\"")
            .arg(at)
            .arg(plain.mid(std::max<qsizetype>(0, at - 80), 160), wanted.mid(std::max<qsizetype>(0, at - 80), 160))
            .toStdString();
    }
};

TEST_F(save_history_test, played_years_save_to_the_bytes_the_earlier_writer_wrote) {
    const QString earlier_file = path("earlier.tQs");
    ASSERT_TRUE(write_played_game(PLAYED_YEARS, earlier_file));
    const QByteArray earlier = read_bytes(earlier_file);
    ASSERT_TRUE(load_game(earlier_file, {})) << messages.join('|').toStdString();
    ASSERT_EQ(noplayers, 8);
    ASSERT_GE(g_companies[0].tage, 730) << "the companies' histories have come round";
    ASSERT_GE(ship_cnt, 25);
    // The program's fingerprint is written but never read back: the earlier program's stands in the file.
    QString plain, error;
    ASSERT_TRUE(read_plain_layer(earlier_file, plain, error)) << error.toStdString();
    infoxa = get_xml_value(plain, QStringLiteral("infoxa"), 1, QString());

    QString file = path("player.tQs"), name = QStringLiteral("player.tQs");
    int16_t autosave = -1;
    ASSERT_TRUE(save_game(file, name, autosave));
    save_game_in_background(path("autosave.tQs"), QStringLiteral("autosave.tQs"));
    ASSERT_TRUE(wait_for_save_in_flight());
    EXPECT_TRUE(read_bytes(file) == earlier) << first_difference(file, earlier_file);
    EXPECT_TRUE(read_bytes(path("autosave.tQs")) == earlier) << first_difference(path("autosave.tQs"), earlier_file);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}
