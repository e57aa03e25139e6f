// The broker screen's places on the logical grid, its pictures, and the small helpers its files share.
#pragma once

#include "broker/broker_floors.h"
#include "screenkit/screen_layout.h"

#include <QString>

#include <cstdint>
#include <vector>

class QLabel;
class QListWidget;

// Places in logical pixels: on the form (place_control) or inside a container (place_control_inner).
namespace broker_layout {
// On the form
constexpr control_rect IMAGE_MAIN{0, 0, 800, 600};
// The way out at the bottom right, clear of the offer panel's ELEVATOR and BUY buttons and of the floors' motto.
constexpr control_rect TEG3DP1{672, 570, 118, 24};
constexpr control_rect LABEL_REEDER0{493, 33, 300, 40};
constexpr control_rect PICTURE_FR2{0, 0, 800, 600};
constexpr control_rect FRAME{10, 80, 780, 440}; // Frame4, Frame5 and Frame_equip
// Inside the offer panel
constexpr control_rect LABEL_REEDER1{578, 6, 300, 40};
constexpr control_rect LIST1{13, 84, 146, 187};
constexpr control_rect PICTURE1{13, 288, 145, 232};
constexpr control_rect PICBUF_SHIPBUY{192, 96, 449, 97};
constexpr control_rect SLIDE_SHIPBUY{196, 72, 477, 150}; // where a pick puts the slide
constexpr control_rect LABEL_INFO1{208, 272, 105, 281};
constexpr control_rect LABEL_INFO2{312, 272, 129, 281};
constexpr control_rect LABEL_PRICE{440, 440, 281, 97};
constexpr control_rect LABEL_REMARKS{432, 272, 265, 225};
constexpr control_rect LABEL_FR2A{200, 256, 201, 17};
constexpr control_rect LABEL_FR2B{432, 256, 201, 17};
constexpr control_rect LABEL_FR2C{432, 421, 201, 17};
constexpr control_rect LABEL_INVOICE{216, 304, 233, 177};
constexpr control_rect LABEL_FR3A{392, 280, 201, 17};
constexpr control_rect LABEL_FR3B{408, 336, 185, 81};
constexpr control_rect LABEL_FR3C{400, 421, 201, 17};
constexpr control_rect LABEL_FR3D{488, 304, 41, 17};
constexpr control_rect TEXT_MORTG{424, 304, 57, 19};
// Inside the invoice's panel of the background picture, whose lower edge is at 467 and right edge at 610: the box
// ends above it and holds a name of 26 letters whole.
constexpr control_rect TEXT_SNAME{400, 440, 190, 19};
// Inside Frame4 (sale floor); the slide's left edge follows the list (23 pixels to its right)
constexpr control_rect LIST_SHIPSELL{8, 16, 145, 342};
constexpr control_rect PICBUF_SHIPSELL{248, 40, 449, 97};
constexpr int16_t SLIDE_SHIPSELL_GAP = 23;
constexpr int16_t SLIDE_SHIPSELL_TOP = 10;
constexpr control_rect LABEL10{176, 160, 201, 17};
constexpr control_rect LABEL_INFO3{176, 176, 145, 129};
constexpr control_rect LABEL_INFO3B{328, 176, 193, 129};
constexpr control_rect LABEL9{176, 296, 201, 17};
constexpr control_rect LABEL_OFFER3{176, 312, 577, 89};
constexpr control_rect TEG3DP6{176, 400, 153, 25};
constexpr control_rect COMMAND3{16, 400, 137, 25};
// Inside Frame_equip (equipment floor)
constexpr control_rect LIST_EQSHIP{24, 40, 161, 303};
constexpr control_rect LABEL_EQUIP{200, 40, 217, 273};
constexpr control_rect LABEL_EQUIP2{424, 40, 337, 49};
constexpr control_rect LIST_EQOFFER{424, 120, 305, 82};
constexpr control_rect LABEL_EQUIP3{424, 224, 305, 129};
constexpr control_rect COMMAND_EQUIP2{416, 400, 129, 25};
constexpr control_rect COMMAND1{24, 400, 145, 25};
// Inside Frame5 (consultation floor)
constexpr control_rect LABEL_CONSULT{64, 48, 601, 273};
constexpr control_rect COMMAND2{16, 400, 169, 25};
} // namespace broker_layout

// Pictures under the data folder, without extension.
namespace broker_pictures {
inline const QString ELEVATOR = QStringLiteral("images\\elevator");
inline const QString BROKER1 = QStringLiteral("images\\broker1");       // the building's alternative entrance
inline const QString BROKER2 = QStringLiteral("images\\broker2");       // behind every floor
inline const QString SHIPBROKER1 = QStringLiteral("images\\shipbroker1"); // the offer panel
inline const QString SHIPBROKER2 = QStringLiteral("images\\shipbroker2"); // the invoice
} // namespace broker_pictures

// A text whose lines end with CR LF, shown line by line.
void show_lines(QLabel* label, const QString& text);
// The list's items anew, each with its number as item data; nothing selected.
void fill_list(QListWidget* list, const std::vector<broker_list_item>& items);
// The item data of the list's selected item; false when none is selected.
bool selected_data(const QListWidget* list, int32_t& data);
