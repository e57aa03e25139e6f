// The network group's tables and roles.
#include "network/net_group.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "network/net_heal.h"
#include "network/net_lines.h"
#include "network/net_messages.h"
#include "network/net_watch.h"

#include <algorithm>
#include <vector>

std::array<net_user_notes, NET_USER_SLOTS> g_net_user_notes{};

bool net_user_present(const NetUserRecord& u) { return u.role == NET_MASTER || u.role == NET_SLAVE; }

int32_t net_user_count() { return std::clamp<int32_t>(g_net_user_count, 0, NET_USER_SLOTS); }

int32_t own_net_user() { return g_net_own_address.isEmpty() ? -1 : find_net_user(g_net_own_address); }

namespace {

void free_companies(NetUserRecord& u) {
    for (RemoteCompanyRecord& c : u.companies)
        c.in_use = 0;
}

int32_t present_count() {
    int32_t n = 0;
    for (int32_t i = 0; i < net_user_count(); ++i)
        n += net_user_present(g_net_users.at(std::size_t(i)));
    return n;
}

// A slave of the full table heard by nothing but joins and heartbeats since it joined a while ago: the one heard
// longest ago, then the one that joined first; -1 when none. Anyone can send joins and heartbeats from many
// addresses and repeat them: a computer that plays says more within a second. But a game that stands says nothing
// but its heartbeat for a while, and a newcomer has every member from the master's table: a join takes none of the
// places that table gave, or a flood of joins would push the members out of the newcomer's table.
int32_t member_heard_only_joining(bool tables_word) {
    const int64_t now = net_clock_ms();
    int32_t found = -1;
    for (int32_t i = 0; i < net_user_count(); ++i) {
        const NetUserRecord& u = g_net_users.at(std::size_t(i));
        const net_user_notes& notes = g_net_user_notes.at(std::size_t(i));
        if (u.role != NET_SLAVE || notes.heard_since_join || u.net_address == g_net_own_address ||
            now - notes.joined_at <= 2 * NET_HEARTBEAT_MS || (!tables_word && notes.named_in_table))
            continue;
        if (found < 0 || std::pair(u.heard_at, notes.joined_at) <
                             std::pair(g_net_users.at(std::size_t(found)).heard_at,
                                       g_net_user_notes.at(std::size_t(found)).joined_at))
            found = i;
    }
    return found;
}

// Where a new entry goes: the gone entry of this address, else the table's end, else the first gone entry;
// -1 when NET_MEMBER_LIMIT computers are present or no slot is left (the line is dropped). In a full table
// the new entry takes the place of a member heard only joining.
bool dropped_unheard(const QString& address) {
    for (int32_t i = 0; i < net_user_count(); ++i)
        if (!net_user_present(g_net_users.at(std::size_t(i))) && g_net_users.at(std::size_t(i)).net_address == address &&
            g_net_user_notes.at(std::size_t(i)).dropped_unheard)
            return true;
    return false;
}

int32_t free_entry(const QString& address, bool tables_word) {
    if (present_count() >= NET_MEMBER_LIMIT) {
        // Joins that took one another's places would keep their addresses in the table for good.
        const int32_t idle = dropped_unheard(address) ? -1 : member_heard_only_joining(tables_word);
        if (idle < 0)
            return -1;
        const QString gone = g_net_users.at(std::size_t(idle)).net_address;
        remove_net_user(gone);
        note_dropped(idle);
        call_hook(g_hooks.wizard.add_group_log,
                  QLatin1Char('[') + gone + QStringLiteral("] heard only joining, dropped for ") + address);
    }
    for (int32_t i = 0; i < net_user_count(); ++i)
        if (!net_user_present(g_net_users.at(std::size_t(i))) && g_net_users.at(std::size_t(i)).net_address == address)
            return i;
    if (g_net_user_count >= 0 && g_net_user_count < NET_USER_SLOTS)
        return g_net_user_count++;
    for (int32_t i = 0; i < net_user_count(); ++i)
        if (!net_user_present(g_net_users.at(std::size_t(i))))
            return i;
    return -1;
}

bool append_net_user(const QString& address, int16_t port, int16_t role, const QString& name, bool tables_word) {
    const int32_t slot = free_entry(address, tables_word);
    if (slot < 0)
        return false;
    NetUserRecord& u = g_net_users.at(std::size_t(slot));
    u = NetUserRecord{};
    g_net_user_notes.at(std::size_t(slot)) = net_user_notes{};
    u.role = role;
    u.net_address = address;
    u.port = port;
    u.net_name = name;
    u.heard_at = net_clock_ms();
    g_net_user_notes.at(std::size_t(slot)).joined_at = u.heard_at;
    return true;
}

void show_role_label() {
    if (g_net_role == NET_MASTER)
        call_hook(g_hooks.wizard.show_role, QStringLiteral("MASTER, users: "));
    else if (g_net_role == NET_SLAVE)
        call_hook(g_hooks.wizard.show_role, QStringLiteral("SLAVE, users: "));
}

} // namespace

void note_dropped(int32_t user) {
    net_user_notes& notes = g_net_user_notes.at(std::size_t(user));
    notes.dropped_unheard = !notes.heard_since_join;
}

bool has_master() {
    for (int32_t i = 0; i < net_user_count(); ++i)
        if (g_net_users.at(std::size_t(i)).role == NET_MASTER)
            return true;
    return false;
}

int32_t find_net_user(const QString& address) {
    for (int32_t i = 0; i < net_user_count(); ++i) {
        const NetUserRecord& u = g_net_users.at(std::size_t(i));
        if (net_user_present(u) && u.net_address == address)
            return i;
    }
    return -1;
}

int32_t present_members() { return present_count(); }

bool names_table_master(const QString& datagram) {
    if (!datagram.startsWith(QLatin1String("JU ")))
        return false;
    const QStringList parts = datagram.mid(3).split(QLatin1Char(':'));
    const QString master = master_address();
    return parts.size() >= 4 && read_net_integer(parts[0]) == NET_MASTER && !master.isEmpty() && parts[1] == master;
}

bool names_master_followed(const QString& source, const QString& datagram) {
    return names_table_master(datagram) && find_net_user(source) >= 0;
}

QString master_address() {
    for (int32_t i = 0; i < net_user_count(); ++i)
        if (g_net_users.at(std::size_t(i)).role == NET_MASTER)
            return g_net_users.at(std::size_t(i)).net_address;
    return {};
}

QStringList joined_list_lines() {
    QStringList lines;
    for (int32_t i = 0; i < net_user_count(); ++i) {
        const NetUserRecord& u = g_net_users.at(std::size_t(i));
        if (net_user_present(u))
            lines << u.net_address + (u.role == NET_MASTER ? QStringLiteral(" M:") : QStringLiteral(" S:")) + u.net_name;
    }
    return lines;
}

QString net_user_line(int32_t user) {
    const NetUserRecord& u = g_net_users.at(std::size_t(user));
    const QChar sep = QLatin1Char(':');
    // The port field holds the port's 16 bits; ports above 32767 (the game's 52122) are written as they are.
    return QStringLiteral("JU ") + net_signed(u.role) + sep + u.net_address + sep + net_signed(quint16(u.port)) + sep +
           u.net_name;
}

void send_group_table(void (*send)(QString&)) {
    // In the order the group took its computers in, as far as this computer knows it: a newcomer learns that order
    // from the table, and a slot reused after a drop says nothing of it. A master still learning its group (the
    // group's first computer, whose own join may come back after others') comes before the joins it heard, as it
    // will in its own order once its learning is over.
    QStringList order = g_net_heal.taken_in;
    if (!g_net_heal.order_learned && g_net_role == NET_MASTER && master_address() == g_net_own_address)
        order.prepend(g_net_own_address);
    std::vector<int32_t> listed;
    for (const QString& address : std::as_const(order))
        if (const int32_t u = find_net_user(address); u >= 0 && net_user_present(g_net_users.at(std::size_t(u))))
            listed.push_back(u);
    for (int32_t i = 0; i < net_user_count(); ++i)
        if (net_user_present(g_net_users.at(std::size_t(i))) && std::find(listed.begin(), listed.end(), i) == listed.end())
            listed.push_back(i);
    for (const int32_t u : listed) {
        QString line = net_user_line(u);
        send(line);
    }
}

net_join add_net_user(const QString& address, int16_t port, const QString& name) {
    if (const int32_t u = find_net_user(address); u >= 0) {
        // A computer that joins again (a restarted game, a changed name) keeps its place and role.
        NetUserRecord& r = g_net_users.at(std::size_t(u));
        r.net_name = name.trimmed();
        r.port = port;
        return net_join::updated;
    }
    const int16_t role = g_net_role == NET_MASTER && present_count() == 0 ? NET_MASTER : NET_SLAVE;
    if (!append_net_user(address, port, role, name.trimmed(), false))
        return net_join::refused;
    // This computer's own join comes back before the group's table: its place is the one that table gives it.
    if (address != g_net_own_address)
        note_join_heard(address);
    update_own_role();
    return net_join::added;
}

void update_net_user(const QString& address, int16_t port, int16_t role, const QString& name) {
    if (g_net_provisional_master && role == NET_MASTER && address != g_net_own_address) {
        // The group has a master already: this computer's claim of its own join gives way.
        if (const int32_t own = find_net_user(g_net_own_address); own >= 0 && !g_net_own_address.isEmpty())
            g_net_users.at(std::size_t(own)).role = NET_SLAVE;
        g_net_provisional_master = false;
    }
    if (const int32_t u = find_net_user(address); u >= 0)
        g_net_users.at(std::size_t(u)).role = role;
    else
        append_net_user(address, port, role, name, true);
    if (const int32_t u = find_net_user(address); u >= 0)
        g_net_user_notes.at(std::size_t(u)).named_in_table = true;
    update_own_role();
}

void remove_net_user(const QString& address) {
    for (int32_t i = 0; i < net_user_count(); ++i) {
        NetUserRecord& u = g_net_users.at(std::size_t(i));
        if (u.net_address == address) {
            u.role = NET_NONE;
            free_companies(u);
        }
    }
    // Its ships go too: left behind, the members that come and go would fill the table for good.
    const int32_t count = std::clamp<int32_t>(g_remote_ship_count, 0, REMOTE_SHIP_SLOTS);
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (g_remote_ships.at(std::size_t(i)).sender == address)
            continue;
        if (kept != i)
            g_remote_ships.at(std::size_t(kept)) = g_remote_ships.at(std::size_t(i));
        ++kept;
    }
    g_remote_ship_count = int16_t(kept);
}

void store_net_date(const QString& address, int32_t year, int32_t month, int32_t day) {
    const int32_t u = find_net_user(address);
    if (u < 0)
        return;
    NetUserRecord& r = g_net_users.at(std::size_t(u));
    r.tm_year = year;
    r.tm_month = month;
    r.tm_day = day;
}

void store_remote_company(const QString& address, const QString& owner, const QString& company, double cash,
                          int32_t status, int32_t home_harbour, double net_worth, int32_t ships) {
    if (address == g_net_own_address)
        return;
    const int32_t u = find_net_user(address);
    if (u < 0)
        return;
    auto& held = g_net_users.at(std::size_t(u)).companies;
    RemoteCompanyRecord* slot = nullptr;
    for (int k = 0; k < REMOTE_COMPANIES_USED && !slot; ++k)
        if (held.at(std::size_t(k)).in_use == 1 && held.at(std::size_t(k)).owner == owner)
            slot = &held.at(std::size_t(k));
    for (int k = 0; k < REMOTE_COMPANIES_USED && !slot; ++k)
        if (held.at(std::size_t(k)).in_use != 1) {
            slot = &held.at(std::size_t(k));
            slot->owner = owner;
        }
    if (!slot)
        return;
    slot->company = company;
    slot->cash = cash;
    slot->status = status;
    slot->home_harbour = home_harbour;
    slot->net_worth = net_worth;
    slot->ships = ships;
    slot->in_use = 1;
}

void store_remote_ship(const QString& address, double longitude, double latitude, double heading, double speed,
                       int16_t ship_type, const QString& ship_name, const QString& owner) {
    if (address == g_net_own_address)
        return;
    const int32_t count = std::clamp<int32_t>(g_remote_ship_count, 0, REMOTE_SHIP_SLOTS);
    RemoteShipRecord* ship = nullptr;
    int32_t senders_ships = 0;
    for (int32_t i = 0; i < count && !ship; ++i) {
        RemoteShipRecord& s = g_remote_ships.at(std::size_t(i));
        if (s.in_use == 1 && s.sender == address) {
            ++senders_ships;
            if (s.owner == owner && s.ship_name == ship_name)
                ship = &s;
        }
    }
    if (!ship) {
        if (count >= REMOTE_SHIP_SLOTS || senders_ships >= REMOTE_SHIPS_PER_MEMBER)
            return;
        ship = &g_remote_ships.at(std::size_t(count));
        *ship = RemoteShipRecord{};
        ship->ship_name = ship_name;
        ship->sender = address;
        ship->owner = owner;
        g_remote_ship_count = int16_t(count + 1);
    }
    ship->longitude = longitude;
    ship->latitude = latitude;
    ship->heading = heading;
    ship->speed = speed;
    ship->ship_type = ship_type;
    ship->in_use = 1;
}

void clear_remote_ships() { g_remote_ship_count = 0; }

void elect_master() {
    if (has_master())
        return;
    int32_t candidate = -1;
    for (int32_t i = 0; i < net_user_count(); ++i) {
        const NetUserRecord& u = g_net_users.at(std::size_t(i));
        // QString's < compares UTF-16 code units: case-sensitive, by character codes.
        if (u.role == NET_SLAVE && (candidate < 0 || u.net_name < g_net_users.at(std::size_t(candidate)).net_name))
            candidate = i;
    }
    if (candidate < 0)
        return;
    NetUserRecord& m = g_net_users.at(std::size_t(candidate));
    m.role = NET_MASTER;
    g_net_role = m.net_address == g_net_own_address ? NET_MASTER : NET_SLAVE;
}

void update_own_role() {
    // This computer's own entry says what it is; it follows another master only when it is none itself.
    const int32_t own = own_net_user();
    if (own >= 0 && g_net_users.at(std::size_t(own)).role == NET_MASTER)
        g_net_role = NET_MASTER;
    else if (has_master())
        g_net_role = NET_SLAVE;
    show_role_label();
}

net_learning g_net_learning;

namespace {

// Senders and lines kept while learning: a group's worth, so a flood of addresses or lines costs nothing more.
constexpr qsizetype LEARNED_SENDERS = 2 * NET_MEMBER_LIMIT;
constexpr qsizetype LEARNED_LINES = 2 * NET_MEMBER_LIMIT;

// The votes for a claimant: a computer that knows computers of its group (it joins again) counts only theirs, so
// that an outsider answering from many addresses of its own outvotes nobody.
int32_t votes_for(const QString& address) {
    const bool group_known = knows_group();
    int32_t n = 0;
    for (auto it = g_net_learning.named.cbegin(); it != g_net_learning.named.cend(); ++it)
        n += it.value() == address && (!group_known || was_in_group(it.key()));
    return n;
}

// This computer's claim of its own join, while it follows nobody: a newcomer whose group has not answered yet
// holds it as much as the group's first computer does.
bool own_claim_stands() {
    return g_net_learning.leader.isEmpty() && !g_net_own_address.isEmpty() && master_address() == g_net_own_address;
}

bool heard_playing(const QString& address) { return g_net_learning.names.playing.contains(address); }

// After a break (this computer knows computers of its group), the computers of its group that a claimant's table
// names and that were heard playing from their own addresses, the claimant among them, this computer not: the part
// it is master of. This computer's own claim: those of its own table.
int32_t part_of_claimant(const QString& claimant) {
    if (!knows_group())
        return 0;
    QSet<QString> part;
    const auto count = [&part](const QString& address) {
        if (address != g_net_own_address && was_in_group(address) && heard_playing(address))
            part.insert(address);
    };
    if (claimant == g_net_own_address) {
        for (int32_t i = 0; i < net_user_count(); ++i)
            if (net_user_present(g_net_users.at(std::size_t(i))))
                count(g_net_users.at(std::size_t(i)).net_address);
    } else {
        count(claimant);
        for (const QString& line : g_net_learning.lines.value(claimant))
            count(line.section(QLatin1Char(':'), 1, 1));
    }
    return int32_t(part.size());
}

// The master of the larger part once it claims, for a computer that gave way to it (the others of its part, still
// naming another master meanwhile, would otherwise lead it back there). Else the claimant most senders name master;
// on equal counts, after a break, the master of the larger part (a computer that gave way to it hears the master it
// left too), then one heard playing from its own address beats one heard by nothing but its role lines (an outsider
// answering a join before a group of one), else the leader stays (this computer's own claim while it follows nobody),
// else the first claim.
QString best_claimant() {
    if (const QString joining = master_joined_to_follow(); !joining.isEmpty() && g_net_learning.claims.contains(joining))
        return joining;
    QString best = own_claim_stands() ? g_net_own_address : g_net_learning.leader;
    int32_t best_votes = best.isEmpty() ? 0 : votes_for(best);
    int32_t best_part = best.isEmpty() ? 0 : part_of_claimant(best);
    for (const QString& c : std::as_const(g_net_learning.claims)) {
        const int32_t v = votes_for(c);
        const int32_t p = part_of_claimant(c);
        if (v > best_votes || (v == best_votes && p > best_part) ||
            (v == best_votes && p == best_part && heard_playing(c) && !heard_playing(best))) {
            best = c;
            best_votes = v;
            best_part = p;
        }
    }
    return best;
}

void apply_role_line(const QString& line) {
    const QStringList parts = line.split(QLatin1Char(':'));
    const QString address = parts.value(1);
    if (!g_net_own_address.isEmpty() && address == g_net_own_address)
        return;
    // The leader's table names the leader master and no one else: a line that names another was not its own.
    if (int16_t(parts.value(0).toInt()) == NET_MASTER && address != g_net_learning.leader)
        return;
    update_net_user(address, int16_t(parts.value(2).toInt()), int16_t(parts.value(0).toInt()),
                    line.section(QLatin1Char(':'), 3));
}

// The table as the new leader tells it: entries only another sender named are gone, nobody is master until
// the leader's lines say who is.
void follow_leader(const QString& leader) {
    g_net_learning.leader = leader;
    for (int32_t i = 0; i < net_user_count(); ++i) {
        NetUserRecord& u = g_net_users.at(std::size_t(i));
        if (!net_user_present(u))
            continue;
        if (u.net_address != g_net_own_address && !g_net_learning.joined.contains(u.net_address))
            remove_net_user(u.net_address);
        else if (u.role == NET_MASTER)
            u.role = NET_SLAVE;
    }
    for (const QString& line : std::as_const(g_net_learning.lines[leader]))
        apply_role_line(line);
    update_own_role();
}

} // namespace

bool learning_the_master() {
    return g_net_learning.active || !has_master() ||
           (g_net_provisional_master && master_address() == g_net_own_address);
}

void start_learning(int64_t now_ms) {
    g_net_learning = net_learning{};
    g_net_learning.active = true;
    g_net_learning.since_ms = now_ms;
    g_net_learning.names.since_ms = now_ms;
}

QStringList table_in_sendings(const QStringList& addresses, const QList<int64_t>& times) {
    qsizetype best_from = 0;
    qsizetype best_size = 0;
    for (qsizetype from = 0, to = 0; to < addresses.size(); ++to) {
        const bool new_sending = to > 0 && to < times.size() && times.at(to) - times.at(to - 1) > NET_ONE_SENDING_MS;
        if (new_sending)
            from = to;
        while (addresses.mid(from, to - from).contains(addresses.at(to)))
            ++from;
        if (to - from + 1 > best_size) {
            best_from = from;
            best_size = to - from + 1;
        }
    }
    return addresses.mid(best_from, best_size);
}

namespace {

// The addresses a sender's role lines named, each once: those of its table (table_in_sendings) in their order, then
// any others as they came.
QStringList named_in_order(const QStringList& lines, const QList<int64_t>& times) {
    QStringList addresses;
    for (const QString& line : lines)
        addresses << line.section(QLatin1Char(':'), 1, 1);
    QStringList in_order = table_in_sendings(addresses, times);
    for (const QString& address : std::as_const(addresses))
        if (!in_order.contains(address))
            in_order << address;
    return in_order;
}

} // namespace

void end_learning() {
    // The order the group took its computers in, as the master's lines listed them. With no master answering (a
    // newcomer taken in by a part whose master is cut off), as the largest table a member answered with naming
    // another master: the newcomer comes after every computer that part had. The group's first computer, whose
    // members' tables name it master, comes first.
    QStringList in_order =
        named_in_order(g_net_learning.lines.value(g_net_learning.leader), g_net_learning.line_ms.value(g_net_learning.leader));
    const auto names_another_master = [](const QStringList& lines) {
        return std::any_of(lines.cbegin(), lines.cend(), [](const QString& line) {
            return line.section(QLatin1Char(':'), 0, 0).toInt() == NET_MASTER &&
                   line.section(QLatin1Char(':'), 1, 1) != g_net_own_address;
        });
    };
    // That table's master is the one this computer joined, cut off from it for now.
    QString joined = g_net_learning.leader;
    if (g_net_learning.leader.isEmpty())
        for (auto it = g_net_learning.lines.cbegin(); it != g_net_learning.lines.cend(); ++it)
            if (const QStringList table = named_in_order(it.value(), g_net_learning.line_ms.value(it.key()));
                names_another_master(it.value()) &&
                (table.size() > in_order.size() || (table.size() == in_order.size() && table < in_order))) {
                in_order = table;
                for (const QString& line : it.value())
                    if (line.section(QLatin1Char(':'), 0, 0).toInt() == NET_MASTER &&
                        line.section(QLatin1Char(':'), 1, 1) != g_net_own_address)
                        joined = line.section(QLatin1Char(':'), 1, 1);
            }
    // A master that answers a join after its learning is over learns nothing: the master it joined stays noted.
    const bool learned = !g_net_own_address.isEmpty() && (g_net_learning.active || g_net_provisional_master);
    if (learned)
        note_learning_over(in_order, joined, g_net_learning.leader.isEmpty());
    // Its own claim stood: the members that answered its join, each by its own entry, are in its table, as they have
    // it in theirs (they may soon elect it, their master cut off).
    if (learned && g_net_learning.leader.isEmpty())
        for (auto it = g_net_learning.lines.cbegin(); it != g_net_learning.lines.cend(); ++it)
            for (const QString& line : it.value())
                if (const QStringList f = line.split(QLatin1Char(':'));
                    f.size() >= 4 && f[0].toInt() == NET_SLAVE && f[1] == it.key() && find_net_user(it.key()) < 0)
                    update_net_user(it.key(), int16_t(f[2].toInt()), NET_SLAVE, line.section(QLatin1Char(':'), 3));
    net_name_evidence names = std::move(g_net_learning.names);
    QString own_join = std::move(g_net_learning.own_join);
    const int64_t own_join_sent_ms = g_net_learning.own_join_sent_ms;
    g_net_learning = net_learning{};
    g_net_learning.names = std::move(names);
    g_net_learning.own_join = std::move(own_join);
    g_net_learning.own_join_sent_ms = own_join_sent_ms;
    g_net_provisional_master = false;
}

void forget_own_lines() {
    const QString own = g_net_own_address;
    if (own.isEmpty())
        return;
    g_net_learning.lines.remove(own);
    g_net_learning.line_ms.remove(own);
    g_net_learning.named.remove(own);
    g_net_learning.claims.removeAll(own);
    if (g_net_learning.leader == own)
        g_net_learning.leader.clear();
}

bool just_joined() {
    const int64_t since = g_net_learning.names.since_ms;
    return since != 0 && net_clock_ms() - since <= net_silence_limit_ms();
}

namespace {

// This computer's own name, from its entry; empty while it has none.
QString own_name() {
    const int32_t own = own_net_user();
    return own < 0 ? QString() : g_net_users.at(std::size_t(own)).net_name.trimmed();
}

} // namespace

void learn_name(const QString& source, const QString& address, const QString& name) {
    net_name_evidence& names = g_net_learning.names;
    // Its own lines are the table it took from others: they are no one's word.
    if (!just_joined() || source == g_net_own_address || address == g_net_own_address || name.trimmed() != own_name() ||
        (!names.named.contains(address) && names.named.size() >= LEARNED_SENDERS))
        return;
    if (QSet<QString>& senders = names.named[address]; senders.size() < LEARNED_SENDERS)
        senders.insert(source);
}

bool learn_playing(const QString& address) {
    net_name_evidence& names = g_net_learning.names;
    if (!just_joined() || names.playing.contains(address) || names.playing.size() >= LEARNED_SENDERS)
        return false;
    names.playing.insert(address);
    // A claimant heard playing may win a tie of votes.
    if (const QString leader = best_claimant();
        g_net_learning.active && g_net_learning.claims.contains(address) && leader != g_net_own_address &&
        leader != g_net_learning.leader) {
        follow_leader(leader);
        fill_joined_list();
    }
    return true;
}

bool name_held_elsewhere() {
    if (!just_joined())
        return false;
    const net_name_evidence& names = g_net_learning.names;
    // Heard playing counts for a name the master's table gives: an outsider's may name a real member's address.
    const QString master = master_address();
    for (auto it = names.named.cbegin(); it != names.named.cend(); ++it)
        if (it.value().size() >= 2 || (names.playing.contains(it.key()) && it.value().contains(master)))
            return true;
    return false;
}

void learn_role_line(const QString& source, int16_t role, const QString& address, int16_t port, const QString& name) {
    if (!g_net_learning.lines.contains(source) && g_net_learning.lines.size() >= LEARNED_SENDERS)
        return;
    QStringList& lines = g_net_learning.lines[source];
    QList<int64_t>& times = g_net_learning.line_ms[source];
    lines << QString::number(role) + QLatin1Char(':') + address + QLatin1Char(':') + QString::number(port) +
                 QLatin1Char(':') + name;
    times << net_clock_ms();
    if (lines.size() > LEARNED_LINES) {
        lines.removeFirst();
        times.removeFirst();
    }
    if (role == NET_MASTER) {
        g_net_learning.named[source] = address;
        if (address == source && !g_net_learning.claims.contains(source))
            g_net_learning.claims << source;
    }
    const QString leader = best_claimant();
    // While its own claim stands the others' lines are only kept.
    if (leader != g_net_own_address) {
        if (leader != g_net_learning.leader)
            follow_leader(leader);
        else if (source == leader)
            apply_role_line(lines.last());
    }
    // Confirmed by another address and by most of the others the table holds: no later claim outvotes it, but the
    // master this computer gave way to. Members heard only joining (anyone can send joins from many addresses) are
    // not counted.
    const QString joining = master_joined_to_follow();
    if (const int32_t votes = leader.isEmpty() ? 0 : votes_for(leader);
        votes >= 2 && 2 * votes > members_heard() && (joining.isEmpty() || leader == joining))
        end_learning();
}

void fill_joined_list() { call_hook(g_hooks.wizard.show_joined_list, joined_list_lines()); }

void clear_remote_players() {
    if (net_messages_tests().clear_remote_players) {
        net_messages_tests().clear_remote_players();
        return;
    }
    for (NetUserRecord& u : g_net_users)
        for (int k = 0; k < REMOTE_COMPANIES_USED; ++k)
            u.companies.at(std::size_t(k)).in_use = 0;
    clear_remote_ships();
}
