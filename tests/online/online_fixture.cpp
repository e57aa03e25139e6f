// The online tests' program folder, keys and archives.
#include "online_fixture.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "core/language.h"
#include "core/settings.h"
#include "platform/signature.h"
#include "screenkit/desktop.h"

#include <QDir>
#include <QFile>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <array>
#include <memory>

namespace {

// Reflected CRC-32, taken a byte at a time through a table that is built on the first call and
// kept. It sums both the header blocks and the files' data; no bytes at all give 0, since the two
// inversions cancel out.
uint32_t crc32_of(const QByteArray& bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (const char b : bytes)
        c = table[(c ^ uint8_t(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Low byte first, as RAR stores its numbers: 0x8000 goes out as 00 80. Bits above the sixteenth
// are dropped without notice.
void put16(QByteArray& out, uint32_t v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}
// Low half first, so 0x00210000 becomes 00 00 21 00.
void put32(QByteArray& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A block: its header CRC (the low half of the CRC-32 of everything after it), then the header.
QByteArray block(const QByteArray& header) {
    QByteArray out;
    put16(out, crc32_of(header) & 0xFFFF);
    return out + header;
}

} // namespace

test_key make_test_key() {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(BIO_s_mem()), &BIO_free);
    // An empty pair marks a failure, so a caller has to check private_pem before signing with it.
    if (!key || !out || PEM_write_bio_PrivateKey(out.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return {};
    char* data = nullptr;
    // The memory still belongs to the BIO; the return below copies it into a QByteArray before
    // `out` is freed.
    const long size = BIO_get_mem_data(out.get(), &data);
    // A raw Ed25519 public key is 32 bytes, which base64 turns into 44 characters.
    QByteArray raw(32, '\0');
    size_t length = 32;
    EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(raw.data()), &length);
    return {QByteArray(data, size), QString::fromLatin1(raw.toBase64())};
}

QByteArray stored_rar(const std::vector<std::pair<QString, QByteArray>>& files) {
    // The explicit length keeps the closing zero byte; a plain C string would end after six.
    QByteArray out("Rar!\x1a\x07\x00", 7);
    QByteArray main_header;
    main_header.append(char(0x73));
    put16(main_header, 0);  // flags
    // Header sizes count the two CRC bytes that block() puts in front: 2 + 1 type + 2 flags + 2
    // size + 2 + 4 = 13.
    put16(main_header, 13); // size
    put16(main_header, 0);
    put32(main_header, 0);
    out += block(main_header);
    for (const auto& [name, data] : files) {
        const QByteArray name_bytes = name.toLatin1();
        QByteArray header;
        header.append(char(0x74));
        put16(header, 0x8000); // data follows the header
        // 32 is the fixed part: 7 bytes up to and including this size, then 4 + 4 + 1 + 4 + 4 + 1
        // + 1 + 2 + 4 = 25. The name comes on top.
        put16(header, uint32_t(32 + name_bytes.size()));
        put32(header, uint32_t(data.size())); // packed
        put32(header, uint32_t(data.size())); // unpacked
        header.append(char(0));               // made on MS-DOS
        put32(header, crc32_of(data));
        put32(header, 0x00210000);            // 1 January 1980
        header.append(char(20));              // version to extract: 2.0
        header.append(char(0x30));            // stored
        put16(header, uint32_t(name_bytes.size()));
        put32(header, 0x20);                  // archive attribute
        header += name_bytes;
        // The header's CRC leaves the data out; the data has a CRC of its own inside the header.
        out += block(header) + data;
    }
    QByteArray end_header;
    end_header.append(char(0x7B));
    put16(end_header, 0x4000);
    put16(end_header, 7);
    return out + block(end_header);
}

void online_test::SetUp() {
    ASSERT_TRUE(folder.isValid());
    init_game_globals();
    clear_hooks();
    reset_text_table();
    set_settings_file(folder.filePath(QStringLiteral("settings.ini")));
    program = folder.filePath(QStringLiteral("game")) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(program));
    g_app_path = program;
    // This lambda and the next write into the fixture's lists, so they must not outlive it; hence
    // the resets in TearDown.
    g_hooks.kit.show_warning = [this](const QString& title, const QString& text) { warnings << title + QStringLiteral(": ") + text; };
    desktop().start_program = [this](const QString& program_file, const QStringList& arguments) {
        started << (QStringList{program_file} + arguments);
        // Read at the moment of the start, so a test can change start_works halfway through.
        return start_works;
    };
}

void online_test::TearDown() {
    // An empty checker brings the regular check back after a test that put in its own.
    set_signature_checker({});
    reset_desktop_actions();
    set_settings_file(QString());
    clear_hooks();
    init_game_globals();
}

// Missing folders are made and an existing file is overwritten. A failed open is recorded as a
// test failure, yet the path still comes back. The file is closed on return, so another process
// can read it at once.
QString online_test::write(const QString& relative, const QByteArray& bytes) {
    const QString file = path(relative);
    QDir().mkpath(file.left(file.lastIndexOf(QLatin1Char('/'))));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return file;
}

QByteArray online_test::read(const QString& relative) const {
    QFile in(path(relative));
    // A missing file and an empty one look the same to the caller.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}
