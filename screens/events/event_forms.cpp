// What the event screens share.
#include "screens/events/event_forms.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/paths.h"
#include "platform/event_loop.h"
#include "screens/kit/films.h"
#include "screens/kit/form_size.h"
#include "platform/widgets/mci_player.h"
#include "screens/kit/form_size.h"
#include "screens/startup/form_helpers.h"

#include <QLabel>

namespace {
const QColor TEXT_COLOUR(232, 236, 240);
} // namespace

void load_event_form(QWidget* form) { load_screen_form(form, FORM_BACK); }

QLabel* make_picture_control(QWidget* form, const char* name) {
    auto* image = make_control<QLabel>(form, name);
    image->setScaledContents(true);
    return image;
}

QLabel* make_text_label(QWidget* form, const char* name, int pixels) {
    auto* label = make_control<QLabel>(form, name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, TEXT_COLOUR);
    label->setPalette(p);
    return label;
}

QString label_text(const QString& game_text) {
    QString text = game_text;
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void play_looping(mci_player& control, QWidget* display, const QString& device_type, const QString& path) {
    play_media_file(control, display, device_type, path);
}

void loop_at_end(mci_player& control, int16_t notify_code) { loop_film(control, notify_code); }

QString media_path(const QString& name, const char* extension) {
    return game_path(g_app_path + QStringLiteral("anim2021\\") + name + QLatin1String(extension));
}
