// Places, colours, captions and the busy pointer of the new-game forms.
#include "screens/startup/form_helpers.h"

#include "core/globals.h"
#include "core/language.h"
#include "core/numbers.h"
#include "screens/kit/placement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr int FORM_FONT_PIXELS = 11;
} // namespace

void place_inner(QWidget* control, const control_rect& r) { place_control_inner(control, r.x, r.y, r.w, r.h); }

void place_frame(QWidget* frame, int16_t x, int16_t y, int32_t width_twips, int32_t height_twips) {
    // At 15 twips to the pixel, 10815 x 3615 twips become 721 x 241 pixels. The division is done
    // in double so that to_integer does the rounding, not an integer division.
    place_control(frame, x, y, to_integer(double(width_twips) / g_twips_per_pixel_x),
                  to_integer(double(height_twips) / g_twips_per_pixel_y));
}

void set_back_colour(QWidget* w, const QColor& back) {
    QPalette p = w->palette();
    // Both roles are set because some controls paint their ground from Window and others from
    // Button. Without the auto fill below, a plain child widget would not paint its Window colour.
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Button, back);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void use_form_font(QWidget* form) {
    QFont f(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the text the same height whatever the screen's resolution in dots per
    // inch.
    f.setPixelSize(FORM_FONT_PIXELS);
    form->setFont(f);
}

void set_caption(QWidget* control, const QString& text) {
    // Check boxes and option buttons are QAbstractButtons too, so they take the first branch. A
    // control of another kind, or null, is left alone.
    if (auto* b = qobject_cast<QAbstractButton*>(control))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(control))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(control))
        g->setTitle(text);
    else if (auto* e = qobject_cast<QLineEdit*>(control))
        e->setText(text);
}

void set_caption_key(QWidget* control, const char* key) { set_caption(control, get_text(QString::fromLatin1(key))); }

