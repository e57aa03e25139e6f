// The hall of fame screen twkfame.
#include "screens/online/twkfame.h"

#include "core/globals.h"
#include "core/hooks.h"
#include "platform/event_loop.h"
#include "screenkit/dialog_protocol.h"
#include "screens/kit/form_size.h"
#include "screens/kit/named_control.h"
#include "screens/kit/placement.h"
#include "screens/main/twkmain.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

// Draws a list of names in two columns over a background picture and turns its pages with labels
// that act as buttons. The constructor builds and places everything through Form_Load, with a
// first silent read; Form_Activate reads the file again and reports problems. eventFilter turns
// mouse events on the labels into the imgButton handlers, which change fame_page_start or leave
// for the main screen. show_fame_page fills the rows from fame_names and fame_page_start, so it
// must follow a change to either.
const QColor FORM_BACK(18, 28, 58);
const QColor COUNT_FORE(214, 196, 150);
const QColor NAME_FORE(236, 240, 242);
constexpr control_rect Image_main_rect{0, 0, 800, 600};
// Entries 3 to 5 repeat the places of 0 to 2, so that a pressed picture exactly covers its button.
// BUTTON_PICTURES keeps the same order, and the handlers rely on the offset of 3.
constexpr std::array<control_rect, 6> BUTTON_RECTS = {{{334, 543, 133, 48},
                                                       {490, 543, 140, 38},
                                                       {171, 543, 140, 38},
                                                       {334, 543, 133, 48},
                                                       {490, 543, 140, 38},
                                                       {171, 543, 140, 38}}};
const std::array<const char*, 6> BUTTON_PICTURES = {"exit", "next", "prev", "exit-dn", "next-dn", "prev-dn"};
constexpr int COLUMN_ROWS = 25;
constexpr int ROW_STEP = 15;

QLabel* row_label(QWidget* parent, const QString& name, const QColor& fore, Qt::Alignment alignment) {
    auto* l = kit_controls::make<QLabel>(parent, name);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, fore);
    l->setPalette(p);
    l->setAlignment(alignment | Qt::AlignVCenter);
    return l;
}

// Rows fill the left column first. Row 24 has its top at 108 + 15 * 24 = 468; row 25 starts the
// right column at 108 again.
control_rect count_rect(int r) {
    return r < COLUMN_ROWS ? control_rect{149, int16_t(108 + ROW_STEP * r), 25, 16}
                           : control_rect{420, int16_t(108 + ROW_STEP * (r - COLUMN_ROWS)), 25, 16};
}

control_rect name_rect(int r) {
    return r < COLUMN_ROWS ? control_rect{175, int16_t(108 + ROW_STEP * r), 200, 16}
                           : control_rect{446, int16_t(108 + ROW_STEP * (r - COLUMN_ROWS)), 200, 16};
}

} // namespace

twkfame::twkfame(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("twkfame"));
    Image_main = kit_controls::make<QLabel>(this, "Image_main");
    Image_main->setScaledContents(true);
    for (std::size_t i = 0; i < imgButton.size(); ++i) {
        imgButton[i] = kit_controls::make<QLabel>(this, QStringLiteral("imgButton(%1)").arg(i));
        imgButton[i]->setScaledContents(true);
        // A QLabel has no clicked signal, so the mouse events are caught by this screen's
        // eventFilter.
        imgButton[i]->installEventFilter(this);
    }
    for (int r = 0; r < FAME_PAGE_ROWS; ++r) {
        lblCount.at(std::size_t(r)) = row_label(this, QStringLiteral("lblCount(%1)").arg(r), COUNT_FORE, Qt::AlignRight);
        // The count's column ends where the name's begins: a gap keeps "1" and the name apart.
        lblCount.at(std::size_t(r))->setContentsMargins(0, 0, 5, 0);
        lblName.at(std::size_t(r)) = row_label(this, QStringLiteral("lblName(%1)").arg(r), NAME_FORE, Qt::AlignLeft);
    }
    Form_Load();
}

void twkfame::place_controls() {
    place_on_grid(Image_main, Image_main_rect);
    for (std::size_t i = 0; i < imgButton.size(); ++i)
        place_on_grid(imgButton[i], BUTTON_RECTS.at(i));
    for (int r = 0; r < FAME_PAGE_ROWS; ++r) {
        place_on_grid(lblCount.at(std::size_t(r)), count_rect(r));
        place_on_grid(lblName.at(std::size_t(r)), name_rect(r));
        lblCount.at(std::size_t(r))->raise();
        lblName.at(std::size_t(r))->raise();
    }
    // Sends the background beneath its siblings, the buttons included, which were not raised
    // above.
    Image_main->lower();
}

void twkfame::Form_Load() {
    fame_names = fame_list();
    load_screen_form(this, FORM_BACK);
    setWindowTitle(g_game_title);
    place_controls();
    // A result other than -1 means the large picture did not load, and the smaller one is tried.
    if (load_picture_file(Image_main, g_app_path + QStringLiteral("images\\hires\\fame.png")) != -1)
        load_picture_file(Image_main, g_app_path + QStringLiteral("images\\fame.jpg"));
    for (std::size_t i = 0; i < imgButton.size(); ++i)
        load_picture(imgButton[i], g_app_path + QStringLiteral("images\\btn_hof\\") + QLatin1String(BUTTON_PICTURES.at(i)));
    // The pressed pictures stay hidden until imgButton_MouseDown shows one.
    for (std::size_t i = 3; i < imgButton.size(); ++i)
        imgButton[i]->hide();
    // The activation that follows every showing reads the file again and says what is wrong with it; saying
    // it here as well would show each message twice on the first visit.
    reload_list(false);
}

void twkfame::Form_Activate() {
    // A skipped activation leaves the list, the page and the window's place as they were.
    if (skip_activation())
        return;
    move_to_main_screen(this);
    reload_list();
}

void twkfame::reload_list(bool with_messages) {
    // Replaces the old list whatever the outcome; the outcome travels inside the new one and picks
    // the message below.
    fame_names = read_fame_file(fame_file());
    const QString message = fame_message(fame_names.outcome);
    if (with_messages && !message.isEmpty()) {
        switch (fame_names.outcome) {
        case fame_outcome::missing:
        case fame_outcome::not_a_file:
        case fame_outcome::too_large:
        case fame_outcome::no_access:
            call_hook(g_hooks.kit.show_message, QStringLiteral("twkmain"), message);
            break;
        case fame_outcome::modified:
            // The list stays empty; ending the program over a changed file would lose the running game.
            call_hook(g_hooks.kit.show_message, objectName(), message);
            break;
        default:
            call_hook(g_hooks.kit.show_warning, g_game_title, message);
            break;
        }
    }
    // Back to the first page, since the new list may be shorter than the old position. The rows
    // are redrawn after a failed read too, so that names from the earlier read do not stay on
    // screen.
    fame_page_start = 1;
    show_fame_page();
}

void twkfame::show_fame_page() {
    const auto rows = fame_page(fame_names, fame_page_start);
    // Each of the page's labels is written, so a short page leaves no text from the one before.
    for (int r = 0; r < FAME_PAGE_ROWS; ++r) {
        lblCount.at(std::size_t(r))->setText(rows.at(std::size_t(r)).count);
        lblName.at(std::size_t(r))->setText(rows.at(std::size_t(r)).name);
    }
}

void twkfame::imgButton_MouseDown(int index) {
    // Buttons 3 to 5 are already the pressed pictures and need nothing. Pressing 1 shows 4, raised
    // because both have the same place.
    if (index >= 0 && index <= 2) {
        imgButton.at(std::size_t(index + 3))->show();
        imgButton.at(std::size_t(index + 3))->raise();
    }
}

// Qt sends the second press of a quick pair as a double click; without this the button would not
// look pressed then.
void twkfame::imgButton_DblClick(int index) { imgButton_MouseDown(index); }

void twkfame::imgButton_MouseUp(int index, int x, int y) {
    if (index < 0 || index >= int(imgButton.size()))
        return;
    // Done before the pointer is tested, so that a release outside also restores the button. Both
    // 1 and 4 give 4 here.
    imgButton.at(std::size_t(index % 3 + 3))->hide();
    const QLabel* button = imgButton.at(std::size_t(index));
    // Dragging off the button before letting go cancels the click.
    if (x < 0 || x > button->width() || y < 0 || y > button->height())
        return;
    switch (index % 3) {
    case 0:
        // The main screen comes up and pending events are handled before this one hides, so that
        // it is there when this one goes.
        show_main_screen();
        do_events();
        hide();
        break;
    case 1:
        // The helper gets the list's last position along with the current start, and the page is
        // redrawn from its answer.
        fame_page_start = fame_next_page(fame_page_start, fame_names.last());
        show_fame_page();
        break;
    default:
        fame_page_start = fame_previous_page(fame_page_start, fame_names.last());
        show_fame_page();
        break;
    }
}

bool twkfame::eventFilter(QObject* watched, QEvent* event) {
    const auto at = std::find(imgButton.begin(), imgButton.end(), watched);
    if (at == imgButton.end())
        return QWidget::eventFilter(watched, event);
    const int index = int(at - imgButton.begin());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        imgButton_MouseDown(index);
        return true;
    case QEvent::MouseButtonDblClick:
        imgButton_DblClick(index);
        return true;
    case QEvent::MouseButtonRelease: {
        // Relative to the label that took the press. Qt keeps sending the mouse there until the
        // release, so the values can be negative or beyond its size.
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        imgButton_MouseUp(index, p.x(), p.y());
        return true;
    }
    default:
        // Other events, painting among them, must go on to the label, or it would not be drawn.
        return QWidget::eventFilter(watched, event);
    }
}

void twkfame::closeEvent(QCloseEvent* event) { close_game_form(event); }

twkfame& fame_form() { return kept_form<twkfame>(); }

// install_online_screens places this function in g_navigation.show_twkfame.
void open_hall_of_fame() { open_kept_form<twkfame>(); }
