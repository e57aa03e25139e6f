// A throw-away data folder for the picture loaders, small pictures in it, and a picture buffer control.
#pragma once

#include "libs/velrout2/velrout2.h"
#include "platform/picbuf_control.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>

namespace media_test {

// g_app_path points into a new empty folder for as long as the object lives.
class data_folder {
public:
    data_folder();
    ~data_folder();
    data_folder(const data_folder&) = delete;
    data_folder& operator=(const data_folder&) = delete;

    // The folder as g_app_path holds it (init_game_globals empties g_app_path: set it again after).
    QString app_path() const { return dir_.path() + QLatin1Char('/'); }
    // Writes the picture at a path of the game's text ("images\slide\x.png"), making its folders.
    void put(const QString& game_path, const QImage& picture) const;

private:
    QTemporaryDir dir_;
    QString saved_app_path_;
};

// A picture of one colour.
QImage plain(int width, int height, QColor colour);
// A picture whose pixels come from colour_at(x, y).
QImage painted(int width, int height, const std::function<QColor(int x, int y)>& colour_at);
// A handle's pixel (picture coordinates) as blue, green, red.
QColor pixel_of(vel_bitmap handle, int x, int y);

// The stopwatch reads this clock, which the test moves by hand, for as long as the object lives; every channel
// restarts when it is set.
struct hand_clock {
    int64_t now = 5000;
    hand_clock();
    ~hand_clock();
    hand_clock(const hand_clock&) = delete;
    hand_clock& operator=(const hand_clock&) = delete;
};

// A picture buffer control without a window: its size in pixels and whether it counts as shown.
class test_control : public picbuf_control {
public:
    test_control(int width, int height, bool visible = true) : width_(width), height_(height), visible_(visible) {}
    picbuf& buffer() override { return buffer_; }
    int32_t control_width() const override;
    int32_t control_height() const override;
    bool control_visible() const override { return visible_; }
    void set_visible(bool visible) { visible_ = visible; }

private:
    picbuf buffer_;
    int width_, height_;
    bool visible_;
};

} // namespace media_test
