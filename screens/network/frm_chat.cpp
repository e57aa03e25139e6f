// The chat window frm_chat.
#include "screens/network/frm_chat.h"

#include "core/hooks.h"
#include "network/net_chat.h"
#include "screens/kit/named_control.h"
#include "screens/navigation.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace layout {

// Shows the chat in a small window of fixed size. The display follows the shared history:
// show_chat_history rebuilds it whole, while add_chat_line appends one line and drops the oldest.
// Sending only passes the text to send_chat; new lines reach the display through the hooks set by
// install_chat_hooks. The window is made on first use and kept after closing.
struct rect {
    int x, y, w, h;
};
constexpr rect window{0, 0, 420, 300};
constexpr rect Text_chatdisplay{8, 8, 404, 220};
constexpr rect Text_chat{8, 236, 404, 24};
constexpr rect Command_chatsend{8, 266, 196, 26};
constexpr rect Command_chatclear{216, 266, 196, 26};

} // namespace layout

namespace {

template <typename W> W* make(QWidget* parent, const char* name, const layout::rect& r) {
    auto* w = kit_controls::make<W>(parent, name);
    w->setGeometry(r.x, r.y, r.w, r.h);
    return w;
}

} // namespace

frm_chat::frm_chat(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_chat"));
    setWindowTitle(QStringLiteral("TWK Chat"));
    setFixedSize(layout::window.w, layout::window.h);
    Text_chatdisplay = make<QPlainTextEdit>(this, "Text_chatdisplay", layout::Text_chatdisplay);
    Text_chatdisplay->setReadOnly(true);
    Text_chat = make<QLineEdit>(this, "Text_chat", layout::Text_chat);
    Command_chatsend = make<QPushButton>(this, "Command_chatsend", layout::Command_chatsend);
    Command_chatsend->setText(QStringLiteral("send"));
    Command_chatclear = make<QPushButton>(this, "Command_chatclear", layout::Command_chatclear);
    Command_chatclear->setText(QStringLiteral("clear"));
    connect(Command_chatsend, &QPushButton::clicked, this, &frm_chat::Command_chatsend_Click);
    connect(Command_chatclear, &QPushButton::clicked, this, &frm_chat::Command_chatclear_Click);
    show_chat_history();
}

void frm_chat::Form_Load() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen an area of 800 by 600 is assumed, which puts the 420 by 300 window at 190,
    // 150.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

// Closing the window ends the chat for the wizard too: its tick is removed and the history is
// emptied.
void frm_chat::Form_Unload() {
    call_hook(g_navigation.untick_chat);
    clear_chat_history();
}

void frm_chat::Command_chatsend_Click() {
    // The alias is asked for at each send, so a change in the wizard counts at once; it is empty
    // when no wizard is registered.
    send_chat(call_hook(g_navigation.chat_alias), Text_chat->text());
    Text_chat->clear();
}

void frm_chat::Command_chatclear_Click() { clear_chat_history(); }

void frm_chat::show_chat_history() {
    QString shown = g_chat_history;
    // Works on a copy, so the shared history keeps its own line ends.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text_chatdisplay->setPlainText(shown);
    Text_chatdisplay->verticalScrollBar()->setValue(Text_chatdisplay->verticalScrollBar()->maximum());
}

void frm_chat::add_chat_line(const QString& line) {
    QScrollBar* bar = Text_chatdisplay->verticalScrollBar();
    QTextCursor end(Text_chatdisplay->document());
    end.movePosition(QTextCursor::End);
    // The block is opened before the text, so each line starts a block of its own.
    end.insertBlock();
    end.insertText(line);
    // Block 0 is the empty line before the first one; the oldest lines go as the history drops them.
    while (Text_chatdisplay->document()->blockCount() - 1 > chat_history_lines() &&
           Text_chatdisplay->document()->blockCount() > 2) {
        // Selecting up to the start of the next block removes the line together with its break.
        // With a limit of 3 and four lines there are 5 blocks; one removal leaves 4, and the loop
        // stops.
        QTextCursor oldest(Text_chatdisplay->document()->findBlockByNumber(1));
        oldest.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        oldest.removeSelectedText();
    }
    bar->setValue(bar->maximum());
}

void frm_chat::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}

// The window has no parent and is never deleted, so the reference stays valid for the whole
// program.
frm_chat& chat_form() {
    static frm_chat* form = nullptr;
    if (!form) {
        form = new frm_chat;
        form->Form_Load();
    }
    return *form;
}

void install_chat_hooks() {
    // These hooks may create the window to update it, but only show_frm_chat makes it visible.
    g_hooks.chat.show_chat_history = [] { chat_form().show_chat_history(); };
    g_hooks.chat.add_chat_line = [](const QString& line) { chat_form().add_chat_line(line); };
    g_navigation.show_frm_chat = [] { chat_form().show(); };
}
