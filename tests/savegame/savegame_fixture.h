// The new-game tests' clean world (own settings and folders, the English texts, captured messages) with the
// wizard's autosave box, and a small world with every kind of record for the save-game tests.
#pragma once

#include "computer/ai_players.h"
#include "simulation/freight_market.h"
#include "simulation/speed_date.h"
#include "simulation/weather.h"
#include "tests/newgame/newgame_fixture.h"

class savegame_test : public newgame_test {
protected:
    void SetUp() override {
        newgame_test::SetUp();
        // The wizard's box as the wizard keeps it: unticking switches the autosave off.
        g_hooks.wizard.untick_autosave = [this] { autosave_ticked = false; };
    }

    QString games() const { return temp.filePath(QStringLiteral("games")); }
    static QByteArray read_bytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A world of two goods kinds, three harbours, two ship types, two companies with a holding each, one
    // listed company, and three ships: one loaded and under way, one sold, one lost. No value repeats
    // by accident, so a value in the wrong element shows.
    static void small_world() {
        init_game_globals();
        // Kept over new games, so an earlier test's values would reach the file.
        set_current_weather({});
        set_daily_random({});
        ai_last_fuel_price() = 0;
        noplayers = 2;
        useshipsim = 1;
        usestockmarket = 1;
        useinternetupdates = 1;
        playlevel = 2;
        playduration = -1;
        soundvolume = 45;
        xatxt = 337;
        timeused = 95;
        startedate = QDateTime(QDate(1999, 3, 5), QTime(0, 0));
        glob_hrs = 7;
        glob_konjunktur_mul = 1.0625;
        glob_skonjunktur = 0.5;
        playcountdays = 63;
        infoxa = QStringLiteral("9a0364b9e99bb480dd25e1f0284c8555");

        for (const char* name : {"Steel", "Passengers & crew"}) {
            g_goods.emplace_back();
            g_goods.back().warenname = QString::fromLatin1(name);
        }
        glob_fracht_cnt = 2;
        for (const char* name : {"Hamburg", "Rotterdam", "St. John's"}) {
            g_harbours.emplace_back();
            g_harbours.back().name = QString::fromLatin1(name);
        }
        glob_hafen_cnt = 3;
        HarbourRecord& rotterdam = g_harbours[1];
        append_offer(1, PLACEHOLDER_OFFER);
        append_offer(1, {1, 2, 125000.5, 40, 600, 12, 30, 1500, 1});
        rotterdam.manual_entries_ok[0] = 2;
        rotterdam.manual_entries[0] = 3;
        rotterdam.port_entries[0] = 7;
        rotterdam.port_entries[7] = 1;
        rotterdam.port_entries[8] = 99; // the ninth counter is not saved

        g_shiptypes.resize(2);
        g_shiptypes[0].schiffsname = QStringLiteral("Coaster 800");
        g_shiptypes[0].index = 1001;
        g_shiptypes[0].maxshipavailable = 4;
        g_shiptypes[1].schiffsname = QStringLiteral("Feeder <1100>");
        g_shiptypes[1].index = 1002;
        g_shiptypes[1].maxshipavailable = 0;
        ship_info_cnt = 2;

        glob_sharecnt = 1;
        ShareRecord& share = g_shares[0];
        share.shares_value = 112.25;
        share.shares_lastvalue = 110;
        share.shares_noshares = 50000;
        share.shares_turnover = 1200;
        share.shares_min1 = 80.5;
        share.shares_max1 = 140;
        share.shares_trend1 = 12;
        share.shares_trend2 = 1;
        share.shares_trend3 = 4;
        share.shares_aname = QStringLiteral("Nordreederei");
        share.shares_abranchname = QStringLiteral("Shipping");
        share.shares_abranchidx = 2;
        share.shares_histcnt = 3;
        share.shares_valid = 1;
        for (int d = 0; d < HISTORY_SLOTS; ++d)
            share.shares_history[std::size_t(d)] = d < 3 ? 100 + d : 0;

        for (int c = 0; c < 2; ++c) {
            CompanyRecord& co = g_companies[std::size_t(c)];
            co.namereeder = c == 0 ? QStringLiteral("Anna") : QStringLiteral("Computer");
            co.companyname = c == 0 ? QStringLiteral("Anna & Sons <Shipping>") : QStringLiteral("Blue Line");
            co.hometown = c;
            co.statusreeder = 3 + c;
            co.signed_ = 1;
            co.barvermoegen = c == 0 ? 1234567.5 : -2500.25;
            co.zeitperkredit = 90;
            co.verlaufptr = 2;
            co.verlauf_networth[0] = 5000000;
            co.verlauf_networth[1] = 5100000.5;
            co.verlauf_cash[1] = 1e15;
            co.verlauf_networth[365] = 42; // the last slot is never written
            co.tage = 63;
            co.maintainance = 2;
            co.anzahlaktien = 1;
            co.user_aktien = {{0, 100 + c, 11200.75, 0}, {0, 0, 0, 0}};
            co.aiplayer = c;
        }

        ShipRecord loaded;
        loaded.valid = SHIP_IN_SERVICE;
        loaded.s_info_idx = 1;
        loaded.name1 = QStringLiteral("Anna Maersk");
        loaded.posx = 4.25;
        loaded.posy = -51.9;
        loaded.phiship = 270;
        loaded.schiffszustand = 0.875;
        loaded.hypowert = 3000000;
        loaded.hypozinsatz = 0.02;
        loaded.zeitperhypo = 90;
        loaded.bunker = 310.5;
        loaded.currentroutenpos = 12.5;
        loaded.routenlenall = 250;
        loaded.auf_see = 1;
        loaded.ausgangsortidx = 1;
        loaded.zielortidx = 2;
        loaded.quellortidx = 1;
        loaded.fahrtschub = 14.5;
        loaded.verbrauchtreibstoff = 22.75;
        loaded.betriebskosten = 4100;
        loaded.schmuggelziel = -1;
        loaded.kaufpreis = 3500000;
        loaded.liegeplatz = NO_BERTH;
        loaded.liegehafen = NO_HARBOUR;
        loaded.maintlevel = 2;
        loaded.maintcost = 310.125;
        loaded.einshiptotal = 125000.5;
        loaded.ausshiptotal = 8000;
        loaded.ausshipfuel = 8000;
        add_cargo(loaded, {1, 2, 125000.5, 40, 600, 30, 1500, 1});
        add_route_point(loaded, {4.5, -51.9, 0});
        add_route_point(loaded, {-52.7, -47.6, 250});
        append_ship(loaded);

        ShipRecord sold;
        sold.valid = SHIP_REMOVED;
        sold.name1 = QStringLiteral("Old Timer");
        sold.ownerindex = 1;
        sold.schmuggelziel = -1;
        sold.liegeplatz = 5;
        sold.liegehafen = 0;
        append_ship(sold);

        ShipRecord lost = sold;
        lost.valid = SHIP_LOST;
        lost.name1 = QStringLiteral("Bermuda Rose");
        lost.s_info_idx = 7; // no longer in the catalogue
        lost.liegeplatz = NO_BERTH;
        lost.liegehafen = NO_HARBOUR;
        append_ship(lost);
    }


    bool autosave_ticked = true;
};
