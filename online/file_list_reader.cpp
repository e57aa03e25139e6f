// Reading the update's file lists: format 4 (fields between ":") and format 5 (compressed digests, a name
// prefix, hexadecimal sizes).
#include "online/file_list_reader.h"

#include "core/catalogues.h"
#include "core/formats.h"
#include "core/numbers.h"
#include "online/online_connection.h"
#include "online/update_paths.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace {

using oc = clsOnlineConnection;

const QString LF = QStringLiteral("\n");
constexpr qsizetype COMPRESSED_DIGEST = 22;
constexpr qsizetype SHORTEST_FORMAT5_FILE = 25;

QString without_trailing_blanks(const QString& text) {
    qsizetype last = text.size();
    while (last > 0 && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.left(last);
}

QString up_to_last_slash(const QString& address) { return address.left(address.lastIndexOf(QLatin1Char('/')) + 1); }

// A target the list gives relative to the program's folder; a path that would leave it is refused.
bool target_allowed(const QString& target) {
    if (target.isEmpty())
        return true;
    const std::optional<QString> clean = confined_relative_path(target);
    return clean && !clean->isEmpty();
}

// A name prefix becomes part of a file name in the download folder: a plain name only.
bool prefix_allowed(const QString& prefix) {
    return !prefix.contains(QLatin1Char('/')) && !prefix.contains(QLatin1Char('\\')) &&
           !prefix.contains(QLatin1String("..")) && !prefix.contains(QLatin1Char(':')) && !prefix.contains(QChar(0));
}

UpdateFileRecord new_record(const file_list_origin& origin) {
    UpdateFileRecord r;
    r.ProgramIndex = QString::number(origin.program);
    r.PackageName = origin.package_name;
    return r;
}

// Each run downloads into a folder of its own, so that two runs never write or move each other's files.
QString download_folder(const file_list_origin& origin) {
    const QString folder = origin.program_path + QStringLiteral("download\\");
    return origin.run_folder.isEmpty() ? folder : folder + origin.run_folder + QLatin1Char('\\');
}

// A transferred size, optionally followed by "/" and the digest of the archive it is sent as.
void read_transfer(const QString& field, UpdateFileRecord& r, int32_t (*size_of)(const QString&)) {
    QString rest = field;
    const QString size = oc::StripWord(rest, QStringLiteral("/"));
    r.DownloadSize = size.isEmpty() ? 0 : size_of(size);
    if (r.DownloadSize < 1)
        r.DownloadSize = r.TargetSize;
    r.ArchiveMd5 = rest.trimmed();
}

// md5:size:transferred size[/archive md5]:kind:number:target:address (the address may hold ":").
bool read_format4_line(QString line, const file_list_origin& origin, UpdateFileRecord& r) {
    if (line.isEmpty() || line.startsWith(QLatin1Char(':')))
        return false;
    const QString colon = QStringLiteral(":");
    r = new_record(origin);
    r.Md5 = oc::StripWord(line, colon);
    r.TargetSize = list_number(oc::StripWord(line, colon));
    read_transfer(oc::StripWord(line, colon), r, list_number);
    r.Kind = list_number(oc::StripWord(line, colon));
    r.FileNumber = list_number(oc::StripWord(line, colon));
    const QString target = trim_blanks(oc::StripWord(line, colon));
    r.TargetPath = target.isEmpty() ? QString() : origin.program_path + target;
    QString address = without_trailing_blanks(line);
    if (!address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) && !address.contains(QLatin1Char('/')))
        address = up_to_last_slash(origin.list_address) + address;
    r.Url = address;
    r.DownloadPath = download_folder(origin) + oc::GetTempFileName(r.FileNumber);
    return true;
}

// "#key=value": the prefix names the files of format 5; application, package, version and date say whose
// list it is.
void read_header(const QString& line, QString& prefix, file_list_header& header, list_refusal& refused) {
    const QString body = line.mid(1);
    const qsizetype equals = body.indexOf(QLatin1Char('='));
    const QString key = (equals < 0 ? body : body.left(equals)).trimmed().toLower();
    const QString value = equals < 0 ? QString() : body.mid(equals + 1).trimmed();
    if (key == QLatin1String("application"))
        header.application = value;
    else if (key == QLatin1String("package"))
        header.package = value;
    else if (key == QLatin1String("version"))
        header.version = value;
    else if (key == QLatin1String("date"))
        header.date = value;
    if (key != QLatin1String("prefix"))
        return;
    prefix = value;
    if (!prefix_allowed(prefix) && refused == list_refusal::none)
        refused = list_refusal::path;
}

// 22 characters of compressed digest, hexadecimal size[-transferred size][/compressed archive digest], "=",
// number, "|", kind, target.
UpdateFileRecord read_format5_line(const QString& line, const QString& prefix, const file_list_origin& origin) {
    UpdateFileRecord r = new_record(origin);
    r.Md5 = oc::MD5Decompress(line.left(COMPRESSED_DIGEST));
    QString rest = line.mid(COMPRESSED_DIGEST);
    QString sizes = oc::StripWord(rest, QStringLiteral("="));
    // The compressed alphabet holds "-", so the archive's digest is taken off before the sizes are split.
    const QString transfer = oc::StripWord(sizes, QStringLiteral("/"));
    const QString archive = sizes;
    QString size_texts = transfer;
    r.TargetSize = list_hex_size(oc::StripWord(size_texts, QStringLiteral("-")));
    read_transfer(size_texts, r, list_hex_size);
    r.ArchiveMd5 = archive.isEmpty() ? QString() : oc::MD5Decompress(archive.trimmed());
    r.FileNumber = list_number(oc::StripWord(rest, QStringLiteral("|")));
    r.Kind = list_number(rest.left(1));
    const QString target = trim_blanks(rest.mid(1));
    r.TargetPath = target.isEmpty() ? QString() : origin.program_path + target;
    const QString name = format5_name(prefix, r.FileNumber);
    r.Url = up_to_last_slash(origin.list_address) + name;
    r.DownloadPath = download_folder(origin) + name;
    return r;
}

// Why a file of a list makes the list unusable; none when it is fine.
list_refusal refusal_of(const UpdateFileRecord& r, const file_list_origin& origin) {
    if (!target_allowed(r.TargetPath.mid(origin.program_path.size())))
        return list_refusal::path;
    if (r.TargetSize > largest_update_file() || r.DownloadSize > largest_update_file())
        return list_refusal::too_large;
    // An archive is opened only once its own digest has matched, so a packed file must name one.
    if (r.DownloadSize < r.TargetSize && r.ArchiveMd5.size() != 32)
        return list_refusal::unpackable;
    // A file the update would fetch and then leave lying would make a run report as done what it never put in place.
    if (r.Kind != KIND_MOVE && r.Kind != KIND_AT_ONCE && r.Kind != KIND_LATE_MOVE && r.Kind != KIND_LATE_MOVE_START &&
        r.Kind != KIND_START)
        return list_refusal::unknown_kind;
    return list_refusal::none;
}

bool same_entry(const UpdateFileRecord& a, const UpdateFileRecord& b) {
    return a.Md5.compare(b.Md5, Qt::CaseInsensitive) == 0 && a.TargetSize == b.TargetSize &&
           a.DownloadSize == b.DownloadSize && a.ArchiveMd5.compare(b.ArchiveMd5, Qt::CaseInsensitive) == 0 &&
           a.Kind == b.Kind && a.FileNumber == b.FileNumber && a.Url == b.Url;
}

// The file a target names, whatever its separators or letter case: the update finds a name in either case.
QString target_key(const UpdateFileRecord& r, const file_list_origin& origin) {
    const std::optional<QString> clean = confined_relative_path(r.TargetPath.mid(origin.program_path.size()));
    return clean ? clean->toLower() : QString();
}

} // namespace

int32_t list_number(const QString& text) {
    const double v = val_number(text);
    if (!(v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()))
        return 0;
    return int32_t(round_half_even(v));
}

int32_t list_hex_size(const QString& text) {
    int64_t value = 0;
    for (const QChar c : text) {
        const int digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
        if (digit < 0)
            break;
        value = value * 16 + digit;
        if (value > std::numeric_limits<int32_t>::max())
            return 0;
    }
    return int32_t(value);
}

QString format5_name(const QString& prefix, int32_t file_number) {
    return prefix + QStringLiteral("%1").arg(file_number, 7, 10, QLatin1Char('0')) + QStringLiteral(".bin");
}

std::vector<UpdateFileRecord> read_file_list(const QString& data, const file_list_origin& origin,
                                             list_refusal& refused, file_list_header* header) {
    refused = list_refusal::none;
    file_list_header named;
    std::vector<UpdateFileRecord> files;
    QString text = data;
    if (!text.endsWith(LF))
        text += LF;
    QString prefix, ignored_prefix;
    QHash<QString, std::size_t> by_target; // each target's first file
    while (!text.isEmpty()) {
        const QString line = oc::StripWord(text, LF);
        UpdateFileRecord r;
        if (line.startsWith(QLatin1Char('#'))) {
            read_header(line, origin.format == LIST_FORMAT_5 ? prefix : ignored_prefix, named, refused);
            continue;
        }
        if (origin.format == LIST_FORMAT_4) {
            if (!read_format4_line(line, origin, r))
                continue;
        } else if (line.size() < SHORTEST_FORMAT5_FILE || prefix.isEmpty()) {
            continue;
        } else {
            r = read_format5_line(line, prefix, origin);
        }
        if (refused == list_refusal::none)
            refused = refusal_of(r, origin);
        // A target listed twice would be fetched twice and the second move would find its download gone; with
        // other contents the list no longer says which is meant.
        const QString target = r.TargetPath.isEmpty() ? QString() : target_key(r, origin);
        if (!target.isEmpty()) {
            const auto first = by_target.constFind(target);
            if (first != by_target.constEnd()) {
                if (!same_entry(files[*first], r) && refused == list_refusal::none)
                    refused = list_refusal::doubled_target;
                continue;
            }
            by_target.insert(target, files.size());
        }
        files.push_back(r);
    }
    if (header)
        *header = named;
    return files;
}
