// A clean world for the stock exchange: English texts, notices and datagrams recorded, a scripted generator.
#pragma once

#include "core/language.h"
#include "stock/stock_market.h"
#include "tests/simulation/world_fixture.h"
#include "tests/support/qt_print.h"
#include "tests/support/group_recorder.h"

#include <QStringList>

#include <vector>

class stock_world : public clean_world {
protected:
    void SetUp() override {
        clean_world::SetUp();
        forget_member_shares();
        const QString english = QStringLiteral(TWK_SOURCE_DIR "/data/language/lcode0.txt");
        load_language_texts(english, english);
        // As the message box does, a notice makes the next screen activation only clear the flag.
        g_hooks.kit.show_message = [this](const QString& owner, const QString& text) {
            notices << owner + QStringLiteral(": ") + text;
            g_skip_activate = 1;
        };
        join_recorded_group([this](const QString& text) { sent << text; });
    }
    void TearDown() override {
        leave_recorded_group();
        clean_world::TearDown();
    }
    // The generator's value that makes get_rnd_between(a, b) give `result`.
    static float draw(double a, double b, double result) { return float((result - a) / (b - a)); }

    // Draws of one company's day, in their order, with `rest` after the jump (new high or low, rules).
    struct day_draws {
        double trend_move = 1; ///< draw(0, 4): 0 leaves the trend still
        double jump = 4;       ///< draw(1, 7): 1 is +10, 7 is -10
        std::vector<float> rest = {};
    };
    // The three rates at their middle values (0.032, 0.024, 0.016), no new trend.
    static std::vector<float> script_of(const day_draws& d) {
        std::vector<float> s = {draw(7, 9, 8), draw(5, 7, 6), draw(3, 5, 4), draw(0, 4, d.trend_move),
                                draw(1, 7, d.jump)};
        s.insert(s.end(), d.rest.begin(), d.rest.end());
        return s;
    }

    // A company listed without broadcasting, with its trend set.
    static int16_t list_company(const QString& name, double price, int32_t shares, double trend_days = 3,
                                double direction = 0) {
        add_stock(name, QStringLiteral("banks"), 1, price, shares, 500, false);
        const int16_t i = find_stock(name);
        g_shares.at(std::size_t(i)).shares_trend1 = trend_days;
        g_shares.at(std::size_t(i)).shares_trend2 = direction;
        return i;
    }

    // Company c of this computer holding `held` shares of `stock`.
    static void hold(int32_t c, int32_t stock, int32_t held, double paid) {
        CompanyRecord& company = g_companies.at(std::size_t(c));
        company.user_aktien.push_back(PortfolioRecord{stock, held, paid, 0});
        company.anzahlaktien = int32_t(company.user_aktien.size());
    }

    QStringList notices;
    QStringList sent;
};
