// The signed text block as both sides see it: the key the program checks with, and the form the signer writes.
#pragma once

#include <QByteArray>
#include <QString>

// The setting that holds the update server's public key (base64 of its 32 bytes). Its default is built in;
// the key is read where it is checked and never logged or shown.
inline const QString SIGNATURE_KEY_SETTING = QStringLiteral("UpdateSignatureKey");
QString signature_public_key();

// The bytes a signature covers: the text exactly as handed to VerifySignature, in its single-byte form.
// The update lists hand over the data block as cut; the hall of fame hands over CrLfToLf of it.
QByteArray signed_bytes(const QString& block);

// The data block that CutBlocks gives back from a block made of `text`: line ends as LF, empty lines
// dropped, no LF at either end. Empty when `text` holds a separator line of its own (the cut would stop
// there) or no line at all.
QString data_block_of(const QString& text);

// A signed text block: "---", the data, "---", the signature, "---", each on lines of their own (LF).
QString make_signed_block(const QString& data, const QString& signature);
