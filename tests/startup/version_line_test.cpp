// The start-up's version line with and without the routing library.
#include "newgame/version_line.h"
#include "platform/library_binding.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(version_line, shows_the_library_version_in_hexadecimal) {
    EXPECT_EQ(routing_library_version_line(), QStringLiteral("112"));
}

TEST(version_line, missing_library_gives_the_warning_and_the_game_goes_on) {
    QTemporaryDir empty;
    // An earlier test may have left the library loaded; unloading it first makes the next call
    // look in the empty folder.
    velrout2_library().unload();
    bound_library::set_folder(empty.path().toStdString());
    EXPECT_EQ(routing_library_version_line(),
              QStringLiteral("velrout2.dll too old, please use the online update -- errors expected."));
    // The folder is set for the whole class and outlasts this test, while the temporary directory
    // is deleted at its end.
    velrout2_library().unload();
    bound_library::set_folder(TWK_BIN_DIR);
    // The failed load must not stick.
    EXPECT_EQ(routing_library_version_line(), QStringLiteral("112"));
}
