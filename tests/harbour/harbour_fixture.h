// A small world for the harbour's freight business: four harbours, goods of every unit class, a ship type of
// every kind, three companies, the English texts, and every message box and beep recorded.
#pragma once

#include "core/language.h"
#include "harbour/harbour_logic.h"
#include "simulation/freight_market.h"
#include "tests/simulation/world_fixture.h"
#include "tests/support/qt_print.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

class harbour_world : public clean_world {
protected:
    // Harbours
    static constexpr int16_t HAMBURG = 0;
    static constexpr int16_t SANTOS = 1;
    static constexpr int16_t ANTWERP = 2; // spelt in lower case, for the sorts that ignore case
    static constexpr int16_t LAGOS = 3;
    // Goods, at the places the data set keeps the kinds the filters name
    static constexpr int16_t BALLAST = 0;
    static constexpr int16_t COFFEE = 1;   // standard
    static constexpr int16_t BANANAS = 2;  // refrigerated
    static constexpr int16_t CARS = 3;     // unit class 20
    static constexpr int16_t TRAILERS = 4; // unit class 21
    static constexpr int16_t CRUDE = 5;    // tanks
    static constexpr int16_t LNG = 6;      // gas
    static constexpr int16_t BITUMEN = 7;  // heated
    static constexpr int16_t CHEM_LIQUID = 8;
    static constexpr int16_t CHEM_GASES = 9;
    static constexpr int16_t CATTLE = 10;  // living
    static constexpr int16_t PASSENGERS = 21;
    // Ship types
    static constexpr int32_t BOXER = 0;    // CONTAINER: 100 TEU, 20 reefer, 2,000 t, 12 passengers
    static constexpr int32_t BULKER = 1;   // CARGO: 10,000 t
    static constexpr int32_t TANKER = 2;   // TANKER: 50,000 t
    static constexpr int32_t LINER = 3;    // PASSENGERS: 300 places, comfort 5
    static constexpr int32_t FERRY = 4;    // FERRY: 200 places, 50 cars, 20 trailers, comfort 6
    // Companies
    static constexpr int16_t ANN = 0;
    static constexpr int16_t COMPUTER = 1;
    static constexpr int16_t BO = 2;

    harbour_logic desk;
    QStringList messages; ///< every message box, as "owner: text"
    int beeps = 0;

    void SetUp() override {
        clean_world::SetUp();
        messages.clear();
        beeps = 0;
        const QString english = QStringLiteral(TWK_SOURCE_DIR "/data/language/lcode0.txt");
        load_language_texts(english, english);
        set_game_year(2010);
        add_harbour(harbour(QStringLiteral("Hamburg"), QStringLiteral("Europe")));
        add_harbour(harbour(QStringLiteral("Santos"), QStringLiteral("South America")));
        add_harbour(harbour(QStringLiteral("antwerp"), QStringLiteral("Europe")));
        add_harbour(harbour(QStringLiteral("Lagos"), QStringLiteral("Africa")));
        for (int16_t g = 0; g <= PASSENGERS; ++g)
            add_goods(goods(QStringLiteral("Goods %1").arg(g), 0));
        name_goods(BALLAST, "Ballast", 0);
        name_goods(COFFEE, "Coffee", 0);
        name_goods(BANANAS, "Bananas", 1);
        name_goods(CARS, "Car", CONTAINERTYPE_CARS);
        name_goods(TRAILERS, "Trailer", CONTAINERTYPE_TRAILERS);
        name_goods(CRUDE, "Crude oil", 5);
        name_goods(LNG, "LNG", 6);
        name_goods(BITUMEN, "Bitumen", 7);
        name_goods(CHEM_LIQUID, "Chemicals liquid", 0);
        name_goods(CHEM_GASES, "Chemicals gases", 0);
        name_goods(CATTLE, "Cattle", 4);
        name_goods(PASSENGERS, "Passenger", CONTAINERTYPE_PASSENGERS);
        add_ship_type(ship_type("CONTAINER", 100, 20, 2000, 12, 0, 0, 0));
        add_ship_type(ship_type("CARGO", 0, 0, 10000, 0, 0, 0, 0));
        add_ship_type(ship_type("TANKER", 0, 0, 50000, 0, 0, 0, 0));
        add_ship_type(ship_type("PASSENGERS", 0, 0, 500, 300, 0, 0, 5));
        add_ship_type(ship_type("FERRY", 0, 0, 3000, 200, 50, 20, 6));
        company(ANN, QStringLiteral("Ann Smith"), 0);
        company(COMPUTER, QStringLiteral("Computer"), 1);
        company(BO, QStringLiteral("Bo Lee"), 0);
        noplayers = 3;
        g_hooks.kit.show_message = [this](const QString& owner, const QString& text) { messages << owner + ": " + text; };
        g_hooks.kit.beep = [this] { ++beeps; };
    }

    static HarbourRecord harbour(const QString& name, const QString& continent) {
        HarbourRecord h;
        h.name = name;
        h.kontinent = continent;
        return h;
    }
    static GoodsRecord goods(const QString& name, int32_t containertype) {
        GoodsRecord g;
        g.warenname = name;
        g.containertype = containertype;
        return g;
    }
    static void name_goods(int16_t g, const char* name, int32_t containertype) {
        g_goods.at(std::size_t(g)) = goods(QString::fromUtf8(name), containertype);
    }
    static ShipTypeRecord ship_type(const char* kind, int32_t teu, int32_t reefer, double dwt, int32_t passengers,
                                    int32_t cars, int32_t trailers, int32_t comfort) {
        ShipTypeRecord t;
        t.sub_typ = QString::fromLatin1(kind);
        t.TEU = teu;
        t.kuehlschiff_TEU = reefer;
        t.dwt = dwt;
        t.anzahl_passagiere = passengers;
        t.cars = cars;
        t.trailers = trailers;
        t.comfort_class = comfort;
        return t;
    }
    static void company(int16_t index, const QString& owner, int32_t ai) {
        CompanyRecord& c = g_companies.at(std::size_t(index));
        c.namereeder = owner;
        c.companyname = owner + QStringLiteral(" Lines");
        c.aiplayer = ai;
        c.barvermoegen = 1e6;
    }

    // A ship in service lying in the harbour; returns its index.
    static int16_t add_ship(int32_t type, int16_t owner, int16_t harbour, const QString& name = QStringLiteral("Mira")) {
        ShipRecord s;
        s.valid = SHIP_IN_SERVICE;
        s.s_info_idx = type;
        s.name1 = name;
        s.ownerindex = owner;
        s.ausgangsortidx = harbour;
        return int16_t(append_ship(s));
    }
    static CargoRecord cargo(int16_t goods, int16_t dest, int32_t amount, double weight, int32_t days = 0,
                             double revenue = 1000, double penalty = 0, int16_t reserve = OFFER_OPEN) {
        return CargoRecord{goods, dest, revenue, amount, weight, days, penalty, reserve};
    }
    static FreightOfferRecord offer(int16_t goods, int16_t dest, double amount, double weight, double revenue = 1000,
                                    double days = 0, double penalty = 0, int16_t reserve = OFFER_OPEN) {
        return FreightOfferRecord{goods, dest, revenue, amount, weight, 0, days, penalty, reserve};
    }
    // The harbour's market made of these offers, in this order.
    static void set_market(int16_t h, const std::vector<FreightOfferRecord>& offers) {
        while (market_count(h) > 0)
            take_offer(h, 1);
        for (const FreightOfferRecord& o : offers)
            append_offer(h, o);
    }
    static std::vector<FreightOfferRecord> market(int16_t h) {
        std::vector<FreightOfferRecord> offers;
        for (int32_t k = 1; k <= market_count(h); ++k)
            offers.push_back(offer_at(h, k));
        return offers;
    }
    static std::vector<CargoRecord> cargo_of(int16_t ship) {
        std::vector<CargoRecord> items;
        for (int32_t k = 1; k <= cargo_count(g_ships.at(std::size_t(ship))); ++k)
            items.push_back(cargo_at(g_ships.at(std::size_t(ship)), k));
        return items;
    }
    static ShipRecord& ship(int16_t s) { return g_ships.at(std::size_t(s)); }

    // The screen set up for a visit of the ship, with what it carries counted as aboard at arrival.
    void visit(int16_t s) {
        desk.visit_sidx = s;
        desk.visit_uidx = int16_t(ship(s).ownerindex);
        desk.visit_hidx = int16_t(ship(s).ausgangsortidx);
        desk.visit_cargo_count = cargo_count(ship(s));
    }
    // The offer grid of the visit, as the charter view opens it.
    void open_offers() { desk.show_returnfreight(); }
    // The grid row whose row data is k (the freight or offer it shows); 0 when none.
    static int row_with_data(const grid_model& grid, int32_t k) {
        for (int r = 1; r < grid.rows(); ++r)
            if (grid.row_data(r) == k)
                return r;
        return 0;
    }
    int row_of_offer(int32_t k) const { return row_with_data(desk.VSFlexGrid2, k); }
    // Takes offer k of the visit's market as the CHARTER button does, with the amount typed.
    void charter_offer(int32_t k, const QString& amount, bool protect = true) {
        open_offers();
        desk.sel_offer_row = int16_t(row_of_offer(k));
        desk.Text1 = amount;
        desk.Check_over = protect ? 1 : 0;
        desk.Command_docharter_Click();
    }
    // One line per row: its data and tag, then each cell's text with its colours, its shown alignment and weight.
    static QString grid_cells(const char* name, const grid_model& grid) {
        const auto colour = [](const std::optional<game_colour>& c) {
            return c ? QStringLiteral("%1").arg(*c, 6, 16, QLatin1Char('0')) : QStringLiteral("-");
        };
        const auto mark = [](cell_alignment a) {
            return a == cell_alignment::left ? 'L' : a == cell_alignment::centre ? 'C' : a == cell_alignment::right ? 'R' : 'G';
        };
        const cell_range sel = grid.selection();
        QString out = QStringLiteral("grid %1: %2 rows, %3 cols, current %4,%5, selection %6,%7-%8,%9, top %10, format \"%11\"\n")
                          .arg(QString::fromLatin1(name))
                          .arg(grid.rows())
                          .arg(grid.cols())
                          .arg(grid.current_row())
                          .arg(grid.current_col())
                          .arg(sel.first_row)
                          .arg(sel.first_col)
                          .arg(sel.last_row)
                          .arg(sel.last_col)
                          .arg(grid.top_row())
                          .arg(grid.format_string());
        for (int r = 0; r < grid.rows(); ++r) {
            out += QStringLiteral("  %1 [%2/%3]").arg(r).arg(grid.row_data(r)).arg(grid.row_tag(r));
            for (int c = 0; c < grid.cols(); ++c) {
                const grid_cell& cell = grid.cell(r, c);
                out += QStringLiteral(" |%1{%2 %3 %4%5}")
                           .arg(cell.text, colour(cell.fore), colour(cell.back))
                           .arg(QLatin1Char(mark(grid.shown_alignment(r, c))))
                           .arg(cell.bold ? QStringLiteral(" b") : QString());
            }
            out += QLatin1Char('\n');
        }
        return out;
    }
    std::string said() const { return messages.join(QStringLiteral(" | ")).toStdString(); }
    static QString text(const char* key) { return get_text(QString::fromLatin1(key)); }
    static QString box(const QString& text) { return QStringLiteral("twkfreight: ") + text; }
};
