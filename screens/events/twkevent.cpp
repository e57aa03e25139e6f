// The event popup twkevent.
#include "screens/events/twkevent.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/language.h"
#include "platform/event_loop.h"
#include "platform/widgets/mci_player.h"
#include "screenkit/dialog_protocol.h"
#include "screens/events/event_forms.h"
#include "screens/kit/form_size.h"
#include "screens/kit/placement.h"
#include "screens/startup/form_helpers.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr control_rect IMAGE_MAIN{0, 0, 800, 600};
constexpr control_rect PICTURE1{20, 40, 400, 300};
constexpr control_rect LABEL_EVENT{488, 40, 293, 532};
constexpr control_rect COMMAND1{340, 540, 120, 35};
constexpr int TEXT_PIXELS = 13;

} // namespace

// The controls are created before Form_Load, which places them and ties the closing keys to
// Command1. Both connections must also wait until the button and the player exist.
twkevent::twkevent(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("twkevent"));
    Image_main = make_picture_control(this, "Image_main");
    Picture1 = make_control<QWidget>(this, "Picture1");
    Label_event = make_text_label(this, "Label_event", TEXT_PIXELS);
    Command1 = make_control<QPushButton>(this, "Command1");
    MMControl1 = new mci_player(this);
    MMControl1->setObjectName(QStringLiteral("MMControl1"));
    Image_main->lower();
    connect(Command1, &QPushButton::clicked, this, &twkevent::Command1_Click);
    connect(MMControl1, &mci_player::done, this, &twkevent::MMControl1_Done);
    Form_Load();
}

void twkevent::Form_Load() {
    load_event_form(this, Command1);
    do_posevent();
}

// Reads the three event globals anew on each activation, since the popup is kept between events;
// they must be filled before it opens.
void twkevent::Form_Activate() {
    if (skip_activation())
        return;
    Command1->setText(get_text(QStringLiteral("OK")));
    move_to_main_screen(this);
    Label_event->setText(label_text(g_event_text));
    load_picture(Image_main, g_app_path + QStringLiteral("\\images\\") + g_event_picture);
    Image_main->show();
    // An event without a film hides the display window and sends "Stop", because the kept player
    // may still hold the film of an earlier event.
    if (!g_event_video.isEmpty()) {
        Picture1->show();
        playevent(g_event_video);
    } else {
        Picture1->hide();
        MMControl1->command(QStringLiteral("Stop"));
        do_events(2);
    }
}

void twkevent::do_posevent() {
    place_on_grid(Image_main, IMAGE_MAIN);
    place_on_grid(Picture1, PICTURE1);
    place_on_grid(Label_event, LABEL_EVENT);
    place_on_grid(Command1, COMMAND1);
}

// The film runs inside Picture1, which is why Form_Activate shows that window before calling this.
void twkevent::playevent(const QString& name) {
    play_looping(*MMControl1, Picture1, QStringLiteral("AVIVideo"), media_path(name, ".avi"));
}

void twkevent::MMControl1_Done(int16_t notify_code) { loop_at_end(*MMControl1, notify_code); }

// Clearing g_screen_busy releases the day step that waits on it. The film is stopped before the
// popup is hidden, with one pass of the event loop in between.
void twkevent::Command1_Click() {
    g_screen_busy = 0;
    MMControl1->command(QStringLiteral("Stop"));
    do_events();
    hide();
}

void twkevent::closeEvent(QCloseEvent* event) { close_game_form(event); }

twkevent& event_form() { return kept_form<twkevent>(); }

void open_event_form() { open_kept_form<twkevent>(); }
