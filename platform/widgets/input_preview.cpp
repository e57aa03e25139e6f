// The window system's input seen before Qt hands it on.
#include "platform/widgets/input_preview.h"

#include <QEvent>
#include <QWindow>

// A press on a window that a modal box blocks never reaches any event filter: Qt drops it in its window-system
// layer, which only this private interface lets a program see.
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qwindowsysteminterface_p.h>

#include <utility>

namespace {

using wsi = QWindowSystemInterfacePrivate;

class preview_handler : public QWindowSystemEventHandler {
public:
    std::function<bool(const previewed_input&)> taker;
    bool keys_to_the_box = false;

    bool sendEvent(wsi::WindowSystemEvent* event) override {
        if (taker) {
            if (const previewed_input in = describe(*event); in.window && taker(in))
                return true;
        }
        if (keys_to_the_box && event->type == wsi::Key)
            to_the_box(static_cast<wsi::KeyEvent&>(*event));
        return QWindowSystemEventHandler::sendEvent(event);
    }

    // Installed while anything needs it.
    void update() {
        const bool wanted = taker || keys_to_the_box;
        if (wanted && !installed_)
            wsi::installWindowSystemEventHandler(this);
        else if (!wanted && installed_)
            wsi::removeWindowSystemEventhandler(this);
        installed_ = wanted;
    }

private:
    static previewed_input describe(const wsi::WindowSystemEvent& event) {
        previewed_input in;
        if (event.type == wsi::Mouse) {
            const auto& m = static_cast<const wsi::MouseEvent&>(event);
            if (m.buttonType != QEvent::MouseButtonPress && m.buttonType != QEvent::MouseButtonRelease)
                return in;
            in.what = m.buttonType == QEvent::MouseButtonPress ? previewed_input::kind::press
                                                               : previewed_input::kind::release;
            in.at = m.localPos;
            in.window = m.window.data();
        } else if (event.type == wsi::Key) {
            const auto& k = static_cast<const wsi::KeyEvent&>(event);
            in.what = k.keyType == QEvent::KeyPress ? previewed_input::kind::key_press
                                                    : previewed_input::kind::key_release;
            in.key = k.key;
            in.repeat = k.repeat;
            in.window = k.window.data();
        }
        if (in.window)
            in.blocked = QGuiApplicationPrivate::instance()->isWindowBlocked(in.window);
        return in;
    }

    static void to_the_box(wsi::KeyEvent& key) {
        QWindow* box = QGuiApplication::modalWindow();
        if (key.window && box && key.window != box && QGuiApplicationPrivate::instance()->isWindowBlocked(key.window))
            key.window = box;
    }

    bool installed_ = false;
};

preview_handler& handler() {
    static preview_handler h;
    return h;
}

} // namespace

void set_input_preview(std::function<bool(const previewed_input&)> taker) {
    preview_handler& h = handler();
    h.taker = std::move(taker);
    h.update();
}

void send_blocked_keys_to_the_box() {
    preview_handler& h = handler();
    h.keys_to_the_box = true;
    h.update();
}

bool preview_blocked_press(QWindow* window, QPointF at) {
    const preview_handler& h = handler();
    if (!h.taker || !window)
        return false;
    previewed_input in;
    in.what = previewed_input::kind::press;
    in.window = window;
    in.at = at;
    in.blocked = true;
    return h.taker(in);
}
