// The desktop's actions and web pages in the browser.
#include "screenkit/desktop.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/language.h"
#include "platform/event_loop.h"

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
        std::fflush(nullptr);
        std::exit(0);
    };
    return d;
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
