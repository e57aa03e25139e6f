/*
 * Writes shell scripts into a temporary folder and reads back what they leave there. The script
 * and arguments() share the form of argv.txt, one argument a line, and ran() takes that file's
 * presence as the sign of a run. Nothing here starts the script: the caller does so between
 * write() and arguments().
 */
#include "sim3d_standin.h"

#include <QFile>

#include <stdexcept>

namespace {
const QString ARGUMENTS_FILE = QStringLiteral("argv.txt");
}

sim3d_standin_folder::sim3d_standin_folder() {
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
}

QString sim3d_standin_folder::folder() const { return dir_.path() + QLatin1Char('/'); }

void sim3d_standin_folder::write(const QString& program, qint64 size, const QString& result, bool runnable) const {
    QByteArray script = "#!/bin/sh\n"
                        "cd \"$(dirname \"$0\")\"\n"
                        "printf '%s\\n' \"$@\" > argv.txt\n";
    if (!result.isEmpty())
        script += "printf '%s' '" + result.toLatin1() + "' > return.dat\n";
    // The padding follows a # and an exit, so the shell never runs it.
    script += "exit 0\n#";
    if (script.size() > size)
        throw std::runtime_error("stand-in larger than its size");
    // One byte is kept for the newline: a script of 120 bytes with a size of 200 gets 79 dots and
    // the newline.
    script += QByteArray(size - script.size() - 1, '.') + '\n';
    write_file(program, script);
    if (runnable)
        QFile::setPermissions(folder() + program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList sim3d_standin_folder::arguments() const {
    QFile file(folder() + ARGUMENTS_FILE);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    // The last newline goes first, or split() would add an empty argument at the end.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

bool sim3d_standin_folder::ran() const { return exists(ARGUMENTS_FILE); }

void sim3d_standin_folder::write_file(const QString& name, const QByteArray& content) const {
    QFile file(folder() + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        throw std::runtime_error("cannot write the stand-in");
}

bool sim3d_standin_folder::exists(const QString& name) const { return QFile::exists(folder() + name); }
