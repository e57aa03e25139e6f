// The files a rewrite killed midway leaves beside the file it was to replace, told from the player's own files.
#pragma once

#include <QString>

#include <functional>
#include <optional>

// How long after its start a rewrite may still make and write its new file (it writes it at once, moments after it
// began), and how far the system's clocks for the two times may disagree (a coarse clock lags by some ticks). A copy
// the player makes by hand comes seconds later at the least.
constexpr qint64 REWRITE_MOMENTS_NS = 2'000'000'000LL;
constexpr qint64 CLOCK_SLACK_NS = 1'000'000'000LL;

// When the rewrite that would leave a file of this name began, in nanoseconds since the epoch; none for a name no
// rewrite of the game gives, in its exact letter case.
using rewrite_moment = std::function<std::optional<qint64>(const QString& name)>;

// Removes from `folder` what killed rewrites left: each file whose name `moment_of` knows and that is a regular file
// of this user with no other link, both written and last changed in the moments after that rewrite began, and held
// by no rewrite under way (a rewrite in progress locks its file with flock). Names alone cannot tell such a file from
// a copy the player made of the same name; its times can. Links, folders and every other file stay.
void remove_leftovers_of_rewrites(const QString& folder, const rewrite_moment& moment_of);
