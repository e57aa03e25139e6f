// The quit routine, web pages and the update launch.
#include "screenkit/quit.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/language.h"
#include "network/mcast_control.h"
#include "platform/event_loop.h"
#include "savegame/save_in_flight.h"
#include "screenkit/flic.h"
#include "simulators/sim_sound.h"

#include <QDesktopServices>
#include <QProcess>

#include <cstdio>
#include <cstdlib>

namespace {

desktop_actions real_desktop() {
    desktop_actions d;
    d.open_url = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    d.start_program = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    d.end_program = [] {
        // An autosave still being written is finished, not cut off midway.
        wait_for_save_in_flight();
        std::fflush(nullptr);
        std::exit(0);
    };
    return d;
}

void free_bitmap(intptr_t& handle) {
    if (handle != 0) {
        std::free(reinterpret_cast<void*>(handle));
        handle = 0;
    }
}

// The browser notice is shown over the new-game wizard, as the game does.
void show_browser_notice() { call_hook(g_hooks.kit.show_message, QStringLiteral("twkIntro1"), get_text(QStringLiteral("go_tourl1"))); }

QUrl web_url(const QString& text) { return QUrl(text, QUrl::TolerantMode); }

} // namespace

desktop_actions& desktop() {
    static desktop_actions d = real_desktop();
    return d;
}

void reset_desktop_actions() { desktop() = real_desktop(); }

QString undo_batch_escapes(const QString& url) {
    QString out;
    out.reserve(url.size());
    QChar pending; // '%' or '^' waiting for the next character
    for (QChar c : url) {
        if (pending == QLatin1Char('%')) {
            if (c != QLatin1Char('%'))
                out += QLatin1Char('%');
            out += c;
            pending = QChar();
        } else if (pending == QLatin1Char('^')) {
            out += c;
            pending = QChar();
        } else if (c == QLatin1Char('%') || c == QLatin1Char('^')) {
            pending = c;
        } else {
            out += c;
        }
    }
    return out;
}

bool is_web_address(const QUrl& url) {
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

void quit_game(int16_t& cancel) {
    g_skip_activate = 1;
    if (call_hook(g_hooks.kit.ask_yes_no, get_text(QStringLiteral("quit_msg"))) != 1) {
        cancel = -1;
        return;
    }
    // Each step on its own: quitting never fails visibly, and a step with nothing to free is skipped.
    failure_record ignored;
    guarded(ignored, "close_flic", [] {
        if (g_flic_handle > 0)
            close_flic();
    });
    guarded(ignored, "winner", [] {
        if (noplayers > 0)
            call_hook(g_hooks.winner.show_twk_winner);
    });
    guarded(ignored, "leave_network", [] {
        if (g_net_role <= 0)
            return;
        leave_network_game(MCast1(), g_net_name);
        call_hook(g_hooks.wizard.set_join_caption, get_text(QStringLiteral("intro_jn11")));
    });
    guarded(ignored, "map_bitmaps", [] {
        free_bitmap(g_map_texture);
        free_bitmap(g_map_overlay_mask);
        free_bitmap(g_map_overlay);
    });
    guarded(ignored, "map_view", [] {
        // The picture buffer lets go of the view before it is freed under it.
        call_hook(g_hooks.main.detach_map_view);
        free_bitmap(g_map_view);
    });
    guarded(ignored, "sound", [] { cleanup_sound(); });
    do_events();
    desktop().end_program();
}

int16_t shell_open_url(const QString& url) {
    failure_record ignored;
    bool opened = false;
    const QUrl address = web_url(undo_batch_escapes(url));
    guarded(ignored, "notice", [] { show_browser_notice(); });
    // Only web addresses reach the desktop: a file, program or script address in the text is refused.
    guarded(ignored, "open", [&] { opened = is_web_address(address) && desktop().open_url(address); });
    if (opened)
        return 0;
    guarded(ignored, "warning", [] {
        call_hook(g_hooks.kit.show_warning, QStringLiteral("URL Failed"),
                  QStringLiteral("Web Page not Opened, I try to use a batch file call."));
    });
    return 1;
}

void open_web_page(const QString& url) {
    if (shell_open_url(url) == 0)
        return;
    // The notice below lets the event loop run; a second fallback must not start meanwhile.
    if (g_scratch.web_page_guard == 1)
        return;
    g_scratch.web_page_guard = 1;
    failure_record ignored;
    guarded(ignored, "notice", [] { show_browser_notice(); });
    set_hourglass(true);
    do_events();
    // In place of the game's batch file: the desktop's opener gets the address as one argument, no shell.
    guarded(ignored, "xdg-open", [&] {
        const QUrl address = web_url(undo_batch_escapes(url));
        if (is_web_address(address))
            desktop().start_program(QStringLiteral("xdg-open"), {address.toString(QUrl::FullyEncoded)});
    });
    set_hourglass(false);
    g_scratch.web_page_guard = 0;
}

bool run_online_update() {
    // Without the update screen there is nothing to repair with: the player is told and the game goes on.
    if (!g_hooks.update.run_update_screen) {
        call_hook(g_hooks.kit.show_warning, g_game_title, QString::fromLatin1(UPDATE_NOT_AVAILABLE));
        return false;
    }
    const update_request repair{{{QStringLiteral("Twk QZT"), g_app_path, 2, 1, 2, 1, QString()}}, false};
    failure_record ignored;
    guarded(ignored, "update_screen", [&] { call_hook(g_hooks.update.run_update_screen, repair); });
    desktop().end_program();
    return true;
}
