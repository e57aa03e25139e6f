// The picture buffer every screen draws on: a 24-bit picture, bitmap handles in and out, text, lines, objects.
#pragma once

#include "libs/velrout2/velrout2.h"
#include "platform/colour.h"
#include "platform/picbuf_drawing.h"

#include <QImage>
#include <QObject>
#include <QPolygon>
#include <QRect>
#include <QRegion>
#include <QString>

#include <optional>
#include <vector>

// The buffer holds at most one picture. Showing a caller's bitmap makes that bitmap the picture: the buffer
// reads it when it is shown and at every refresh, and drawing on the buffer writes through into it. The
// caller keeps owning the bitmap and must show 0 (detach) before freeing it. Loading, creating or
// releasing a picture detaches the bitmap. All positions and sizes are picture pixels.
// Works without a window; picbuf_widget (platform/widgets) shows it and reports mouse and keys.
class picbuf : public QObject {
    Q_OBJECT
public:
    explicit picbuf(QObject* parent = nullptr);

    // Queries
    bool has_picture() const { return !picture().isNull(); }
    int width() const { return picture().width(); }   ///< 0 without a picture
    int height() const { return picture().height(); } ///< 0 without a picture
    int depth() const { return depth_; }              ///< bits per pixel as loaded, 24 once converted; 0 without
    vel_bitmap shown_bitmap() const { return shown_; }
    const QImage& picture() const; ///< 24-bit; null without a picture
    bool parked() const { return parked_; } ///< the picture is given back until it is asked for
    bool could_park() const { return !parked_ && !loaded_file_.isEmpty(); } ///< holds a file's untouched picture
    const drawing_objects& objects() const { return objects_; }
    QImage composed() const;                            ///< the picture with the drawing objects over it

    // The picture
    bool load(const QString& file); ///< PNG, JPG or BMP, told by content; a failed load leaves no picture
    void release();
    // Gives back a picture loaded from a file and not drawn on since; the file is read again when the picture
    // is next asked for. False (nothing given back) for any other picture.
    bool park();
    bool convert_depth(int bits);   ///< only 24 exists here; false without a picture
    bool create_blank(int width, int height, game_colour fill);

    // Bitmap handles
    vel_bitmap bitmap_copy() const;  ///< a new 24-bit handle the caller frees; 0 without a picture
    bool show_bitmap(vel_bitmap handle); ///< 0 detaches and leaves no picture; false for an unreadable handle
                                         ///< showing the shown bitmap again reads only what changed in it
    // Reads only the rectangles of the shown bitmap, without comparing: its owner drew nothing elsewhere since
    // the buffer last read it. Without that knowledge (another bitmap shown, the buffer drawn on) the whole
    // bitmap is shown as show_bitmap does.
    bool show_bitmap_area(vel_bitmap handle, const std::vector<QRect>& rects);
    bool knows_shown_rows(vel_bitmap handle) const; ///< shows the handle and knows its rows as last read
    void refresh();                  ///< reads the shown bitmap again and repaints

    // Copies from another buffer (or this one)
    bool copy_scaled_from(const picbuf& source); ///< scaled to fill; without a picture of its own, at the source's size
    bool copy_rect_from(const picbuf& source, const QRect& from, const QPoint& to);

    // Drawing into the picture; false without a picture
    bool draw_text(const QString& text, const QRect& box, const text_style& style);
    bool draw_line(const QPoint& from, const QPoint& to, const pen_style& pen);
    bool draw_polyline(const QPolygon& points, const pen_style& pen);
    bool draw_polygon(const QPolygon& points, const pen_style& pen, std::optional<game_colour> fill);
    bool draw_box(const QRect& box, const pen_style& pen, std::optional<game_colour> fill, int corner = 0);
    bool draw_ellipse(const QRect& box, const pen_style& pen, std::optional<game_colour> fill);

    // Numbered drawing objects, drawn over the picture; each setter makes its object anew
    void clear_object(int number);
    void set_object_polyline(int number, const QPolygon& points, const pen_style& pen);
    void set_object_text(int number, const QString& text, const QRect& box, const text_style& style);

signals:
    void changed();                             ///< the whole picture or the objects may have changed
    void area_changed(const QRegion& area);     ///< only these pixels of the picture changed

private:
    void take_picture(QImage picture, int depth, vel_bitmap shown);
    template <typename Paint> bool paint(Paint&& step);

    mutable QImage picture_;
    mutable bool parked_ = false;
    QString loaded_file_; ///< the file the picture is, while nothing was drawn on it; empty otherwise
    int depth_ = 0;
    vel_bitmap shown_ = 0;
    std::vector<uint8_t> shown_rows_; ///< the shown bitmap's rows as last read; empty when not known
    drawing_objects objects_;
};
