// Picture buttons lit by the pointer: a press that comes before any pointer move still works the button.
#include "screens/kit/hot_spot_relay.h"

#include "screens/kit/fresh_clicks.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>

hot_spot_relay::hot_spot_relay(QWidget* origin, light_fn light)
    : QObject(origin), origin_(origin), light_(std::move(light)) {}

void hot_spot_relay::watch(QWidget* background) {
    background->installEventFilter(this);
    mark_hot_spot_picture(background);
}

void hot_spot_relay::add_lit(QWidget* lit) {
    lit_.emplace_back(lit);
    lit->installEventFilter(this);
}

bool hot_spot_relay::is_lit(const QObject* w) const {
    return std::any_of(lit_.cbegin(), lit_.cend(), [&](const QPointer<QWidget>& l) { return l == w; });
}

void hot_spot_relay::light(QWidget* background, QPointF at) const {
    light_(background == origin_ ? at : origin_->mapFromGlobal(background->mapToGlobal(at)));
}

QWidget* hot_spot_relay::lit_under(QPointF global) const {
    for (const QPointer<QWidget>& w : lit_)
        if (w && w->isVisibleTo(w->window()) && w->rect().contains(w->mapFromGlobal(global).toPoint()))
            return w;
    return nullptr;
}

void hot_spot_relay::pass_on(QWidget* target, const QMouseEvent& event) {
    const QPointF global = event.globalPosition();
    QMouseEvent copy(event.type(), target->mapFromGlobal(global), global, event.button(), event.buttons(),
                     event.modifiers());
    QCoreApplication::sendEvent(target, &copy);
}

bool hot_spot_relay::eventFilter(QObject* watched, QEvent* event) {
    auto* background = qobject_cast<QWidget*>(watched);
    if (!background)
        return false;
    if (is_lit(watched)) {
        // Pressed where the pointer had lit it: its click is followed as a relayed one is, so that what it brings
        // up under the pointer waits out a slow hand's second press. The copy handed on is the program's own.
        if (event->type() != QEvent::MouseButtonRelease || !event->spontaneous())
            return false;
        const fresh_click_place click(background);
        pass_on(background, *static_cast<QMouseEvent*>(event));
        return true;
    }
    switch (event->type()) {
    case QEvent::Enter:
        // A screen shown under a still pointer gets no move: light what lies under the pointer now.
        light(background, static_cast<QEnterEvent*>(event)->position());
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        light(background, mouse->position());
        QWidget* lit = lit_under(mouse->globalPosition());
        if (!lit)
            return false;
        pressed_ = lit;
        QMouseEvent press(QEvent::MouseButtonPress, mouse->position(), mouse->globalPosition(), mouse->button(),
                          mouse->buttons(), mouse->modifiers());
        pass_on(lit, press);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!pressed_)
            return false;
        QWidget* target = pressed_;
        pressed_ = nullptr;
        const fresh_click_place click(target);
        pass_on(target, *static_cast<QMouseEvent*>(event));
        return true;
    }
    default:
        return false;
    }
}
