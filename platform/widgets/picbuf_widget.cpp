// The picture buffer on screen: shows a picbuf with its drawing objects and reports mouse and keys in twips.
#include "platform/widgets/picbuf_widget.h"

#include "platform/twips.h"
#include "platform/widgets/input_codes.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>

picbuf_widget::picbuf_widget(QWidget* parent) : QWidget(parent), buffer_(this) {
    setMouseTracking(true); // the game reads pointer moves without a button too
    setFocusPolicy(Qt::ClickFocus);
    connect(&buffer_, &picbuf::changed, this, [this] {
        all_stale_ = true;
        keep_opacity();
        update();
    });
    connect(&buffer_, &picbuf::area_changed, this, [this](const QRegion& area) {
        stale_ += area;
        update(area);
    });
}

// 24-bit rows to 32-bit ones, as the paint engine itself converts them: the same pixels on screen.
void picbuf_widget::bring_screen_copy_up_to_date() {
    const QImage& picture = buffer_.picture();
    if (all_stale_ || screen_copy_.size() != picture.size() || picture.format() != QImage::Format_RGB888) {
        screen_copy_ = picture.convertToFormat(QImage::Format_RGB32);
    } else {
        for (const QRect& r : stale_ & picture.rect()) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                const uchar* from = picture.constScanLine(y) + 3 * r.left();
                auto* to = reinterpret_cast<QRgb*>(screen_copy_.scanLine(y)) + r.left();
                for (int x = 0; x < r.width(); ++x, from += 3)
                    to[x] = qRgb(from[0], from[1], from[2]);
            }
        }
    }
    all_stale_ = false;
    stale_ = QRegion();
}

// A picture that covers the whole widget hides what lies beneath: the screen behind it (the main screen's
// 800 x 600 background under the map) is then not painted again wherever the picture changes.
void picbuf_widget::keep_opacity() {
    const QImage& picture = buffer_.picture();
    const bool covers = buffer_.has_picture() && !picture.hasAlphaChannel() && picture.width() >= width() &&
                        picture.height() >= height();
    if (covers != testAttribute(Qt::WA_OpaquePaintEvent))
        setAttribute(Qt::WA_OpaquePaintEvent, covers);
}

void picbuf_widget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    keep_opacity();
}

// A hidden buffer needs no copy for the screen, nor a picture it can read again from its file: the next paint
// makes both anew. Screens are kept for the whole game, and these were an hour's game's memory beyond the world's.
void picbuf_widget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    buffer_.park();
    screen_copy_ = QImage();
    stale_ = QRegion();
    all_stale_ = true;
}

int32_t picbuf_widget::control_width() const { return int32_t(pixels_to_twips(width())); }

int32_t picbuf_widget::control_height() const { return int32_t(pixels_to_twips(height())); }

// The paint engine spreads a copy of more than about a hundred rows, or one through a clip of many pieces, over
// worker threads and waits for them: on a busy machine the wait cost the map's hourly repaint up to 10 ms.
// Copied rectangle by rectangle in bands of fewer rows, every copy stays on this thread; the pixels are the same.
// On a screen scaled by a factor that is not whole (the full-screen start), a band's edge falls between device
// pixels and a row of them stayed unpainted: there each rectangle is copied whole.
void picbuf_widget::paint_screen_copy(QPainter& painter, const QRegion& area) {
    const qreal scale = painter.device()->devicePixelRatioF();
    const int band_rows = scale == std::floor(scale) ? 64 : screen_copy_.height();
    for (const QRect& r : area & screen_copy_.rect())
        for (int top = r.top(); top <= r.bottom(); top += band_rows) {
            const QRect band(r.left(), top, r.width(), std::min(band_rows, r.bottom() + 1 - top));
            painter.drawImage(band.topLeft(), screen_copy_, band);
        }
}

void picbuf_widget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (buffer_.has_picture()) {
        bring_screen_copy_up_to_date();
        paint_screen_copy(painter, event->region());
    } else {
        screen_copy_ = QImage();
        all_stale_ = true;
    }
    layers_.paint(painter, buffer_.objects());
}

void picbuf_widget::mousePressEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    emit mouse_down(game_mouse_button(event->button()), game_shift_state(event->modifiers()),
                    float(pixels_to_twips(at.x())), float(pixels_to_twips(at.y())));
}

void picbuf_widget::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    emit mouse_move(game_mouse_buttons(event->buttons()), game_shift_state(event->modifiers()),
                    float(pixels_to_twips(at.x())), float(pixels_to_twips(at.y())));
}

void picbuf_widget::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    emit mouse_left();
}

void picbuf_widget::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    emit mouse_up(game_mouse_button(event->button()), game_shift_state(event->modifiers()),
                  float(pixels_to_twips(at.x())), float(pixels_to_twips(at.y())));
}

// The second press of a double click is still a press for the game's handlers.
void picbuf_widget::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
    emit dbl_click();
}

void picbuf_widget::keyPressEvent(QKeyEvent* event) {
    if (const int code = game_key_code(event->key()))
        emit key_down(code, game_shift_state(event->modifiers()));
    if (const int typed = game_key_char(*event))
        emit key_press(typed);
}

void picbuf_widget::keyReleaseEvent(QKeyEvent* event) {
    if (const int code = game_key_code(event->key()))
        emit key_up(code, game_shift_state(event->modifiers()));
}
