// The office's ship pages: maintenance levels and their cost, the marketing campaign, ship mortgages and
// re-registration under a new name.
#pragma once

#include "office/office_accounts.h"

#include <QString>

#include <cstdint>
#include <vector>

struct ShipTypeRecord;

// Maintenance levels 0 ("Gleaming") to 4 ("Dregs of the Sea"); the company default is stored as level + 1.
constexpr int32_t MAINT_LEVELS = 5;
// Age classes of a ship type by its age in years.
constexpr int16_t AGE_NEW = 1;      ///< up to 5 years
constexpr int16_t AGE_PREOWNED = 2; ///< 6 to 11 years
constexpr int16_t AGE_OLD = 3;      ///< 12 years and more

// What the maintenance page shows for a ship at a level: three titles, three amounts, its condition.
struct maintenance_quote {
    two_columns labels;
    QString condition;
    double cost = 0;
};

// The re-registration fee of a ship and its parts.
struct registration_fee {
    double fixed = 0;    ///< fixed part, USD
    double rate = 0;     ///< USD per NRT
    double nrt = 0;
    double fee = 0;
};

// Queries

// The ships in service of the company, in slot order.
std::vector<int32_t> company_ships(int32_t company);
// Daily maintenance cost of a ship at a level; a cost below 1 USD is 0.
double maintenance_cost(int32_t ship, int32_t level);
// The company's daily maintenance cost, each ship at its stored level.
double fleet_maintenance(int32_t company);
// The maintenance page's labels for a ship at a level (the fleet total at the stored levels).
maintenance_quote show_maint(int32_t company, int32_t ship, int32_t level);
// The marketing page's popularity line.
QString popularity_line(int32_t company);
// Years between the game year and the year of the type, and its age class.
int32_t type_age(const ShipTypeRecord& type);
int16_t age_class(int32_t age);
// The share of a ship's mortgage value the bank lends on its type.
double mortgage_factor(const ShipTypeRecord& type);
// New price x 1000 x condition x economic cycle x 0.9.
double mortgage_value(int32_t ship);
// What may still be raised on the ship, to the cent as the page shows it; 0 when that is 1 USD or less.
double raisable_mortgage(int32_t ship);
// The raise page's explanation for a ship and what may be raised on it.
QString raise_explanation(int32_t ship, double limit);
// The pay-off page's lines for a ship.
QString mortgage_explanation(int32_t ship);
// The fee for re-registering a ship of the company, with the home port's tax rate and cost factor.
registration_fee gt_regfee(int32_t company, int32_t ship);
// The quote of a fee as the page's two labels.
two_columns registration_quote(const registration_fee& fee);

// Operations

// The ship's level and its cost at that level.
void set_ship_maintenance(int32_t ship, int32_t level);
// Every ship of the company at the level; the company default stays.
void apply_maintenance_to_all(int32_t company, int32_t level);
// Raises the ship's mortgage (ship -1: none chosen) within `limit`; the whole mortgage then costs 2 % per
// 90 days.
page_answer raise_mortgage(int32_t company, int32_t ship, double amount, double limit);
// Pays off part of the ship's mortgage at 108 %; a rest below 1.01 USD is forgiven.
page_answer pay_off_mortgage(int32_t company, int32_t ship, double amount);
// Pays off the ship's whole mortgage at 108 %.
page_answer pay_off_whole_mortgage(int32_t company, int32_t ship);
// Re-registers the ship under `name` for the fee: the refusal's key, or empty when the ship was renamed.
QString reregister_ship(int32_t company, int32_t ship, const QString& name);
