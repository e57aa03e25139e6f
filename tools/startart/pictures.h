// The options screen's pictures: its background and the states of its buttons, rows and switches.
#pragma once

#include <QImage>
#include <QString>

#include <vector>

// One picture and its name under the data folder ("images/btn_option/BTN-OK-OVR.png").
struct named_picture {
    QString name;
    QImage image;
};

std::vector<named_picture> options_pictures();
