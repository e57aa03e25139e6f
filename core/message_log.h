// The dated message log of the main screen, and the rules that decide where an entry is shown.
#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>

#include <cstdint>

// The log is the text of the main screen's Text1: newest entry first, lines ending CR LF. It is not saved.

constexpr qsizetype LOG_LIMIT = 20000;      ///< characters; a longer log is emptied before the next entry
constexpr int32_t WIDE_WINDOW_PIXELS = 900; ///< from this width the log is a panel beside the map
constexpr int32_t NEWS_WINDOW_PIXELS = 700; ///< above this height the newspaper is drawn
constexpr int32_t NO_COMPANY = -1;
inline const QString DEBUG_MESSAGES_KEY = QStringLiteral("DebugMessages");

// Queries

const QString& message_log();
// One entry: CR LF; 27 hyphens; the game date as "dddd, MMM d yyyy" in the default locale's names; the clock
// time as hh:mm:ss (24 hours); the text. Each part ends with CR LF.
QString log_entry(const QDate& game_date, const QTime& clock, const QString& text);
// The main window, its frame included, measured in screen units.
bool window_is_wide(int32_t window_width);
bool window_fits_news(int32_t window_height);
// A company in play whose aiplayer is not 0; NO_COMPANY and indices outside the company slots are not.
bool is_computer_company(int32_t company);
// Whether an entry also goes to a message box: never for a computer company; otherwise always for a popup
// entry, and for a plain one when the window is too narrow to show the log.
bool entry_needs_box(bool popup, bool wide, int32_t company);

// Operations

// Puts an entry dated startedate and the computer's time (or `clock`) in front of the log; a log longer than
// LOG_LIMIT is emptied first.
void add_log_entry(const QString& text);
void add_log_entry(const QString& text, const QTime& clock);
// A new game and a loaded game start with an empty log.
void clear_message_log();
// A diagnostic of a step taken on a computer company's behalf ("please report ..."): an entry of the log
// for that company, so that a day step never waits for a click; a box over the main screen instead while
// the setting DEBUG_MESSAGES_KEY is "1".
void report_diagnostic(const QString& text, int32_t company);
