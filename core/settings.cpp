// The persistent settings on QSettings: one INI file per user, every value in the group "Tidewick".
#include "core/settings.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "core/ini_text.h"
#include "core/settings_lock.h"
#include "platform/file_writes.h"
#include "platform/leftovers.h"
#include "platform/regular_file.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

namespace {

QString& override_path() {
    static QString path;
    return path;
}

uint64_t& change_count() {
    static uint64_t count = 0;
    return count;
}

const QString GROUP = QStringLiteral("Tidewick");

// What the player is told about a settings file kept aside, until a box can show it.
QString& pending_notice() {
    static QString notice;
    return notice;
}

// Where QSettings keeps the user's store on this system, found without opening it: QSettings reads its file
// as it is made, and a FIFO there would block that.
QString store_file() {
    if (!override_path().isEmpty())
        return override_path();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + GROUP +
           QLatin1Char('/') + GROUP + QStringLiteral(".ini");
}

std::unique_ptr<QSettings> make_store() {
    auto store = override_path().isEmpty()
                     ? std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, GROUP, GROUP)
                     : std::make_unique<QSettings>(override_path(), QSettings::IniFormat);
    // The user's own values only, as the game's registry key holds them; no system-wide files behind them.
    store->setFallbacksEnabled(false);
    return store;
}

// The file's new name beside it, with the date and time; false when it cannot be moved.
bool keep_aside(const QString& file, QString& aside) {
    const QString stem = file + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    aside = stem;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = stem + QLatin1Char('-') + QString::number(n);
    return QFile::rename(file, aside);
}

// A file that exists but is no regular file of a sane size (a FIFO would block the read) counts as damaged.
bool unreadable_as_store(const QString& file) {
    const QFileInfo info(file);
    return (info.exists() || info.isSymLink()) && !is_regular_file(file, TEXT_FILE_LIMIT);
}

// Damaged files that could not be moved aside. QSettings keeps what it parsed of a file and reports the damage
// to the first reader only, so they stay refused for the run.
QStringList& refused_files() {
    static QStringList files;
    return files;
}

void tell_pending_notice() {
    if (pending_notice().isEmpty() || !g_hooks.kit.show_warning)
        return;
    const QString notice = pending_notice();
    pending_notice().clear();
    call_hook(g_hooks.kit.show_warning, g_game_title, notice);
}

void note_unwritable_store();
void note_failed_write(qint64 value_bytes);

// Keys of no name ("=value" or " =x" in the file) are lines that hold no setting: the player was told their numbers,
// and the next write leaves them out. Qt offers no way to remove one alone (its remove("") takes the whole group),
// so the store is emptied and every named key set again as read.
void leave_out_nameless_keys(QSettings& store) {
    const QString group = store.group();
    if (!group.isEmpty())
        store.endGroup();
    const QStringList keys = store.allKeys();
    if (!std::all_of(keys.begin(), keys.end(), ini_key_named)) {
        QList<QPair<QString, QVariant>> named;
        for (const QString& key : keys)
            if (ini_key_named(key))
                named.append({key, store.value(key)});
        store.clear();
        for (const auto& [key, value] : named)
            store.setValue(key, value);
    }
    if (!group.isEmpty())
        store.beginGroup(group);
}

// Values Qt cannot read where the game never looks (a damaged variant below a name, "Sub\\Other=@Variant(...)"), as
// the file writes them, by group and key: Qt writes each back as "@Invalid()" whenever it rewrites the file, and the
// value as written is put back after it.
struct written_value {
    QString section;
    QString key;
    QByteArray value;
};

QHash<QString, QList<written_value>>& unreadable_values() {
    static QHash<QString, QList<written_value>> values;
    return values;
}

QList<written_value> values_qt_cannot_read(QSettings& store, const QString& file) {
    QList<written_value> found;
    std::optional<QByteArray> bytes;
    for (const QString& key : store.allKeys()) {
        if (!ini_key_named(key) || store.value(key).isValid())
            continue;
        if (!bytes) {
            QFile read(file);
            bytes = read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
        }
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        written_value v{slash < 0 ? QString() : key.left(slash), slash < 0 ? key : key.mid(slash + 1), {}};
        const std::optional<QByteArray> as_written = ini_value_as_written(*bytes, v.section, v.key);
        if (as_written && *as_written != QByteArrayLiteral("@Invalid()")) {
            v.value = *as_written;
            found << v;
        }
    }
    return found;
}

// How long the putting back waits for a copy of the game that rewrites the file meanwhile.
constexpr int PUT_BACK_LOCK_MS = 2000;

void put_back_values_qt_cannot_read(const QString& file) {
    const QList<written_value> values = unreadable_values().value(file);
    if (values.isEmpty())
        return;
    QLockFile lock(file + QStringLiteral(".lock"));
    QFile read(file);
    if (!lock.tryLock(PUT_BACK_LOCK_MS) || !read.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = read.readAll();
    read.close();
    QByteArray mended = bytes;
    for (const written_value& v : values)
        if (ini_value_as_written(mended, v.section, v.key) == QByteArrayLiteral("@Invalid()"))
            mended = ini_with_value_as_written(mended, v.section, v.key, v.value);
    QSaveFile write(file);
    if (mended != bytes && write.open(QIODevice::WriteOnly) && write.write(mended) == mended.size())
        write.commit();
}

// Qt's remove of "Sub" takes "Sub/Key" and every other key below it too: those are set again as read.
void remove_alone(QSettings& store, const QString& key) {
    QList<QPair<QString, QVariant>> below;
    store.beginGroup(key);
    for (const QString& name : store.allKeys())
        if (ini_key_named(name))
            below.append({key + QLatin1Char('/') + name, store.value(name)});
    store.endGroup();
    store.remove(key);
    for (const auto& [name, value] : below)
        store.setValue(name, value);
}

// Values the game never writes (binary data, a Qt variant, a list of Qt's own, a damaged one) were taken for
// missing without a word, and a later write put them back as Qt had misread them. Each is removed from the file,
// which the next write leaves clean, and the default serves; the player is told once a run which. A file that
// cannot be written keeps them, and the words say so rather than that they were set back.
void reset_values(QSettings& store, const QStringList& keys) {
    if (keys.isEmpty())
        return;
    leave_out_nameless_keys(store);
    for (const QString& key : keys)
        remove_alone(store, key);
    store.sync();
    if (store.status() == QSettings::NoError)
        put_back_values_qt_cannot_read(store_file());
    const bool kept_in_file = store.status() == QSettings::AccessError;
    if (kept_in_file)
        note_failed_write(0);
    static QSet<QString> told;
    QStringList untold;
    for (const QString& key : keys) {
        const QString in_file = store_file() + QChar() + key;
        if (!told.contains(in_file)) {
            told << in_file;
            untold << key;
        }
    }
    if (untold.isEmpty())
        return;
    QString& notice = pending_notice();
    if (!notice.isEmpty())
        notice += QStringLiteral("\n\n");
    const bool one = untold.size() == 1;
    if (kept_in_file)
        notice += (one ? QStringLiteral("The setting %1 in the settings file %2 holds a value the game cannot use. The game "
                                        "uses its default; the file cannot be written, so the value stays in it.")
                       : QStringLiteral("The settings %1 in the settings file %2 hold values the game cannot use. The game "
                                        "uses their defaults; the file cannot be written, so the values stay in it."))
                      .arg(untold.join(QStringLiteral(", ")), QDir::toNativeSeparators(store_file()));
    else
        notice += (one ? QStringLiteral("The setting %1 in the settings file %2 held a value the game cannot use. "
                                        "It was set back to its default.")
                       : QStringLiteral("The settings %1 in the settings file %2 held values the game cannot use. "
                                        "They were set back to their defaults."))
                      .arg(untold.join(QStringLiteral(", ")), QDir::toNativeSeparators(store_file()));
    tell_pending_notice();
}

// Qt reads a value with a comma outside quotes as a list, so a hand-written "PlayerName=Bob, Jr." would be lost
// as a value of the wrong type. It is the text the file's line holds, commas and blanks as written, and the next
// write stores it quoted.
void take_lists_as_texts(QSettings& store) {
    std::optional<QByteArray> file;
    for (const QString& key : store.childKeys()) {
        if (!ini_key_named(store.group() + QLatin1Char('/') + key))
            continue;
        const QVariant value = store.value(key);
        if (value.typeId() != QMetaType::QStringList)
            continue;
        if (!file) {
            QFile read(store_file());
            file = read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
        }
        const std::optional<QString> text = ini_text(*file, GROUP, key);
        store.setValue(key, text ? *text : value.toStringList().join(QStringLiteral(", ")));
    }
}

// The game writes texts only, and none with NUL characters (typed between the letters of a name in a file of
// UTF-8): such a text would be cut short where the game passes it on.
bool value_the_game_writes(const QVariant& value) {
    return value.typeId() == QMetaType::QString && !value.toString().contains(QChar());
}

// A key of no name is no value but a line passed over (and Qt reads none for it, whatever it holds).
QStringList values_of_wrong_type(QSettings& store) {
    QStringList wrong;
    for (const QString& key : store.childKeys())
        if (ini_key_named(store.group() + QLatin1Char('/') + key) && !value_the_game_writes(store.value(key)))
            wrong << key;
    return wrong;
}

// A kill while Qt rewrote the file leaves its new copy beside it under a name of six random letters
// ("Tidewick.ini.AbCdEf"), which nothing else removes, and with it the lock Qt took for the rewrite, naming a
// process that is gone. Names alone cannot tell such a copy from the player's own ("Tidewick.ini.MyCopy"), so the
// first opening in a run removes one only when that lock was left: a regular file of this user with no other link,
// both written and last changed in the moments of the rewrite after the lock's taking. A copy of the game in the
// middle of a rewrite holds the lock and keeps its own, and a leftover the game cannot tell stays.
void remove_rewrite_leftovers(const QString& file) {
    static QStringList cleared;
    if (cleared.contains(file))
        return;
    cleared << file;
    const QFileInfo info(file);
    const QDir folder = info.absoluteDir();
    const QString lock_name = file + QStringLiteral(".lock");
    struct stat lock {};
    if (!folder.exists() || ::lstat(QFile::encodeName(lock_name).constData(), &lock) != 0 || !S_ISREG(lock.st_mode))
        return;
    // Qt takes over a lock whose process is gone, and only such a one.
    QLockFile rewrite(lock_name);
    if (!rewrite.tryLock(0))
        return;
    const QRegularExpression leftover(QStringLiteral("^") + QRegularExpression::escape(info.fileName()) +
                                      QStringLiteral("\\.[A-Za-z]{6}$"));
    const qint64 taken = qint64(lock.st_mtim.tv_sec) * 1'000'000'000LL + lock.st_mtim.tv_nsec;
    remove_leftovers_of_rewrites(folder.absolutePath(), [&](const QString& name) -> std::optional<qint64> {
        if (!leftover.match(name).hasMatch())
            return std::nullopt;
        return taken;
    });
}

// The lines of the settings file Qt passed over, told once a run for each file as it reads: every setting the
// file holds still reads, and the next write leaves out only lines that held none. A group never closed ("[Tidewick"
// and no "]") is no stray line: Qt reads it as that group, and the settings below it as the group's.
void tell_passed_over_lines(const QString& file, const QByteArray& bytes, const QList<int>& lines) {
    static QSet<QByteArray> told;
    const QByteArray said = QFile::encodeName(file) + '\0' + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    if (lines.isEmpty() || told.contains(said))
        return;
    told << said;
    const QMap<int, QString> unclosed = ini_unclosed_sections(bytes);
    QStringList numbers;
    QStringList groups;
    for (const int line : lines) {
        if (const auto group = unclosed.constFind(line); group != unclosed.cend())
            groups << QStringLiteral("Line %1 of the settings file %2 opens the group %3 without its closing bracket. The "
                                     "game read it as that group, with every setting below it; the next change of the "
                                     "settings mends the line.")
                          .arg(QString::number(line), QDir::toNativeSeparators(file), *group);
        else
            numbers << QString::number(line);
    }
    QString& notice = pending_notice();
    const auto add = [&notice](const QString& paragraph) {
        if (!notice.isEmpty())
            notice += QStringLiteral("\n\n");
        notice += paragraph;
    };
    if (!numbers.isEmpty()) {
        const QString last = numbers.takeLast();
        const QString listed = numbers.isEmpty() ? last : numbers.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
        const QString text = numbers.isEmpty()
                                 ? QStringLiteral("Line %1 of the settings file %2 is not a setting. The game passed it over "
                                                  "and read every setting of the file; the next change of the settings "
                                                  "leaves that line out.")
                                 : QStringLiteral("Lines %1 of the settings file %2 are not settings. The game passed them "
                                                  "over and read every setting of the file; the next change of the "
                                                  "settings leaves those lines out.");
        add(text.arg(listed, QDir::toNativeSeparators(file)));
    }
    for (const QString& group : groups)
        add(group);
}

// Qt reports a format error for a byte-order mark (as some editors write one) or for one line that is no setting,
// though it reads every key of the file: the whole file was once set aside for it. It is judged by what was read:
// a file of which some key reads is kept and the lines passed over are told (a key of no name among them, which
// Qt reads without an error); a file with lines that are no settings and no key that reads is damaged. So is a
// file of UTF-16 or UTF-32 text, whose keys Qt reads as junk that the next write would keep in place of the file.
bool read_as_far_as_it_can_be(const QSettings& store, const QString& file) {
    const QStringList keys = store.allKeys();
    const bool all_named = std::all_of(keys.begin(), keys.end(), ini_key_named);
    const bool nul_in_a_key = std::any_of(keys.begin(), keys.end(), [](const QString& key) { return key.contains(QChar()); });
    QFile read(file);
    const QByteArray bytes = read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    // A section's header with text after its "]" Qt reads without an error, and drops that text.
    if (store.status() != QSettings::FormatError && all_named && !nul_in_a_key && ini_passed_over_lines(bytes).isEmpty())
        return true;
    if (!ini_is_narrow_text(bytes))
        return false;
    const QList<int> passed_over = ini_passed_over_lines(bytes);
    if (!passed_over.isEmpty() && std::none_of(keys.begin(), keys.end(), ini_key_named))
        return false;
    tell_passed_over_lines(file, bytes, passed_over);
    return true;
}

// QSettings reads lazily, and only a full read reports a file it cannot parse; the next write would then drop
// the lines it could not parse. A file of which nothing reads is kept aside under a dated name, never shortened,
// and the store starts afresh; the player is told once. When it cannot be moved, the store is refused.
std::unique_ptr<QSettings> open_store(const char* source, const char* description) {
    const QString file = store_file();
    const auto refuse = [&] {
        return settings_error(SETTINGS_SYSTEM_ERROR + SETTINGS_CODE_INVALID_DATA, QString::fromLatin1(source),
                              QString::fromLatin1(description));
    };
    if (refused_files().contains(file))
        throw refuse();
    // A lock left by a copy killed the moment it made it would hold every write of this run for half a minute.
    remove_lock_no_process_holds(file + QStringLiteral(".lock"));
    remove_rewrite_leftovers(file);
    std::unique_ptr<QSettings> store;
    if (!unreadable_as_store(file)) {
        store = make_store();
        store->allKeys();
    }
    if (!store || !read_as_far_as_it_can_be(*store, file)) {
        store.reset();
        QString aside;
        if (!keep_aside(file, aside)) {
            refused_files() << file;
            throw refuse();
        }
        pending_notice() = QStringLiteral("The settings file %1 could not be read. It was kept as %2, and the "
                                          "game starts with fresh settings.")
                               .arg(file, aside);
        store = make_store();
    } else if (store->status() == QSettings::FormatError) {
        // Qt keeps a status once set, and a format error would hide a failed write. A second store shares what
        // the first one read (Qt reads a file again only when it changed) and starts with no error.
        auto read_again = make_store();
        store = std::move(read_again);
    }
    tell_pending_notice();
    const bool read = store->status() == QSettings::NoError;
    if (read)
        unreadable_values()[file] = values_qt_cannot_read(*store, file);
    store->beginGroup(GROUP);
    if (read) {
        take_lists_as_texts(*store);
        reset_values(*store, values_of_wrong_type(*store));
    }
    return store;
}

// Why an existing file cannot be written, found by trying (an immutable file or a read-only disk stop root too,
// whatever the permission bits say): 0 when it can, or is not there.
int file_write_error(const QString& file) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? 0 : errno;
    ::close(fd);
    return 0;
}

QString file_write_words(int error) {
    if (error == EACCES)
        return QStringLiteral("there is no permission to write this file");
    if (error == EPERM)
        return QStringLiteral("the file is locked against changes");
    return file_error_words(error);
}

// Why an existing file cannot be read (another user's, mode 000), found by trying, since root's permission bits
// say nothing: 0 when it can, or is not there.
int file_read_error(const QString& file) {
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? 0 : errno;
    ::close(fd);
    return 0;
}

QString file_read_words(int error) {
    if (error == EACCES || error == EPERM)
        return QStringLiteral("there is no permission to read this file");
    return QString::fromLocal8Bit(std::strerror(error));
}

// Whether `bytes` more fit on the disk of `folder`, found by writing them to a file without a name, which the
// system drops at the close and no kill can leave behind: 0 when they fit, else the system's error number.
int write_room_error(const QString& folder, qint64 bytes) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        struct statvfs disk {};
        if (::statvfs(QFile::encodeName(folder).constData(), &disk) != 0)
            return 0;
        return qint64(disk.f_bavail) * qint64(disk.f_frsize) < bytes ? ENOSPC : 0;
    }
    const QByteArray room(bytes, ' ');
    int error = 0;
    write_fully(fd, room.constData(), room.size(), error);
    ::close(fd);
    return error;
}

// A store that cannot be kept keeps none of the player's choices past the run, and every start asks them again:
// the player is told once a run where and why, instead of a question that keeps coming back. The folder comes
// first, then the file itself (one that cannot be read, immutable, read-only, another user's), then the room on
// the disk when a write failed (`needed` bytes, the rewritten file's). Until a box can show it, the next failed
// call tries again.
void note_store_not_kept(qint64 needed) {
    static QStringList told;
    const QString file = store_file();
    if (told.contains(file) || !g_hooks.kit.show_warning)
        return;
    const QString folder = QFileInfo(file).absolutePath();
    const QString tail = QStringLiteral("Choices made now are not kept, and the game asks for them again at its next start.");
    QString text;
    if (const int error = make_writable_folder(folder); error != 0)
        text = QStringLiteral("The settings cannot be stored in the folder %1: %2. ")
                   .arg(QDir::toNativeSeparators(folder), file_error_words(error));
    else if (const int read_error = file_read_error(file); read_error != 0)
        text = QStringLiteral("The settings cannot be read from the file %1: %2. The game uses its defaults. ")
                   .arg(QDir::toNativeSeparators(file), file_read_words(read_error));
    else if (const int file_error = file_write_error(file); file_error != 0)
        text = QStringLiteral("The settings cannot be stored in the file %1: %2. ")
                   .arg(QDir::toNativeSeparators(file), file_write_words(file_error));
    else if (needed < 0)
        return;
    else if (const int room_error = write_room_error(folder, std::max<qint64>(needed, 1)); room_error != 0)
        text = QStringLiteral("The settings cannot be stored in the folder %1: %2. ")
                   .arg(QDir::toNativeSeparators(folder), file_error_words(room_error));
    else
        text = QStringLiteral("The settings cannot be stored in the file %1: the system refused the write. ")
                   .arg(QDir::toNativeSeparators(file));
    told << file;
    call_hook(g_hooks.kit.show_warning, g_game_title, text + tail);
}

// The store is known not to keep a write it was asked for: the room it needed is the file's with the new value.
void note_failed_write(qint64 value_bytes) {
    note_store_not_kept(QFileInfo(store_file()).size() + value_bytes);
}

void note_unwritable_store() { note_store_not_kept(-1); }

// The game's keys hold blanks and may hold "/" or "\", which QSettings would read as subgroups; they
// are escaped so that every key stays one flat value and reads back exactly.
QString value_name(const QString& key) {
    QString name = key;
    name.replace(QLatin1Char('%'), QLatin1String("%25"));
    name.replace(QLatin1Char('/'), QLatin1String("%2F"));
    name.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return name;
}

// The game trims blanks only, not tabs or line breaks.
bool is_blank_key(const QString& key) {
    for (const QChar c : key)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

// Raises the store's failure, if it has one, with the system code that stands for it.
void check_store(const QSettings& store, const char* source, const char* description) {
    if (store.status() == QSettings::NoError)
        return;
    const int32_t code =
        store.status() == QSettings::FormatError ? SETTINGS_CODE_INVALID_DATA : SETTINGS_CODE_ACCESS_DENIED;
    throw settings_error(SETTINGS_SYSTEM_ERROR + code, QString::fromLatin1(source), QString::fromLatin1(description));
}

// A write that failed stays pending in Qt's cache of the file and fails again at every opening, which marks
// each later store as failed, though what the file held was read before and the choices of this run are held.
// Such a store still reads: the choices already stored, and a save's keys, never hang on a write that did.
bool only_unwritable(const QSettings& store) {
    return store.status() == QSettings::AccessError && file_read_error(store_file()) == 0;
}

// A file that cannot be read (another user's, mode 000): its values are unknown and it is never written over,
// for its other values would be lost. The defaults serve and this run's choices read back.
bool unreadable_store(const QSettings& store) {
    return store.status() == QSettings::AccessError && file_read_error(store_file()) != 0;
}

// The choices of this run the store could not keep, by settings file and value name: they read back until the
// game ends, as the box about the store says, though Qt forgets a write it could not make once no store is open.
QHash<QString, QString>& unstored_choices() {
    static QHash<QString, QString> choices;
    return choices;
}

QString choice_key(const QString& name) { return store_file() + QChar() + name; }

void check_key(const QString& key, const char* source) {
    if (is_blank_key(key))
        throw settings_error(SETTINGS_KEY_EMPTY, QString::fromLatin1(source), QStringLiteral("Key may not be empty"));
}

} // namespace

settings_error::settings_error(int32_t number, const QString& source, const QString& description)
    : std::runtime_error(description.toStdString()), number(number), source(source), description(description) {}

void save_setting(const QString&, const QString&, const QString& key, const QString& value) {
    static const char* const SOURCE = "save_setting";
    ++change_count();
    check_key(key, SOURCE);
    const auto store = open_store(SOURCE, "Could not open/create registry section");
    const QString name = value_name(key);
    if (unreadable_store(*store)) {
        unstored_choices().insert(choice_key(name), value);
        note_unwritable_store();
    }
    // A store that cannot be read is not written over. One that only cannot be written still takes the choice.
    if (!only_unwritable(*store))
        check_store(*store, SOURCE, "Could not open/create registry section");
    if (store->status() == QSettings::NoError)
        leave_out_nameless_keys(*store);
    store->setValue(name, value);
    store->sync();
    if (store->status() == QSettings::NoError)
        put_back_values_qt_cannot_read(store_file());
    if (store->status() == QSettings::AccessError) {
        unstored_choices().insert(choice_key(name), value);
        note_failed_write(qint64(name.toUtf8().size() + value.toUtf8().size()) + 2);
    } else {
        unstored_choices().remove(choice_key(name));
    }
    check_store(*store, SOURCE, "Could not set key value");
}

QString get_setting(const QString&, const QString&, const QString& key, const QString& default_value) {
    static const char* const SOURCE = "get_setting";
    check_key(key, SOURCE);
    const auto store = open_store(SOURCE, "Could not open registry section");
    const bool unreadable = unreadable_store(*store);
    if (unreadable)
        note_unwritable_store();
    else if (!only_unwritable(*store))
        check_store(*store, SOURCE, "Could not open registry section");
    const auto unstored = unstored_choices().constFind(choice_key(value_name(key)));
    if (unstored != unstored_choices().constEnd())
        return *unstored;
    if (unreadable)
        return default_value;
    // A value of another type was reset as the store was opened; one the file still holds (it cannot be written)
    // reads as never written.
    const QVariant value = store->value(value_name(key));
    return value_the_game_writes(value) ? value.toString() : default_value;
}

void reset_setting(const QString& key) {
    ++change_count();
    unstored_choices().remove(choice_key(value_name(key)));
    try {
        const auto store = open_store("reset_setting", "Could not open/create registry section");
        if (store->contains(value_name(key)))
            reset_values(*store, {value_name(key)});
    } catch (const settings_error&) {
        // A store that cannot be read holds nothing to reset.
    }
}

bool setting_switched_on(const QString& key) {
    try {
        return get_setting(QStringLiteral("Twk QZT"), QStringLiteral("1"), key, QStringLiteral("0")) == QLatin1String("1");
    } catch (const settings_error&) {
        return false;
    }
}

void set_settings_file(const QString& path) {
    override_path() = path;
    ++change_count();
}

uint64_t settings_changes() { return change_count(); }

QString settings_file() { return store_file(); }
