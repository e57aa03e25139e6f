// Record access, screen hand-over and log lines of the ship day events.
#include "simulation/ship_event_support.h"

#include "core/formats.h"
#include "core/hooks.h"
#include "platform/event_loop.h"
#include "simulation/log_texts.h"

#include <QCoreApplication>

#include <stdexcept>
#include <utility>

namespace {

// Catalogue arrays hold stale or empty slots beyond the records read; those are not part of the catalogue.
template <typename Record> Record& catalogue_record(std::vector<Record>& array, int32_t index, int32_t count) {
    // The count marks where the valid records end; at() still catches an array shorter than its
    // count.
    if (index < 0 || index >= count)
        throw std::out_of_range("catalogue index out of range");
    return array.at(std::size_t(index));
}

// The busy flag of the screen being waited on; the wait may open another screen's wait inside it.
const int16_t* awaited_busy = nullptr;

// Keeps the waits nested. If screen B opens while A is awaited, awaited_busy points to B's flag
// until B's wait ends, and the destructor then puts A's back, also after an exception.
struct awaiting {
    const int16_t* outer;
    explicit awaiting(const int16_t& busy) : outer(std::exchange(awaited_busy, &busy)) {}
    ~awaiting() { awaited_busy = outer; }
    awaiting(const awaiting&) = delete;
    awaiting& operator=(const awaiting&) = delete;
};

} // namespace

ShipRecord& ship_at(int32_t ship) {
    if (ship < 0)
        throw std::out_of_range("ship index out of range");
    return g_ships.at(std::size_t(ship));
}

CompanyRecord& company_at(int32_t company) {
    if (company < 0)
        throw std::out_of_range("company index out of range");
    return g_companies.at(std::size_t(company));
}

HarbourRecord& harbour_at(int32_t harbour) { return catalogue_record(g_harbours, harbour, glob_hafen_cnt); }
const GoodsRecord& goods_at(int32_t goods) { return catalogue_record(g_goods, goods, glob_fracht_cnt); }
const ShipTypeRecord& ship_type_at(int32_t type) { return catalogue_record(g_shiptypes, type, ship_info_cnt); }
// Throws for a bad ship index as well as for a ship whose ownerindex is no company.
CompanyRecord& owner_of(int32_t ship) { return company_at(ship_at(ship).ownerindex); }

QStringList company_and_cash(const CompanyRecord& company) {
    return {text_line("company", company.companyname), text_line("money2", format_money(company.barvermoegen))};
}

void wait_for_screen(const std::function<void()>& show, int16_t& busy, int passes_after_show, bool pass_in_wait) {
    // Set before the screen opens, so an answer given while it is being shown is not overwritten
    // and the loop below ends at once.
    busy = 1;
    // Stores the address of busy, so the caller's flag must live until this function returns.
    const awaiting waited(busy);
    open_screen(show, busy);
    for (int i = 0; i < passes_after_show; ++i)
        do_events();
    call_hook(g_hooks.main.set_main_visible, false);
    // Any value other than 1 ends the wait. With pass_in_wait false the loop handles no events
    // itself and leaves the pause to wait_moment.
    while (busy == 1) {
        if (pass_in_wait)
            do_events();
        wait_moment();
    }
    // Not reached if something above throws, in which case the main screen is not shown again from
    // here.
    call_hook(g_hooks.main.set_main_visible, true);
    do_events();
}

// Speaks for the innermost wait only, and is false when no screen is being awaited.
bool awaited_screen_answered() { return awaited_busy && *awaited_busy != 1; }

void blink_ship(int32_t ship) { call_hook(g_hooks.main.ship_blink, ship); }
void log_message(const QString& text, int32_t company) { call_hook(g_hooks.kit.add_message, text, company); }
void log_message_popup(const QString& text, int32_t company) { call_hook(g_hooks.kit.add_message_popup, text, company); }
void message_box(const QString& owner_form, const QString& text) { call_hook(g_hooks.kit.show_message, owner_form, text); }
