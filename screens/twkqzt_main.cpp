// The program's entry: the application object and the first screen.
#include "core/flic.h"
#include "core/widgets/screen_kit.h"
#include "platform/widgets/flic_window.h"
#include "screens/main/starter_game.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    install_flic_window_hooks();
    install_flic_hooks();
    install_screen_kit_hooks();
    open_starter_game();
    return app.exec();
}
