// A clean world with a data folder of its own for the start-up's tests: files are written into it on demand.
#pragma once

#include "core/globals.h"
#include "core/hooks.h"
#include "core/paths.h"
#include "core/settings.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class startup_world : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        saved_folder_ = data_folder();
        init_game_globals();
        clear_hooks();
        set_data_folder(dir.path());
        g_app_path = dir.path() + QLatin1Char('/');
        set_settings_file(dir.filePath(QStringLiteral("settings.ini")));
    }
    void TearDown() override {
        set_settings_file({});
        set_data_folder(saved_folder_);
        clear_hooks();
        init_game_globals();
    }

    // Writes a file under the data folder; `relative` uses "/" separators.
    void write(const QString& relative, const QByteArray& contents = QByteArray("x"));

    QTemporaryDir dir;

private:
    QString saved_folder_;
};

// A language file of the current format with the given title and one key.
QByteArray language_file_text(const QString& title, const QString& key = QStringLiteral("hello"),
                              const QString& text = QStringLiteral("Hello"));
