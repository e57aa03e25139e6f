// The seeded simulation's schedules: drawn from a seed, written as text and read back.
#include "heal_schedule.h"

#include "network/net_heal.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <set>

namespace {

// Numbers from the seed: std::mt19937's raw output is the same with every standard library, its distributions and
// std::shuffle are not, so the simulation takes nothing else from it.
class draw {
public:
    // One seed gives one stream of numbers. Each call to between takes exactly one of them, so the
    // count and order of the calls decide all that follows.
    explicit draw(uint32_t seed) : random_(seed) {}
    // A number from lo to hi.
    int between(int lo, int hi) { return lo + int(uint32_t(random_()) % uint32_t(hi - lo + 1)); }
    // A chance of 30 holds for the numbers 1 to 30 out of 1 to 100. It uses up one number whether
    // it holds or not.
    bool chance(int percent) { return between(1, 100) <= percent; }
    // Fisher and Yates' shuffle.
    template <typename T> void shuffle(std::vector<T>& items) {
        // Each pass swaps the last of the first i items with one of those i, itself included, and
        // then leaves it alone. Lists of no item or one draw nothing.
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[std::size_t(between(0, int(i) - 1))]);
    }

private:
    std::mt19937 random_;
};

// Sets what the kinds share. The part, days, stall's end and break's parts keep their defaults
// until the caller fills them in.
schedule_event event(int at, schedule_event::kind what, const QString& name = {}) {
    schedule_event e;
    e.at = at;
    e.what = what;
    e.name = name;
    return e;
}

// Within a second, joins come before quits and quits before stalls, as the text lists them.
int order_in_second(schedule_event::kind what) {
    // The lowest goes first. draw_break sorts a break's joins, quits and stalls with it, so the 2
    // stands for a stall there.
    return what == schedule_event::JOIN ? 0 : what == schedule_event::QUIT ? 1 : 2;
}

// A schedule drawn stretch by stretch: the computers first to join play a silence limit and a little more, then
// each break of 15 to 60 seconds, the heal's bound and a calm stretch after it.
class drawer {
public:
    explicit drawer(uint32_t seed) : d_(seed) {}

    // Builds s_ in time order: the first joins, a whole stretch, then one to three breaks, each
    // followed by a calm stretch, and the end. The steps share d_, so adding, dropping or moving a
    // draw changes the rest of the schedule for a given seed.
    heal_schedule run() {
        // The names must differ, since computers are looked up by name, and must hold no space,
        // colon or '|', which separate words in the text form. There are as many as the largest
        // total drawn below.
        std::vector<QString> names{"amy", "bob", "cat", "dan", "eve", "fay", "gus", "hal"};
        d_.shuffle(names);
        const int total = d_.between(3, 8);
        // At least two computers play from second 0: a total of 3 leaves room for one newcomer at
        // most, a total of 8 for three.
        const int newcomers = d_.between(0, std::min(3, total - 2));
        std::vector<schedule_computer> first;
        for (int n = 0; n < total; ++n)
            (n < total - newcomers ? first : waiting_).push_back({names[std::size_t(n)], d_.between(10, 30)});
        for (const schedule_computer& c : first)
            join(0, c);
        // Taken before any newcomer joins: first computers whose longest limit is 29 give a first
        // break at 34, and whole_events may use the seconds 1 to 33.
        int t = longest_limit() + 5;
        whole_events(1, t);
        const int breaks = d_.between(1, 3);
        for (int b = 1; b <= breaks; ++b) {
            const int bound = draw_break(t);
            // Read after draw_break, so a newcomer of this break with a longer limit already
            // lengthens the calm stretch.
            const int calm = longest_limit() + d_.between(0, 20);
            whole_events(bound, bound + calm);
            t = bound + calm;
        }
        // The last heal, and a join or quit after it, checked for a calm stretch.
        int last = 0;
        // A join late in the last calm stretch can set a bound beyond t, so the end is taken from
        // the largest bound of all the events. Events that set none give 0 and change nothing.
        for (std::size_t i = 0; i < s_.events.size(); ++i)
            last = std::max(last, whole_from(s_, i));
        s_.events.push_back(event(std::max(t, last + longest_limit()), schedule_event::END));
        return s_;
    }

private:
    // Keeps the computers, playing_ and the events in step. Computers are listed as they join, so
    // addresses follow the order of joining, and a newcomer still waiting is not in the schedule
    // yet.
    void join(int at, const schedule_computer& c, int part = -1, std::optional<int> behind = {}) {
        s_.computers.push_back(c);
        playing_.push_back(c.name);
        schedule_event e = event(at, schedule_event::JOIN, c.name);
        e.part = part;
        e.behind = behind;
        s_.events.push_back(e);
    }
    // The name must be in playing_, as erasing at end() is undefined. The computer stays in
    // s_.computers, so the addresses of the others don't move and its limit still counts.
    void quit(int at, const QString& name) {
        playing_.erase(std::find(playing_.begin(), playing_.end(), name));
        s_.events.push_back(event(at, schedule_event::QUIT, name));
    }
    int longest_limit() const {
        int longest = 0;
        for (const schedule_computer& c : s_.computers)
            longest = std::max(longest, c.limit_s);
        return longest;
    }

    // While the group is whole, from `from` to before `to`: a newcomer joins, a computer quits, each now and then.
    void whole_events(int from, int to) {
        // The draws stand in separate statements, which fixes their order; two in the arguments of
        // one call could be evaluated either way round. The range must not be empty, so from has
        // to be below to.
        const bool joins = !waiting_.empty() && d_.chance(30);
        const int join_at = d_.between(from, to - 1);
        // With more than two playing, a quit leaves at least two, which draw_break needs for its
        // two parts.
        const bool quits = playing_.size() > 2 && d_.chance(15);
        const int quit_at = d_.between(from, to - 1);
        // Picked before the newcomer is added, so the computer joining in this stretch is never
        // the one that quits in it.
        const QString quitter = playing_[std::size_t(d_.between(0, int(playing_.size()) - 1))];
        const int days_behind = d_.between(-10, 15);
        // Events are appended in time order, as parse_schedule demands. In a shared second the
        // join goes first, the order order_in_second gives too.
        if (joins && (!quits || join_at <= quit_at)) {
            join(join_at, take_newcomer(), -1, days_behind);
            if (quits)
                quit(quit_at, quitter);
        } else if (quits) {
            quit(quit_at, quitter);
            if (joins)
                join(join_at, take_newcomer(), -1, days_behind);
        }
    }
    // The caller checks that waiting_ is not empty. The names were shuffled in run, so taking the
    // front is as random as any other pick.
    schedule_computer take_newcomer() {
        const schedule_computer c = waiting_.front();
        waiting_.erase(waiting_.begin());
        return c;
    }

    // One break from second `at`: its parts, one-way lines, a stall, a quit and a join; the heal's bound.
    int draw_break(int at) {
        // The copy is shuffled and playing_ keeps its order, in which the parts are listed further
        // down.
        std::vector<QString> in = playing_;
        d_.shuffle(in);
        const int parts = std::min(d_.between(2, 3), int(in.size()));
        std::map<QString, int> part_of;
        // The first computers of the shuffled list take one part each, so no part is empty; the
        // rest fall into any part. With 3 parts, the first three go to 0, 1 and 2.
        for (std::size_t i = 0; i < in.size(); ++i)
            part_of[in[i]] = i < std::size_t(parts) ? int(i) : d_.between(0, parts - 1);
        schedule_event split = event(at, schedule_event::BREAK);
        split.parts.resize(std::size_t(parts));
        for (const QString& name : playing_)
            split.parts[std::size_t(part_of[name])] << name;
        if (d_.chance(30)) {
            split.one_way_from = d_.between(0, parts - 1);
            // Adding 1 to parts - 1 and wrapping round never gives the same part again: from part
            // 2 of 3, adding 1 gives part 0, adding 2 gives part 1.
            split.one_way_to = (split.one_way_from + d_.between(1, parts - 1)) % parts;
        }
        const int length = d_.between(15, 60);
        s_.events.push_back(split);

        std::vector<schedule_event> during;
        QString staller;
        int stall_from = 0;
        int stall_until = 0;
        if (d_.chance(30)) {
            staller = in[std::size_t(d_.between(0, int(in.size()) - 1))];
            stall_from = at + d_.between(1, length - 1);
            // The stall starts before the link but may outlast it. whole_from adds what is left of
            // it to the bound, so it is over before the calm stretch and the next break.
            stall_until = stall_from + d_.between(5, 60);
            schedule_event e = event(stall_from, schedule_event::STALL, staller);
            e.until = stall_until;
            during.push_back(e);
        }
        QString quitter;
        int quit_at = 0;
        if (in.size() > 2 && d_.chance(25)) {
            const QString who = in[std::size_t(d_.between(0, int(in.size()) - 1))];
            quit_at = at + d_.between(1, length - 1);
            // A computer standing still cannot quit in the text form, so a quit drawn for the
            // staller is dropped. Its numbers are used up all the same.
            if (who != staller) {
                quitter = who;
                during.push_back(event(quit_at, schedule_event::QUIT, who));
            }
        }
        std::optional<schedule_computer> newcomer;
        if (!waiting_.empty() && d_.chance(60)) {
            // The shortest break, 15 seconds, gives a join 2 to 10 seconds after its start. A
            // newcomer thus joins at least 5 seconds before the link.
            const int join_at = at + d_.between(2, length - 5);
            const int days_behind = d_.between(-10, 15);
            const int wanted = d_.between(0, parts - 1);
            // A part of computers all quit or standing still has nobody to take a newcomer in.
            const auto running = [&](int part) {
                // A quit or stall in the join's own second doesn't count against the part, because
                // joins are sorted before both. A stall's last second is exclusive: at stall_until
                // the computer moves again.
                for (const QString& name : in)
                    if (part_of[name] == part && !(name == quitter && quit_at < join_at) &&
                        !(name == staller && stall_from < join_at && join_at < stall_until))
                        return true;
                return false;
            };
            // Tries the wanted part first and then the next ones round: wanted 2 of 3 gives 2, 0,
            // 1. At most one computer stalls and one other quits, the quit only among three or
            // more, so some part can take the newcomer.
            for (int p = 0; p < parts && !newcomer; ++p)
                if (const int part = (wanted + p) % parts; running(part)) {
                    newcomer = take_newcomer();
                    schedule_event e = event(join_at, schedule_event::JOIN, newcomer->name);
                    e.part = part;
                    e.behind = days_behind;
                    during.push_back(e);
                }
        }
        // The three were drawn with unrelated seconds and have to enter the schedule in time
        // order.
        std::stable_sort(during.begin(), during.end(), [](const schedule_event& a, const schedule_event& b) {
            return a.at != b.at ? a.at < b.at : order_in_second(a.what) < order_in_second(b.what);
        });
        for (const schedule_event& e : during) {
            if (e.what == schedule_event::JOIN) {
                // The join event is complete already, part and days included, so only the lists
                // are updated here. A quit goes through quit(), which makes its event anew from
                // the second and the name.
                s_.computers.push_back(*newcomer);
                playing_.push_back(e.name);
                s_.events.push_back(e);
            } else if (e.what == schedule_event::QUIT) {
                quit(e.at, e.name);
            } else {
                s_.events.push_back(e);
            }
        }
        // What happens during the break comes at least a second before this link. It must be in s_
        // before whole_from is asked, which looks back from the link for the stall and the
        // newcomer.
        s_.events.push_back(event(at + length, schedule_event::LINK));
        return whole_from(s_, s_.events.size() - 1);
    }

    draw d_;
    heal_schedule s_;
    std::vector<schedule_computer> waiting_; // newcomers to come
    std::vector<QString> playing_;           // joined and not quit, in the order they joined
};

QString part_text(const QStringList& part) { return part.join(QLatin1Char(' ')); }

} // namespace

// Gives null for an unknown name. The pointer leads into the vector and is invalid once computers
// grows.
const schedule_computer* heal_schedule::computer_named(const QString& name) const {
    for (const schedule_computer& c : computers)
        if (c.name == name)
            return &c;
    return nullptr;
}

// Counts from 1 in the order of the list, so the third computer has 10.0.3.3. An unknown name
// gives an empty string.
QString heal_schedule::address_of(const QString& name) const {
    for (std::size_t i = 0; i < computers.size(); ++i)
        if (computers[i].name == name)
            return QStringLiteral("10.0.3.%1").arg(i + 1);
    return {};
}

heal_schedule generate_schedule(uint32_t seed) { return drawer(seed).run(); }

// The event itself counts, so a join's own limit is in its bound. A computer that has quit still
// counts.
int longest_limit_to(const heal_schedule& schedule, std::size_t event) {
    int longest = 0;
    for (std::size_t i = 0; i <= event && i < schedule.events.size(); ++i)
        if (const schedule_event& e = schedule.events[i]; e.what == schedule_event::JOIN)
            if (const schedule_computer* c = schedule.computer_named(e.name))
                longest = std::max(longest, c->limit_s);
    return longest;
}

// The index must be that of an existing event. The generator places its calm stretches by this
// bound and parse_schedule checks the end against it, so both change with it.
int whole_from(const heal_schedule& schedule, std::size_t event) {
    const schedule_event& e = schedule.events[event];
    const int limit = longest_limit_to(schedule, event);
    const auto days = [](const schedule_event& join) { return join.behind ? std::abs(*join.behind) : 0; };
    if (e.what == schedule_event::LINK) {
        int stalled = 0;
        int newcomers = 0;
        // Stalls of earlier breaks are looked at too, but those over by now leave nothing above 0.
        // A stall until 88 and a link at 50 leave 38 seconds.
        for (std::size_t i = 0; i < event; ++i)
            if (const schedule_event& s = schedule.events[i]; s.what == schedule_event::STALL)
                stalled = std::max(stalled, s.until - e.at);
        // Goes back to the break this link ends. The largest number of days counts, not their sum,
        // and ahead counts like behind.
        for (std::size_t i = event; i-- > 0 && schedule.events[i].what != schedule_event::BREAK;)
            if (schedule.events[i].what == schedule_event::JOIN)
                newcomers = std::max(newcomers, days(schedule.events[i]));
        // With a longest limit of 29, a link at 50, 38 seconds of stall left and a newcomer 9 days
        // behind, the bound is 50 + 261 + 38 + 9 = 358.
        return e.at + 3 * HEAL_SPACING_LIMITS * limit + stalled + newcomers;
    }
    if (e.what != schedule_event::JOIN && e.what != schedule_event::QUIT)
        return 0;
    // The nearest break or link before the event decides. A break means the group is apart and the
    // later link sets the bound; a link, or neither, means it is whole.
    for (std::size_t i = event; i-- > 0;) {
        if (schedule.events[i].what == schedule_event::BREAK)
            return 0;
        if (schedule.events[i].what == schedule_event::LINK)
            break;
    }
    // A join at 3, 8 days behind, with a longest limit of 29 so far gives 3 + 87 + 8 = 98.
    return e.at + HEAL_SPACING_LIMITS * limit + (e.what == schedule_event::JOIN ? days(e) : 0);
}

// Writes what parse_schedule reads, so a change of wording here needs the same change there.
QString schedule_text(const heal_schedule& schedule) {
    QStringList computers;
    for (const schedule_computer& c : schedule.computers)
        computers << QStringLiteral("%1:%2").arg(c.name).arg(c.limit_s);
    QStringList lines{QStringLiteral("computers ") + computers.join(QLatin1Char(' '))};
    for (const schedule_event& e : schedule.events) {
        QString line = QString::number(e.at) + QLatin1Char(' ');
        switch (e.what) {
        case schedule_event::JOIN:
            line += QStringLiteral("join ") + e.name + (e.part >= 0 ? QStringLiteral(" %1").arg(e.part) : QString());
            // The sign becomes a word: -2 is written "ahead 2", and 0 "behind 0". Without a value
            // nothing is written, which differs from 0.
            if (e.behind)
                line += *e.behind < 0 ? QStringLiteral(" ahead %1").arg(-*e.behind) : QStringLiteral(" behind %1").arg(*e.behind);
            break;
        case schedule_event::QUIT:
            line += QStringLiteral("quit ") + e.name;
            break;
        case schedule_event::STALL:
            line += QStringLiteral("stall %1 until %2").arg(e.name).arg(e.until);
            break;
        case schedule_event::BREAK: {
            QStringList parts;
            for (const QStringList& p : e.parts)
                parts << part_text(p);
            line += QStringLiteral("break ") + parts.join(QStringLiteral(" | "));
            if (e.one_way_from >= 0)
                line += QStringLiteral(" one-way %1>%2").arg(e.one_way_from).arg(e.one_way_to);
            break;
        }
        case schedule_event::LINK:
            line += QStringLiteral("link");
            break;
        case schedule_event::END:
            line += QStringLiteral("end");
            break;
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

namespace {

// What the schedule read so far leaves: who plays, who stands still until when, the break going on.
struct reading {
    heal_schedule s;
    // Keeps those who have quit, so that a second join is refused; playing loses them.
    std::set<QString> joined;
    std::set<QString> playing;
    std::map<QString, int> stalled_until;
    // An index and not a pointer, since the vector of events grows while the break lasts.
    std::size_t in_break = NONE; // the break's event
    static constexpr std::size_t NONE = std::size_t(-1);
    int last_at = 0;

    // These three return the reason for a refusal, or an empty string when the event is fine. They
    // fill in e; parse_schedule then appends it and records what it changes.
    QString event(const QStringList& words, schedule_event& e);
    QString computer_event(const QStringList& words, schedule_event& e);
    QString break_event(const QStringList& words, schedule_event& e);
};

// Also reads parts and days, as any whole number from 0 up. out is overwritten even when the word
// is refused.
bool read_seconds(const QString& word, int& out) {
    bool ok = false;
    out = word.toInt(&ok);
    return ok && out >= 0;
}

QString reading::computer_event(const QStringList& words, schedule_event& e) {
    if (words.size() < 3)
        return QStringLiteral("%1 names no computer").arg(words[1]);
    e.name = words[2];
    if (!s.computer_named(e.name))
        return QStringLiteral("%1 is not among the computers").arg(e.name);
    if (e.what == schedule_event::JOIN) {
        if (joined.count(e.name))
            return QStringLiteral("%1 joins a second time").arg(e.name);
        qsizetype next = 3;
        // next moves past the part only during a break. In "8 join cat 1 ahead 2" it goes from 3
        // to 4; with the group whole it stays at 3, so a part written there fails the test for
        // behind or ahead.
        if (in_break != NONE && (words.size() <= next || !read_seconds(words[next++], e.part) ||
                                 e.part >= int(s.events[in_break].parts.size())))
            return QStringLiteral("a join during a break names one of its parts");
        if (words.size() == next)
            return {};
        int days = 0;
        if (words.size() != next + 2 || (words[next] != QLatin1String("behind") && words[next] != QLatin1String("ahead")) ||
            !read_seconds(words[next + 1], days))
            return in_break == NONE ? QStringLiteral("a join while the group is whole names no part; then behind or ahead DAYS")
                                    : QStringLiteral("after the part, behind or ahead DAYS");
        e.behind = words[next] == QLatin1String("behind") ? days : -days;
        return {};
    }
    if (!playing.count(e.name))
        return QStringLiteral("%1 is not playing").arg(e.name);
    // Holds for a quit and for a second stall alike, until the first stall is over.
    if (stalled_until.count(e.name))
        return QStringLiteral("%1 stands still").arg(e.name);
    if (e.what == schedule_event::QUIT)
        return words.size() == 3 ? QString() : QStringLiteral("quit takes a name alone");
    if (in_break == NONE)
        return QStringLiteral("a stall begins during a break");
    if (words.size() != 5 || words[3] != QLatin1String("until") || !read_seconds(words[4], e.until) || e.until <= e.at)
        return QStringLiteral("a stall reads: stall NAME until SECOND, after its start");
    return {};
}

QString reading::break_event(const QStringList& words, schedule_event& e) {
    if (in_break != NONE)
        return QStringLiteral("a break during a break");
    // The first part is there before any name is read; each '|' opens another. A '|' with no name
    // beside it leaves an empty part, refused at the end.
    e.parts.emplace_back();
    std::set<QString> named;
    for (qsizetype i = 2; i < words.size(); ++i) {
        if (words[i] == QLatin1String("one-way")) {
            const QStringList way = i + 1 < words.size() ? words[i + 1].split(QLatin1Char('>')) : QStringList();
            // one-way has to be the last thing on the line, so all parts are known when its two
            // numbers are checked against their count.
            if (i + 2 != words.size() || way.size() != 2 || !read_seconds(way[0], e.one_way_from) ||
                !read_seconds(way[1], e.one_way_to) || e.one_way_from == e.one_way_to ||
                std::max(e.one_way_from, e.one_way_to) >= int(e.parts.size()))
                return QStringLiteral("one-way reads FROM>TO, two parts of the break, at the line's end");
            break;
        }
        if (words[i] == QLatin1String("|")) {
            e.parts.emplace_back();
            continue;
        }
        // The insert both records the name and tells whether it was there already.
        if (!playing.count(words[i]) || !named.insert(words[i]).second)
            return QStringLiteral("%1 in a part is not playing, or named twice").arg(words[i]);
        e.parts.back() << words[i];
    }
    if (e.parts.size() < 2 || std::any_of(e.parts.begin(), e.parts.end(), [](const QStringList& p) { return p.isEmpty(); }))
        return QStringLiteral("a break has two parts or more, none empty");
    // named holds playing computers, each once, so equal sizes mean that nobody was left out.
    if (named.size() != playing.size())
        return QStringLiteral("every computer playing is in one part of the break");
    return {};
}

QString reading::event(const QStringList& words, schedule_event& e) {
    if (words.size() < 2 || !read_seconds(words[0], e.at))
        return QStringLiteral("an event reads: SECOND WHAT ...");
    if (e.at < last_at)
        return QStringLiteral("second %1 comes before the event above").arg(e.at);
    last_at = e.at;
    // Stalls that are over go before the event is judged: one until 75 no longer bars a quit at
    // 75.
    for (auto it = stalled_until.begin(); it != stalled_until.end();)
        it = it->second <= e.at ? stalled_until.erase(it) : std::next(it);
    const QString what = words[1];
    if (what == QLatin1String("join") || what == QLatin1String("quit") || what == QLatin1String("stall")) {
        e.what = what == QLatin1String("join") ? schedule_event::JOIN
                 : what == QLatin1String("quit") ? schedule_event::QUIT
                                                 : schedule_event::STALL;
        return computer_event(words, e);
    }
    if (what == QLatin1String("break")) {
        e.what = schedule_event::BREAK;
        return break_event(words, e);
    }
    if (words.size() != 2)
        return QStringLiteral("%1 takes nothing more").arg(what);
    if (what == QLatin1String("link")) {
        e.what = schedule_event::LINK;
        return in_break != NONE ? QString() : QStringLiteral("a link comes back only during a break");
    }
    if (what == QLatin1String("end")) {
        e.what = schedule_event::END;
        return in_break != NONE ? QStringLiteral("the schedule ends during a break") : QString();
    }
    return QStringLiteral("no event is called %1").arg(what);
}

} // namespace

std::optional<heal_schedule> parse_schedule(const QString& text, QString* error) {
    reading r;
    // A line number in an error counts the pieces between newlines and semicolons, blank ones
    // included. The split comes before comments are cut, so a ';' ends a comment too.
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\n;]")));
    const auto fail = [&](qsizetype line, const QString& why) {
        if (error)
            *error = QStringLiteral("schedule line %1: %2").arg(line + 1).arg(why);
        return std::nullopt;
    };
    bool computers_read = false;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QStringList words = lines[n].section(QLatin1Char('#'), 0, 0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        if (!r.s.events.empty() && r.s.events.back().what == schedule_event::END)
            return fail(n, QStringLiteral("nothing comes after the end"));
        if (!computers_read) {
            if (words[0] != QLatin1String("computers") || words.size() < 2)
                return fail(n, QStringLiteral("the schedule begins: computers NAME:LIMIT ..."));
            for (qsizetype i = 1; i < words.size(); ++i) {
                schedule_computer c{words[i].section(QLatin1Char(':'), 0, 0)};
                bool ok = false;
                c.limit_s = words[i].section(QLatin1Char(':'), 1).toInt(&ok);
                // A limit is 1 to 600 seconds. '|' is refused in a name because a break line would
                // take it for the border between parts.
                if (!ok || c.name.isEmpty() || c.name.contains(QLatin1Char('|')) || c.limit_s < 1 ||
                    c.limit_s > 600 || r.s.computer_named(c.name))
                    return fail(n, QStringLiteral("%1 is no NAME:LIMIT of a name of its own").arg(words[i]));
                r.s.computers.push_back(c);
            }
            computers_read = true;
            continue;
        }
        schedule_event e;
        if (const QString why = r.event(words, e); !why.isEmpty())
            return fail(n, why);
        // Appended before the state is updated, so that a break's index is that of the last event.
        r.s.events.push_back(e);
        const schedule_event& added = r.s.events.back();
        switch (added.what) {
        case schedule_event::JOIN:
            r.joined.insert(added.name);
            r.playing.insert(added.name);
            break;
        case schedule_event::QUIT:
            r.playing.erase(added.name);
            break;
        case schedule_event::STALL:
            r.stalled_until[added.name] = added.until;
            break;
        default:
            break;
        }
        if (added.what == schedule_event::BREAK)
            r.in_break = r.s.events.size() - 1;
        else if (added.what == schedule_event::LINK)
            r.in_break = reading::NONE;
    }
    if (r.s.events.empty() || r.s.events.back().what != schedule_event::END)
        return fail(lines.size() - 1, QStringLiteral("the schedule ends with SECOND end"));
    int bound = 0;
    // The same bounds run() uses, without its calm stretch: an end exactly at the largest one is
    // accepted.
    for (std::size_t i = 0; i < r.s.events.size(); ++i)
        bound = std::max(bound, whole_from(r.s, i));
    if (r.s.events.back().at < bound)
        return fail(lines.size() - 1, QStringLiteral("it ends before the group must be whole again, at %1").arg(bound));
    return r.s;
}
