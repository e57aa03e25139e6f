// A small world for the office: English texts, two harbours, a company with cash and status, boxes recorded.
#pragma once

#include "core/language.h"
#include "tests/simulation/world_fixture.h"
#include "tests/support/qt_print.h"

#include <QStringList>

class office_world : public clean_world {
protected:
    void SetUp() override {
        clean_world::SetUp();
        g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
        const QString english = QStringLiteral(TWK_SOURCE_DIR "/data/language/lcode0.txt");
        load_language_texts(english, english);
        HarbourRecord hamburg;
        hamburg.name = QStringLiteral("Hamburg");
        add_harbour(hamburg);
        HarbourRecord singapore;
        singapore.name = QStringLiteral("Singapore");
        add_harbour(singapore);
        CompanyRecord& c = g_companies.at(0);
        c.namereeder = QStringLiteral("Anna");
        c.companyname = QStringLiteral("Anna Lines");
        c.hometown = 1;
        c.barvermoegen = 1000000;
        c.statusreeder = 5;
        noplayers = 1;
        // As the message box does, a notice makes the next screen activation only clear the flag.
        g_hooks.kit.show_message = [this](const QString& owner, const QString& text) {
            notices << owner + QStringLiteral(": ") + text;
            g_skip_activate = 1;
        };
    }

    // A ship in service of a new cargo type of the year, new price 1,000,000 USD, in perfect condition.
    static int32_t cargo_ship(const char* name, int owner = 0, int year = 2010, const char* kategorie = "CARGO") {
        ShipTypeRecord t;
        t.kategorie_typ = QString::fromLatin1(kategorie);
        t.baujahr = year;
        t.preis_max = 1000;
        ShipRecord s;
        s.valid = SHIP_IN_SERVICE;
        s.ownerindex = owner;
        s.s_info_idx = add_ship_type(t);
        s.schiffszustand = 1;
        s.name1 = QString::fromLatin1(name);
        return append_ship(s);
    }

    static QString text(const char* key) { return get_text(QString::fromLatin1(key)); }
    static CompanyRecord& company(int c = 0) { return g_companies.at(std::size_t(c)); }

    QStringList notices;
};
