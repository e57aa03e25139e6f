// The picture buffer on screen: shows a picbuf with its drawing objects and reports mouse and keys in twips.
#pragma once

#include "platform/picbuf_control.h"
#include "platform/widgets/object_layers.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

// The picture is shown unscaled at the top-left corner. Mouse positions are in twips relative to the
// widget (platform/twips.h), buttons and shift state in the game's numbers (input_codes.h).
class picbuf_widget : public QWidget, public picbuf_control {
    Q_OBJECT
public:
    explicit picbuf_widget(QWidget* parent = nullptr);

    picbuf& buffer() override { return buffer_; }
    const picbuf& buffer() const { return buffer_; }
    int32_t control_width() const override;
    int32_t control_height() const override;
    bool control_visible() const override { return isVisible(); }
    bool holds_screen_copy() const { return !screen_copy_.isNull(); } ///< false while hidden

signals:
    void mouse_down(int button, int shift, float x, float y);
    void mouse_move(int button, int shift, float x, float y);
    void mouse_up(int button, int shift, float x, float y);
    void dbl_click();
    void mouse_left(); ///< the pointer left the widget (not for one of its children)
    void key_down(int key_code, int shift);
    void key_up(int key_code, int shift);
    void key_press(int key_char);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void bring_screen_copy_up_to_date();
    void keep_opacity();
    void paint_screen_copy(QPainter& painter, const QRegion& area);

    picbuf buffer_;
    object_layers layers_;
    // The picture in the screen's own pixel format, brought up to date where it changed: painting the 24-bit
    // picture itself had the whole of it converted (on worker threads) at every repaint, however small.
    QImage screen_copy_;
    QRegion stale_;          ///< parts of screen_copy_ behind the picture
    bool all_stale_ = true;  ///< the whole picture, or its size, may have changed
};
