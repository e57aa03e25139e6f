// Computers joining and leaving a group on the in-process bus: roles, the election, the joined lists.
#include "net_fixture.h"

namespace {

class group : public net_group_test {};

} // namespace

// The second computer is its own master until the master's JU lines arrive and make it a slave.
TEST_F(group, two_computers_join_one_after_the_other) {
    computer& a = add_computer(QStringLiteral("alpha"), QStringLiteral("10.0.0.5"));
    computer& b = add_computer(QStringLiteral("beta"), QStringLiteral("10.0.0.6"));
    join(a);
    pump();
    EXPECT_EQ(at(a, [] { return g_net_role; }), NET_MASTER);
    EXPECT_EQ(at(a, [] { return g_net_own_address; }), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(a.joined.back(), QStringList{QStringLiteral("10.0.0.5 M:alpha")});
    EXPECT_EQ(a.role_caption, QStringLiteral("MASTER, users: "));

    const std::size_t mark = bus.sent().size();
    join(b);
    pump();
    ASSERT_FALSE(b.joined.empty());
    EXPECT_EQ(b.joined.front(), QStringList{QStringLiteral("10.0.0.6 M:beta")}) << "its own JN came back first";
    EXPECT_EQ(b.joined.back(), (QStringList{QStringLiteral("10.0.0.6 S:beta"), QStringLiteral("10.0.0.5 M:alpha")}));
    EXPECT_EQ(a.joined.back(), (QStringList{QStringLiteral("10.0.0.5 M:alpha"), QStringLiteral("10.0.0.6 S:beta")}));
    EXPECT_EQ(at(b, [] { return g_net_role; }), NET_SLAVE);
    EXPECT_EQ(b.role_caption, QStringLiteral("SLAVE, users: "));
    EXPECT_EQ(at(a, [] { return g_net_role; }), NET_MASTER);
    const QStringList sent = sent_since(mark);
    // The master's answers may come back during the pass of the event loop between JN and UU.
    EXPECT_EQ(sent.first(), QStringLiteral("JN beta;2.1.2"));
    EXPECT_TRUE(sent.contains(QStringLiteral("UU ")));
    EXPECT_TRUE(sent.contains(QStringLiteral("JU  1:10.0.0.5: 52122:alpha")));
    EXPECT_TRUE(sent.contains(QStringLiteral("JU  2:10.0.0.6: 52122:beta")));
    EXPECT_TRUE(a.log.contains(QStringLiteral("[10.0.0.6] beta joining")));
}

// Every remaining computer elects the slave whose name sorts first by character codes: upper case first.
TEST_F(group, the_master_of_four_leaves_and_all_elect_the_same_new_master) {
    computer& z = add_computer(QStringLiteral("Zed"), QStringLiteral("10.0.0.1"));
    computer& lower = add_computer(QStringLiteral("alice"), QStringLiteral("10.0.0.2"));
    computer& bob = add_computer(QStringLiteral("Bob"), QStringLiteral("10.0.0.3"));
    computer& alice = add_computer(QStringLiteral("Alice"), QStringLiteral("10.0.0.4"));
    join_in_turn({&z, &lower, &bob, &alice});
    for (computer* c : {&lower, &bob, &alice})
        ASSERT_EQ(at(*c, [] { return g_net_role; }), NET_SLAVE) << c->name.toStdString();
    const std::size_t mark = bus.sent().size();
    leave(z);
    pump();
    EXPECT_EQ(sent_since(mark).front(), QStringLiteral("LV Zed"));
    EXPECT_EQ(at(z, [] { return g_net_role; }), NET_NONE);
    EXPECT_EQ(at(z, [] { return g_net_user_count; }), 0);
    for (computer* c : {&lower, &bob, &alice}) {
        EXPECT_EQ(at(*c, [] { return master_address(); }), QStringLiteral("10.0.0.4")) << c->name.toStdString();
        EXPECT_EQ(at(*c, [] { return g_net_role; }), c == &alice ? NET_MASTER : NET_SLAVE) << c->name.toStdString();
        const int16_t leaver = at(*c, [] {
            for (int32_t i = 0; i < g_net_user_count; ++i)
                if (g_net_users[std::size_t(i)].net_address == QStringLiteral("10.0.0.1"))
                    return g_net_users[std::size_t(i)].role;
            return int16_t(-1);
        });
        EXPECT_EQ(leaver, NET_NONE) << "the leaver keeps its entry, gone";
        EXPECT_TRUE(c->log.contains(QStringLiteral("[10.0.0.1] LV Zed leaving")));
    }
}

// The survivor sends "UU", hears it back and ignores it: no JU answers from it.
TEST_F(group, the_survivor_of_two_becomes_master_and_ignores_its_own_uu) {
    computer& a = add_computer(QStringLiteral("alpha"), QStringLiteral("10.0.0.5"));
    computer& b = add_computer(QStringLiteral("beta"), QStringLiteral("10.0.0.6"));
    join_in_turn({&a, &b});
    const std::size_t mark = bus.sent().size();
    leave(a);
    pump();
    EXPECT_EQ(sent_since(mark), (QStringList{QStringLiteral("LV alpha"), QStringLiteral("UU")}));
    EXPECT_EQ(at(b, [] { return g_net_role; }), NET_MASTER);
    EXPECT_EQ(b.joined.back(), QStringList{QStringLiteral("10.0.0.6 M:beta")});
}

// A computer that leaves and joins again takes its old entry again: one entry per address.
TEST_F(group, leaving_and_joining_again_takes_the_old_entry) {
    computer& a = add_computer(QStringLiteral("alpha"), QStringLiteral("10.0.0.5"));
    computer& b = add_computer(QStringLiteral("beta"), QStringLiteral("10.0.0.6"));
    join_in_turn({&a, &b});
    leave(b);
    pump();
    on(a);
    EXPECT_EQ(g_net_users[1].role, NET_NONE);
    join(b);
    pump();
    on(a);
    ASSERT_EQ(g_net_user_count, 2);
    EXPECT_EQ(g_net_users[1].net_address, QStringLiteral("10.0.0.6"));
    EXPECT_EQ(g_net_users[1].role, NET_SLAVE);
    EXPECT_EQ(at(b, [] { return g_net_role; }), NET_SLAVE);
}

// Someone forges the master's leave with the master's address, with a member named "!" to win the election:
// the master, hearing a leave of its own it never sent, says at once that it is the master, and every computer
// gives it its place and role back. A member's forged leave is mended the same way.
TEST_F(group, a_forged_leave_of_the_master_leaves_it_master_everywhere) {
    computer& a = add_computer(QStringLiteral("alpha"), QStringLiteral("10.0.0.5"));
    computer& b = add_computer(QStringLiteral("!"), QStringLiteral("10.0.0.6"));
    computer& c = add_computer(QStringLiteral("gamma"), QStringLiteral("10.0.0.7"));
    join_in_turn({&a, &b, &c});
    const std::size_t mark = bus.sent().size();
    inject(QStringLiteral("LV alpha"), QStringLiteral("10.0.0.5"));
    pump();
    EXPECT_TRUE(sent_since(mark).contains(QStringLiteral("JU  1:10.0.0.5: 52122:alpha")));
    EXPECT_TRUE(a.log.contains(QStringLiteral("[10.0.0.5] LV alpha dropped (leave in this computer's name)")));
    inject(QStringLiteral("LV gamma"), QStringLiteral("10.0.0.7"));
    pump();
    for (computer* x : {&a, &b, &c}) {
        on(*x);
        EXPECT_EQ(master_address(), QStringLiteral("10.0.0.5")) << x->name.toStdString();
        EXPECT_EQ(present_members(), 3) << x->name.toStdString();
        EXPECT_EQ(g_net_role, x == &a ? NET_MASTER : NET_SLAVE) << x->name.toStdString();
        EXPECT_EQ(x->role_caption, x == &a ? QStringLiteral("MASTER, users: ") : QStringLiteral("SLAVE, users: "));
    }
}

// A role line forged from the master's address naming a member master moves no role: the master and the member
// named answer with their true roles, the others refuse it; when that member leaves, the master is still master.
TEST_F(group, a_role_line_forged_from_the_masters_address_moves_no_role) {
    computer& a = add_computer(QStringLiteral("alpha"), QStringLiteral("10.0.0.5"));
    computer& b = add_computer(QStringLiteral("beta"), QStringLiteral("10.0.0.6"));
    computer& c = add_computer(QStringLiteral("gamma"), QStringLiteral("10.0.0.7"));
    join_in_turn({&a, &b, &c});
    // The group has played a while: the learning of every computer's join is over.
    for (computer* x : {&a, &b, &c}) {
        on(*x);
        end_learning();
    }
    const std::size_t mark = bus.sent().size();
    inject(QStringLiteral("JU  1:10.0.0.6: 52122:beta"), QStringLiteral("10.0.0.5"));
    pump();
    const QStringList answers = sent_since(mark);
    EXPECT_TRUE(answers.contains(QStringLiteral("JU  1:10.0.0.5: 52122:alpha")));
    EXPECT_TRUE(answers.contains(QStringLiteral("JU  2:10.0.0.6: 52122:beta")));
    EXPECT_TRUE(c.log.contains(QStringLiteral("[10.0.0.5] JU  1:10.0.0.6: 52122:beta dropped (role line naming another master)")));
    leave(b);
    pump();
    for (computer* x : {&a, &c}) {
        on(*x);
        EXPECT_EQ(master_address(), QStringLiteral("10.0.0.5")) << x->name.toStdString();
        EXPECT_EQ(present_members(), 2) << x->name.toStdString();
        EXPECT_EQ(g_net_role, x == &a ? NET_MASTER : NET_SLAVE) << x->name.toStdString();
    }
}

// The chat line goes out and comes back to every computer, the sender's too; blanks only are not sent.
TEST_F(group, chat_lines_reach_every_history_with_the_alias) {
    computer& a = add_computer(QStringLiteral("alpha"), QStringLiteral("10.0.0.5"));
    computer& b = add_computer(QStringLiteral("beta"), QStringLiteral("10.0.0.6"));
    join_in_turn({&a, &b});
    on(a);
    const std::size_t mark = bus.sent().size();
    send_chat(QStringLiteral("  Skipper "), QStringLiteral(" ahoy; all >> hands "));
    send_chat(QStringLiteral("Skipper"), QStringLiteral("    "));
    send_chat(QStringLiteral("   "), QStringLiteral("hi"));
    pump();
    const QString host_line = QStringLiteral("CH ") + get_computer_name() + QStringLiteral(">> hi");
    EXPECT_EQ(sent_since(mark), (QStringList{QStringLiteral("CH Skipper>> ahoy; all >> hands"), host_line}));
    const QString expected = QStringLiteral("\r\nSkipper>> ahoy; all >> hands\r\n") + host_line.mid(3);
    EXPECT_EQ(at(a, [] { return g_chat_history; }), expected);
    EXPECT_EQ(at(b, [] { return g_chat_history; }), expected);
}
