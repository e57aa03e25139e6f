// A harbour visit of a human company's ship: the activation and its set-up, the wall's load action, the lay-up
// and the ways a visit ends.
#include "harbour/harbour_logic.h"

#include "platform/event_loop.h"
#include "screenkit/dialog_protocol.h"
#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/numbers.h"
#include "core/random.h"
#include "simulation/log_texts.h"
#include "simulation/ship_event_support.h"

namespace {

constexpr int32_t FIRST_GLOBE_RADIUS = 100;
constexpr int DETENTION_YIELDS = 2;
constexpr double MOST_LAYUP_DAYS = 99;

} // namespace

void harbour_logic::Form_Activate() {
    if (skip_activation())
        return;
    draw_harbour_rnd();
    if (globe.globe_radius == 0)
        globe.globe_radius = FIRST_GLOBE_RADIUS;
    if (g_harbour_visit_ready == 0)
        set_up_visit();
}

// Every activation draws all fifteen, used or not, so that each user finds its numbers at the same place
// of the sequence.
void harbour_logic::draw_harbour_rnd() {
    for (std::size_t i = 1; i < harbour_rnd.size(); ++i)
        harbour_rnd[i] = double(rnd());
}

// Once per visit. A failing step is skipped and the next one runs; the visit counts as set up in any case.
void harbour_logic::set_up_visit() {
    failure_record ignored;
    globe.mytown_name.clear();
    globe.desttown_name.clear();
    guarded(ignored, "visit", [&] {
        visit_sidx = to_integer(g_cur_ship);
        visit_uidx = to_integer(ship_at(visit_sidx).ownerindex);
        visit_hidx = to_integer(ship_at(visit_sidx).ausgangsortidx);
    });
    clear_charter_panel();
    guarded(ignored, "wall", [] { call_hook(g_hooks.harbour.show_visit_wall); });
    guarded(ignored, "board on arrival", [&] { show_info12(); });
    guarded(ignored, "media", [] { call_hook(g_hooks.harbour.setup_hafenwindows); });
    guarded(ignored, "settlement", [&] { update_freight(visit_sidx, visit_uidx, visit_hidx); });
    guarded(ignored, "cargo count", [&] { visit_cargo_count = cargo_count(ship_at(visit_sidx)); });
    guarded(ignored, "board after settlement", [&] { show_info12(); });
    guarded(ignored, "customs", [&] { zoll_check(); });
    guarded(ignored, "board after customs", [&] { show_info12(); });
    g_harbour_visit_ready = 1;
}

// A visit's panel starts as the screen first showed it, not with the amount and unit of an earlier visit's pick,
// nor with the last ship's heading, load, caption, distance or destination.
void harbour_logic::clear_charter_panel() {
    Text1 = FIRST_AMOUNT;
    Label_use = FIRST_UNIT;
    Frame_charter = FIRST_CAPTION;
    Label1.clear();
    Label_shipteu.clear();
    Label_dist.clear();
    sel_offer_row = NO_GRID_ROW;
    sel_cargo_row = NO_GRID_ROW;
    dest_row = NO_GRID_ROW;
}

bool harbour_logic::check_wall_load() {
    const char* refusal = dest_row < 0 ? "fr_loadch1" : g_route_count == 0 ? "fr_loadch2" : nullptr;
    if (refusal)
        message_box(TWKFREIGHT, text_of(refusal));
    return refusal == nullptr;
}

QString harbour_logic::layup_notice() const {
    QStringList lines;
    failure_record ignored;
    guarded(ignored, "ship", [&] { lines << text_line("ship1", ship_at(visit_sidx).name1); });
    guarded(ignored, "company", [&] { lines << text_line("company", company_at(visit_uidx).companyname); });
    guarded(ignored, "harbour", [&] { lines << text_of("fr_harb1") + QStringLiteral(": ") + harbour_at(visit_hidx).name; });
    lines << QString();
    return join_lines(lines);
}

void harbour_logic::Command_layup_Click(QString& Text_layup) {
    const double days = round_half_even(val_number(Text_layup));
    if (days > MOST_LAYUP_DAYS) {
        Text_layup = QStringLiteral("99");
        message_box(TWKFREIGHT, text_of("fr_aufl1"));
        return;
    }
    if (days <= 0) {
        message_box(TWKFREIGHT, text_of("fr_aufl2"));
        return;
    }
    failure_record ignored;
    guarded(ignored, "lay-up", [&] { ship_at(visit_sidx).aufliegezeit = int32_t(days); });
    end_visit(VISIT_END_LAYUP);
}

// The boxes of the visit were answered over this screen: the main screen that comes back after it is a real
// showing and runs its set-up.
void harbour_logic::end_visit(int16_t how) {
    call_hook(g_hooks.harbour.close_visit, how);
    if (how == VISIT_END_DETENTION)
        do_events(DETENTION_YIELDS);
    g_skip_activate = 0;
    g_screen_busy = 0;
}
