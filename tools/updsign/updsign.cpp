// Signs a text block for the online update's file lists or the hall of fame, with a private key kept
// outside the game's sources; prints the public key for the game's key setting.
//
//   updsign --key PRIVATE.pem --package NAME --version V --application ID [--date YYYY-MM-DD]
//          [INPUT [OUTPUT]]          an update list, its header naming whose list it is (the date: today)
//   updsign --key PRIVATE.pem --fame [INPUT [OUTPUT]]      the hall of fame
//   updsign --key PRIVATE.pem --public                     the key setting's text for that key
// Input and output are standard input and output by default.
//
// A key pair:  openssl genpkey -algorithm ed25519 -out PRIVATE.pem
#include "core/codec.h"
#include "tools/updsign/block_signing.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

int usage() {
    std::fprintf(stderr, "usage: updsign --key PRIVATE.pem --package NAME --version V --application ID\n"
                         "               [--date YYYY-MM-DD] [INPUT [OUTPUT]]\n"
                         "       updsign --key PRIVATE.pem --fame [INPUT [OUTPUT]]\n"
                         "       updsign --key PRIVATE.pem --public\n");
    return 2;
}

bool read_all(const QString& path, QByteArray& bytes) {
    QFile file(path);
    const bool opened = path.isEmpty() ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly);
    if (!opened)
        return false;
    bytes = file.readAll();
    return true;
}

bool write_all(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty())
        return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size()) &&
               std::fflush(stdout) == 0;
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString key_file;
    bool fame = false;
    bool public_key = false;
    QStringList files;
    QString application, package, version;
    QString date = QDate::currentDate().toString(Qt::ISODate);
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const bool has_value = i + 1 < args.size();
        if (args[i] == QLatin1String("--key") && has_value)
            key_file = args[++i];
        else if (args[i] == QLatin1String("--application") && has_value)
            application = args[++i];
        else if (args[i] == QLatin1String("--package") && has_value)
            package = args[++i];
        else if (args[i] == QLatin1String("--version") && has_value)
            version = args[++i];
        else if (args[i] == QLatin1String("--date") && has_value)
            date = args[++i];
        else if (args[i] == QLatin1String("--fame"))
            fame = true;
        else if (args[i] == QLatin1String("--public"))
            public_key = true;
        else if (args[i].startsWith(QLatin1String("--")))
            return usage();
        else
            files << args[i];
    }
    const bool list = !fame && !public_key;
    if (key_file.isEmpty() || files.size() > 2 || (public_key && (fame || !files.isEmpty())) ||
        (list && (application.isEmpty() || package.isEmpty() || version.isEmpty() ||
                  !QDate::fromString(date, Qt::ISODate).isValid())) ||
        (!list && !(package + version + application).isEmpty()))
        return usage();

    QByteArray key;
    if (!read_all(key_file, key)) {
        std::fprintf(stderr, "updsign: %s cannot be read\n", qPrintable(key_file));
        return 1;
    }
    QString error;
    if (public_key) {
        const QString text = public_key_text(key, error);
        if (text.isEmpty()) {
            std::fprintf(stderr, "updsign: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("%s\n", qPrintable(text));
        return 0;
    }

    QByteArray input;
    if (!read_all(files.value(0), input)) {
        std::fprintf(stderr, "updsign: %s cannot be read\n", qPrintable(files.value(0)));
        return 1;
    }
    const signed_form form = fame ? signed_form::hall_of_fame : signed_form::update_list;
    const QString text = list ? list_header_lines(application, package, version, date) + decode_1252(input)
                              : decode_1252(input);
    const QString block = sign_text_block(text, form, key, error);
    if (block.isEmpty()) {
        std::fprintf(stderr, "updsign: %s\n", qPrintable(error));
        return 1;
    }
    if (!write_all(files.value(1), encode_1252(block))) {
        std::fprintf(stderr, "updsign: %s cannot be written\n", qPrintable(files.value(1)));
        return 1;
    }
    return 0;
}
