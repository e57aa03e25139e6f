// The drive, folder and file lists of the screens that browse saved games (the wizard, the save/load screen).
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;

// Fills the drive box with the roots of the mounted file systems and chooses the one of the program's folder.
void fill_drive_box(QComboBox* drive);
// Shows `path` in the folder list: its ancestors down to it, then its subfolders, each item holding its full
// path (Qt::UserRole); the folder itself is current. Empty, and the list as it was, when the folder cannot
// be read; otherwise its absolute path.
QString fill_folder_list(QListWidget* dir, const QString& path);
// The selected entries of a list, in list order.
QStringList selected_names(const QListWidget* list);
