// The utility library's file services: the digest, the in-place cipher, copies, renames and the temporary folder.
#include "platform/util.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A failed ASSERT here returns from this helper only, so the calling test runs on with the file
// missing or short. The QFile closes, and so flushes, as it goes out of scope, which lets the next
// reader see all the bytes.
void write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A file that can't be opened gives the same empty array as an empty file, so only a comparison
// with non-empty contents proves the file is there.
QByteArray read_file(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A text's digest covers its 16-bit units, low byte first: "abc" is digested as "a\0b\0c\0".
TEST(util, digests_are_md5_in_32_lower_case_hex_digits) {
    EXPECT_EQ(digest_text(QStringLiteral("abc")), QStringLiteral("ce1473cf80c6b3fda8e3dfc006adc315"));
    // The three bytes are hashed as they stand, hence another digest than the six bytes of the
    // text above.
    EXPECT_EQ(digest_bytes("abc"), QStringLiteral("900150983cd24fb0d6963f7d28e17f72")) << "the save games' check value";
}

// The key stream every save game was written with: block n of 32 bytes is the SHA-256 digest of the pass
// phrase and n as 8 bytes, low byte first. Pass phrases longer than one hash block (the game's has 66
// characters) and a last block cut short, as files have them.
TEST(util, the_cipher_keeps_the_key_stream_of_the_files) {
    // With the 8 bytes of the block number and the hash's own padding, these lengths take one, two
    // and three 64-byte hash blocks.
    for (const QByteArray& pass_phrase : {QByteArray("pass1"), QByteArray(66, 'k'), QByteArray(130, 'q')}) {
        QByteArray plain;
        // 167 bytes: five whole key blocks and a last one of 7.
        for (int i = 0; i < 32 * 5 + 7; ++i)
            plain += char(i * 13 + 1);
        QByteArray expected = plain;
        for (qsizetype start = 0, block = 0; start < expected.size(); start += 32, ++block) {
            QCryptographicHash hash(QCryptographicHash::Sha256);
            hash.addData(pass_phrase);
            // The fixed byte order gives the same key stream on every machine: block 1 is hashed
            // as 01 followed by seven zero bytes.
            const quint64 number = qToLittleEndian(quint64(block));
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(&number), sizeof number));
            const QByteArray key = hash.result();
            // In the last block start is 160 and the end min(192, 167), so only the first 7 key
            // bytes are used.
            for (qsizetype i = start; i < std::min(start + 32, expected.size()); ++i)
                expected[i] = char(expected[i] ^ key[i - start]);
        }
        QByteArray enciphered = plain;
        cipher_bytes(enciphered, pass_phrase);
        EXPECT_EQ(enciphered.toHex(), expected.toHex()) << pass_phrase.size();
    }
}

TEST(util, the_cipher_applied_twice_restores_the_bytes_and_depends_on_the_pass_phrase) {
    QByteArray plain;
    for (int i = 0; i < 1000; ++i)
        plain += char(i * 7);
    const QByteArray key("pass1"), other("pass2");
    QByteArray once = plain;
    cipher_bytes(once, key);
    EXPECT_EQ(once.size(), plain.size());
    EXPECT_NE(once, plain);
    EXPECT_NE(once.left(64), plain.left(64)) << "the first bytes are enciphered too";
    QByteArray with_other = plain;
    cipher_bytes(with_other, other);
    EXPECT_NE(with_other, once);
    // XOR with the same key stream cancels itself, so one call both enciphers and deciphers.
    QByteArray twice = once;
    cipher_bytes(twice, key);
    EXPECT_EQ(twice, plain);
    QByteArray empty;
    cipher_bytes(empty, key);
    EXPECT_TRUE(empty.isEmpty());

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("game.tQs"));
    write_file(file, plain);
    EXPECT_EQ(cipher_file(file, key), 0);
    // The file holds exactly what cipher_bytes makes of the same bytes: the key stream starts at
    // block 0 with the file's first byte, and no header is added.
    EXPECT_EQ(read_file(file), once);
    EXPECT_EQ(cipher_file(file, key), 0);
    EXPECT_EQ(read_file(file), plain);
    // Hidden files are listed too, so a leftover working file with a leading dot would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("game.tQs")})
        << "no file is left beside it";
    EXPECT_EQ(cipher_file(dir.filePath(QStringLiteral("missing")), key), UTIL_FAILED);
}

TEST(util, copy_file_over_replaces_only_when_asked_and_keeps_the_destination_on_failure) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a")), b = dir.filePath(QStringLiteral("b"));
    write_file(a, "new contents");
    write_file(b, "old");
    // With 0 as the last argument an existing destination is refused and keeps its contents.
    EXPECT_EQ(copy_file_over(a, b, 0), UTIL_FAILED);
    EXPECT_EQ(read_file(b), QByteArray("old"));
    EXPECT_EQ(copy_file_over(a, b, 1), 0);
    EXPECT_EQ(read_file(b), QByteArray("new contents"));
    // Even with replacing allowed, a missing source must not cost the destination its contents.
    EXPECT_EQ(copy_file_over(dir.filePath(QStringLiteral("missing")), b, 1), UTIL_FAILED);
    EXPECT_EQ(read_file(b), QByteArray("new contents"));
    EXPECT_EQ(copy_file_over(a, dir.filePath(QStringLiteral("no/such/folder")), 1), UTIL_FAILED);
    const QString c = dir.filePath(QStringLiteral("c"));
    EXPECT_EQ(copy_file_over(a, c, 0), 0) << "a new destination is no replacement";
    EXPECT_EQ(read_file(c), QByteArray("new contents"));
}

TEST(util, rename_over_replaces_the_target_in_one_step_or_says_why_not) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a")), b = dir.filePath(QStringLiteral("b"));
    write_file(a, "new");
    write_file(b, "old");
    QString error;
    EXPECT_TRUE(rename_over(a, b, error));
    EXPECT_EQ(read_file(b), QByteArray("new"));
    EXPECT_FALSE(QFileInfo::exists(a));
    // The first rename took a away, so this one has no source: it must fail, fill in the error
    // text and leave b alone.
    EXPECT_FALSE(rename_over(a, b, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(read_file(b), QByteArray("new"));
}

TEST(util, the_temporary_folder_is_private_to_the_program_and_the_same_at_every_call) {
    const QString folder = get_temp_folder(-3);
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_FALSE(folder.endsWith(QLatin1Char('/')));
    EXPECT_EQ(get_temp_folder(-3), folder);
    const QFileInfo info(folder);
    EXPECT_TRUE(info.isDir());
    // Masking out the owner's bits leaves those of group and others, and none of these may be set.
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
}
