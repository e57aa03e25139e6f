// The starter game: the data set's world with two companies and their first ships under way.
#include "screens/main/starter_game.h"

#include "core/globals.h"
#include "core/harbour_catalogue.h"
#include "core/records.h"
#include "screens/main/twkmain.h"
#include "simulation/routes.h"

#include <QDateTime>

namespace {

// Builds a ready-made game from two fixed tables, one of companies and one of voyages. Companies
// are reset and filled first, then each voyage gets a searched route and becomes a ship appended
// to the fleet, and at the end the map is drawn and the main screen shown. The route search leaves
// its result in shared globals, so each ship must copy its route before the next search runs.
struct starter_company {
    const char* owner;
    const char* company;
    const char* home;
    int32_t ai;
};
constexpr starter_company COMPANIES[] = {
    {"Player", "Player Lines", "Hamburg", 0},
    {"Computer", "Computer Shipping", "Singapore", 1},
};

// Each company's first ships: the type by name, where from and where to.
struct starter_voyage {
    // Index into COMPANIES and equally into g_companies, since the companies are set up in table
    // order; it becomes the ship's ownerindex.
    int32_t company;
    const char* name;
    const char* from;
    const char* to;
};
constexpr starter_voyage VOYAGES[] = {
    {0, "Elbe Star", "Hamburg", "New York"},
    {0, "Alster Trader", "Hamburg", "Shanghai"},
    {1, "Merlion", "Singapore", "Rotterdam"},
    {1, "Lion City", "Singapore", "Los Angeles"},
};
const QString STARTER_TYPE = QStringLiteral("Panamax Box 3000");
constexpr double STARTER_CASH = 5000000;
constexpr int32_t STARTER_STATUS = 10;
constexpr int STARTER_YEAR = 1990;
constexpr double CRUISING_SHARE = 0.9; // of the type's top speed

int32_t ship_type_named(const QString& name) {
    for (int32_t t = 0; t < ship_info_cnt; ++t)
        if (g_shiptypes.at(std::size_t(t)).schiffsname == name)
            return t;
    // An unknown name falls back to the first type. An empty catalogue also gives 0, which
    // send_out catches by checking ship_info_cnt.
    return 0;
}

void set_up_company(int32_t c, const starter_company& s) {
    CompanyRecord& r = g_companies.at(std::size_t(c));
    reset_company(r);
    r.namereeder = QString::fromLatin1(s.owner);
    r.companyname = QString::fromLatin1(s.company);
    // A home harbour that is not found gives a negative index, which becomes harbour 0.
    r.hometown = std::max(0, find_harbour(QString::fromLatin1(s.home)));
    r.barvermoegen = STARTER_CASH;
    r.statusreeder = STARTER_STATUS;
    r.aiplayer = s.ai;
}

// A ship sailing from one harbour to another along the route the route search finds for its type.
void send_out(const starter_voyage& v, int32_t type) {
    const int32_t from = find_harbour(QString::fromLatin1(v.from));
    const int32_t to = find_harbour(QString::fromLatin1(v.to));
    if (from < 0 || to < 0 || ship_info_cnt == 0)
        return;
    const HarbourRecord& a = g_harbours.at(std::size_t(from));
    const HarbourRecord& b = g_harbours.at(std::size_t(to));
    // The search takes two units per degree, so longitude 10 becomes 380. The destination is
    // passed first and the departure second.
    find_sea_route(type, nullptr, (b.x + 180) * 2, (b.y + 90) * 2, (a.x + 180) * 2, (a.y + 90) * 2);
    // Fewer than two points make no route, so the voyage is left out and no ship is added.
    if (g_route_count < 2)
        return;
    const ShipTypeRecord& t = g_shiptypes.at(std::size_t(type));
    ShipRecord s;
    s.valid = SHIP_IN_SERVICE;
    s.s_info_idx = type;
    s.name1 = QString::fromLatin1(v.name);
    s.ownerindex = v.company;
    s.posx = a.x;
    s.posy = a.y;
    s.schiffszustand = 1;
    s.routenlenall = get_route_length();
    copy_route_buffer(s);
    s.auf_see = 1;
    s.ausgangsortidx = from;
    s.quellortidx = from;
    s.zielortidx = to;
    // A type with a top speed of 20 sails at 18.
    s.fahrtschub = t.max_geschw * CRUISING_SHARE;
    s.bunker = t.bunkerkap;
    s.liegeplatz = NO_BERTH;
    s.liegehafen = NO_HARBOUR;
    s.schmuggelziel = -1;
    append_ship(std::move(s));
}

} // namespace

void open_starter_world() {
    startedate = QDateTime(QDate(STARTER_YEAR, 1, 1), QTime(0, 0));
    glob_hrs = 1;
    g_session_start = QDateTime::currentDateTime();
    noplayers = int32_t(std::size(COMPANIES));
    for (int32_t c = 0; c < noplayers; ++c)
        set_up_company(c, COMPANIES[c]);
    const int32_t type = ship_type_named(STARTER_TYPE);
    for (const starter_voyage& v : VOYAGES)
        send_out(v, type);
    // The first main_form call creates and loads the form, so the map is drawn with the ships
    // already in place.
    main_form().draw_map(1);
    show_main_screen();
}
