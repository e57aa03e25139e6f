// The dialog forms' shared base: the session, losing the focus, closing by the frame; and the forms' parts.
#include "screens/kit/game_dialog.h"

#include "core/globals.h"
#include "core/numbers.h"
#include "platform/twips.h"
#include "platform/widgets/input_preview.h"
#include "platform/widgets/modal_later.h"
#include "screenkit/dialog_protocol.h"
#include "screens/kit/front_keys.h"
#include "screens/kit/modal_on_top.h"
#include "screens/kit/named_control.h"
#include "screens/kit/placement.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

const QString DIALOG_FONT = QStringLiteral("MS Sans Serif");
constexpr int DIALOG_TEXT_INSET = 6; // pixels between a box's frame and its text

// A box the game brought up by itself while another program had the keys blocks the game's other windows once the
// player turns back to the game: the keys come to one of its windows, or the player presses on one. That first
// press goes where a press on a window the box blocks goes (nowhere but to the clock's STOP): where the keys follow
// the pointer, or the press comes before the window manager's word of the keys, the main screen behind the box
// would take it.
class block_when_back : public QObject {
public:
    explicit block_when_back(QWidget& box) : QObject(&box), box_(box) {
        setObjectName(QStringLiteral("twk_block_later"));
        send_blocked_keys_to_the_box();
        QCoreApplication::instance()->installEventFilter(this);
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* now) {
            if (now)
                block();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TabletPress:
        case QEvent::TouchBegin:
            break;
        default:
            return false;
        }
        QWindow* window = qobject_cast<QWindow*>(watched);
        QPointF at;
        const auto* mouse = event->type() == QEvent::MouseButtonPress ? static_cast<QMouseEvent*>(event) : nullptr;
        if (window) {
            if (mouse)
                at = mouse->position();
        } else if (auto* widget = qobject_cast<QWidget*>(watched)) {
            window = widget->window()->windowHandle();
            if (mouse)
                at = widget->mapTo(widget->window(), mouse->position());
        }
        if (!window || !box_.isVisible())
            return false;
        for (const QWindow* w = window; w; w = w->transientParent())
            if (w == box_.windowHandle())
                return false;
        block();
        // What a blocked window's press does: the clock's STOP behind a box that holds the clock is still taken.
        if (mouse && mouse->button() == Qt::LeftButton)
            preview_blocked_press(window, at);
        return true;
    }

private:
    // The window the player came back to has the keys by then, and a window the box blocks takes no key: the box
    // asks for them, so that Space and Return answer it at once. A window manager that keeps them on the window it
    // gave them to (its word came later than the box's request) still hands the box every key given there.
    void block() {
        if (done_)
            return;
        done_ = true;
        if (box_.isVisible() && box_.windowHandle()) {
            block_other_windows(*box_.windowHandle());
            box_.raise();
            take_keys_for(box_);
        }
        deleteLater();
    }

    QWidget& box_;
    bool done_ = false;
};

} // namespace

game_dialog::game_dialog(const QString& name, QWidget* parent) : QWidget(parent, Qt::Dialog) { setObjectName(name); }

void game_dialog::take_session(dialog_session& session) { session_ = &session; }

// A form still up when its routine stopped waiting (other code cleared g_dialog_busy) could never be
// answered again; it goes with its session.
void game_dialog::release_session() {
    session_ = nullptr;
    hide();
}

bool game_dialog::awaiting_answer() const { return session_ && !session_->answered; }

void game_dialog::answer(int16_t value) {
    if (!session_)
        return;
    // The game let the event loop run between the answer and the hiding; a dialog raised by an event then
    // would wait for this one to close while this one waits for it, so the form closes at once.
    dialog_session& session = *session_;
    record_answer(session, value);
    hide();
    session_ = nullptr;
    close_dialog(session);
}

void game_dialog::Form_Deactivate() {
    if (!session_ || !isVisible())
        return;
    if (session_->answered) {
        dialog_session& session = *session_;
        hide();
        session_ = nullptr;
        close_dialog(session);
        return;
    }
    hide();
    // The form comes back from the event loop rather than from a pass of it run here: a dialog waiting for
    // its turn inside such a pass would keep this one hidden for ever.
    QTimer::singleShot(0, this, [this] {
        if (awaiting_answer() && !isVisible())
            show_on_top(false);
    });
}

bool game_dialog::close_by_frame() { return false; }

void game_dialog::centre_on(const QRect& area) {
    const QSize size = frameGeometry().size();
    move(area.x() + int(round_half_even((area.width() - size.width()) / 2.0)),
         area.y() + int(round_half_even((area.height() - size.height()) / 2.0)));
}

void game_dialog::show_on_top(bool modal) {
    if (isVisible())
        hide();
    // Qt asks for the keys for a window modal as it is mapped, and so for one that blocks the others as soon as it
    // is: a box the game brings up by itself while the player works in another program leaves the keys there, and
    // blocks the game's other windows once the player turns back to the game.
    delete findChild<QObject*>(QStringLiteral("twk_block_later"), Qt::FindDirectChildrenOnly);
    const bool leave_keys = modal && keys_with_another_program();
    setWindowModality(modal && !leave_keys ? Qt::ApplicationModal : Qt::NonModal);
    if (modal)
        keep_modal_windows_on_top();
    keep_keys_with_front_window();
    show();
    if (leave_keys) {
        setWindowModality(Qt::ApplicationModal);
        new block_when_back(*this);
    }
    raise();
    take_keys_for(*this);
}

// Only a window of the game's own takes the box's place in front: one of another program (another copy of the
// game standing in a box of its own) would be answered by a box that takes the focus back, and the two would
// push each other aside, made again each time.
void game_dialog::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && awaiting_answer())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!isActiveWindow() && QGuiApplication::focusWindow())
                    Form_Deactivate();
            },
            Qt::QueuedConnection);
}

// Closing the window by its frame would leave the caller waiting for ever; a form with an answer of its own
// gives it, the others stay until a button is pressed.
void game_dialog::closeEvent(QCloseEvent* event) {
    if (!awaiting_answer()) {
        QWidget::closeEvent(event);
        return;
    }
    event->ignore();
    close_by_frame();
}

int dialog_pixels(int twips) { return int(round_half_even(twips_to_pixels(twips))); }

void place_in_dialog(QWidget* ctl, const place_row& at) { place_control_inner(ctl, at.x, at.y, at.w, at.h); }

QFont dialog_font(double points) {
    QFont font(DIALOG_FONT);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

QLabel* dialog_text_label(QWidget* parent, const char* name) {
    auto* label = kit_controls::make<QLabel>(parent, name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The text box starts at the picture's frame: the text keeps clear of it.
    label->setContentsMargins(DIALOG_TEXT_INSET, DIALOG_TEXT_INSET, DIALOG_TEXT_INSET, DIALOG_TEXT_INSET);
    return label;
}

bool label_text_fits(const QLabel& label) { return label.heightForWidth(label.width()) <= label.height(); }

QString with_breaks_in_long_words(const QString& text) {
    // Words up to this long fit a line of every dialog whole; a longer one gets a break of no width between its
    // characters, where the line ends when it must.
    constexpr qsizetype LONGEST_WHOLE_WORD = 24;
    const QChar zero_width_space(0x200B);
    QString shown;
    qsizetype word_start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text[i].isSpace())
            continue;
        const QStringView word = QStringView(text).sliced(word_start, i - word_start);
        if (word.size() <= LONGEST_WHOLE_WORD) {
            shown += word;
        } else {
            for (qsizetype k = 0; k < word.size(); ++k) {
                shown += word[k];
                if (k + 1 < word.size() && !word[k].isHighSurrogate() && !word[k + 1].isMark())
                    shown += zero_width_space;
            }
        }
        if (i < text.size())
            shown += text[i];
        word_start = i + 1;
    }
    return shown;
}

QPushButton* dialog_button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel* dialog_background(QWidget* parent) {
    auto* image = kit_controls::make<QLabel>(parent, "Image1");
    image->setGeometry(QRect(QPoint(0, 0), MSGBOX_PICTURE_SIZE));
    image->lower();
    return image;
}

void fit_to_picture(QWidget* form, QLabel* image) {
    load_picture(image, g_app_path + QStringLiteral("\\images\\msgboxh5"));
    const QPixmap picture = image->pixmap();
    if (!picture.isNull())
        image->resize(picture.size());
    form->setFixedSize(image->size());
    image->move(0, 0);
}

QRect dialog_screen_area() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 800, 600);
}
