// Fuzz target: the update server's answers on damaged texts. The first line names an element and an
// attribute ("package name"), the rest is the answer: read by the XML reader, cut as a signed text block and
// checked, and taken as a file name of the update. Each result is checked against what must hold of it.
#include "core/codec.h"
#include "core/settings.h"
#include "online/online_connection.h"
#include "online/update_paths.h"
#include "online/update_xml.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool holds) {
    if (!holds)
        std::abort();
}

qsizetype count_matches(const QString& text, const QString& pattern) {
    qsizetype n = 0;
    for (qsizetype at = text.indexOf(pattern); at >= 0; at = text.indexOf(pattern, at + pattern.size()))
        ++n;
    return n;
}

void read_as_xml(const QString& text, const QString& name, const QString& attribute) {
    using ux = clsOnlineUpdateXML;
    QStringList values;
    ux::XML_Parse_Attr_Array(text, name, attribute, values);
    require(values.size() == 1 + count_matches(text, QLatin1Char('<') + name + QLatin1Char(' ')) && values[0].isEmpty());
    QStringList contents;
    ux::XML_Parse_Array(text, name, contents);
    require(!contents.isEmpty() && contents[0].isEmpty());
    const QString absent = QStringLiteral("\x01absent");
    for (int32_t k = -1; k <= 4; ++k) {
        const QString value = ux::XML_Parse(text, name, k, absent);
        if (k >= 1 && k < contents.size())
            require(value == contents[k] || (value == absent && contents[k].isEmpty()));
        else
            require(value == absent);
        const QString attr = ux::XML_Parse_Attr(text, name, attribute, k);
        require(!attr.contains(QLatin1Char('>')) && (k >= 1 || attr.isEmpty()));
        QString key = QStringLiteral("stale");
        ux::XML_Parse_AttrKey(text, key, name, attribute, k);
        require(key != QLatin1String("stale"));
    }
    const QString tag = ux::XML_GetTag(text);
    for (const QChar c : QStringLiteral("\r\n\t/\"\\> "))
        require(!tag.contains(c));
}

void cut_as_signed_block(const QString& text) {
    using oc = clsOnlineConnection;
    QString data, signature;
    oc::CutBlocks(text, QStringLiteral("---"), data, signature);
    for (const QString& part : {data, signature}) {
        require(!part.contains(QLatin1Char('\r')) && !part.contains(QStringLiteral("\n---\n")));
        require(!part.startsWith(QLatin1Char('\n')) && !part.endsWith(QLatin1Char('\n')));
    }
    // No one holds the built-in key's private half: whatever the text, nothing passes.
    oc::VerifySignature(data, signature);
    require(data.isEmpty() && signature.isEmpty());
}

void take_as_file_name(const QString& text) {
    const std::optional<QString> relative = confined_relative_path(QStringLiteral("/game/"), text.left(200));
    if (!relative)
        return;
    require(!relative->startsWith(QLatin1Char('/')) && !relative->contains(QLatin1Char(':')) &&
            !relative->contains(QLatin1Char('\\')));
    for (const QString& part : relative->split(QLatin1Char('/')))
        require(part != QLatin1String("..") && part != QLatin1String(".") && (relative->isEmpty() || !part.isEmpty()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The signature check reads its key from settings of the fuzzer's own.
    static QTemporaryDir settings_folder;
    static const bool settings_set = [] {
        set_settings_file(settings_folder.filePath(QStringLiteral("settings.ini")));
        return true;
    }();
    (void)settings_set;

    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype line_end = input.indexOf('\n');
    const QString names = decode_1252(line_end < 0 ? QByteArray() : input.left(std::min<qsizetype>(line_end, 40)));
    const QString text = decode_1252(line_end < 0 ? input : input.mid(line_end + 1));
    const QString name = names.section(QLatin1Char(' '), 0, 0);
    const QString attribute = names.section(QLatin1Char(' '), 1, 1);

    if (!name.isEmpty())
        read_as_xml(text, name, attribute);
    cut_as_signed_block(text);
    take_as_file_name(text);
    return 0;
}
