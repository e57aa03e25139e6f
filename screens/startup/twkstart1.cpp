// The start-up screen twkstart1.
#include "screens/startup/twkstart1.h"

#include "core/catalogues.h"
#include "core/formats.h"
#include "core/globals.h"
#include "core/goods_catalogue.h"
#include "core/guard.h"
#include "core/harbour_catalogue.h"
#include "core/hooks.h"
#include "core/language.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/ship_type_catalogue.h"
#include "game/quit.h"
#include "network/stock_lines.h"
#include "newgame/language_list.h"
#include "newgame/startup_checks.h"
#include "newgame/version_line.h"
#include "platform/event_loop.h"
#include "platform/util.h"
#include "platform/widgets/mci_player.h"
#include "platform/widgets/screen_scale.h"
#include "savegame/save_in_flight.h"
#include "screenkit/dialog_protocol.h"
#include "screenkit/window_modes.h"
#include "screens/kit/form_size.h"
#include "screens/kit/named_control.h"
#include "screens/kit/placement.h"
#include "screens/kit/running_copy.h"
#include "screens/navigation.h"
#include "simulation/routes.h"
#include "stock/stock_market.h"
#include "worldmap/map_textures.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTime>

#include <optional>

namespace {

// Placed by g_initpos1 on the play area.
constexpr control_rect PICTURE1{240, 180, 320, 240};
constexpr control_rect LABEL1{220, 548, 360, 56};
constexpr control_rect TEG3DP1{100, 543, 120, 26};
constexpr control_rect TEG3DP2{580, 543, 120, 26};
// The language list and the add-on box keep their design places (pixels of 15 screen units), in every mode.
constexpr control_rect LSTLANGUAGES{8, 232, 97, 186};
constexpr control_rect CHECK_ADDONS{8, 424, 97, 41};

const QColor LOADING_BACKGROUND(241, 241, 242);
const QColor SHOWN_BACKGROUND(255, 255, 255);

const QString CHOOSE_LANGUAGE = QStringLiteral("Please choose a language from the list.");
const QString DEVICE_TYPE = QStringLiteral("AVIVideo");

twkstart1*& the_screen() {
    static twkstart1* screen = nullptr;
    return screen;
}

void place_design(QWidget* ctl, const control_rect& r) { ctl->setGeometry(r.x, r.y, r.w, r.h); }

void set_background(QWidget* form, const QColor& colour) {
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, colour);
    form->setPalette(palette);
    form->setAutoFillBackground(true);
}

QScreen* primary_screen() { return QGuiApplication::primaryScreen(); }

// The game's Randomize: the generator seeded from the time of day.
void seed_from_clock() { reseed_random(uint32_t(QTime::currentTime().msecsSinceStartOfDay())); }

} // namespace

twkstart1::twkstart1(QWidget* parent)
    : QWidget(parent), command_line(QCoreApplication::arguments().mid(1)),
      copy_server_name(running_copy_server_name()) {
    setObjectName(QStringLiteral("twkstart1"));
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    MMControl1 = new mci_player(this);
    Label1 = kit_controls::make<QLabel>(this, "Label1");
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);
    teg3dp1 = new QPushButton(QStringLiteral("Start in a Window"), this);
    teg3dp1->setObjectName(QStringLiteral("teg3dp1"));
    teg3dp2 = new QPushButton(QStringLiteral("Start FULLSCREEN"), this);
    teg3dp2->setObjectName(QStringLiteral("teg3dp2"));
    lstLanguages = new QListWidget(this);
    lstLanguages->setObjectName(QStringLiteral("lstLanguages"));
    Check_addons = new QCheckBox(QStringLiteral("LOAD user Addons"), this);
    Check_addons->setObjectName(QStringLiteral("Check_addons"));
    place_design(lstLanguages, LSTLANGUAGES);
    place_design(Check_addons, CHECK_ADDONS);
    // The start buttons wait for the end of the start-up sequence.
    teg3dp1->setEnabled(false);
    teg3dp2->setEnabled(false);

    connect(teg3dp1, &QPushButton::clicked, this, &twkstart1::teg3dp1_Click);
    connect(teg3dp2, &QPushButton::clicked, this, &twkstart1::teg3dp2_Click);
    connect(lstLanguages, &QListWidget::currentRowChanged, this, &twkstart1::lstLanguages_Click);
    connect(Check_addons, &QCheckBox::toggled, this, &twkstart1::Check_addons_Click);

    the_screen() = this;
}

twkstart1::~twkstart1() {
    if (the_screen() == this) {
        the_screen() = nullptr;
    }
}

// ---- the start-up sequence ----

void twkstart1::Form_Load() {
    failure_record skipped; // every step runs with errors ignored: a failing step is skipped
    guarded(skipped, "pointer", [] {
        set_hourglass(true);
        do_events();
        g_window_state = 0;
    });
    QString os;
    guarded(skipped, "os name", [&] { os = os_name(); });
    version_line_ = version_line(os);
    guarded(skipped, "data folder", [] { g_app_path = data_folder() + QLatin1Char('/'); });
    guarded(skipped, "edition", [] { detect_edition(); });
    guarded(skipped, "background", [this] { set_background(this, LOADING_BACKGROUND); });
    guarded(skipped, "start values", [] { set_start_values(); });
    guarded(skipped, "screen units", [] {
        set_hourglass(true);
        do_events();
        const QScreen* screen = primary_screen();
        g_twips_per_pixel_x = twips_per_pixel_of(screen ? screen->logicalDotsPerInchX() : 0);
        g_twips_per_pixel_y = twips_per_pixel_of(screen ? screen->logicalDotsPerInchY() : 0);
    });
    guarded(skipped, "texts and window", [this] {
        reset_text_table();
        init_window();
    });
    guarded(skipped, "status", [this] { show_status(QStringLiteral("loading files...")); });
    setWindowTitle(g_game_title);
    if (guarded_test(skipped, "running copy", [this] { return refuse_second_copy(); }))
        return;
    // From here on a later copy finds this one by the caption with its trailing blank.
    setWindowTitle(g_game_title + QLatin1Char(' '));
    if (guarded_test(skipped, "repair start", [this] { return is_repair_start(command_line); }) &&
        run_online_update())
        return;
    guarded(skipped, "show", [this] {
        show();
        Form_Activate();
        do_events();
    });
    guarded(skipped, "status", [this] { show_status(QStringLiteral("starting flash...")); });
    if (g_edition_halvard == 0 && g_edition_brisane == 0 && g_edition_ostvik == 0 &&
        guarded_test(skipped, "intro test", [] { return !intro_film_present(); })) {
        show_plain(intro_missing_message(data_folder()));
        end_program_after_save();
        return;
    }
    guarded(skipped, "intro", [this] {
        do_events();
        playintro();
        set_hourglass(false);
        do_events(2);
    });
    guarded(skipped, "status", [this] { show_status(QStringLiteral("loading lang...")); });
    guarded(skipped, "languages", [this] { lade_listelang(); });
    guarded(skipped, "add-ons", [this] {
        Check_addons->setChecked(get_setting(SETTINGS_APP, SETTINGS_SECTION, ADDONS_SETTING, QString()) ==
                                 QLatin1String("1"));
        Check_addons->setVisible(check_user_addons() == 1);
    });
    guarded(skipped, "digest", [] {
        const QString digest = digest_file(QCoreApplication::applicationFilePath());
        if (!digest.isEmpty())
            infoxa = digest;
    });
    guarded(skipped, "status", [this] { show_status(QStringLiteral("check font...")); });
    guarded(skipped, "font test", [this] {
        if (font_warning_needed(g_twips_per_pixel_x, g_twips_per_pixel_y))
            show_plain(FONT_WARNING);
    });
    int32_t library_version = 0;
    guarded(skipped, "library version", [&] {
        const std::optional<int32_t> version = routing_library_version();
        if (version)
            library_version = *version;
        else
            show_plain(ROUTING_LIBRARY_TOO_OLD);
    });
    version_line_ = version_line(os, library_version);
    guarded(skipped, "status", [this] { show_status(QStringLiteral("loading textures...")); });
    guarded(skipped, "textures", [this] { init_texturen(); });
    // The start button seeds the generator later, so the first game of every run lists its companies at the
    // same start prices; their walk from the first day on, and every new game after it, differ.
    guarded(skipped, "stock market", [] { send_stock_listings(init_stock_market()); });
    guarded(skipped, "status", [this] {
        Label1->setText(version_line_);
        do_events();
    });
    teg3dp1->setEnabled(true);
    teg3dp2->setEnabled(true);
    set_hourglass(false);
}

// The platform reports an earlier copy when one answers on this user's socket. That copy's start-up window
// bears the title and a blank; this copy's does not yet, so it never finds itself. A copy that stops answering
// between the two questions has ended: this one starts. It never ends without a word or a window shown.
bool twkstart1::refuse_second_copy() {
    const auto start_here = [this] {
        listen_for_other_copies(copy_server_name);
        return false;
    };
    if (!previous_instance_running(copy_server_name))
        return start_here();
    if (activate_prev_instance(g_game_title + QLatin1Char(' '), copy_server_name) != 0) {
        if (!previous_instance_running(copy_server_name))
            return start_here();
        show_plain(g_game_title + ALREADY_STARTED_TAIL);
    }
    end_program_after_save();
    return true;
}

void twkstart1::Form_Activate() {
    if (skip_activation())
        return;
    g_initpos1();
    do_events(2);
    set_background(this, SHOWN_BACKGROUND);
}

void twkstart1::closeEvent(QCloseEvent* event) {
    event->accept();
    end_program_after_save();
}

void twkstart1::g_initpos1() {
    place_on_grid(Picture1, PICTURE1);
    place_on_grid(teg3dp1, TEG3DP1);
    place_on_grid(teg3dp2, TEG3DP2);
    place_on_grid(Label1, LABEL1);
}

void twkstart1::playintro() {
    MMControl1->set_display(Picture1);
    MMControl1->set_notify(false);
    MMControl1->set_device_type(DEVICE_TYPE);
    MMControl1->set_file_name(game_path(g_app_path + INTRO_FILM));
    MMControl1->command(QStringLiteral("Open"));
    MMControl1->command(QStringLiteral("Play"));
}

// The start-up window goes before the wizard comes: the wizard's activation may wait on the update screen, and
// a start-up window still shown then lay behind the wizard for as long as the update screen stayed.
void twkstart1::go_nextscreen() {
    do_events(2);
    MMControl1->command(QStringLiteral("Stop"));
    do_events(3);
    hide();
    call_hook(g_navigation.show_twkIntro1);
    do_events(3);
}

void twkstart1::show_status(const QString& step) {
    Label1->setText(status_text(version_line_, step));
    do_events();
}

void twkstart1::show_plain(const QString& text) { call_hook(g_hooks.kit.show_warning, g_game_title, text); }

// ---- window modes ----

void twkstart1::init_window() {
    const QScreen* screen = primary_screen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, PLAY_AREA_WIDTH_PX, PLAY_AREA_HEIGHT_PX);
    set_window_geometry(area.height(), frame_height_px(this) * g_twips_per_pixel_y);
    size_game_form(this);
    const form_origin at = centred_form_origin(area.width(), area.height());
    move(int(at.left / TWIPS_PER_PIXEL), int(at.top / TWIPS_PER_PIXEL));
    setWindowState(Qt::WindowNoState);
}

void twkstart1::init_fullscreen() {
    QScreen* screen = primary_screen();
    // The game was made for a display switched to the play area's size. The screen is scaled instead, so the play
    // area fills it (bars at the sides of a wider screen) and the pointer follows the scaled picture.
    if (screen) {
        set_screen_scale(*screen, 1);
        set_screen_scale(*screen, play_area_scale(screen->geometry().width(), screen->geometry().height()));
    }
    const QRect area = screen ? screen->geometry() : QRect(0, 0, PLAY_AREA_WIDTH_PX, PLAY_AREA_HEIGHT_PX);
    set_fullscreen_geometry(area.width(), area.height());
    set_full_screen_forms(true);
    size_game_form(this); // with the window system's full-screen state
    const form_origin at = centred_form_origin(area.width(), area.height());
    move(area.left() + int(at.left / TWIPS_PER_PIXEL), area.top() + int(at.top / TWIPS_PER_PIXEL));
}

// ---- languages and game data ----

void twkstart1::lade_listelang() {
    failure_record skipped;
    lstLanguages->clear();
    std::vector<language_choice> languages;
    guarded(skipped, "files", [&] { languages = list_language_files(); });
    for (const language_choice& language : languages) {
        auto* item = new QListWidgetItem(language.title, lstLanguages);
        item->setData(Qt::UserRole, language.number);
    }
    QString stored;
    guarded(skipped, "stored", [&] {
        stored = get_setting(SETTINGS_APP, SETTINGS_SECTION, LANGUAGE_SETTING, QString());
    });
    // Every selection stores its title: afterwards the store holds the chosen language.
    const int32_t chosen = stored_language_entry(languages, stored);
    if (chosen != NO_LANGUAGE) {
        lstLanguages->setCurrentRow(0);
        lstLanguages->setCurrentRow(chosen);
    }
    guarded(skipped, "simulators", [] {
        g_sim3d_path = get_setting(SETTINGS_APP, SETTINGS_SECTION, SIM3D_PATH_SETTING, QString());
        g_sim3d2_path = get_setting(SETTINGS_APP, SETTINGS_SECTION, SIM3D2_PATH_SETTING, QString());
    });
}

void twkstart1::lstLanguages_Click() {
    const QListWidgetItem* item = lstLanguages->currentItem();
    if (!item)
        return;
    failure_record skipped;
    guarded(skipped, "store", [&] { save_setting(SETTINGS_APP, SETTINGS_SECTION, LANGUAGE_SETTING, item->text()); });
}

// The picture search and the route finder read g_load_addons, which follows the box from here on.
void twkstart1::Check_addons_Click() {
    g_load_addons = Check_addons->isChecked() ? 1 : 0;
    failure_record skipped;
    guarded(skipped, "store", [this] {
        save_setting(SETTINGS_APP, SETTINGS_SECTION, ADDONS_SETTING,
                     Check_addons->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

void twkstart1::do_loadlang(int16_t index) { load_language(index); }

void twkstart1::do_loadalldata() {
    g_load_addons = Check_addons->isChecked() ? 1 : 0;
    Check_addons->setEnabled(false);
    do_events();
    // Harbours name the goods they trade, so goods come first; the ship types last.
    Label1->setText(loading_status(QStringLiteral("loading freights...")));
    load_goods(g_load_addons);
    Label1->setText(loading_status(QStringLiteral("loading harbours...")));
    do_events();
    load_harbours(g_load_addons);
    Label1->setText(loading_status(QStringLiteral("load ships...")));
    do_events(2);
    load_ship_types(g_load_addons);
    report_sea_masks();
}

// Without its sea masks the game finds no route at all; that is said once, here, not at every voyage.
void twkstart1::report_sea_masks() {
    const QStringList problems = check_sea_masks();
    if (problems.isEmpty())
        return;
    Label1->setText(problems.join(QLatin1Char('\n')));
    do_events();
    show_plain(problems.join(QStringLiteral("\r\n")));
}

void twkstart1::init_texturen() { init_map_textures(); }

// ---- starting a game ----

void twkstart1::teg3dp1_Click() { start_game(start_mode::window); }

void twkstart1::teg3dp2_Click() { start_game(start_mode::full_screen); }

void twkstart1::start_game(start_mode mode) {
    const QListWidgetItem* item = lstLanguages->currentItem();
    if (!item || !item->isSelected()) {
        call_hook(g_hooks.kit.show_message, objectName(), CHOOSE_LANGUAGE);
        return;
    }
    teg3dp1->setEnabled(false);
    teg3dp2->setEnabled(false);
    set_hourglass(true);
    do_events();
    const QString title = item->text();
    do_loadlang(int16_t(item->data(Qt::UserRole).toInt()));
    do_loadalldata();
    g_lang_image_dir = language_image_dir(title);
    if (mode == start_mode::window) {
        call_hook(g_navigation.init_langs1);
        set_hourglass(false);
        seed_from_clock();
    } else {
        // Full screen replaces the window geometry before the wizard lays itself out.
        set_hourglass(false);
        hide();
        seed_from_clock();
        init_fullscreen();
        call_hook(g_navigation.init_langs1);
    }
    go_nextscreen();
}

twkstart1& start_program() {
    if (!the_screen()) {
        auto* screen = new twkstart1;
        screen->Form_Load();
    }
    return *the_screen();
}

twkstart1* start_screen() { return the_screen(); }
