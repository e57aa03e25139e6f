// Placing controls on the logical grid and giving them pictures by name.
#include "screens/kit/placement.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "platform/picbuf.h"
#include "platform/twips.h"
#include "platform/widgets/picbuf_widget.h"
#include "screenkit/pictures.h"
#include "screenkit/screen_layout.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

namespace {

int pixels(int32_t twips) { return int(round_half_even(twips_to_pixels(twips))); }

void place(QWidget* ctl, const control_place& at) {
    if (!ctl)
        return;
    ctl->move(pixels(at.left), pixels(at.top));
    const int height = qobject_cast<QComboBox*>(ctl) ? ctl->height() : pixels(at.height);
    ctl->resize(pixels(at.width), height);
}

// The control's Picture set from the loader: a picture buffer takes a copy, anything with a pixmap property
// (labels, the game's image controls) a pixmap; false for an object without either.
bool set_control_picture(QObject* ctl, const picbuf& loader) {
    if (auto* buffer = qobject_cast<picbuf_widget*>(ctl)) {
        buffer->buffer().release();
        if (loader.has_picture())
            buffer->buffer().copy_scaled_from(loader);
        return true;
    }
    if (!ctl || ctl->metaObject()->indexOfProperty("pixmap") < 0)
        return false;
    const QPixmap pixmap = loader.has_picture() ? QPixmap::fromImage(loader.picture()) : QPixmap();
    return ctl->setProperty("pixmap", pixmap);
}

} // namespace

void place_control(QWidget* ctl, int16_t x, int16_t y, int16_t w, int16_t h) { place(ctl, place_twips(x, y, w, h)); }

void place_on_grid(QWidget* ctl, const control_rect& r) { place_control(ctl, r.x, r.y, r.w, r.h); }

void place_control_inner(QWidget* ctl, int16_t x, int16_t y, int16_t w, int16_t h) {
    place(ctl, place_inner_twips(x, y, w, h));
}

int16_t load_picture(QObject* ctl, const QString& path) {
    const QString file = find_picture_file(path);
    return load_through_loader(file, [ctl](const picbuf& loader) { return set_control_picture(ctl, loader); }) ? 0 : 1;
}

int16_t load_picture_file(QObject* ctl, const QString& file) {
    return load_through_loader(game_path(file),
                               [ctl](const picbuf& loader) { return set_control_picture(ctl, loader); })
               ? -1
               : 0;
}
