// What the program asks of the desktop: web pages in the user's browser, programs started, the program's end.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <functional>

// What the program asks of the desktop; tests install their own so that nothing opens and nothing ends.
struct desktop_actions {
    std::function<bool(const QUrl& url)> open_url;  ///< the default browser (QDesktopServices::openUrl)
    std::function<bool(const QString& program, const QStringList& arguments)> start_program; ///< detached, no shell
    std::function<void()> end_program;              ///< ends the process at once (end_program_after_save waits first)
};
desktop_actions& desktop();
// The real desktop again.
void reset_desktop_actions();

// Queries

// The address as the browser must see it: the batch escapes undone ("%%" gives "%", "^&" gives "&",
// a "^" before anything else is dropped, a lone "%" or "^" at the end is dropped).
QString undo_batch_escapes(const QString& url);
// Only http and https addresses with a host are handed to the desktop.
bool is_web_address(const QUrl& url);

// Operations

// Opens an address in the default browser; the address arrives with its batch escapes ("%%", "^&").
// Result 0 when the browser took it, 1 when it failed (after the "URL Failed" warning).
int16_t shell_open_url(const QString& url);
// shell_open_url, and when that fails, xdg-open with the address as its one argument.
void open_web_page(const QString& url);
