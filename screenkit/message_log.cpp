// The dated message log of the main screen and where an entry is shown.
#include "screenkit/message_log.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "core/settings.h"

#include <QLocale>

namespace {

// Holds the log as one text with the newest entry first and decides where a message appears.
// Entries carry the game's date but a time of day that defaults to the real clock. The window
// checks compare twips with pixel limits converted to twips.
const QString CRLF = QStringLiteral("\r\n");

QString& log_text() {
    static QString text;
    return text;
}

} // namespace

const QString& message_log() { return log_text(); }

QString log_entry(const QDate& game_date, const QTime& clock, const QString& text) {
    return CRLF + QString(27, QLatin1Char('-')) + CRLF +
           QLocale().toString(game_date, QStringLiteral("dddd, MMM d yyyy")) + CRLF +
           clock.toString(QStringLiteral("HH:mm:ss")) + CRLF + text + CRLF;
}

bool window_is_wide(int32_t window_width) { return window_width >= WIDE_WINDOW_PIXELS * g_twips_per_pixel_x; }

bool window_fits_news(int32_t window_height) { return window_height > NEWS_WINDOW_PIXELS * g_twips_per_pixel_y; }

// The range check comes first, so a number such as -1 never indexes g_companies and counts as no
// computer company.
bool is_computer_company(int32_t company) {
    return company >= 0 && company < COMPANY_SLOTS && g_companies[std::size_t(company)].aiplayer != 0;
}

// A computer company's entry gets no box, even when popup is set.
bool entry_needs_box(bool popup, bool wide, int32_t company) {
    if (is_computer_company(company))
        return false;
    return popup || !wide;
}

void add_log_entry(const QString& text) { add_log_entry(text, QTime::currentTime()); }

void add_log_entry(const QString& text, const QTime& clock) {
    QString& log = log_text();
    // The size is checked before the entry is added, so the log may pass LOG_LIMIT by one entry;
    // the next call then drops all older text.
    if (log.size() > LOG_LIMIT)
        log.clear();
    log.prepend(log_entry(startedate.date(), clock, text));
}

void clear_message_log() { log_text().clear(); }

void report_diagnostic(const QString& text, int32_t company) {
    if (setting_switched_on(DEBUG_MESSAGES_KEY))
        call_hook(g_hooks.kit.show_message, QStringLiteral("twkmain"), text);
    else
        call_hook(g_hooks.kit.add_message, text, company);
}
