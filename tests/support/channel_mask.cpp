// A sea mask of one channel.
#include "channel_mask.h"

#include <QDir>
#include <QImage>

bool write_channel_mask(const QString& data_folder, int row, int first, int last) {
    // QImage::save creates no folders, so this one must exist first.
    QDir(data_folder).mkpath(QStringLiteral("images"));
    QImage mask(720, 360, QImage::Format_RGB888);
    mask.fill(Qt::white);
    // Both ends are water: 10 to 12 blackens three pixels.
    for (int x = first; x <= last; ++x)
        mask.setPixelColor(x, row, Qt::black);
    return mask.save(QDir(data_folder).filePath(QStringLiteral("images/map3mask.png")), "PNG");
}
