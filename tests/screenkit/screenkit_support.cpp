// Helpers of the screen kit tests.
#include "screenkit_support.h"

#include "core/globals.h"
#include "core/language.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The offscreen platform cannot raise a window and says so at every dialog; nothing else is hidden.
QtMessageHandler g_previous_handler = nullptr;
// The text must match exactly; any other message goes on to the handler that was there before.
void quiet_about_raise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message == QLatin1String("This plugin does not support raise()"))
        return;
    // Still null for a message that arrives between the installation and the assignment of its
    // result.
    if (g_previous_handler)
        g_previous_handler(type, context, message);
}
// The variable exists for its initializer, which installs the handler during static
// initialization, before a test runs.
const bool g_quiet = [] {
    g_previous_handler = qInstallMessageHandler(quiet_about_raise);
    return true;
}();

} // namespace

namespace screenkit_test {

// The old path is saved before it is replaced. EXPECT is used because ASSERT returns from the
// function, which a constructor does not allow.
game_folder::game_folder() : saved_app_path_(g_app_path) {
    EXPECT_TRUE(dir_.isValid());
    g_app_path = base();
}

// Nested folders must end in reverse order, or an outdated path is put back.
game_folder::~game_folder() { g_app_path = saved_app_path_; }

QString game_folder::base() const { return dir_.path() + QLatin1Char('/'); }

QString game_folder::path(const QString& relative) const {
    QString p = relative;
    return base() + p.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Parent folders are made first because QImage::save does not create them. A name without a known
// suffix, such as "x", is written as PNG.
void game_folder::picture(const QString& relative, QSize size) {
    const QString file = path(relative);
    QDir().mkpath(QFileInfo(file).path());
    QImage image(size, QImage::Format_RGB888);
    image.fill(Qt::darkCyan);
    const QString suffix = QFileInfo(file).suffix().toLower();
    const char* format = suffix == QLatin1String("jpg") ? "JPG" : suffix == QLatin1String("bmp") ? "BMP" : "PNG";
    EXPECT_TRUE(image.save(file, format)) << file.toStdString();
}

// QFile::copy does not overwrite, so copying the same file twice into one folder fails the test.
void game_folder::copy_from_data(const QString& relative) {
    const QString file = path(relative);
    QDir().mkpath(QFileInfo(file).path());
    EXPECT_TRUE(QFile::copy(data_file(relative), file)) << relative.toStdString();
}

QString data_file(const QString& relative) { return QStringLiteral(TWK_SOURCE_DIR "/data/") + relative; }

void load_english() {
    const QString english = data_file(QStringLiteral("language/lcode0.txt"));
    load_language_texts(english, english);
}

int differences_outside(const QImage& shot, const QImage& clean, const QList<QRect>& allowed) {
    const QImage a = shot.convertToFormat(QImage::Format_RGB32);
    const QImage b = clean.convertToFormat(QImage::Format_RGB32);
    // -1 can never be a count, so a test that expects 0 also fails on unequal sizes.
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) == b.pixel(x, y))
                continue;
            const QPoint at(x, y);
            // With an empty list none_of is true, so every differing pixel counts.
            if (std::none_of(allowed.begin(), allowed.end(), [&](const QRect& r) { return r.contains(at); }))
                ++count;
        }
    return count;
}

// The box is clipped to the image, so a box wholly outside gives 0. At the default limit 89, 89,
// 89 counts, but 90, 0, 0 does not.
int dark_pixels(const QImage& image, const QRect& box, int limit) {
    int count = 0;
    const QRect inside = box.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < limit && c.green() < limit && c.blue() < limit)
                ++count;
        }
    return count;
}

} // namespace screenkit_test
