// A clean world with a data folder of its own for the start-up's tests.
#include "tests/startup/startup_fixture.h"

#include "core/codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void startup_world::write(const QString& relative, const QByteArray& contents) {
    const QString path = dir.filePath(relative);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

QByteArray language_file_text(const QString& title, const QString& key, const QString& text) {
    return encode_1252(title + QStringLiteral("\r\n102\r\n# Contributor = tests\r\n") + key + QStringLiteral("\r\n1\r\n") +
                       text + QStringLiteral("\r\n"));
}
