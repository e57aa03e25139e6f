// Quitting, web pages and the update launch, with a desktop that records instead of opening or ending.
#include "core/globals.h"
#include "core/hooks.h"
#include "core/language.h"
#include "game/quit.h"
#include "network/mcast_control.h"
#include "platform/flic_player.h"
#include "platform/multicast.h"
#include "screenkit/desktop.h"
#include "simulators/sim_sound.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// What the routines asked of the screens and the desktop, in order.
struct recorder {
    // One list for the calls of every fake, so comparing it whole checks the order between
    // screens, network and desktop as well as the calls themselves.
    QStringList calls;
    QList<QUrl> opened;
    QList<QStringList> started;
    // Returned by the fake open_url; false makes open_web_page go on to its fallback.
    bool browser_works = true;
    // Returned by the fake question box: 1 counts as yes, 0 as no.
    int16_t answer = 1;
};

// The group as the quit routine reaches it: what is sent and when the group is left go into the record.
class recording_member : public multicast_transport {
public:
    // Keeps only a reference, so the recorder must outlive the member. Assigning a fresh recorder
    // to the fixture's rec keeps that reference valid, since the object stays in place.
    explicit recording_member(recorder& rec) : rec_(rec) {}
    bool open(const QHostAddress&, quint16, int, QString&) override {
        open_ = true;
        return true;
    }
    // Only a member that was open notes a "leave", so a repeated close adds no second entry.
    void close() override {
        if (open_)
            rec_.calls << QStringLiteral("leave");
        open_ = false;
    }
    bool is_open() const override { return open_; }
    // The datagram is noted even when the group is closed; the result then tells the caller that
    // it was not sent.
    bool send(const QByteArray& datagram) override {
        rec_.calls << QStringLiteral("send ") + QString::fromLatin1(datagram);
        return open_;
    }
    bool is_own_address(const QHostAddress&) const override { return false; }

private:
    recorder& rec_;
    bool open_ = false;
};

class quitting : public ::testing::Test {
protected:
    // The resets come first, because clear_hooks after the fakes would remove them again. The
    // lambdas capture the fixture, so TearDown has to take them out before it is destroyed.
    void SetUp() override {
        init_game_globals();
        clear_hooks();
        desktop().open_url = [this](const QUrl& url) {
            rec.calls << QStringLiteral("open_url");
            rec.opened << url;
            return rec.browser_works;
        };
        // The launch is reported as a success. The arguments go into a list of their own, so a
        // test can tell one argument from several.
        desktop().start_program = [this](const QString& program, const QStringList& args) {
            rec.calls << QStringLiteral("start ") + program;
            rec.started << args;
            return true;
        };
        desktop().end_program = [this] { rec.calls << QStringLiteral("end"); };
        set_multicast_transport_maker([this] { return std::make_unique<recording_member>(rec); });
        flic_window_hooks_table().destroy = [this](intptr_t) { rec.calls << QStringLiteral("close_flic"); };
        g_hooks.kit.ask_yes_no = [this](const QString& q) {
            rec.calls << QStringLiteral("ask ") + q;
            return rec.answer;
        };
        g_hooks.kit.show_message = [this](const QString& owner, const QString& text) {
            rec.calls << QStringLiteral("message ") + owner + QLatin1Char(' ') + text;
        };
        g_hooks.kit.show_warning = [this](const QString& title, const QString& text) {
            rec.calls << QStringLiteral("warning ") + title + QStringLiteral(": ") + text;
        };
    }
    // MCast1 outlives each test, so the group is left first, while the recorder its transport
    // writes to still exists. Then the maker and the hooks that capture this fixture go.
    void TearDown() override {
        QString ignored;
        MCast1().set_active(false, ignored);
        set_multicast_transport_maker({});
        flic_window_hooks_table() = flic_window_hooks{};
        reset_desktop_actions();
        clear_hooks();
        init_game_globals();
    }
    // The lambda copies the pointer and not the characters, so name must live as long as the hook;
    // the tests pass string literals.
    void record(std::function<void()>& hook, const char* name) {
        hook = [this, name] { rec.calls << QString::fromUtf8(name); };
    }

    recorder rec;
};

// The texts as the language table gives them, whatever file another test loaded.
QString asked_to_quit() { return QStringLiteral("ask ") + get_text(QStringLiteral("quit_msg")); }
QString browser_notice() { return QStringLiteral("message twkIntro1 ") + get_text(QStringLiteral("go_tourl1")); }

// A heap block, because the quit frees the map handles. Its contents are left unset, as only the
// handle matters here.
intptr_t some_bitmap() { return reinterpret_cast<intptr_t>(std::malloc(64)); }

} // namespace

// There are players and the winner hook is set, so a quit that went on would leave a trace. The
// record holding nothing but the question shows that "no" returns before the first release step.
TEST_F(quitting, no_to_the_question_keeps_the_window_open_and_the_game_untouched) {
    rec.answer = 0;
    noplayers = 2;
    g_net_role = NET_MASTER;
    g_map_texture = 1234; // would crash if it were freed
    record(g_hooks.winner.show_twk_winner, "winner");
    int16_t cancel = 0;
    quit_game(cancel);
    EXPECT_EQ(cancel, -1);
    EXPECT_EQ(g_skip_activate, 1);
    EXPECT_EQ(rec.calls, QStringList{asked_to_quit()});
    EXPECT_EQ(g_net_role, NET_MASTER);
    EXPECT_EQ(g_map_texture, 1234);
    // The made-up handle is taken out again before the clean-up of the globals runs.
    g_map_texture = 0;
}

// Each resource gets a value first, so that its release step either leaves an entry in the record
// or changes a variable checked below.
TEST_F(quitting, yes_releases_everything_in_order_and_ends) {
    noplayers = 3;
    g_flic_handle = 5;
    g_flic_window = 7;
    g_net_role = NET_SLAVE;
    g_net_user_count = 4;
    g_map_texture = some_bitmap();
    g_map_overlay = some_bitmap();
    g_map_overlay_mask = some_bitmap();
    g_map_view = some_bitmap();
    record(g_hooks.winner.show_twk_winner, "winner");
    record(sim_sound_tests().cleanup_sound, "cleanup_sound");
    // Runs inside quit_game. The view's buffer must let go before the bitmap is freed, or it would
    // refer to released memory.
    g_hooks.main.detach_map_view = [this] {
        rec.calls << QStringLiteral("detach");
        EXPECT_NE(g_map_view, 0); // still there while the buffer lets go of it
    };
    g_net_name = QStringLiteral("Anna");
    QString error;
    // Joining adds no entry, since the fake's open records nothing. The test stops here on
    // failure, because without a joined group there would be neither a farewell nor a "leave".
    ASSERT_TRUE(MCast1().set_active(true, error)); // the group joined
    g_hooks.wizard.set_join_caption = [this](const QString& text) { rec.calls << QStringLiteral("caption ") + text; };
    int16_t cancel = 0;
    quit_game(cancel);
    // The farewell "LV" with the player's name has to precede "leave", since a closed group sends
    // nothing. "end" comes last, as a real program would run no step after it.
    const QStringList expected{asked_to_quit(), QStringLiteral("close_flic"), QStringLiteral("winner"),
                               QStringLiteral("send LV Anna"),   QStringLiteral("leave"),
                               QStringLiteral("caption ") + get_text(QStringLiteral("intro_jn11")), QStringLiteral("detach"),
                               QStringLiteral("cleanup_sound"),  QStringLiteral("end")};
    EXPECT_EQ(rec.calls, expected);
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(g_net_role, 0);
    EXPECT_EQ(g_net_user_count, 0);
    EXPECT_EQ(g_map_texture, 0);
    EXPECT_EQ(g_map_overlay, 0);
    EXPECT_EQ(g_map_overlay_mask, 0);
    EXPECT_EQ(g_map_view, 0);
    EXPECT_EQ(g_flic_handle, 0);
    EXPECT_FALSE(MCast1().active());
}

// The winner hook is set only to show that it stays unused without players. The film, network and
// map steps leave no entry either, so each depends on its resource being there.
TEST_F(quitting, before_any_game_no_winner_screen_and_nothing_to_release) {
    record(g_hooks.winner.show_twk_winner, "winner");
    int16_t cancel = 0;
    quit_game(cancel);
    EXPECT_EQ(rec.calls, (QStringList{asked_to_quit(), QStringLiteral("end")}));
}

// The exception must stay inside quit_game: the bitmap is still freed and the program still ends.
// Dropping the question with mid(1) leaves the later steps, and a message about the failure would
// show up among them.
TEST_F(quitting, a_failing_step_does_not_stop_the_quit) {
    noplayers = 1;
    g_map_view = some_bitmap();
    g_hooks.winner.show_twk_winner = [] { throw std::runtime_error("screen broke"); };
    record(sim_sound_tests().cleanup_sound, "cleanup_sound");
    int16_t cancel = 0;
    quit_game(cancel);
    EXPECT_EQ(g_map_view, 0);
    EXPECT_EQ(rec.calls.mid(1), (QStringList{QStringLiteral("cleanup_sound"), QStringLiteral("end")}));
}

// A mark decides about the character after it, and the pair is then used up. In "a%%20b" the first
// two signs give one "%", and "20b" follows unchanged.
TEST(batch_escapes, are_undone_character_by_character) {
    const struct { const char* in; const char* out; } cases[] = {
        {"http://x.org/a%%20b", "http://x.org/a%20b"},
        {"http://x.org/?a=1^&b=2", "http://x.org/?a=1&b=2"},
        {"http://x.org/%41", "http://x.org/%41"},   // "%" and any other character stay
        {"http://x.org/^a", "http://x.org/a"},      // "^" before anything else is dropped
        {"http://x.org/^^", "http://x.org/^"},
        {"http://x.org/%^&", "http://x.org/%^&"},   // after "%" the "^" is an ordinary character
        {"http://x.org/end%", "http://x.org/end"},  // a lone mark at the end is dropped
        {"http://x.org/end^", "http://x.org/end"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(undo_batch_escapes(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(quitting, an_address_reaches_the_browser_unescaped_after_the_notice) {
    EXPECT_EQ(shell_open_url(QStringLiteral("https://scores.example.org/s?n=A%%20B^&p=7")), 0);
    ASSERT_EQ(rec.opened.size(), 1);
    // Compared fully encoded, because a decoded form could show "%20" as a blank and hide a wrong
    // address.
    EXPECT_EQ(rec.opened[0].toString(QUrl::FullyEncoded), QStringLiteral("https://scores.example.org/s?n=A%20B&p=7"));
    EXPECT_EQ(rec.calls, (QStringList{browser_notice(), QStringLiteral("open_url")}));
}

// The first attempt shows the notice and fails, the warning follows, and the fallback shows the
// notice again before the launch. The whole address is one argument, so its "&" cannot split it.
TEST_F(quitting, a_browser_failure_warns_and_falls_back_to_xdg_open_with_one_argument) {
    rec.browser_works = false;
    open_web_page(QStringLiteral("http://x.org/a%%20b?c=1^&d=2"));
    const QStringList expected{
        browser_notice(), QStringLiteral("open_url"),
        QStringLiteral("warning URL Failed: Web Page not Opened, I try to use a batch file call."),
        browser_notice(), QStringLiteral("start xdg-open")};
    EXPECT_EQ(rec.calls, expected);
    ASSERT_EQ(rec.started.size(), 1);
    EXPECT_EQ(rec.started[0], QStringList{QStringLiteral("http://x.org/a%20b?c=1&d=2")});
    // The guard is released afterwards, so a later fallback can start.
    EXPECT_EQ(g_scratch.web_page_guard, 0);
}

TEST_F(quitting, only_http_and_https_addresses_reach_the_desktop) {
    // Anything else fails like a browser failure, and the fallback starts nothing either.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://x.org/f", "-version",
                            "smb://host/share", "http://", "x.org/page", "https:///path"}) {
        // A new record for each address also sets browser_works back to true, so the result 1
        // comes from the refused address and not from a failing browser.
        rec = recorder{};
        EXPECT_EQ(shell_open_url(QString::fromUtf8(url)), 1) << url;
        open_web_page(QString::fromUtf8(url));
        EXPECT_TRUE(rec.opened.isEmpty()) << url;
        EXPECT_TRUE(rec.started.isEmpty()) << url;
    }
    rec = recorder{};
    EXPECT_EQ(shell_open_url(QStringLiteral("HTTP://X.org/")), 0); // scheme letter case does not matter
}

// The browser is still tried; only the launch is held back by the guard.
TEST_F(quitting, a_second_fallback_does_not_start_while_the_first_runs) {
    rec.browser_works = false;
    g_scratch.web_page_guard = 1; // a fallback is already running
    open_web_page(QStringLiteral("http://x.org/"));
    EXPECT_TRUE(rec.started.isEmpty());
    EXPECT_EQ(g_scratch.web_page_guard, 1); // left for the running fallback to clear
}

TEST_F(quitting, the_update_launch_registers_the_game_in_repair_mode_then_ends) {
    g_app_path = QStringLiteral("/opt/tidewick/");
    update_registration seen;
    // The lambda refers to a local variable, which works because the screen is run before
    // run_online_update returns; TearDown removes the hook afterwards.
    g_hooks.update.run_update_screen = [&](const update_request& r) {
        EXPECT_EQ(r.programs.size(), 1u);
        EXPECT_FALSE(r.only_when_due);
        // EXPECT_EQ does not stop the test, so an empty list must not be indexed.
        if (!r.programs.empty())
            seen = r.programs[0];
        rec.calls << QStringLiteral("update screen");
    };
    run_online_update();
    EXPECT_EQ(seen.program_id, QStringLiteral("Twk QZT"));
    EXPECT_EQ(seen.program_folder, QStringLiteral("/opt/tidewick/"));
    EXPECT_EQ(seen.major, 2);
    EXPECT_EQ(seen.minor, 1);
    EXPECT_EQ(seen.revision, 2);
    EXPECT_EQ(seen.repair, 1);
    EXPECT_EQ(rec.calls, (QStringList{QStringLiteral("update screen"), QStringLiteral("end")}));
}
