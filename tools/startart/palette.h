// The colours and fonts of the start-up and options art, matched to the world map's calm sea and sand.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

namespace art {

// The map's sea and land (data/images/map3.jpg) and the instrument panels drawn around them.
const QColor SEA(52, 95, 140);
const QColor SEA_DEEP(34, 66, 104);
const QColor SEA_LIGHT(92, 136, 176);
const QColor FOAM(214, 226, 234);
const QColor SAND(206, 186, 140);
const QColor OLIVE(134, 146, 92);
const QColor SKY_HIGH(120, 160, 196);
const QColor SKY_LOW(226, 214, 190);
const QColor HULL(58, 52, 56);
const QColor HULL_RED(150, 62, 52);
const QColor PANEL(36, 46, 62);
const QColor PANEL_DARK(22, 28, 40);
const QColor PANEL_EDGE(88, 104, 126);
const QColor BRASS(196, 166, 102);
const QColor BRASS_LIGHT(232, 206, 146);
const QColor TEXT(228, 232, 236);
const QColor TEXT_DIM(150, 164, 182);
const QColor LAMP_ON(122, 214, 150);
const QColor LAMP_OFF(84, 92, 104);
const QColor RADAR(120, 230, 170);
const QColor RADAR_DARK(12, 34, 30);

inline QFont font(int pixel_size, bool bold = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixel_size);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

} // namespace art
