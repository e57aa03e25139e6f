// load_game: a save file back into the running game, files of every revision from 101 on.
#include "savegame/savegame.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/language.h"
#include "core/numbers.h"
#include "core/random.h"
#include "core/settings.h"
#include "platform/event_loop.h"
#include "savegame/save_format.h"
#include "savegame/save_reader.h"
#include "simulation/freight_market.h"
#include "simulation/speed_date.h"

#include <QDateTime>

#include <vector>

namespace {

using progress_fn = std::function<void(const QString&)>;

const QString MAIN_FORM = QStringLiteral("twkmain");
const QString NOT_OK = QStringLiteral("Sorry, the game file is not ok.");
constexpr int32_t OLDEST_REVISION = 101;
constexpr int32_t NO_RESERVATION = -9999; // the reservation mark of cargo from files that lack it
constexpr std::size_t SAVED_ENTRY_COMPANIES = 8;
const QString BETA_CODES[] = {QStringLiteral("Beta 0.76"), QStringLiteral("Beta 0.75")};

// A number in a progress text: decimal with one blank before it.
QString spaced(int64_t n) { return QLatin1Char(' ') + QString::number(n); }

// One assignment on its own: a value that does not fit, an index outside its array or a missing list item
// skips it and reading goes on. A file that cannot be a game stops the load.
template <typename Step> void step(Step&& s) {
    try {
        s();
    } catch (const bad_save_file&) {
        throw;
    } catch (const std::exception&) {
    }
}

int32_t at_most(int32_t count, int32_t present) { return std::clamp(count, 0, std::max(present, 0)); }

class game_reader {
public:
    game_reader(const save_text& all, int32_t revision, const progress_fn& progress)
        : all_(all), rev_(revision), progress_(progress) {}

    void read() {
        options();
        clock();
        name_tables();
        stock_exchange();
        g_last_year = 0;
        g_last_month = 0;
        companies();
        ship_type_stock();
        ships();
        harbours();
    }

private:
    void say(const QString& text, bool yield = true) {
        if (progress_)
            progress_(text);
        if (yield)
            do_events();
    }

    // A harbour or goods index of the file in the current catalogue. -1, the file's "none", stays -1; an
    // index the file's table lacks means the file is not a game.
    static int32_t translated(const std::vector<int32_t>& table, int32_t saved, const char* what) {
        if (saved == -1)
            return -1;
        if (saved < 0 || std::size_t(saved) >= table.size())
            throw bad_save_file(what);
        return table[std::size_t(saved)];
    }
    int32_t harbour(int32_t saved) const { return translated(harbours_, saved, "harbour index"); }
    int32_t goods(int32_t saved) const { return translated(goods_, saved, "goods index"); }

    void options() {
        built_code_ = all_.text(QStringLiteral("builtcode"));
        step([&] {
            const int32_t n = all_.whole(QStringLiteral("noplayers"));
            if (n < 0 || n >= COMPANY_SLOTS)
                throw bad_save_file("company count");
            noplayers = n;
        });
        step([&] { use3dforkara = all_.whole(QStringLiteral("use3dforkara")); });
        use3dforkara = 0;
        step([&] { useshipsim = all_.whole(QStringLiteral("useshipsim")); });
        step([&] { usestockmarket = all_.whole(QStringLiteral("usestockmarket")); });
        step([&] { useinternetupdates = all_.whole(QStringLiteral("useinternetupdates")); });
        step([&] { playlevel = all_.whole(QStringLiteral("playlevel")); });
        step([&] { playduration = all_.whole(QStringLiteral("playduration")); });
        if (rev_ >= 315)
            step([&] {
                if (all_.whole(QStringLiteral("glob_scenexml_modified")) == 1)
                    glob_scenexml_modified = 1; // a load never clears it
            });
        if (rev_ >= 123)
            step([&] { soundvolume = all_.whole(QStringLiteral("soundvolume")); });
        if (rev_ >= 110)
            step([&] { xatxt = all_.whole(QStringLiteral("xatxt")); });
        step([&] { timeused = all_.whole(QStringLiteral("timeused")); });
    }

    void clock() {
        if (rev_ < 103) {
            startedate = QDateTime::currentDateTime();
            glob_hrs = 1;
            glob_konjunktur_mul = 1.0;
            glob_skonjunktur = 1.0;
            playcountdays = 1.0;
            return;
        }
        step([&] {
            const QString d = all_.text(QStringLiteral("startedate"));
            const int day = int(val_number(d.mid(0, 2)));
            const int month = int(val_number(d.mid(3, 2)));
            int year = int(val_number(d.mid(6, 4)));
            if (year < 100)
                year += 2000;
            else if (year <= 1970 || year > 2100)
                year = 2003;
            // As a calendar counts: month 13 is January of the next year, day 32 runs into the next month.
            const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
            if (!date.isValid())
                throw bad_save_file("date");
            startedate = QDateTime(date, QTime(0, 0));
        });
        g_session_start = QDateTime::currentDateTime().addSecs(-60 * int64_t(timeused));
        step([&] { glob_hrs = all_.whole(QStringLiteral("glob_hrs")); });
        step([&] { glob_konjunktur_mul = all_.real(QStringLiteral("glob_konjunktur_mul")); });
        step([&] { glob_skonjunktur = all_.real(QStringLiteral("glob_skonjunktur")); });
        step([&] { playcountdays = all_.real(QStringLiteral("playcountdays")); });
    }

    // Each saved name maps to the last current entry of that name, 0 when none bears it.
    template <typename Name>
    std::vector<int32_t> name_table(const QString& count_key, const QString& name_key, int32_t current, Name&& name_of) {
        std::vector<int32_t> table;
        if (rev_ < 315) {
            for (int32_t i = 0; i < current; ++i)
                table.push_back(i);
            return table;
        }
        int32_t n = 0;
        step([&] { n = at_most(all_.whole(count_key), all_.occurrences(QLatin1Char('<') + name_key)); });
        for (int32_t i = 0; i < n; ++i) {
            const QString saved = all_.text(name_key, i);
            int32_t index = 0;
            for (int32_t j = 0; j < current; ++j)
                if (name_of(j) == saved)
                    index = j;
            table.push_back(index);
        }
        return table;
    }

    void name_tables() {
        goods_ = name_table(QStringLiteral("glob_fracht_cnt"), QStringLiteral("warenname"), glob_fracht_cnt,
                            [](int32_t j) { return g_goods.at(std::size_t(j)).warenname; });
        harbours_ = name_table(QStringLiteral("glob_hafen_cnt"), QStringLiteral("hafenname"), glob_hafen_cnt,
                               [](int32_t j) { return g_harbours.at(std::size_t(j)).name; });
    }

    void stock_exchange() {
        if (rev_ < 253)
            return;
        int32_t n = 0;
        step([&] { n = at_most(all_.whole(QStringLiteral("glob_sharecnt")), all_.occurrences(QStringLiteral("<shares_value"))); });
        n = std::min(n, int32_t(SHARE_SLOTS));
        glob_sharecnt = std::max(glob_sharecnt, n);
        for (int32_t i = 0; i < n; ++i)
            listed_company(i, g_shares[std::size_t(i)]);
    }

    void listed_company(int32_t i, ShareRecord& s) {
        step([&] { s.shares_value = all_.real(QStringLiteral("shares_value"), i); });
        step([&] { s.shares_lastvalue = all_.real(QStringLiteral("shares_lastvalue"), i); });
        step([&] { s.shares_noshares = all_.whole(QStringLiteral("shares_noshares"), i); });
        step([&] { s.shares_turnover = all_.real(QStringLiteral("shares_turnover"), i); });
        step([&] { s.shares_min1 = all_.real(QStringLiteral("shares_min1"), i); });
        step([&] { s.shares_max1 = all_.real(QStringLiteral("shares_max1"), i); });
        step([&] { s.shares_trend1 = all_.real(QStringLiteral("shares_trend1"), i); });
        step([&] { s.shares_trend2 = all_.real(QStringLiteral("shares_trend2"), i); });
        step([&] { s.shares_trend3 = all_.real(QStringLiteral("shares_trend3"), i); });
        s.shares_aname = all_.text(QStringLiteral("shares_aname"), i);
        say(QStringLiteral("shares ") + s.shares_aname);
        s.shares_abranchname = all_.text(QStringLiteral("shares_abranchname"), i);
        step([&] { s.shares_abranchidx = all_.whole(QStringLiteral("shares_abranchidx"), i); });
        step([&] { s.shares_valid = all_.whole(QStringLiteral("shares_valid"), i); });
        step([&] { s.shares_konkurs = all_.whole(QStringLiteral("shares_konkurs"), i); });
        step([&] {
            const int32_t next = all_.whole(QStringLiteral("shares_histcnt"), i);
            if (next < 0 || next >= HISTORY_RING_DAYS)
                throw bad_save_file("share history slot");
            s.shares_histcnt = next;
        });
        int32_t m = 0;
        step([&] { m = std::min(all_.whole(QStringLiteral("shares_MAXAHIST"), i), int32_t(HISTORY_SLOTS)); });
        save_list history(all_.text(QStringLiteral("shares_history"), i));
        for (int32_t d = 0; d < m; ++d)
            if (!history.next(s.shares_history[std::size_t(d)]))
                break;
    }

    void companies() {
        for (int32_t i = 0; i < noplayers; ++i)
            company(i, g_companies[std::size_t(i)]);
    }

    void company(int32_t i, CompanyRecord& c) {
        c.namereeder = all_.text(QStringLiteral("namereeder"), i);
        c.companyname = all_.text(QStringLiteral("companyname"), i);
        step([&] {
            const int32_t h = harbour(all_.whole(QStringLiteral("hometown"), i));
            if (h >= 0)
                c.hometown = h;
        });
        step([&] { c.statusreeder = all_.whole(QStringLiteral("statusreeder"), i); });
        step([&] { c.kaphorner = all_.whole(QStringLiteral("kaphorner"), i); });
        step([&] { c.signed_ = all_.whole(QStringLiteral("signed"), i); });
        step([&] { c.barvermoegen = all_.real(QStringLiteral("barvermoegen"), i); });
        step([&] { c.einrede = all_.real(QStringLiteral("einrede"), i); });
        step([&] { c.einverk = all_.real(QStringLiteral("einverk"), i); });
        step([&] { c.ausgaben = all_.real(QStringLiteral("ausgaben"), i); });
        step([&] { c.ausgzins = all_.real(QStringLiteral("ausgzins"), i); });
        step([&] { c.bankkredit = all_.real(QStringLiteral("bankkredit"), i); });
        step([&] { c.zinsschuld = all_.real(QStringLiteral("zinsschuld"), i); });
        step([&] { c.buerozeit = all_.whole(QStringLiteral("buerozeit"), i); });
        step([&] { c.zeitkredit = all_.whole(QStringLiteral("zeitkredit"), i); });
        step([&] { c.zeitperkredit = all_.whole(QStringLiteral("zeitperkredit"), i); });
        step([&] {
            const int32_t ptr = all_.whole(QStringLiteral("verlaufptr"), i);
            if (ptr < 0 || ptr >= HISTORY_RING_DAYS)
                throw bad_save_file("history slot");
            c.verlaufptr = ptr;
        });
        step([&] { c.tage = all_.whole(QStringLiteral("tage"), i); });
        if (rev_ >= 125) {
            step([&] { c.marketing = all_.whole(QStringLiteral("marketing"), i); });
            if (rev_ >= 138)
                step([&] { c.lastmarketing = all_.whole(QStringLiteral("lastmarketing"), i); });
            else
                c.lastmarketing = 0;
            step([&] { c.popularity = all_.real(QStringLiteral("popularity"), i); });
            step([&] { c.mperiod = all_.whole(QStringLiteral("mperiod"), i); });
            if (rev_ >= 210)
                step([&] { c.maintainance = all_.whole(QStringLiteral("maintainance"), i); });
            else
                c.maintainance = 0;
        } else {
            c.maintainance = c.marketing = c.mperiod = 0;
            c.popularity = 0;
        }
        if (rev_ >= 253)
            portfolio(i, c);
        else
            c.anzahlaktien = 0;
        step([&] { c.pleite = all_.whole(QStringLiteral("pleite"), i); });
        if (rev_ >= 102)
            histories(i, c);
        else
            per_value_histories(i, c);
        c.aiplayer = 0;
        if (rev_ >= 299)
            step([&] { c.aiplayer = all_.whole(QStringLiteral("aiplayer"), i); });
    }

    // The holdings: as many as the count says and the list holds, each of four values.
    void portfolio(int32_t i, CompanyRecord& c) {
        save_list items(all_.text(QStringLiteral("user_aktien"), i));
        int32_t n = 0;
        step([&] { n = at_most(all_.whole(QStringLiteral("anzahlaktien"), i), items.left() / 4); });
        c.anzahlaktien = n;
        if (c.user_aktien.size() < std::size_t(n) + 1)
            c.user_aktien.resize(std::size_t(n) + 1);
        for (int32_t j = 0; j < n; ++j) {
            PortfolioRecord& p = c.user_aktien[std::size_t(j)];
            step([&] {
                int32_t share = 0;
                items.next(share);
                if (share < 0 || share >= SHARE_SLOTS)
                    throw bad_save_file("share index");
                p.share_index = share;
            });
            step([&] { items.next(p.shares_held); });
            step([&] { items.next(p.extra_value); });
            step([&] { items.next(p.purchase_total); });
        }
    }

    void histories(int32_t i, CompanyRecord& c) {
        save_list items(all_.text(QStringLiteral("verlauf"), i));
        for (std::size_t j = 0; j < std::size_t(HISTORY_RING_DAYS); ++j)
            if (!items.next(c.verlauf_networth[j]) || !items.next(c.verlauf_cash[j]))
                break;
    }

    void per_value_histories(int32_t i, CompanyRecord& c) {
        const QString x = QLatin1Char('x') + QString::number(i);
        for (int32_t j = 0; j < HISTORY_RING_DAYS; ++j) {
            if (j % 10 == 1)
                say(QStringLiteral("player ") + c.namereeder + QStringLiteral(" data ") + spaced(j + 1), false);
            do_events();
            const QString key = QString::number(j) + x;
            step([&] { c.verlauf_networth[std::size_t(j)] = all_.real(QStringLiteral("verm") + key); });
            step([&] { c.verlauf_cash[std::size_t(j)] = all_.real(QStringLiteral("barm") + key); });
        }
    }

    void ship_type_stock() {
        if (rev_ < 180)
            return;
        int32_t n = 0;
        step([&] { n = all_.whole(QStringLiteral("ship_info_cnt"), 0); });
        if (n > ship_info_cnt)
            return;
        for (int32_t k = 0; k < n; ++k)
            step([&] { g_shiptypes.at(std::size_t(k)).maxshipavailable = all_.whole(QStringLiteral("maxshipavailable"), k); });
    }

    void ships() {
        int32_t n = 0;
        // Every ship holds a "valid" element, so a count beyond them is not a count of ships.
        step([&] { n = at_most(all_.whole(QStringLiteral("ship_cnt"), noplayers >= 1 ? noplayers : 0),
                               all_.occurrences(QStringLiteral("<valid"))); });
        ship_cnt = 0;
        for (int32_t i = 0; i < n; ++i) {
            if (g_ships_capacity <= i) {
                g_ships_capacity += GROWTH_STEP;
                g_ships.resize(std::size_t(g_ships_capacity) + 1);
            }
            ship_cnt = i + 1;
            say(QStringLiteral("ship ") + spaced(i + 1));
            const QString block = all_.text(QStringLiteral("shipdatax"), i);
            if (block.isEmpty()) {
                ship(i, all_);
            } else {
                const save_text own(block);
                ship(i, own);
            }
        }
    }

    int32_t ship_type(int32_t i, const save_text& t) const {
        if (rev_ < 106) {
            const int32_t stored = t.whole(QStringLiteral("s_info_idx"), i);
            if (built_code_ == BETA_CODES[0] || built_code_ == BETA_CODES[1])
                return stored;
            for (int32_t k = 0; k < ship_info_cnt; ++k)
                if (g_shiptypes.at(std::size_t(k)).index == stored)
                    return k;
            return stored;
        }
        const QString name = t.text(QStringLiteral("s_absname"), i);
        for (int32_t k = 0; k < ship_info_cnt; ++k)
            if (g_shiptypes.at(std::size_t(k)).schiffsname == name)
                return k;
        const int32_t id = t.whole(QStringLiteral("s_absindex"), i);
        for (int32_t k = 0; k < ship_info_cnt; ++k)
            if (g_shiptypes.at(std::size_t(k)).index == id)
                return k;
        return id;
    }

    void ship(int32_t i, const save_text& t) {
        ShipRecord& s = g_ships[std::size_t(i)];
        step([&] { s.valid = t.whole(QStringLiteral("valid"), i); });
        step([&] {
            const int32_t type = ship_type(i, t);
            if (type < 0 || type >= ship_info_cnt)
                throw bad_save_file("ship type");
            s.s_info_idx = type;
        });
        s.name1 = t.text(QStringLiteral("name1"), i);
        step([&] {
            const int32_t owner = t.whole(QStringLiteral("ownerindex"), i);
            if (owner < 0 || owner >= COMPANY_SLOTS)
                throw bad_save_file("owner");
            s.ownerindex = owner;
        });
        step([&] { s.posx = t.real(QStringLiteral("posx"), i); });
        step([&] { s.posy = t.real(QStringLiteral("posy"), i); });
        s.phiship = 0;
        if (rev_ >= 150)
            step([&] { s.phiship = t.real(QStringLiteral("phiship"), i); });
        step([&] { s.schiffszustand = t.real(QStringLiteral("schiffszustand"), i); });
        step([&] { s.hypowert = t.real(QStringLiteral("hypowert"), i); });
        step([&] { s.hypozinsatz = t.real(QStringLiteral("hypozinsatz"), i); });
        step([&] { s.zeithypo = t.whole(QStringLiteral("zeithypo"), i); });
        step([&] { s.zeitperhypo = t.whole(QStringLiteral("zeitperhypo"), i); });
        step([&] { s.fahrzeit = t.whole(QStringLiteral("fahrzeit"), i); });
        step([&] { s.bunker = t.real(QStringLiteral("bunker"), i); });
        step([&] { s.currentroutenpos = t.real(QStringLiteral("currentroutenpos"), i); });
        step([&] { s.routenlenall = t.real(QStringLiteral("routenlenall"), i); });
        step([&] { s.auf_see = t.whole(QStringLiteral("auf_see"), i); });
        voyage_harbour(t, QStringLiteral("ausgangsortidx"), i, s.ausgangsortidx);
        voyage_harbour(t, QStringLiteral("zielortidx"), i, s.zielortidx);
        voyage_harbour(t, QStringLiteral("quellortidx"), i, s.quellortidx);
        step([&] { s.aufliegezeit = t.whole(QStringLiteral("aufliegezeit"), i); });
        step([&] { s.wartezeit = t.whole(QStringLiteral("wartezeit"), i); });
        step([&] { s.seezeit = t.whole(QStringLiteral("seezeit"), i); });
        step([&] { s.werftzeit = t.whole(QStringLiteral("werftzeit"), i); });
        step([&] { s.loeschzeit = t.whole(QStringLiteral("loeschzeit"), i); });
        step([&] { s.ladezeit = t.whole(QStringLiteral("ladezeit"), i); });
        step([&] { s.neukauft = t.whole(QStringLiteral("neukauft"), i); });
        step([&] { s.fahrtschub = t.real(QStringLiteral("fahrtschub"), i); });
        step([&] { s.verbrauchtreibstoff = t.real(QStringLiteral("verbrauchtreibstoff"), i); });
        step([&] { s.betriebskosten = t.real(QStringLiteral("betriebskosten"), i); });
        step([&] { s.ergmerker = t.whole(QStringLiteral("ergmerker"), i); });
        step([&] { s.schmuggelwert = t.real(QStringLiteral("schmuggelwert"), i); });
        if (rev_ >= 160)
            voyage_harbour(t, QStringLiteral("schmuggelziel"), i, s.schmuggelziel);
        else
            s.schmuggelziel = NO_HARBOUR;
        step([&] { s.schmuggelart = t.whole(QStringLiteral("schmuggelart"), i); });
        step([&] { s.kaufpreis = t.real(QStringLiteral("kaufpreis"), i); });
        step([&] { s.eventpanama = t.whole(QStringLiteral("eventpanama"), i); });
        s.eventbarrier = 0;
        if (rev_ >= 187)
            step([&] { s.eventbarrier = t.whole(QStringLiteral("eventbarrier"), i); });
        step([&] { s.eventsuez = t.whole(QStringLiteral("eventsuez"), i); });
        step([&] { s.eventmerker = t.whole(QStringLiteral("eventmerker"), i); });
        step([&] { s.eventschiffbr = t.whole(QStringLiteral("eventschiffbr"), i); });
        berth(i, t, s);
        upkeep(i, t, s);
        if (rev_ >= 102)
            cargo(i, t, s);
        else
            per_value_cargo(i, s);
        if (rev_ >= 102)
            route(i, t, s);
        else
            per_value_route(i, s);
    }

    // A harbour of the voyage; the file's "none" (-1) stays none.
    void voyage_harbour(const save_text& t, const QString& key, int32_t i, int32_t& target) {
        step([&] { target = harbour(t.whole(key, i)); });
    }

    // The berth tables are not in the file: each berthed ship takes its slot again.
    void berth(int32_t i, const save_text& t, ShipRecord& s) {
        s.liegeplatz = NO_BERTH;
        s.liegehafen = NO_HARBOUR;
        if (rev_ < 105)
            return;
        int32_t slot = NO_BERTH;
        int32_t at = NO_HARBOUR;
        step([&] { slot = t.whole(QStringLiteral("liegeplatz"), i); });
        step([&] { at = harbour(t.whole(QStringLiteral("liegehafen"), i)); });
        if (slot < 0 || at < 0)
            return;
        if (slot >= BERTH_SLOTS || at >= glob_hafen_cnt)
            throw bad_save_file("berth");
        s.liegeplatz = slot;
        s.liegehafen = at;
        g_harbours[std::size_t(at)].berth_table[std::size_t(slot)] = to_integer(i);
    }

    void upkeep(int32_t i, const save_text& t, ShipRecord& s) {
        s.maintlevel = 4;
        s.maintcost = 0;
        if (rev_ >= 127) {
            step([&] { s.maintlevel = t.whole(QStringLiteral("maintlevel"), i); });
            step([&] { s.maintcost = t.real(QStringLiteral("maintcost"), i); });
        }
        s.escorteship = s.antipirateshield = 0;
        if (rev_ >= 219) {
            step([&] { s.escorteship = t.whole(QStringLiteral("escorteship"), i); });
            step([&] { s.antipirateshield = t.whole(QStringLiteral("antipirateshield"), i); });
        }
        clear_ship_totals(s);
        if (rev_ < 269)
            return;
        const std::pair<const char*, double*> totals[] = {
            {"einshiptotal", &s.einshiptotal},     {"ausshiptotal", &s.ausshiptotal},
            {"ausshiprep", &s.ausshiprep},         {"ausshipmaint", &s.ausshipmaint},
            {"ausshipstra", &s.ausshipstra},       {"ausshipfuel", &s.ausshipfuel},
            {"ausshiplauf", &s.ausshiplauf},       {"ausshiphypo", &s.ausshiphypo},
            {"ausshipkanal", &s.ausshipkanal},     {"ausshipschlepper", &s.ausshipschlepper},
            {"ausshipsonst", &s.ausshipsonst}};
        for (const auto& [key, target] : totals)
            step([&] { *target = t.real(QString::fromLatin1(key), i); });
    }

    // Files before weights were stored: amount x tonnes per unit x (1 + 0.1 r), one draw per entry.
    static double computed_weight(int32_t goods_index, int32_t amount) {
        if (goods_index <= 0)
            return 0;
        return amount * g_goods.at(std::size_t(goods_index)).tonperteu * (1 + 0.1 * double(rnd()));
    }

    // One freight of the list: all eight values taken and appended together, or none appended.
    void cargo(int32_t i, const save_text& t, ShipRecord& s) {
        int32_t n = 0;
        step([&] { n = t.whole(QStringLiteral("frachtcnt"), i); });
        save_list items(t.text(QStringLiteral("fracht"), i));
        const int32_t per_entry = 6 + (rev_ >= 107 ? 1 : 0) + (rev_ >= 109 ? 1 : 0);
        n = at_most(n, items.left() / per_entry);
        for (int32_t j = 1; j <= n; ++j) {
            do_events();
            int32_t code = 0, dest = 0, teu = 0, limit = 0, reserve = NO_RESERVATION;
            double pay = 0, weight = 0, pen = 0;
            bool complete = items.next(code) && items.next(dest) && items.next(pay) && items.next(teu);
            if (rev_ >= 107)
                complete = complete && items.next(weight);
            complete = complete && items.next(limit) && items.next(pen);
            if (rev_ >= 109)
                complete = complete && items.next(reserve);
            if (!complete)
                break;
            step([&] { append_cargo(s, code, dest, pay, teu, weight, limit, pen, reserve); });
        }
    }

    void append_cargo(ShipRecord& s, int32_t code, int32_t dest, double pay, int32_t teu, double weight, int32_t limit,
                      double pen, int32_t reserve) {
        CargoRecord c;
        c.c_frachtcodes = to_integer(goods(code));
        c.c_frachtdest = to_integer(harbour(dest)); // -1 for ballast, which has no destination
        if (c.c_frachtcodes < 0)
            throw bad_save_file("cargo");
        c.c_frachtergtrag = pay;
        c.c_frachtteu = teu;
        c.c_frachtweight = rev_ >= 107 ? weight : computed_weight(c.c_frachtcodes, teu);
        c.c_frachtlimit = limit;
        c.c_frachtpen = pen;
        c.c_frachtreserve = to_integer(reserve);
        add_cargo(s, c);
    }

    void per_value_cargo(int32_t i, ShipRecord& s) {
        const QString x = QLatin1Char('x') + QString::number(i);
        int32_t n = 0;
        step([&] { n = at_most(all_.whole(QStringLiteral("frachtcnt"), i),
                               all_.occurrences(QStringLiteral("<c_frachtcodes"))); });
        for (int32_t j = 1; j <= n; ++j) {
            if (j % 10 == 1)
                say(QStringLiteral("ship freight ") + spaced(j), false);
            do_events();
            const QString key = QString::number(j) + x;
            CargoRecord c;
            const int32_t code = all_.whole(QStringLiteral("c_frachtcodes") + key);
            const int32_t dest = all_.whole(QStringLiteral("c_frachtdest") + key);
            if (code < 0 || code >= glob_fracht_cnt || dest < -1 || dest >= glob_hafen_cnt)
                throw bad_save_file("cargo");
            c.c_frachtcodes = to_integer(code);
            c.c_frachtdest = to_integer(dest);
            c.c_frachtergtrag = all_.real(QStringLiteral("c_frachtergtrag") + key);
            c.c_frachtteu = all_.whole(QStringLiteral("c_frachtteu") + key);
            c.c_frachtweight = computed_weight(code, c.c_frachtteu);
            c.c_frachtlimit = all_.whole(QStringLiteral("c_frachtlimit") + key);
            c.c_frachtpen = all_.real(QStringLiteral("c_frachtpen") + key);
            c.c_frachtreserve = int16_t(NO_RESERVATION);
            add_cargo(s, c);
        }
    }

    void route_progress(const ShipRecord& s, int32_t j) {
        if (j % 10 == 0)
            say(QStringLiteral("ship ") + s.name1 + QStringLiteral(" posinfo ") + spaced(j));
    }

    void route(int32_t i, const save_text& t, ShipRecord& s) {
        int32_t n = 0;
        step([&] { n = t.whole(QStringLiteral("routencnt"), i); });
        save_list items(t.text(QStringLiteral("routen"), i));
        n = at_most(n, items.left() / 3);
        for (int32_t j = 1; j <= n; ++j) {
            route_progress(s, j);
            RoutePointRecord p;
            if (!items.next(p.c_routenposx) || !items.next(p.c_routenposy) || !items.next(p.c_routenposl))
                break;
            add_route_point(s, p);
        }
    }

    void per_value_route(int32_t i, ShipRecord& s) {
        const QString x = QLatin1Char('x') + QString::number(i);
        int32_t n = 0;
        step([&] { n = at_most(all_.whole(QStringLiteral("routencnt"), i),
                               all_.occurrences(QStringLiteral("<c_routenposx"))); });
        for (int32_t j = 1; j <= n; ++j) {
            route_progress(s, j);
            const QString key = QString::number(j) + x;
            add_route_point(s, {all_.real(QStringLiteral("c_routenposx") + key), all_.real(QStringLiteral("c_routenposy") + key),
                                all_.real(QStringLiteral("c_routenposl") + key)});
        }
    }

    void harbours() {
        if (rev_ < 108)
            return;
        for (int32_t h = 0; h < glob_hafen_cnt; ++h) {
            say(QStringLiteral("freights ") + spaced(h + 1), false);
            clear_offer_lists(g_harbours[std::size_t(h)]);
        }
        for (int32_t k = 0; k < int32_t(harbours_.size()); ++k) {
            const int32_t h = harbours_[std::size_t(k)];
            const QString block = all_.text(QStringLiteral("hafendatax"), k);
            if (block.isEmpty()) {
                market(k, h, all_);
            } else {
                const save_text own(block);
                market(k, h, own);
            }
        }
    }

    // One offer of the list; the placeholder's destination is -1, the file's "none".
    void append_saved_offer(int32_t h, int32_t code, int32_t dest, double pay, double teu, double weight, double limit,
                            double mindays, double pen, int32_t reserve) {
        FreightOfferRecord o;
        o.o_frachtcodes = to_integer(goods(code));
        o.o_frachtdest = to_integer(harbour(dest));
        if (o.o_frachtcodes < 0)
            throw bad_save_file("offer");
        o.o_frachtergtrag = pay;
        o.o_frachtteu = teu;
        o.o_frachtweight = weight;
        o.o_frachtlimit = limit;
        o.o_frachtmindays = mindays;
        o.o_frachtpen = pen;
        o.o_frachtreserve = to_integer(reserve);
        append_offer(h, o);
    }

    void market(int32_t k, int32_t h, const save_text& t) {
        int32_t n = 0;
        step([&] { n = t.whole(QStringLiteral("hafenfrcnt"), k); });
        save_list items(t.text(QStringLiteral("hafenfracht"), k));
        n = at_most(n, items.left() / 9);
        say(QStringLiteral("harbour ") + spaced(k + 1));
        for (int32_t m = 1; m <= n; ++m) {
            int32_t code = 0, dest = 0, reserve = 0;
            double pay = 0, teu = 0, weight = 0, limit = 0, mindays = 0, pen = 0;
            if (!(items.next(code) && items.next(dest) && items.next(pay) && items.next(teu) && items.next(weight) &&
                  items.next(limit) && items.next(mindays) && items.next(pen) && items.next(reserve)))
                break;
            step([&] { append_saved_offer(h, code, dest, pay, teu, weight, limit, mindays, pen, reserve); });
        }
        HarbourRecord& r = g_harbours.at(std::size_t(h));
        if (rev_ < 255) {
            for (std::size_t c = 0; c < SAVED_ENTRY_COMPANIES; ++c)
                r.manual_entries_ok[c] = r.manual_entries[c] = r.port_entries[c] = 0;
            return;
        }
        save_list counters(t.text(QStringLiteral("visiteduser"), k));
        for (std::size_t c = 0; c < SAVED_ENTRY_COMPANIES; ++c) {
            step([&] { counters.next(r.manual_entries_ok[c]); });
            step([&] { counters.next(r.manual_entries[c]); });
            step([&] { counters.next(r.port_entries[c]); });
        }
    }

    const save_text& all_;
    const int32_t rev_;
    const progress_fn& progress_;
    QString built_code_;
    std::vector<int32_t> goods_;
    std::vector<int32_t> harbours_;
};

// Ends a load: the pointer back to normal and the load flag down, however the load ends.
struct load_running {
    load_running() { g_scratch.loading_guard = 1; }
    ~load_running() { g_scratch.loading_guard = 0; }
    load_running(const load_running&) = delete;
    load_running& operator=(const load_running&) = delete;
};

} // namespace

bool read_game_file(const QString& file, const std::function<void(const QString&)>& progress) {
    if (g_scratch.loading_guard == 1) {
        call_hook(g_hooks.kit.show_message, MAIN_FORM, get_text(QStringLiteral("main_msg3")));
        return false;
    }
    const load_running running;
    auto say = [&](const QString& text) {
        if (progress)
            progress(text);
        do_events();
    };
    QString plain;
    QString salt;
    QString error;
    bool read = false;
    {
        const hourglass busy;
        do_events();
        say(QStringLiteral("Start loading ") + file);
        try {
            salt = save_game_salt();
            read = read_plain_layer(file, plain, error);
        } catch (const settings_error& e) {
            error = e.description;
        }
    }
    if (!read) {
        say(QStringLiteral("load failed "));
        call_hook(g_hooks.kit.show_message, MAIN_FORM,
                  QStringLiteral("Sorry, trying to load from \r\n") + file + QStringLiteral("\r\n got error code:") + error);
        return false;
    }
    const save_text all(plain);
    int32_t revision = 0;
    step([&] { revision = all.whole(QStringLiteral("rev")); });
    // The file is judged before the running game is touched: a refused file leaves it as it was.
    if (revision < OLDEST_REVISION) {
        say(QStringLiteral("load failed. "));
        call_hook(g_hooks.kit.show_message, MAIN_FORM, NOT_OK);
        return false;
    }
    say(QStringLiteral("file check "));
    if (!check_value_matches(plain, salt)) {
        say(QStringLiteral("load failed. "));
        call_hook(g_hooks.kit.show_message, MAIN_FORM, get_text(QStringLiteral("cry2_m1")));
        return false;
    }
    bool complete = true;
    {
        const hourglass busy;
        reset_gamedata();
        try {
            game_reader(all, revision, progress).read();
        } catch (const std::exception&) {
            complete = false;
        }
        if (!complete)
            reset_gamedata(); // partly read: nothing of it may stay
    }
    if (!complete) {
        say(QStringLiteral("load failed. "));
        call_hook(g_hooks.kit.show_message, MAIN_FORM, NOT_OK);
        return false;
    }
    say(QStringLiteral("load ok "));
    call_hook(g_hooks.main.redraw_strip);
    show_date();
    return true;
}
