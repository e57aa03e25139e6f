// The parts of a split group as this computer hears them: whom each computer of its group follows by its own word,
// which of them count against the other parts, and the verdict on which part stays.
#pragma once

#include "network/net_heal.h"

#include <QHash>
#include <QList>
#include <QString>

// One part of a split group as the verdict weighs it.
struct heal_part {
    QString master;
    int32_t size = 0; // its computers that count against the other parts
    // The place, in the order the group took its computers in, of the first of those computers; none counted or
    // known, after every place.
    qsizetype first_taken_in = TAKEN_IN_ADDRESSES;
};

// Queries

// True when the computer played in this computer's group and did not leave it (this computer always): an address a
// table names, a flood of others and one whose leave was taken count for no part.
bool counts_for_a_part(const QString& address);
// The word of every computer of the group on whom it follows, heard within the silence limit, this computer's own
// among them: address, master.
QHash<QString, QString> votes_heard(int64_t now, int64_t limit);
// True when the computer claims the master's role for itself by its own latest word within the silence limit: from
// this computer's group, its own role line; from outside it, a role line of the master's role naming its sender.
bool leads(const QString& address);
// Whom the computer follows by its own latest word within the silence limit, of the group or not; none when unheard.
QString named_by(const QString& address);
// True when this computer hears the computer now: itself, a member of its table (the watch drops the silent), one of
// its group heard outside the table within the silence limit, or one outside the group heard saying whom it follows.
bool heard_now(const QString& address);
// The place in the order the group took its computers in; one never taken in comes after every place.
qsizetype taken_in_rank(const QString& address);
// The parts: the computers of the group naming one master, each once by its own word, for every master this
// computer hears (a claim naming a master it cannot hear forms no part); this computer's own part first.
QList<heal_part> weigh_parts(int64_t now, int64_t limit);
// The master of the part that stays, where the group is split into these parts: the largest; as large, the one holding
// the computer the group took in first; as large and with none known, the first given (a computer gives its own part
// first, so it stays where nothing tells). One answer whatever order the other parts are given in.
QString part_that_stays(const QList<heal_part>& parts);
