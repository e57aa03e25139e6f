// A schedule of a group's breaks for the seeded simulation: the computers with their silence limits and what
// happens at which second, drawn from a seed or read from its text, so a case once found replays without the
// generator that drew it.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

struct schedule_computer {
    QString name;
    int limit_s = 0; // its own silence limit
};

// Times are seconds since the first computers joined: what happens at a second happens before the computers'
// watches tick it, in the order written.
struct schedule_event {
    enum kind { JOIN, QUIT, STALL, BREAK, LINK, END };
    int at = 0;
    kind what = END;
    QString name;                  // JOIN, QUIT, STALL: the computer
    int part = -1;                 // JOIN during a break: the part it joins
    // JOIN: the days its game lags the latest of the computers it joins (ahead when below 0); without, it starts
    // on the game's first day as the first computers did.
    std::optional<int> behind;
    int until = 0;                 // STALL: the second it moves again
    std::vector<QStringList> parts; // BREAK: the computers of each part
    int one_way_from = -1;         // BREAK: lines from this part still reach part one_way_to
    int one_way_to = -1;
};

struct heal_schedule {
    std::vector<schedule_computer> computers; // the n-th has the address 10.0.3.n
    std::vector<schedule_event> events;       // in time order, the END last

    const schedule_computer* computer_named(const QString& name) const;
    QString address_of(const QString& name) const;
};

// Queries

// The schedule the seed draws, the same with every standard library.
heal_schedule generate_schedule(uint32_t seed);
// The text form, one event a line:
//   computers amy:12 bob:25 cat:13   (names with their silence limits in seconds)
//   0 join amy                       (a join while the group is whole)
//   31 break amy cat | bob one-way 1>0   (the parts; lines from part 1 still reach part 0)
//   38 join dan 1 behind 4           (a join to part 1 during the break, its game 4 days behind that part's;
//                                    "ahead 4" 4 days ahead, without either on the game's first day)
//   40 quit amy
//   42 stall cat until 75            (from 42 until 75 it does nothing at all, and lines to it are lost)
//   60 link                          (the parts can hear one another again)
//   400 end
QString schedule_text(const heal_schedule& schedule);
// The schedule a text describes (lines or ';' between events, '#' begins a comment); the first fault found, by
// line, when the text is no schedule the simulation can run.
std::optional<heal_schedule> parse_schedule(const QString& text, QString* error);

// The second from which the group must be whole again after the event: after a link's return, three heal
// spacings of the longest silence limit, whatever a stall still running has left and the days the break's
// newcomers were behind or ahead (the group waits at its day gate a second for each); after a join or quit while
// the group is whole, one heal spacing and the newcomer's days. 0 for events that set none.
int whole_from(const heal_schedule& schedule, std::size_t event);
// The longest silence limit of the computers that joined up to the event, in seconds.
int longest_limit_to(const heal_schedule& schedule, std::size_t event);
