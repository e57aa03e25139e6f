// The picture buffer every screen draws on: a 24-bit picture, bitmap handles in and out, text, lines, objects.
#include "platform/picbuf.h"

#include "platform/dib_image.h"
#include "platform/regular_file.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

namespace {

const QByteArrayList LOADABLE_FORMATS = {"png", "jpeg", "jpg", "bmp"};

// The depth the file had: palette and grey pictures keep theirs, true colour counts 24, with alpha 32.
int file_depth(const QImage& image) {
    if (image.depth() < 24)
        return image.depth();
    return image.hasAlphaChannel() ? 32 : 24;
}

bool fits(int width, int height) {
    return width > 0 && height > 0 && width <= DIB_MAX_SIDE && height <= DIB_MAX_SIDE &&
           (long long)width * height <= DIB_MAX_PIXELS;
}

// The rectangles as one region; rectangles in bands (rows from the top, each row's from the left, none
// overlapping or touching across) are taken as they stand, anything else is united one by one.
QRegion region_of(const std::vector<QRect>& rects) {
    bool banded = std::none_of(rects.begin(), rects.end(), [](const QRect& r) { return r.isEmpty(); });
    for (std::size_t i = 1; i < rects.size() && banded; ++i) {
        const QRect &a = rects[i - 1], &b = rects[i];
        banded = a.top() == b.top() ? a.height() == b.height() && a.right() + 1 < b.left() : a.bottom() < b.top();
    }
    QRegion area;
    if (banded) {
        area.setRects(rects.data(), int(rects.size()));
        return area;
    }
    for (const QRect& r : rects)
        area += r;
    return area;
}

// The file's picture in 24 bits and the depth the file had; false for anything unreadable or too large.
bool read_picture(const QString& file, QImage& picture, int& depth) {
    // Opened here, not by name: given a name that does not exist, the reader would try it with its own
    // suffixes and load "x.png" for "x".
    QFile device;
    if (!open_regular_file(device, file, PICTURE_FILE_LIMIT))
        return false;
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    const QSize announced = reader.size();
    QImage image;
    if (LOADABLE_FORMATS.contains(reader.format().toLower()) &&
        (!announced.isValid() || fits(announced.width(), announced.height())))
        image = reader.read();
    if (image.isNull() || !fits(image.width(), image.height()))
        return false;
    depth = file_depth(image);
    picture = image.convertToFormat(QImage::Format_RGB888);
    return true;
}

} // namespace

picbuf::picbuf(QObject* parent) : QObject(parent) {}

const QImage& picbuf::picture() const {
    if (parked_) {
        parked_ = false;
        QImage image;
        int depth = 0;
        if (read_picture(loaded_file_, image, depth))
            picture_ = std::move(image);
    }
    return picture_;
}

bool picbuf::park() {
    if (!could_park() || picture_.isNull() || shown_ != 0)
        return parked_;
    picture_ = QImage();
    parked_ = true;
    return true;
}

QImage picbuf::composed() const {
    if (picture().isNull())
        return {};
    QImage out = picture_;
    QPainter painter(&out);
    paint_objects(painter, objects_);
    return out;
}

void picbuf::take_picture(QImage picture, int depth, vel_bitmap shown) {
    picture_ = std::move(picture);
    parked_ = false;
    loaded_file_.clear();
    depth_ = picture_.isNull() ? 0 : depth;
    shown_ = shown;
    shown_rows_.clear();
    emit changed();
}

bool picbuf::load(const QString& file) {
    QImage image;
    int depth = 0;
    if (!read_picture(file, image, depth)) {
        take_picture({}, 0, 0);
        return false;
    }
    take_picture(std::move(image), depth, 0);
    loaded_file_ = file;
    return true;
}

void picbuf::release() { take_picture({}, 0, 0); }

bool picbuf::convert_depth(int bits) {
    if (picture().isNull() || bits != 24)
        return false;
    depth_ = 24;
    return true;
}

bool picbuf::create_blank(int width, int height, game_colour fill) {
    if (!fits(width, height))
        return false;
    QImage blank(width, height, QImage::Format_RGB888);
    if (blank.isNull())
        return false;
    blank.fill(QColor(colour_red(fill), colour_green(fill), colour_blue(fill)));
    take_picture(std::move(blank), 24, 0);
    return true;
}

vel_bitmap picbuf::bitmap_copy() const { return dib_from_image(picture()); }

bool picbuf::show_bitmap(vel_bitmap handle) {
    if (handle == 0) {
        take_picture({}, 0, 0);
        return true;
    }
    // The map shows its bitmap again on every game hour: only the pixels that moved are read and repainted.
    if (handle == shown_ && !picture_.isNull()) {
        if (const std::optional<QRegion> area = update_image_from_dib(handle, picture_, shown_rows_)) {
            if (!area->isEmpty())
                emit area_changed(*area);
            return true;
        }
    }
    QImage picture = image_from_dib(handle);
    if (picture.isNull())
        return false;
    take_picture(std::move(picture), 24, handle);
    shown_rows_ = dib_pixel_rows(handle);
    return true;
}

bool picbuf::knows_shown_rows(vel_bitmap handle) const {
    return handle != 0 && handle == shown_ && !picture_.isNull() && !shown_rows_.empty();
}

bool picbuf::show_bitmap_area(vel_bitmap handle, const std::vector<QRect>& rects) {
    if (!knows_shown_rows(handle) || !read_dib_rects(handle, picture_, shown_rows_, rects))
        return show_bitmap(handle);
    const QRegion area = region_of(rects) & picture_.rect();
    if (!area.isEmpty())
        emit area_changed(area);
    return true;
}

void picbuf::refresh() {
    // A simulator refreshes its bitmap every frame: only the pixels that changed are read, in place, and
    // repainted (a frame's worth of fresh pages each time cost more than the drawing).
    if (shown_ != 0 && !picture_.isNull()) {
        if (const std::optional<QRegion> area = update_image_from_dib(shown_, picture_, shown_rows_)) {
            if (!area->isEmpty())
                emit area_changed(*area);
            return;
        }
    }
    if (shown_ != 0) {
        QImage picture = image_from_dib(shown_);
        if (!picture.isNull())
            picture_ = std::move(picture);
        shown_rows_ = dib_pixel_rows(shown_);
    }
    emit changed();
}

// Every drawing step paints on the picture and, while a bitmap is shown, writes the result through to it.
template <typename Paint> bool picbuf::paint(Paint&& step) {
    if (picture().isNull())
        return false;
    loaded_file_.clear();
    {
        QPainter painter(&picture_);
        step(painter);
    }
    if (shown_ != 0)
        store_into_dib(shown_, picture_);
    shown_rows_.clear();
    emit changed();
    return true;
}

bool picbuf::copy_scaled_from(const picbuf& source) {
    if (source.picture().isNull())
        return false;
    if (picture().isNull()) {
        take_picture(source.picture_.copy(), 24, 0);
        loaded_file_ = source.loaded_file_; // a file's untouched picture stays one: screens load theirs this way
        return true;
    }
    // Nearest-neighbour scaling keeps mask pictures two-coloured, as the game's masks need.
    const QImage scaled = source.picture_.scaled(picture_.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return paint([&](QPainter& p) { p.drawImage(0, 0, scaled); });
}

bool picbuf::copy_rect_from(const picbuf& source, const QRect& from, const QPoint& to) {
    const QRect part = from.intersected(source.picture().rect());
    if (part.isEmpty())
        return false;
    const QImage piece = source.picture_.copy(part);
    return paint([&](QPainter& p) { p.drawImage(to + (part.topLeft() - from.topLeft()), piece); });
}

bool picbuf::draw_text(const QString& text, const QRect& box, const text_style& style) {
    return paint([&](QPainter& p) { paint_text(p, text, box, style); });
}

bool picbuf::draw_line(const QPoint& from, const QPoint& to, const pen_style& pen) {
    return draw_polyline(QPolygon({from, to}), pen);
}

bool picbuf::draw_polyline(const QPolygon& points, const pen_style& pen) {
    return paint([&](QPainter& p) { paint_polyline(p, points, pen); });
}

bool picbuf::draw_polygon(const QPolygon& points, const pen_style& pen, std::optional<game_colour> fill) {
    return paint([&](QPainter& p) { paint_polygon(p, points, pen, fill); });
}

bool picbuf::draw_box(const QRect& box, const pen_style& pen, std::optional<game_colour> fill, int corner) {
    return paint([&](QPainter& p) { paint_box(p, box, pen, fill, corner); });
}

bool picbuf::draw_ellipse(const QRect& box, const pen_style& pen, std::optional<game_colour> fill) {
    return paint([&](QPainter& p) { paint_ellipse(p, box, pen, fill); });
}

void picbuf::clear_object(int number) {
    objects_.erase(number);
    emit changed();
}

void picbuf::set_object_polyline(int number, const QPolygon& points, const pen_style& pen) {
    drawing_object& o = (objects_[number] = drawing_object{});
    o.what = drawing_object::kind::polyline;
    o.points = points;
    o.pen = pen;
    emit changed();
}

void picbuf::set_object_text(int number, const QString& text, const QRect& box, const text_style& style) {
    drawing_object& o = (objects_[number] = drawing_object{});
    o.what = drawing_object::kind::text;
    o.text = text;
    o.box = box;
    o.style = style;
    emit changed();
}
