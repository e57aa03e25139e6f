// The utility library's services on QtCore: MD5 digests and the stopwatch channels on a monotonic clock.
#include "platform/util.h"

#include "platform/regular_file.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>

#include <array>
#include <limits>

QString digest_text(const QString& text) {
    QCryptographicHash hash(QCryptographicHash::Md5);
    // Two bytes per unit, low byte first, whatever the machine's own order.
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        bytes[2 * i] = char(u & 0xFF);
        bytes[2 * i + 1] = char(u >> 8);
    }
    hash.addData(bytes);
    return QString::fromLatin1(hash.result().toHex());
}

QString digest_file(const QString& path) {
    // The digest streams the file: any size will do, but not a FIFO or a device.
    QFile file;
    if (!open_regular_file(file, path, std::numeric_limits<qint64>::max()))
        return {};
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

namespace {

struct stopwatch {
    std::function<int64_t()> now_ms;
    std::array<int64_t, STOPWATCH_CHANNELS> started{};
};

int64_t monotonic_ms() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

stopwatch& watch() {
    static stopwatch w = [] {
        stopwatch s;
        s.now_ms = monotonic_ms;
        s.started.fill(s.now_ms());
        return s;
    }();
    return w;
}

bool is_channel(int32_t channel) { return channel >= 0 && channel < STOPWATCH_CHANNELS; }

} // namespace

int32_t get_stopwatch_ms(int32_t channel) {
    if (!is_channel(channel))
        return 0;
    stopwatch& w = watch();
    const int64_t elapsed = w.now_ms() - w.started[std::size_t(channel)];
    if (elapsed < 0)
        return 0;
    return elapsed > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : int32_t(elapsed);
}

void restart_stopwatch(int32_t channel) {
    if (!is_channel(channel))
        return;
    stopwatch& w = watch();
    w.started[std::size_t(channel)] = w.now_ms();
}

void set_stopwatch_clock(std::function<int64_t()> now_ms) {
    stopwatch& w = watch();
    w.now_ms = now_ms ? std::move(now_ms) : monotonic_ms;
    w.started.fill(w.now_ms());
}
