// Customs at a visit: goods passing, fines, confiscation with its release fee, offers, refusals and the second
// hearing, with the numbers of the activation scripted.
#include "visit_fixture.h"

namespace {

class customs : public visit_world {
protected:
    // Ann's ship in Hamburg, back from a voyage to Hamburg, carrying smuggled goods bound there.
    int16_t smuggling(double value, int32_t kind, double risk, int32_t bound_for = HAMBURG) {
        const int16_t s = add_ship(BOXER, ANN, HAMBURG);
        ship(s).zielortidx = HAMBURG;
        ship(s).schmuggelziel = bound_for;
        ship(s).schmuggelwert = value;
        ship(s).schmuggelart = kind;
        g_harbours.at(HAMBURG).zollgefahr = risk;
        visit(s);
        g_screen_busy = 1;
        return s;
    }
    void check(const number_set& numbers_set, std::deque<int16_t> answered = {}) {
        const auto r = numbers(numbers_set);
        for (int i = 0; i < 15; ++i)
            desk.harbour_rnd[std::size_t(i + 1)] = double(r[std::size_t(i)]);
        answers = std::move(answered);
        desk.zoll_check();
    }
    double cash() const { return g_companies.at(ANN).barvermoegen; }
    QStringList boxes() const {
        QStringList b;
        for (const QString& c : calls)
            if (c != QLatin1String("message"))
                b << c;
        return b;
    }
};

const QString ASK = QStringLiteral("ask ");

} // namespace

// Where customs keep no watch the goods always pass, and their value is paid out; where they do, goods bound
// elsewhere than the voyage that brought them are always inspected.
TEST_F(customs, goods_pass_where_no_one_looks_and_are_inspected_when_off_their_route) {
    const int16_t s = smuggling(500000, 1, 0, SANTOS);
    check({{10, 0.0f}});
    EXPECT_EQ(cash(), 1e6 + 500000);
    EXPECT_EQ(g_companies.at(ANN).einrede, 500000);
    EXPECT_EQ(desk.visit_income, 500000);
    EXPECT_EQ(ship(s).einshiptotal, 500000);
    EXPECT_EQ(ship(s).schmuggelwert, 0);
    EXPECT_EQ(ship(s).schmuggelart, 0);
    EXPECT_TRUE(messages.isEmpty());

    const int16_t off_route = smuggling(500000, 1, 0.01, SANTOS);
    check({{10, 0.99f}, {12, 0.5f}});
    EXPECT_EQ(messages, QStringList{box(text("fr_cust2"))}); // inspected: 0.008 > the roll of 0
    EXPECT_EQ(ship(off_route).schmuggelwert, 0);
}

// An inspection's outcomes by the numbers 11 to 13 and the player's answers.
TEST_F(customs, an_inspection_fines_confiscates_or_takes_an_offer) {
    struct row {
        const char* name;
        double risk;
        number_set numbers;
        std::deque<int16_t> answers;
        double paid;
        const char* said;
        int32_t kind_after;
        int32_t detained;
        QStringList asked;
    };
    const QStringList question{ASK + text("fr_cust3")};
    const QStringList bargained{ASK + text("fr_cust3"), "offer"};
    const row rows[] = {
        {"fine", 0.5, {{10, 0.3f}, {11, 0.1f}, {12, 0.5f}}, {}, 200000, "fr_cust2", 0, 0, {}},
        {"confiscation", 0.5, {{10, 0.3f}, {12, 0.2f}}, {}, 0, "fr_cust1", 2, 20, {}},
        {"question at 0.92, refused", 0.5, {{10, 0.3f}, {12, 0.92f}}, {0}, 0, nullptr, -2, 20, question},
        {"lenient officers, 5,000,000", 0.1, {{10, 0.0f}, {11, 0.19f}, {12, 0.1f}}, {1, 1}, 5000000, "fr_cust_rel1",
         0, 0, bargained},
        {"1,500,000 taken", 0.1, {{10, 0.0f}, {11, 0.1f}, {12, 0.5f}, {13, 0.49f}}, {1, 2}, 1500000, "fr_cust_rel1", 0, 0,
         bargained},
        {"1,500,000 refused", 0.1, {{10, 0.0f}, {11, 0.1f}, {12, 0.5f}, {13, 0.5f}}, {1, 2}, 0, nullptr, -2, 20, bargained},
        {"200,000 never taken", 0.1, {{10, 0.0f}, {11, 0.1f}, {13, 0.0f}}, {1, 3}, 0, nullptr, -2, 20, bargained},
        {"rejected", 0.1, {{10, 0.0f}, {11, 0.1f}}, {1, 4}, 0, nullptr, -2, 20, bargained},
        {"no lenience from 0.5 on", 0.5, {{10, 0.3f}, {11, 0.0f}, {12, 0.5f}}, {}, 200000, "fr_cust2", 0, 0, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        messages.clear();
        calls.clear();
        g_companies.at(ANN).barvermoegen = 1e6;
        g_companies.at(ANN).ausgaben = 0;
        const int16_t s = smuggling(700000, 2, r.risk);
        check(r.numbers, r.answers);
        EXPECT_EQ(cash(), 1e6 - r.paid);
        EXPECT_EQ(g_companies.at(ANN).ausgaben, r.paid);
        EXPECT_EQ(ship(s).ausshipstra, r.paid);
        EXPECT_EQ(ship(s).ausshiptotal, r.paid);
        EXPECT_EQ(messages, r.said ? QStringList{box(text(r.said))} : QStringList{});
        EXPECT_EQ(boxes(), r.detained ? r.asked + QStringList{QStringLiteral("close %1").arg(VISIT_END_DETENTION)}
                                      : r.asked);
        EXPECT_EQ(ship(s).schmuggelwert, 0);
        EXPECT_EQ(ship(s).schmuggelart, r.kind_after);
        EXPECT_EQ(ship(s).aufliegezeit, r.detained);
        EXPECT_EQ(g_screen_busy, r.detained ? 0 : 1);
    }
}

// Confiscated goods leave the kind set: the next visit charges the release fee without a question.
TEST_F(customs, a_confiscation_is_followed_by_the_release_fee) {
    const int16_t s = smuggling(700000, 4, 0.5);
    check({{10, 0.3f}, {12, 0.1f}});
    ASSERT_EQ(ship(s).schmuggelart, 4);
    messages.clear();
    calls.clear();
    g_screen_busy = 1;
    check({});
    EXPECT_EQ(cash(), 1e6 - 100000);
    EXPECT_EQ(ship(s).ausshipstra, 100000);
    EXPECT_EQ(messages, QStringList{box(text("fr_cust_rel2"))});
    EXPECT_EQ(ship(s).schmuggelart, 0);
    EXPECT_EQ(g_screen_busy, 1);

    messages.clear();
    check({}); // clear now: nothing happens
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(cash(), 1e6 - 100000);
}

// A refused or failed offer brings the second hearing at the next visit: the same two offers cost far less,
// and a refusal holds the ship for 38 to 42 days.
TEST_F(customs, the_second_hearing) {
    struct row {
        const char* name;
        number_set numbers;
        std::deque<int16_t> answers;
        double paid;
        int32_t detained;
    };
    const row rows[] = {
        {"no offer", {{15, 0.125f}}, {0}, 0, 38},
        {"no offer, 39.5 days", {{15, 0.375f}}, {0}, 0, 40},
        {"100,000", {}, {1, 1}, 100000, 0},
        {"50,000 taken", {{14, 0.2f}}, {1, 2}, 50000, 0},
        {"50,000 refused", {{14, 0.5f}, {15, 1.0f}}, {1, 2}, 0, 42},
        {"rejected", {{15, 0.0f}}, {1, 4}, 0, 38},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        messages.clear();
        g_companies.at(ANN).barvermoegen = 1e6;
        const int16_t s = smuggling(0, -1, 0.5);
        check(r.numbers, r.answers);
        EXPECT_EQ(cash(), 1e6 - r.paid);
        EXPECT_EQ(ship(s).schmuggelart, 0);
        EXPECT_EQ(ship(s).schmuggelwert, 0);
        EXPECT_EQ(ship(s).aufliegezeit, r.detained);
        EXPECT_EQ(g_screen_busy, r.detained ? 0 : 1);
        EXPECT_EQ(messages, r.paid > 0 ? QStringList{box(text("fr_cust_rel1"))} : QStringList{});
    }
}
