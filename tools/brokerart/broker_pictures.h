// The ship broker's pictures: the elevator, the building's floors, the offer panel, the invoice, the button states.
#pragma once

#include <QImage>
#include <QString>

#include <vector>

// One picture and its name under the data folder ("images/btn_elev/BTN-1-OVR.png").
struct broker_picture {
    QString name;
    QImage image;
};

std::vector<broker_picture> broker_pictures();
