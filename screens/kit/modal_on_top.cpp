// A box that holds the whole program stays above the windows it blocks.
#include "screens/kit/modal_on_top.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

namespace {

// The window is the modal window's own or one of its children: the modal window does not block it.
bool belongs_to(const QWindow* window, const QWindow* modal) {
    for (const QWindow* w = window; w; w = w->transientParent() ? w->transientParent() : w->parent())
        if (w == modal)
            return true;
    return false;
}

// A window gets an expose event when more of it comes into view: raised above others, or shown.
class modal_on_top : public QObject {
public:
    static void install() {
        static QPointer<modal_on_top> filter;
        if (filter || !qApp)
            return;
        filter = new modal_on_top(qApp);
        qApp->installEventFilter(filter);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose || !watched->isWindowType())
            return false;
        const auto* window = static_cast<QWindow*>(watched);
        QWindow* modal = QGuiApplication::modalWindow();
        if (modal && modal->modality() == Qt::ApplicationModal && modal->isVisible() && window->isVisible() &&
            !belongs_to(window, modal))
            modal->raise();
        return false;
    }

private:
    using QObject::QObject;
};

} // namespace

void keep_modal_windows_on_top() { modal_on_top::install(); }
