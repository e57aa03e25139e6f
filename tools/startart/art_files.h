// Pictures of the art generators and how they are written into the data set.
#pragma once

#include <QImage>
#include <QString>

#include <vector>

// One picture and its name under the data folder ("images/btn_option/BTN-OK-OVR.png").
struct named_picture {
    QString name;
    QImage image;
};

// Writes each picture under `data`, making its folders; ".jpg" names as JPEG of quality 88, the others as
// their suffix says. False with a message on stderr at the first picture that cannot be written.
bool write_named_pictures(const QString& data, const std::vector<named_picture>& pictures);
