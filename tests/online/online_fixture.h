// The online update's tests: a program folder of their own, their own settings, recorded warnings and
// starts, test keys made on the spot, and RAR archives written here.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// An Ed25519 key pair: the private key as PEM text, the public one as the game's key setting holds it.
struct test_key {
    QByteArray private_pem;
    QString public_text;
};
test_key make_test_key();

// A RAR (version 4) archive whose files are stored uncompressed, in the given order.
QByteArray stored_rar(const std::vector<std::pair<QString, QByteArray>>& files);

class online_test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file under the program folder (its path with "/"), written with `bytes`.
    QString write(const QString& relative, const QByteArray& bytes);
    QByteArray read(const QString& relative) const;
    QString path(const QString& relative) const { return program + relative; }

    QTemporaryDir folder;
    QString program;              ///< g_app_path: the program folder, ending in "/"
    QStringList warnings;         ///< "title: text" of every warning box
    QList<QStringList> started;   ///< program and arguments of every start
    bool start_works = true;
};
