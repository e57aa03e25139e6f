// Setting up simrun's world.
#include "world_setup.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/goods_catalogue.h"
#include "core/harbour_catalogue.h"
#include "core/language.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/ship_type_catalogue.h"
#include "newgame/new_game.h"
#include "savegame/savegame.h"
#include "simulation/freight_market.h"
#include "simulation/routes.h"
#include "simulation/weather.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Builds a fresh game world from the options: it resets the globals, seeds the generator, sets the
// date, loads the data set, hands over the game options and then fills in the computer companies
// one by one. The order matters, because home ports are drawn with the seeded generator from the
// harbours already loaded, and each draw looks at the companies set up before it. An unusable data
// set ends the work early with the reason in the error text.
constexpr int16_t NO_PLAY_TIME_LIMIT = 4;

// The upper limit keeps the result a valid index even if the scaled draw reaches the count: with
// 10 entries it is at most 9.
int32_t draw_index(std::size_t count) { return std::min(whole_part(double(rnd()) * double(count)), int32_t(count) - 1); }

// Home ports: distinct harbours drawn from the whole catalogue.
int32_t draw_home_port(int32_t company) {
    for (;;) {
        const int32_t h = draw_index(std::size_t(glob_hafen_cnt));
        bool taken = false;
        for (int32_t c = 0; c < company; ++c)
            taken = taken || g_companies.at(std::size_t(c)).hometown == h;
        // With at most eight companies, nine harbours always leave a free one to find. Below nine
        // a repeated harbour is accepted, as the loop might otherwise never end.
        if (!taken || glob_hafen_cnt < 9)
            return h;
    }
}

void set_up_company(int32_t c) {
    CompanyRecord& company = g_companies.at(std::size_t(c));
    company = CompanyRecord{};
    reset_company(company);
    company.companyname = QStringLiteral("Computer line %1").arg(c + 1);
    company.namereeder = QStringLiteral("Computer %1").arg(c + 1);
    company.aiplayer = 1;
    company.hometown = draw_home_port(c);
    give_start_money(c);
}

bool load_data_set(const world_options& options, QString& error) {
    // The player's settings (the catalogue salt among them) must not change what a seed gives.
    static QTemporaryDir settings;
    // The temporary folder is static so that the settings path stays usable after this function
    // returns.
    set_settings_file(settings.filePath(QStringLiteral("simrun.ini")));
    if (!options.data_folder.isEmpty())
        set_data_folder(QFileInfo(options.data_folder).absoluteFilePath());
    g_app_path = QDir(data_folder()).absolutePath() + QLatin1Char('/');
    const QString language = game_path(QStringLiteral("language\\lcode0.txt"));
    if (!QFileInfo::exists(language)) {
        error = QStringLiteral("no language file in the data folder: ") + language;
        return false;
    }
    load_language_texts(language, language);
    load_goods(0);
    load_harbours(0);
    load_ship_types(0);
    const QStringList masks = check_sea_masks();
    if (!masks.isEmpty()) {
        error = masks.join(QLatin1Char('\n'));
        return false;
    }
    // Catalogues that load but come up short are refused here, with the counts in the message: 1
    // harbour fails, 2 pass.
    if (glob_fracht_cnt < 2 || glob_hafen_cnt < 2 || ship_info_cnt < 1) {
        error = QStringLiteral("the data folder %1 holds %2 goods kinds, %3 harbours and %4 ship types")
                    .arg(g_app_path)
                    .arg(glob_fracht_cnt)
                    .arg(glob_hafen_cnt)
                    .arg(ship_info_cnt);
        return false;
    }
    return true;
}

} // namespace

bool set_up_world(const world_options& options, QString& error) {
    init_game_globals();
    reseed_random(options.seed);
    startedate = QDateTime(QDate(options.start_year, 1, 1), QTime(0, 0));
    glob_hrs = 1;
    g_session_start = QDateTime::currentDateTime();
    if (!load_data_set(options, error))
        return false;
    init_weather();
    reset_gamedata(); // as a new game starts: fresh freight markets and stock exchange

    // The wizard's hand-over: no play-time limit, the chosen level, no manoeuvres, the market's stock
    // scaled by the number of companies.
    wizard_choices choices;
    // The hand-over takes the number of companies less one, so 4 companies are passed as 3.
    choices.companies = int16_t(options.companies - 1);
    choices.play_time = NO_PLAY_TIME_LIMIT;
    choices.level = options.level;
    choices.simulation = 0;
    hand_over_game_options(choices);
    for (int32_t c = 0; c < noplayers; ++c)
        set_up_company(c);
    return true;
}
