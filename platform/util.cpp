// The utility library's services on QtCore: MD5 digests, the file cipher, copies and renames, the private
// temporary folder, and the stopwatch channels on a monotonic clock.
#include "platform/util.h"

#include "platform/regular_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>

QString digest_text(const QString& text) {
    // Two bytes per unit, low byte first, whatever the machine's own order.
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        bytes[2 * i] = char(u & 0xFF);
        bytes[2 * i + 1] = char(u >> 8);
    }
    return digest_bytes(bytes);
}

QString digest_bytes(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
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

// One block of the key stream: the SHA-256 digest of the pass phrase and the block's number.
constexpr qsizetype KEY_BLOCK_BYTES = 32;

// Writes the bytes as the whole new contents of `path`: beside it first, then renamed over it.
bool write_whole_file(const QString& path, const QByteArray& bytes) {
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

std::filesystem::path native_path(const QString& path) { return std::filesystem::path(QFile::encodeName(path).toStdString()); }

using digest_context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// The key stream through OpenSSL with the pass phrase's share hashed once (a save game is some hundred
// thousand blocks): how many bytes it did, all of them unless OpenSSL failed.
qsizetype cipher_with_prefix(QByteArray& bytes, const QByteArray& pass_phrase) {
    const digest_context prefix(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    const digest_context block_hash(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!prefix || !block_hash || EVP_DigestInit_ex(prefix.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(prefix.get(), pass_phrase.constData(), std::size_t(pass_phrase.size())) != 1)
        return 0;
    char* data = bytes.data();
    quint64 block = 0;
    unsigned char key[EVP_MAX_MD_SIZE];
    qsizetype start = 0;
    for (; start < bytes.size(); start += KEY_BLOCK_BYTES, ++block) {
        const quint64 number = qToLittleEndian(block);
        unsigned int length = 0;
        if (EVP_MD_CTX_copy_ex(block_hash.get(), prefix.get()) != 1 ||
            EVP_DigestUpdate(block_hash.get(), &number, sizeof number) != 1 ||
            EVP_DigestFinal_ex(block_hash.get(), key, &length) != 1 || length != unsigned(KEY_BLOCK_BYTES))
            return start;
        const qsizetype n = std::min(KEY_BLOCK_BYTES, bytes.size() - start);
        for (qsizetype i = 0; i < n; ++i)
            data[start + i] = char(data[start + i] ^ char(key[i]));
    }
    return start;
}

} // namespace

void cipher_bytes(QByteArray& bytes, const QByteArray& pass_phrase) {
    // The same key stream the plain way, from where OpenSSL stopped (nowhere, as a rule).
    const qsizetype done = cipher_with_prefix(bytes, pass_phrase);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    char* data = bytes.data();
    quint64 block = quint64(done / KEY_BLOCK_BYTES);
    for (qsizetype start = done; start < bytes.size(); start += KEY_BLOCK_BYTES, ++block) {
        hash.reset();
        hash.addData(pass_phrase);
        const quint64 number = qToLittleEndian(block);
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&number), sizeof number));
        const QByteArray key = hash.result();
        const qsizetype n = std::min(KEY_BLOCK_BYTES, bytes.size() - start);
        for (qsizetype i = 0; i < n; ++i)
            data[start + i] = char(data[start + i] ^ key[i]);
    }
}

int32_t cipher_file(const QString& path, const QByteArray& pass_phrase) {
    std::optional<QByteArray> bytes = read_regular_file(path, PICTURE_FILE_LIMIT);
    if (!bytes)
        return UTIL_FAILED;
    cipher_bytes(*bytes, pass_phrase);
    return write_whole_file(path, *bytes) ? 0 : UTIL_FAILED;
}

int32_t copy_file_over(const QString& source, const QString& destination, int32_t replace) {
    if (replace == 0 && QFileInfo::exists(destination))
        return UTIL_FAILED;
    // The copy streams: any size will do, but not a FIFO or a device that never ends.
    QFile in;
    if (!open_regular_file(in, source, std::numeric_limits<qint64>::max()))
        return UTIL_FAILED;
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return UTIL_FAILED;
    constexpr qint64 CHUNK = 1 << 16;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(CHUNK);
        if (in.error() != QFileDevice::NoError || out.write(chunk) != chunk.size())
            return UTIL_FAILED; // the unfinished copy goes with `out`
    }
    return out.commit() ? 0 : UTIL_FAILED;
}

bool rename_over(const QString& source, const QString& target, QString& error) {
    std::error_code failure;
    std::filesystem::rename(native_path(source), native_path(target), failure);
    if (!failure)
        return true;
    error = QString::fromLocal8Bit(failure.message());
    return false;
}

QString get_temp_folder(int32_t) {
    // Made once per run with only its owner's access, and removed with everything in it when the program ends.
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/twkqzt-XXXXXX"));
    return folder.isValid() ? QDir::cleanPath(folder.path()) : QString();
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
