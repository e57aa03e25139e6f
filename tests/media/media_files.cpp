// A throw-away data folder for the picture loaders, small pictures in it, and a picture buffer control.
#include "media_files.h"

#include "core/globals.h"
#include "platform/dib_image.h"
#include "platform/util.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace media_test {

// Test helpers swap process-wide state for their own and put it back when destroyed: data_folder
// redirects g_app_path, hand_clock the stopwatch's clock. The rest builds pictures, reads pixels
// back and reports control sizes in twips.
data_folder::data_folder() : saved_app_path_(g_app_path) {
    // Throwing here leaves g_app_path untouched, which matters because the destructor won't run.
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    g_app_path = app_path();
}

data_folder::~data_folder() { g_app_path = saved_app_path_; }

void data_folder::put(const QString& game_path, const QImage& picture) const {
    QString relative = game_path;
    // Outside Windows a backslash is an ordinary file name character, so no folders would result.
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString file = dir_.filePath(relative);
    QDir().mkpath(QFileInfo(file).path());
    if (!picture.save(file))
        throw std::runtime_error("cannot write " + file.toStdString());
}

QImage plain(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

QImage painted(int width, int height, const std::function<QColor(int x, int y)>& colour_at) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, colour_at(x, y));
    return image;
}

QColor pixel_of(vel_bitmap handle, int x, int y) { return image_from_dib(handle).pixelColor(x, y); }

hand_clock::hand_clock() {
    // The lambda holds this object's address, so later changes to now are seen at once.
    set_stopwatch_clock([this] { return now; });
}

hand_clock::~hand_clock() { set_stopwatch_clock({}); }

int32_t test_control::control_width() const { return width_ * TWIPS_PER_PIXEL; }
int32_t test_control::control_height() const { return height_ * TWIPS_PER_PIXEL; }

} // namespace media_test
