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

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

namespace {

const QColor TEXT_COLOUR(232, 236, 240);
const char* const CLOSING_KEYS = "twk_closing_keys";

// The form's keys that no control took: a click into the screen leaves the keys with the form, and its buttons take
// none unless the player chose one.
class closing_keys : public QObject {
public:
    // The form is the parent, so it owns the filter and deletes it; the filter needs no other
    // owner.
    closing_keys(QWidget* form, QAbstractButton* answer) : QObject(form), answer_(answer) {
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Watching the form itself is enough, because Qt passes a key press that a child ignores
        // up to its parent.
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Escape)
            return false;
        // A held key repeats; the repeats do not click, so one long press that closed an earlier
        // screen does not also answer this one.
        if (!key->isAutoRepeat() && answer_ && answer_->isVisible() && answer_->isEnabled())
            answer_->click();
        // Consumed even when the button could not be clicked, so these three keys never go further
        // than the form.
        return true;
    }

private:
    // Becomes null by itself if the button is deleted before the form, which the check before the
    // click relies on.
    QPointer<QAbstractButton> answer_;
};

} // namespace

void load_event_form(QWidget* form, QAbstractButton* answer) {
    load_screen_form(form, FORM_BACK);
    // The property marks a form that already has its filter, so loading it again resizes and
    // places it without adding a second one.
    if (!answer || form->property(CLOSING_KEYS).toBool())
        return;
    form->setProperty(CLOSING_KEYS, true);
    new closing_keys(form, answer);
}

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

// Works on a copy. Each CR LF pair becomes one line feed, so "a\r\nb" shrinks from four characters
// to three; a lone CR stays.
QString label_text(const QString& game_text) {
    QString text = game_text;
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void play_looping(mci_player& control, QWidget* display, const QString& device_type, const QString& path) {
    play_media_file(control, display, device_type, path);
}

// Belongs on the player's `done` signal: looping depends on the notice arriving at the end of each
// run.
void loop_at_end(mci_player& control, int16_t notify_code) { loop_film(control, notify_code); }

QString media_path(const QString& name, const char* extension) {
    return game_path(g_app_path + QStringLiteral("anim2021\\") + name + QLatin1String(extension));
}
