// The parts of a split group and the verdict on them.
#include "network/net_parts.h"

#include "core/globals.h"
#include "network/net_group.h"

#include <algorithm>

namespace {

// Of two computers of the group never beside each other in one part in this computer's table, the one it heard of
// later came during the other's break. By what this computer heard itself: a table, a master's word, could place a
// newcomer of its own side anywhere.
bool came_during_break_of(const QString& a, const QString& b) {
    const auto ga = g_net_heal.group.constFind(a);
    const auto gb = g_net_heal.group.constFind(b);
    return ga != g_net_heal.group.cend() && gb != g_net_heal.group.cend() && !ga->with.contains(b) &&
           ga->first_ms > gb->first_ms;
}

// The computers of a part that count against the others: those that played in one group with every other part's
// before the group came apart. One taken in during the break of a computer of another part counts for no part.
QStringList counted_against(const QStringList& part, const QStringList& others) {
    QStringList counted;
    for (const QString& a : part)
        if (std::none_of(others.cbegin(), others.cend(), [&a](const QString& b) { return came_during_break_of(a, b); }))
            counted << a;
    return counted;
}

// The computers of a part that were in this computer's table together at one moment, this computer always: one
// person's addresses that took turns count once each turn, not all of them.
int32_t part_size(const QStringList& part) {
    const auto in_table_at = [](const QString& a, int64_t moment) {
        if (a == g_net_own_address)
            return true;
        for (const auto& [from, to] : g_net_heal.group.value(a).stays)
            if (from <= moment && moment <= to)
                return true;
        return false;
    };
    int32_t largest = part.contains(g_net_own_address) ? 1 : 0;
    for (const QString& a : part)
        for (const auto& stay : g_net_heal.group.value(a).stays) {
            int32_t together = 0;
            for (const QString& b : part)
                together += in_table_at(b, stay.second);
            largest = std::max(largest, together);
        }
    return largest;
}

} // namespace

bool counts_for_a_part(const QString& address) {
    return address == g_net_own_address || (g_net_heal.group.contains(address) && !g_net_heal.left.contains(address));
}

QHash<QString, QString> votes_heard(int64_t now, int64_t limit) {
    QHash<QString, QString> votes;
    for (auto it = g_net_heal.votes.cbegin(); it != g_net_heal.votes.cend(); ++it)
        if (now - it->ms <= limit && counts_for_a_part(it.key()) && !it->master.isEmpty())
            votes.insert(it.key(), it->master);
    votes.insert(g_net_own_address, master_address());
    return votes;
}

bool leads(const QString& address) {
    if (address.isEmpty() || address == g_net_own_address)
        return false;
    if (g_net_heal.votes.value(address).master == address && counts_for_a_part(address))
        return true;
    return !was_in_group(address) && g_net_heal.outside_votes.value(address).master == address;
}

QString named_by(const QString& address) {
    if (const auto vote = g_net_heal.votes.constFind(address); vote != g_net_heal.votes.cend())
        return vote->master;
    return g_net_heal.outside_votes.value(address).master;
}

bool heard_now(const QString& address) {
    return address == g_net_own_address || find_net_user(address) >= 0 || g_net_heal.outside.contains(address) ||
           g_net_heal.outside_votes.contains(address);
}

qsizetype taken_in_rank(const QString& address) {
    const qsizetype rank = g_net_heal.taken_in.indexOf(address);
    return rank < 0 ? TAKEN_IN_ADDRESSES : rank;
}

QList<heal_part> weigh_parts(int64_t now, int64_t limit) {
    const QHash<QString, QString> votes = votes_heard(now, limit);
    const QString own_master = master_address();
    QMap<QString, QStringList> computers;
    for (auto it = votes.cbegin(); it != votes.cend(); ++it)
        if (heard_now(it.value()))
            computers[it.value()] << it.key();
    QList<heal_part> parts;
    for (auto it = computers.cbegin(); it != computers.cend(); ++it) {
        QStringList others;
        for (auto o = computers.cbegin(); o != computers.cend(); ++o)
            if (o.key() != it.key())
                others << o.value();
        const QStringList counted = counted_against(it.value(), others);
        heal_part part{it.key(), part_size(counted), TAKEN_IN_ADDRESSES};
        for (const QString& a : counted)
            part.first_taken_in = std::min(part.first_taken_in, taken_in_rank(a));
        if (it.key() == own_master)
            parts.prepend(part);
        else
            parts << part;
    }
    return parts;
}

QString part_that_stays(const QList<heal_part>& parts) {
    const heal_part* best = nullptr;
    for (const heal_part& p : parts)
        if (!best || p.size > best->size || (p.size == best->size && p.first_taken_in < best->first_taken_in))
            best = &p;
    return best ? best->master : QString();
}
