// The harbour screen's engine half: its variables, its two freight grids and the freight handlers, with no widget.
#pragma once

#include "harbour/free_capacity.h"
#include "platform/grid.h"

#include <QString>

#include <array>
#include <cstdint>

constexpr int16_t NO_GRID_ROW = -1;                   ///< sel_cargo_row, sel_offer_row, dest_row: nothing picked
constexpr int32_t ALL_ITEMS = -1;                     ///< show_loadedfreights' timelimitsonly: every freight gets a row
constexpr int16_t ALL_HARBOURS = -1;                  ///< show_availablefreights' g_hidx2
constexpr int16_t NO_SHIP = -1;                       ///< show_availablefreights' optsidx
constexpr int16_t ANY_RESERVATION = -1;               ///< show_availablefreights' reservonly
constexpr game_colour TINT_ON_BOARD = game_rgb(220, 220, 255); ///< cargo rows already aboard when the visit began
constexpr game_colour COLOUR_DAYS_GREEN = game_rgb(0, 128, 0);
constexpr game_colour COLOUR_DAYS_RED = game_rgb(255, 0, 0);
inline const QString TWKFREIGHT = QStringLiteral("twkfreight"); ///< owner of the screen's message boxes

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
    std::array<double, 16> harbour_rnd{}; ///< random numbers 1..15 of the visit ([0] unused)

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
    QString Text1 = QStringLiteral("100"); ///< amount to take; computer players write "9999999"
    int16_t Check_over = 1;              ///< 1 ticked: the ship is protected from overloading
    QString Label_use = QStringLiteral("-"); ///< unit of Text1
    QString Frame_charter = QStringLiteral("Charter");
    QString Label_shipteu;               ///< free capacities of the visit's ship

    // Queries

    // a x b / divc to the nearest whole number, halves to even; 0 when divc is 0; overflow_error beyond 32 bits.
    static int32_t p_multdiv(double a, double b, double divc);

    // Operations other screens and the computer players call

    // Fills a grid with the freights of ship g_sidx and works out its free capacities; tx1 receives the
    // summary. firstflag 0 appends to the grid's rows; timelimitsonly >= 0 lists only freights with at most
    // that many days left; showshipname adds the ship's name as column 1.
    void show_loadedfreights(grid_model& grid, int16_t g_sidx, QString& tx1, int32_t nofreight, int16_t firstflag,
                             int32_t timelimitsonly, int16_t showshipname);
    // Fills a grid with the offers of harbour g_hidx2 (or of all harbours) that suit ship optsidx (or, with
    // NO_SHIP, the ship kind scodeopt) and the filters. A call while a fill runs beeps and does nothing.
    void show_availablefreights(grid_model& grid, int16_t uidx, int16_t g_hidx2, int16_t optsidx,
                                const QString& scodeopt, int16_t reservonly, int32_t starscount,
                                const QString& continent, const QString& continent_source);
    // Takes the offer of row g_lastselectgrid2 of VSFlexGrid2 (in the market of g_hidx) onto ship g_sidx in
    // the amount of Text1, or refuses with a message; overposs non-zero allows overloading.
    void do_charterexe(int16_t& overposs, int16_t& g_lastselectgrid2, int16_t g_uidx, int16_t g_hidx,
                       int16_t g_sidx, int16_t& b_aiplayer);
    // VSFlexGrid2 filled again for the visit (the office calls it when the player comes back).
    void show_returnfreight();
    // Makes the harbour of that name the chosen destination of the destination list.
    void select_destharbour(const QString& hname);

    // Handlers of the freight panel

    void VSFlexGrid1_MouseUp();
    void VSFlexGrid2_MouseDown(int mouse_row, int mouse_col);
    void VSFlexGrid2_MouseUp();
    void VSFlexGrid2_DblClick();
    void Command_docharter_Click();
    void Command_doremove_Click();
    // The office's freight market is about to open for the visit's company; the screen then opens it.
    void Command_frachtb_Click();

private:
    int VSFlexGrid2_Compare(int row1, int row2) const;
    // Row r of VSFlexGrid2 highlighted and recorded as the picked offer.
    void pick_offer_row(int r);
    // The free capacities of the latest fill or acceptance.
    void keep_free_capacity(const free_capacity& room);
    // VSFlexGrid1 with every freight of the ship, the visit's freights tinted; Label_shipteu its summary.
    void refill_cargo_grid(int16_t ship);
    // VSFlexGrid2 with the harbour's offers for the ship, as the visit shows them.
    void refill_offer_grid(int16_t company, int16_t harbour, int16_t ship);

    bool offer_fill_busy_ = false;
};

// The harbour screen's engine half, made on first use and kept for the whole run.
harbour_logic& twkfreight_logic();
