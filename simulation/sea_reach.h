// Which harbours a ship can sail between at all: the harbours joined by sea on its type's mask.
#pragma once

#include <cstdint>
#include <vector>

// Queries

// For each harbour, the group of harbours joined to it by sea on the mask of the ship type: two harbours
// with the same group number have a sea route between them on that mask. Found with the route search itself
// (one search a harbour for the harbours of the open sea, a few more for those of closed waters), once for each
// mask file as it stands and the harbours as they lie. Empty when the mask cannot serve the route search.
const std::vector<int32_t>& sea_groups(int32_t ship_type);
// True when the two harbours share a group of `groups`, and when that cannot be known (a harbour outside them).
bool same_sea_group(const std::vector<int32_t>& groups, int32_t a, int32_t b);
// True when a ship of the type can sail from harbour `from` to harbour `to` (the same harbour included), and
// when that cannot be known (the mask cannot serve, or a harbour is outside the catalogue).
bool sea_reachable(int32_t ship_type, int32_t from, int32_t to);
// The harbours other than `here` that a ship of the type can sail to from `here`, in catalogue order.
std::vector<int32_t> reachable_harbours(int32_t ship_type, int32_t here);

// Operations

// Forgets every group found (tests; a changed mask file or catalogue is noticed without it).
void forget_sea_groups();
// The groups of every mask the catalogue's types sail on, found now: the first ship of a size would
// otherwise wait its day's hour for them.
void find_sea_groups_ahead();
