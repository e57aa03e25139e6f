// The berth counts of the harbours, taken from the berth blocks of their layout files (the 2D simulator's scenes).
#pragma once

#include "core/catalogue_records.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// Most anchorages a harbour can have (slots 0..298 of its berth table are then used).
constexpr int16_t MAX_BERTH_COUNT = 299;

// What the berth blocks of one layout text give.
struct berth_blocks {
    int32_t count = 0;  // "berth" blocks, counted before the cap of MAX_BERTH_COUNT
    double best = 0;    // largest first value of a block, m; 0 with no block
};

// Queries

// The layout files a harbour's berths may come from, in the order they are tried: the picture name with
// ".ply" in user_addons\harbors (only for a non-empty, safe name), then town<n>.ply and atown<n>.ply in
// harbors\shapes, n = index + 1.
QStringList harbour_layout_candidates(const QString& bildinfostadtnummer, int32_t index);
// Counts the berth blocks of a layout text: a line "berth" exactly, then a point, a point, a kind line and
// two numbers of which the first is the berth's length. A read error ends the count after its block.
berth_blocks count_berth_blocks(const QString& text);
// The harbour's anchorages less the slots 0..299 that hold a ship: negative when more slots are taken.
int32_t free_anchorages(const HarbourRecord& h);

// Operations

// Sets berth_count and berth_limit of harbour h from the first of its layout files that opens; with none
// they keep what they hold (the reader's defaults: 14 berths, no limit).
void load_harbour_berths(int32_t h);
