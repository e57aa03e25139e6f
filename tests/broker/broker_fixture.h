// A small market for the ship market's tests: two harbours, one computer company, the English texts, the
// price noise and the group's datagrams under the test's control.
#pragma once

#include "broker/ship_market.h"
#include "core/language.h"
#include "core/settings.h"
#include "tests/simulation/world_fixture.h"

#include <QStringList>
#include <QTemporaryDir>

class broker_world : public clean_world {
protected:
    void SetUp() override {
        clean_world::SetUp();
        clear_ship_market();
        ASSERT_TRUE(settings_dir_.isValid());
        set_settings_file(settings_dir_.filePath(QStringLiteral("settings.ini")));
        const QString english = QStringLiteral(TWK_SOURCE_DIR "/data/language/lcode0.txt");
        load_language_texts(english, english);
        set_date(2000, 6, 1);

        HarbourRecord hamburg;
        hamburg.name = QStringLiteral("Hamburg");
        hamburg.x = 10;
        hamburg.y = -53.5;
        add_harbour(hamburg);
        HarbourRecord lagos;
        lagos.name = QStringLiteral("Lagos");
        lagos.x = 3.4;
        lagos.y = -6.4;
        add_harbour(lagos);

        noplayers = 2;
        CompanyRecord& c = g_companies.at(0);
        c.companyname = QStringLiteral("Lagos Lines");
        c.aiplayer = 1;
        c.hometown = 1;
        c.barvermoegen = 100000000;
        c.statusreeder = 10;

        g_hooks.mcast_send = [this](const QString& text) { sent << text; };
        g_hooks.add_message = [this](const QString& text, int32_t company) {
            logged << QStringLiteral("%1: %2").arg(company).arg(text);
        };
        g_hooks.show_message = [this](const QString& owner, const QString& text) { boxes << owner + ": " + text; };
    }
    void TearDown() override {
        set_settings_file({});
        clear_ship_market();
        clean_world::TearDown();
    }

    static void set_date(int year, int month, int day) { startedate = QDateTime(QDate(year, month, day), QTime(0, 0)); }

    // A ship type of the given year (whole), price in thousands of USD, 10 units on the market.
    static int32_t add_type(double year, double preis_max, const QString& sub_typ = QStringLiteral("CARGO")) {
        ShipTypeRecord t;
        t.schiffsname = QStringLiteral("Type %1").arg(ship_info_cnt);
        t.kategorie_typ = QStringLiteral("CARGO");
        t.sub_typ = sub_typ;
        t.baujahr = year;
        t.build_month = 1;
        t.preis_max = preis_max;
        t.delivertime = 180;
        t.statusreq = 2;
        t.bunkerkap = 1000;
        t.betriebskosten = QStringLiteral("4520");
        t.maxshipavailable = 10;
        return add_ship_type(t);
    }
    // The day's noise of a type.
    static void set_noise(int32_t type, double r) { kara_rnd.at(std::size_t(type % 100)) = r; }

    QTemporaryDir settings_dir_;
    QStringList sent;   // datagrams handed to the multicast control
    QStringList logged; // log entries, "company: text"
    QStringList boxes;  // message boxes, "owner: text"
};
