// Drive, folder and file lists shared by the screens that browse saved games.
#include "screens/startup/folder_lists.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QStorageInfo>

namespace {

// The drives of this system: the roots of the mounted file systems that can be read.
QStringList drive_roots() {
    QStringList roots;
    // Volumes that are not ready are left out, and a root reported by two mounts is listed once.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    roots.sort();
    return roots;
}

} // namespace

void fill_drive_box(QComboBox* drive_box) {
    drive_box->clear();
    drive_box->addItems(drive_roots());
    // Both sides are compared in lower case, so a program under "C:/" gives "c:/" and matches the
    // entry "C:/".
    const QString drive = QStorageInfo(QCoreApplication::applicationDirPath()).rootPath().toLower();
    for (int i = 0; i < drive_box->count(); ++i) {
        if (drive_box->itemText(i).toLower().contains(drive)) {
            drive_box->setCurrentIndex(i);
            return;
        }
    }
    // No listed root matched: the program's own root is added, so the box still ends with a drive
    // chosen.
    drive_box->addItem(drive);
    drive_box->setCurrentIndex(drive_box->count() - 1);
}

QString fill_folder_list(QListWidget* list, const QString& path) {
    const QDir dir(path);
    // Tested before the list is cleared, so a folder that cannot be read leaves the old entries
    // standing.
    if (!dir.exists() || !dir.isReadable())
        return {};
    list->clear();
    QStringList chain;
    // Climbs until cdUp fails at the root, putting each parent in front: "/home/games" gives "/",
    // "/home", "/home/games".
    for (QDir up = dir;;) {
        chain.prepend(up.absolutePath());
        if (!up.cdUp())
            break;
    }
    int depth = 0;
    for (const QString& folder : chain) {
        // Two spaces for each level. The root shows its full path because its dirName is empty;
        // "games" at depth 2 gets four spaces.
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + (depth == 0 ? folder : QDir(folder).dirName()), list);
        item->setData(Qt::UserRole, folder);
        ++depth;
    }
    // Chosen before the subfolders are added, while the last row is still the folder itself.
    list->setCurrentRow(list->count() - 1);
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + sub, list);
        item->setData(Qt::UserRole, dir.filePath(sub));
    }
    return dir.absolutePath();
}

QStringList selected_names(const QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            names << list->item(i)->text();
    return names;
}
