// The dialogs every screen uses: message box, yes/no question, about box, smuggling offer, and plain boxes.
#pragma once

#include <QString>

#include <cstdint>

class QWidget;
class twkabout;
class twkchoice;
class twkmessage;
class twkschmugg;

// Each showing routine waits for an open dialog to close first, then shows its form and returns when it has
// been answered (screenkit/dialog_protocol.h). The message box and the question stop the hour clock meanwhile.

// Shows `text` (lines separated by CR LF) centred on `owner`, or on the screen without one.
void show_message(QWidget* owner, const QString& text);
// 1 when the player chose yes, 0 for no.
int16_t ask_yes_no(const QString& question);
void show_about(const QString& text);
// 1 "5,000,000 USD", 2 "1,500,000 USD", 3 "200,000 USD", 4 "Reject".
int16_t ask_smuggling_offer();

// The platform's plain boxes with an OK button, their texts shown as written; `icon` a QMessageBox::Icon.
void show_plain_box(int icon, const QString& title, const QString& text);
// The line the player typed into a box asking `prompt`; empty when the box was cancelled.
QString ask_plain_line(QWidget* owner, const QString& title, const QString& prompt);
// Titled g_game_title: the language loader's messages.
void show_plain_message(const QString& text);
void show_warning(const QString& title, const QString& text);

// The forms, made on first use and kept for the whole run.
twkmessage& message_form();
twkchoice& choice_form();
twkabout& about_form();
twkschmugg& smuggling_form();

// A top-level form by its object name ("twkmain"); nullptr when there is none.
QWidget* find_form(const QString& name);
