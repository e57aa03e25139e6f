// The main of every test runner: a QApplication on the offscreen platform, libraries from the game's bin/.
#include "platform/library_binding.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Whatever a test writes to the user's folders goes to Qt's test folders, never the real ones.
    QStandardPaths::setTestModeEnabled(true);
    bound_library::set_folder(TWK_BIN_DIR);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
