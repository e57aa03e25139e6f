// The chat window frm_chat: the group's chat history and the line to send.
#pragma once

#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Made on first use (chat_form()), then shown and hidden. The history is g_chat_history (network/net_chat.h):
// lines arrive through the dispatcher whether the window is shown or not; closing the window empties it.
class frm_chat : public QWidget {
    Q_OBJECT
public:
    explicit frm_chat(QWidget* parent = nullptr);

    void Form_Load();
    void Form_Unload();
    void Command_chatsend_Click();
    void Command_chatclear_Click();
    // Text_chatdisplay shows the history, the newest line in view.
    void show_chat_history();
    // The newest line of the history appended, its dropped oldest lines removed; nothing else is drawn again.
    void add_chat_line(const QString& line);

    // Controls, by the game's names
    QPlainTextEdit* Text_chatdisplay = nullptr;
    QLineEdit* Text_chat = nullptr;
    QPushButton* Command_chatsend = nullptr;
    QPushButton* Command_chatclear = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
};

frm_chat& chat_form();
// The g_hooks.chat group and the opener show_frm_chat.
void install_chat_hooks();
