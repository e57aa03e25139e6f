// The whole game state: every global record array and game global, with its capacity and what an empty slot means.
#pragma once

#include "core/catalogue_records.h"
#include "core/group_records.h"
#include "core/records.h"
#include "platform/twips.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// Widths follow the game: Long = int32_t, Integer = int16_t, Double = double, Date = QDateTime. Globals marked
// "saved" travel in the save game under their own name. Nothing here is locked: there is one thread.

// Companies

constexpr int COMPANY_SLOTS = 9;
// 9 companies, 0..8; those in play are 0..noplayers - 1, the others hold whatever they last held.
extern std::array<CompanyRecord, COMPANY_SLOTS> g_companies;
extern int32_t noplayers; ///< saved; companies in play, 1..8; 0 after the reset

// Ships

// Growable: slots 0..g_ships_capacity once allocated (empty before the first ship); 0..ship_cnt - 1 in use.
// Slots are never reused or compacted, so a ship's index holds for the whole game; a removed ship keeps its
// slot with valid SHIP_REMOVED or SHIP_LOST.
extern std::vector<ShipRecord> g_ships;
extern int32_t ship_cnt;         ///< saved; ship slots in use
extern int32_t g_ships_capacity; ///< upper index of the allocated g_ships; 0 before the first ship

// Catalogues: growable, slots 0..capacity; records 0..count - 1 are the catalogue, the rest stale or empty.

extern std::vector<GoodsRecord> g_goods;
extern int32_t glob_fracht_cnt;  ///< goods kinds read
extern int32_t g_goods_capacity; ///< upper index of the allocated g_goods
extern std::vector<ShipTypeRecord> g_shiptypes;
extern int32_t ship_info_cnt;        ///< ship types read
extern int32_t g_shiptypes_capacity; ///< upper index of the allocated g_shiptypes
extern std::vector<HarbourRecord> g_harbours;
extern int32_t glob_hafen_cnt;      ///< harbours read
extern int32_t g_harbours_capacity; ///< upper index of the allocated g_harbours

// Stock exchange and network group

constexpr int SHARE_SLOTS = 1001;
extern std::array<ShareRecord, SHARE_SLOTS> g_shares; ///< listed companies, always the first glob_sharecnt slots
extern int32_t glob_sharecnt;                         ///< listed companies in use

constexpr int NET_USER_SLOTS = 1001;
extern std::array<NetUserRecord, NET_USER_SLOTS> g_net_users; ///< the group table; entries appended at g_net_user_count
extern int16_t g_net_user_count;                             ///< group-table entries in use, 0..1001
constexpr int REMOTE_SHIP_SLOTS = 3001;
extern std::array<RemoteShipRecord, REMOTE_SHIP_SLOTS> g_remote_ships; ///< ships reported by other computers
extern int16_t g_remote_ship_count;                                   ///< remote-ship entries in use, 0..3001
extern int16_t g_net_role;         ///< NET_NONE, NET_MASTER or NET_SLAVE
extern QString g_net_own_address;  ///< this computer's address, the key of its own g_net_users entry
/// Master only by its own join, until it answers another's join or a role line names another master.
extern bool g_net_provisional_master;

// Global route buffer: the last route search's points in route-grid units (720 x 360 grid).

constexpr int ROUTE_BUFFER_POINTS = 4001;
extern std::array<double, ROUTE_BUFFER_POINTS> g_route_x;     ///< grid x: (longitude + 180) x 2
extern std::array<double, ROUTE_BUFFER_POINTS> g_route_y;     ///< grid y: (latitude + 90) x 2, row 0 north
extern std::array<int32_t, ROUTE_BUFFER_POINTS> g_route_dist; ///< distance from the start, whole nm
extern int32_t g_route_count; ///< points in use; every writer keeps it within 0..ROUTE_BUFFER_POINTS

// Game clock

// The years a game can start in: the wizard's list, and the earliest date another computer's game may have.
constexpr int32_t FIRST_START_YEAR = 1975;
constexpr int32_t LAST_START_YEAR = 2021;

extern QDateTime startedate;       ///< saved; the current game date (despite the name); Now at program start
extern int32_t glob_hrs;           ///< saved; hour counter 1..24; the hour shown is glob_hrs - 1
extern double playcountdays;       ///< saved; game days simulated
extern double glob_konjunktur_mul; ///< saved; daily price index on ship prices, freight pay, harbour fees; 1.0 at start
extern double glob_skonjunktur;    ///< saved; economic cycle value; 1.0 at start
extern int16_t g_last_year;        ///< year last seen by the hour clock; 0 in a new game
extern int16_t g_last_month;       ///< month last seen by the hour clock; 0 in a new game
extern QDateTime g_session_start;  ///< wall-clock moment play time is counted from
extern int32_t timeused;           ///< saved; wall-clock minutes played

// Game options and program identity

extern int32_t useshipsim;         ///< saved; manoeuvre mode 0 dice, 1 2D, 2 2D real, 3 3D, 4 3D real, 5 3D II, 6 3D II real
extern int32_t usestockmarket;     ///< saved; 1 stock market on
extern int32_t use3dforkara;       ///< saved; 1 the broker building uses its alternative picture
extern int32_t useinternetupdates; ///< saved; 1 internet updates
extern int32_t playlevel;          ///< saved; difficulty 0 Beginner, 1 Advanced, 2 Expert
extern int32_t playduration;       ///< saved; play-time limit in hours (1, 2, 3, 5); -1 none
extern int32_t soundvolume;        ///< saved; sound volume of the 2D simulator panel
extern int16_t g_load_addons;      ///< 1 the player's add-ons are loaded (the start-up's add-ons box, written on change)
extern int16_t g_fill_all_berths;  ///< the training page's "fill all berths " box, read by the 2D simulator
extern int16_t g_contour_test;     ///< the training page's "ship contour TEST" box (Check_koll): 1 ticked
extern int16_t glob_scenexml_modified; ///< saved; 1 when a catalogue file failed its signature test
constexpr int32_t XATXT_REVISION = 337;
extern int32_t xatxt;              ///< saved; revision the game was started with (XATXT_REVISION after the reset)
extern QString infoxa;             ///< saved; fingerprint of the program file; not read back
extern QString g_game_title;       ///< title with the edition suffix; captions and message-box titles
extern int16_t g_edition_halvard;  ///< -1 when that edition's intro file exists, else 0
extern int16_t g_edition_brisane;  ///< as g_edition_halvard
extern int16_t g_edition_ostvik;   ///< as g_edition_halvard

// The wizard's options the hour clock reads at every tick and day sequence; the wizard writes them whenever
// one of its controls changes, so nothing but the wizard reads the controls.
struct clock_options {
    bool slow_refresh = false;     // Check_slow: redraw the world map once a day instead of every tick
    bool autosave = false;         // Check_autosave
    QString autosave_name = QStringLiteral("untitled"); // Text_auto
    bool append_date = false;      // Check_append: the game date follows the autosave name
    int16_t autosave_period = 0;   // Option_everyday: 0 every day, 1 every week, 2 every month
};
extern clock_options g_live_options;
extern QString g_net_name;         ///< this computer's name in the network group (the wizard's txtname)

// Folders and files

extern QString g_app_path;         ///< the data folder, ending with a separator
extern QString g_lang_image_dir;   ///< picture folder of the language ("images_nl", "images_de" or empty)
extern QString g_sim3d_path;       ///< install folder of the first external 3D simulator (setting "TwkSim3d Path")
extern QString g_sim3d2_path;      ///< install folder of the second (setting "TwkSim3dII Path")
extern QString g_save_name;        ///< file name of the current saved game
extern QString g_save_folder;      ///< folder of g_save_name, canonical path; empty = never saved nor loaded

// Current selection, busy flags and result globals: the caller sets a flag to 1, shows a screen or starts a
// simulator, waits with wait_moment while the flag is 1, then reads the results.

extern int32_t g_cur_company;        ///< company the open screens work for, index into g_companies
extern int32_t g_cur_ship;           ///< ship the open screen or event works on, index into g_ships
extern int16_t g_screen_busy;        ///< 1 while a modal game screen is open
extern int16_t g_dialog_busy;        ///< 1 while a message or question dialog is open
extern int16_t g_dialog_answered;    ///< 1 once the open dialog was answered
extern int16_t g_dialog_answer;      ///< answer of the last question (1 yes, 0 no) or smuggling dialog (1..4)
extern int16_t g_skip_activate;      ///< 1 after a dialog closed: the next screen activation only clears it
extern int16_t g_harbour_visit_ready; ///< 0 when a harbour stay opens the harbour screen; 1 once set up
extern int16_t g_sim2d_busy;         ///< 1 while a 2D simulator run is in progress
extern int16_t g_sim2d_result;       ///< last 2D run: 0 success, 1 given up, 2 collision, 3 obstacle, 4 light touch
extern double g_sim2d_damage;        ///< damage of the last 2D run; booked above 0.01
extern int16_t g_radar_busy;         ///< 1 while a radar trainer run is in progress
extern double g_radar_damage;        ///< damage fraction of the last radar run, 0 none
extern int16_t g_sim3d_result;       ///< result code of the last external 3D run; -1 before the run
extern double g_sim3d_damage;        ///< damage of the last external 3D run; 0 before the run
extern QString g_loss_text;          ///< cause of the ship loss being handled ("bermuda"); cleared each movement tick
extern double g_fuel_price;          ///< fuel price per tonne at the current harbour visit; 0 when a stay begins
// The price per tonne at which a computer company last refuelled: 0 at program start, kept over new games
// and loads of files without it (a save file's extras carry it); init_game_globals leaves it alone.
double& ai_last_fuel_price();

// What the sea incidents and the storm report hand their screens (twkevent, twksturm).

extern QString g_event_picture;      ///< background picture of the next event popup, a name in the images folder
extern QString g_event_video;        ///< film of the next popup or storm dialog, a name in the anim2021 folder; empty none
extern QString g_event_text;         ///< text of the next popup or storm dialog
extern int16_t g_storm_choice;       ///< the storm dialog's answer: 1 pass through, 0 sail round

// Screen modes and layout

extern int16_t g_saveload_is_load;   ///< the save/load screen opens for loading (1) or saving (0)
extern int16_t g_world_from_main;    ///< the ship performance screen was opened from the main screen (1) or the office (0)
extern int16_t g_world_performance;  ///< that screen shows performance (1) or positions (0)
extern int16_t g_window_state;       ///< window state, 2 maximised; 0 at start-up
// Screen units (twips) per pixel. Qt positions in pixels, so they hold the one fixed conversion of
// platform/twips.h from the start rather than 0 for the start-up screen to fill.
extern int32_t g_twips_per_pixel_x;
extern int32_t g_twips_per_pixel_y;
extern int32_t g_area_offset_x;      ///< offset of the 800 x 600 play area in a form, screen units; never negative
extern int32_t g_area_offset_y;
extern int32_t g_form_width;         ///< size of every game form, screen units
extern int32_t g_form_height;

// Map bitmaps: bitmap handles (the address of a malloc'ed packed 24-bit bitmap), 0 when absent; the owner
// frees each with free() and sets it back to 0 (at quitting and at a new game).

extern intptr_t g_map_texture;          ///< world-map texture images\map3.jpg
extern int32_t g_map_texture_width;     ///< its size in pixels; map drawing needs more than 719 x 359
extern int32_t g_map_texture_height;
extern intptr_t g_map_overlay;          ///< continent overlay images\mapcont1.png
extern intptr_t g_map_overlay_mask;     ///< its mask images\mapcont1msk.png
extern intptr_t g_map_view;             ///< scaled world map of the main screen, made on its first drawing

// Other shared globals (the slide, the weather grids and the language table live with their own code)

extern int32_t g_flic_handle;   ///< the playing animation, 0 none
extern intptr_t g_flic_window;  ///< the animation's window, 0 none

// One small record of values that several routines hand each other.
struct ScratchRecord {
    struct {
        int16_t left = 0, top = 0, width = 0, height = 0;
    } layout;                     ///< rectangle the layout routines take and give back, logical pixels
    double best_offer = 0;        ///< best offer value of a computer player's purchase
    int16_t loading_guard = 0;    ///< 1 while a game is being loaded
    int16_t web_page_guard = 0;   ///< 1 while open_web_page's fallback runs
};
extern ScratchRecord g_scratch;

// Growth and appending

// Every growable array grows by this many slots.
constexpr int32_t GROWTH_STEP = 100;

// g_ships reserves memory for this many slots at its first growth (about 2.9 MB, untouched until used), and
// twice its slots whenever it outgrows that, so a growing fleet is seldom moved.
constexpr int32_t SHIP_SLOTS_RESERVED = 4096;

// g_ships_capacity grows by GROWTH_STEP and g_ships holds slots 0..g_ships_capacity, every ship kept.
void grow_ship_slots();
// Appends a ship at index ship_cnt, growing g_ships by GROWTH_STEP first when its capacity is not above
// ship_cnt; returns the new ship's index.
int32_t append_ship(ShipRecord ship);
// The office training run's scratch slot (index ship_cnt, not counted): grows g_ships by GROWTH_STEP when
// its capacity is not above ship_cnt + 1 and returns ship_cnt.
int32_t prepare_scratch_ship();
// How many of the company's ships are in service.
int32_t ships_in_service(int32_t company);

// Before a catalogue record is added at index count: when count is not below capacity, capacity becomes
// count + GROWTH_STEP and the array holds slots 0..capacity, every record kept.
template <typename Record> void make_room_for_record(std::vector<Record>& array, int32_t count, int32_t& capacity) {
    if (count >= capacity) {
        capacity = count + GROWTH_STEP;
        array.resize(std::size_t(capacity) + 1);
    }
}

// Program start: every global back to its default (numbers 0, texts empty, arrays unallocated) and the
// start-up values (dates Now, economy factors 1.0, no 3D result). Tests call it to start from a clean world.
void init_game_globals();
