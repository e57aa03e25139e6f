// The home-port page's harbour list, description and globe: turning to a harbour, the marker, dragging and zooming.
#include "screens/startup/twkuserentry.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/language.h"
#include "core/records.h"
#include "platform/widgets/picbuf_widget.h"

#include <QLabel>
#include <QListWidget>

// Reads the harbour's index from the row's item data, not its row number, because the list is
// sorted by name. Without a selection it gives NO_HARBOUR, which List1_Click checks for.
int32_t twkuserentry::selected_harbour() const {
    const QList<QListWidgetItem*> chosen = List1->selectedItems();
    return chosen.isEmpty() ? NO_HARBOUR : chosen.first()->data(Qt::UserRole).toInt();
}

void twkuserentry::choose_harbour(int32_t harbour) {
    // Searches by item data and stops at the first match. A harbour that is not listed leaves the
    // selection as it was.
    for (int row = 0; row < List1->count(); ++row)
        if (QListWidgetItem* item = List1->item(row); item->data(Qt::UserRole).toInt() == harbour) {
            List1->setCurrentItem(item);
            List1->scrollToItem(item);
            return;
        }
}

void twkuserentry::draw_earth() { draw_globe_view(*Picbuf_erde1, globe); }

// The marker of the selected harbour; the globe view calls it only while that harbour is at the centre.
void twkuserentry::redraw_with_town() {
    const QList<QListWidgetItem*> chosen = List1->selectedItems();
    // The selection is read when the globe view calls back, so the marker carries the name
    // selected at that moment. With nothing selected, no marker is drawn.
    if (!chosen.isEmpty())
        show_town(Picbuf_erde1, chosen.first()->text());
}

void twkuserentry::List1_Click() {
    const int32_t h = selected_harbour();
    if (h == NO_HARBOUR)
        return;
    // The record is never read: a description that cannot be produced leaves the label alone and
    // the globe still turns to the harbour.
    failure_record ignored;
    guarded(ignored, "description", [&] { Label_info->setText(harbour_description(h)); });
    show_harbour_on_globe(globe, *Picbuf_erde1, h, List1->selectedItems().first()->text());
}

void twkuserentry::show_town(picbuf_widget* picbuf_erde1, const QString& tname) {
    draw_town_marker(picbuf_erde1->buffer(), tname);
}

void twkuserentry::Picbuf_erde1_MouseDown(int, int, float x, float y) { globe_mouse_down(globe, x, y); }

void twkuserentry::Picbuf_erde1_MouseMove(int button, int shift, float x, float y) {
    globe_mouse_move(globe, *Picbuf_erde1, button, shift, x, y, [this] { redraw_with_town(); });
}

void twkuserentry::Picbuf_erde1_MouseUp(int, int, float, float) {
    globe_mouse_up(globe, *Picbuf_erde1, [this] { redraw_with_town(); });
}
