// A multicast member that records instead of sending.
#include "tests/support/group_recorder.h"

#include "network/mcast_control.h"
#include "platform/multicast.h"

#include <memory>

namespace {

class recording_member : public multicast_transport {
public:
    explicit recording_member(std::function<void(const QString&)> sent) : sent_(std::move(sent)) {}
    bool open(const QHostAddress&, quint16, int, QString&) override {
        open_ = true;
        return true;
    }
    void close() override { open_ = false; }
    bool is_open() const override { return open_; }
    // The text reaches the test even while the member is closed; only the result tells open from
    // closed. An exception from the callback passes straight on to the caller.
    bool send(const QByteArray& datagram) override {
        // Latin-1 maps each byte to one character, so no byte is lost or merged.
        sent_(QString::fromLatin1(datagram));
        return open_;
    }
    bool is_own_address(const QHostAddress&) const override { return false; }

private:
    std::function<void(const QString&)> sent_;
    bool open_ = false;
};

} // namespace

void join_recorded_group(std::function<void(const QString& text)> sent) {
    // The maker is set before the group is activated, and copies the callback into each member it
    // makes.
    set_multicast_transport_maker([sent] { return std::make_unique<recording_member>(sent); });
    QString ignored;
    MCast1().set_active(true, ignored);
}

void leave_recorded_group() {
    QString ignored;
    MCast1().set_active(false, ignored);
    set_multicast_transport_maker({});
}
