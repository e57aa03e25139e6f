// The office's freight market: filters, harbour and ship lists, the offer grid, the chosen offer and its reservation.
#pragma once

#include "harbour/freight_columns.h"
#include "office/route_change.h"
#include "platform/grid.h"

#include <QString>

#include <cstdint>
#include <vector>

constexpr int16_t MARKET_NOTHING = -2;   ///< market_harbour: no harbour and no worldwide view chosen
constexpr int16_t MARKET_WORLDWIDE = -1; ///< market_harbour: every harbour
constexpr int16_t NO_MARKET_ROW = -1;    ///< sel_row: no offer chosen

// Queries

// Codes the option groups stand for, by the lowest ticked index (-1 none ticked).
QString type_code_of(int16_t option);      ///< "", "CONTAINER", "CARGO", "TANKER", "PASSENGERS", "FERRY"
int32_t stars_of(int16_t option);          ///< 3, 4, 5; 0 none
QString continent_of(int16_t option);      ///< "", "Africa", ... "South America"
// Ships of the company in service, in index order.
std::vector<list_entry> own_ships(int32_t company);
// Harbours of a source continent ("" every harbour), in catalogue order.
std::vector<list_entry> harbours_of(const QString& continent);

// The panel Picture_res over the office: its state, the grid it shows and its handlers; the screen mirrors
// the values below and calls the handlers. Offers are read and reserved in the harbour the row names by its
// tag (the harbour's index), so two harbours of one name cannot be mixed up.
class office_market {
public:
    int16_t office_company = 0;
    int16_t market_harbour = MARKET_NOTHING; ///< MARKET_NOTHING, MARKET_WORLDWIDE or index into g_harbours
    int16_t market_ship = NO_CHOICE;         ///< own ship whose cargo is shown, index into g_ships
    int16_t market_opened_from = 0;          ///< 1 opened from the harbour screen, 0 from the office
    int16_t sel_row = NO_MARKET_ROW;
    int32_t sel_offer = 0;                   ///< position in the harbour's offer lists
    int32_t sel_harbour = 0;                 ///< index into g_harbours
    int32_t sel_goods = 0;                   ///< index into g_goods
    int32_t sel_amount = 0;                  ///< the offer's amount in its unit
    double pending_advance = 0;              ///< advance a reservation of the chosen amount pays, USD

    // The option groups: lowest ticked index (-1 none), and the tick box
    int16_t Option1 = 0;          ///< ship type 0..5
    int16_t Option2 = 0;          ///< comfort 0..2
    int16_t Option_continent = 0; ///< destination 0..7
    int16_t Option_continents = 0; ///< source 0..7
    int16_t Check_resonly = 0;    ///< 1 ticked: only this company's reservations

    grid_model VSFlexGrid2;       ///< offers (row data the offer's position, tag its harbour) or a ship's cargo
    bool grid_shown = false;
    QString Label_resinfo;
    QString Text_use;             ///< amount box
    QString Label_use;            ///< its unit
    QString goods_picture;        ///< file for Image1 (full path); empty when none was chosen
    bool image_shown = false;
    bool comfort_shown = false;   ///< Frame_com visible

    QString get_optionscode() const { return type_code_of(Option1); }
    int16_t get_usercode() const { return Check_resonly == 1 ? office_company : int16_t(-1); }
    int32_t get_stars() const { return stars_of(Option2); }
    QString get_continent() const { return continent_of(Option_continent); }
    QString get_continents() const { return continent_of(Option_continents); }

    // show_frachtboerse's engine part: fresh state for the company, the route buffer emptied.
    void open(int16_t woher, int16_t company);
    std::vector<list_entry> display_h2() const { return harbours_of(get_continents()); }
    // The grid filled for what is chosen (a harbour's or the world's offers for the filters, or a ship's cargo;
    // hourglass when asked). A pick or filter given while a fill runs, its event-loop passes letting the player's
    // keys and clicks in, is noted and filled in turn: the grid ends on what was chosen last.
    void refresh_grid(bool with_hourglass = true);

    void List_h2_Click(int16_t harbour);
    void Command30_Click();
    // Option2_Click, Option_continent_Click, Check_resonly_Click: a refill while a harbour or the world is shown.
    void filter_changed();
    void Option1_Click(int16_t index);
    void List_s2_Click(int16_t ship);
    void VSFlexGrid2_MouseDown(int mouse_row, int mouse_col);
    int VSFlexGrid2_Compare(int row1, int row2) const;
    void VSFlexGrid2_MouseUp();

    // Reservations (office/reservations.cpp)
    QString get_text_reserv();
    void Text_use_Change() { Label_resinfo = get_text_reserv(); }
    // The reservation booked, or one of the five refusals shown; true when booked.
    bool Command23_Click();

private:
    void fill_chosen();
    void clear_pick();
    void show_pick();

    bool filling_ = false;  ///< the grid is being filled
    bool fill_due_ = false; ///< something else was chosen while it was: the grid is filled again

    // The amount box read and corrected: a (offer's amount, at least 1) and u (0..a).
    void amount_to_reserve(double& a, double& u);
};
