// A window made modal once it is on the screen, through Qt's own list of modal windows.
#include "platform/widgets/modal_later.h"

#include <QWindow>
#include <QtGui/private/qguiapplication_p.h>

void block_other_windows(QWindow& window) {
    if (window.modality() == Qt::NonModal)
        window.setModality(Qt::ApplicationModal);
    if (QGuiApplication::modalWindow() != &window)
        QGuiApplicationPrivate::showModalWindow(&window);
}
