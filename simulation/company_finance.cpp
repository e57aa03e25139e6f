// A company's daily money matters.
#include "simulation/company_finance.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/numbers.h"
#include "core/random.h"
#include "simulation/log_texts.h"

namespace {

CompanyRecord& company_at(int32_t company) { return g_companies.at(std::size_t(company)); }

// The head of the campaign and interest messages: company, cash after the charge, an empty line, the owner.
QStringList charge_message_head(int32_t company) {
    QStringList lines = company_cash_lines(company, company_at(company).barvermoegen);
    lines << QString() << owner_line(company);
    return lines;
}

// Charges a campaign price and logs it; a paid period may also earn a status point.
void charge_campaign(int32_t company, double price, int32_t status_limit, failure_record& log) {
    guarded(log, "campaign", [&] {
        CompanyRecord& c = company_at(company);
        c.barvermoegen -= price;
        c.ausgaben += price;
    });
    QString message;
    guarded(log, "campaign message", [&] {
        message = join_lines(charge_message_head(company) << text_of("mod_markecost")
                                                          << text_line("amount", usd(price)));
    });
    // Read with the cash after the price and the popularity before today's change.
    if (status_limit > 0 && guarded_test(log, "status bonus", [&] {
            const CompanyRecord& c = company_at(company);
            return c.barvermoegen > 0 && c.popularity > 0.6 && c.statusreeder < status_limit;
        })) {
        guarded(log, "status bonus", [&] {
            company_at(company).statusreeder += 1;
            message = join_lines({message, text_of("mod_increases1")});
        });
    }
    guarded(log, "campaign message", [&] { call_hook(g_hooks.kit.add_message, message, company); });
}

// Price and status limit of campaign 1 or 2.
double campaign_price(int32_t marketing) { return marketing == 1 ? CAMPAIGN_1_PRICE : CAMPAIGN_2_PRICE; }
int32_t campaign_status_limit(int32_t marketing) { return marketing == 1 ? 10 : 20; }

// The robbery's limit of days without a visit to the office, by difficulty.
int32_t office_absence_limit() {
    if (playlevel == 0)
        return 210;
    return playlevel == 1 ? 320 : 365;
}

void rob_office(int32_t company, double amount, double cash_before) {
    CompanyRecord& c = company_at(company);
    c.barvermoegen -= amount;
    c.ausgaben += amount;
    const QString log_text = join_lines({c.namereeder + QLatin1Char(','), text_of("amountmiss1"),
                                         text_line("amountmiss2", usd(amount)), text_line("money2", usd(cash_before))});
    const QString paper =
        join_lines({text_of("news_rob2a") + QLatin1Char(' ') + c.namereeder + QLatin1Char(' ') + text_of("news_rob2b"),
                    text_line("news_rob2c", usd(amount)), text_line("news_rob2d", usd(c.barvermoegen))});
    call_hook(g_hooks.kit.show_news, c.companyname + QLatin1Char(' ') + text_of("news_robbed1"), log_text, paper);
}

} // namespace

void book_campaign(int32_t company, failure_record& log) {
    if (guarded_test(log, "campaign period", [&] { return company_at(company).mperiod > 0; })) {
        guarded(log, "campaign period", [&] { company_at(company).mperiod -= 1; });
        return;
    }
    int32_t marketing = 0;
    guarded(log, "campaign", [&] { marketing = company_at(company).marketing; });
    if (marketing == 1 || marketing == 2)
        charge_campaign(company, campaign_price(marketing), campaign_status_limit(marketing), log);
    guarded(log, "campaign period", [&] { company_at(company).mperiod = CAMPAIGN_PERIOD_DAYS; });
}

void book_campaign_change(int32_t company, failure_record& log) {
    int32_t from = 0, to = 0;
    guarded(log, "campaign change", [&] {
        from = company_at(company).lastmarketing;
        to = company_at(company).marketing;
    });
    // Ending or lowering a campaign costs one more period of the old one.
    if (from == 1 && to == 0)
        charge_campaign(company, CAMPAIGN_1_PRICE, 0, log);
    else if (from == 2 && (to == 0 || to == 1))
        charge_campaign(company, CAMPAIGN_2_PRICE, 0, log);
}

void update_popularity(int32_t company, failure_record& log) {
    guarded(log, "popularity", [&] {
        CompanyRecord& c = company_at(company);
        switch (c.marketing) {
        case 0:
            if (c.popularity > 0)
                c.popularity -= 0.01;
            else
                c.popularity = 0;
            break;
        case 1:
            // Settles near 1.
            if (c.popularity < 1)
                c.popularity += 0.01;
            if (c.popularity > 1)
                c.popularity -= 0.02;
            break;
        case 2:
            if (c.popularity < 10)
                c.popularity += 0.04;
            break;
        default:
            break;
        }
    });
    guarded(log, "campaign change", [&] { company_at(company).lastmarketing = company_at(company).marketing; });
}

double daily_overhead(int32_t company) {
    return 1000 + 2000 * g_harbours.at(std::size_t(company_at(company).hometown)).einkommensteuer;
}

void book_overhead(int32_t company, failure_record& log) {
    guarded(log, "overhead", [&] {
        CompanyRecord& c = company_at(company);
        const double overhead = daily_overhead(company);
        c.barvermoegen -= overhead;
        c.ausgaben += overhead;
    });
}

void book_loan_interest(int32_t company, failure_record& log) {
    guarded(log, "loan period", [&] { company_at(company).zeitkredit += 1; });
    if (!guarded_test(log, "loan period",
                      [&] { return company_at(company).zeitkredit > company_at(company).zeitperkredit; }))
        return;
    double interest = 0;
    guarded(log, "loan interest", [&] { interest = company_at(company).bankkredit * company_at(company).zinsschuld; });
    guarded(log, "loan period", [&] { company_at(company).zeitkredit = 0; });
    if (!(interest > 0))
        return;
    guarded(log, "loan interest", [&] {
        CompanyRecord& c = company_at(company);
        c.barvermoegen -= interest;
        c.ausgzins += interest;
    });
    guarded(log, "loan interest message", [&] {
        const QString message =
            join_lines(charge_message_head(company) << text_of("credit1") << text_line("amount", usd(interest)));
        call_hook(g_hooks.kit.add_message, message, company);
    });
}

void check_office_robbery(int32_t company, failure_record& log) {
    guarded(log, "office robbery", [&] { company_at(company).buerozeit += 1; });
    guarded(log, "office robbery", [&] {
        const double cash = company_at(company).barvermoegen;
        if (company_at(company).buerozeit > office_absence_limit() && cash > 200000) {
            const double amount = (double(rnd()) * 0.1 + 0.1) * cash;
            if (amount > 0 && amount < cash)
                rob_office(company, amount, cash);
        }
    });
    guarded(log, "office robbery", [&] { company_at(company).buerozeit = to_long(double(rnd()) * 20 + 2); });
}
