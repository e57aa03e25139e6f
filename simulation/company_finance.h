// A company's daily money matters: marketing campaign and popularity, overhead, bank-loan interest, the office robbery rule.
#pragma once

#include "core/guard.h"

#include <cstdint>

// Prices of the two campaigns per 31-day period, USD.
constexpr double CAMPAIGN_1_PRICE = 100000;
constexpr double CAMPAIGN_2_PRICE = 1000000;
constexpr int32_t CAMPAIGN_PERIOD_DAYS = 30; // mperiod after a payment: the price falls due every 31st day

// Queries
// What the day step books as the company's overhead each day: 1,000 USD plus 2,000 USD times the income tax of
// its home harbour. No ship carries it.
double daily_overhead(int32_t company);

// Steps the day step runs for one company that is not bankrupt, in this order, after its ships. Each guards
// its own statements: a failing one is skipped and recorded in log.
void book_campaign(int32_t company, failure_record& log);
void book_campaign_change(int32_t company, failure_record& log);
void update_popularity(int32_t company, failure_record& log);
void book_overhead(int32_t company, failure_record& log);
void book_loan_interest(int32_t company, failure_record& log);
// The office robbery rule; it draws one number every day (two on a robbery), so it keeps its place.
void check_office_robbery(int32_t company, failure_record& log);
