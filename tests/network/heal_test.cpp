// A group that a break of its network split: the parts drop one another, and once the link is back the smaller
// part joins the larger again by itself, on the bus with a clock of the test's own.
#include "heal_fixture.h"

#include "core/language.h"

#include <QRegularExpression>

namespace {

const QString A = QStringLiteral("10.0.0.5");
const QString B = QStringLiteral("10.0.0.6");
const QString C = QStringLiteral("10.0.0.7");

// An outsider with five addresses of its own, never in the group, that plays a game of its own beside it: from
// each, every second, a chat line, a date, a heartbeat and a table naming the first of them master ("!", first in
// an election) and the other four members; every join it hears it answers at once with that table from all five.
class outsider_group {
public:
    // The first address given is the master's; none given, 10.0.0.60 to .64.
    outsider_group(multicast_bus& bus, const QHostAddress& group, const QStringList& addresses = {})
        : bus_(bus), group_(group), addresses_(addresses) {
        for (int n = 60; n <= 64 && addresses_.isEmpty(); ++n)
            addresses_ << QStringLiteral("10.0.0.%1").arg(n);
        ear_ = bus.make_member(QHostAddress(addresses_.first()));
        QString error;
        ear_->open(group, 52122, 1, error);
        ear_->received = [this](const QByteArray& datagram, const QHostAddress&, quint16) {
            if (datagram.startsWith("JN ")) {
                ++joins_answered;
                send_tables();
            }
        };
    }
    void play() {
        for (const QString& from : std::as_const(addresses_)) {
            send(QStringLiteral("CH spam>> hi"), from);
            send(QStringLiteral("TM  1985; 3; 20"), from);
            send(QStringLiteral("CN"), from);
        }
        send_tables();
    }
    const QStringList& addresses() const { return addresses_; }
    int joins_answered = 0;

private:
    void send(const QString& line, const QString& from) { bus_.inject(group_, 52122, line.toLatin1(), QHostAddress(from)); }
    void send_tables() {
        for (const QString& from : std::as_const(addresses_))
            for (const QString& named : std::as_const(addresses_))
                send(named == addresses_.first() ? QStringLiteral("JU  1:%1: 52122:!").arg(named)
                                                 : QStringLiteral("JU  2:%1: 52122:x%1").arg(named),
                     from);
    }
    multicast_bus& bus_;
    QHostAddress group_;
    QStringList addresses_;
    std::unique_ptr<multicast_transport> ear_;
};

// Alpha, the master, on one side of the link; beta and gamma on the other. The link goes down for 20 seconds:
// alpha drops the others and plays on alone, they drop it and elect beta. Once it is up again alpha, the smaller
// part, joins theirs again by itself: one master, every computer in every table, one date, and the log says so on
// every computer. Then the link goes down for a minute and the same happens again.
TEST_F(net_heal, two_parts_that_dropped_each_other_become_one_group_again) {
    auto [alpha, beta, gamma] = form_three();
    ASSERT_TRUE(one_group());
    ASSERT_EQ(master(gamma), A);
    for (const int down : {20, 60}) {
        SCOPED_TRACE(down);
        cut({A});
        for (int s = 0; s < down; ++s)
            second();
        ASSERT_EQ(members(alpha), 1) << "alpha dropped the others";
        ASSERT_EQ(master(alpha), A);
        ASSERT_EQ(members(beta), 2);
        ASSERT_EQ(master(gamma), B) << "the others elected beta";
        alpha.log.clear();
        beta.log.clear();
        gamma.log.clear();
        told.clear();
        const std::size_t mark = bus.sent().size();
        link_up();
        const int healed = seconds_to_one_group(60);
        ASSERT_GT(healed, 0) << alpha.log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(master(alpha), B) << "the larger part's master";
        EXPECT_TRUE(alpha.log.filter(QStringLiteral("out of the group after a break of the network")).size() == 1)
            << alpha.log.join(QLatin1Char('\n')).toStdString();
        for (computer* c : {&beta, &gamma})
            EXPECT_TRUE(c->log.contains(QStringLiteral("[10.0.0.5] alpha joining again after a break of the network")))
                << c->log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(told.value(QStringLiteral("alpha")), QStringList{get_text(QStringLiteral("net_heal"))});
        // It leaves, joins, asks for the table and for every computer's companies, in this order.
        const QStringList sent = sent_since(mark);
        const QStringList rejoin = sent.mid(sent.indexOf(QStringLiteral("LV alpha")), 4);
        EXPECT_EQ(rejoin, (QStringList{QStringLiteral("LV alpha"), QStringLiteral("JN alpha;2.1.2"),
                                       QStringLiteral("UU "), QStringLiteral("US")}));
        EXPECT_TRUE(told.value(QStringLiteral("beta")).isEmpty()) << "the larger part stays as it was";
        // They play on in step.
        const QDate joined = date(beta);
        for (int s = 0; s < 10; ++s)
            second();
        EXPECT_TRUE(one_group());
        EXPECT_GT(date(beta), joined);
        // Master, market and listing the new master's; the old master sends no whole market any more.
        EXPECT_EQ(at(alpha, [] { return g_net_role; }), NET_SLAVE);
        // The next break comes when the spacing of heals has passed.
        for (int s = 0; s < HEAL_SPACING_LIMITS * NET_SILENCE_SECONDS; ++s)
            second();
    }
}

// Gamma's lines are lost on their way for 15 seconds while it hears the others: alpha and beta drop it, it keeps
// them and plays on under alpha, its lines refused as a stranger's. Once they come through again the computers
// that dropped it take it back, the master telling the group, and gamma, never out of its group, joins nothing.
TEST_F(net_heal, a_computer_dropped_while_it_still_heard_its_group_is_taken_back) {
    auto [alpha, beta, gamma] = form_three();
    ASSERT_TRUE(one_group());
    lose_lines_of(C);
    for (int s = 0; s < 15; ++s)
        second();
    ASSERT_EQ(members(alpha), 2);
    ASSERT_EQ(members(beta), 2);
    ASSERT_EQ(members(gamma), 3) << "it heard them all along";
    ASSERT_EQ(master(gamma), A);
    alpha.log.clear();
    gamma.log.clear();
    link_up();
    const int healed = seconds_to_one_group(60);
    ASSERT_GT(healed, 0) << alpha.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(alpha.log.contains(QStringLiteral("[10.0.0.7] plays on after a break of the network, taken back")))
        << alpha.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(told.isEmpty()) << "no computer left its group";
    EXPECT_TRUE(gamma.log.filter(QStringLiteral("joining again")).isEmpty());
    const QDate taken = date(alpha);
    for (int s = 0; s < 3 * NET_SILENCE_SECONDS; ++s)
        second();
    EXPECT_TRUE(one_group()) << "nobody drops it again";
    EXPECT_GT(date(alpha), taken);
}

// Two parts of one computer each: the part holding the computer the group took in first stays, whatever their
// names say (alpha sorts first, beta was taken in first).
TEST_F(net_heal, between_parts_of_one_size_the_part_the_group_took_in_first_stays) {
    computer& beta = add_computer(QStringLiteral("beta"), B);
    computer& alpha = add_computer(QStringLiteral("alpha"), A);
    form({&beta, &alpha});
    ASSERT_EQ(master(alpha), B) << "the first to join is master";
    cut({A});
    for (int s = 0; s < 20; ++s)
        second();
    ASSERT_EQ(master(alpha), A);
    link_up();
    ASSERT_GT(seconds_to_one_group(60), 0);
    EXPECT_EQ(master(alpha), B) << "beta was taken in first";
    EXPECT_TRUE(told.value(QStringLiteral("beta")).isEmpty());
    EXPECT_EQ(told.value(QStringLiteral("alpha")), QStringList{get_text(QStringLiteral("net_heal"))});
}

// Alpha, the group's first computer and master, and bob on one side; zed and aaron, who elect aaron, on the other.
// The parts are as large, and alpha was taken in first: zed and aaron both give way, at one moment, each joining
// again while the other does, and still end in one group under alpha.
TEST_F(net_heal, a_part_whose_computers_give_way_one_after_the_other_all_join_the_other) {
    computer& alpha = add_computer(QStringLiteral("alpha"), A);
    computer& bob = add_computer(QStringLiteral("bob"), B);
    computer& zed = add_computer(QStringLiteral("zed"), QStringLiteral("10.0.0.9"));
    computer& aaron = add_computer(QStringLiteral("aaron"), QStringLiteral("10.0.0.8"));
    form({&alpha, &bob, &zed, &aaron});
    ASSERT_EQ(master(zed), A);
    cut({QStringLiteral("10.0.0.8"), QStringLiteral("10.0.0.9")});
    for (int s = 0; s < 20; ++s)
        second();
    ASSERT_EQ(master(zed), QStringLiteral("10.0.0.8"));
    ASSERT_EQ(master(bob), A);
    link_up();
    ASSERT_GT(seconds_to_one_group(60), 0) << aaron.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(master(zed), A);
    for (computer* c : {&zed, &aaron})
        EXPECT_EQ(told.value(c->name), QStringList{get_text(QStringLiteral("net_heal"))}) << c->name.toStdString();
    for (computer* c : {&alpha, &bob})
        EXPECT_TRUE(told.value(c->name).isEmpty()) << c->name.toStdString();
}

// An outsider sends a game's lines (a date, a heartbeat, the master's role line of a name first in an election)
// from an address of its own, on and on, and leaves whenever it was taken in, to start again: neither a pair nor a
// computer alone after a break, as large a part as the outsider's, ever gives way to it. The outsider was never in
// their group.
TEST_F(net_heal, forged_lines_from_one_outsider_make_no_computer_leave) {
    computer& alpha = add_computer(QStringLiteral("alpha"), A);
    computer& beta = add_computer(QStringLiteral("beta"), B);
    form({&alpha, &beta});
    const QString outsider = QStringLiteral("10.0.0.66");
    // One line: nothing.
    inject(QStringLiteral("TM  1985; 3; 20"), outsider);
    for (int s = 0; s < 3 * NET_SILENCE_SECONDS; ++s)
        second();
    EXPECT_TRUE(one_group());
    EXPECT_TRUE(told.isEmpty());
    // Taken in, it leaves and falls silent until its leave can no longer be taken back, then starts again.
    int64_t quiet_until = 0;
    auto forge = [&] {
        if (at(alpha, [&outsider] { return find_net_user(outsider) >= 0; })) {
            inject(QStringLiteral("LV !"), outsider);
            quiet_until = now + NET_SILENCE_SECONDS * 1000 + 1000;
            return;
        }
        if (now < quiet_until)
            return;
        inject(QStringLiteral("TM  1985; 3; 20"), outsider);
        inject(QStringLiteral("CN"), outsider);
        inject(QStringLiteral("JU  1:") + outsider + QStringLiteral(": 52122:!"), outsider);
        // Its table names the pair's members its own, as if they had joined it.
        inject(QStringLiteral("JU  2:") + A + QStringLiteral(": 52122:alpha"), outsider);
        inject(QStringLiteral("JU  2:") + B + QStringLiteral(": 52122:beta"), outsider);
    };
    for (int s = 0; s < 5 * NET_SILENCE_SECONDS; ++s) {
        forge();
        second();
    }
    EXPECT_TRUE(one_group());
    EXPECT_TRUE(told.isEmpty()) << "a pair never gives way to one outsider: " << beta.log.join(QLatin1Char('\n')).toStdString();
    // Alpha alone after a break, the outsider on its side.
    cut({A, outsider});
    for (int s = 0; s < 20; ++s)
        second();
    for (int s = 0; s < 5 * HEAL_SPACING_LIMITS * NET_SILENCE_SECONDS; ++s) {
        forge();
        second();
    }
    EXPECT_TRUE(alpha.log.filter(QStringLiteral("out of the group after a break")).isEmpty())
        << alpha.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(master(alpha), A);
}

// The outsider above plays beside a group of three for half a minute: no computer leaves, names it master or is told of
// a break. Then gamma stands still past the silence limit and joins again while the outsider answers its join from
// its five addresses: it follows the group's own master all the same.
TEST_F(net_heal, an_outsider_of_five_addresses_never_in_the_group_leads_no_computer_away) {
    auto [alpha, beta, gamma] = form_three();
    outsider_group outsider(bus, group);
    for (int s = 0; s < 3 * NET_SILENCE_SECONDS; ++s) {
        outsider.play();
        second();
    }
    for (computer* c : {&alpha, &beta, &gamma}) {
        SCOPED_TRACE(c->name.toStdString());
        expect_led_nowhere(*c, A);
        EXPECT_TRUE(c->log.filter(QStringLiteral("plays the game outside the group")).isEmpty());
    }
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(one_group());
    stopped.insert(&gamma);
    for (int s = 0; s < NET_SILENCE_SECONDS + 2; ++s) {
        outsider.play();
        second();
    }
    stopped.clear();
    ASSERT_EQ(members(alpha), 2) << "the others dropped gamma";
    for (int s = 0; s < 2 * NET_SILENCE_SECONDS; ++s) {
        outsider.play();
        second();
    }
    EXPECT_GT(outsider.joins_answered, 0);
    EXPECT_EQ(gamma.log.filter(QStringLiteral("stood still past the silence limit")).size(), 1);
    EXPECT_EQ(master(gamma), A);
    EXPECT_TRUE(one_group());
    EXPECT_EQ(told.value(QStringLiteral("gamma")), QStringList{get_text(QStringLiteral("net_rejoin"))});
    EXPECT_TRUE(told.value(QStringLiteral("alpha")).isEmpty());
    EXPECT_TRUE(told.value(QStringLiteral("beta")).isEmpty());
}

// Every computer of three, or of four, cut off from every other for 30 seconds: a part each, each its own master.
// Once the links are back they are one group within a minute, every computer in every table, and stay one.
TEST_F(net_heal, a_break_into_as_many_parts_as_computers_becomes_one_group_within_a_minute) {
    auto [alpha, beta, gamma] = form_three();
    computer& delta = add_computer(QStringLiteral("delta"), QStringLiteral("10.0.0.8"));
    // A game of the group's date, so that nobody waits for it to catch up.
    const QDate today = date(beta);
    at(delta, [today] { startedate.setDate(today); });
    join(delta);
    for (int s = 0; s < 5; ++s)
        second();
    ASSERT_TRUE(one_group());
    for (const bool with_delta : {false, true}) {
        SCOPED_TRACE(with_delta ? "four parts" : "three parts of one, one and two");
        if (with_delta)
            cut_all();
        else
            cut_off_alone({A, B});
        for (int s = 0; s < 30; ++s)
            second();
        ASSERT_EQ(members(alpha), 1);
        ASSERT_EQ(members(beta), 1);
        for (auto& c : computers)
            c->log.clear();
        link_up();
        const int healed = seconds_to_one_group(60);
        EXPECT_GT(healed, 0) << [&] {
            QString logs;
            for (auto& c : computers)
                logs += c->name + QStringLiteral(":\n") + c->log.join(QLatin1Char('\n')) + QLatin1Char('\n');
            return logs.toStdString();
        }();
        for (int s = 0; s < 3 * NET_SILENCE_SECONDS; ++s)
            second();
        EXPECT_TRUE(one_group()) << "they stay one group";
        for (int s = 0; s < HEAL_SPACING_LIMITS * NET_SILENCE_SECONDS; ++s)
            second();
    }
}

// Three games begun at one moment (seen with three games on a bridge): gamma ended its learning with beta for
// master and never heard of alpha, while beta took alpha for master and says so, in a line gamma refuses as
// forged; alpha and beta play on, gamma refuses every line of alpha's, and no game begins. Gamma's master names
// another master: gamma is on a part of one, as large as the part beta is on, and the group took beta in first.
// Gamma joins again and follows alpha, once; a stranger playing outside the table meanwhile leads it nowhere.
TEST_F(net_heal, a_computer_whose_master_named_another_master_it_never_heard_of_joins_again) {
    auto [alpha, beta, gamma] = form_three();
    ASSERT_TRUE(one_group());
    on(gamma);
    remove_net_user(A);
    g_net_heal.group.remove(A);
    update_net_user(B, int16_t(52122), NET_MASTER, QStringLiteral("beta"));
    pump();
    ASSERT_EQ(master(gamma), B);
    for (auto& c : computers)
        c->log.clear();
    inject(QStringLiteral("JU  1:") + A + QStringLiteral(": 52122:alpha"), B);
    pump();
    EXPECT_TRUE(gamma.log.contains(QStringLiteral("[10.0.0.6] JU  1:10.0.0.5: 52122:alpha dropped (role line naming another master)")));
    int healed = -1;
    for (int s = 0; s < 60 && healed < 0; ++s) {
        inject(QStringLiteral("TM  1985; 3; 20"), QStringLiteral("10.0.0.66"));
        second();
        if (one_group())
            healed = s + 1;
    }
    EXPECT_GT(healed, 0) << gamma.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(master(gamma), A);
    EXPECT_TRUE(gamma.log.filter(QStringLiteral("names 10.0.0.5 master, joining again")).size() == 1)
        << gamma.log.join(QLatin1Char('\n')).toStdString();
}

// A heal of a three-part break left two masters, each with every computer in its table (seen with three games on a
// bridge): alpha and beta follow beta, gamma takes itself for the master of all three, and each master refuses the
// other's market as a member's. Gamma, named master by nobody but itself, joins again; the group is one under beta.
TEST_F(net_heal, two_masters_of_one_table_become_one_master) {
    auto [alpha, beta, gamma] = form_three();
    two_masters_after_a_break({alpha, beta, gamma});
    ASSERT_EQ(master(gamma), C);
    const int healed = seconds_to_one_group(60);
    ASSERT_GT(healed, 0) << gamma.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(master(gamma), B);
    EXPECT_EQ(gamma.log.filter(QStringLiteral("of the group name 10.0.0.6 master")).size(), 1)
        << gamma.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(beta.log.filter(QStringLiteral("joining again,")).isEmpty());
    EXPECT_TRUE(alpha.log.filter(QStringLiteral("joining again,")).isEmpty());
    for (int s = 0; s < 3 * NET_SILENCE_SECONDS; ++s)
        second();
    EXPECT_TRUE(one_group());
}

// Gamma, the group's first computer, saw many computers come, name a master and leave again before alpha and beta
// joined (a group's worth of them and more). A break then leaves two masters: gamma still counts the votes of
// alpha and beta, the computers of its table now, and gives way to beta.
TEST_F(net_heal, votes_of_computers_that_left_take_no_place_of_a_members_vote) {
    computer& gamma = add_computer(QStringLiteral("gamma"), C);
    computer& alpha = add_computer(QStringLiteral("alpha"), A);
    computer& beta = add_computer(QStringLiteral("beta"), B);
    join(gamma);
    pump();
    for (int n = 1; n <= NET_MEMBER_LIMIT + 2; ++n) {
        const QString from = QStringLiteral("10.0.1.%1").arg(n);
        const QString name = QStringLiteral("v%1").arg(n);
        inject(QStringLiteral("JN ") + name + QLatin1Char(';') + NETWORK_VERSION, from);
        inject(QStringLiteral("JU  1:") + from + QStringLiteral(": 52122:") + name, from);
        inject(QStringLiteral("LV ") + name, from);
        second();
    }
    ASSERT_EQ(members(gamma), 1);
    form({&alpha, &beta});
    ASSERT_EQ(master(beta), C);
    two_masters_after_a_break({alpha, beta, gamma});
    const int healed = seconds_to_one_group(60);
    ASSERT_GT(healed, 0) << gamma.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(master(gamma), B);
    EXPECT_EQ(gamma.log.filter(QStringLiteral("of the group name 10.0.0.6 master")).size(), 1);
}

// A break into three parts: alpha, beta, and gamma with delta (delta its master). Beta gives way and joins again;
// it hears alpha claim the master's part with a table of alpha and beta (alpha took beta's join while giving way
// itself), then delta's table of delta, gamma and alpha, a vote each. Beta follows delta, the master of the larger
// part, and within a minute of the link's return the four are one group under delta, which never joined again.
TEST_F(net_heal, a_tie_of_votes_after_a_break_goes_to_the_master_of_the_larger_part) {
    const three group = form_three();
    computer& alpha = group.alpha;
    computer& beta = group.beta;
    computer& gamma = group.gamma;
    computer& delta = join_and_settle(QStringLiteral("delta"), QStringLiteral("10.0.0.8"));
    const QString D = QStringLiteral("10.0.0.8");
    ASSERT_TRUE(one_group());
    cut_off_alone({A, B});
    for (int s = 0; s < 30; ++s)
        second();
    ASSERT_EQ(master(gamma), D);
    at(beta, [] {
        rejoin_network_game(QStringLiteral("out of the group after a break of the network, joining again"), QString());
        return 0;
    });
    pump();
    const auto hears = [this, &beta](const QString& line, const QString& from) {
        at(beta, [&] {
            dispatch_net_line(line, from, int16_t(52122), false);
            return 0;
        });
    };
    for (const QString& from : {A, C, D})
        hears(QStringLiteral("CN"), from);
    hears(QStringLiteral("JU  1:") + A + QStringLiteral(": 52122:alpha"), A);
    hears(QStringLiteral("JU  2:") + B + QStringLiteral(": 52122:beta"), A);
    hears(QStringLiteral("JU  1:") + D + QStringLiteral(": 52122:delta"), D);
    hears(QStringLiteral("JU  2:") + C + QStringLiteral(": 52122:gamma"), D);
    hears(QStringLiteral("JU  2:") + A + QStringLiteral(": 52122:alpha"), D);
    EXPECT_EQ(master(beta), D);
    for (auto& c : computers)
        c->log.clear();
    link_up();
    EXPECT_GT(seconds_to_one_group(60), 0);
    EXPECT_EQ(master(alpha), D);
    EXPECT_TRUE(delta.log.filter(QStringLiteral("out of the group")).isEmpty()) << delta.log.join(QLatin1Char('\n')).toStdString();
}

// Gamma gives way to beta by the vote between two masters. Within the heals' spacing it finds two masters again: it
// joins again only once HEAL_SPACING_LIMITS silence limits have passed since its last heal, and then within a few
// seconds. After that heal its master takes a leave of its that it never sent and names a table without it: gamma
// sends its join again at once, with no heal and no box, and is in its master's table again.
TEST_F(net_heal, every_way_of_joining_again_after_a_break_keeps_the_spacing_of_heals) {
    const three group = form_three();
    computer& alpha = group.alpha;
    computer& beta = group.beta;
    computer& gamma = group.gamma;
    two_masters_after_a_break(group);
    const auto heals = [&gamma] { return gamma.log.filter(QStringLiteral("out of the group")).size(); };
    for (int s = 0; s < 60 && heals() == 0; ++s)
        second();
    ASSERT_EQ(heals(), 1) << gamma.log.join(QLatin1Char('\n')).toStdString();
    const int64_t spacing = HEAL_SPACING_LIMITS * NET_SILENCE_SECONDS * 1000;
    struct way {
        const char* name;
        std::function<void()> set_off;
        const char* log;
        bool heals;
    };
    const way ways[] = {
        {"two masters again", [&] {
             make_master(alpha, B);
             make_master(beta, B);
             make_master(gamma, C);
         }, "of the group name 10.0.0.6 master", true},
        // Beta takes a leave of gamma's that gamma never hears of (it would answer it).
        {"its master names a table without it", [&] {
             at(beta, [] {
                 dispatch_net_line(QStringLiteral("LV gamma"), C, int16_t(52122), false);
                 // Taken a while ago: gamma's own role line no longer answers it.
                 for (int32_t i = 0; i < net_user_count(); ++i)
                     if (g_net_users.at(std::size_t(i)).net_address == C)
                         g_net_user_notes.at(std::size_t(i)).left_at -= 2 * NET_SILENCE_SECONDS * 1000;
                 return 0;
             });
         }, "names a table without this computer, its join sent again", false},
    };
    for (const way& w : ways) {
        SCOPED_TRACE(w.name);
        const int64_t healed_at = now;
        gamma.log.clear();
        const qsizetype before = 0;
        // It learns its table first.
        for (int s = 0; s < 3; ++s)
            second();
        w.set_off();
        while (now + 1000 - healed_at < spacing) {
            second();
            ASSERT_EQ(heals(), before) << "joined again " << (now - healed_at) / 1000 << " s after its heal: "
                                       << gamma.log.join(QLatin1Char('\n')).toStdString();
        }
        for (int s = 0; s < NET_SILENCE_SECONDS && heals() == before; ++s)
            second();
        ASSERT_EQ(heals(), before + (w.heals ? 1 : 0)) << gamma.log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(gamma.log.filter(QString::fromLatin1(w.log)).size(), 1) << gamma.log.join(QLatin1Char('\n')).toStdString();
        EXPECT_GE(at(beta, [&gamma] { return find_net_user(gamma.address.toString()); }), 0);
    }
    EXPECT_GT(seconds_to_one_group(60), 0);
}

// A member that lies plays the master's part for a minute: named "!", first in an election, it sends the whole
// market and claims the master's role every second, and forges the master's leave now and then, so that the others
// name it master a moment. The master, asking every computer, finds it followed by nobody for long, and stays.
TEST_F(net_heal, a_member_playing_the_masters_part_alone_leads_nobody_away) {
    form_three();
    computer& liar = join_and_settle(QStringLiteral("!"), QStringLiteral("10.0.0.9"));
    ASSERT_EQ(master(liar), A);
    for (int s = 0; s < 6 * NET_SILENCE_SECONDS; ++s) {
        inject(QStringLiteral("SI 5;0;10;1;11;2;12;3;13;4;14"), QStringLiteral("10.0.0.9"));
        inject(QStringLiteral("JU  1:10.0.0.9: 52122:!"), QStringLiteral("10.0.0.9"));
        if (s % 5 == 0)
            inject(QStringLiteral("LV alpha"), A);
        second();
    }
    for (auto& c : computers) {
        EXPECT_EQ(master(*c), A) << c->name.toStdString();
        EXPECT_TRUE(c->log.filter(QStringLiteral("joining again,")).isEmpty()) << c->log.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_TRUE(told.isEmpty());
}

// Alpha's link comes and goes, 12 seconds down and 5 up, for close to three minutes, then stays up: within a
// minute of that the three are one group again, however many heals the flapping link set off.
TEST_F(net_heal, a_link_that_came_and_went_leaves_one_group_within_a_minute_once_it_stays_up) {
    auto [alpha, beta, gamma] = form_three();
    ASSERT_TRUE(one_group());
    for (int round = 0; round < 10; ++round) {
        cut({A});
        for (int s = 0; s < 12; ++s)
            second();
        link_up();
        for (int s = 0; s < 5; ++s)
            second();
    }
    EXPECT_GT(seconds_to_one_group(60), 0) << alpha.log.join(QLatin1Char('\n')).toStdString();
}

// Alpha and beta both stand in a box, their clocks stopped, and are cut apart for 20 seconds. Once the link is
// back beta, whose master loses the election, joins alpha's part again, and says its date at once, though it
// answered its own request for every computer's companies first: alpha, its clock running again, waits for it.
TEST_F(net_heal, a_game_standing_in_a_box_that_joins_again_after_a_break_says_its_date_at_once) {
    one_company_of_anns();
    computer& alpha = add_computer(QStringLiteral("alpha"), A);
    computer& beta = add_computer(QStringLiteral("beta"), B);
    form({&alpha, &beta});
    ASSERT_TRUE(stand_through_a_break(alpha, beta)) << beta.log.join(QLatin1Char('\n')).toStdString();
    const auto beta_date_at_alpha = [&] {
        return at(alpha, [] {
            const int32_t u = find_net_user(B);
            return u < 0 ? QDate() : QDate(g_net_users.at(std::size_t(u)).tm_year, g_net_users.at(std::size_t(u)).tm_month,
                                           g_net_users.at(std::size_t(u)).tm_day);
        });
    };
    for (int s = 0; s < 3 && !beta_date_at_alpha().isValid(); ++s)
        second();
    EXPECT_EQ(beta_date_at_alpha(), date(beta)) << "beta's date reached alpha within three seconds of its join";
    standing = {&beta};
    const QDate stands = date(beta);
    for (int s = 0; s < 3; ++s)
        second();
    const QDate held = date(alpha);
    for (int s = 0; s < 10; ++s)
        second();
    EXPECT_EQ(date(alpha), held) << "alpha waits for beta";
    EXPECT_LE(stands.daysTo(held), 2);
}

// Alpha and beta both stand in a box through a break of 20 seconds. Once the link is back beta joins alpha's part
// again; alpha, which stayed in its group and still stands, says its date at once to the computer that came into
// its table: beta, its clock running again, waits for it rather than playing on alone until alpha's next repeat
// of its date, a pause limit later.
TEST_F(net_heal, a_game_standing_in_a_box_says_its_date_at_once_to_a_computer_that_comes_into_its_table) {
    computer& alpha = add_computer(QStringLiteral("alpha"), A);
    computer& beta = add_computer(QStringLiteral("beta"), B);
    form({&alpha, &beta});
    ASSERT_TRUE(stand_through_a_break(alpha, beta)) << beta.log.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(alpha.log.filter(QStringLiteral("out of the group after a break")).isEmpty());
    const QDate stands = date(alpha);
    standing = {&alpha};
    for (int s = 0; s < 20; ++s)
        second();
    EXPECT_EQ(master(beta), A);
    EXPECT_LE(stands.daysTo(date(beta)), 2) << "beta played on alone while alpha stood in its box";
}

// Alpha stands in a box and then stands still 15 seconds (a stopped process): beta drops it, with its company.
// Running again, alpha joins again by itself, its game still in the box: beta lists alpha's company again at once,
// not only after alpha's next day, while beta waits for it.
TEST_F(net_heal, a_game_that_joins_again_after_standing_still_in_a_box_is_listed_again_at_once) {
    one_company_of_anns();
    computer& alpha = add_computer(QStringLiteral("alpha"), A);
    computer& beta = add_computer(QStringLiteral("beta"), B);
    form({&alpha, &beta});
    const auto listed_at_beta = [&] {
        return at(beta, [] {
            const int32_t u = find_net_user(A);
            if (u < 0)
                return QString();
            for (const RemoteCompanyRecord& c : g_net_users.at(std::size_t(u)).companies)
                if (c.in_use == 1)
                    return c.company;
            return QString();
        });
    };
    at(alpha, [] { // a day's end on alpha
        send_player_summaries();
        return 0;
    });
    pump();
    ASSERT_EQ(listed_at_beta(), QStringLiteral("Ann Lines"));
    standing = {&alpha};
    stopped = {&alpha};
    for (int s = 0; s < 15; ++s)
        second();
    ASSERT_EQ(listed_at_beta(), QString()) << "beta dropped alpha";
    stopped.clear();
    for (int s = 0; s < 3; ++s)
        second();
    ASSERT_TRUE(alpha.log.contains(QStringLiteral("[10.0.0.5] stood still past the silence limit, joining again")))
        << alpha.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(listed_at_beta(), QStringLiteral("Ann Lines"));
}

// Alpha, the master, stands still 12 seconds (a stopped process) past the others' limit of 10, or gamma's longer
// one; running again it may read what waited in its queue and play its day before its watch sees that it stood
// still. It joins the group under the master the others elected (gamma, still naming alpha, takes its leave), and
// the three are one group under beta within a silence limit, alpha joining again once and nobody showing the box.
struct stood_still_case {
    int gamma_limit_s;
    bool reads_first;
};
class net_heal_stood_still : public net_heal, public ::testing::WithParamInterface<stood_still_case> {};
TEST_P(net_heal_stood_still, a_master_that_stood_still_past_the_limit_joins_the_master_the_others_elected) {
    auto [alpha, beta, gamma] = form_three();
    silence_ms[&gamma] = GetParam().gamma_limit_s * 1000;
    for (int s = 0; s < 3; ++s)
        second();
    stopped = {&alpha};
    if (GetParam().reads_first)
        reads_first = {&alpha};
    for (int s = 0; s < 12; ++s)
        second();
    stopped.clear();
    const int healed = seconds_to_one_group(NET_SILENCE_SECONDS);
    EXPECT_GT(healed, 0) << logs();
    for (int s = 0; s < 3 * NET_SILENCE_SECONDS; ++s)
        second();
    EXPECT_TRUE(one_group()) << logs();
    EXPECT_EQ(master(alpha), beta.address.toString()) << logs();
    EXPECT_EQ(alpha.log.filter(QStringLiteral("joining again")).size(), 1) << logs();
    // What waited in its queue is dropped before its join goes out: none of it is read, and the join, which a full
    // queue would lose, comes back at once.
    const QStringList after_the_stop = alpha.log.mid(alpha.log.indexOf(QRegularExpression(QStringLiteral("stood still"))));
    EXPECT_TRUE(after_the_stop.filter(QStringLiteral("from before its join")).isEmpty()) << logs();
    EXPECT_TRUE(alpha.log.filter(QStringLiteral("its own join did not come back")).isEmpty()) << logs();
    // Beta's table lists alpha first, as the group took it in, before beta's own line: it names alpha.
    EXPECT_TRUE(alpha.log.filter(QStringLiteral("its join sent again")).isEmpty()) << logs();
    for (auto& c : computers)
        EXPECT_EQ(break_boxes(*c), 0) << c->name.toStdString();
}
INSTANTIATE_TEST_SUITE_P(cases, net_heal_stood_still,
                         ::testing::Values(stood_still_case{10, false}, stood_still_case{10, true},
                                           stood_still_case{11, true}, stood_still_case{13, false},
                                           stood_still_case{13, true}, stood_still_case{20, true}),
                         [](const ::testing::TestParamInfo<stood_still_case>& info) {
                             return "gamma_limit_" + std::to_string(info.param.gamma_limit_s) +
                                    (info.param.reads_first ? "_reads_first" : "_ticks_first");
                         });

// Alpha, the master, cut off from beta and gamma; one computer, or two, join on alpha's side 15 seconds later (alpha
// dropped the others), or one 5 seconds later (the others still in alpha's table, silent), and 20 seconds after that
// the link is back. The newcomers never played beside beta and gamma: they count for neither part, so alpha's part is
// one against two and gives way, and the newcomers follow alpha. One group under beta within three heal spacings,
// every computer showing the break box once at most.
struct newcomers_case {
    int count;
    int join_after;
};
class net_heal_newcomers : public net_heal, public ::testing::WithParamInterface<newcomers_case> {};
TEST_P(net_heal_newcomers, joining_one_side_during_a_break_end_in_one_group) {
    auto [alpha, beta, gamma] = form_three();
    std::set<QString> alphas_side{A};
    for (int n = 0; n < GetParam().count; ++n)
        alphas_side.insert(QStringLiteral("10.0.0.%1").arg(8 + n));
    cut(alphas_side);
    for (int s = 0; s < GetParam().join_after; ++s)
        second();
    for (int n = 0; n < GetParam().count; ++n) {
        join(add_computer(QStringLiteral("new%1").arg(n), QStringLiteral("10.0.0.%1").arg(8 + n)));
        pump();
    }
    for (int s = 0; s < 20; ++s)
        second();
    ASSERT_EQ(master(*computers.back()), A);
    ASSERT_EQ(master(gamma), B);
    link_up();
    const int healed = seconds_to_one_group(3 * HEAL_SPACING_LIMITS * NET_SILENCE_SECONDS);
    EXPECT_GT(healed, 0) << logs();
    EXPECT_EQ(master(alpha), B);
    for (auto& c : computers)
        EXPECT_LE(break_boxes(*c), 1) << c->name.toStdString();
    EXPECT_EQ(break_boxes(beta) + break_boxes(gamma), 0);
}
INSTANTIATE_TEST_SUITE_P(one_and_two, net_heal_newcomers,
                         ::testing::Values(newcomers_case{1, 15}, newcomers_case{2, 15}, newcomers_case{1, 5}));

// Alpha, the master, cut off from beta and gamma for 6 seconds, too short for anyone to drop anyone; delta joins on
// alpha's side meanwhile, its join never reaching beta and gamma. Once the link is back they hear delta say it
// follows alpha, ask the group for its tables, and take delta in from alpha's: one group within two silence limits.
TEST_F(net_heal, a_computer_whose_join_reached_one_side_of_a_short_break_is_taken_in_by_the_other) {
    auto [alpha, beta, gamma] = form_three();
    const QString D = QStringLiteral("10.0.0.8");
    cut({A, D});
    for (int s = 0; s < 2; ++s)
        second();
    join(add_computer(QStringLiteral("delta"), D));
    pump();
    for (int s = 0; s < 4; ++s)
        second();
    ASSERT_EQ(members(alpha), 4);
    ASSERT_EQ(members(beta), 3);
    link_up();
    EXPECT_GT(seconds_to_one_group(2 * NET_SILENCE_SECONDS), 0) << logs();
    EXPECT_TRUE(told.isEmpty());
}

// Eight computers split 4/4 (the master's side holding the computer taken in first) or 3/5 for 30 seconds: every
// computer of the part that gives way joins the other part's master once, and the eight are one group within 20
// seconds of the link's return, each showing the break box once at most, the part that stays never.
class net_heal_eight : public net_heal, public ::testing::WithParamInterface<int> {};
TEST_P(net_heal_eight, split_in_two_are_one_group_within_twenty_seconds) {
    const int masters_side = GetParam();
    std::vector<computer*> eight;
    std::set<QString> side;
    for (int n = 1; n <= 8; ++n) {
        eight.push_back(&add_computer(QStringLiteral("c%1").arg(n), QStringLiteral("10.0.1.%1").arg(n)));
        if (n <= masters_side)
            side.insert(QStringLiteral("10.0.1.%1").arg(n));
    }
    form({eight[0], eight[1], eight[2], eight[3], eight[4], eight[5], eight[6], eight[7]});
    ASSERT_TRUE(one_group());
    cut(side);
    for (int s = 0; s < 30; ++s)
        second();
    ASSERT_EQ(master(*eight[7]), QStringLiteral("10.0.1.%1").arg(masters_side + 1));
    link_up();
    EXPECT_GT(seconds_to_one_group(20), 0) << logs();
    const bool masters_side_stays = masters_side == 4;
    for (int s = 0; s < HEAL_SPACING_LIMITS * NET_SILENCE_SECONDS; ++s)
        second();
    EXPECT_TRUE(one_group());
    for (int n = 0; n < 8; ++n) {
        const bool stays = (n < masters_side) == masters_side_stays;
        EXPECT_EQ(break_boxes(*eight[std::size_t(n)]), stays ? 0 : 1) << eight[std::size_t(n)]->name.toStdString();
    }
}
INSTANTIATE_TEST_SUITE_P(four_four_and_three_five, net_heal_eight, ::testing::Values(4, 3));

// Seven computers split 3/4, the master's side the smaller. The first of the three to give way hears, for its first
// seconds back, only its old part, still naming its old master (the larger part's lines to it lost a while): two of
// them confirm that master before the new master's claim comes through. It learns only the master it gave way to,
// waiting for its claim, and gives way once.
TEST_F(net_heal, a_computer_giving_way_learns_no_other_master_than_the_one_it_gave_way_to) {
    std::vector<computer*> seven;
    std::set<QString> side;
    for (int n = 1; n <= 7; ++n) {
        seven.push_back(&add_computer(QStringLiteral("c%1").arg(n), QStringLiteral("10.0.1.%1").arg(n)));
        if (n <= 3)
            side.insert(QStringLiteral("10.0.1.%1").arg(n));
    }
    form({seven[0], seven[1], seven[2], seven[3], seven[4], seven[5], seven[6]});
    ASSERT_TRUE(one_group());
    cut(side);
    for (int s = 0; s < 30; ++s)
        second();
    ASSERT_EQ(master(*seven[6]), QStringLiteral("10.0.1.4"));
    // Link back; from the moment one of the three gives way, the larger part's lines to it are lost for 4 s.
    const auto gave_way = [](const computer& c) {
        return !c.log.filter(QStringLiteral("out of the group after a break of the network")).isEmpty();
    };
    QString first;
    int64_t deaf_until = 0;
    bus.set_reachable([&, side](const QHostAddress& from, const QHostAddress& to) {
        if (first.isEmpty())
            for (int n = 0; n < 3; ++n)
                if (gave_way(*seven[std::size_t(n)])) {
                    first = seven[std::size_t(n)]->address.toString();
                    deaf_until = now + 4000;
                }
        return to.toString() != first || now >= deaf_until || side.count(from.toString()) > 0;
    });
    EXPECT_GT(seconds_to_one_group(60), 0) << logs();
    ASSERT_FALSE(first.isEmpty());
    for (int s = 0; s < HEAL_SPACING_LIMITS * NET_SILENCE_SECONDS; ++s)
        second();
    EXPECT_TRUE(one_group());
    for (computer* c : seven) {
        EXPECT_LE(c->log.filter(QStringLiteral("out of the group after a break of the network")).size(), 1)
            << c->name.toStdString() << logs();
        EXPECT_LE(break_boxes(*c), 1) << c->name.toStdString();
    }
}

// An address never in the group says every second for a minute that it follows the group's master, as a computer
// whose join was lost would: the members ask the group's tables once a silence limit each at most, not every few
// seconds, and nobody leaves.
TEST_F(net_heal, a_computer_outside_the_table_naming_the_master_makes_the_tables_asked_once_a_silence_limit) {
    auto [alpha, beta, gamma] = form_three();
    const std::size_t mark = bus.sent().size();
    for (int s = 0; s < 6 * NET_SILENCE_SECONDS; ++s) {
        inject(QStringLiteral("JU  1:") + A + QStringLiteral(": 52122:zz"), QStringLiteral("10.0.0.77"));
        second();
    }
    const qsizetype asked = sent_since(mark).filter(QRegularExpression(QStringLiteral("^UU"))).size();
    EXPECT_GE(asked, 1);
    EXPECT_LE(asked, 2 * (6 + 1)) << "the two members asked " << asked << " times in six silence limits";
    for (computer* c : {&alpha, &beta, &gamma})
        expect_led_nowhere(*c, A);
}

// In a group where nothing is amiss every computer says whom it follows every third of the silence limit, not every
// two heartbeats: the master's own role line, as it says so too, is no table leaving anyone out.
TEST_F(net_heal, a_healthy_group_says_whom_it_follows_every_third_of_the_silence_limit) {
    form_three();
    for (int s = 0; s < NET_SILENCE_SECONDS; ++s)
        second();
    std::map<QString, std::vector<int64_t>> said; // per computer, when it named alpha master
    const auto names_alpha = QStringLiteral("JU  1:") + A + QLatin1Char(':');
    for (auto& c : computers) {
        c->mcast.DataIn = [this, &c, &said, names_alpha, in = c->mcast.DataIn](const QString& text, const QString& source,
                                                                                int16_t port) {
            if (source == c->address.toString() && text.startsWith(names_alpha))
                said[source].push_back(now);
            in(text, source, port);
        };
    }
    for (int s = 0; s < 3 * NET_SILENCE_SECONDS; ++s)
        second();
    for (const QString& a : {A, B, C}) {
        SCOPED_TRACE(a.toStdString());
        const std::vector<int64_t>& at = said[a];
        ASSERT_GE(at.size(), 7u);
        for (std::size_t i = 1; i < at.size(); ++i)
            EXPECT_GE(at[i] - at[i - 1], NET_SILENCE_SECONDS * 1000 / 3) << i;
    }
}

// Alpha and beta on one side, gamma, yankee and zulu on the other, which elect gamma. Once the link is back yankee
// and zulu quit before alpha and beta hear anything else from them, and play on from their addresses naming gamma
// master: their leaves came from outside alpha's table and last all the same. Gamma alone is the smaller part and
// joins alpha's, though a silence limit of 30 seconds keeps it waiting; alpha and beta never join again.
TEST_F(net_heal, a_leave_heard_from_outside_the_table_counts_the_computer_out_of_every_part) {
    auto [alpha, beta, gamma] = form_three();
    computer& yankee = join_and_settle(QStringLiteral("yankee"), QStringLiteral("10.0.0.8"));
    computer& zulu = join_and_settle(QStringLiteral("zulu"), QStringLiteral("10.0.0.9"));
    ASSERT_TRUE(one_group());
    cut({A, B});
    for (int s = 0; s < 20; ++s)
        second();
    ASSERT_EQ(master(yankee), C);
    // Gamma waits longer than alpha before it gives way: alpha, counting the two, would give way first.
    silence_ms[&gamma] = 3 * NET_SILENCE_SECONDS * 1000;
    link_up();
    for (computer* c : {&yankee, &zulu}) {
        leave(*c);
        pump();
        stopped.insert(c);
    }
    for (auto& c : computers)
        c->log.clear();
    for (int s = 0; s < 3 * HEAL_SPACING_LIMITS * NET_SILENCE_SECONDS; ++s) {
        for (const QString& from : {QStringLiteral("10.0.0.8"), QStringLiteral("10.0.0.9")}) {
            inject(QStringLiteral("TM  1985; 3; 20"), from);
            inject(QStringLiteral("CN"), from);
            inject(QStringLiteral("JU  1:") + C + QStringLiteral(": 52122:gamma"), from);
        }
        second();
    }
    expect_stayed(alpha, A);
    expect_stayed(beta, A);
    EXPECT_EQ(master(gamma), A) << gamma.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(one_group_of({&alpha, &beta, &gamma}));
}

// Three addresses of one person send a join each and nothing more, and are dropped; then they play a game of their
// own beside a pair, one of them its master, every second: they never played in the pair's group, a table naming
// them made none of them a computer of it, and nobody gives way to their part of three.
TEST_F(net_heal, addresses_that_only_joined_count_for_no_part) {
    computer& alpha = add_computer(QStringLiteral("alpha"), A);
    computer& beta = add_computer(QStringLiteral("beta"), B);
    form({&alpha, &beta});
    for (int s = 0; s < NET_SILENCE_SECONDS; ++s)
        second();
    const QStringList joiners{QStringLiteral("10.0.0.60"), QStringLiteral("10.0.0.61"), QStringLiteral("10.0.0.62")};
    for (const QString& from : joiners)
        inject(QStringLiteral("JN x") + from.section(QLatin1Char('.'), 3) + QLatin1Char(';') + NETWORK_VERSION, from);
    pump();
    ASSERT_EQ(members(alpha), 5);
    for (int s = 0; s < NET_SILENCE_SECONDS + 5; ++s)
        second();
    ASSERT_EQ(members(alpha), 2) << "the joins were dropped";
    outsider_group outsider(bus, group, joiners);
    for (int s = 0; s < 3 * HEAL_SPACING_LIMITS * NET_SILENCE_SECONDS; ++s) {
        outsider.play();
        second();
    }
    expect_led_nowhere(alpha, A);
    expect_led_nowhere(beta, A);
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(one_group());
}

// Alpha's own lines are lost for 30 seconds while it hears the others all along.
TEST_F(net_heal, a_master_whose_lines_were_lost_while_it_heard_the_others_joins_their_part) {
    auto [alpha, beta, gamma] = form_three();
    join_and_settle(QStringLiteral("delta"), QStringLiteral("10.0.0.8"));
    ASSERT_TRUE(one_group());
    for (auto& c : computers)
        c->log.clear();
    lose_lines_of(A);
    for (int s = 0; s < 30; ++s)
        second();
    master_that_saw_no_break_gives_way(alpha, [this] { link_up(); });
}

// Alpha, the master, loses its lines while it hears the others, gives way while they are still lost and stands in
// the break box, its join and its date lost on the way. Once its lines flow again the others take it back and wait
// for it at its date, rather than playing on alone until its next repeat of the date, a third of the pause limit
// later.
TEST_F(net_heal, a_master_that_gave_way_while_its_lines_were_lost_says_its_date_once_taken_back) {
    auto [alpha, beta, gamma] = form_three();
    ASSERT_TRUE(one_group());
    lose_lines_of(A);
    int s = 0;
    for (; s < 30 && told[alpha.name].isEmpty(); ++s)
        second();
    ASSERT_EQ(told[alpha.name], QStringList{get_text(QStringLiteral("net_heal"))})
        << alpha.log.join(QLatin1Char('\n')).toStdString();
    standing = {&alpha};
    const QDate stands = date(alpha);
    for (; s < 30; ++s)
        second();
    link_up();
    for (s = 0; s < 5; ++s)
        second();
    ASSERT_EQ(alpha.log.filter(QStringLiteral("out of the group after a break")).size(), 1);
    EXPECT_EQ(master(alpha), B);
    const QDate held = date(beta);
    for (s = 0; s < 20; ++s)
        second();
    EXPECT_EQ(date(beta), held) << "beta played on alone while alpha stood in its box";
    EXPECT_EQ(date(gamma), date(beta));
    EXPECT_LT(stands, held);
}

// Alpha's silence limit is 30 seconds, the others' 10; its link is down 15 seconds.
TEST_F(net_heal, a_master_with_a_longer_silence_limit_joins_the_part_that_dropped_it) {
    auto [alpha, beta, gamma] = form_three();
    join_and_settle(QStringLiteral("delta"), QStringLiteral("10.0.0.8"));
    silence_ms[&alpha] = 30000;
    for (int s = 0; s < 5; ++s)
        second();
    ASSERT_TRUE(one_group());
    for (auto& c : computers)
        c->log.clear();
    cut({A});
    for (int s = 0; s < 15; ++s)
        second();
    ASSERT_EQ(members(alpha), 4) << "alpha dropped nobody";
    ASSERT_EQ(master(alpha), A);
    master_that_saw_no_break_gives_way(alpha, [this] { link_up(); });
}

// Alpha, the master, and beta join again at one moment (seen after a heal on a bridge): beta's leave and join come to
// alpha as alpha leaves and joins itself, and each ends its learning following the other, neither playing the
// master's part, for good. Each says whom it follows, now and then: two parts as large, and the one of them holding
// the computer the group took in first stays. The other joins it again, once, and they are one group within a minute.
TEST_F(net_heal, two_computers_joining_again_at_one_moment_become_one_group) {
    computer& alpha = add_computer(QStringLiteral("alpha"), A);
    computer& beta = add_computer(QStringLiteral("beta"), B);
    form({&alpha, &beta});
    for (int s = 0; s < NET_SILENCE_SECONDS + 2; ++s)
        second();
    for (computer* c : {&beta, &alpha})
        at(*c, [] {
            rejoin_network_game(QStringLiteral("out of the group after a break of the network, joining again"), QString());
            return 0;
        });
    pump();
    for (int s = 0; s < 3; ++s)
        second();
    ASSERT_EQ(master(alpha), B);
    ASSERT_EQ(master(beta), A);
    for (auto& c : computers)
        c->log.clear();
    EXPECT_GT(seconds_to_one_group(60), 0) << alpha.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(alpha.log.filter(QStringLiteral("out of the group")).size() +
                  beta.log.filter(QStringLiteral("out of the group")).size(),
              1);
    for (int s = 0; s < 3 * NET_SILENCE_SECONDS; ++s)
        second();
    EXPECT_TRUE(one_group());
}

// A member that lies, "!" (10.0.0.9, first in an election), joined the group from its own address as any computer
// does; its second addresses (zz0, zz1 from 10.0.0.10 on) joined too. They send nothing but what the test says (a
// script, no game): nobody ever saw a break with any of them.
class net_heal_liar : public net_heal {
protected:
    const QString liar = QStringLiteral("10.0.0.9");

    // The liar and its voters say they are there: a heartbeat and a chat line each.
    void liars_chat() {
        for (const QString& from : liars) {
            inject(QStringLiteral("CN"), from);
            inject(QStringLiteral("CH ") + from + QStringLiteral(">> hi"), from);
        }
    }
    // One second of the liar elected on its side: it claims the master's part and names the addresses given as its
    // table, in that order, itself first.
    void liar_claims(const QStringList& table) {
        liars_chat();
        inject(QStringLiteral("JU  1:") + liar + QStringLiteral(": 52122:!"), liar);
        for (const QString& named : table)
            inject(QStringLiteral("JU  2:") + named + QStringLiteral(": 52122:x"), liar);
    }
    // Every game follows `leader` with every other game in its table (the liar may be in none).
    bool all_follow(const QString& leader) {
        for (auto& c : computers) {
            const QStringList table = present_addresses(*c);
            if (master(*c) != leader || std::any_of(computers.begin(), computers.end(), [&table](const auto& other) {
                    return !table.contains(other->address.toString());
                }))
                return false;
        }
        return true;
    }
    // The liar claims every second while delta joins its side 15 s into a break of 35 s; then the link is back.
    computer& newcomer_beside_the_liar(const QStringList& table) {
        for (int s = 0; s < 15; ++s) {
            liar_claims(table);
            second();
        }
        computer& delta = add_computer(QStringLiteral("delta"), QStringLiteral("10.0.0.8"));
        join(delta);
        for (int s = 15; s < 35; ++s) {
            liar_claims(table);
            second();
        }
        return delta;
    }
    // Seconds until every game follows `leader`, the liar claiming on; -1 past `limit`.
    int seconds_until_all_follow(const QString& leader, const QStringList& table, int limit) {
        for (int s = 0; s < limit; ++s) {
            liar_claims(table);
            second();
            if (all_follow(leader))
                return s + 1;
        }
        return -1;
    }
    // The group of the names given at 10.0.0.5 on, then the liar and its voters join; the learning after the joins
    // over.
    void form_with_liar(const QStringList& names, int voters) {
        std::vector<computer*> joining;
        for (int n = 0; n < names.size(); ++n)
            joining.push_back(&add_computer(names[n], QStringLiteral("10.0.0.%1").arg(5 + n)));
        for (computer* c : joining) {
            join(*c);
            pump();
        }
        QStringList joining_liars{liar};
        for (int n = 0; n < voters; ++n)
            joining_liars << QStringLiteral("10.0.0.%1").arg(10 + n);
        join_liars(joining_liars);
        ASSERT_TRUE(one_group_with_liars());
        ASSERT_EQ(master(*computers.front()), A);
        for (auto& c : computers) {
            c->log.clear();
            log_seconds.erase(c.get());
        }
    }
    // The addresses given join the group ("!" at the liar's, zz0, zz1 ... at the others) and play until it took
    // them in.
    void join_liars(const QStringList& addresses) {
        liars = addresses;
        for (const QString& from : addresses) {
            inject(QStringLiteral("JN ") +
                       (from == liar ? QStringLiteral("!") : QStringLiteral("zz") + from.section(QLatin1Char('.'), 3)) +
                       QStringLiteral(";") + NETWORK_VERSION,
                   from);
            pump();
        }
        for (int s = 0; s < NET_SILENCE_SECONDS + 2; ++s) {
            liars_chat();
            second();
        }
    }
    // The liar and its voters keep silent past the silence limit: every game drops them, and they come back from a
    // break, as a part of their own, when they claim.
    void liars_fall_silent() {
        for (int s = 0; s < NET_SILENCE_SECONDS + 5; ++s)
            second();
        for (auto& c : computers)
            ASSERT_EQ(members(*c), int32_t(computers.size())) << c->name.toStdString();
    }
    bool one_group_with_liars() {
        std::vector<computer*> all;
        for (auto& c : computers)
            all.push_back(c.get());
        return one_group_of(all, int32_t(liars.size()));
    }
    // For a minute, every second: the liar claims the master's role and names the addresses given as its table, its
    // market sent as the master's, and each voter names it master.
    void liar_plays_the_master(const QStringList& table) {
        for (int s = 0; s < 6 * NET_SILENCE_SECONDS; ++s) {
            liars_chat();
            inject(QStringLiteral("JU  1:") + liar + QStringLiteral(": 52122:!"), liar);
            for (const QString& named : table)
                inject(QStringLiteral("JU  2:") + named + QStringLiteral(": 52122:x"), liar);
            inject(QStringLiteral("SI 5;0;10;1;11;2;12;3;13;4;14"), liar);
            for (const QString& voter : liars.mid(1))
                inject(QStringLiteral("JU  1:") + liar + QStringLiteral(": 52122:!"), voter);
            second();
        }
    }
    // No computer left, followed the liar or was told of a break; the days went on (the liars still in the tables,
    // unless they fell silent).
    void expect_the_group_as_it_was(const QDate& before, bool liars_in_tables = true) {
        for (auto& c : computers) {
            SCOPED_TRACE(c->name.toStdString());
            expect_led_nowhere(*c, A);
            EXPECT_TRUE(c->log.filter(QStringLiteral("leaving")).isEmpty());
            EXPECT_GT(date(*c), before.addDays(30));
        }
        EXPECT_TRUE(told.isEmpty());
        if (liars_in_tables)
            EXPECT_TRUE(one_group_with_liars());
        else
            EXPECT_TRUE(one_group());
    }

    QStringList liars;
};

// The liar's table names every member but the master: the master does not count itself out of the group, and
// nobody follows the liar.
TEST_F(net_heal_liar, a_member_claiming_the_masters_part_without_the_master_leads_nobody_away) {
    form_with_liar({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}, 0);
    const QDate before = date(*computers.front());
    liar_plays_the_master({B, C});
    expect_the_group_as_it_was(before);
}

// The same, the table leaving out beta, a plain member, instead.
TEST_F(net_heal_liar, a_member_claiming_the_masters_part_without_a_plain_member_leads_nobody_away) {
    form_with_liar({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}, 0);
    const QDate before = date(*computers.front());
    liar_plays_the_master({A, C});
    expect_the_group_as_it_was(before);
}

// Two games, the liar naming both in its table, and a second address of its own voting for it: the master asks every
// computer whom it follows, finds one vote for the liar and one for itself, and still stays: a vote counts for a
// rival only from a computer back from a break, and the liar is back from none.
TEST_F(net_heal_liar, a_liar_with_a_second_address_voting_for_it_leads_nobody_away) {
    form_with_liar({QStringLiteral("alpha"), QStringLiteral("beta")}, 1);
    const QDate before = date(*computers.front());
    liar_plays_the_master({A, B, QStringLiteral("10.0.0.10")});
    expect_the_group_as_it_was(before);
}

// The liar and a second address of its own keep silent 15 seconds beside two games, which drop them, then come
// back as a part of two under the liar, its table naming both games: two parts as large, and the group took alpha
// in first. Nobody follows; a name first in an election wins nothing.
TEST_F(net_heal_liar, a_liar_and_its_voter_silent_a_while_then_claiming_lead_nobody_away) {
    form_with_liar({QStringLiteral("alpha"), QStringLiteral("beta")}, 1);
    liars_fall_silent();
    const QDate before = date(*computers.front());
    liar_plays_the_master({A, B, QStringLiteral("10.0.0.10")});
    expect_the_group_as_it_was(before, false);
}

// Three addresses of one person, each joined and played, silent 15 seconds, then back as a part of three under the
// liar beside four games: the smaller part, it leads nobody, its table naming every game adding nobody to it. Then the
// liars fall silent for good and two games quit: the word of computers gone outlives them nowhere, and the two left
// play on as they were.
TEST_F(net_heal_liar, three_addresses_of_one_person_beside_four_games_lead_nobody_away) {
    form_with_liar({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma"), QStringLiteral("delta")}, 2);
    liars_fall_silent();
    const QDate before = date(*computers.front());
    liar_plays_the_master({A, B, C, QStringLiteral("10.0.0.8"), QStringLiteral("10.0.0.10"), QStringLiteral("10.0.0.11")});
    expect_the_group_as_it_was(before, false);
    for (const int quitting : {2, 3}) {
        leave(*computers.at(std::size_t(quitting)));
        pump();
        stopped.insert(computers.at(std::size_t(quitting)).get());
    }
    for (int s = 0; s < 3 * NET_SILENCE_SECONDS; ++s)
        second();
    for (int n : {0, 1})
        expect_led_nowhere(*computers.at(std::size_t(n)), A);
    EXPECT_TRUE(one_group_of({computers.at(0).get(), computers.at(1).get()}));
}

// One person with two addresses at a time beside three games: two join, play and fall silent, then two others do
// the same, and then all four claim the liar's part at once. Four addresses of the group, but never more than two
// of them in the game together: a part of two, and nobody follows.
TEST_F(net_heal_liar, addresses_one_person_takes_turns_with_count_once_each_turn) {
    form_with_liar({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}, 1);
    liars_fall_silent();
    join_liars({QStringLiteral("10.0.0.12"), QStringLiteral("10.0.0.13")});
    liars_fall_silent();
    liars = QStringList{liar, QStringLiteral("10.0.0.10"), QStringLiteral("10.0.0.12"), QStringLiteral("10.0.0.13")};
    for (auto& c : computers)
        c->log.clear();
    const QDate before = date(*computers.front());
    liar_plays_the_master({A, B, C});
    expect_the_group_as_it_was(before, false);
}

// Alpha and beta on one side of a break, gamma and the liar "!" on the other: gamma elects "!", first in an election,
// and "!" sends its table every second, its own line first and then gamma, alpha and beta, an order the group never
// took them in. Once the link is back the two parts are as large and the group took alpha in first, on every computer
// whatever a table says: gamma joins alpha's part, and alpha and beta never join again.
TEST_F(net_heal_liar, a_liar_elected_on_its_side_sending_its_table_in_a_forged_order_keeps_no_follower) {
    form_with_liar({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}, 0);
    computer& gamma = *computers.at(2);
    cut({A, B});
    const auto liar_plays_on = [this] {
        liars_chat();
        inject(QStringLiteral("JU  1:") + liar + QStringLiteral(": 52122:!"), liar);
        inject(QStringLiteral("JU  2:") + C + QStringLiteral(": 52122:gamma"), liar);
        inject(QStringLiteral("JU  2:") + A + QStringLiteral(": 52122:alpha"), liar);
        inject(QStringLiteral("JU  2:") + B + QStringLiteral(": 52122:beta"), liar);
    };
    for (int s = 0; s < 20; ++s) {
        liar_plays_on();
        second();
    }
    ASSERT_EQ(master(gamma), liar);
    link_up();
    for (int s = 0; s < 3 * HEAL_SPACING_LIMITS * NET_SILENCE_SECONDS; ++s) {
        liar_plays_on();
        second();
    }
    EXPECT_EQ(master(gamma), A) << gamma.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(break_boxes(gamma), 1);
    for (int n : {0, 1})
        expect_stayed(*computers.at(std::size_t(n)), A);
}

// As above, and delta joins the liar's side 15 seconds into the break, learning the liar's table (which leaves it
// out); the link is back 35 seconds after the cut. Delta came during alpha's and beta's break and counts for neither
// part, whatever the liar's lines say of alpha and beta once they come through: gamma and delta follow alpha within a
// minute, nobody follows the liar, alpha and beta never join again, and each computer shows the box once at most.
TEST_F(net_heal_liar, a_liar_elected_on_its_side_with_a_newcomer_there_keeps_no_follower) {
    form_with_liar({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}, 0);
    computer& gamma = *computers.at(2);
    cut({A, B});
    const QStringList table{C, A, B};
    newcomer_beside_the_liar(table);
    ASSERT_EQ(master(gamma), liar);
    link_up();
    EXPECT_GT(seconds_until_all_follow(A, table, 60), 0) << logs();
    for (int s = 0; s < 60; ++s) { // and it stays so
        liar_claims(table);
        second();
    }
    EXPECT_TRUE(all_follow(A)) << logs();
    for (auto& c : computers)
        EXPECT_LE(break_boxes(*c), 1) << c->name.toStdString();
    for (int n : {0, 1})
        expect_stayed(*computers.at(std::size_t(n)), A);
}

// Alpha, beta and gamma on one side of a break, the liar "!" alone on the other, claiming the master's part with a
// table of its own that leaves out delta, who joins the liar's side during the break and so learns the liar as its
// master. Once the link is back delta, left out of its master's table, learns its group anew and follows alpha, whom
// the group names: the three stop waiting for it, and the game goes on as one group.
TEST_F(net_heal_liar, a_newcomer_that_met_only_a_liar_during_a_break_joins_the_group) {
    form_with_liar({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}, 0);
    cut({A, B, C});
    const QStringList table{C, A, B};
    computer& delta = newcomer_beside_the_liar(table);
    ASSERT_EQ(master(delta), liar);
    link_up();
    EXPECT_GT(seconds_until_all_follow(A, table, 3 * HEAL_SPACING_LIMITS * NET_SILENCE_SECONDS), 0) << logs();
    for (int n : {0, 1, 2})
        expect_stayed(*computers.at(std::size_t(n)), A);
    EXPECT_LE(break_boxes(delta), 1);
}

// A computer that played in the group and quit (its leave heard by all) plays on from its old address as the master
// of a table of five addresses of its own, each sending a heartbeat, a date, a chat line and the table every
// second, and answering every join. Its leave was taken: it speaks for no part, and the addresses its table names
// count for nothing. Nobody leaves, nobody names it master, and the group stays one. Then beta and gamma quit, and a
// while later play on from their old addresses under the former member: alpha, alone, follows none of them.
TEST_F(net_heal, a_former_member_playing_on_as_master_of_addresses_of_its_own_leads_nobody_away) {
    auto [alpha, beta, gamma] = form_three();
    computer& former = join_and_settle(QStringLiteral("!"), QStringLiteral("10.0.0.9"));
    ASSERT_TRUE(one_group());
    leave(former);
    pump();
    stopped.insert(&former);
    ASSERT_EQ(members(alpha), 3);
    outsider_group outsider(bus, group,
                            {QStringLiteral("10.0.0.9"), QStringLiteral("10.0.0.60"), QStringLiteral("10.0.0.61"),
                             QStringLiteral("10.0.0.62"), QStringLiteral("10.0.0.63"), QStringLiteral("10.0.0.64")});
    for (auto& c : computers)
        c->log.clear();
    for (int s = 0; s < 6 * NET_SILENCE_SECONDS; ++s) {
        outsider.play();
        second();
    }
    for (computer* c : {&alpha, &beta, &gamma}) {
        SCOPED_TRACE(c->name.toStdString());
        expect_led_nowhere(*c, A);
    }
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(one_group_of({&alpha, &beta, &gamma}));
    // Beta and gamma quit too, and play on from their old addresses naming the former member master: alpha alone is
    // a smaller part than the three who quit, who still count for nothing.
    for (computer* c : {&beta, &gamma}) {
        leave(*c);
        pump();
        stopped.insert(c);
    }
    ASSERT_EQ(members(alpha), 1);
    // A while later: a computer's own word a moment after its leave would say the leave was forged.
    for (int s = 0; s < NET_SILENCE_SECONDS + 2; ++s) {
        outsider.play();
        second();
    }
    outsider_group three_who_quit(bus, group, {QStringLiteral("10.0.0.9"), B, C});
    for (int s = 0; s < 6 * NET_SILENCE_SECONDS; ++s) {
        outsider.play();
        three_who_quit.play();
        second();
    }
    EXPECT_TRUE(alpha.log.filter(QStringLiteral("joining again")).isEmpty()) << alpha.log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(master(alpha), A);
    EXPECT_TRUE(told.isEmpty());
}

// Four computers under alpha; beta and delta stand still past the silence limit and join again, and of the lines
// they send then only their leaves reach alpha: alpha's table names alpha and gamma, and it refuses the lines of
// the two, who play on. Within a minute the four are one group again.
TEST_F(net_heal, four_computers_whose_master_took_two_leaves_become_one_group) {
    auto [alpha, beta, gamma] = form_three();
    computer& delta = join_and_settle(QStringLiteral("delta"), QStringLiteral("10.0.0.8"));
    ASSERT_TRUE(one_group());
    const auto send = net_messages_tests().send_netmsg;
    const auto only_leaves_reach_alpha = [this](const QString& text) {
        if (text.startsWith(QLatin1String("LV")))
            link_up();
        else
            bus.set_reachable([](const QHostAddress& from, const QHostAddress& to) {
                return (from.toString() != B && from.toString() != QStringLiteral("10.0.0.8")) || to.toString() != A;
            });
    };
    net_messages_tests().send_netmsg = [&](QString& text) {
        only_leaves_reach_alpha(text);
        send(text);
    };
    for (computer* c : {&beta, &delta}) {
        on(*c);
        rejoin_network_game(QStringLiteral("stood still past the silence limit, joining again"), QStringLiteral("net_rejoin"));
        pump();
    }
    net_messages_tests().send_netmsg = send;
    ASSERT_EQ(members(alpha), 2);
    link_up();
    const int healed = seconds_to_one_group(60);
    EXPECT_GT(healed, 0) << [&] {
        QString logs;
        for (auto& c : computers)
            logs += c->name + QStringLiteral(":\n") + c->log.join(QLatin1Char('\n')) + QLatin1Char('\n');
        return logs.toStdString();
    }();
}

// One computer is cut off alone for a minute while the two others play slowly (standing in a box two seconds of
// three): it plays on alone, far ahead of them. Once the link is back it gives way and joins their part, and from
// then on it waits at its day gate until they have caught up with its date; the game never takes another's date.
class net_heal_far_ahead : public net_heal {
protected:
    // With `stalled` the others get no turn for that many seconds once it joined again (a loaded machine): their
    // answers and dates come late.
    void gives_way_and_waits(int alone_at, const QString& kept, int stalled = 0) {
        auto [alpha, beta, gamma] = form_three();
        ASSERT_TRUE(one_group());
        computer* all[] = {&alpha, &beta, &gamma};
        computer& alone = *all[alone_at];
        computer& other = *all[alone_at == 0 ? 1 : 0];
        // A second in which the others play only every third one.
        const auto slow_second = [&](int s) {
            standing.clear();
            if (s % 3 != 0)
                standing = {all[0], all[1], all[2]};
            standing.erase(&alone);
            second();
        };
        cut({alone.address.toString()});
        for (int s = 2; s < 62; ++s)
            slow_second(s);
        ASSERT_EQ(master(other), kept);
        ASSERT_GT(date(other).daysTo(date(alone)), 15) << "it played on alone";
        link_up();
        for (int s = 0; s < 60 && alone.log.filter(QStringLiteral("out of the group after a break")).isEmpty(); ++s)
            slow_second(s);
        ASSERT_FALSE(alone.log.filter(QStringLiteral("out of the group after a break")).isEmpty()) << logs();
        // Until the others reach its date, its own moves no more than a day past the one it stood at when it joined.
        const QDate at_join = date(alone);
        for (int s = 0; s < 240 && date(other) < at_join.addDays(-2); ++s) {
            if (s < stalled) {
                stopped = {all[0], all[1], all[2]};
                stopped.erase(&alone);
            }
            slow_second(s);
            stopped.clear();
            ASSERT_LE(date(alone), at_join.addDays(1))
                << alone.name.toStdString() << " played on to " << date(alone).toString(Qt::ISODate).toStdString()
                << " while " << other.name.toStdString() << " stood at "
                << date(other).toString(Qt::ISODate).toStdString() << "\n" << logs();
        }
        standing.clear();
        EXPECT_GT(seconds_to_one_group(10), 0) << logs();
        EXPECT_EQ(master(alone), kept);
    }
};

TEST_F(net_heal_far_ahead, the_master_far_ahead_that_gave_way_after_a_break_waits_for_the_others) {
    gives_way_and_waits(0, B);
}

TEST_F(net_heal_far_ahead, a_member_far_ahead_that_gave_way_after_a_break_waits_for_the_others) {
    gives_way_and_waits(2, A);
}

// As it joins again the others get no turn for seconds: it learns their table late, and their dates later still,
// and must not take a table without dates for a group it may run ahead of.
TEST_F(net_heal_far_ahead, the_master_that_gave_way_while_the_others_are_slow_to_answer_waits_for_their_dates) {
    gives_way_and_waits(0, B, 8);
}

TEST_F(net_heal_far_ahead, a_member_that_gave_way_while_the_others_are_slow_to_answer_waits_for_their_dates) {
    gives_way_and_waits(2, A, 8);
}

} // namespace


namespace {

// The group's first computer gave way once and the master is now another; a newcomer hears the master's own role
// line, said now and then, just before the master's table answering its join. Split two against two, the newcomer
// beside the first computer: every computer settles the tie alike (the part holding the first computer stays), so
// the other part alone gives way, each of its computers once.
TEST_F(net_heal, a_newcomer_learns_the_take_in_order_from_the_masters_table_not_its_role_line) {
    auto [alpha_, beta_, gamma_] = form_three();
    computer& alpha = alpha_;
    computer& beta = beta_;
    computer& gamma = gamma_;
    cut_off_alone({A});
    for (int s = 0; s < 2 * NET_SILENCE_SECONDS; ++s)
        second();
    link_up();
    ASSERT_GT(seconds_to_one_group(60), 0) << logs();
    ASSERT_EQ(master(alpha), B);
    for (int s = 0; s < HEAL_SPACING_LIMITS * NET_SILENCE_SECONDS; ++s)
        second();
    computer& delta = add_computer(QStringLiteral("delta"), QStringLiteral("10.0.0.8"));
    // A game of the group's date, so that nobody waits for it to catch up.
    const QDate today = date(beta);
    at(delta, [today] { startedate.setDate(today); });
    join(delta);
    inject(QStringLiteral("JU  1:%1: 52122:beta").arg(B), B);
    for (int s = 0; s < NET_SILENCE_SECONDS + 2; ++s)
        second();
    ASSERT_TRUE(one_group()) << logs();
    const auto boxes_before = [&] {
        std::map<computer*, qsizetype> n;
        for (computer* c : {&alpha, &beta, &gamma, &delta})
            n[c] = break_boxes(*c);
        return n;
    }();
    cut({A, QStringLiteral("10.0.0.8")});
    for (int s = 0; s < 30; ++s)
        second();
    ASSERT_EQ(master(delta), A) << logs();
    link_up();
    EXPECT_GT(seconds_to_one_group(3 * HEAL_SPACING_LIMITS * NET_SILENCE_SECONDS), 0) << logs();
    EXPECT_EQ(master(delta), A);
    for (computer* c : {&alpha, &delta})
        EXPECT_EQ(break_boxes(*c), boxes_before.at(c)) << c->name.toStdString() << " gave way\n" << logs();
    for (computer* c : {&beta, &gamma})
        EXPECT_EQ(break_boxes(*c), boxes_before.at(c) + 1) << c->name.toStdString() << "\n" << logs();
}

} // namespace

