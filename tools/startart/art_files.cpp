// Writes the art generators' pictures.
#include "art_files.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

// Saves pictures in list order, creating folders as needed; a failed save ends the run but leaves
// earlier files in place, and only a lower-case ".jpg" ending selects the JPEG quality.
bool write_named_pictures(const QString& data, const std::vector<named_picture>& pictures) {
    for (const named_picture& picture : pictures) {
        const QString path = data + QLatin1Char('/') + picture.name;
        QDir().mkpath(QFileInfo(path).path());
        const bool jpeg = path.endsWith(QLatin1String(".jpg"));
        if (!picture.image.save(path, nullptr, jpeg ? 88 : -1)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}
