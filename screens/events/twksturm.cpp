// The storm dialog twksturm.
#include "screens/events/twksturm.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/language.h"
#include "events/storm_report.h"
#include "harbour/freight_columns.h"
#include "platform/event_loop.h"
#include "platform/widgets/grid_view.h"
#include "platform/widgets/mci_player.h"
#include "screenkit/dialog_protocol.h"
#include "screens/events/event_forms.h"
#include "screens/kit/form_size.h"
#include "screens/kit/placement.h"
#include "screens/startup/form_helpers.h"
#include "simulation/log_texts.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr control_rect IMAGE_MAIN{0, 0, 800, 600};
constexpr control_rect PICTURE1{53, 30, 700, 300};
constexpr control_rect LABEL_EVENT{20, 332, 320, 420};
// Overlaps the label on purpose: the label reaches from x 20 to 340 and the grid starts at 260, so
// they share 80 units. The constructor therefore raises the grid.
constexpr control_rect VSFLEXGRID1{260, 372, 493, 123};
constexpr double CARGO_GRID_POINTS = 7.5; // the penalty column reads whole
constexpr control_rect COMMAND_DURCH{320, 540, 120, 35};
constexpr control_rect COMMAND_UMFAHREN{660, 540, 120, 35};
// The report and the fuel text fill the label down to the form's foot; the grid covers its right part.
constexpr int TEXT_PIXELS = 11;

const QString STORM_BACKGROUND = QStringLiteral("\\images\\sturm");
const QString SOUND_SUFFIX = QStringLiteral("b2");

QString cargo_number(double value, const char* pattern) { return format_value(value, QString::fromLatin1(pattern)); }

} // namespace

// Two players are needed because the film and its sound are separate files that run and loop at
// the same time.
twksturm::twksturm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("twksturm"));
    Image_main = make_picture_control(this, "Image_main");
    Picture1 = make_control<QWidget>(this, "Picture1");
    Label_event = make_text_label(this, "Label_event", TEXT_PIXELS);
    VSFlexGrid1 = make_control<grid_view>(this, "VSFlexGrid1");
    use_narrow_type(VSFlexGrid1, CARGO_GRID_POINTS);
    Command_durch = make_control<QPushButton>(this, "Command_durch");
    command_umfahren = make_control<QPushButton>(this, "command_umfahren");
    MMControl1 = new mci_player(this);
    MMControl1->setObjectName(QStringLiteral("MMControl1"));
    MMControl2 = new mci_player(this);
    MMControl2->setObjectName(QStringLiteral("MMControl2"));
    Image_main->lower();
    // Keeps the grid above Label_event, which would otherwise cover the grid's left edge where the
    // two overlap.
    VSFlexGrid1->raise();
    connect(Command_durch, &QPushButton::clicked, this, &twksturm::Command_durch_Click);
    connect(command_umfahren, &QPushButton::clicked, this, &twksturm::command_umfahren_Click);
    connect(MMControl1, &mci_player::done, this, &twksturm::MMControl1_Done);
    connect(MMControl2, &mci_player::done, this, &twksturm::MMControl2_Done);
    // Connected to the button's release, unlike the exit screen's grid, which sorts on the press.
    connect(VSFlexGrid1, &grid_view::mouse_up, this, [this] { VSFlexGrid1_Click(); });
    Form_Load();
}

void twksturm::Form_Load() {
    // Pass through or sail round is the player's choice: no key makes it for them.
    load_event_form(this, nullptr);
    do_posstu();
}

void twksturm::Form_Activate() {
    if (skip_activation())
        return;
    // The ship is remembered once per activation, so the cargo grid and the fuel text speak of the
    // same ship even if g_cur_ship changes later.
    sturm_ship = g_cur_ship;
    move_to_main_screen(this);
    Command_durch->setText(get_text(QStringLiteral("storm_pass")));
    command_umfahren->setText(get_text(QStringLiteral("storm_round")));
    load_picture(Image_main, g_app_path + STORM_BACKGROUND);
    Image_main->show();
    // Must follow the assignment of sturm_ship, which it uses as the index into g_ships.
    fill_cargo_grid();
    QString fuel;
    do_calcverbrauch3(fuel);
    // The report, an empty line, then the fuel text. If no fuel text could be made, `fuel` is
    // still empty and the report stands alone.
    Label_event->setText(label_text(g_event_text + QStringLiteral("\r\n\r\n") + fuel));
    do_events(3);
    if (!g_event_video.isEmpty()) {
        playwetter(g_event_video);
        // The sound's name is derived from the film's: a film x plays x.avi with the sound
        // xb2.wav.
        playwettersound(g_event_video + SOUND_SUFFIX);
    } else {
        // The form is kept between storms, so without a film both players are told to stop
        // whatever an earlier storm left running.
        stop_media();
        do_events(2);
    }
    do_events();
}

void twksturm::Form_Deactivate() { stop_media(); }

void twksturm::do_posstu() {
    place_on_grid(Image_main, IMAGE_MAIN);
    place_on_grid(Picture1, PICTURE1);
    place_on_grid(Label_event, LABEL_EVENT);
    place_on_grid(VSFlexGrid1, VSFLEXGRID1);
    place_on_grid(Command_durch, COMMAND_DURCH);
    place_on_grid(command_umfahren, COMMAND_UMFAHREN);
}

// Leaves `text` untouched when there is no ship, that is, for a negative index. A failure in the
// calculation is caught in a record that nobody reads, so the dialog still opens, without the
// figures.
void twksturm::do_calcverbrauch3(QString& text) {
    if (sturm_ship < 0)
        return;
    failure_record ignored;
    guarded(ignored, "fuel", [&] { text = storm_fuel_text(sturm_ship, storm_fuel_figures(sturm_ship)); });
}

// The freights on board, one row each, in the harbour screen's columns.
void twksturm::fill_cargo_grid() {
    grid_model& grid = VSFlexGrid1->grid();
    failure_record ignored;
    guarded(ignored, "grid", [&] {
        // The grid is rebuilt from nothing on each activation. The single row kept here is the
        // heading, which the format string fills.
        grid.clear();
        grid.set_rows(1);
        grid.set_format_string(get_text(QStringLiteral("storm_cargo_head")));
        const ShipRecord& s = g_ships.at(std::size_t(sturm_ship));
        // Cargo is counted from 1 and row 0 is the heading, so freight 1 lands in row 1 and the
        // last one in row cargo_count.
        for (int32_t i = 1; i <= cargo_count(s); ++i) {
            const CargoRecord c = cargo_at(s, i);
            grid.add_item(QString::number(i));
            const int row = grid.rows() - 1;
            // Keeps the cargo's number with the row as data, apart from the text shown in column
            // 0.
            grid.set_row_data(row, i);
            // An index outside 0 to glob_hafen_cnt - 1 leaves the destination blank instead of
            // reading past the harbours; the goods' name below is checked in the same way.
            if (c.c_frachtdest >= 0 && c.c_frachtdest < glob_hafen_cnt)
                grid.set_text(row, 1, g_harbours.at(std::size_t(c.c_frachtdest)).name);
            if (c.c_frachtcodes >= 0 && c.c_frachtcodes < glob_fracht_cnt)
                grid.set_text(row, 2, g_goods.at(std::size_t(c.c_frachtcodes)).warenname);
            grid.set_text(row, 3, cargo_number(c.c_frachtteu, "#0"));
            grid.set_text(row, 4, weight_text(c.c_frachtweight));
            grid.set_text(row, 6, usd(c.c_frachtergtrag));
            grid.set_text(row, 7, cargo_number(c.c_frachtlimit, "#0"));
            grid.set_text(row, 8, usd(c.c_frachtpen));
        }
        // Done after the last row, because the widths depend on the texts of all rows.
        grid.autosize(0, grid.cols() - 1);
    });
}

// A click anywhere selects whole rows, but only the heading sorts, and not its first column: row
// 0, column 3 sorts by column 3, while row 2, column 3 or row 0, column 0 changes no order.
void twksturm::VSFlexGrid1_Click() {
    grid_model& grid = VSFlexGrid1->grid();
    grid.set_select_whole_rows(true);
    if (VSFlexGrid1->mouse_row() == 0 && VSFlexGrid1->mouse_col() > 0)
        sort_storm_cargo(grid, VSFlexGrid1->mouse_col());
}

void twksturm::playwetter(const QString& name) {
    play_looping(*MMControl1, Picture1, QStringLiteral("AVIVideo"), media_path(name, ".avi"));
}

// Sound needs no display window, hence the null pointer.
void twksturm::playwettersound(const QString& name) {
    play_looping(*MMControl2, nullptr, QStringLiteral("WaveAudio"), media_path(name, ".wav"));
}

void twksturm::MMControl1_Done(int16_t notify_code) { loop_at_end(*MMControl1, notify_code); }
void twksturm::MMControl2_Done(int16_t notify_code) { loop_at_end(*MMControl2, notify_code); }

void twksturm::stop_media() {
    MMControl1->command(QStringLiteral("Stop"));
    MMControl2->command(QStringLiteral("Stop"));
}

// The choice, 1 for passing through, is stored before g_screen_busy is cleared, so whoever waits
// on the flag finds the answer already in place.
void twksturm::Command_durch_Click() {
    stop_media();
    g_storm_choice = 1;
    g_screen_busy = 0;
    hide();
}

// Stores 0 for sailing round, in the same order as above. The passes of the event loop come before
// the answer, while the flag still holds the day step.
void twksturm::command_umfahren_Click() {
    stop_media();
    do_events(2);
    g_storm_choice = 0;
    g_screen_busy = 0;
    hide();
}

void twksturm::closeEvent(QCloseEvent* event) { close_game_form(event); }

// Stops film and sound whichever way the dialog is hidden, so they do not play on behind the main
// screen. After an answer button this is a second, harmless "Stop".
void twksturm::hideEvent(QHideEvent* event) {
    Form_Deactivate();
    QWidget::hideEvent(event);
}

twksturm& storm_form() { return kept_form<twksturm>(); }

void open_storm_form() { open_kept_form<twksturm>(); }
