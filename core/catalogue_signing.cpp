// Writing signatures into catalogue files.
#include "core/catalogue_signing.h"

#include "core/catalogues.h"
#include "core/codec.h"

#include <algorithm>

namespace {

// Puts a timestamp and a signature into a catalogue file held as bytes. sign_catalogue decodes the
// bytes, settles which kind of record the text holds, adds missing elements, fills in the digest
// and encodes the text again. The elements must be in place before the digest is taken, because it
// covers the timestamp. All edits go to a decoded copy, and the caller's bytes are replaced only
// after the finished text has passed signature_test, the test the catalogue reader applies.
const QString TIMESTAMP_OPEN = QStringLiteral("<timestamp>");
const QString SIGNATURE_OPEN = QStringLiteral("<signature>");
const QString SIGNATURE_CLOSE = QStringLiteral("</signature>");

// The name must be followed by a closing bracket or a blank, so an element named goods is not
// taken for a good record.
bool holds_records(const QString& text, const QString& tag) {
    return text.contains(QLatin1Char('<') + tag + QLatin1Char('>')) || text.contains(QLatin1Char('<') + tag + QLatin1Char(' '));
}

qsizetype first_record(const QString& text, const QString& tag) {
    const qsizetype plain = text.indexOf(QLatin1Char('<') + tag + QLatin1Char('>'));
    const qsizetype with_attributes = text.indexOf(QLatin1Char('<') + tag + QLatin1Char(' '));
    if (plain < 0)
        return with_attributes;
    // An absent form gives -1, which std::min would pick, so the smaller position is taken only
    // when both forms occur.
    return with_attributes < 0 ? plain : std::min(plain, with_attributes);
}

bool only_blanks(QStringView s) {
    for (QChar c : s)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    return true;
}

// Inserts `lines` (each ended by the file's line end) before the tag at `at`: at the start of its line
// with its indentation when only blanks stand before it there, else right before it.
void insert_before(QString& text, qsizetype at, const QStringList& lines, const QString& eol) {
    // At 0 the search would start from -1, which Qt reads as the last character. Elsewhere a
    // missing line break gives -1 + 1 = 0, the start of the text.
    const qsizetype line_start = at == 0 ? 0 : text.lastIndexOf(QLatin1Char('\n'), at - 1) + 1;
    QString indent;
    // For a tag behind one tab, indent becomes that tab and the insertion moves back one place, so
    // the tag keeps its own indentation below the new lines.
    if (only_blanks(QStringView(text).mid(line_start, at - line_start))) {
        indent = text.mid(line_start, at - line_start);
        at = line_start;
    }
    QString block;
    for (const QString& line : lines)
        block += indent + line + eol;
    text.insert(at, block);
}

// Where elements go in a file without records: before a closing root tag that ends the text, else at the end.
qsizetype end_insertion_point(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace())
        --end;
    if (end > 0 && text[end - 1] == QLatin1Char('>')) {
        const qsizetype close = text.lastIndexOf(QLatin1String("</"), end - 1);
        // A later opening bracket means that something else ends the text, such as a self-closing
        // element.
        if (close >= 0 && text.indexOf(QLatin1Char('<'), close + 1) < 0)
            return close;
    }
    return -1;
}

void add_missing_elements(QString& text, const QString& tag, const QString& timestamp) {
    QStringList lines;
    if (!text.contains(TIMESTAMP_OPEN))
        lines << TIMESTAMP_OPEN + timestamp + QLatin1String("</timestamp>");
    if (!text.contains(SIGNATURE_OPEN))
        lines << SIGNATURE_OPEN + SIGNATURE_CLOSE;
    if (lines.isEmpty())
        return;
    const QString eol = text.contains(QLatin1String("\r\n")) || !text.contains(QLatin1Char('\n')) ? QStringLiteral("\r\n")
                                                                                                 : QStringLiteral("\n");
    qsizetype at = tag.isEmpty() ? -1 : first_record(text, tag);
    if (at < 0)
        at = end_insertion_point(text);
    if (at >= 0) {
        insert_before(text, at, lines, eol);
        return;
    }
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += eol;
    text += lines.join(eol) + eol;
}

} // namespace

QString detect_catalogue_tag(const QString& text, bool& mixed) {
    QString found;
    mixed = false;
    for (const QString& tag : {GOODS_TAG, SHIP_TYPE_TAG, HARBOUR_TAG}) {
        if (!holds_records(text, tag))
            continue;
        if (!found.isEmpty())
            mixed = true;
        found = tag;
    }
    return mixed ? QString() : found;
}

bool sign_catalogue(QByteArray& bytes, const QString& timestamp, QString& error) {
    QString text = decode_1252(bytes);
    bool mixed = false;
    const QString tag = detect_catalogue_tag(text, mixed);
    if (mixed) {
        error = QStringLiteral("records of more than one catalogue in one file");
        return false;
    }
    add_missing_elements(text, tag, timestamp);

    const qsizetype from = text.indexOf(SIGNATURE_OPEN) + SIGNATURE_OPEN.size();
    const qsizetype to = text.indexOf(SIGNATURE_CLOSE, from);
    if (to < 0) {
        error = QStringLiteral("the first <signature> is not closed");
        return false;
    }
    const QString record_tag = tag.isEmpty() ? GOODS_TAG : tag;
    text.replace(from, to - from, catalogue_digest(cut_catalogue(text, record_tag), record_tag));

    // The digest was taken over the old signature contents. If these lie inside a record they are
    // signed too, so writing the digest changes the signed text; cutting it again reveals this.
    if (signature_test(cut_catalogue(text, record_tag), record_tag) != 1) {
        error = QStringLiteral("the first <signature> stands where it changes what it signs (inside a record?)");
        return false;
    }
    bytes = encode_1252(text);
    return true;
}
