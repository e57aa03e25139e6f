// The chat's engine half: the history of received chat lines and the CH line a player sends.
#pragma once

#include <QString>

// The chat history Text_chatdisplay shows: received lines, each after a carriage return and line feed, the
// newest at the bottom. It lasts while the chat window is open; closing the window empties it. It keeps the
// newest CHAT_HISTORY_LINES lines, and fewer when they would hold more than CHAT_HISTORY_CHARS characters.
extern QString g_chat_history;
constexpr int CHAT_HISTORY_LINES = 500;
constexpr int CHAT_HISTORY_CHARS = 64 * 1024;

// Queries

// "CH alias>> text": alias and text without their outer blanks; an alias of blanks only is the computer's name.
QString chat_line(const QString& alias, const QString& text);

// Lines the history holds.
int chat_history_lines();

// Operations

// Sends the chat line unless the text is blanks only; the line shows when the group delivers it back.
void send_chat(const QString& alias, const QString& text);
// A received CH payload added to the history, the oldest lines beyond the caps dropped; the chat window
// appends it (and drops the same lines) without drawing the rest again.
void add_chat_history(const QString& payload);
// The history emptied (the window's clear button, or the window closed).
void clear_chat_history();
