// The home-port page's harbour list, description and globe: turning to a harbour, the marker, dragging and zooming.
#include "screens/startup/twkuserentry.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/language.h"
#include "core/records.h"
#include "platform/event_loop.h"
#include "platform/picbuf.h"
#include "platform/widgets/picbuf_widget.h"
#include "screenkit/globe_drawing.h"

#include <QLabel>
#include <QListWidget>

namespace {

constexpr int LEFT_BUTTON = 1;
constexpr int CTRL_KEY = 2;
constexpr game_colour MARKER_RED = game_rgb(255, 0, 0);
constexpr int MARKER_SIZE = 6;
constexpr int NAME_HEIGHT = 18;

} // namespace

int32_t twkuserentry::selected_harbour() const {
    const QList<QListWidgetItem*> chosen = List1->selectedItems();
    return chosen.isEmpty() ? NO_HARBOUR : chosen.first()->data(Qt::UserRole).toInt();
}

void twkuserentry::draw_earth() {
    failure_record ignored;
    guarded(ignored, "globe", [&] { draw_globe(*Picbuf_erde1, globe.globe_heading, globe.globe_pitch, globe.globe_radius); });
}

// The marker again where the selected harbour is still at the centre.
void twkuserentry::redraw_with_town() {
    const QList<QListWidgetItem*> chosen = List1->selectedItems();
    if (!chosen.isEmpty() && globe_at_town(globe))
        show_town(Picbuf_erde1, chosen.first()->text());
}

void twkuserentry::List1_Click() {
    const int32_t h = selected_harbour();
    if (h == NO_HARBOUR)
        return;
    failure_record ignored;
    guarded(ignored, "description", [&] {
        const HarbourRecord& harbour = g_harbours.at(std::size_t(h));
        Label_info->setText(get_text(QStringLiteral("country")) + QLatin1Char(' ') + harbour.land + QStringLiteral("\r\n") +
                            get_text(QStringLiteral("population")) + QLatin1Char(' ') + harbour.einwohner +
                            QStringLiteral("\r\n") + get_text(QStringLiteral("currency")) + QLatin1Char(' ') +
                            harbour.landwaehrung_name);
    });
    guarded(ignored, "turn", [&] { turn_to_harbour(globe, h); });
    draw_earth();
    guarded(ignored, "town", [&] { show_town(Picbuf_erde1, List1->selectedItems().first()->text()); });
}

void twkuserentry::show_town(picbuf_widget* picbuf_erde1, const QString& tname) {
    picbuf& b = picbuf_erde1->buffer();
    const int w = b.width();
    const int h = b.height();
    b.draw_box(QRect(w / 2 - 2, h / 2 - 2, MARKER_SIZE, MARKER_SIZE), pen_style{MARKER_RED}, MARKER_RED);
    text_style name;
    name.colour = COLOUR_WHITE;
    name.wrap = false;
    b.draw_text(tname, QRect(w / 2, h / 2 - 20, w / 2, NAME_HEIGHT), name);
    b.refresh();
}

void twkuserentry::Picbuf_erde1_MouseDown(int, int, float x, float y) {
    failure_record ignored;
    guarded(ignored, "drag", [&] { start_drag(globe, double(x) / g_twips_per_pixel_x, double(y) / g_twips_per_pixel_y); });
}

void twkuserentry::Picbuf_erde1_MouseMove(int button, int shift, float x, float y) {
    // Moves that arrive while one is drawn are dropped; the next one covers the whole distance.
    if (moving_)
        return;
    moving_ = true;
    do_events();
    failure_record ignored;
    const double px = double(x) / g_twips_per_pixel_x;
    const double py = double(y) / g_twips_per_pixel_y;
    if (button == LEFT_BUTTON && (shift & CTRL_KEY) == 0) {
        guarded(ignored, "rotate", [&] { rotate_globe(globe, px, py, Picbuf_erde1->buffer().width()); });
        draw_earth();
        do_events();
    } else if (button == LEFT_BUTTON) {
        guarded(ignored, "zoom", [&] { zoom_globe(globe, px, py); });
        draw_earth();
        guarded(ignored, "town", [&] { redraw_with_town(); });
        do_events(3);
    }
    moving_ = false;
}

void twkuserentry::Picbuf_erde1_MouseUp(int, int, float, float) {
    draw_earth();
    failure_record ignored;
    guarded(ignored, "town", [&] { redraw_with_town(); });
}
