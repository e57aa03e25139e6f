// The seeded simulation's runner (heal_simulation_test.cpp): a schedule (heal_schedule.h) played second by second
// on the bus, with the properties that hold every second from the heal's bound after each link's return to the next
// break, on the computers still playing; the rule's verdict on each break where its outcome is settled at the
// link's return.
#pragma once

#include "heal_fixture.h"
#include "heal_schedule.h"

#include <algorithm>
#include <climits>
#include <iostream>

class heal_simulation : public net_heal {
protected:
    void SetUp() override {
        net_heal::SetUp();
        // Each line of a computer's log with the second it came, for reading a failure.
        g_hooks.wizard.add_group_log = [this](const QString& line) {
            if (current)
                current->log << QStringLiteral("%1 s %2").arg(now / 1000 - 1).arg(line);
        };
    }

    // Each property's fault on the computers playing, empty while it holds.
    struct property {
        const char* name;
        QString (heal_simulation::*fault)(const std::vector<computer*>&);
    };
    static const property PROPERTIES[6];

    // The schedule run second by second until its end, or until the stretch of its first failure ends.
    void run(const heal_schedule& s) {
        schedule = &s;
        bus.set_reachable([this](const QHostAddress& from, const QHostAddress& to) { return reaches(from, to); });
        std::size_t next = 0;
        for (int t = 0;; ++t) {
            for (auto it = stall_end.begin(); it != stall_end.end();)
                if (it->second <= t) {
                    stopped.erase(it->first);
                    it = stall_end.erase(it);
                } else {
                    ++it;
                }
            if (!in_break && t >= bound)
                check(t);
            views.clear();
            for (; next < s.events.size() && s.events[next].at == t; ++next) {
                const schedule_event& e = s.events[next];
                if (e.what == schedule_event::END || (e.what == schedule_event::BREAK && !failures.empty()))
                    return;
                apply(next, e);
                views.clear();
            }
            second();
            views.clear();
        }
    }

    // What a computer shows of its group at this moment, read once a second: each read puts its globals in place.
    struct seen {
        QString master;
        QStringList table;
        QDate date;
        bool learning = false;
    };
    const seen& view(computer* c) {
        auto it = views.find(c);
        if (it == views.end())
            it = views.emplace(c, seen{master(*c), present_addresses(*c), date(*c), learning(*c)}).first;
        return it->second;
    }

    // Each playing computer's order of the group, by name: ties go by it.
    QString orders() {
        QStringList out;
        for (computer* c : playing()) {
            QStringList names;
            for (const QString& a : at(*c, [] { return g_net_heal.taken_in; }))
                names << name_at(a);
            out << c->name + QStringLiteral(": ") + names.join(QLatin1Char(' '));
        }
        return out.join(QStringLiteral("\n  "));
    }
    std::vector<computer*> playing() const {
        std::vector<computer*> out;
        for (const QString& name : join_order)
            if (!quit.count(by_name.at(name)))
                out.push_back(by_name.at(name));
        return out;
    }
    QString name_at(const QString& address) const {
        const auto it = name_of_address.find(address);
        return address.isEmpty() ? QStringLiteral("nobody") : it == name_of_address.end() ? address : it->second;
    }
    static QString names(const std::vector<computer*>& computers) {
        QStringList out;
        for (const computer* c : computers)
            out << c->name;
        return out.join(QLatin1Char(' '));
    }

    // Every property checked at second t; the first failure of each is kept.
    void check(int t);
    QString master_fault(const std::vector<computer*>& in) {
        std::map<QString, std::vector<computer*>> by_master;
        for (computer* c : in)
            by_master[view(c).master].push_back(c);
        const QString m = by_master.begin()->first;
        const bool plays = std::any_of(in.begin(), in.end(), [&m](computer* c) { return c->address.toString() == m; });
        if (by_master.size() == 1 && plays)
            return {};
        return following(by_master) + (plays ? QString() : QStringLiteral(", who plays no more"));
    }
    // Who follows whom, "amy bob follow amy; cat follows cat".
    QString following(const std::map<QString, std::vector<computer*>>& by_master) const {
        QStringList out;
        for (const auto& [master_address, followers] : by_master)
            out << QStringLiteral("%1 %2 %3")
                       .arg(names(followers), followers.size() == 1 ? QStringLiteral("follows") : QStringLiteral("follow"),
                            name_at(master_address));
        return out.join(QStringLiteral("; "));
    }
    QString table_fault(const std::vector<computer*>& in) {
        QStringList all;
        for (computer* c : in)
            all << c->address.toString();
        std::sort(all.begin(), all.end());
        for (computer* c : in) {
            QStringList table = view(c).table;
            std::sort(table.begin(), table.end());
            if (table != all) {
                QStringList held;
                for (const QString& a : table)
                    held << name_at(a);
                return QStringLiteral("%1's table holds %2; %3 play").arg(c->name, held.join(QLatin1Char(' ')), names(in));
            }
        }
        return {};
    }
    QString date_fault(const std::vector<computer*>& in) {
        computer* earliest = in.front();
        computer* latest = in.front();
        for (computer* c : in) {
            earliest = view(c).date < view(earliest).date ? c : earliest;
            latest = view(c).date > view(latest).date ? c : latest;
        }
        const qint64 apart = view(earliest).date.daysTo(view(latest).date);
        return apart <= 2 ? QString()
                          : QStringLiteral("%1 on %2, %3 on %4, %5 days apart")
                                .arg(earliest->name, view(earliest).date.toString(Qt::ISODate), latest->name,
                                     view(latest).date.toString(Qt::ISODate))
                                .arg(apart);
    }
    // The first computer that did `what` more than once since the current break began (never before the first
    // break), counted by `count` against its count then.
    QString more_than_once(const std::vector<computer*>& in, qsizetype (heal_simulation::*count)(const computer&) const,
                           const std::map<computer*, qsizetype>& before, const char* what, qsizetype more = 0) const {
        for (computer* c : in)
            if (const qsizetype times = (this->*count)(*c) - (before.count(c) ? before.at(c) : 0);
                times > (break_number == 0 ? 0 : 1 + more))
                return QStringLiteral("%1 %2 %3 times since %4")
                    .arg(c->name, QString::fromLatin1(what))
                    .arg(times)
                    .arg(break_number == 0 ? QStringLiteral("the start") : QStringLiteral("break %1 began").arg(break_number));
        return {};
    }
    qsizetype boxes_shown(const computer& c) const { return break_boxes(c); }
    // Times computer c gave way to another part (its own log's word).
    qsizetype ways_given(const computer& c) const {
        return c.log.filter(QStringLiteral("out of the group after a break of the network")).size();
    }
    QString box_fault(const std::vector<computer*>& in) {
        return more_than_once(in, &heal_simulation::boxes_shown, boxes_before, "showed the break box");
    }
    // Where lines went one way, a computer hearing the other part may give way to it during the break and again once
    // the link is back: the box stays once. A computer that stood still past a silence limit during the break
    // broke its part in two a while: one way more for each such stall.
    QString give_way_fault(const std::vector<computer*>& in) {
        if (the_break && the_break->one_way_from >= 0)
            return {};
        int shortest = INT_MAX;
        for (const schedule_computer& c : schedule->computers)
            shortest = std::min(shortest, c.limit_s);
        const auto breaking = std::count_if(stalls.begin(), stalls.end(),
                                            [shortest](const auto& s) { return s.second - s.first > shortest; });
        return more_than_once(in, &heal_simulation::ways_given, given_before, "gave way", breaking);
    }
    QString verdict_fault(const std::vector<computer*>& in) {
        if (verdict_master.isEmpty())
            return {};
        std::map<QString, std::vector<computer*>> others;
        for (computer* c : in)
            if (view(c).master != verdict_master)
                others[view(c).master].push_back(c);
        return others.empty() ? QString() : QStringLiteral("%1; yet %2").arg(verdict_note, following(others));
    }

    void apply(std::size_t i, const schedule_event& e) {
        switch (e.what) {
        case schedule_event::JOIN: {
            const QString address = schedule->address_of(e.name);
            computer& c = add_computer(e.name, address);
            if (e.behind)
                c.state.date = QDateTime(latest_date_beside(e).addDays(-*e.behind), QTime(0, 0));
            silence_ms[&c] = int64_t(schedule->computer_named(e.name)->limit_s) * 1000;
            by_name[e.name] = &c;
            name_of_address[address] = e.name;
            join_order.push_back(e.name);
            joined_in_break[e.name] = in_break ? break_number : 0;
            if (in_break)
                part_of[address] = e.part;
            join(c);
            pump();
            group_changed(i, e.at);
            break;
        }
        case schedule_event::QUIT: {
            computer& c = *by_name.at(e.name);
            leave(c);
            pump();
            stopped.insert(&c);
            quit.insert(&c);
            group_changed(i, e.at);
            break;
        }
        case schedule_event::STALL:
            stopped.insert(by_name.at(e.name));
            stall_end[by_name.at(e.name)] = e.until;
            stalls.emplace_back(e.at, e.until);
            break;
        case schedule_event::BREAK:
            begin_break(e);
            break;
        case schedule_event::LINK:
            verdict_note = the_rules_verdict(i, e.at);
            notes << QStringLiteral("break %1: %2").arg(break_number).arg(verdict_note);
            if (qEnvironmentVariableIsSet("TWK_HEAL_VERDICTS"))
                std::cout << "[verdict] " << label << ' ' << notes.back().toStdString() << '\n';
            in_break = false;
            bound = std::max(bound, whole_from(*schedule, i));
            break;
        case schedule_event::END:
            break;
        }
    }
    // The latest date of the computers a newcomer joins: of its part during a break, playing and moving.
    QDate latest_date_beside(const schedule_event& join) {
        QDate latest = computer_state{}.date.date();
        for (computer* c : playing())
            if (!stopped.count(c) && (!in_break || part_of.at(c->address.toString()) == join.part))
                latest = std::max(latest, view(c).date);
        return latest;
    }
    // A join or quit: during a break the rule's verdict wants it a silence limit back; while whole the group is
    // whole again a heal spacing later, and the verdict's master may change.
    void group_changed(std::size_t i, int at) {
        if (in_break) {
            changed_in_break = at;
            return;
        }
        bound = std::max(bound, whole_from(*schedule, i));
        verdict_master.clear();
    }
    void begin_break(const schedule_event& e) {
        const std::vector<computer*> in = playing();
        whole_at_start = master_fault(in).isEmpty() && table_fault(in).isEmpty() &&
                         std::none_of(in.begin(), in.end(), [this](computer* c) { return view(c).learning; });
        before_break.clear();
        for (computer* c : in)
            before_break.insert(c);
        for (const auto& c : computers) {
            boxes_before[c.get()] = break_boxes(*c);
            given_before[c.get()] = ways_given(*c);
        }
        ++break_number;
        in_break = true;
        verdict_master.clear();
        changed_in_break = -1;
        stalls.clear();
        the_break = &e;
        part_of.clear();
        for (std::size_t p = 0; p < e.parts.size(); ++p)
            for (const QString& name : e.parts[p])
                part_of[schedule->address_of(name)] = int(p);
    }
    // Whether a line gets through: during a break within a part, and from the one-way part to the other. One to a
    // computer standing still waits in its receive queue until it runs (the bus holds it).
    bool reaches(const QHostAddress& from, const QHostAddress& to) const {
        if (!in_break)
            return true;
        const auto f = part_of.find(from.toString());
        const auto t = part_of.find(to.toString());
        if (f == part_of.end() || t == part_of.end())
            return false;
        return f->second == t->second || (f->second == the_break->one_way_from && t->second == the_break->one_way_to);
    }

    QString the_rules_verdict(std::size_t link, int at);

    std::string label; // the case's name in what it prints
    const heal_schedule* schedule = nullptr;
    std::map<computer*, seen> views;
    std::map<QString, computer*> by_name;
    std::map<QString, QString> name_of_address;
    std::vector<QString> join_order;           // the order the group took its computers in
    std::map<QString, int> joined_in_break;    // the break a computer joined during, 0 while whole
    std::set<computer*> quit;
    std::map<computer*, int> stall_end;
    bool in_break = false;
    int break_number = 0;
    int bound = 0;                             // the properties hold from this second on
    const schedule_event* the_break = nullptr; // the latest break
    std::map<QString, int> part_of;            // its parts, by address
    std::set<computer*> before_break;          // the computers playing when it came
    bool whole_at_start = false;               // one group then
    std::map<computer*, qsizetype> boxes_before;
    std::map<computer*, qsizetype> given_before;
    int changed_in_break = -1;                 // its latest join or quit
    std::vector<std::pair<int, int>> stalls;   // its stalls, from and until
    QString verdict_master;                    // the master the rule names for it, while nothing changed since
    QString verdict_note;
    QStringList notes;
    std::vector<std::pair<QString, QString>> failures; // property, its first failure
};

inline const heal_simulation::property heal_simulation::PROPERTIES[6] = {
    {"one master named by every computer", &heal_simulation::master_fault},
    {"every computer in every table", &heal_simulation::table_fault},
    {"one date", &heal_simulation::date_fault},
    {"the break box once at most per computer and break", &heal_simulation::box_fault},
    {"each computer gives way once at most per break", &heal_simulation::give_way_fault},
    {"the part the rule names stays", &heal_simulation::verdict_fault},
};

inline void heal_simulation::check(int t) {
    const std::vector<computer*> in = playing();
    if (in.empty())
        return;
    for (const property& p : PROPERTIES) {
        if (std::any_of(failures.begin(), failures.end(), [&p](const auto& f) { return f.first == p.name; }))
            continue;
        if (const QString fault = (this->*p.fault)(in); !fault.isEmpty())
            failures.emplace_back(p.name, QStringLiteral("%1: at %2 s, %3 s past the heal bound %4: %5")
                                              .arg(QString::fromLatin1(p.name))
                                              .arg(t)
                                              .arg(t - bound)
                                              .arg(break_number == 0 ? QStringLiteral("of the first joins")
                                                                     : QStringLiteral("of break %1").arg(break_number))
                                              .arg(fault));
    }
}

// What the rule says of the break at the link's return: the parts are the playing computers by the master each
// names; a part counts only its computers that played in the group before the break came (not those that joined
// during it); the larger counted part stays, on a tie the one holding the computer the group took in first. Where
// the outcome is not settled yet at the return, the rule names no part and the note says why. It is settled when:
// - the group was one when the break came (one master named by all, every computer in every table, none learning),
//   so "played in the group before" is every computer playing then;
// - no lines went one way: a part hearing another's lines while unheard decides alone;
// - no stall and no join or quit within the longest silence limit before the return, and no stall running: a
//   computer still dropping, taking back or learning another would make the parts of a moment later;
// - each part of the break is one part of the rule: its playing computers all name one master of that part who
//   plays, moves and names itself, and nobody is learning (a part under two masters settles first, one still
//   naming the other part's master may drop it at any moment);
// - on a tie, the computer taken in first joined while the group was whole: one taken in by a part during a break
//   is in its order, not in the other part's.
inline QString heal_simulation::the_rules_verdict(std::size_t link, int at) {
    verdict_master.clear();
    if (!whole_at_start)
        return QStringLiteral("no verdict: the group was not one when the break came");
    if (the_break->one_way_from >= 0)
        return QStringLiteral("no verdict: lines went one way");
    const int limit = longest_limit_to(*schedule, link);
    for (const auto& [from, until] : stalls)
        if (until > at - limit)
            return QStringLiteral("no verdict: a stall until %1 s, within a silence limit of the return").arg(until);
    if (changed_in_break > at - limit)
        return QStringLiteral("no verdict: a join or quit at %1 s, within a silence limit of the return")
            .arg(changed_in_break);
    const std::vector<computer*> in = playing();
    for (computer* c : in)
        if (view(c).learning)
            return QStringLiteral("no verdict: %1 still learns its group").arg(c->name);
    struct part {
        QString master;
        std::vector<computer*> counted;
        qsizetype first = 0; // the place of its computer taken in first
    };
    std::vector<part> parts;
    for (std::size_t p = 0; p < the_break->parts.size(); ++p) {
        std::vector<computer*> side;
        std::set<QString> masters;
        for (computer* c : in)
            if (part_of.at(c->address.toString()) == int(p)) {
                side.push_back(c);
                masters.insert(view(c).master);
            }
        if (side.empty())
            continue;
        const QString m = *masters.begin();
        const auto holder = std::find_if(side.begin(), side.end(), [&m](computer* c) { return c->address.toString() == m; });
        if (masters.size() > 1 || holder == side.end() || stopped.count(*holder) || view(*holder).master != m)
            return QStringLiteral("no verdict: part %1 (%2) is not one part under a master of its own")
                .arg(p)
                .arg(names(side));
        part counted{m, {}, qsizetype(join_order.size())};
        for (computer* c : side)
            if (before_break.count(c)) {
                counted.counted.push_back(c);
                counted.first = std::min<qsizetype>(
                    counted.first, std::find(join_order.begin(), join_order.end(), c->name) - join_order.begin());
            }
        parts.push_back(counted);
    }
    std::sort(parts.begin(), parts.end(), [](const part& a, const part& b) {
        return a.counted.size() != b.counted.size() ? a.counted.size() > b.counted.size() : a.first < b.first;
    });
    if (parts.front().counted.empty())
        return QStringLiteral("no verdict: no part counts a computer");
    const bool tie = parts.size() > 1 && parts[1].counted.size() == parts.front().counted.size();
    const QString first = join_order[std::size_t(parts.front().first)];
    if (tie && joined_in_break.at(first) != 0)
        return QStringLiteral("no verdict: the tie goes by %1, taken in during break %2")
            .arg(first)
            .arg(joined_in_break.at(first));
    verdict_master = parts.front().master;
    QStringList against;
    for (std::size_t p = 1; p < parts.size(); ++p)
        against << QStringLiteral("%1 (%2)").arg(parts[p].counted.size()).arg(names(parts[p].counted));
    return QStringLiteral("the rule keeps %1's part, %2 counted (%3) against %4%5")
        .arg(name_at(verdict_master))
        .arg(parts.front().counted.size())
        .arg(names(parts.front().counted), against.join(QStringLiteral(", ")))
        .arg(tie ? QStringLiteral(", %1 taken in first").arg(first) : QString());
}
