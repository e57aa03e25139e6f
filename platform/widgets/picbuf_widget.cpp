// The picture buffer on screen: shows a picbuf with its drawing objects and reports mouse and keys in twips.
#include "platform/widgets/picbuf_widget.h"

#include "platform/twips.h"
#include "platform/widgets/input_codes.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

picbuf_widget::picbuf_widget(QWidget* parent) : QWidget(parent), buffer_(this) {
    setMouseTracking(true); // the game reads pointer moves without a button too
    setFocusPolicy(Qt::ClickFocus);
    connect(&buffer_, &picbuf::changed, this, qOverload<>(&QWidget::update));
    connect(&buffer_, &picbuf::area_changed, this, qOverload<const QRegion&>(&QWidget::update));
}

int32_t picbuf_widget::control_width() const { return int32_t(pixels_to_twips(width())); }

int32_t picbuf_widget::control_height() const { return int32_t(pixels_to_twips(height())); }

void picbuf_widget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (buffer_.has_picture())
        painter.drawImage(0, 0, buffer_.picture());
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
