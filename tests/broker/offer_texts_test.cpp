// What the offer floors show of a picked type: the data columns, the price with its terms, the remarks.
#include "broker_fixture.h"

#include "broker/offer_texts.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString text(const char* key) { return get_text(QString::fromLatin1(key)); }

class offer_texts : public broker_world {
protected:
    // A bulk carrier of 2000 as the catalogue could hold it, priced in the floor's category.
    int32_t add_bulk_carrier() {
        const int32_t t = add_type(2000, 20000, QStringLiteral("CARGO"));
        ShipTypeRecord& r = g_shiptypes.at(std::size_t(t));
        r.laenge = 190;
        r.breite = 32.26;
        r.tiefgang = 11.5;
        r.brt = 26000;
        r.dwt = 45000.4;
        r.max_geschw = 14.5;
        r.bunkerkap = 1800;
        r.kw = 20000;
        r.treibstoffverbrauch = 170;
        return t;
    }
    static ShipTypeRecord& type(int32_t t) { return g_shiptypes.at(std::size_t(t)); }
    static QStringList lines(const QString& s) { return s.split(CRLF); }
    void pick(int32_t t, QLatin1String category) {
        g_kara.kara_category = category;
        pick_offer_type(t);
    }
};

} // namespace

TEST_F(offer_texts, the_two_columns_of_a_bulk_carrier) {
    const int32_t t = add_bulk_carrier();
    const text_columns c = offer_data_columns(t);
    EXPECT_EQ(lines(c.labels),
              (QStringList{text("k_built"), "", text("k_capacities"), "   " + text("k_length"), "   " + text("k_width"),
                           "   " + text("k_height"), "   GT", "   DWT", "", text("k_propulsion"), "   " + text("k_speed2"),
                           "   " + text("k_bunker"), "   " + text("k_maschinery"), "   " + text("k_fuel1")}));
    // 20,000 kW at 170 g/kWh burn 81.6 t a day.
    EXPECT_EQ(lines(c.values), (QStringList{"2000", "", "", "190.0 m", "32.3 m", "11.5 m", "26,000 t", "45,000 t", "", "",
                                           "14.5 kn", "1,800 t", "20,000 kW", "81.6 t/day"}));
}

// A type of 1974 is measured in register tons; a container ship shows its container lines even with no
// slots, a bulk carrier only when it has some.
TEST_F(offer_texts, tonnage_by_year_and_container_lines_by_kind) {
    const int32_t t = add_bulk_carrier();
    type(t).baujahr = 1974;
    EXPECT_EQ(lines(offer_data_columns(t).labels).at(6), QStringLiteral("   BRT"));
    type(t).baujahr = 1975;
    EXPECT_EQ(lines(offer_data_columns(t).labels).at(6), QStringLiteral("   GT"));
    EXPECT_EQ(lines(offer_data_columns(t).labels).size(), 14);
    type(t).sub_typ = QStringLiteral("CONTAINER");
    text_columns c = offer_data_columns(t);
    EXPECT_EQ(lines(c.labels).mid(7, 2), (QStringList{"   TEUs", "   " + text("k_refrig2")}));
    EXPECT_EQ(lines(c.values).mid(7, 2), (QStringList{"0", "0"}));
    type(t).sub_typ = QStringLiteral("CARGO");
    type(t).TEU = 120;
    type(t).kuehlschiff_TEU = 12;
    c = offer_data_columns(t);
    EXPECT_EQ(lines(c.values).mid(7, 2), (QStringList{"120", "12"}));
    EXPECT_EQ(lines(c.labels).size(), lines(c.values).size());
}

// The terms by category, and the delivery line only with delivery days.
TEST_F(offer_texts, the_price_and_terms_by_category) {
    const int32_t t = add_bulk_carrier();
    set_noise(t, 0.5);
    const QString status = CRLF + text("k2_statusreq");
    pick(t, KARA_LOWCOST);
    EXPECT_EQ(g_kara.kara_selected, t);
    EXPECT_EQ(g_kara.kara_delivery_days, 2); // the low-cost floor always says 2 days
    EXPECT_EQ(offer_price_text(), format_money(g_kara.kara_price) + QStringLiteral(" USD") + CRLF +
                                      text("k_fullpayment") + status + QStringLiteral(" 0") + CRLF +
                                      text("k2_deliverytime") + QStringLiteral(" 2 ") + text("k_super2c"));
    pick(t, KARA_PREOWNED);
    EXPECT_TRUE(offer_terms_text().startsWith(CRLF + text("k_pay60") + QLatin1Char(' ') + text("k_mortgage2") + status +
                                              QStringLiteral(" 1")));
    for (QLatin1String c : {KARA_HIGHTECH, KARA_LINERS, KARA_TANKER}) {
        pick(t, c);
        EXPECT_TRUE(offer_terms_text().startsWith(CRLF + text("k_pay40") + QLatin1Char(' ') + text("k_mortgage2") +
                                                  status + QStringLiteral(" 2")))
            << c.data();
    }
    // A special ship of a type without delivery time comes at once: no delivery line.
    type(t).delivertime = 0;
    pick(t, KARA_SPECIAL);
    EXPECT_EQ(offer_terms_text(), CRLF + text("k_pay50") + QLatin1Char(' ') + text("k_mortgage2") + status + QStringLiteral(" 2"));
}

// Condition 0.735 shows 73.5 %; comfort class 4 four stars; corrosion 2.0 already counts as high.
TEST_F(offer_texts, the_remarks_of_a_passenger_ship) {
    const int32_t t = add_bulk_carrier();
    ShipTypeRecord& r = type(t);
    r.comfort_class = 4;
    r.anzahl_passagiere = 1200;
    r.firstclass = 80;
    r.crew = 300;
    r.betriebskosten = QStringLiteral("4520");
    r.korrosionsfak = 2.0; // the type is new: no years of age on top
    g_kara.kara_condition = 0.735;
    EXPECT_EQ(lines(offer_remarks(t)),
              (QStringList{text("k2_accomod") + " * * * *", "   " + text("k2_passengers") + " 1200",
                           "   " + text("k2_firstclass") + " 80", "   " + text("k2_crew") + " 300", "",
                           text("k2_opcost") + " 4,520 " + text("k2_op2cost"), " " + text("k_corr1") + " 2.0",
                           " " + text("k2_shcond") + " 73.5%", ""}));
    r.comfort_class = 0;
    r.firstclass = 0;
    r.crew = 0;
    r.korrosionsfak = 1.3;
    g_kara.kara_condition = 1.0;
    EXPECT_EQ(lines(offer_remarks(t)),
              (QStringList{text("k2_accomod"), "   " + text("k2_passengers") + " 1200", "",
                           text("k2_opcost") + " 4,520 " + text("k2_op2cost"), " " + text("k_corr2") + " 1.3",
                           " " + text("k2_shcond") + " 100.0%", ""}));
}

// The abilities on one line; a tanker names its special cargo, or says it is a tanker.
TEST_F(offer_texts, abilities_and_tankers) {
    const int32_t t = add_bulk_carrier();
    ShipTypeRecord& r = type(t);
    const auto ability_line = [&] { return lines(offer_remarks(t)).at(6); };
    r.sub_typ = QStringLiteral("TANKER");
    r.sonderschiff_frachtart = QStringLiteral("LNG");
    EXPECT_EQ(ability_line(), text("kara_tanker1") + QStringLiteral(", LNG"));
    r.sonderschiff_frachtart = QStringLiteral("L");
    r.flags = QStringLiteral("st2 icebreaking roro");
    r.bugstrahl = 1;
    EXPECT_EQ(ability_line(), text("kara_tanker1") + QStringLiteral("!, ") + text("kara_ice1") + QStringLiteral(", ") +
                                  text("kara_roro1") + QStringLiteral(", ") + text("kara_sell_bow1"));
    r.sub_typ = QStringLiteral("FERRY");
    r.sonderschiff_frachtart.clear();
    r.flags = QStringLiteral("Surface submarine");
    r.cars = 400;
    r.trailers = 60;
    r.bugstrahl = 1;
    r.heckstrahl = 1;
    EXPECT_EQ(ability_line(), text("kara_sub1") + QStringLiteral(", ") + text("kara_cars1") + QStringLiteral(" 400, ") +
                                  text("kara_trailers1") + QStringLiteral(" 60, ") + text("kara_sell_bow12"));
    r.cars = r.trailers = r.bugstrahl = 0;
    r.flags.clear();
    EXPECT_EQ(ability_line(), text("kara_sell_bow2"));
}

// A draught of 17.67 and a beam of 32.6 still pass both canals; 18 m of draught is post-Suez whatever the beam.
TEST_F(offer_texts, the_canal_lines_by_draught_then_beam) {
    const int32_t t = add_bulk_carrier();
    ShipTypeRecord& r = type(t);
    const auto last_line = [&] { return lines(offer_remarks(t)).at(lines(offer_remarks(t)).size() - 2); };
    r.tiefgang = 17.67;
    r.breite = 32.6;
    EXPECT_TRUE(last_line().startsWith(QLatin1Char(' ') + text("k2_shcond")));
    r.breite = 32.61;
    EXPECT_EQ(last_line(), text("k_postpanama"));
    r.tiefgang = 18;
    r.breite = 20;
    EXPECT_EQ(last_line(), text("k_postsuez"));
    r.tiefgang = -1;
    r.breite = 50;
    EXPECT_TRUE(last_line().startsWith(QLatin1Char(' ') + text("k2_shcond")));
}

TEST_F(offer_texts, a_running_cost_that_is_no_number_stays_as_it_is) {
    EXPECT_EQ(format_number_text(QStringLiteral(" 4520.4"), QStringLiteral("#0")), QStringLiteral("4520"));
    EXPECT_EQ(format_number_text(QStringLiteral("about 5000"), QStringLiteral("#0")), QStringLiteral("about 5000"));
}
