// fill_player_list over the companies in play and the companies other computers of the group report.
#include "worldmap/player_list.h"

#include "core/globals.h"
#include "core/guard.h"

#include <stdexcept>

namespace {

// Rebuilds the company list while trying to keep the user's selection. The selected entry's item
// data is read before the list is emptied, then local companies are added, then those of other
// computers, and the selection is looked up again by that data. The check box comes last because
// it depends on the final count. Each step has its own guard, so one that fails does not stop
// those after it.
const QString AI_MARK = QStringLiteral("AI: ");
const QString REMOTE_MARK = QStringLiteral("* ");

// A computer of the group whose companies are listed: still there and not this one.
bool lists_user(const NetUserRecord& user) {
    return user.role >= NET_MASTER && user.net_address != g_net_own_address;
}

void add_local_companies(player_panel& list) {
    for (int32_t i = 0; i < noplayers; ++i)
        list.add_item(player_entry_text(i), i);
}

void add_remote_companies(player_panel& list) {
    for (int32_t u = 0; u < g_net_user_count; ++u) {
        const NetUserRecord& user = g_net_users.at(std::size_t(u));
        if (!lists_user(user))
            continue;
        for (int32_t k = 0; k < REMOTE_COMPANIES_USED; ++k) {
            const RemoteCompanyRecord& slot = user.companies.at(std::size_t(k));
            // Every company of one user gets the same item data, -1 for user 0 and -3 for user 2,
            // so it stays below the local indices.
            if (slot.in_use == 1)
                list.add_item(REMOTE_MARK + slot.owner, -1 - u);
        }
    }
}

void select_entry(player_panel& list, int32_t remembered) {
    const int32_t count = list.list_count();
    if (count == 1) {
        list.set_list_index(0);
        return;
    }
    // The first match wins, so a remembered remote company comes back as its user's first entry.
    // Without a match nothing is selected here.
    for (int32_t i = 0; i < count; ++i)
        if (list.item_data(i) == remembered) {
            list.set_list_index(i);
            return;
        }
}

} // namespace

void player_panel_model::clear_list() {
    entries.clear();
    selected = NO_LIST_INDEX;
}

void player_panel_model::set_list_index(int32_t index) {
    // NO_LIST_INDEX passes the check and clears the selection.
    if (index < NO_LIST_INDEX || index >= list_count())
        throw std::out_of_range("list index");
    selected = index;
}

QString player_entry_text(int32_t company) {
    const CompanyRecord& c = g_companies.at(std::size_t(company));
    return c.aiplayer == 1 ? AI_MARK + c.namereeder : c.namereeder;
}

void fill_player_list(player_panel& list) {
    failure_record ignored;
    // With nothing selected before, 0 stands, which picks local company 0 when several entries
    // exist.
    int32_t remembered = 0;
    guarded(ignored, "remember selection", [&] {
        const int32_t index = list.list_index();
        if (index != NO_LIST_INDEX)
            remembered = list.item_data(index);
    });
    guarded(ignored, "empty list", [&] { list.clear_list(); });
    guarded(ignored, "local companies", [&] { add_local_companies(list); });
    guarded(ignored, "remote companies", [&] { add_remote_companies(list); });
    guarded(ignored, "player label", [&] { list.set_player_caption(QString()); });
    guarded(ignored, "selection", [&] { select_entry(list, remembered); });
    guarded(ignored, "show all ships", [&] {
        if (list.list_count() <= 1) {
            list.set_check_ships_enabled(false);
            list.set_check_ships_value(1);
        } else {
            // The tick itself is left alone, so a box ticked while the list was short stays
            // ticked.
            list.set_check_ships_enabled(true);
        }
    });
}
