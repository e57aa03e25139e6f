// A clean world for the catalogue tests: own settings (the built-in salt), a data folder, captured messages.
#pragma once

#include "core/catalogue_signing.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/paths.h"
#include "core/settings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/qt_print.h"

// The signed fixture world: goods, harbours with layouts, ship types, add-on and edition folders.
inline QString fixture_world() { return QStringLiteral(TWK_FIXTURES "/catalogues/world"); }

inline QByteArray read_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void write_bytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

struct shown_message {
    QString title;
    QString text;
};

class catalogue_test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        set_settings_file(temp.filePath(QStringLiteral("settings.ini")));
        init_game_globals();
        clear_hooks();
        g_hooks.kit.show_warning = [this](const QString& title, const QString& text) { messages.push_back({title, text}); };
        use_folder(fixture_world());
    }
    void TearDown() override {
        clear_hooks();
        init_game_globals();
        set_settings_file({});
        set_data_folder({});
    }

    // Loads from `folder` as the data folder.
    void use_folder(const QString& folder) {
        set_data_folder(folder);
        g_app_path = QDir(folder).absolutePath() + QLatin1Char('/');
    }

    // A copy of the fixture world in the temporary folder, used as the data folder; tests may change it.
    QString use_world_copy() {
        const QString copy = temp.filePath(QStringLiteral("world"));
        QDirIterator it(fixture_world(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = copy + QDir(fixture_world()).relativeFilePath(from).prepend(QLatin1Char('/'));
            QDir().mkpath(QFileInfo(to).path());
            QFile::copy(from, to);
        }
        use_folder(copy);
        return copy;
    }

    // Writes a catalogue text and signs it as catsign does.
    static void write_signed(const QString& path, const QByteArray& text) {
        QByteArray bytes = text;
        QString error;
        ASSERT_TRUE(sign_catalogue(bytes, QStringLiteral("test"), error)) << error.toStdString();
        write_bytes(path, bytes);
    }

    QTemporaryDir temp;
    std::vector<shown_message> messages;
};
