// The chat window frm_chat offscreen: sending, the history the dispatcher fills, clearing, closing.
#include "net_fixture.h"

#include "screens/navigation.h"
#include "screens/network/frm_chat.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>

namespace {

class chat_screen : public net_group_test {
protected:
    void SetUp() override {
        net_group_test::SetUp();
        install_chat_hooks();
        net_messages_tests().send_netmsg = [this](QString& text) { sent << text; };
        g_navigation.chat_alias = [this] { return alias; };
        g_navigation.untick_chat = [this] { ++unticked; };
        g_net_role = NET_SLAVE;
        // The chat's lines come from a member of the group.
        update_net_user(QStringLiteral("10.0.0.2"), int16_t(52122), NET_MASTER, QStringLiteral("Bo"));
        g_chat_history.clear();
        form().show_chat_history();
    }
    void TearDown() override {
        form().hide();
        g_chat_history.clear();
        net_group_test::TearDown();
    }
    static frm_chat& form() { return chat_form(); }
    QStringList sent;
    QString alias = QStringLiteral("Skipper");
    int unticked = 0;
};

} // namespace

TEST_F(chat_screen, the_send_button_sends_the_trimmed_line_and_empties_the_input) {
    EXPECT_EQ(form().windowTitle(), QStringLiteral("TWK Chat"));
    EXPECT_EQ(form().Command_chatsend->text(), QStringLiteral("send"));
    EXPECT_EQ(form().Command_chatclear->text(), QStringLiteral("clear"));
    form().Text_chat->setText(QStringLiteral("    "));
    form().Command_chatsend->click();
    EXPECT_TRUE(sent.isEmpty()) << "blanks only are not sent";
    EXPECT_TRUE(form().Text_chat->text().isEmpty());
    form().Text_chat->setText(QStringLiteral(" a;b >> c "));
    form().Command_chatsend->click();
    alias = QStringLiteral("   ");
    form().Text_chat->setText(QStringLiteral("hi"));
    form().Command_chatsend->click();
    EXPECT_EQ(sent, (QStringList{QStringLiteral("CH Skipper>> a;b >> c"),
                                 QStringLiteral("CH ") + get_computer_name() + QStringLiteral(">> hi")}));
    EXPECT_TRUE(g_chat_history.isEmpty()) << "a line shows only when the group delivers it back";
}

// Lines arrive while the window is hidden; the first one follows an empty line. Clear empties the history,
// and so does closing the window, which also unticks the wizard's chat box.
TEST_F(chat_screen, the_history_fills_from_the_group_and_empties_on_clear_and_close) {
    form().hide();
    dispatch_net_line(QStringLiteral("CH Bo>> hello; there"), QStringLiteral("10.0.0.2"), int16_t(52122), false);
    dispatch_net_line(QStringLiteral("CH Bo>> again"), QStringLiteral("10.0.0.2"), int16_t(52122), false);
    form().show();
    EXPECT_EQ(form().Text_chatdisplay->toPlainText(), QStringLiteral("\nBo>> hello; there\nBo>> again"));
    form().Command_chatclear->click();
    EXPECT_TRUE(form().Text_chatdisplay->toPlainText().isEmpty());
    dispatch_net_line(QStringLiteral("CH Bo>> third"), QStringLiteral("10.0.0.2"), int16_t(52122), false);
    form().close();
    EXPECT_EQ(unticked, 1);
    EXPECT_TRUE(g_chat_history.isEmpty());
    EXPECT_TRUE(form().Text_chatdisplay->toPlainText().isEmpty());
}

// A line from the group is appended: the lines shown before stay the same blocks (a rewrite would make new
// ones), and the window drops the oldest lines with the history.
TEST_F(chat_screen, a_new_line_is_appended_and_the_oldest_go_with_the_history) {
    form().show();
    dispatch_net_line(QStringLiteral("CH Bo>> first"), QStringLiteral("10.0.0.2"), int16_t(52122), false);
    QTextBlock first = form().Text_chatdisplay->document()->findBlockByNumber(1);
    first.setUserState(57);
    dispatch_net_line(QStringLiteral("CH Bo>> second"), QStringLiteral("10.0.0.2"), int16_t(52122), false);
    EXPECT_EQ(form().Text_chatdisplay->document()->findBlockByNumber(1).userState(), 57);
    EXPECT_EQ(form().Text_chatdisplay->toPlainText(), QStringLiteral("\nBo>> first\nBo>> second"));
    for (int k = 0; k < CHAT_HISTORY_LINES; ++k)
        dispatch_net_line(QStringLiteral("CH Bo>> %1").arg(k), QStringLiteral("10.0.0.2"), int16_t(52122), false);
    QString shown = g_chat_history;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(form().Text_chatdisplay->toPlainText(), shown);
    EXPECT_EQ(form().Text_chatdisplay->document()->blockCount(), CHAT_HISTORY_LINES + 1);
}
