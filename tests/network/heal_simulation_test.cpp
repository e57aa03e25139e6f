// A seeded simulation of a group's breaks on the bus, on the tests' clock. From each seed a schedule: 3 to 8
// computers, each with a silence limit of its own (10 to 30 seconds), and one or two breaks of random lengths into
// two or three parts, lines getting through one way only now and then, computers joining a part, quitting or standing
// still meanwhile. Once the network is whole again every property of the table holds within three heal spacings.
//
// ctest runs the named seeds and a fixed range as test_network_heal_simulation. TWK_HEAL_SEEDS runs others instead,
// a list or ranges:
//   TWK_HEAL_SEEDS=7,12,100-140 build/test/tests/test_network --gtest_filter='seeds/net_heal_simulation.*'
// A failing seed is printed with its schedule; once mended it is kept below as a named case.
#include "heal_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <random>

namespace {

struct seeded_case {
    const char* name;
    uint32_t seed;
};
void PrintTo(const seeded_case& c, std::ostream* os) { *os << "seed " << c.seed << " (" << c.name << ")"; }

// Seeds that once found a fault, kept by what they do.
constexpr seeded_case NAMED_SEEDS[] = {
    // The master alone on its side; a computer joins it while the two others, silent, are still in its table.
    {"a_newcomer_beside_the_master_before_it_dropped_the_others", 23},
    // A computer joins a part whose master is cut off: no master answers it, and it learns the order from a member.
    {"a_newcomer_whose_part_has_no_master_to_answer", 37},
    // A join reaches one side of a break too short to drop anyone; later lines get through one way only.
    {"a_join_heard_by_one_side_then_a_one_way_break", 61},
    // Three parts of one computer each: the group's first computer keeps its place first in the order.
    {"three_parts_of_one", 77},
};
// The fixed range ctest runs beside them.
constexpr uint32_t FIXED_SEEDS_FROM = 1;
constexpr uint32_t FIXED_SEEDS_TO = 2;

std::vector<seeded_case> seeds() {
    std::vector<seeded_case> out;
    const QString wanted = qEnvironmentVariable("TWK_HEAL_SEEDS");
    if (!wanted.isEmpty()) {
        for (const QString& item : wanted.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const uint32_t from = item.section(QLatin1Char('-'), 0, 0).toUInt();
            const uint32_t to = item.contains(QLatin1Char('-')) ? item.section(QLatin1Char('-'), 1, 1).toUInt() : from;
            for (uint32_t s = from; s <= to; ++s)
                out.push_back({"asked", s});
        }
        return out;
    }
    out.assign(std::begin(NAMED_SEEDS), std::end(NAMED_SEEDS));
    for (uint32_t s = FIXED_SEEDS_FROM; s <= FIXED_SEEDS_TO; ++s)
        out.push_back({"fixed", s});
    return out;
}

class net_heal_simulation : public net_heal, public ::testing::WithParamInterface<seeded_case> {
protected:
    // A number from lo to hi, the same from a seed with every standard library.
    int between(int lo, int hi) { return lo + int(random() % uint32_t(hi - lo + 1)); }
    bool chance(int percent) { return between(1, 100) <= percent; }

    // The computers still in the game: not quit.
    std::vector<computer*> playing() const {
        std::vector<computer*> out;
        for (const auto& c : computers)
            if (!quit.count(c.get()))
                out.push_back(c.get());
        return out;
    }
    int64_t longest_limit() const {
        int64_t longest = 0;
        for (const auto& [c, ms] : silence_ms)
            longest = std::max(longest, ms);
        return longest;
    }
    computer& add(const QString& name) {
        computer& c = add_computer(name, QStringLiteral("10.0.3.%1").arg(computers.size() + 1));
        silence_ms[&c] = int64_t(between(10, 30)) * 1000;
        schedule << QStringLiteral("%1 (%2, silence limit %3 s)")
                        .arg(name, c.address.toString())
                        .arg(silence_ms[&c] / 1000);
        return c;
    }
    // The link between the parts down, lines from part `one_way_from` still reaching part `one_way_to` when they
    // are parts.
    void split(const std::map<QString, int>* part_of, int one_way_from, int one_way_to) {
        bus.set_reachable([part_of, one_way_from, one_way_to](const QHostAddress& from, const QHostAddress& to) {
            const auto f = part_of->find(from.toString());
            const auto t = part_of->find(to.toString());
            if (f == part_of->end() || t == part_of->end())
                return false;
            return f->second == t->second || (f->second == one_way_from && t->second == one_way_to);
        });
    }

    // One break: the parts, the one-way lines, the newcomers, quits and stops of its seconds.
    void run_break(int number, std::vector<QString>& newcomers) {
        std::vector<computer*> in = playing();
        std::shuffle(in.begin(), in.end(), random);
        const int parts = std::min<int>(between(2, 3), int(in.size()));
        std::map<QString, int> part_of;
        for (std::size_t i = 0; i < in.size(); ++i)
            part_of[in[i]->address.toString()] = i < std::size_t(parts) ? int(i) : between(0, parts - 1);
        int one_way_from = -1;
        int one_way_to = -1;
        if (chance(30)) {
            one_way_from = between(0, parts - 1);
            one_way_to = (one_way_from + between(1, parts - 1)) % parts;
        }
        const int length = between(15, 60);
        QStringList parts_text;
        for (const auto& [address, part] : part_of)
            parts_text << QStringLiteral("%1:%2").arg(address).arg(part);
        schedule << QStringLiteral("break %1 at %2 s for %3 s: %4%5")
                        .arg(number)
                        .arg(now / 1000)
                        .arg(length)
                        .arg(parts_text.join(QLatin1Char(' ')))
                        .arg(one_way_from >= 0 ? QStringLiteral(", lines from part %1 reach part %2")
                                                     .arg(one_way_from)
                                                     .arg(one_way_to)
                                               : QString());
        // What happens at which second of the break.
        std::map<int, std::function<void()>> events;
        if (!newcomers.empty() && chance(75)) {
            const QString name = newcomers.back();
            newcomers.pop_back();
            const int at = between(2, length - 5);
            const int part = between(0, parts - 1);
            events[at] = [this, name, part, &part_of] {
                // A part of computers all quit or standing still has nobody to take a newcomer in.
                bool running = false;
                for (computer* c : playing())
                    running = running || (part_of.count(c->address.toString()) &&
                                          part_of.at(c->address.toString()) == part && !stopped.count(c));
                if (!running)
                    return;
                computer& c = add(name);
                part_of[c.address.toString()] = part;
                schedule << QStringLiteral("  %1 joins part %2 at %3 s").arg(name).arg(part).arg(now / 1000);
                join(c);
                pump();
            };
        }
        if (chance(25) && playing().size() > 2) {
            computer* c = in[std::size_t(between(0, int(in.size()) - 1))];
            const int at = between(1, length - 1);
            events[at + 1000] = [this, c] {
                if (quit.count(c) || stopped.count(c))
                    return;
                schedule << QStringLiteral("  %1 quits at %2 s").arg(c->name).arg(now / 1000);
                leave(*c);
                pump();
                stopped.insert(c);
                quit.insert(c);
            };
        }
        computer* still = nullptr;
        int still_until = 0;
        if (chance(25)) {
            still = in[std::size_t(between(0, int(in.size()) - 1))];
            const int from = between(1, length - 1);
            still_until = std::min(length, from + between(5, 25));
            events[from + 2000] = [this, still] {
                if (quit.count(still))
                    return;
                schedule << QStringLiteral("  %1 stands still at %2 s").arg(still->name).arg(now / 1000);
                stopped.insert(still);
            };
        }
        split(&part_of, one_way_from, one_way_to);
        for (int s = 0; s < length; ++s) {
            for (const int offset : {0, 1000, 2000})
                if (const auto e = events.find(s + offset); e != events.end())
                    e->second();
            if (still && s == still_until && !quit.count(still))
                stopped.erase(still);
            second();
        }
        if (still && !quit.count(still))
            stopped.erase(still);
        link_up();
        schedule << QStringLiteral("whole again at %1 s").arg(now / 1000);
    }

    QStringList schedule;
    std::set<computer*> quit;
    std::mt19937 random;
};

// What holds once the network is whole again, on the computers still playing, with the break boxes each had shown
// before the break.
using boxes = std::map<computer*, qsizetype>;
struct property {
    const char* name;
    std::function<bool(const std::vector<computer*>&, const boxes&)> holds;
};

TEST_P(net_heal_simulation, random_breaks_end_in_one_group) {
    const uint32_t seed = GetParam().seed;
    random.seed(seed);
    const property properties[] = {
        {"one master named by every computer",
         [this](const std::vector<computer*>& in, const boxes&) {
             const QString m = master(*in.front());
             return !m.isEmpty() && std::all_of(in.begin(), in.end(), [&](computer* c) { return master(*c) == m; });
         }},
        {"one date",
         [this](const std::vector<computer*>& in, const boxes&) {
             QDate earliest = date(*in.front());
             QDate latest = earliest;
             for (computer* c : in) {
                 earliest = std::min(earliest, date(*c));
                 latest = std::max(latest, date(*c));
             }
             return earliest.daysTo(latest) <= 2;
         }},
        {"the break box once at most per computer and break",
         [this](const std::vector<computer*>& in, const boxes& before) {
             return std::all_of(in.begin(), in.end(), [&](computer* c) {
                 return break_boxes(*c) - (before.count(c) ? before.at(c) : 0) <= 1;
             });
         }},
    };

    QStringList names{QStringLiteral("amy"), QStringLiteral("bob"), QStringLiteral("cat"), QStringLiteral("dan"),
                      QStringLiteral("eve"), QStringLiteral("fay"), QStringLiteral("gus"), QStringLiteral("hal")};
    std::shuffle(names.begin(), names.end(), random);
    const int total = between(3, 8);
    const int joining = between(0, std::min(2, total - 2));
    std::vector<computer*> first;
    for (int n = 0; n < total - joining; ++n)
        first.push_back(&add(names[n]));
    std::vector<QString> newcomers;
    for (int n = total - joining; n < total; ++n)
        newcomers.push_back(names[n]);
    for (computer* c : first) {
        join(*c);
        pump();
    }
    for (int64_t s = 0; s < longest_limit() / 1000 + 5; ++s)
        second();
    QStringList failures;
    const int breaks = between(1, 2);
    for (int b = 1; b <= breaks && failures.isEmpty(); ++b) {
        boxes boxes_before;
        for (const auto& c : computers)
            boxes_before[c.get()] = break_boxes(*c);
        run_break(b, newcomers);
        const auto failing = [&] {
            QStringList out;
            for (const property& p : properties)
                if (!p.holds(playing(), boxes_before))
                    out << QString::fromLatin1(p.name);
            return out;
        };
        const int64_t within = 3 * HEAL_SPACING_LIMITS * longest_limit() / 1000;
        int s = 0;
        for (; s < within && !failing().isEmpty(); ++s)
            second();
        // Whole, they stay so a silence limit, nobody showing the box again.
        for (int calm = 0; calm < longest_limit() / 1000; ++calm)
            second();
        for (const QString& f : failing())
            failures << QStringLiteral("break %1: %2").arg(b).arg(f);
        schedule << QStringLiteral("one group %1 s after").arg(s);
    }
    EXPECT_TRUE(failures.isEmpty()) << "seed " << seed << " (" << GetParam().name << "): "
                                    << failures.join(QStringLiteral("; ")).toStdString() << "\nschedule:\n  "
                                    << schedule.join(QStringLiteral("\n  ")).toStdString() << "\n"
                                    << logs();
}

INSTANTIATE_TEST_SUITE_P(seeds, net_heal_simulation, ::testing::ValuesIn(seeds()),
                         [](const ::testing::TestParamInfo<seeded_case>& info) {
                             return std::string(info.param.name) + "_" + std::to_string(info.param.seed);
                         });

} // namespace
