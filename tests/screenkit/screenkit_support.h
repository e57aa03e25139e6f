// Helpers of the screen kit tests: a game folder to put pictures in, the English texts, answers given later.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "tests/support/event_steps.h"

#include <functional>

namespace screenkit_test {

// A fresh game folder: g_app_path points at it (ending with "/"); files are made by their game path text.
class game_folder {
public:
    game_folder();
    ~game_folder();
    // A small picture saved as `relative` ("images/x.png"; the format follows the extension).
    void picture(const QString& relative, QSize size = QSize(4, 3));
    void copy_from_data(const QString& relative); // the committed data set's file
    QString path(const QString& relative) const;  // on this system
    QString base() const;                         // g_app_path

private:
    QTemporaryDir dir_;
    QString saved_app_path_;
};

// The committed data set's file on this system.
QString data_file(const QString& relative);
// Loads the committed English language file.
void load_english();
using ::later;
using ::when;
// Pixels of `shot` that differ from `clean` (same size) and lie outside every one of `allowed`.
int differences_outside(const QImage& shot, const QImage& clean, const QList<QRect>& allowed);
// Pixels inside `box` darker than `limit` in every channel: the ink of black text.
int dark_pixels(const QImage& image, const QRect& box, int limit = 90);

} // namespace screenkit_test
