// Ed25519 checks of signed blocks through OpenSSL.
#include "platform/signature.h"

#include <openssl/evp.h>

#include <memory>

namespace {

// Decodes a base64 key and signature and has OpenSSL verify the message against them.
// check_signature hands its arguments to the function held by checker(), which is openssl_check
// until set_signature_checker swaps it. That function is shared by all callers, so a swap must not
// overlap a running check.
constexpr qsizetype PUBLIC_KEY_BYTES = 32;
constexpr qsizetype SIGNATURE_BYTES = 64;

struct key_deleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct context_deleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// Strict base64 of exactly `size` bytes, or empty.
QByteArray decode_exactly(const QString& text, qsizetype size) {
    QByteArray compact;
    // A character beyond ASCII becomes '!', which is outside the base64 alphabet, so the strict
    // decoder rejects the text. Plain narrowing would turn U+0141 into 0x41, a valid 'A'.
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            compact.append(c.unicode() < 128 ? char(c.unicode()) : '!');
    }
    const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != size)
        return {};
    return decoded.decoded;
}

signature_check openssl_check(const QByteArray& message, const QString& signature, const QString& public_key) {
    const QByteArray key_bytes = decode_exactly(public_key, PUBLIC_KEY_BYTES);
    const QByteArray signature_bytes = decode_exactly(signature, SIGNATURE_BYTES);
    // Both expected sizes are above zero, so an empty result can only mean that decoding failed.
    if (key_bytes.isEmpty() || signature_bytes.isEmpty())
        return signature_check::refused;
    const std::unique_ptr<EVP_PKEY, key_deleter> key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(key_bytes.constData()), size_t(key_bytes.size())));
    const std::unique_ptr<EVP_MD_CTX, context_deleter> context(EVP_MD_CTX_new());
    // The digest argument stays null because Ed25519 does its own hashing; it also takes the
    // message in one call, without separate updates.
    if (!key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return signature_check::cannot_run;
    const int verdict = EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature_bytes.constData()),
                                         size_t(signature_bytes.size()),
                                         reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()));
    if (verdict == 1)
        return signature_check::valid;
    // OpenSSL returns 0 for a signature that does not match; other values besides 1 report an
    // error in the check itself.
    return verdict == 0 ? signature_check::refused : signature_check::cannot_run;
}

signature_checker& checker() {
    static signature_checker current = openssl_check;
    return current;
}

} // namespace

signature_check check_signature(const QByteArray& message, const QString& signature, const QString& public_key) {
    return checker()(message, signature, public_key);
}

void set_signature_checker(signature_checker replacement) {
    // Calling an empty std::function throws, so checker() is never left holding one.
    checker() = replacement ? std::move(replacement) : signature_checker(openssl_check);
}
