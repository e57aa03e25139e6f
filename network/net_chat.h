// The chat's engine half: the history of received chat lines and the CH line a player sends.
#pragma once

#include <QString>

// The chat history Text_chatdisplay shows: received lines, each after a carriage return and line feed, the
// newest at the bottom. It lasts while the chat window is open; closing the window empties it.
extern QString g_chat_history;

// Queries

// "CH alias>> text": alias and text without their outer blanks; an alias of blanks only is the computer's name.
QString chat_line(const QString& alias, const QString& text);

// Operations

// Sends the chat line unless the text is blanks only; the line shows when the group delivers it back.
void send_chat(const QString& alias, const QString& text);
// A received CH payload added to the history, shown by the chat window.
void add_chat_history(const QString& payload);
// The history emptied (the window's clear button, or the window closed).
void clear_chat_history();
