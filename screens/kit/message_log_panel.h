// The message log and the newspaper on the main screen: add_message, add_message_popup and show_news.
#pragma once

#include <QString>

#include <cstdint>

class QPlainTextEdit;
class QWidget;
class picbuf;
class picbuf_widget;

// What the log and the news use of the main screen twkmain; it hands them over once it has made them. Until
// then (and without a window at all) entries are still kept in the log, and every one that would go to a box
// on a narrow window does.
struct main_screen_parts {
    QWidget* form = nullptr;              ///< twkmain: its width and height with the frame, its inner height
    QPlainTextEdit* text1 = nullptr;      ///< Text1, the log panel
    QWidget* image_main = nullptr;        ///< Image_main, the map picture: its left, top and width
    picbuf_widget* picbuf_news = nullptr; ///< Picbuf_news, the banner on screen
    picbuf* picbuf_news_bk = nullptr;     ///< Picbuf_news_bk, where the banner is composed
};
void attach_main_screen(const main_screen_parts& parts);

// A log entry; on a narrow window also a message box, unless it is about a computer company.
void add_message(const QString& text, int32_t company);
// A log entry and a message box whatever the width, unless it is about a computer company.
void add_message_popup(const QString& text, int32_t company);
// The newspaper with `headline` and `paper_text` when the window is tall enough; always the log entry
// `headline`, CR LF, `log_text`, with no company.
void show_news(const QString& headline, const QString& log_text, const QString& paper_text);
// A new game or a loaded game: the log emptied and the newspaper hidden.
void clear_log_and_news();
