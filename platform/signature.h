// The signature library: whether a block was signed by the holder of a public key (Ed25519 through OpenSSL).
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// How a check came out. Only `valid` accepts a block: a check that could not run refuses it too.
enum class signature_check { valid, refused, cannot_run };

// Whether `signature` (base64 of 64 bytes; blanks, tabs and line ends anywhere are ignored) is the Ed25519
// signature of `message` by `public_key` (base64 of 32 bytes). A malformed signature or key is a refusal.
signature_check check_signature(const QByteArray& message, const QString& signature, const QString& public_key);

// Tests put a check of their own in place of OpenSSL's (a library that cannot be loaded answers
// cannot_run); an empty function puts OpenSSL's back.
using signature_checker =
    std::function<signature_check(const QByteArray& message, const QString& signature, const QString& public_key)>;
void set_signature_checker(signature_checker checker);
