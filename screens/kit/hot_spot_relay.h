// Picture buttons lit by the pointer: a press that comes before any pointer move still works the button.
#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <vector>

class QMouseEvent;
class QWidget;

// A screen paints its picture buttons into a background picture and lights the one under the pointer by
// showing a small picture over it; that picture takes the press and the release. The pointer only lights a
// button when it moves, so a screen opened under a still pointer, or a click with no move before it, would
// press the background and do nothing. The relay watches the background: on the pointer's entry and on a
// press it lets the screen light the button under the pointer first, and a press that then lies on a lit
// picture goes on to that picture, and so does its release.
class hot_spot_relay : public QObject {
public:
    // `light` is the screen's own hit test, called with the pointer's position in pixels on `origin`, the picture
    // the screen's hot spots are measured on.
    using light_fn = std::function<void(QPointF at)>;

    hot_spot_relay(QWidget* origin, light_fn light);

    // Watches `background` (the origin or a picture laid over it); its events come to the relay before the
    // screen's own handlers.
    void watch(QWidget* background);
    // A picture the screen shows over a lit button; its own clicks are followed as the relayed ones are.
    void add_lit(QWidget* lit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* lit_under(QPointF global) const;
    bool is_lit(const QObject* w) const;
    static void pass_on(QWidget* target, const QMouseEvent& event);

    void light(QWidget* background, QPointF at) const;

    QWidget* origin_;
    light_fn light_;
    std::vector<QPointer<QWidget>> lit_;
    QPointer<QWidget> pressed_; ///< the lit picture a relayed press went to; its release follows it
};
