// The main of every test runner: a QApplication on the offscreen platform, libraries from the game's bin/, and
// the engine's stand-in bodies and the screens' openers cleared around every test.
#include "computer/ai_players.h"
#include "game/hour_tick.h"
#include "network/net_messages.h"
#include "network/net_watch.h"
#include "platform/allocator.h"
#include "platform/library_binding.h"
#include "savegame/savegame.h"
#include "screens/kit/fresh_clicks.h"
#include "screens/navigation.h"
#include "simulators/sim_sound.h"
#include "tests/support/event_steps.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// A body one test gave an engine call, or an opener it registered, must never reach the next test.
class clear_test_bodies : public ::testing::EmptyTestEventListener {
    static void clear() {
        ai_players_tests() = {};
        net_messages_tests() = {};
        // A group one test joined keeps no heartbeat running into the next.
        run_network_watch(false);
        savegame_tests() = {};
        sim_sound_tests() = {};
        clear_navigation();
        // QTest clicks come at once after a showing; the tests of the guard itself set its time.
        set_fresh_click_ms(0);
        // A test that ended on a failed wait leaves steps behind that would act on its stack in the next one.
        drop_pending_steps();
    }
    void OnTestStart(const ::testing::TestInfo&) override { clear(); }
    void OnTestEnd(const ::testing::TestInfo&) override { clear(); }
};

} // namespace

int main(int argc, char** argv) {
    keep_large_blocks_apart(); // as the game does, so that memory is measured as it holds it
    // TWK_TEST_PLATFORM=xcb plays a runner's screens on a real X server, to watch or photograph them.
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsSet("TWK_TEST_PLATFORM") ? qgetenv("TWK_TEST_PLATFORM")
                                                                               : QByteArray("offscreen"));
    QApplication app(argc, argv);
    install_game_loop(); // the tests that start the clock see its hours pass, as in the game
    // Whatever a test writes to the user's folders goes to Qt's test folders, never the real ones.
    QStandardPaths::setTestModeEnabled(true);
    bound_library::set_folder(TWK_BIN_DIR);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new clear_test_bodies);
    return RUN_ALL_TESTS();
}
