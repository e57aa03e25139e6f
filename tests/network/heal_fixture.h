// Computers of a network group on the bus with a clock of the test's own: seconds of every computer's watch, breaks
// of the link between them, and what each shows of its group.
#pragma once

#include "net_fixture.h"

#include "core/language.h"
#include "core/settings.h"
#include "network/net_heal.h"
#include "network/net_watch.h"

#include <QTemporaryDir>

#include <functional>
#include <map>
#include <set>

class net_heal : public net_group_test {
protected:
    void SetUp() override {
        net_group_test::SetUp();
        set_settings_file(settings_dir.filePath(QStringLiteral("settings.ini")));
        net_messages_tests().now_ms = [this] { return now; };
        net_messages_tests().silence_limit_ms = [this] {
            const auto it = silence_ms.find(current);
            return it == silence_ms.end() ? int64_t(0) : it->second;
        };
        g_hooks.kit.add_message = [this](const QString& text, int32_t) {
            if (current)
                told[current->name] << text;
        };
        // The logs keep each line's second, for a failure's message.
        g_hooks.wizard.add_group_log = [this](const QString& line) {
            if (current) {
                current->log << line;
                log_seconds[current].push_back(now / 1000);
            }
        };
    }
    void TearDown() override {
        net_messages_tests().now_ms = {};
        net_messages_tests().silence_limit_ms = {};
        g_hooks.kit.add_message = {};
        set_settings_file({});
        net_group_test::TearDown();
    }
    // The computers join one after the other and play a few days together.
    void form(std::initializer_list<computer*> joining) {
        join_in_turn(joining);
        for (int s = 0; s < 5; ++s)
            second();
    }
    // A second: every computer's watch ticks and its clock runs a day when its gate lets it; a game that stands
    // (a box, a screen) runs no day, a computer stopped does nothing at all.
    void second() {
        now += 1000;
        for (auto& c : computers)
            if (stopped.count(c.get()) && held.insert(c.get()).second)
                bus.hold(c->address, true);
        for (auto& c : computers) {
            if (stopped.count(c.get()))
                continue;
            // Running again: what came while it stood still is read after its watch's first tick, or, for one
            // that reads first, before it, after its game's day step (as a loop of the game's own may run them).
            const bool back = held.erase(c.get()) > 0;
            if (back)
                bus.hold(c->address, false);
            on(*c);
            if (back && reads_first.count(c.get())) {
                day_step(*c);
                pump();
                on(*c);
            }
            network_watch_tick();
            day_step(*c);
            pump();
        }
        pump();
    }
    // Computer c's game runs a day when its gate lets it; a game that stands (a box, a screen) runs none.
    void day_step(computer& c) {
        on(c);
        if (g_net_role != NET_NONE && !standing.count(&c) && net_day_gate() == 0) {
            startedate = startedate.addDays(1);
            // The day step's last line: the master's whole ship market.
            if (g_net_role == NET_MASTER)
                send_market_values();
        }
    }
    // The link between the two sides down: a datagram reaches only the computers of its sender's side.
    void cut(const std::set<QString>& side) {
        bus.set_reachable([side](const QHostAddress& from, const QHostAddress& to) {
            return side.count(from.toString()) == side.count(to.toString());
        });
    }
    // The address's lines lost on their way to every other computer; it still hears them.
    void lose_lines_of(const QString& address) {
        bus.set_reachable([from_here = QHostAddress(address)](const QHostAddress& from, const QHostAddress& to) {
            return from != from_here || to == from;
        });
    }
    // Each of the addresses cut off alone; the others stay together.
    void cut_off_alone(const std::set<QString>& alone) {
        bus.set_reachable([alone](const QHostAddress& from, const QHostAddress& to) {
            const QString f = from.toString();
            const QString t = to.toString();
            return f == t || (alone.count(f) == 0 && alone.count(t) == 0);
        });
    }
    void link_up() { bus.set_reachable({}); }
    // Every computer cut off from every other: as many parts as computers.
    void cut_all() { bus.set_reachable([](const QHostAddress& from, const QHostAddress& to) { return from == to; }); }
    QString master(computer& c) { return at(c, [] { return master_address(); }); }
    QDate date(computer& c) { return at(c, [] { return startedate.date(); }); }
    // The computer never joined its group again and still follows `leader`.
    void expect_led_nowhere(computer& c, const QString& leader) {
        EXPECT_TRUE(c.log.filter(QStringLiteral("joining again")).isEmpty()) << c.log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(master(c), leader);
    }
    // The computer stayed in its part under `leader`: it never joined again after a break nor showed the box.
    void expect_stayed(computer& c, const QString& leader) {
        EXPECT_TRUE(c.log.filter(QStringLiteral("out of the group")).isEmpty()) << c.log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(break_boxes(c), 0);
        EXPECT_EQ(master(c), leader);
    }
    int32_t members(computer& c) { return at(c, [] { return present_members(); }); }
    // The addresses present in computer c's table, its own among them.
    QStringList present_addresses(computer& c) {
        return at(c, [] {
            QStringList out;
            for (int32_t i = 0; i < net_user_count(); ++i)
                if (net_user_present(g_net_users.at(std::size_t(i))))
                    out << g_net_users.at(std::size_t(i)).net_address;
            return out;
        });
    }
    bool learning(computer& c) { return at(c, [] { return learning_the_master(); }); }
    // How often computer c showed the break box.
    qsizetype break_boxes(const computer& c) const { return told.value(c.name).count(get_text(QStringLiteral("net_heal"))); }
    // Every computer's log, for a message.
    std::string logs() const {
        QString text;
        for (const auto& c : computers) {
            text += c->name + QStringLiteral(":\n");
            const auto seconds = log_seconds.find(c.get());
            for (qsizetype i = 0; i < c->log.size(); ++i) {
                const bool timed = seconds != log_seconds.end() && std::size_t(i) < seconds->second.size();
                text += (timed ? QString::number(seconds->second[std::size_t(i)]) + QStringLiteral(" s ") : QString()) +
                        c->log.at(i) + QLatin1Char('\n');
            }
        }
        return text.toStdString();
    }
    bool one_group() {
        std::vector<computer*> all;
        for (auto& c : computers)
            all.push_back(c.get());
        return one_group_of(all);
    }
    // The computers given are one group of their own: one master, each in every table (and as many others beside
    // as given), dates within two days.
    bool one_group_of(const std::vector<computer*>& group, int32_t others = 0) {
        const QString m = master(*group.front());
        QDate earliest = date(*group.front());
        QDate latest = earliest;
        for (computer* c : group) {
            earliest = std::min(earliest, date(*c));
            latest = std::max(latest, date(*c));
            if (master(*c) != m || m.isEmpty() || members(*c) != int32_t(group.size()) + others)
                return false;
        }
        return earliest.daysTo(latest) <= 2;
    }
    // Seconds until the computers are one group again (one master, every one in every table, dates within two
    // days); -1 when they are not within the limit.
    int seconds_to_one_group(int limit) {
        for (int s = 0; s < limit; ++s) {
            second();
            if (one_group())
                return s + 1;
        }
        return -1;
    }

    // Alpha (the master) and beta, both standing in a box, cut apart for 20 seconds, beta its own master; then the
    // link is back: true once beta joined alpha's part again, within a minute.
    bool stand_through_a_break(computer& alpha, computer& beta) {
        standing = {&alpha, &beta};
        cut({alpha.address.toString()});
        for (int s = 0; s < 20; ++s)
            second();
        if (master(beta) != beta.address.toString())
            return false;
        link_up();
        for (int s = 0; s < 60; ++s) {
            second();
            if (!beta.log.filter(QStringLiteral("out of the group after a break")).isEmpty())
                return true;
        }
        return false;
    }

    // Alpha, master of four, is on a smaller part though it dropped nobody: the three others dropped it and elected
    // beta, and name beta master (alpha, hearing them, may give way at once). Their logs begin at the break. Within a
    // minute of the way between them being whole again (`make_whole`) the four are one group under beta, alpha alone
    // having joined again, once, and they stay one.
    void master_that_saw_no_break_gives_way(computer& alpha, const std::function<void()>& make_whole) {
        for (auto& c : computers)
            if (c.get() != &alpha)
                ASSERT_EQ(master(*c), QStringLiteral("10.0.0.6")) << c->name.toStdString();
        make_whole();
        const int healed = seconds_to_one_group(60);
        EXPECT_GT(healed, 0) << alpha.log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(master(alpha), QStringLiteral("10.0.0.6"));
        EXPECT_EQ(alpha.log.filter(QStringLiteral("out of the group after a break of the network")).size(), 1)
            << alpha.log.join(QLatin1Char('\n')).toStdString();
        for (auto& c : computers)
            if (c.get() != &alpha)
                EXPECT_TRUE(c->log.filter(QStringLiteral("out of the group")).isEmpty()) << c->name.toStdString();
        for (int s = 0; s < 3 * NET_SILENCE_SECONDS; ++s)
            second();
        EXPECT_TRUE(one_group()) << "they stay one group";
    }

    // Computer c's table made to name every computer of the test, the one at the address master: a state that a heal
    // of a break into three parts can leave.
    void make_master(computer& c, const QString& address) {
        std::vector<std::pair<QString, QString>> all;
        for (auto& other : computers)
            all.emplace_back(other->address.toString(), other->name);
        at(c, [&address, &all] {
            for (const auto& [a, name] : all)
                if (find_net_user(a) < 0)
                    update_net_user(a, int16_t(52122), NET_SLAVE, name);
            for (int32_t i = 0; i < net_user_count(); ++i)
                if (net_user_present(g_net_users.at(std::size_t(i))))
                    g_net_users.at(std::size_t(i)).role =
                        g_net_users.at(std::size_t(i)).net_address == address ? NET_MASTER : NET_SLAVE;
            update_own_role();
        });
    }
    // The game's one company, Ann's, listed on every computer once it says so.
    static void one_company_of_anns() {
        noplayers = 1;
        g_companies.at(0).namereeder = QStringLiteral("Ann");
        g_companies.at(0).companyname = QStringLiteral("Ann Lines");
    }

    struct three {
        computer& alpha;
        computer& beta;
        computer& gamma;
    };
    // Alpha (10.0.0.5), the master, beta (.6) and gamma (.7), formed into a group.
    three form_three() {
        computer& alpha = add_computer(QStringLiteral("alpha"), QStringLiteral("10.0.0.5"));
        computer& beta = add_computer(QStringLiteral("beta"), QStringLiteral("10.0.0.6"));
        computer& gamma = add_computer(QStringLiteral("gamma"), QStringLiteral("10.0.0.7"));
        form({&alpha, &beta, &gamma});
        return {alpha, beta, gamma};
    }
    // A computer more joins a formed group and plays until the group has taken it in.
    computer& join_and_settle(const QString& name, const QString& address) {
        computer& c = add_computer(name, address);
        join(c);
        for (int s = 0; s < NET_SILENCE_SECONDS + 2; ++s)
            second();
        return c;
    }
    // Gamma and the others drop one another in a break, their learning over; once the link is back alpha and beta
    // follow beta and gamma takes itself for the master of all three.
    void two_masters_after_a_break(three group) {
        for (int s = 0; s < NET_SILENCE_SECONDS + 2; ++s)
            second();
        cut({group.gamma.address.toString()});
        for (int s = 0; s < NET_SILENCE_SECONDS + 2; ++s)
            second();
        ASSERT_EQ(members(group.gamma), 1);
        link_up();
        make_master(group.alpha, group.beta.address.toString());
        make_master(group.beta, group.beta.address.toString());
        make_master(group.gamma, group.gamma.address.toString());
        ASSERT_EQ(members(group.gamma), 3);
    }

    QTemporaryDir settings_dir;
    int64_t now = 1000;
    QMap<QString, QStringList> told;
    std::set<computer*> standing;
    std::set<computer*> stopped;
    std::set<computer*> held; // stopped ones whose lines wait in their receive queues
    std::set<computer*> reads_first; // running again, they read what waited before their watch ticks
    std::map<computer*, int64_t> silence_ms; // a computer's own silence limit, where not the setting's
    std::map<const computer*, std::vector<int64_t>> log_seconds; // per computer, the second of each log line
};
