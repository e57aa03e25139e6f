// The persistent settings on QSettings: one INI file per user, every value in the group "Tidewick".
#include "core/settings.h"

#include <QSettings>

#include <memory>

namespace {

QString& override_path() {
    static QString path;
    return path;
}

const QString GROUP = QStringLiteral("Tidewick");

std::unique_ptr<QSettings> open_store() {
    std::unique_ptr<QSettings> store;
    if (override_path().isEmpty())
        store = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, GROUP, GROUP);
    else
        store = std::make_unique<QSettings>(override_path(), QSettings::IniFormat);
    store->beginGroup(GROUP);
    return store;
}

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

void check_key(const QString& key, const char* source) {
    if (is_blank_key(key))
        throw settings_error(SETTINGS_KEY_EMPTY, QString::fromLatin1(source), QStringLiteral("Key may not be empty"));
}

} // namespace

settings_error::settings_error(int32_t number, const QString& source, const QString& description)
    : std::runtime_error(description.toStdString()), number(number), source(source), description(description) {}

void save_setting(const QString&, const QString&, const QString& key, const QString& value) {
    static const char* const SOURCE = "save_setting";
    check_key(key, SOURCE);
    const auto store = open_store();
    // A store that cannot be read is not written over: its other values would be lost.
    check_store(*store, SOURCE, "Could not open/create registry section");
    store->setValue(value_name(key), value);
    store->sync();
    check_store(*store, SOURCE, "Could not set key value");
}

QString get_setting(const QString&, const QString&, const QString& key, const QString& default_value) {
    static const char* const SOURCE = "get_setting";
    check_key(key, SOURCE);
    const auto store = open_store();
    check_store(*store, SOURCE, "Could not open registry section");
    const QVariant value = store->value(value_name(key));
    if (!value.isValid())
        return default_value;
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    const int32_t type = value.typeId() == QMetaType::QByteArray ? SETTINGS_TYPE_BINARY : SETTINGS_TYPE_NONE;
    throw settings_error(SETTINGS_SYSTEM_ERROR + type, QString::fromLatin1(SOURCE),
                         QStringLiteral("Registry data not a string"));
}

void set_settings_file(const QString& path) { override_path() = path; }

QString settings_file() { return override_path().isEmpty() ? open_store()->fileName() : override_path(); }
