// Fuzz target: the save-game reader on any game data. The input is the plain game data; the target seals it
// with the check value and the cipher, as the writer does, so that the reader gets past the check and reads
// every section. Whatever the data, the load ends without a crash, a game it accepts keeps its indices
// within their tables, and a refused one leaves the game as it was (here: empty).
#include "core/codec.h"
#include "core/globals.h"
#include "core/settings.h"
#include "savegame/save_format.h"
#include "savegame/savegame.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// Two goods kinds, three harbours, two ship types: the catalogues every input is read against.
void small_catalogues() {
    init_game_globals();
    for (const char* name : {"Steel", "Grain"}) {
        g_goods.emplace_back();
        g_goods.back().warenname = QString::fromLatin1(name);
        g_goods.back().tonperteu = 1.5;
    }
    glob_fracht_cnt = 2;
    for (const char* name : {"Hamburg", "Rotterdam", "Santos"}) {
        g_harbours.emplace_back();
        g_harbours.back().name = QString::fromLatin1(name);
    }
    glob_hafen_cnt = 3;
    g_shiptypes.resize(2);
    g_shiptypes[0].schiffsname = QStringLiteral("Coaster");
    g_shiptypes[0].index = 1001;
    g_shiptypes[1].schiffsname = QStringLiteral("Feeder");
    g_shiptypes[1].index = 1002;
    ship_info_cnt = 2;
}

void check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    static const bool settings = [] {
        set_settings_file(folder.filePath(QStringLiteral("settings.ini")));
        return true;
    }();
    (void)settings;
    small_catalogues();

    // Data as the writer makes it: one line, no gamedata or crc tags of its own.
    QString game_data = decode_1252(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    for (qsizetype before = -1; before != game_data.size();) {
        before = game_data.size();
        game_data.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        game_data.remove(QStringLiteral("gamedata>")).remove(QStringLiteral("crc>"));
    }
    const QString file = folder.filePath(QStringLiteral("input.tQs"));
    {
        QFile out(file);
        check(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(encode_1252(make_plain_layer(game_data, save_game_salt())));
    }
    check(cipher_save_file(file) == 0);

    const bool loaded = load_game(file, {});
    check(g_scratch.loading_guard == 0);
    check(ship_cnt >= 0 && (ship_cnt == 0 || ship_cnt <= g_ships_capacity));
    check(noplayers >= 0 && noplayers < COMPANY_SLOTS);
    if (!loaded) {
        check(noplayers == 0 && ship_cnt == 0);
        return 0;
    }
    for (int32_t i = 0; i < ship_cnt; ++i) {
        const ShipRecord& s = g_ships[std::size_t(i)];
        check(s.s_info_idx >= 0 && s.s_info_idx < ship_info_cnt);
        check(s.ownerindex >= 0 && s.ownerindex < COMPANY_SLOTS);
        check(cargo_count(s) == s.c_frachtreserve.count() && route_count(s) == s.c_routenposl.count());
        for (int32_t k = 1; k <= cargo_count(s); ++k)
            check(s.c_frachtdest.item(k) >= 0 && s.c_frachtdest.item(k) < glob_hafen_cnt);
    }
    for (int32_t c = 0; c < noplayers; ++c) {
        const CompanyRecord& co = g_companies[std::size_t(c)];
        check(co.verlaufptr >= 0 && co.verlaufptr < HISTORY_RING_DAYS);
        check(co.anzahlaktien >= 0 && std::size_t(co.anzahlaktien) < co.user_aktien.size() + 1);
    }
    return 0;
}
