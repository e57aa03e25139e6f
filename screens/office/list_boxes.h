// The office's list boxes of ships and harbours: filled sorted by text, each entry carrying its index.
#pragma once

#include "office/route_change.h"

#include <cstdint>
#include <optional>
#include <vector>

class QListWidget;

// The list filled with the entries, sorted by text; no selection signal is sent meanwhile.
void fill_list(QListWidget* list, const std::vector<list_entry>& entries);
// The index the selected entry carries; none without a selection.
std::optional<int16_t> chosen_data(const QListWidget* list);
