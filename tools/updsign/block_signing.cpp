// Ed25519 signatures of text blocks through OpenSSL.
#include "tools/updsign/block_signing.h"

#include "online/online_connection.h"
#include "online/signed_block.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

// Signs text blocks with an Ed25519 key read from PEM text, and derives the matching public key.
// Signing and the public key query both start by parsing the PEM again, so no key outlives a call.
// For a text block, the data is cut out first, then put into the form its reader checks, signed,
// and joined with the signature. Failure shows as an empty result with `error` set; success leaves
// `error` untouched.
struct key_deleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using private_key = std::unique_ptr<EVP_PKEY, key_deleter>;

private_key read_private_key(const QByteArray& pem, QString& error) {
    // The BIO reads straight from pem's memory without a copy, so pem must outlive it.
    std::unique_ptr<BIO, decltype(&BIO_free)> in(BIO_new_mem_buf(pem.constData(), int(pem.size())), &BIO_free);
    private_key key(in ? PEM_read_bio_PrivateKey(in.get(), nullptr, nullptr, nullptr) : nullptr);
    // The null test comes first because the type query needs a key. A valid PEM key of another
    // type, such as RSA, is refused here too.
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) {
        error = QStringLiteral("the key is no Ed25519 private key in PEM form");
        return {};
    }
    return key;
}

} // namespace

QString sign_bytes(const QByteArray& bytes, const QByteArray& private_key_pem, QString& error) {
    const private_key key = read_private_key(private_key_pem, error);
    if (!key)
        return {};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    QByteArray signature(64, '\0');
    size_t length = size_t(signature.size());
    // Ed25519 does its own hashing, so no digest is named and the message goes through in a single
    // call. length enters as the buffer's 64 bytes and returns as the bytes written.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size())) != 1) {
        error = QStringLiteral("signing failed");
        return {};
    }
    signature.resize(qsizetype(length));
    return QString::fromLatin1(signature.toBase64());
}

QString public_key_text(const QByteArray& private_key_pem, QString& error) {
    const private_key key = read_private_key(private_key_pem, error);
    if (!key)
        return {};
    QByteArray raw(32, '\0');
    size_t length = size_t(raw.size());
    if (EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char*>(raw.data()), &length) != 1) {
        error = QStringLiteral("the public key cannot be read");
        return {};
    }
    raw.resize(qsizetype(length));
    // 32 raw bytes become 44 base64 characters.
    return QString::fromLatin1(raw.toBase64());
}

QString sign_text_block(const QString& text, signed_form form, const QByteArray& private_key_pem, QString& error) {
    const QString data = data_block_of(text);
    if (data.isEmpty()) {
        error = QStringLiteral("the text has no line, or a line \"---\" of its own");
        return {};
    }
    // Only the signed form changes for the hall of fame; the block written out below still carries
    // data as it was cut.
    const QString handed_over = form == signed_form::hall_of_fame ? clsOnlineConnection::CrLfToLf(data) : data;
    const QString signature = sign_bytes(signed_bytes(handed_over), private_key_pem, error);
    return signature.isEmpty() ? QString() : make_signed_block(data, signature);
}

QString list_header_lines(const QString& application, const QString& package, const QString& version,
                          const QString& date) {
    return QStringLiteral("#application=") + application + QStringLiteral("\n#package=") + package + QStringLiteral("\n#version=") + version +
           QStringLiteral("\n#date=") + date + QLatin1Char('\n');
}
