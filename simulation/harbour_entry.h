// The harbours' anchorages: a slot taken for a ship entering, and the full harbour's message.
#pragma once

#include <QString>

#include <cstdint>

// Queries

// The full harbour's message: all anchorages of the harbour taken, the ship tries again in 4 days.
QString full_harbour_message(int32_t ship, int32_t harbour);

// Operations

// An anchorage for the ship in the harbour: the ship's berth given up, then the drawn slot (one random draw)
// when free, else the first free slot, freeing on the way those that name a ship out of service. The slot
// taken, or NO_BERTH when every slot holds a ship in service.
int32_t allocate_berth(int32_t ship, int32_t harbour);
// A newly bought ship's anchorage in its delivery harbour: the drawn slot (one random draw) when free, else
// the first free slot; a slot naming a ship out of service stays taken. The slot taken, or NO_BERTH.
int32_t take_delivery_berth(int32_t ship, int32_t harbour);
