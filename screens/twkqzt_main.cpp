// The program's entry: the application object and the first screen.
#include "core/flic.h"
#include "core/version_line.h"
#include "core/widgets/screen_kit.h"
#include "platform/widgets/flic_window.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    install_flic_window_hooks();
    install_flic_hooks();
    install_screen_kit_hooks();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tidewick QZT"));
    window.resize(800, 600);
    auto* layout = new QVBoxLayout(&window);
    auto* version = new QLabel(routing_library_version_line(), &window);
    version->setObjectName(QStringLiteral("Label_version"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    window.show();
    return app.exec();
}
