// The dispatcher of the network group's datagrams.
#include "network/net_dispatch.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "network/mcast_control.h"
#include "network/net_chat.h"
#include "network/net_group.h"
#include "network/net_heal.h"
#include "network/net_lines.h"
#include "network/net_messages.h"
#include "network/net_watch.h"
#include "network/stock_lines.h"
#include "core/numbers.h"

#include <QDate>
#include <QHostAddress>

#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace {

// The log shows this much of a dropped line: enough to tell it, never a whole flood of text.
constexpr qsizetype LOGGED_LINE_CHARS = 120;
// How far ahead of this computer's date a member's next date may lie.
constexpr int NET_DATE_LEAD_DAYS = 7;

int64_t g_dropped_lines = 0;

// True, noting the time, when this computer, in the table, last answered a newcomer whose name another member
// has a second ago or never.
bool may_answer_taken_name() {
    const int32_t own = own_net_user();
    if (own < 0)
        return false;
    int64_t& last = g_net_user_notes.at(std::size_t(own)).taken_name_answered_at;
    const int64_t now = net_clock_ms();
    if (last != 0 && now - last < 1000)
        return false;
    last = now;
    return true;
}

// Names and lines are the senders' text: a control character shows as an escape, never acts on a terminal.
QString log_text(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u < 0xa0))
            shown += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

void log_line(const QString& source, const QString& text) {
    call_hook(g_hooks.wizard.add_group_log, log_text(QLatin1Char('[') + source + QStringLiteral("] ") + text));
}

// A line that breaks the protocol's rules changes nothing; it is counted and the log says why.
void drop(const QString& source, const QString& datagram, const QString& reason) {
    ++g_dropped_lines;
    log_line(source, datagram.left(LOGGED_LINE_CHARS) + QStringLiteral(" dropped (") + reason + QLatin1Char(')'));
}

// Thrown by a check deep inside a branch: the line is dropped with this reason.
class refused_line : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void refuse(const char* reason) { throw refused_line(reason); }

bool all_finite(std::initializer_list<double> values) {
    for (const double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Names travel unquoted between separators; one holding a separator would shift the fields of later lines.
bool plain_name(const QString& name) { return !name.contains(QLatin1Char(';')) && !name.contains(QLatin1Char(':')); }

bool known_ship_type(int32_t type) { return type >= 0 && type < ship_info_cnt && type < int32_t(g_shiptypes.size()); }

bool dotted_ipv4(const QString& text) {
    QHostAddress a;
    return a.setAddress(text) && a.protocol() == QAbstractSocket::IPv4Protocol && a.toString() == text;
}

bool is_member(const QString& address) { return find_net_user(address) >= 0; }

// True when a present member of another address goes by this name.
bool name_taken(const QString& name, const QString& address) {
    for (int32_t i = 0; i < net_user_count(); ++i) {
        const NetUserRecord& u = g_net_users.at(std::size_t(i));
        if (net_user_present(u) && u.net_address != address && u.net_name.trimmed() == name)
            return true;
    }
    return false;
}

bool is_master(const QString& address) {
    const int32_t u = find_net_user(address);
    return u >= 0 && g_net_users.at(std::size_t(u)).role == NET_MASTER;
}

void on_join(const QString& source, int16_t port, const QString& payload, bool own_interface) {
    // Only this computer's own JN, coming back from the group, may teach it its address.
    if (g_net_own_address.isEmpty() && own_interface) {
        g_net_own_address = source;
        forget_own_lines();
    }
    QString rest = payload;
    const QString name = cut_net_field(rest);
    const QString version = cut_net_field(rest).trimmed();
    if (version != NETWORK_VERSION) {
        log_line(source, name + QStringLiteral(" wrong rev!"));
        return;
    }
    if (!plain_name(name))
        refuse("odd name");
    // The election goes by names and the lists show them: every member's is one of its own.
    if (name.trimmed().isEmpty())
        refuse("empty name");
    if (name_taken(name.trimmed(), source)) {
        // The newcomer hears the group's table, finds its name there and can pick another; at most once a
        // second, whoever asks.
        if (g_net_role == NET_MASTER && !is_member(source) && may_answer_taken_name())
            send_group_table(send_netmsg_master);
        refuse("name of another member");
    }
    const bool after_break = !is_member(source) && heard_playing_outside(source);
    // Beyond the table nobody is answered: a flood of joins costs the group no lines.
    if (add_net_user(source, port, name) == net_join::refused)
        refuse("group full");
    if (learning_the_master() && g_net_learning.joined.size() < NET_USER_SLOTS)
        g_net_learning.joined.insert(source);
    // The newcomer knows no date of this computer's, and would play on alone past a game standing in a box until
    // its next repeat, a third of the pause limit later.
    if (source != g_net_own_address)
        owe_own_date();
    log_line(source, name + (after_break ? QStringLiteral(" joining again after a break of the network")
                                         : QStringLiteral(" joining")));
    if (g_net_role == NET_MASTER && present_members() > 1 && may_answer(source, net_answer::join)) {
        send_group_table(send_netmsg_master);
        // A master past its learning that answers a join is the group's master for good. One still learning may
        // be a newcomer that hears another newcomer before its group's answer: its claim stands only until more
        // members name another master (learn_role_line).
        if (source != g_net_own_address && master_address() == g_net_own_address && !g_net_learning.active)
            end_learning();
    }
    fill_joined_list();
}

void on_elect(const QString& source) {
    if (source == g_net_own_address)
        return;
    elect_master();
    if (may_answer(source, net_answer::elect))
        send_group_table(send_netmsg);
}

// This computer's entry as a role line to the group, when it is in the table: what it is, for the others to
// correct their tables after a line in its name or about it that it never sent. Answers to role lines come at
// most once a second; a forged leave is answered every time (the others have taken it).
void announce_own_role(bool every_time) {
    if (g_net_own_address.isEmpty())
        return;
    const int32_t own = find_net_user(g_net_own_address);
    if (own < 0)
        return;
    int64_t& answered = g_net_user_notes.at(std::size_t(own)).role_answered_at;
    const int64_t now = net_clock_ms();
    if (!every_time && answered != 0 && now - answered < 1000)
        return;
    answered = now;
    QString line = net_user_line(own);
    send_netmsg(line);
}

// Just joined, this computer's name held by another computer on evidence that no one sender's table gives alone
// (name_held_elsewhere): the log says so and the page is told, once. The group refused its join, so it plays in
// no group under that name; an outsider's answer naming a made-up computer so keeps nobody out.
void tell_name_held_elsewhere(const QString& source) {
    net_name_evidence& names = g_net_learning.names;
    const int32_t own = own_net_user();
    if (own < 0 || names.told || !name_held_elsewhere())
        return;
    names.told = true;
    const QString own_name = g_net_users.at(std::size_t(own)).net_name;
    log_line(source, own_name + QStringLiteral(" name of another member"));
    call_hook(g_hooks.wizard.name_taken, own_name);
}

// A computer whose leave this one took a moment ago says it is still there, with the role it had: the leave was
// forged in its name (a computer that leaves sends nothing more until it joins again). Its entry comes back,
// the master's role with it.
bool back_after_forged_leave(const QString& source, int16_t role) {
    if (find_net_user(source) >= 0 || present_members() >= NET_MEMBER_LIMIT)
        return false;
    for (int32_t i = 0; i < net_user_count(); ++i) {
        NetUserRecord& u = g_net_users.at(std::size_t(i));
        net_user_notes& notes = g_net_user_notes.at(std::size_t(i));
        if (u.role != NET_NONE || u.net_address != source || notes.role_at_leave != role ||
            net_clock_ms() - notes.left_at > net_silence_limit_ms())
            continue;
        if (role == NET_MASTER)
            for (NetUserRecord& other : g_net_users)
                if (other.role == NET_MASTER)
                    other.role = NET_SLAVE;
        u.role = role;
        notes.role_at_leave = NET_NONE;
        u.heard_at = net_clock_ms();
        update_own_role();
        call_hook(g_hooks.main.refresh_player_list);
        return true;
    }
    return false;
}

// True when this computer took the address's leave within the silence limit and has heard no join from it
// since: the leave may have been forged, and the computer's own role line may yet answer it.
bool left_a_moment_ago(const QString& address) {
    if (find_net_user(address) >= 0)
        return false;
    for (int32_t i = 0; i < net_user_count(); ++i) {
        const net_user_notes& notes = g_net_user_notes.at(std::size_t(i));
        if (g_net_users.at(std::size_t(i)).net_address == address && notes.role_at_leave != NET_NONE &&
            net_clock_ms() - notes.left_at <= net_silence_limit_ms())
            return true;
    }
    return false;
}

// Role lines come from the master alone. While this computer learns who that is, every address's lines are kept
// and the table follows the claimant the most addresses name (see learn_role_line). Its own role is this
// computer's own: a line about it changes nothing, and one that would is refused, from whatever address.
void on_user(const QString& source, const QString& datagram, const QString& payload) {
    const QStringList parts = payload.split(QLatin1Char(':'));
    // A member naming the master this computer follows says whom it follows, as every computer does now and then:
    // noted, and nothing more to do or tell.
    if (names_master_followed(source, datagram) && !learning_the_master() && !just_joined()) {
        note_member_role_line(source, NET_MASTER, parts[1]);
        return;
    }
    log_line(source, datagram.left(LOGGED_LINE_CHARS) + QStringLiteral(" updating"));
    if (parts.size() >= 4) {
        const int16_t role = read_net_integer(parts[0]);
        const QString address = parts[1];
        // A port is 0..65535: read as a 16-bit integer, the game's own 52122 would read as 0.
        const int32_t port_number = read_net_long(parts[2]);
        const int16_t port = port_number >= 0 && port_number <= 65535 ? int16_t(quint16(port_number)) : int16_t(0);
        const QString name = payload.section(QLatin1Char(':'), 3);
        if (role != NET_MASTER && role != NET_SLAVE)
            refuse("no such role");
        if (!dotted_ipv4(address) || name.contains(QLatin1Char(';')))
            refuse("odd address or name");
        // A member's table that leaves this computer out counts whether the line is taken or not.
        note_member_role_line(source, role, address);
        // What it says of this computer's name counts whether the line is taken or not (refused below or not).
        learn_name(source, address, name);
        tell_name_held_elsewhere(source);
        if (address == source && back_after_forged_leave(source, role)) {
            fill_joined_list();
            return;
        }
        // Its role is its own to tell: a line from another address would settle it before its answer comes (the
        // forger elected in its place naming it a member).
        if (address != source && left_a_moment_ago(address))
            refuse("role line about a computer that left");
        const bool learning = learning_the_master();
        const bool own_known = !g_net_own_address.isEmpty();
        if (own_known && address == g_net_own_address) {
            const int32_t own = find_net_user(address);
            // While learning, the members that name this computer master confirm its own claim.
            if (learning && source != g_net_own_address) {
                learn_role_line(source, role, address, port, name);
                tell_name_held_elsewhere(source);
            } else if (!learning && own >= 0 && g_net_users.at(std::size_t(own)).role != role) {
                announce_own_role(false);
                refuse("role line about this computer");
            }
            // The first table naming this computer since its entry was made: it is in the group, taken back maybe
            // after joining again while its lines were lost, join and date with them. Its date goes again at once,
            // or a game standing in a box would hold nobody until its next repeat.
            if (own >= 0 && source != g_net_own_address &&
                !std::exchange(g_net_user_notes.at(std::size_t(own)).named_by_another, true))
                owe_own_date();
            fill_joined_list();
            return;
        }
        // This computer's own role lines come back to it and teach it nothing; one in its name that moves the
        // master's role was never sent by it.
        if (own_known && source == g_net_own_address) {
            if ((role == NET_MASTER) != (address == master_address())) {
                announce_own_role(false);
                refuse("role line in this computer's name");
            }
            fill_joined_list();
            return;
        }
        if (learning) {
            // Sent before the group heard its join (which comes back to it before any answer): no answer, but
            // perhaps a table naming it master that waited in its queue while its process stood still.
            if (!own_known)
                refuse("role line from before its join");
            if (source != g_net_own_address)
                learn_role_line(source, role, address, port, name);
        } else {
            if (!is_master(source))
                refuse("role line not from the master");
            // A master gives up its role only by leaving or falling silent: a line that demotes it, or that names
            // another master, is forged.
            if (role == NET_SLAVE && is_master(address))
                refuse("role line demoting the master");
            if (role == NET_MASTER && address != source)
                refuse("role line naming another master");
            update_net_user(address, port, role, name);
            if (!has_master())
                elect_master();
            if (const int32_t own = find_net_user(g_net_own_address);
                own >= 0 && !g_net_own_address.isEmpty() && !just_joined() &&
                name_taken(g_net_users.at(std::size_t(own)).net_name, g_net_own_address))
                log_line(source, g_net_users.at(std::size_t(own)).net_name + QStringLiteral(" name of another member"));
        }
        // Again with the line taken: it may have made its sender the table's master.
        tell_name_held_elsewhere(source);
    }
    fill_joined_list();
}

// A member's date never moves back beyond a day of this computer's own: an old date would hold the group. It
// moves forward a day at a time, or up to a week ahead of this computer (a member ahead holds nobody back, and
// its lines of the days between may have been lost in a full receive queue). A member whose date holds this
// computer back may have run further ahead, while this computer had announced no date yet, and its lines since
// been lost: its date then counts as a week ahead of this computer's. A waiting member repeats its line, so
// this computer moves on a week at a time until it is near, and a far-off date moves it no further than a date
// a week ahead does. Its first date (after its join or the master's NW) may be any day a game can have.
void on_time(const QString& source, const QString& payload) {
    if (payload.count(QLatin1Char(';')) < 2)
        return;
    QString rest = payload;
    const int32_t year = cut_net_long(rest);
    const int32_t month = cut_net_long(rest);
    const int32_t day = read_net_long(rest);
    const QDate date(year, month, day);
    if (!date.isValid() || date < QDate(FIRST_START_YEAR, 1, 1))
        refuse("no date of a game");
    const NetUserRecord& u = g_net_users.at(std::size_t(find_net_user(source)));
    const QDate last(u.tm_year, u.tm_month, u.tm_day);
    const QDate own = startedate.date();
    const bool next_day = last.isValid() && date >= last && date <= last.addDays(1);
    const bool near_own = own.isValid() && own.daysTo(date) >= -1 && own.daysTo(date) <= NET_DATE_LEAD_DAYS;
    if (!last.isValid() || next_day || near_own) {
        store_net_date(source, year, month, day);
        return;
    }
    if (own.isValid() && last < own && date > own) {
        const QDate ahead = own.addDays(NET_DATE_LEAD_DAYS);
        store_net_date(source, ahead.year(), ahead.month(), ahead.day());
        return;
    }
    refuse("date outside the next-day window");
}

void on_company(const QString& source, const QString& payload) {
    if (payload.count(QLatin1Char(';')) >= 6) {
        QString rest = payload;
        const QString owner = cut_net_field(rest).trimmed();
        const QString company = cut_net_field(rest).trimmed();
        const double cash = cut_net_double(rest);
        const int32_t status = cut_net_long(rest);
        const double net_worth = cut_net_double(rest);
        const int32_t ships = cut_net_long(rest);
        const int32_t home = read_net_long(rest);
        // A name holding ";" shows as a seventh separator and would shift every later field.
        if (payload.count(QLatin1Char(';')) > 6 || !all_finite({cash, net_worth}) || ships < 0 || !plain_name(owner) ||
            !plain_name(company)) {
            call_hook(g_hooks.main.refresh_player_list);
            refuse("odd company line");
        }
        store_remote_company(source, owner, company, cash, status, home, net_worth, ships);
    }
    call_hook(g_hooks.main.refresh_player_list);
}

// One pair is a member's purchase or sale, which moves its type's count by one ship at most; the whole market,
// and any count, come from the master alone.
void on_market(const QString& source, const QString& payload) {
    QString rest = payload;
    const int32_t count = cut_net_integer(rest);
    const bool master = is_master(source);
    if (count > 1 && !master) {
        note_master_line(source);
        refuse("market of every type not from the master");
    }
    // A line never holds more pairs than there are ship types; a short one ends at its first missing pair.
    const int32_t pairs = std::min(count, ship_info_cnt);
    bool odd = false;
    for (int32_t k = 0; k < pairs && rest.contains(QLatin1Char(';')); ++k) {
        const int16_t type = cut_net_integer(rest);
        const int32_t available = cut_net_long(rest);
        if (!known_ship_type(type) || available < 0) {
            odd = true;
            continue;
        }
        const int32_t held = g_shiptypes[std::size_t(type)].maxshipavailable;
        if (!master && std::abs(int64_t(available) - held) > 1)
            refuse("market count no trade of the sender explains");
        set_market_count(type, available);
    }
    if (odd)
        refuse("unknown ship type or negative count");
}

void on_ship(const QString& source, const QString& payload) {
    if (source == g_net_own_address)
        return;
    QString rest = payload;
    const double longitude = cut_net_double(rest);
    const double latitude = cut_net_double(rest);
    const double heading = cut_net_double(rest);
    const double speed = cut_net_double(rest);
    const int16_t type = cut_net_integer(rest);
    const QString ship_name = cut_net_field(rest);
    const QString owner = cut_net_field(rest);
    if (!all_finite({longitude, latitude, heading, speed}) || !known_ship_type(type) || !rest.isEmpty() ||
        !plain_name(ship_name) || !plain_name(owner))
        refuse("odd ship line");
    store_remote_ship(source, longitude, latitude, heading, speed, type, ship_name, owner);
}

void on_listing(const QString& source, const QString& payload) {
    if (source == g_net_own_address)
        return;
    QString rest = payload;
    const QString name = cut_net_field(rest);
    const QString sector = cut_net_field(rest);
    const int32_t sector_number = cut_net_long(rest);
    const double price = cut_net_double(rest);
    const double shares = cut_net_double(rest);
    const double turnover = cut_net_double(rest);
    if (!plain_name(name) || !plain_name(sector))
        refuse("odd name");
    if (!(shares >= 0 && shares <= INT32_MAX))
        refuse("number out of range");
    QString why;
    if (!receive_stock_added(name, sector, sector_number, price, int32_t(round_half_even(shares)), turnover,
                             is_master(source), &why))
        throw refused_line(why.toStdString());
}

// A day quote that the sender's newer quote of the company replaced: a master never sends a day's quote again
// once the next day's followed (a company that stands repeats its latest), so it was recorded and sent again
// to put the prices back. Taken ones are noted, a year's per company.
QStringList* day_quotes_taken(const QString& source, const QString& company) {
    const int32_t u = find_net_user(source);
    return u < 0 ? nullptr : &g_net_user_notes.at(std::size_t(u)).day_quotes[company];
}

bool replayed_day_quote(const QString& source, const QString& company, const QString& payload) {
    const QStringList* taken = day_quotes_taken(source, company);
    return taken && taken->contains(payload) && taken->last() != payload;
}

void note_day_quote(const QString& source, const QString& company, const QString& payload) {
    constexpr qsizetype KEPT_DAYS = 366;
    QStringList* taken = day_quotes_taken(source, company);
    if (!taken || (!taken->isEmpty() && taken->last() == payload))
        return;
    taken->removeAll(payload);
    *taken << payload;
    if (taken->size() > KEPT_DAYS)
        taken->removeFirst();
}

void on_quote(const QString& source, const QString& payload) {
    if (source == g_net_own_address)
        return;
    QString rest = payload;
    stock_quote q;
    for (double* v : {&q.trend_days, &q.trend_direction, &q.jump, &q.turnover, &q.minimum, &q.maximum, &q.price})
        *v = cut_net_double(rest);
    // Read wide, so a count beyond a Long field is refused rather than read as 0.
    const double shares = cut_net_double(rest);
    q.sector_number = cut_net_long(rest);
    q.bankrupt = cut_net_long(rest);
    q.name = cut_net_field(rest);
    q.sector_text = cut_net_field(rest);
    if (!plain_name(q.name) || !plain_name(q.sector_text))
        refuse("odd name");
    if (!(shares >= 0 && shares <= INT32_MAX))
        refuse("number out of range");
    q.shares = int32_t(round_half_even(shares));
    if (q.price >= 0 && !is_master(source))
        note_master_line(source);
    if (q.price >= 0 && replayed_day_quote(source, q.name, payload))
        refuse("quote older than one taken from the sender");
    QString why;
    if (!receive_stock_quote(q, source, is_master(source), &why))
        throw refused_line(why.toStdString());
    if (q.price >= 0)
        note_day_quote(source, q.name, payload);
}

void on_leave(const QString& source, const QString& datagram) {
    // This computer's own LV never comes back (the group is closed right after it): one that does was sent by
    // someone else in its name. The others have taken it, so it tells them it is still there.
    if (!g_net_own_address.isEmpty() && source == g_net_own_address) {
        announce_own_role(true);
        refuse("leave in this computer's name");
    }
    const int32_t u = find_net_user(source);
    const int16_t role = u >= 0 ? g_net_users.at(std::size_t(u)).role : int16_t(NET_NONE);
    // The sender leaves, whatever name its line gives: a line naming another member says who sent it, so the log
    // never reads as if the named one had left.
    const QString sender = u >= 0 ? g_net_users.at(std::size_t(u)).net_name.trimmed() : QString();
    const QString line = datagram.left(LOGGED_LINE_CHARS);
    member_gone(source, QLatin1Char('[') + source + QStringLiteral("] ") +
                            (u < 0 || datagram.mid(3).trimmed() == sender
                                 ? line + QStringLiteral(" leaving")
                                 : sender + QStringLiteral(" leaving (its line: ") + line + QLatin1Char(')')));
    if (u >= 0) {
        net_user_notes& notes = g_net_user_notes.at(std::size_t(u));
        notes.role_at_leave = role;
        notes.left_at = net_clock_ms();
        note_leave(source);
    }
}

// Who may send a command: anyone may ask to join; role lines have rules of their own; the rest only members.
enum class sender { anyone, member, master };

struct command_rule {
    const char* command;
    sender from;
};

// Append-only: the commands of every version of the protocol, in the order they are tested.
constexpr command_rule COMMANDS[] = {
    {"JN", sender::anyone}, {"UU", sender::member}, {"CH", sender::member}, {"JU", sender::anyone},
    {"TM", sender::member}, {"UD", sender::member}, {"NW", sender::master}, {"US", sender::member},
    {"SI", sender::member}, {"RN", sender::anyone}, {"ST", sender::anyone}, {"CM", sender::anyone},
    {"CN", sender::anyone}, {"SH", sender::member}, {"AS", sender::master}, {"KS", sender::member},
    {"LV", sender::member},
};
static_assert(std::size(COMMANDS) == 17);

void route(const QString& datagram, const QString& source, int16_t port, bool own_interface) {
    const QString command = datagram.left(2);
    const QString payload = datagram.mid(3);
    const command_rule* rule = nullptr;
    for (const command_rule& r : COMMANDS)
        if (command == QLatin1String(r.command))
            rule = &r;
    if (!rule) {
        log_line(source, datagram.left(LOGGED_LINE_CHARS));
        return;
    }
    // The master's clock lines, the heartbeat and the unused commands do nothing, and are not logged.
    if (command == QLatin1String("RN") || command == QLatin1String("ST") || command == QLatin1String("CM") ||
        command == QLatin1String("CN"))
        return;
    if (rule->from == sender::member && !is_member(source))
        refuse("not a member");
    if (rule->from == sender::master && !is_master(source))
        refuse("not from the master");
    if (command == QLatin1String("JN"))
        on_join(source, port, payload, own_interface);
    else if (command == QLatin1String("UU"))
        on_elect(source);
    else if (command == QLatin1String("CH"))
        add_chat_history(payload);
    else if (command == QLatin1String("JU"))
        on_user(source, datagram, payload);
    else if (command == QLatin1String("TM"))
        on_time(source, payload);
    else if (command == QLatin1String("UD"))
        on_company(source, payload);
    else if (command == QLatin1String("NW")) {
        // A new or loaded game: the sender's next date starts a new run of days, whose quotes may be those of days
        // it played before.
        store_net_date(source, 0, 0, 0);
        if (const int32_t u = find_net_user(source); u >= 0)
            g_net_user_notes.at(std::size_t(u)).day_quotes.clear();
        clear_remote_players();
    } else if (command == QLatin1String("US")) {
        if (may_answer(source, net_answer::summaries))
            send_player_summaries();
    } else if (command == QLatin1String("SI"))
        on_market(source, payload);
    else if (command == QLatin1String("SH"))
        on_ship(source, payload);
    else if (command == QLatin1String("AS"))
        on_listing(source, payload);
    else if (command == QLatin1String("KS"))
        on_quote(source, payload);
    else if (command == QLatin1String("LV"))
        on_leave(source, datagram);
}

} // namespace

void member_gone(const QString& address, const QString& text) {
    call_hook(g_hooks.wizard.add_group_log, log_text(text));
    remove_net_user(address);
    if (!has_master()) {
        elect_master();
        QString uu = QStringLiteral("UU");
        send_netmsg(uu);
    }
    update_own_role();
    fill_joined_list();
    call_hook(g_hooks.main.refresh_player_list);
}

int64_t net_dropped_lines() { return g_dropped_lines; }

void dispatch_net_line(const QString& datagram, const QString& source, int16_t port, bool own_interface) {
    if (datagram.size() > MCAST_MAX_DATAGRAM_BYTES)
        return;
    if (g_net_role == NET_NONE)
        g_net_role = NET_SLAVE;
    // The line waited in the queue while this computer stood still: it goes with the rest.
    if (join_again_if_stood_still())
        return;
    // No failure of one line reaches the socket's event: the line is dropped and the game plays on.
    try {
        // A join, first or repeated, says nothing of a member's game: anyone can send joins and repeat them.
        if (!datagram.startsWith(QLatin1String("JN")))
            note_heard(source, !datagram.startsWith(QLatin1String("CN")) && !names_master_followed(source, datagram));
        // Lines refused from outside the table may tell of a part of the group that a break split off.
        if (!own_interface && !is_member(source))
            note_outside_line(source, datagram);
        // A computer heard playing from its own address is more than a name in someone's table.
        if (!datagram.startsWith(QLatin1String("JN")) && !datagram.startsWith(QLatin1String("JU")) &&
            learn_playing(source))
            tell_name_held_elsewhere(source);
        route(datagram, source, port, own_interface);
    } catch (const std::exception& e) {
        drop(source, datagram, QString::fromUtf8(e.what()));
    } catch (...) {
        drop(source, datagram, QStringLiteral("unknown error"));
    }
}

void MCast1_DataIn(const QString& datagram, const QString& source_address, int16_t source_port) {
    dispatch_net_line(datagram, source_address, source_port, MCast1().is_own_address(source_address));
}
