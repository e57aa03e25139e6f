// simrun's money ledger: where each ship type's money comes from and goes, and how each company stands, for
// the summary table and the monthly CSV file.
#pragma once

#include <QString>
#include <QTextStream>

#include "core/catalogue_records.h"
#include "core/records.h"

#include <cstdint>
#include <map>
#include <vector>

// The money a group of ships earned and spent, with the voyages they began.
struct class_figures {
    int32_t ships = 0;       ///< ships of the group ever owned (for the summary only)
    int64_t voyages = 0;     ///< voyages begun
    double revenue = 0;      ///< freight income
    double running = 0;      ///< daily running cost
    double maintenance = 0;
    double fuel = 0;
    double port = 0;         ///< tugs on entry and departure
    double canal = 0;        ///< canal and strait tolls
    double repairs = 0;      ///< yard repairs once the ship has sailed for its owner
    double other = 0;        ///< penalties and other costs
    double takeover = 0;     ///< the part of repairs that mended a second-hand ship's wear at purchase
    double mortgage = 0;     ///< mortgage payments: the purchase's financing
    double ship_days = 0;    ///< days in service (for the summary only)
    double paid = 0;         ///< prices of the ships, down payment and mortgage (for the summary only)
    double sea_days = 0;     ///< days under way
    double laden_days = 0;   ///< of which with freight aboard
    double bulk_days = 0;    ///< of which with loose bulk the most weight aboard
    double load = 0;         ///< the weight aboard over the deadweight, summed over the days under way
    double bulk_pay = 0;     ///< pay of the freights of loose bulk that left the ship (delivered)
    double other_pay = 0;    ///< pay of the other freights that left the ship
    // What the trades earned over what sailing them cost.
    double margin() const { return revenue - running - maintenance - fuel - port - canal - repairs - other; }
    // The trades' margin less what buying the ships cost on top of their price.
    double result() const { return margin() - takeover - mortgage; }
};

class ledger {
public:
    // Once a day after the day has run: counts voyages begun and notes the day a company went bankrupt.
    void note_day(int32_t day);
    // The figures of every ship type so far, by type name.
    std::map<QString, class_figures> by_class() const;
    // The same by class of ship (category and kind, "CARGO/CONTAINER"), and by type and by class split into
    // ships bought new and second-hand (with wear at purchase).
    std::map<QString, class_figures> by_kind() const;
    std::map<QString, class_figures> by_purchase() const;
    std::map<QString, class_figures> by_kind_and_purchase() const;
    // The summary's table by ship type, by class with the years each class's margin takes to pay a ship's
    // price, and the standing of each company.
    QString class_table() const;
    QString kind_table() const;
    QString company_table() const;
    // The CSV file's header, and its rows for the month that ends with `date` (ISO text): each ship type's
    // figures of that month and each company's standing at its end.
    static QString csv_header();
    QString csv_month(const QString& date);

    // The day of the run on which the company went bankrupt, 0 while it trades.
    int32_t bankrupt_day(int32_t company) const;

private:
    struct ship_wear {
        double at_purchase = -1;      // 1 - condition on the first day in service; -1 before
        double condition_before = 1;  // condition at the end of the day before
        double repairs_seen = 0;
        bool mended = false;          // the first repair has been shared out
    };
    struct sea_use {
        double days = 0, laden = 0, bulk = 0, load = 0, bulk_pay = 0, other_pay = 0;
        std::vector<CargoRecord> aboard; // the freights aboard at the end of the day before
    };
    void note_wear(std::size_t s, const ShipRecord& ship);
    void note_sea_day(std::size_t s, const ShipRecord& ship, const ShipTypeRecord& type);
    void note_freights_gone(std::size_t s, const ShipRecord& ship);
    // " (new)" or " (second-hand)" for a ship that has been in service, empty before.
    QString purchase_of(std::size_t s) const;
    // Every ship's figures into the group `group_of` names for it (none: an empty name).
    template <typename GroupOf> std::map<QString, class_figures> grouped(GroupOf group_of) const;

    std::vector<int32_t> at_sea_;          // each ship's auf_see on the last day
    std::vector<int64_t> voyages_;         // voyages begun by each ship
    std::vector<int32_t> bankrupt_day_;    // per company, 0 while trading
    std::vector<double> days_in_service_;  // per ship
    std::vector<double> takeover_;         // per ship: the share of its first repair that mended its wear at purchase
    std::vector<ship_wear> wear_;          // per ship
    std::vector<sea_use> sea_;             // per ship
    std::map<QString, class_figures> month_start_;
};
