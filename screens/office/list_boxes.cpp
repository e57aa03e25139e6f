// The office's list boxes of ships and harbours: filled sorted by text, each entry carrying its index.
#include "screens/office/list_boxes.h"

#include <QListWidget>
#include <QSignalBlocker>

void fill_list(QListWidget* list, const std::vector<list_entry>& entries) {
    const QSignalBlocker quiet(list);
    list->clear();
    for (const list_entry& e : entries) {
        auto* item = new QListWidgetItem(e.text, list);
        item->setData(Qt::UserRole, e.data);
    }
    list->sortItems();
}

std::optional<int16_t> chosen_data(const QListWidget* list) {
    const QList<QListWidgetItem*> chosen = list->selectedItems();
    if (chosen.isEmpty())
        return std::nullopt;
    return int16_t(chosen.first()->data(Qt::UserRole).toInt());
}
