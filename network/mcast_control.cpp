// MCast1 over the multicast transport, and the join and leave of the wizard's network button.
#include "network/mcast_control.h"

#include "core/codec.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/language.h"
#include "core/settings.h"
#include "network/net_dispatch.h"
#include "network/net_group.h"
#include "network/net_heal.h"
#include "network/net_messages.h"
#include "network/net_watch.h"
#include "platform/event_loop.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostInfo>
#include <QStringList>

mcast_control::mcast_control() = default;
mcast_control::~mcast_control() = default;

bool mcast_control::set_active(bool on, QString& error) {
    if (transport_)
        transport_->close();
    transport_.reset();
    if (!on)
        return true;
    std::unique_ptr<multicast_transport> t = make_multicast_transport();
    t->received = [this](const QByteArray& datagram, const QHostAddress& source, quint16 source_port) {
        if (datagram.size() > MCAST_MAX_DATAGRAM_BYTES)
            return;
        const QString text = decode_1252(datagram);
        if (DataIn && is_protocol_line(text))
            DataIn(text, QHostAddress(source.toIPv4Address()).toString(), int16_t(source_port));
    };
    if (!t->open(MulticastGroup, LocalPort, TimeToLive, error))
        return false;
    transport_ = std::move(t);
    return true;
}

mcast_control& MCast1() {
    // Never destroyed: its socket must not outlive the application object at exit.
    static mcast_control* control = [] {
        auto* c = new mcast_control;
        c->DataIn = MCast1_DataIn;
        return c;
    }();
    return *control;
}

bool mcast_control::active() const { return transport_ && transport_->is_open(); }

bool mcast_control::is_own_address(const QString& address) const {
    const QHostAddress a(address);
    return transport_ && !a.isNull() && transport_->is_own_address(a);
}

int network_setting(const QString& key, int fallback, int low, int high) {
    // The silence limit is asked for at every line heard, and opening the store costs far more than a line: under a
    // flood a game spent its time reading its settings file and fell behind the group. A value is kept until the
    // game changes a setting, and a second at most, so one edited by hand still counts within a second.
    struct kept_text {
        QString text;
        uint64_t changes = 0;
        QElapsedTimer read;
    };
    static QHash<QString, kept_text> kept;
    constexpr qint64 KEPT_MS = 1000;
    auto it = kept.find(key);
    if (it == kept.end() || it->changes != settings_changes() || it->read.hasExpired(KEPT_MS)) {
        kept_text fresh;
        try {
            fresh.text = get_setting(QStringLiteral("Twk QZT"), QStringLiteral("1"), key, QString());
        } catch (...) {
            kept.remove(key);
            return fallback;
        }
        fresh.changes = settings_changes();
        fresh.read.start();
        it = kept.insert(key, fresh);
    }
    const QString& text = it->text;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value >= low && value <= high ? value : fallback;
}

int mcast_time_to_live() { return network_setting(MCAST_TTL_KEY, MCAST_TIME_TO_LIVE, 1, 255); }

void mcast_control::DataToSend(const QString& text) {
    if (active())
        transport_->send(encode_1252(text));
}

void mcast_control::DiscardPending() {
    if (active())
        transport_->discard_pending();
}

namespace {

// Four decimal parts 0..255 and nothing else: the short forms the system would also read ("231.31.31") name
// other addresses than the player meant.
bool dotted_quad(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString& p : parts) {
        if (p.isEmpty() || p.size() > 3)
            return false;
        for (QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        if (p.toInt() > 255)
            return false;
    }
    return true;
}

} // namespace

bool is_protocol_line(const QString& text) {
    // Append-only, as the commands themselves.
    static const QStringList commands = {
        QStringLiteral("JN"), QStringLiteral("UU"), QStringLiteral("CH"), QStringLiteral("JU"), QStringLiteral("TM"),
        QStringLiteral("UD"), QStringLiteral("NW"), QStringLiteral("US"), QStringLiteral("SI"), QStringLiteral("RN"),
        QStringLiteral("ST"), QStringLiteral("CM"), QStringLiteral("CN"), QStringLiteral("SH"), QStringLiteral("AS"),
        QStringLiteral("KS"), QStringLiteral("LV")};
    return text.size() >= 2 && commands.contains(text.left(2));
}

bool read_group_address(const QString& text, QHostAddress& group) {
    const QString t = text.trimmed();
    QHostAddress address;
    if (!dotted_quad(t) || !address.setAddress(t) || !address.isMulticast())
        return false;
    group = address;
    return true;
}

bool read_group_port(const QString& text, quint16& port) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 5)
        return false;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const int value = t.toInt();
    if (value < 1 || value > 65535)
        return false;
    port = quint16(value);
    return true;
}

QString join_network_game(mcast_control& mcast, const QString& group_text, const QString& port_text,
                          const QString& name) {
    QHostAddress group;
    quint16 port = 0;
    if (!read_group_address(group_text, group))
        return get_text(QStringLiteral("intro_jn_group"), group_text);
    if (!read_group_port(port_text, port))
        return get_text(QStringLiteral("intro_jn_port"), port_text);
    mcast.LocalPort = port;
    mcast.MulticastGroup = group;
    mcast.TimeToLive = mcast_time_to_live();
    QString error;
    if (!mcast.set_active(true, error))
        return get_text(QStringLiteral("intro_jn_open"), error);
    g_net_provisional_master = g_net_role == NET_NONE;
    if (g_net_role == NET_NONE)
        g_net_role = NET_MASTER;
    g_net_own_address.clear();
    g_net_date_sent = false;
    g_net_joined_again_ms = 0;
    start_learning(net_clock_ms());
    run_network_watch(true);
    const bool alone = g_net_user_count == 0;
    g_net_learning.own_join = QStringLiteral("JN ") + name + QLatin1Char(';') + NETWORK_VERSION;
    g_net_learning.own_join_sent_ms = net_clock_ms();
    mcast.DataToSend(g_net_learning.own_join);
    if (alone) {
        // Its own JN (and any answer) may come back before the UU.
        do_events();
        mcast.DataToSend(QStringLiteral("UU "));
    }
    return {};
}

void leave_network_game(mcast_control& mcast, const QString& name) {
    mcast.DataToSend(QStringLiteral("LV ") + name);
    QString ignored;
    mcast.set_active(false, ignored);
    g_net_role = NET_NONE;
    g_net_user_count = 0;
    g_net_provisional_master = false;
    g_net_date_sent = false;
    g_net_joined_again_ms = 0;
    end_learning();
    forget_outside_computers();
    run_network_watch(false);
    // A day gate that was waiting for the group has nothing left to wait for.
    call_hook(g_hooks.main.show_network_wait, false);
}

QString get_computer_name() { return QHostInfo::localHostName().left(15); }
