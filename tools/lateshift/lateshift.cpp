// The deferred file mover of the online update: waits until the game has ended, then moves one downloaded
// file into place over a file the game held open, and with a third path starts the moved file.
//
//   lateshift PID FOLDER SOURCE DESTINATION [DESTINATION]
//
// PID is the game's process, FOLDER its program folder; SOURCE and DESTINATION are relative to FOLDER and
// are checked again here: nothing outside FOLDER is moved, replaced or started, and nothing is written
// through a link inside it. The game starts it with these arguments; a player never calls it.
#include "core/globals.h"
#include "online/update_paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <signal.h>

namespace {

int refuse(const char* why) {
    std::fprintf(stderr, "lateshift: %s\n", why);
    return 1;
}

// A path relative to the folder, checked; empty when refused or when it names the folder itself.
QString inside(const QString& folder, const QString& relative) {
    const std::optional<QString> clean = confined_relative_path(relative);
    if (!clean || clean->isEmpty())
        return {};
    return confined_path(folder, *clean);
}

bool process_running(qint64 pid) { return kill(pid_t(pid), 0) == 0 || errno == EPERM; }

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 4 && args.size() != 5)
        return refuse("usage: lateshift PID FOLDER SOURCE DESTINATION [DESTINATION]");
    bool number = false;
    const qint64 pid = args[0].toLongLong(&number);
    const QString folder = args[1];
    if (!number || pid <= 0)
        return refuse("no process to wait for");
    if (!QFileInfo(folder).isAbsolute() || !QFileInfo(folder).isDir())
        return refuse("the program folder does not exist");
    const QString source = inside(folder, args[2]);
    const QString destination = inside(folder, args[3]);
    if (source.isEmpty() || destination.isEmpty())
        return refuse("a path leaves the program folder");
    const bool start = args.size() == 5;
    if (start && args[4] != args[3])
        return refuse("only the moved file may be started");

    while (process_running(pid))
        QThread::msleep(200);

    // The folders on the way are opened as the game opens them: a link among them refuses the move.
    g_app_path = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    if (move_confined(source, destination) != confined_write::done)
        return refuse("the file could not be moved");
    if (!start)
        return 0;
    // A downloaded program arrives without the permission to run.
    if (make_confined_runnable(destination) != confined_write::done)
        return refuse("the moved file could not be made runnable");
    if (!QProcess::startDetached(destination, {}, QFileInfo(destination).absolutePath()))
        return refuse("the moved file could not be started");
    return 0;
}
