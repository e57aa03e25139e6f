// Placing controls on the logical grid and giving them pictures by name.
#include "screens/kit/placement.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "platform/picbuf.h"
#include "platform/twips.h"
#include "platform/widgets/picbuf_widget.h"
#include "screenkit/pictures.h"
#include "screenkit/screen_layout.h"
#include "screens/kit/fresh_clicks.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QTableView>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <unordered_map>

namespace {

int pixels(int32_t twips) { return int(round_half_even(twips_to_pixels(twips))); }

void place(QWidget* ctl, const control_place& at) {
    if (!ctl)
        return;
    ctl->move(pixels(at.left), pixels(at.top));
    const int height = qobject_cast<QComboBox*>(ctl) ? ctl->height() : pixels(at.height);
    ctl->resize(pixels(at.width), height);
}

QPixmap pixmap_of(const picbuf& loader) {
    return loader.has_picture() ? QPixmap::fromImage(loader.picture()) : QPixmap();
}

// A label's picture from a file is given back while the label is hidden and read again when it shows: screens
// are kept for the whole game, and their backgrounds were most of what an hour's game held beyond the world.
// While given back the label holds a stand-in of its own; a picture the game gives the label meanwhile stays.
class file_pictures : public QObject {
public:
    static void keep(QLabel& label, const QString& file) {
        static QPointer<file_pictures> one;
        if (!one)
            one = new file_pictures(qApp);
        auto [at, added] = one->kept_.try_emplace(&label);
        if (added) {
            label.installEventFilter(one);
            connect(&label, &QObject::destroyed, one, [label = &label] { one->kept_.erase(label); });
        }
        at->second = kept_picture{file, label.pixmap().cacheKey(), 0};
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Hide && event->type() != QEvent::Show)
            return false;
        // A label being destroyed is a label no more, and hides on the way.
        auto* label = qobject_cast<QLabel*>(watched);
        const auto at = kept_.find(watched);
        if (!label || at == kept_.end())
            return false;
        kept_picture& k = at->second;
        if (event->type() == QEvent::Hide && k.stand_in_key == 0 && !label->pixmap().isNull() &&
            label->pixmap().cacheKey() == k.shown_key) {
            QPixmap stand_in(1, 1);
            stand_in.fill(Qt::black);
            k.stand_in_key = stand_in.cacheKey();
            label->setPixmap(stand_in);
        } else if (event->type() == QEvent::Show && k.stand_in_key != 0) {
            if (label->pixmap().cacheKey() == k.stand_in_key)
                load_through_loader(k.file, [label](const picbuf& loader) {
                    label->setPixmap(pixmap_of(loader));
                    return true;
                });
            k.stand_in_key = 0;
            k.shown_key = label->pixmap().cacheKey();
        }
        return false;
    }

private:
    using QObject::QObject;
    struct kept_picture {
        QString file;
        qint64 shown_key = 0;    ///< the file's picture as the label shows it
        qint64 stand_in_key = 0; ///< the stand-in while the picture is given back; 0 while shown
    };
    std::unordered_map<const QObject*, kept_picture> kept_;
};

// The control's Picture set from the loader: a picture buffer takes a copy, anything with a pixmap property
// (labels, the game's image controls) a pixmap; false for an object without either.
bool set_control_picture(QObject* ctl, const picbuf& loader, const QString& file) {
    if (auto* buffer = qobject_cast<picbuf_widget*>(ctl)) {
        buffer->buffer().release();
        if (loader.has_picture())
            buffer->buffer().copy_scaled_from(loader);
        note_picture_loaded(buffer);
        return true;
    }
    if (!ctl || ctl->metaObject()->indexOfProperty("pixmap") < 0)
        return false;
    const bool set = ctl->setProperty("pixmap", pixmap_of(loader));
    if (auto* label = qobject_cast<QLabel*>(ctl); label && set && loader.has_picture())
        file_pictures::keep(*label, file);
    if (set && ctl->isWidgetType())
        note_picture_loaded(static_cast<QWidget*>(ctl));
    return set;
}

} // namespace

void place_control(QWidget* ctl, int16_t x, int16_t y, int16_t w, int16_t h) { place(ctl, place_twips(x, y, w, h)); }

void place_on_grid(QWidget* ctl, const control_rect& r) { place_control(ctl, r.x, r.y, r.w, r.h); }

void place_control_inner(QWidget* ctl, int16_t x, int16_t y, int16_t w, int16_t h) {
    place(ctl, place_inner_twips(x, y, w, h));
}

int16_t load_picture(QObject* ctl, const QString& path) {
    const QString file = find_picture_file(path);
    return load_through_loader(file, [ctl, &file](const picbuf& loader) { return set_control_picture(ctl, loader, file); })
               ? 0
               : 1;
}

int16_t load_picture_file(QObject* ctl, const QString& file) {
    const QString path = game_path(file);
    return load_through_loader(path, [ctl, &path](const picbuf& loader) { return set_control_picture(ctl, loader, path); })
               ? -1
               : 0;
}

QFont narrow_type(const QFont& base, double points) {
    QFont f = base;
    f.setStretch(QFont::Condensed);
    f.setPointSizeF(points);
    return f;
}

void use_narrow_type(QWidget* grid, double points) {
    grid->setFont(narrow_type(grid->font(), points));
    // The header does not always take its view's type.
    if (auto* table = qobject_cast<QTableView*>(grid))
        table->horizontalHeader()->setFont(grid->font());
}
