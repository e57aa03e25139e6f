// The main screen's world map, its pointer information and blink, and the company-value chart: made, connected, called.
#include "screens/main/twkmain.h"

#include "core/globals.h"
#include "platform/picbuf.h"
#include "platform/widgets/picbuf_widget.h"
#include "screens/main/map_pointer.h"
#include "worldmap/value_chart.h"
#include "worldmap/world_map.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

void twkmain::build_map() {
    map = std::make_unique<world_map>();
    // The map draws straight into the buffer of Picbuf_main, so that widget must exist before this
    // runs.
    map->target = &Picbuf_main->buffer();
    // The map asks through this callback for the boxes and the list, so it gets their state at the
    // time of the call, not a copy from when it was made.
    map->controls = [this] { return read_map_controls(); };
    pointer = std::make_unique<map_pointer>(*map, label_main);
    // Only borrowed: the timer is reached through pointer and must not be used once pointer is
    // gone.
    Timer_blink = &pointer->Timer_blink();
    Timer_blink->setObjectName(QStringLiteral("Timer_blink"));
    // The three boxes are ticked when the screen is made; Check_storm takes effect at the next redraw.
    for (QCheckBox* c : {Check_storm, Check_ships, Check_harbour})
        c->setChecked(true);
}

// Needs build_map() first, since pointer is the receiver of the mouse signals.
void twkmain::connect_map() {
    connect(Picbuf_main, &picbuf_widget::mouse_down, pointer.get(), &map_pointer::mouse_down);
    connect(Picbuf_main, &picbuf_widget::mouse_move, pointer.get(), &map_pointer::mouse_move);
    connect(Picbuf_main, &picbuf_widget::mouse_left, pointer.get(), &map_pointer::hide_label);
    connect(Command_zoom, &QPushButton::clicked, this, &twkmain::do_zoom);
    connect(Check_harbour, &QCheckBox::toggled, this, [this] { draw_map(1); });
    connect(Check_ships, &QCheckBox::toggled, this, [this] { draw_map(1); });
}

map_controls twkmain::read_map_controls() const {
    map_controls c;
    c.harbours = Check_harbour->isChecked();
    c.all_ships = Check_ships->isChecked();
    c.storms = Check_storm->isChecked();
    c.list_count = List1->count();
    c.has_selection = selected_company(c.selected);
    // A true result guarantees a current item; without a selection currentItem() may be null.
    if (c.has_selection)
        c.selected_text = List1->currentItem()->text();
    return c;
}

void twkmain::draw_map(int32_t flag) { map->draw_map(flag); }

void twkmain::do_zoom() {
    // The label belongs to the view before the zoom, so it goes first.
    pointer->hide_label();
    map->do_zoom();
}

// The leading :: is needed: the member of the same name would hide the free function.
void twkmain::redraw_strip() { ::redraw_strip(Picbuf_strip->buffer()); }

void twkmain::clear_chart() { clear_company_lines(Picbuf_strip->buffer()); }

void twkmain::ship_blink(int32_t sidx) { pointer->ship_blink(sidx); }

