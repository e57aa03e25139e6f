// Stand-ins for the external 3D simulators: shell scripts of an exact size that record their arguments and
// leave a result file, as the real programs would.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>

// A folder of its own that stands in for a simulator's install folder.
class sim3d_standin_folder {
public:
    sim3d_standin_folder();
    // The folder as the game's settings hold it: ending with a separator.
    QString folder() const;
    // Writes `program` of exactly `size` bytes: when run it records its arguments, one a line, and writes `result`
    // into return.dat (no file when `result` is empty). Not executable when `runnable` is false.
    void write(const QString& program, qint64 size, const QString& result = QString(), bool runnable = true) const;
    // The arguments of the last run; empty when the program did not run.
    QStringList arguments() const;
    bool ran() const;
    // A file of the folder (return.dat, a stale result) written as it stands.
    void write_file(const QString& name, const QByteArray& content) const;
    bool exists(const QString& name) const;

private:
    QTemporaryDir dir_;
};
