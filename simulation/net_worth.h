// A company's net worth, its daily history ring, the bankruptcy test and the bankruptcy screen.
#pragma once

#include "core/guard.h"

#include <cstdint>

// What get_net_worth hands back; all 0 on entry, filled in this order.
struct net_worth_parts {
    double fleet_value = 0;    ///< ships in service at 90 % of today's market price, scaled by condition
    double ship_mortgages = 0; ///< their outstanding mortgages
    double bank_loan = 0;
    double share_value = 0;    ///< holdings at today's share prices
    double net_worth = 0;      ///< cash - loan + shares - mortgages + fleet
};

// Queries

// Net worth of company 0..8. Any other index, or a holding or ship type outside its array, raises
// std::out_of_range; what was filled before the failure stays in parts.
void get_net_worth(int32_t company, net_worth_parts& parts);

// Operations

// Shows the bankruptcy screen for the company and waits until it is closed, then takes every ship of the
// company out of service.
void do_bankruptcy(int32_t company);

// The step the day step runs for a company that is not bankrupt, after its finance: net worth, bankruptcy
// (screen, pleite 1), history ring, days in business, the company-value chart.
void book_company_standing(int32_t company, failure_record& log);
