// The offer check over the data set's whole catalogue, against the literal check of the benchmark.
#include "broker_fixture.h"

#include "core/paths.h"
#include "core/ship_type_catalogue.h"
#include "ship_offer_reference.h"

using ship_market_data = broker_world;

// Every type for companies of every means and standing, from the first start year to past 2057.
TEST_F(ship_market_data, every_offer_of_the_catalogue_matches_the_literal_check) {
    set_data_folder(QStringLiteral(TWK_SOURCE_DIR "/data"));
    g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
    load_ship_types(0);
    set_data_folder(QString());
    ASSERT_GT(ship_info_cnt, 50);
    for (int32_t c = 0; c < 7; ++c) {
        g_companies.at(std::size_t(c)).barvermoegen = 1e6 * c * c * c;
        g_companies.at(std::size_t(c)).statusreeder = c * 2;
    }
    int offers = 0, refusals = 0;
    for (int year = 1975; year <= 2065; year += 5) {
        set_date(year, 1 + year % 12, 1 + year % 28);
        glob_konjunktur_mul = 0.9 + (year % 7) * 0.05;
        set_rnd_forkara();
        for (int32_t c = 0; c < 7; ++c) {
            for (int32_t k = 0; k < ship_info_cnt; ++k) {
                const reference_offer expected = kara_offer_reference(k, c, 400000);
                ASSERT_EQ(get_kara_offer(k, c, 400000), expected.result) << year << " " << c << " " << k;
                (expected.result >= 0 ? offers : refusals) += 1;
                if (expected.price == 0)
                    continue; // refused before the offer was made
                EXPECT_EQ(g_kara.kara_price, expected.price) << year << " " << c << " " << k;
                EXPECT_EQ(g_kara.kara_down_share, expected.down_share) << year << " " << c << " " << k;
                EXPECT_EQ(g_kara.kara_delivery_days, expected.delivery_days) << year << " " << c << " " << k;
            }
        }
    }
    EXPECT_GT(offers, 1000);
    EXPECT_GT(refusals, 1000);
    EXPECT_TRUE(logged.isEmpty());
}
