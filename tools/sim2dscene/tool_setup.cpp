// The scene tools' data folder and scene path.
#include "tool_setup.h"

#include "core/globals.h"
#include "core/paths.h"

#include <QDir>
#include <QFileInfo>

// Makes command-line names absolute paths: g_app_path is the data folder with a slash appended,
// and a scene name not found on disk passes unchanged.
void use_data_folder(const QString& folder) {
    if (!folder.isEmpty())
        set_data_folder(QFileInfo(folder).absoluteFilePath());
    g_app_path = QDir(data_folder()).absolutePath() + QLatin1Char('/');
}

QString scene_argument(const QString& name) {
    const QFileInfo file(name);
    return file.exists() ? file.absoluteFilePath() : name;
}
