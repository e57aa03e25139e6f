// The game state's storage, its program-start values and the growth of the ship array.
#include "core/globals.h"

#include <algorithm>

// Gives each global one definition with its starting value and keeps g_ships large enough for its
// users. Ships enter through append_ship, while prepare_scratch_ship lends out the slot just past
// the counted ones; both call grow_ship_slots before that slot could fall outside the array.
// ships_in_service reads the same array up to ship_cnt. init_game_globals writes the starting
// values again by hand, so a value changed here has to be changed there as well.
std::array<CompanyRecord, COMPANY_SLOTS> g_companies;
int32_t noplayers = 0;

std::vector<ShipRecord> g_ships;
int32_t ship_cnt = 0;
int32_t g_ships_capacity = 0;

std::vector<GoodsRecord> g_goods;
int32_t glob_fracht_cnt = 0;
int32_t g_goods_capacity = 0;
std::vector<ShipTypeRecord> g_shiptypes;
int32_t ship_info_cnt = 0;
int32_t g_shiptypes_capacity = 0;
std::vector<HarbourRecord> g_harbours;
int32_t glob_hafen_cnt = 0;
int32_t g_harbours_capacity = 0;

std::array<ShareRecord, SHARE_SLOTS> g_shares;
int32_t glob_sharecnt = 0;
std::array<NetUserRecord, NET_USER_SLOTS> g_net_users;
int16_t g_net_user_count = 0;
std::array<RemoteShipRecord, REMOTE_SHIP_SLOTS> g_remote_ships;
int16_t g_remote_ship_count = 0;
int16_t g_net_role = NET_NONE;
QString g_net_own_address;
bool g_net_provisional_master = false;

std::array<double, ROUTE_BUFFER_POINTS> g_route_x{};
std::array<double, ROUTE_BUFFER_POINTS> g_route_y{};
std::array<int32_t, ROUTE_BUFFER_POINTS> g_route_dist{};
int32_t g_route_count = 0;

// Set while static objects are built, before main runs; g_session_start reads the clock
// separately, so the two can differ slightly until init_game_globals gives both one moment.
QDateTime startedate = QDateTime::currentDateTime();
int32_t glob_hrs = 0;
double playcountdays = 0;
double glob_konjunktur_mul = 1.0;
double glob_skonjunktur = 1.0;
int16_t g_last_year = 0;
int16_t g_last_month = 0;
QDateTime g_session_start = QDateTime::currentDateTime();
int32_t timeused = 0;

int32_t useshipsim = 0;
int32_t usestockmarket = 0;
int32_t use3dforkara = 0;
int32_t useinternetupdates = 0;
int32_t playlevel = 0;
int32_t playduration = 0;
int32_t soundvolume = 0;
int16_t g_load_addons = 0;
clock_options g_live_options;
QString g_net_name = QStringLiteral("twkdefault");
int16_t g_fill_all_berths = 0;
int16_t g_contour_test = 0;
int16_t glob_scenexml_modified = 0;
int32_t xatxt = 0;
QString infoxa;
QString g_game_title;
int16_t g_edition_halvard = 0;
int16_t g_edition_brisane = 0;
int16_t g_edition_ostvik = 0;

QString g_app_path;
QString g_lang_image_dir;
QString g_sim3d_path;
QString g_sim3d2_path;
QString g_save_name;
QString g_save_folder;

int32_t g_cur_company = 0;
int32_t g_cur_ship = 0;
int16_t g_screen_busy = 0;
int16_t g_dialog_busy = 0;
int16_t g_dialog_answered = 0;
int16_t g_dialog_answer = 0;
int16_t g_skip_activate = 0;
int16_t g_harbour_visit_ready = 0;
int16_t g_sim2d_busy = 0;
int16_t g_sim2d_result = 0;
double g_sim2d_damage = 0;
int16_t g_radar_busy = 0;
double g_radar_damage = 0;
int16_t g_sim3d_result = -1;
double g_sim3d_damage = 0;
QString g_loss_text;
double g_fuel_price = 0;
double& ai_last_fuel_price() {
    static double price = 0;
    return price;
}
QString g_event_picture;
QString g_event_video;
QString g_event_text;
int16_t g_storm_choice = 0;

int16_t g_saveload_is_load = 0;
int16_t g_world_from_main = 0;
int16_t g_world_performance = 0;
int16_t g_window_state = 0;
int32_t g_twips_per_pixel_x = TWIPS_PER_PIXEL;
int32_t g_twips_per_pixel_y = TWIPS_PER_PIXEL;
int32_t g_area_offset_x = 0;
int32_t g_area_offset_y = 0;
int32_t g_form_width = 0;
int32_t g_form_height = 0;

intptr_t g_map_texture = 0;
int32_t g_map_texture_width = 0;
int32_t g_map_texture_height = 0;
intptr_t g_map_overlay = 0;
intptr_t g_map_overlay_mask = 0;
intptr_t g_map_view = 0;

int32_t g_flic_handle = 0;
intptr_t g_flic_window = 0;
ScratchRecord g_scratch;

// g_ships_capacity is an upper index, so the vector holds one slot more. The first call makes it
// 100, wants 101 slots and reserves 4096. Memory is next moved at capacity 4100, where 4101 slots
// are wanted and 8202 reserved. Such a move invalidates references and pointers into g_ships;
// indexes stay good.
void grow_ship_slots() {
    g_ships_capacity += GROWTH_STEP;
    const std::size_t wanted = std::size_t(g_ships_capacity) + 1;
    // Moving a large fleet into fresh memory costs the hour that buys the ship several milliseconds of page
    // faults; reserving ahead leaves each step only its own new slots to touch.
    if (g_ships.capacity() < wanted)
        g_ships.reserve(std::max(wanted * 2, std::size_t(SHIP_SLOTS_RESERVED)));
    // Adds default-built records behind the existing ones; the reserve above has already made the
    // room, so this step moves nothing.
    g_ships.resize(wanted);
}

// The ship comes by value, so a copy of a g_ships element stays intact when growth moves the
// array. With ship_cnt and capacity both 100, it grows to 200 first, stores at index 100 and
// returns 100.
int32_t append_ship(ShipRecord ship) {
    if (g_ships_capacity <= ship_cnt)
        grow_ship_slots();
    g_ships.at(std::size_t(ship_cnt)) = std::move(ship);
    // The count goes up only after the record is stored, so an exception from at() leaves ship_cnt
    // as it was.
    return ship_cnt++;
}

int32_t ships_in_service(int32_t company) {
    int32_t n = 0;
    // The second bound stops at the array's end if ship_cnt is ahead of it. The scratch slot at
    // index ship_cnt is never counted.
    for (int32_t s = 0; s < ship_cnt && s < int32_t(g_ships.size()); ++s) {
        const ShipRecord& k = g_ships[std::size_t(s)];
        n += k.valid == SHIP_IN_SERVICE && k.ownerindex == company;
    }
    return n;
}

// With ship_cnt 99 and capacity 100 it grows to 200 and returns 99. The slot is not cleared and
// ship_cnt stays, so the next append_ship overwrites this same index.
int32_t prepare_scratch_ship() {
    if (g_ships_capacity <= ship_cnt + 1)
        grow_ship_slots();
    return ship_cnt;
}

// A global added above needs its line here too, or it carries its old value through a reset.
void init_game_globals() {
    g_companies = {};
    noplayers = 0;
    g_ships.clear();
    // Must go to 0 together with the cleared vector: with a capacity still at 100, append_ship
    // would skip the growth and at() would throw. clear() keeps the reserved memory, so the next
    // growth can reuse it.
    ship_cnt = g_ships_capacity = 0;
    g_goods.clear();
    glob_fracht_cnt = g_goods_capacity = 0;
    g_shiptypes.clear();
    ship_info_cnt = g_shiptypes_capacity = 0;
    g_harbours.clear();
    glob_hafen_cnt = g_harbours_capacity = 0;

    g_shares = {};
    glob_sharecnt = 0;
    g_net_users = {};
    g_net_user_count = 0;
    g_remote_ships = {};
    g_remote_ship_count = 0;
    g_net_role = NET_NONE;
    g_net_own_address.clear();
    g_net_provisional_master = false;

    g_route_x = {};
    g_route_y = {};
    g_route_dist = {};
    g_route_count = 0;

    startedate = g_session_start = QDateTime::currentDateTime();
    glob_hrs = 0;
    playcountdays = 0;
    glob_konjunktur_mul = glob_skonjunktur = 1.0;
    g_last_year = g_last_month = 0;
    timeused = 0;

    useshipsim = usestockmarket = use3dforkara = useinternetupdates = 0;
    playlevel = playduration = soundvolume = 0;
    g_load_addons = g_fill_all_berths = g_contour_test = glob_scenexml_modified = 0;
    // A fresh clock_options brings back its member defaults, among them the autosave name
    // "untitled", which zeroing field by field would miss.
    g_live_options = clock_options{};
    g_net_name = QStringLiteral("twkdefault");
    xatxt = 0;
    infoxa.clear();
    g_game_title.clear();
    g_edition_halvard = g_edition_brisane = g_edition_ostvik = 0;

    g_app_path.clear();
    g_lang_image_dir.clear();
    g_sim3d_path.clear();
    g_sim3d2_path.clear();
    g_save_name.clear();
    g_save_folder.clear();

    g_cur_company = g_cur_ship = 0;
    g_screen_busy = g_dialog_busy = g_dialog_answered = g_dialog_answer = 0;
    g_skip_activate = g_harbour_visit_ready = 0;
    g_sim2d_busy = g_sim2d_result = 0;
    g_sim2d_damage = 0;
    g_radar_busy = 0;
    g_radar_damage = 0;
    g_sim3d_result = -1;
    g_sim3d_damage = 0;
    g_loss_text.clear();
    g_fuel_price = 0;
    g_event_picture.clear();
    g_event_video.clear();
    g_event_text.clear();
    g_storm_choice = 0;

    g_saveload_is_load = g_world_from_main = g_world_performance = g_window_state = 0;
    g_twips_per_pixel_x = g_twips_per_pixel_y = TWIPS_PER_PIXEL;
    g_area_offset_x = g_area_offset_y = 0;
    g_form_width = g_form_height = 0;

    // Handles are dropped, not freed: their owners free them (quitting, a new game) before this runs again.
    g_map_texture = g_map_overlay = g_map_overlay_mask = g_map_view = 0;
    g_map_texture_width = g_map_texture_height = 0;

    g_flic_handle = 0;
    g_flic_window = 0;
    g_scratch = {};
}
