// The harbour screen's engine half: its variables, its two freight grids and the freight handlers, with no widget.
#pragma once

#include "harbour/free_capacity.h"
#include "harbour/info_board.h"
#include "harbour/route_globe.h"

#include "core/records.h"
#include "platform/grid.h"
#include "platform/picbuf.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>


constexpr int16_t NO_GRID_ROW = -1;                   ///< sel_cargo_row, sel_offer_row, dest_row: nothing picked
constexpr int32_t ALL_ITEMS = -1;                     ///< show_loadedfreights' timelimitsonly: every freight gets a row
constexpr int16_t ALL_HARBOURS = -1;                  ///< show_availablefreights' g_hidx2
constexpr int16_t NO_SHIP = -1;                       ///< show_availablefreights' optsidx
constexpr int16_t ANY_RESERVATION = -1;               ///< show_availablefreights' reservonly
constexpr game_colour TINT_ON_BOARD = game_rgb(220, 220, 255); ///< cargo rows already aboard when the visit began
constexpr game_colour COLOUR_DAYS_GREEN = game_rgb(0, 128, 0);
constexpr game_colour COLOUR_DAYS_RED = game_rgb(255, 0, 0);
inline const QString TWKFREIGHT = QStringLiteral("twkfreight"); ///< owner of the screen's message boxes

// How a visit ends; the screen stops what each way stops (g_hooks.harbour.close_visit) before the day step goes on.
constexpr int16_t VISIT_END_LOAD = 1;      ///< loading and departure: sound and film stopped, gauges hidden
constexpr int16_t VISIT_END_LAYUP = 2;     ///< laid up: the panel closed, sound and film stopped, gauges hidden
constexpr int16_t VISIT_END_YARD = 3;      ///< repaired in the yard: as a lay-up
constexpr int16_t VISIT_END_DETENTION = 4; ///< detained by customs: only the sound stopped, gauges hidden
constexpr int32_t CUSTOMS_DETENTION_DAYS = 20;

// The harbour screen twkfreight keeps all of its state here, so that computer players, the office and the
// scheduler can fill the same grids and take the same offers while the screen is hidden.
//
// How the screen is a view over it:
// - Grids: VSFlexGrid1 (cargo on board) and VSFlexGrid2 (offers) are shown as they stand; the handlers read
//   the current cell the view has set before they run, and the view refuses presses on VSFlexGrid2 while
//   offer_grid_enabled is false.
// - Handlers: the view calls VSFlexGrid1_MouseUp, VSFlexGrid2_MouseDown (with the cell under the pointer),
//   VSFlexGrid2_MouseUp, VSFlexGrid2_DblClick, Command_docharter_Click, Command_doremove_Click and
//   Command_frachtb_Click from its controls, then shows the captions below again.
// - Controls' values: the view writes Text1 and Check_over when the player changes them; it shows Label_use,
//   Frame_charter and Label_shipteu, which only the engine writes.
// - Messages: through the screen kit's show_message with TWKFREIGHT as owner; a computer caller gets none.
// - The visit: the screen calls Form_Activate when it is shown for a ship (never from window activation);
//   the set-up has the screen show the wall, the board (`board`) and the media through the hooks of
//   core/hooks.h, and a visit ends only through end_visit.
class harbour_logic {
public:
    harbour_logic();
    harbour_logic(const harbour_logic&) = delete;
    harbour_logic& operator=(const harbour_logic&) = delete;

    // The visit (set when the screen is set up for a ship in port)
    int16_t visit_sidx = 0;          ///< ship of the visit, index into g_ships
    int16_t visit_uidx = 0;          ///< company owning that ship, 0..8
    int16_t visit_hidx = 0;          ///< harbour the ship lies in, index into g_harbours
    int32_t visit_cargo_count = 0;   ///< freights aboard after the arrival settlement; later ones may be put back
    double visit_income = 0;         ///< freight income settled at this visit, USD, net of penalties
    double visit_penalties = 0;      ///< overdue penalties charged at this visit, USD
    std::array<double, 16> harbour_rnd{}; ///< random numbers 1..15, drawn at every activation ([0] unused)
    info_board board;                ///< what the information board shows

    // Free capacities of the ship of the latest cargo fill (or acceptance)
    double free_tons = 0;            ///< deadweight less the weight aboard; negative when overloaded
    double free_teu = 0;
    double free_reefer_teu = 0;      ///< never above free_teu
    double free_passengers = 0;
    double free_cars = 0;
    double free_trailers = 0;

    // Picks
    int16_t sel_cargo_row = NO_GRID_ROW; ///< row of VSFlexGrid1 last clicked; every fill of either grid clears it
    int16_t sel_offer_row = NO_GRID_ROW; ///< row of VSFlexGrid2 last picked; every fill of either grid clears it
    int16_t dest_row = NO_GRID_ROW;      ///< row of the destination list chosen as destination
    double escort_price = 0;             ///< price of the escort offered for the chosen destination, USD; 0 none

    // Grids and the freight panel's controls
    grid_model VSFlexGrid1;              ///< cargo on board; row data = position in the ship's cargo lists
    grid_model VSFlexGrid2;              ///< offers; row data = position in the harbour's offer lists
    bool offer_grid_enabled = true;      ///< false while a pick on VSFlexGrid2 is being handled
    QString Text1 = FIRST_AMOUNT;        ///< amount to take; the computer's own desk holds "9999999"
    int16_t Check_over = 1;              ///< 1 ticked: the ship is protected from overloading
    QString Label_use = FIRST_UNIT;      ///< unit of Text1
    QString Frame_charter = FIRST_CAPTION;
    QString Label_shipteu;               ///< free capacities of the visit's ship
    QString Label1;                      ///< heading of the cargo grid: the visit's ship
    QString Label_dist;                  ///< distance to the chosen destination
    QString Label_fuel3;                 ///< fuel line of the refuel panel
    grid_model VSFlexGrid_h;             ///< destination list; row data = harbour index
    int16_t Check_escorte = 0;           ///< 1 ticked: the escort is booked; the view writes it
    bool escort_offered = false;         ///< Check_escorte shown
    QString Label_escorte;               ///< the escort's price
    picbuf Picbuf_route;                 ///< the route calculation's picture: the sea mask with the route marked
    bool route_calc_busy = false;        ///< show_dest_route is running
    bool grid_busy = false;              ///< code is filling or searching VSFlexGrid_h: cell changes stay silent
    bool dest_click_busy = false;        ///< a double click or release on VSFlexGrid_h is being handled

    // The repair panel
    QString Text_repair = QStringLiteral("0"); ///< percentage to repair; the view writes it
    QString Label_rep1;                  ///< the question, the condition and the cash
    QString Label_rep_offer;             ///< the offer: ship, company, harbour, prices and days
    double repair_dayfactor = 1;         ///< yard-day factor of the offer shown
    double repair_fullprice = 0;         ///< price from condition 0 to 1 here, USD

    // The refuel panel
    QString Label_fuel_info;             ///< fuel, capacity, price and cash
    double fuel_target = 0;              ///< fuel aboard at which the pumping stops, t
    bool fuel_timer_on = false;          ///< Timer_fuel running: the view ticks Timer_fuel_Timer every 60 ms

    route_globe globe;                   ///< the freight panel's globe; its radius 0 until the first activation

    // Queries

    // a x b / divc to the nearest whole number, halves to even; 0 when divc is 0; overflow_error beyond 32 bits.
    static int32_t p_multdiv(double a, double b, double divc);

    // Lines of the lay-up panel's notice: ship, company, harbour of the visit, an empty line.
    QString layup_notice() const;

    // The visit

    // The screen has been shown for g_cur_ship or is back from the office: the fifteen numbers drawn, and a
    // new visit set up once (g_harbour_visit_ready 0). Right after a dialog closed it only clears the flag.
    void Form_Activate();
    // Settlement of the freight on board ship g_sidx at harbour g_hidx: delivered freight paid, overdue
    // freight charged, both taken off. g_uidx decides how messages go (the log for a computer company).
    void update_freight(int16_t g_sidx, int16_t g_uidx, int16_t g_hidx);
    // Customs at the visit's harbour for the visit's ship: smuggled goods pass, are fined, confiscated or
    // bought free, a second hearing or the release fee; a detention ends the visit.
    void zoll_check();
    // The information board worked out from the game data (fuel above capacity is cut in the ship), shown.
    void show_info12();
    // The ship of the visit laid up for the days typed into Text_layup (1..99), which ends the visit; 100 or
    // more puts "99" into the text and refuses, 0 or less refuses.
    void Command_layup_Click(QString& Text_layup);
    // The wall's load action: false, with "fr_loadch1" or "fr_loadch2" shown, while no destination is chosen
    // or no route calculated.
    bool check_wall_load();
    // The visit ends the way `how` says (VISIT_END_*): the screen stops and hides what that way asks, and
    // the waiting day step goes on.
    void end_visit(int16_t how);

    // Operations other screens and the computer players call

    // Fills a grid with the freights of ship g_sidx and works out its free capacities; tx1 receives the
    // summary. firstflag 0 appends to the grid's rows; timelimitsonly >= 0 lists only freights with at most
    // that many days left; showshipname adds the ship's name as column 1.
    void show_loadedfreights(grid_model& grid, int16_t g_sidx, QString& tx1, int32_t nofreight, int16_t firstflag,
                             int32_t timelimitsonly, int16_t showshipname);
    // Fills a grid with the offers of harbour g_hidx2 (or of all harbours) that suit ship optsidx (or, with
    // NO_SHIP, the ship kind scodeopt) and the filters. A call while a fill runs beeps and does nothing.
    // Each row's data is the offer's position in its harbour's lists, its tag the harbour's index.
    void show_availablefreights(grid_model& grid, int16_t uidx, int16_t g_hidx2, int16_t optsidx,
                                const QString& scodeopt, int16_t reservonly, int32_t starscount,
                                const QString& continent, const QString& continent_source);
    // Takes the offer of row g_lastselectgrid2 of VSFlexGrid2 (in the market of g_hidx) onto ship g_sidx in
    // the amount of Text1, or refuses with a message; overposs non-zero allows overloading.
    void do_charterexe(int16_t& overposs, int16_t& g_lastselectgrid2, int16_t g_uidx, int16_t g_hidx,
                       int16_t g_sidx, int16_t& b_aiplayer);
    // The same for the offer at position `offer` of the harbour's lists, without a grid and without filling the
    // grids again: true when it was taken. The computer's desk, which no one sees, takes its offers so.
    bool take_offer(int16_t overposs, int32_t offer, int16_t g_uidx, int16_t g_hidx, int16_t g_sidx, bool computer);
    // VSFlexGrid2 filled again for the visit (the office calls it when the player comes back).
    void show_returnfreight();
    // Makes the harbour of that name the chosen destination of the destination list.
    void select_destharbour(const QString& hname);
    // The destination list for the visit's ship, with no destination chosen and no escort offered.
    void fill_harbours();
    // Sends the visit's ship to the chosen destination along the calculated route, with a smuggler's offer
    // and the escort paid when booked, ending the visit. Without a destination or a route it does nothing.
    void do_loadship();
    // The freight panel as it opens: no destination chosen, the globe on the visit's harbour, every freight
    // aboard (those of the arrival tinted) with the summary, the harbour's offers for the ship.
    void fill_freight_panel();

    // Handlers of the freight panel

    void VSFlexGrid1_MouseUp();
    void VSFlexGrid2_MouseDown(int mouse_row, int mouse_col);
    // The pick of the grid's current row; the row picked, 0 none. A screen that waits to see whether a double
    // click follows leaves the destination out and picks it later (offer_destination).
    int VSFlexGrid2_MouseUp(bool with_destination = true);
    void VSFlexGrid2_DblClick();
    // The name of the destination harbour of the offer in row r; empty when it is no harbour.
    QString offer_destination(int r) const;
    void Command_docharter_Click();
    void Command_doremove_Click();
    // The office's freight market is about to open for the visit's company; the screen then opens it.
    void Command_frachtb_Click();

    // The destination list and the route (the view sets VSFlexGrid_h's current cell before it calls; typing a
    // harbour's name moves it as a click does)

    void VSFlexGrid_h_DblClick();
    void VSFlexGrid_h_MouseUp();
    void VSFlexGrid_h_RowColChange();
    // Distance and escort offer for dest_row; any earlier route no longer counts.
    void show_dest_distance();
    // The same, then the route and arrival time; a call while one runs does nothing.
    void show_dest_route();
    // The sea route to the destination of dest_row into the route buffer and Picbuf_route, and the five lines
    // of its length and arrival time in Label_dist. A route of fewer than 2 points or of length 0 counts as none.
    // It yields to the event loop: the view keeps the freight panel's six buttons disabled meanwhile.
    void calc_route_eta();
    // LOAD's checks, in order: freight aboard, a destination, a route; false with the refusal shown.
    bool check_panel_load();
    // The route view opens only for a calculated route; false with "fr_calc1" shown.
    bool check_route_view();

    // Repair

    // The repair offer for the visit's ship, or false with the refusal shown (no dock, too wide, no damage).
    bool open_repair();
    // Repairs the percentage in Text_repair, paid at once; the ship goes into the yard and the visit ends.
    void Command_repair_Click();
    // The missing condition in Text_repair, then repaired.
    void Command_repairall_Click();

    // Refuelling

    // The visit's fuel price worked out once, then the panel's text; false when the tank is full.
    bool open_refuel();
    // Label_fuel_info written for the fuel of the moment.
    void show_fuelinfo();
    void no_fuelmoney();
    // A fill level: 0 full, 1 75 %, 2 half, 3 a quarter; starts the pumping when the cash covers it.
    void Command_fuel_Click(int16_t index);
    // One pumping step of six gauge pixels, paid as pumped; the timer stops at the target.
    void Timer_fuel_Timer();
    // Height in pixels of the fuel shown in the 345 pixel gauge.
    double fuel_gauge_level() const;

private:
    // What the charter panel shows before the visit's first pick.
    inline static const QString FIRST_AMOUNT = QStringLiteral("100");
    inline static const QString FIRST_UNIT = QStringLiteral("-");
    inline static const QString FIRST_CAPTION = QStringLiteral("Charter");

    void draw_harbour_rnd();
    void set_up_visit();
    void clear_charter_panel();
    void settle_freight(int16_t g_sidx, int16_t g_uidx, int16_t g_hidx);
    // Overdue freight k of the ship: charged, taken off, reported; the board shown first.
    void settle_overdue(int16_t ship, int32_t k, int16_t g_uidx, int16_t g_hidx, bool computer);
    // The customs case that applies; the detention days it calls for, 0 none.
    int32_t customs_case();
    int32_t customs_inspection(double risk, double value);
    int32_t second_hearing();
    int VSFlexGrid2_Compare(int row1, int row2) const;
    // A row of VSFlexGrid2 as the player saw it: the offer it stands for, its first three texts and the texts of
    // all its columns after the number.
    struct shown_offer {
        int32_t offer = 0;
        QString label, destination, goods;
        QStringList cells;
    };
    std::vector<shown_offer> shown_offers() const;
    // The rows of VSFlexGrid2 as the player sees them, when they are all rows of that harbour's market; none when
    // the grid was last filled elsewhere.
    std::vector<shown_offer> offers_seen_in(int16_t harbour) const;
    // VSFlexGrid2, filled again after the offer at `taken` was chartered from a market of `count_before`
    // offers and became `freight` aboard (`taken` NO_OFFER_TAKEN: `freight` was put back instead), put back in the
    // order `before` shows: each offer in its row with its number and the texts it showed, a remainder in the row
    // of its offer, an offer taken whole as a greyed row without an offer until its freight is put back into it,
    // other new offers at the end numbered on from the highest number shown.
    static constexpr int32_t NO_OFFER_TAKEN = 0;
    void keep_offer_rows(const std::vector<shown_offer>& before, int32_t taken, bool taken_out, int32_t count_before,
                         const std::optional<CargoRecord>& freight);
    // Row r of VSFlexGrid2 highlighted and recorded as the picked offer.
    void pick_offer_row(int r);
    // The free capacities of the latest fill or acceptance.
    void keep_free_capacity(const free_capacity& room);
    // VSFlexGrid1 with every freight of the ship, the visit's freights tinted; Label_shipteu its summary.
    void refill_cargo_grid(int16_t ship);
    // VSFlexGrid2 with the harbour's offers for the ship, as the visit shows them.
    void refill_offer_grid(int16_t company, int16_t harbour, int16_t ship);

    // The grid's current row, a harbour's, chosen as destination and shown with `show` (after a pass through
    // the event loop when pass_first); the header row changes nothing.
    void choose_current_row(void (harbour_logic::*show)(), bool pass_first = true);
    // The chosen destination's harbour index; dest_row must be a row.
    int32_t dest_harbour() const;
    void set_escort_offer(int32_t dest);
    void distance_text(const QString& prefix, double nm);
    // A smuggler's offer at the visit's harbour; true with the deal's kind and value when one is made.
    bool offer_smuggling(int32_t& kind, double& value);
    void pay_escort();
    void write_diagnostic_save();

    bool offer_fill_busy_ = false;
    // An offer taken whole, by the number of its greyed row: the texts it showed and the freight it became. That
    // freight put back comes back into the row as it was shown, whatever the offer made of it again reads (its
    // weight aboard is whole tonnes, so its price per tonne may differ in the cents).
    struct taken_whole {
        QStringList cells;
        std::optional<CargoRecord> freight;
    };
    std::map<QString, taken_whole> taken_whole_;
    bool fuel_step_busy_ = false;
};

// The offers of harbour `harbour` that show_availablefreights lists for ship `ship` (any reservation, no
// continent), as positions in the harbour's lists in its rows' order after its sort: all a caller that reads
// nothing but the rows' data needs, without a grid.
std::vector<int32_t> offers_listed_for(int16_t harbour, int16_t ship);

// The date's share of the fuel price, USD per tonne: 0.65 up to 1980, then growing (about 119.95 on
// 1 January 2000).
double fuel_date_term(const QDate& date);
// A visit's fuel price per tonne from the price index, the harbour's base price, the visit's numbers 4 and
// 5 and the game date; never below 70.
double visit_fuel_price(double price_index, double base_price, double r4, double r5, const QDate& date);

// Whether a dock of class repda (up to 1 a small one) is too narrow for a ship of that beam in metres.
bool dock_too_narrow(double repda, double beam);

// The harbour screen's engine half, made on first use and kept for the whole run.
harbour_logic& twkfreight_logic();
