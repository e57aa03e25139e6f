// Signing text blocks for the online update's file lists and the hall of fame with an Ed25519 private key.
#pragma once

#include <QByteArray>
#include <QString>

// What the signature covers: an update list's data block as cut, or the hall of fame's data block with
// one LF before and after it (CrLfToLf of the block), as each reader hands it to VerifySignature.
enum class signed_form { update_list, hall_of_fame };

// The Ed25519 signature of `bytes` as base64, by the private key of a PEM text (as
// `openssl genpkey -algorithm ed25519` writes it); empty with `error` set when the key is unusable.
QString sign_bytes(const QByteArray& bytes, const QByteArray& private_key_pem, QString& error);

// The public key of a PEM private key as the program's key setting holds it (base64 of 32 bytes).
QString public_key_text(const QByteArray& private_key_pem, QString& error);

// `text` as a whole signed text block; empty with `error` set when it has no line, holds a separator line
// of its own, or the key is unusable.
QString sign_text_block(const QString& text, signed_form form, const QByteArray& private_key_pem, QString& error);

// The header lines an update list's data begins with, so that its signature binds it to whose list it is:
// "#application=", "#package=", "#version=" and "#date=" (YYYY-MM-DD), each ended by LF. The game refuses a
// list without its program's name.
QString list_header_lines(const QString& application, const QString& package, const QString& version,
                          const QString& date);
