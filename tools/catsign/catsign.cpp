// Signs catalogue files in place: writes the right <signature> (and a <timestamp> when there is none),
// keeping every other byte. The salt is the installation's setting, as the game reads it.
//
//   catsign [--timestamp TEXT] FILE...
//
// Sign the data set after changing a catalogue, from the source folder, after a build:
//   build/test/tools/catsign/catsign data/harbors/good/good0.xml data/harbors/town/town0.xml data/ships/ship/ship0.xml
#include "core/catalogue_signing.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

bool sign_file(const QString& path, const QString& timestamp) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot be read\n", qPrintable(path));
        return false;
    }
    const QByteArray original = in.readAll();
    in.close();
    QByteArray bytes = original;
    QString error;
    if (!sign_catalogue(bytes, timestamp, error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
        return false;
    }
    if (bytes == original) {
        std::printf("%s: already signed\n", qPrintable(path));
        return true;
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        std::fprintf(stderr, "%s: cannot be written\n", qPrintable(path));
        return false;
    }
    std::printf("%s: signed\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString timestamp = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    if (args.size() >= 2 && args[0] == QLatin1String("--timestamp")) {
        timestamp = args[1];
        args = args.mid(2);
    }
    if (args.isEmpty() || args[0].startsWith(QLatin1String("--"))) {
        std::fprintf(stderr, "usage: catsign [--timestamp TEXT] FILE...\n");
        return 2;
    }
    bool all_signed = true;
    for (const QString& path : args)
        all_signed = sign_file(path, timestamp) && all_signed;
    return all_signed ? 0 : 1;
}
