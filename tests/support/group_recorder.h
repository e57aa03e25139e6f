// The game's one multicast group (MCast1) joined on a member that hands every datagram to the test.
#pragma once

#include <QString>

#include <functional>

// From now on MCast1() is open on a member that calls `sent` with each datagram's text (which may throw, as
// a failing network would); leave_recorded_group() closes it and gives the group its real transport again.
void join_recorded_group(std::function<void(const QString& text)> sent);
void leave_recorded_group();
