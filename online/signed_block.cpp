// clsOnlineConnection's signed text block: cutting it into data and signature, and checking the signature.
#include "online/online_connection.h"

#include "core/codec.h"
#include "core/settings.h"
#include "online/signed_block.h"
#include "platform/signature.h"

namespace {

// The public key of the game's signed lists (the update server's file lists, the hall of fame delivered with the
// game); its private half is kept by the maintainers who sign them, never here.
const QString DEFAULT_SIGNATURE_KEY = QStringLiteral("hOcrrpz4nzk1NEtvFP6rDIfEFIUayEfZcX654xqVVpU=");

// The text after the first `separator` in `text`; false (text unchanged) when there is none.
bool skip_past(QString& text, const QString& separator) {
    const qsizetype at = text.indexOf(separator);
    if (at < 0)
        return false;
    text = text.mid(at + separator.size());
    return true;
}

} // namespace

QString signature_public_key() {
    return get_setting(QStringLiteral("Twk Update"), QStringLiteral("1"), SIGNATURE_KEY_SETTING, DEFAULT_SIGNATURE_KEY);
}

QByteArray signed_bytes(const QString& block) { return encode_1252(block); }

void clsOnlineConnection::CutBlocks(const QString& InBlock, QString& Seperator, QString& OutBlock1, QString& OutBlock2) {
    QString work = CrLfToLf(InBlock);
    Seperator = QLatin1Char('\n') + Seperator + QLatin1Char('\n');
    OutBlock1.clear();
    OutBlock2.clear();
    if (!skip_past(work, Seperator))
        return;
    const qsizetype second = work.indexOf(Seperator);
    if (second < 0)
        return;
    OutBlock1 = work.left(second);
    work = work.mid(second + Seperator.size());
    const qsizetype third = work.indexOf(Seperator);
    if (third >= 0)
        OutBlock2 = work.left(third);
}

void clsOnlineConnection::CutBlocks(const QString& InBlock, const QString& Seperator, QString& OutBlock1,
                                    QString& OutBlock2) {
    QString separator = Seperator;
    CutBlocks(InBlock, separator, OutBlock1, OutBlock2);
}

void clsOnlineConnection::VerifySignature(QString& Block, QString& Signature) {
    const QString signature = Signature.trimmed();
    Signature.clear();
    // The signature covers the block's own bytes rather than their MD5 digest, which could be matched by a
    // forged block; and a check that cannot run (no key, no settings, no library) refuses the block.
    signature_check verdict = signature_check::cannot_run;
    try {
        verdict = check_signature(signed_bytes(Block), signature, signature_public_key());
    } catch (const settings_error&) {
        verdict = signature_check::cannot_run;
    }
    if (verdict != signature_check::valid)
        Block.clear();
}

QString data_block_of(const QString& text) {
    const QString lines = clsOnlineConnection::CrLfToLf(text);
    if (lines.contains(QStringLiteral("\n---\n")))
        return {};
    return lines.mid(1, lines.size() - 2);
}

QString make_signed_block(const QString& data, const QString& signature) {
    const QString separator = QStringLiteral("---\n");
    return separator + data + QLatin1Char('\n') + separator + signature + QLatin1Char('\n') + separator;
}
