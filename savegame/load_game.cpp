// load_game: a save file back into the running game, files of every revision from 101 on.
#include "savegame/savegame.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/language.h"
#include "core/numbers.h"
#include "core/random.h"
#include "core/settings.h"
#include "network/net_messages.h"
#include "platform/event_loop.h"
#include "savegame/game_state_copy.h"
#include "savegame/save_extras.h"
#include "savegame/save_format.h"
#include "savegame/save_reader.h"
#include "simulation/freight_market.h"
#include "simulation/speed_date.h"
#include "stock/stock_market.h"

#include <QDateTime>

#include <vector>

namespace {

using progress_fn = std::function<void(const QString&)>;

const QString MAIN_FORM = QStringLiteral("twkmain");
const QString NOT_OK = QStringLiteral("Sorry, the game file is not ok.");
constexpr int32_t OLDEST_REVISION = 101;
constexpr int32_t NEWEST_REVISION = 337;
// Stored through a cast to int16_t in the cargo records, so any replacement must fit 16 bits as
// well.
constexpr int32_t NO_RESERVATION = -9999; // the reservation mark of cargo from files that lack it
constexpr std::size_t SAVED_ENTRY_COMPANIES = 8;
const QString BETA_CODES[] = {QStringLiteral("Beta 0.76"), QStringLiteral("Beta 0.75")};

// What the fields of a file may hold. The bounds are far beyond any game yet keep every later sum and
// day count finite and inside its type; a file beyond them was edited or damaged and is refused.
constexpr value_range FLAG{0, 1};
constexpr value_range MONEY{-1e18, 1e18};
constexpr value_range TURNOVER{-1e18, SHARES_TURNOVER_LIMIT}; // the game's own turnover outgrows any money
constexpr value_range DAY_COUNT{-1e7, 1e7};   // days, about 27,000 years either way
// The limit of 1e9 fits a 32-bit integer, and so does the sum of two such values (2,000,000,000
// against 2,147,483,647).
constexpr value_range COUNTER{-1e9, 1e9};     // counts and amounts
constexpr value_range FRACTION{-1e3, 1e3};    // rates, conditions, factors of the economy
constexpr value_range DEGREES{-1e4, 1e4};     // positions and headings
constexpr value_range DISTANCE{-1e9, 1e9};
// The full span of int16_t, so a value checked against it survives the later cast to 16 bits
// unchanged.
constexpr value_range MARK{-32768, 32767};    // 16-bit marks and codes
constexpr value_range SPEED{-1e3, 1e3};
constexpr value_range ECONOMY{1e-6, 1e3};     // a price index never reaches 0
constexpr value_range MINUTES{-1e8, 1e8};     // play time, about 190 years either way

// A number in a progress text: decimal with one blank before it.
QString spaced(int64_t n) { return QLatin1Char(' ') + QString::number(n); }

// Fills the global game tables from one parsed file, which the caller has already reset and copied
// aside. Reading writes straight into the globals and stops with an exception at the first bad
// value, so after a throw they hold a mixture of old, empty and new data until the caller restores
// them.
class game_reader {
public:
    // The escape flag is read here, before read() runs, because every name in the file depends on
    // it. A bad flag throws from the constructor, so the object has to be built inside the
    // caller's try block.
    game_reader(const save_text& all, int32_t revision, const progress_fn& progress)
        : all_(all), rev_(revision), progress_(progress), escaped_(all.whole(SAVE_ESCAPED_KEY, FLAG) == 1) {}

    // The order carries dependencies. options() sets the company count that companies() and
    // ships() use and the play time that clock() subtracts; name_tables() must come before
    // anything that translates a harbour or goods index, which companies(), ships() and harbours()
    // do. The extras come last, when the tables they may refer to are filled.
    void read() {
        options();
        clock();
        name_tables();
        stock_exchange();
        // These two are not taken from the file; zero keeps the running game's year and month from
        // carrying over into the loaded one.
        g_last_year = 0;
        g_last_month = 0;
        companies();
        ship_type_stock();
        ships();
        harbours();
        read_save_extras(all_);
    }

private:
    // Reports progress and, unless `yield` is false, lets waiting events run. Those events can
    // reach the user interface in the middle of a load, which is why the loading guard stays up
    // for the whole of it.
    void say(const QString& text, bool yield = true) {
        if (progress_)
            progress_(text);
        if (yield)
            do_events();
    }

    // A harbour or goods index of the file in the current catalogue. -1, the file's "none", stays -1; an
    // index the file's table lacks means the file is damaged.
    static int32_t translated(const std::vector<int32_t>& table, int32_t saved, const char* what) {
        // With a table of {1, 0}, saved index 0 becomes 1 and saved index 1 becomes 0. Index 2, or
        // -2, is refused, while -1 passes through, so each caller has to decide whether "none" is
        // acceptable in its place.
        if (saved == -1)
            return -1;
        if (saved < 0 || std::size_t(saved) >= table.size())
            throw bad_save_file(value_reason(QString::fromLatin1(what), QString::number(saved)));
        return table[std::size_t(saved)];
    }
    int32_t harbour(int32_t saved) const { return translated(harbours_, saved, "harbour index"); }
    int32_t goods(int32_t saved) const { return translated(goods_, saved, "goods index"); }

    // A text as typed: files that escape their texts say so, older ones hold them as they were typed.
    QString name(const save_text& t, const QString& key, int32_t i) const {
        const QString raw = t.text(key, i);
        return escaped_ ? unescape_save_text(raw) : raw;
    }

    // Fields that came with a later revision are asked for only behind a revision test, so an
    // older file is not refused for lacking them and the global keeps the value it had before.
    void options() {
        built_code_ = all_.text(QStringLiteral("builtcode"));
        // A game has one company at least: a file without the count is no game.
        noplayers = all_.whole(QStringLiteral("noplayers"), {1, COMPANY_SLOTS - 1});
        // The saved value is only checked and then dropped: whatever the file says, the option is
        // 0 after a load.
        all_.whole(QStringLiteral("use3dforkara"), COUNTER);
        use3dforkara = 0;
        useshipsim = all_.whole(QStringLiteral("useshipsim"), {0, 6});
        usestockmarket = all_.whole(QStringLiteral("usestockmarket"), FLAG);
        useinternetupdates = all_.whole(QStringLiteral("useinternetupdates"), FLAG);
        playlevel = all_.whole(QStringLiteral("playlevel"), {0, 2});
        playduration = all_.whole(QStringLiteral("playduration"), {-1, 5});
        if (rev_ >= 315 && all_.whole(QStringLiteral("glob_scenexml_modified"), FLAG) == 1)
            glob_scenexml_modified = 1; // a load never clears it
        if (rev_ >= 123)
            soundvolume = all_.whole(QStringLiteral("soundvolume"), {-10000, 10000});
        if (rev_ >= 110)
            xatxt = all_.whole(QStringLiteral("xatxt"), {0, 1e6});
        // clock() counts back from this value to find the session start, so it has to be read
        // before clock() runs.
        timeused = all_.whole(QStringLiteral("timeused"), MINUTES);
    }

    // "dd mm yyyy": each field is checked as a number of its width before it becomes a date.
    QDate game_date() const {
        const QString d = all_.text(QStringLiteral("startedate"));
        // Cuts `width` characters out at position `at`. The limit of 0 to 9999 keeps the
        // conversion to int and the date arithmetic below in range.
        const auto field = [&](int at, int width, const char* what) {
            const double v = checked_value(QString::fromLatin1(what), val_number(d.mid(at, width)), {0, 9999});
            return int(v);
        };
        const int day = field(0, 2, "day of the game date");
        const int month = field(3, 2, "month of the game date");
        int year = field(6, 4, "year of the game date");
        // Year 3 becomes 2003 and 99 becomes 2099. Years from 100 to 1970 and those after 2100 are
        // replaced by 2003, while 1971 and 2100 are kept.
        if (year < 100)
            year += 2000;
        else if (year <= 1970 || year > 2100)
            year = 2003;
        // As a calendar counts: month 13 is January of the next year, day 32 runs into the next month.
        const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
        // Starting from 1 January makes odd fields harmless: "32 13 2003" gives 1 January 2004
        // plus 31 days, which is 1 February 2004. Month 0 likewise falls in December of the year
        // before.
        if (!date.isValid())
            throw bad_save_file(value_reason(QStringLiteral("startedate"), d));
        return date;
    }

    void clock() {
        // Files before revision 103 are not asked for a clock. Their game starts at the present
        // moment with both economy factors at 1, a neutral value that still keeps the rule that
        // they never reach 0.
        if (rev_ < 103) {
            startedate = QDateTime::currentDateTime();
            glob_hrs = 1;
            glob_konjunktur_mul = 1.0;
            glob_skonjunktur = 1.0;
            playcountdays = 1.0;
            return;
        }
        startedate = QDateTime(game_date(), QTime(0, 0));
        // Sets the session start as far back as the time already played: 90 minutes puts it 5,400
        // seconds before now. The product is formed in 64 bits because 1e8 minutes are 6e9
        // seconds, more than a 32-bit integer holds.
        g_session_start = QDateTime::currentDateTime().addSecs(-60 * int64_t(timeused));
        glob_hrs = all_.whole(QStringLiteral("glob_hrs"), {0, 25});
        glob_konjunktur_mul = all_.real(QStringLiteral("glob_konjunktur_mul"), ECONOMY);
        glob_skonjunktur = all_.real(QStringLiteral("glob_skonjunktur"), ECONOMY);
        playcountdays = all_.real(QStringLiteral("playcountdays"), {0, 1e7});
    }

    // Each saved name maps to the last current entry of that name. A name this game lacks is refused:
    // mapping it to the first entry would move ships, offers and homes to another harbour.
    template <typename Name>
    std::vector<int32_t> name_table(const QString& count_key, const QString& name_key, int32_t current, Name&& name_of,
                                    const QString& missing) {
        std::vector<int32_t> table;
        // Before revision 315 the names are not consulted, and the saved indices are taken as
        // positions in the current catalogue. The table then maps each index to itself, so
        // translated() works the same way for old files and still refuses an index beyond the
        // catalogue.
        if (rev_ < 315) {
            for (int32_t i = 0; i < current; ++i)
                table.push_back(i);
            return table;
        }
        const int32_t n = all_.whole(count_key, {0, 1e6});
        for (int32_t i = 0; i < n; ++i) {
            if (!all_.has(name_key, i))
                throw bad_save_file(damaged_reason(name_key + QString::number(i)));
            const QString saved = name(all_, name_key, i);
            int32_t index = -1;
            // The search does not stop at the first match, which is what makes the last of several
            // equal names win. If the file lists B, A and the game has A, B, the finished table is
            // {1, 0}.
            for (int32_t j = 0; j < current; ++j)
                if (name_of(j) == saved)
                    index = j;
            if (index < 0)
                throw bad_save_file(missing.arg(saved));
            table.push_back(index);
        }
        return table;
    }

    // Builds the two translation tables, goods_ and harbours_. Position in a table is the file's
    // index and the entry is the current one; harbours() also walks harbours_ to visit the
    // harbours in the file's order.
    void name_tables() {
        goods_ = name_table(QStringLiteral("glob_fracht_cnt"), QStringLiteral("warenname"), glob_fracht_cnt,
                            [](int32_t j) { return g_goods.at(std::size_t(j)).warenname; },
                            QStringLiteral("The file names goods this game does not have: %1."));
        harbours_ = name_table(QStringLiteral("glob_hafen_cnt"), QStringLiteral("hafenname"), glob_hafen_cnt,
                               [](int32_t j) { return g_harbours.at(std::size_t(j)).name; },
                               QStringLiteral("The file names a harbour this game does not have: %1."));
    }

    void stock_exchange() {
        // Files before 253 leave the stock market as the reset set it up.
        if (rev_ < 253)
            return;
        const int32_t n = all_.whole(QStringLiteral("glob_sharecnt"), {0, SHARE_SLOTS});
        forget_member_shares();
        // The count is only ever raised here. If the reset listed 40 companies and the file holds
        // 30, the first 30 are overwritten and the other 10 stay listed.
        glob_sharecnt = std::max(glob_sharecnt, n);
        for (int32_t i = 0; i < n; ++i)
            listed_company(i, g_shares[std::size_t(i)]);
    }

    void listed_company(int32_t i, ShareRecord& s) {
        // One key stands for the whole record: if the value is absent, the file claims more
        // companies than it contains and is refused with the company's number, counted from 1.
        if (!all_.has(QStringLiteral("shares_value"), i))
            throw bad_save_file(damaged_reason(QStringLiteral("listed company") + spaced(i + 1)));
        s.shares_value = all_.real(QStringLiteral("shares_value"), i, MONEY);
        s.shares_lastvalue = all_.real(QStringLiteral("shares_lastvalue"), i, MONEY);
        s.shares_noshares = all_.whole(QStringLiteral("shares_noshares"), i, COUNTER);
        s.shares_turnover = all_.real(QStringLiteral("shares_turnover"), i, TURNOVER);
        s.shares_min1 = all_.real(QStringLiteral("shares_min1"), i, MONEY);
        s.shares_max1 = all_.real(QStringLiteral("shares_max1"), i, MONEY);
        s.shares_trend1 = all_.real(QStringLiteral("shares_trend1"), i, COUNTER);
        s.shares_trend2 = all_.real(QStringLiteral("shares_trend2"), i, COUNTER);
        s.shares_trend3 = all_.real(QStringLiteral("shares_trend3"), i, COUNTER);
        s.shares_aname = name(all_, QStringLiteral("shares_aname"), i);
        say(QStringLiteral("shares ") + s.shares_aname);
        s.shares_abranchname = name(all_, QStringLiteral("shares_abranchname"), i);
        s.shares_abranchidx = all_.whole(QStringLiteral("shares_abranchidx"), i, COUNTER);
        s.shares_valid = all_.whole(QStringLiteral("shares_valid"), i, FLAG);
        s.shares_konkurs = all_.whole(QStringLiteral("shares_konkurs"), i, FLAG);
        // The upper limit is one below the ring's length, so the stored position is a valid place
        // in it.
        s.shares_histcnt = all_.whole(QStringLiteral("shares_histcnt"), i, {0, HISTORY_RING_DAYS - 1});
        // The file states how many history values it holds. The limit of HISTORY_SLOTS keeps the
        // loop inside the array, and slots from m onwards are left as they were.
        const int32_t m = all_.whole(QStringLiteral("shares_MAXAHIST"), i, {0, HISTORY_SLOTS});
        save_list history(all_.text(QStringLiteral("shares_history"), i));
        const QString what = QStringLiteral("shares_history") + QString::number(i);
        for (int32_t d = 0; d < m; ++d)
            s.shares_history[std::size_t(d)] = history.take(what, MONEY);
    }

    // Fills exactly the first noplayers slots, the count that options() has already checked
    // against the size of the table.
    void companies() {
        for (int32_t i = 0; i < noplayers; ++i)
            company(i, g_companies[std::size_t(i)]);
    }

    void company(int32_t i, CompanyRecord& c) {
        if (!all_.has(QStringLiteral("namereeder"), i))
            throw bad_save_file(damaged_reason(QStringLiteral("company") + spaced(i + 1)));
        c.namereeder = name(all_, QStringLiteral("namereeder"), i);
        c.companyname = name(all_, QStringLiteral("companyname"), i);
        // A home of -1 leaves the company with the home it had after the reset, so the field never
        // receives "none" from here.
        const int32_t home = harbour(all_.whole(QStringLiteral("hometown"), i, COUNTER));
        if (home >= 0)
            c.hometown = home;
        c.statusreeder = all_.whole(QStringLiteral("statusreeder"), i, COUNTER);
        c.kaphorner = all_.whole(QStringLiteral("kaphorner"), i, FLAG);
        c.signed_ = all_.whole(QStringLiteral("signed"), i, FLAG);
        c.barvermoegen = all_.real(QStringLiteral("barvermoegen"), i, MONEY);
        c.einrede = all_.real(QStringLiteral("einrede"), i, MONEY);
        c.einverk = all_.real(QStringLiteral("einverk"), i, MONEY);
        c.ausgaben = all_.real(QStringLiteral("ausgaben"), i, MONEY);
        c.ausgzins = all_.real(QStringLiteral("ausgzins"), i, MONEY);
        c.bankkredit = all_.real(QStringLiteral("bankkredit"), i, MONEY);
        c.zinsschuld = all_.real(QStringLiteral("zinsschuld"), i, FRACTION);
        c.buerozeit = all_.whole(QStringLiteral("buerozeit"), i, DAY_COUNT);
        c.zeitkredit = all_.whole(QStringLiteral("zeitkredit"), i, DAY_COUNT);
        c.zeitperkredit = all_.whole(QStringLiteral("zeitperkredit"), i, DAY_COUNT);
        c.verlaufptr = all_.whole(QStringLiteral("verlaufptr"), i, {0, HISTORY_RING_DAYS - 1});
        c.tage = all_.whole(QStringLiteral("tage"), i, DAY_COUNT);
        marketing(i, c);
        // Holdings came with the stock exchange at revision 253. For older files only the count is
        // set to 0, which is what marks the list as empty.
        if (rev_ >= 253)
            portfolio(i, c);
        else
            c.anzahlaktien = 0;
        c.pleite = all_.whole(QStringLiteral("pleite"), i, FLAG);
        // From revision 102 the history is one list per company; before that every single value
        // had its own key. Both paths fill the same two arrays over the full ring.
        if (rev_ >= 102)
            histories(i, c);
        else
            per_value_histories(i, c);
        c.aiplayer = rev_ >= 299 ? all_.whole(QStringLiteral("aiplayer"), i, FLAG) : 0;
    }

    void marketing(int32_t i, CompanyRecord& c) {
        // Each later field has its own starting revision: the campaign at 125, the last campaign
        // at 138 and the maintenance level at 210. A file of revision 150 therefore gets a
        // maintenance level of 0 but keeps both campaign values.
        if (rev_ < 125) {
            c.maintainance = c.marketing = c.mperiod = 0;
            c.popularity = 0;
            return;
        }
        c.marketing = all_.whole(QStringLiteral("marketing"), i, {0, 2});
        c.lastmarketing = rev_ >= 138 ? all_.whole(QStringLiteral("lastmarketing"), i, {0, 2}) : 0;
        c.popularity = all_.real(QStringLiteral("popularity"), i, COUNTER);
        c.mperiod = all_.whole(QStringLiteral("mperiod"), i, DAY_COUNT);
        c.maintainance = rev_ >= 210 ? all_.whole(QStringLiteral("maintainance"), i, {0, 4}) : 0;
    }

    // The holdings: as many as the count says, each of four values.
    void portfolio(int32_t i, CompanyRecord& c) {
        save_list items(all_.text(QStringLiteral("user_aktien"), i));
        const QString what = QStringLiteral("user_aktien") + QString::number(i);
        const int32_t n = all_.whole(QStringLiteral("anzahlaktien"), i, {0, 1e5});
        c.anzahlaktien = n;
        // The vector keeps at least one entry more than there are holdings, so 3 holdings need a
        // size of 4. It only grows; entries from n onwards are not part of the portfolio, since
        // the count decides.
        if (c.user_aktien.size() < std::size_t(n) + 1)
            c.user_aktien.resize(std::size_t(n) + 1);
        for (int32_t j = 0; j < n; ++j) {
            PortfolioRecord& p = c.user_aktien[std::size_t(j)];
            // Limited to the share table's own slots, because the value is used as an index into
            // it. The four values must be taken in this order, as the list carries no names.
            p.share_index = items.take_whole(what, {0, SHARE_SLOTS - 1});
            p.shares_held = items.take_whole(what, COUNTER);
            p.extra_value = items.take_whole(what, COUNTER);
            p.purchase_total = items.take(what, MONEY);
        }
    }

    void histories(int32_t i, CompanyRecord& c) {
        save_list items(all_.text(QStringLiteral("verlauf"), i));
        const QString what = QStringLiteral("verlauf") + QString::number(i);
        // Net worth and cash alternate in the list, so day j sits at places 2j and 2j + 1. A full
        // ring is expected regardless of how long the company has existed.
        for (std::size_t j = 0; j < std::size_t(HISTORY_RING_DAYS); ++j) {
            c.verlauf_networth[j] = items.take(what, MONEY);
            c.verlauf_cash[j] = items.take(what, MONEY);
        }
    }

    // Keys are built from the day, an x and the company: day 4 of company 2 is read from verm4x2
    // and barm4x2. Progress is reported at every tenth day only, but events are let through on
    // each one, since this path does a lookup for every value.
    void per_value_histories(int32_t i, CompanyRecord& c) {
        const QString x = QLatin1Char('x') + QString::number(i);
        for (int32_t j = 0; j < HISTORY_RING_DAYS; ++j) {
            if (j % 10 == 1)
                say(QStringLiteral("player ") + c.namereeder + QStringLiteral(" data ") + spaced(j + 1), false);
            do_events();
            const QString key = QString::number(j) + x;
            c.verlauf_networth[std::size_t(j)] = all_.real(QStringLiteral("verm") + key, MONEY);
            c.verlauf_cash[std::size_t(j)] = all_.real(QStringLiteral("barm") + key, MONEY);
        }
    }

    void ship_type_stock() {
        if (rev_ < 180)
            return;
        const int32_t n = all_.whole(QStringLiteral("ship_info_cnt"), 0, {0, 1e6});
        // The counts are matched by position, not by name. A file with more ship types than this
        // game has cannot be matched that way, so all its counts are left out; one with fewer sets
        // the first n types and leaves the rest.
        if (n > ship_info_cnt)
            return;
        // none
        for (int32_t k = 0; k < n; ++k)
            g_shiptypes.at(std::size_t(k)).maxshipavailable = all_.whole(QStringLiteral("maxshipavailable"), k, COUNTER);
    }

    void ships() {
        // The count is looked up at index noplayers, so options() must have read the company count
        // first.
        const int32_t n = all_.whole(QStringLiteral("ship_cnt"), noplayers, {0, 1e6});
        ship_cnt = 0;
        for (int32_t i = 0; i < n; ++i) {
            // Slots are added just when ship i needs one. This happens before ship() takes a
            // reference into g_ships, because growing the table may move the records and would
            // leave such a reference dangling.
            if (g_ships_capacity <= i)
                grow_ship_slots();
            // The count grows with each ship rather than jumping to n, so events handled during
            // the progress report never see a count beyond the ships reached so far.
            ship_cnt = i + 1;
            say(QStringLiteral("ship ") + spaced(i + 1));
            // A ship's fields may be packed into a block of their own, which is parsed separately.
            // Without one they are looked up in the whole file. The keys keep the index i in both
            // cases, so ship() need not know which it was given.
            const QString block = all_.text(QStringLiteral("shipdatax"), i);
            if (block.isEmpty()) {
                ship(i, all_);
            } else {
                const save_text own(block);
                ship(i, own);
            }
        }
    }

    // The ship's type by name, then by absolute id; refused when this game has neither.
    int32_t ship_type(int32_t i, const save_text& t) const {
        QString shown;
        int32_t type = 0;
        // Before revision 106 a type was saved as a number. In files of the two beta builds that
        // number is already a position in the catalogue; in the others it is an id, and the loop
        // looks up the position that carries it.
        if (rev_ < 106) {
            const int32_t stored = t.whole(QStringLiteral("s_info_idx"), i, COUNTER);
            shown = QString::number(stored);
            type = stored;
            if (built_code_ != BETA_CODES[0] && built_code_ != BETA_CODES[1])
                for (int32_t k = 0; k < ship_info_cnt; ++k)
                    if (g_shiptypes.at(std::size_t(k)).index == stored) {
                        type = k;
                        break;
                    }
        } else {
            shown = name(t, QStringLiteral("s_absname"), i);
            type = ship_type_by_name(shown, t.whole(QStringLiteral("s_absindex"), i, COUNTER));
        }
        // Whichever way the type was found, it is used as a subscript into g_shiptypes later, so
        // the range is enforced here once for all paths.
        if (type < 0 || type >= ship_info_cnt)
            throw bad_save_file(QStringLiteral("The file names a ship type this game does not have: %1.").arg(shown));
        return type;
    }

    // Two separate passes give the name priority over the id: if the id matches at position 3 but
    // the name at position 12, the result is 12. With a single loop testing both, the earlier id
    // match would win.
    static int32_t ship_type_by_name(const QString& type_name, int32_t id) {
        for (int32_t k = 0; k < ship_info_cnt; ++k)
            if (g_shiptypes.at(std::size_t(k)).schiffsname == type_name)
                return k;
        for (int32_t k = 0; k < ship_info_cnt; ++k)
            if (g_shiptypes.at(std::size_t(k)).index == id)
                return k;
        return id;
    }

    // Fills slot i from `t`, which is either the ship's own block or the whole file. Cargo and
    // route are appended rather than assigned, so this relies on the slot's lists having been
    // emptied by the reset.
    void ship(int32_t i, const save_text& t) {
        if (!t.has(QStringLiteral("valid"), i))
            throw bad_save_file(damaged_reason(QStringLiteral("ship") + spaced(i + 1)));
        ShipRecord& s = g_ships[std::size_t(i)];
        s.valid = t.whole(QStringLiteral("valid"), i, {SHIP_LOST, SHIP_IN_SERVICE});
        s.s_info_idx = ship_type(i, t);
        s.name1 = name(t, QStringLiteral("name1"), i);
        // Every owner is a company of the game: a lowered company count would orphan its ships.
        s.ownerindex = t.whole(QStringLiteral("ownerindex"), i, {0, double(noplayers - 1)});
        s.posx = t.real(QStringLiteral("posx"), i, DEGREES);
        s.posy = t.real(QStringLiteral("posy"), i, DEGREES);
        s.phiship = rev_ >= 150 ? t.real(QStringLiteral("phiship"), i, DEGREES) : 0;
        s.schiffszustand = t.real(QStringLiteral("schiffszustand"), i, FRACTION);
        s.hypowert = t.real(QStringLiteral("hypowert"), i, MONEY);
        s.hypozinsatz = t.real(QStringLiteral("hypozinsatz"), i, FRACTION);
        s.zeithypo = t.whole(QStringLiteral("zeithypo"), i, DAY_COUNT);
        s.zeitperhypo = t.whole(QStringLiteral("zeitperhypo"), i, DAY_COUNT);
        s.fahrzeit = t.whole(QStringLiteral("fahrzeit"), i, DAY_COUNT);
        s.bunker = t.real(QStringLiteral("bunker"), i, COUNTER);
        s.currentroutenpos = t.real(QStringLiteral("currentroutenpos"), i, DISTANCE);
        s.routenlenall = t.real(QStringLiteral("routenlenall"), i, DISTANCE);
        s.auf_see = t.whole(QStringLiteral("auf_see"), i, FLAG);
        // These three may be -1 after translation, meaning no harbour, so code that uses them as
        // an index has to test for that first.
        s.ausgangsortidx = harbour(t.whole(QStringLiteral("ausgangsortidx"), i, COUNTER));
        s.zielortidx = harbour(t.whole(QStringLiteral("zielortidx"), i, COUNTER));
        s.quellortidx = harbour(t.whole(QStringLiteral("quellortidx"), i, COUNTER));
        ship_days(i, t, s);
        s.fahrtschub = t.real(QStringLiteral("fahrtschub"), i, SPEED);
        s.verbrauchtreibstoff = t.real(QStringLiteral("verbrauchtreibstoff"), i, COUNTER);
        s.betriebskosten = t.real(QStringLiteral("betriebskosten"), i, MONEY);
        s.ergmerker = t.whole(QStringLiteral("ergmerker"), i, MARK);
        s.schmuggelwert = t.real(QStringLiteral("schmuggelwert"), i, MONEY);
        s.schmuggelziel = rev_ >= 160 ? harbour(t.whole(QStringLiteral("schmuggelziel"), i, COUNTER)) : NO_HARBOUR;
        s.schmuggelart = t.whole(QStringLiteral("schmuggelart"), i, MARK);
        s.kaufpreis = t.real(QStringLiteral("kaufpreis"), i, MONEY);
        s.eventpanama = t.whole(QStringLiteral("eventpanama"), i, MARK);
        s.eventbarrier = rev_ >= 187 ? t.whole(QStringLiteral("eventbarrier"), i, MARK) : 0;
        s.eventsuez = t.whole(QStringLiteral("eventsuez"), i, MARK);
        s.eventmerker = t.whole(QStringLiteral("eventmerker"), i, MARK);
        s.eventschiffbr = t.whole(QStringLiteral("eventschiffbr"), i, MARK);
        berth(i, t, s);
        upkeep(i, t, s);
        // Files before revision 102 keep each cargo and route value under its own key in the whole
        // file, so the older readers take no `t`.
        if (rev_ >= 102)
            cargo(i, t, s);
        else
            per_value_cargo(i, s);
        if (rev_ >= 102)
            route(i, t, s);
        else
            per_value_route(i, s);
    }

    void ship_days(int32_t i, const save_text& t, ShipRecord& s) {
        s.aufliegezeit = t.whole(QStringLiteral("aufliegezeit"), i, DAY_COUNT);
        s.wartezeit = t.whole(QStringLiteral("wartezeit"), i, DAY_COUNT);
        s.seezeit = t.whole(QStringLiteral("seezeit"), i, DAY_COUNT);
        s.werftzeit = t.whole(QStringLiteral("werftzeit"), i, DAY_COUNT);
        s.loeschzeit = t.whole(QStringLiteral("loeschzeit"), i, DAY_COUNT);
        s.ladezeit = t.whole(QStringLiteral("ladezeit"), i, DAY_COUNT);
        s.neukauft = t.whole(QStringLiteral("neukauft"), i, FLAG);
    }

    // The berth tables are not in the file: each berthed ship takes its slot again.
    void berth(int32_t i, const save_text& t, ShipRecord& s) {
        s.liegeplatz = NO_BERTH;
        s.liegehafen = NO_HARBOUR;
        if (rev_ < 105)
            return;
        // The lower limit is deliberately wide: any negative slot counts as "not berthed" and is
        // accepted, while a slot at or beyond BERTH_SLOTS refuses the file.
        const int32_t slot = t.whole(QStringLiteral("liegeplatz"), i, {-1e9, BERTH_SLOTS - 1});
        const int32_t at = harbour(t.whole(QStringLiteral("liegehafen"), i, COUNTER));
        if (slot < 0 || at < 0)
            return;
        s.liegeplatz = slot;
        s.liegehafen = at;
        // Keeps both sides in step: the ship names its harbour and slot, and the harbour's table
        // names the ship. If two ships claim one slot, the table keeps the one read later.
        g_harbours.at(std::size_t(at)).berth_table[std::size_t(slot)] = to_integer(i);
    }

    void upkeep(int32_t i, const save_text& t, ShipRecord& s) {
        // Defaults for files older than the fields: level 4 without cost before revision 127, and
        // neither escort nor shield before 219.
        s.maintlevel = 4;
        s.maintcost = 0;
        if (rev_ >= 127) {
            s.maintlevel = t.whole(QStringLiteral("maintlevel"), i, {0, 4});
            s.maintcost = t.real(QStringLiteral("maintcost"), i, MONEY);
        }
        s.escorteship = s.antipirateshield = 0;
        if (rev_ >= 219) {
            s.escorteship = t.whole(QStringLiteral("escorteship"), i, FLAG);
            s.antipirateshield = t.whole(QStringLiteral("antipirateshield"), i, {0, 2});
        }
        // Clearing comes before the revision test, so a ship from a file older than 269 does not
        // keep totals from whatever used the slot earlier.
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
        // Each key is paired with the address of its field, so a new total needs only one more
        // pair above.
        for (const auto& [key, target] : totals)
            *target = t.real(QString::fromLatin1(key), i, MONEY);
    }

    // Files before weights were stored: amount x tonnes per unit x (1 + 0.1 r), one draw per entry.
    static double computed_weight(int32_t goods_index, int32_t amount) {
        // Index 0 and "none" weigh nothing and use up no random number; the test also keeps -1
        // away from the table lookup. Otherwise 10 units of 12 tonnes with a draw of 0.5 give 10 x
        // 12 x 1.05 = 126 tonnes.
        if (goods_index <= 0)
            return 0;
        return amount * g_goods.at(std::size_t(goods_index)).tonperteu * (1 + 0.1 * double(rnd()));
    }

    // Every freight of the list with all its values: a list shorter than its count is a damaged file.
    void cargo(int32_t i, const save_text& t, ShipRecord& s) {
        const int32_t n = t.whole(QStringLiteral("frachtcnt"), i, {0, 1e6});
        save_list items(t.text(QStringLiteral("fracht"), i));
        const QString what = QStringLiteral("fracht") + QString::number(i);
        // The number of values per freight depends on the revision: six before 107, seven with the
        // weight, and eight from 109 with the reservation. The list has no names, so skipping or
        // adding one take would shift every value after it.
        for (int32_t j = 1; j <= n; ++j) {
            do_events();
            CargoRecord c;
            c.c_frachtcodes = to_integer(goods(items.take_whole(what, MARK)));
            c.c_frachtdest = to_integer(harbour(items.take_whole(what, MARK))); // -1 for ballast
            c.c_frachtergtrag = items.take(what, MONEY);
            c.c_frachtteu = items.take_whole(what, COUNTER);
            c.c_frachtweight = rev_ >= 107 ? items.take(what, COUNTER) : computed_weight(c.c_frachtcodes, c.c_frachtteu);
            c.c_frachtlimit = items.take_whole(what, DAY_COUNT);
            c.c_frachtpen = items.take(what, MONEY);
            c.c_frachtreserve = int16_t(rev_ >= 109 ? items.take_whole(what, MARK) : NO_RESERVATION);
            // translated() lets -1 through as "none", which is fine for a destination but not for
            // the goods themselves: a freight without goods is refused before it joins the ship.
            if (c.c_frachtcodes < 0)
                throw bad_save_file(value_reason(what, QString::number(c.c_frachtcodes)));
            add_cargo(s, c);
        }
    }

    // The older layout, with keys such as c_frachtcodes3x7 for freight 3 of ship 7. Freights are
    // numbered from 1 in the file while ships are numbered from 0.
    void per_value_cargo(int32_t i, ShipRecord& s) {
        const QString x = QLatin1Char('x') + QString::number(i);
        const int32_t n = all_.whole(QStringLiteral("frachtcnt"), i, {0, 1e6});
        for (int32_t j = 1; j <= n; ++j) {
            if (j % 10 == 1)
                say(QStringLiteral("ship freight ") + spaced(j), false);
            do_events();
            const QString key = QString::number(j) + x;
            if (!all_.has(QStringLiteral("c_frachtcodes") + key))
                throw bad_save_file(damaged_reason(QStringLiteral("c_frachtcodes") + key));
            CargoRecord c;
            // The limits are the current catalogue's, with no translation step. Files this old
            // have tables that map each index to itself, so the result would be the same.
            const int32_t code = all_.whole(QStringLiteral("c_frachtcodes") + key, {0, double(glob_fracht_cnt - 1)});
            const int32_t dest = all_.whole(QStringLiteral("c_frachtdest") + key, {-1, double(glob_hafen_cnt - 1)});
            c.c_frachtcodes = to_integer(code);
            c.c_frachtdest = to_integer(dest);
            c.c_frachtergtrag = all_.real(QStringLiteral("c_frachtergtrag") + key, MONEY);
            c.c_frachtteu = all_.whole(QStringLiteral("c_frachtteu") + key, COUNTER);
            c.c_frachtweight = computed_weight(code, c.c_frachtteu);
            c.c_frachtlimit = all_.whole(QStringLiteral("c_frachtlimit") + key, DAY_COUNT);
            c.c_frachtpen = all_.real(QStringLiteral("c_frachtpen") + key, MONEY);
            c.c_frachtreserve = int16_t(NO_RESERVATION);
            add_cargo(s, c);
        }
    }

    void route_progress(const ShipRecord& s, int32_t j) {
        if (j % 10 == 0)
            say(QStringLiteral("ship ") + s.name1 + QStringLiteral(" posinfo ") + spaced(j));
    }

    // Three values per point, in the order x, y, length. The points are appended in file order, so
    // the route keeps its sequence; a list that ends early refuses the file.
    void route(int32_t i, const save_text& t, ShipRecord& s) {
        const int32_t n = t.whole(QStringLiteral("routencnt"), i, {0, 1e6});
        save_list items(t.text(QStringLiteral("routen"), i));
        const QString what = QStringLiteral("routen") + QString::number(i);
        for (int32_t j = 1; j <= n; ++j) {
            route_progress(s, j);
            RoutePointRecord p;
            p.c_routenposx = items.take(what, DEGREES);
            p.c_routenposy = items.take(what, DEGREES);
            p.c_routenposl = items.take(what, DISTANCE);
            add_route_point(s, p);
        }
    }

    void per_value_route(int32_t i, ShipRecord& s) {
        const QString x = QLatin1Char('x') + QString::number(i);
        const int32_t n = all_.whole(QStringLiteral("routencnt"), i, {0, 1e6});
        for (int32_t j = 1; j <= n; ++j) {
            route_progress(s, j);
            const QString key = QString::number(j) + x;
            if (!all_.has(QStringLiteral("c_routenposx") + key))
                throw bad_save_file(damaged_reason(QStringLiteral("c_routenposx") + key));
            add_route_point(s, {all_.real(QStringLiteral("c_routenposx") + key, DEGREES),
                                all_.real(QStringLiteral("c_routenposy") + key, DEGREES),
                                all_.real(QStringLiteral("c_routenposl") + key, DISTANCE)});
        }
    }

    void harbours() {
        // Files before 108 are not asked for offers; the harbours keep the ones they have after
        // the reset.
        if (rev_ < 108)
            return;
        // Every current harbour is emptied first, including those the file does not name.
        // Otherwise they would keep the reset's offers beside the loaded ones, and the harbours in
        // the file would have theirs appended to a filled list.
        for (int32_t h = 0; h < glob_hafen_cnt; ++h) {
            say(QStringLiteral("freights ") + spaced(h + 1), false);
            clear_offer_lists(g_harbours[std::size_t(h)]);
        }
        // k is the harbour's number in the file and h its number in this game. Keys are built with
        // k and records are written with h; mixing them up would give a harbour another one's
        // market whenever the two catalogues differ in order.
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
    FreightOfferRecord saved_offer(save_list& items, const QString& what) const {
        // Takes nine values in the file's order. All of them are consumed before the goods are
        // tested, and unlike a ship's cargo the amount and the days are taken as real numbers
        // here.
        FreightOfferRecord o;
        o.o_frachtcodes = to_integer(goods(items.take_whole(what, MARK)));
        o.o_frachtdest = to_integer(harbour(items.take_whole(what, MARK)));
        o.o_frachtergtrag = items.take(what, MONEY);
        o.o_frachtteu = items.take(what, COUNTER);
        o.o_frachtweight = items.take(what, COUNTER);
        o.o_frachtlimit = items.take(what, DAY_COUNT);
        o.o_frachtmindays = items.take(what, DAY_COUNT);
        o.o_frachtpen = items.take(what, MONEY);
        o.o_frachtreserve = to_integer(items.take_whole(what, MARK));
        if (o.o_frachtcodes < 0)
            throw bad_save_file(value_reason(what, QString::number(o.o_frachtcodes)));
        return o;
    }

    // Reads harbour k of the file into harbour h of the game. The offer list has to be empty on
    // entry, since the offers are appended to it.
    void market(int32_t k, int32_t h, const save_text& t) {
        if (!t.has(QStringLiteral("hafenfrcnt"), k))
            throw bad_save_file(damaged_reason(QStringLiteral("harbour") + spaced(k + 1)));
        const int32_t n = t.whole(QStringLiteral("hafenfrcnt"), k, {0, 1e6});
        save_list items(t.text(QStringLiteral("hafenfracht"), k));
        const QString what = QStringLiteral("hafenfracht") + QString::number(k);
        say(QStringLiteral("harbour ") + spaced(k + 1));
        for (int32_t m = 1; m <= n; ++m)
            append_offer(h, saved_offer(items, what));
        HarbourRecord& r = g_harbours.at(std::size_t(h));
        // This gets the whole file, even when the harbour has a block of its own, and runs once
        // the n offers are in place.
        read_exact_offers(all_, k, r, n);
        if (rev_ < 255) {
            for (std::size_t c = 0; c < SAVED_ENTRY_COMPANIES; ++c)
                r.manual_entries_ok[c] = r.manual_entries[c] = r.port_entries[c] = 0;
            return;
        }
        // Three counters for each of 8 companies, 24 numbers in all, grouped by company. Files
        // before 255 set the same counters to 0 instead.
        save_list counters(t.text(QStringLiteral("visiteduser"), k));
        const QString counted = QStringLiteral("visiteduser") + QString::number(k);
        for (std::size_t c = 0; c < SAVED_ENTRY_COMPANIES; ++c) {
            r.manual_entries_ok[c] = counters.take_whole(counted, COUNTER);
            r.manual_entries[c] = counters.take_whole(counted, COUNTER);
            r.port_entries[c] = counters.take_whole(counted, COUNTER);
        }
    }

    // The text and the progress function are held by reference, so both must outlive the reader.
    const save_text& all_;
    const int32_t rev_;
    const progress_fn& progress_;
    QString built_code_;
    std::vector<int32_t> goods_;
    std::vector<int32_t> harbours_;
    const bool escaped_;
};

// Ends a load: the pointer back to normal and the load flag down, however the load ends.
struct load_running {
    // Raises the flag that read_game_file() tests on entry. The destructor lowers it on every
    // return and on an exception, and copying is ruled out because a second object's end would
    // lower it too early.
    load_running() { g_scratch.loading_guard = 1; }
    ~load_running() { g_scratch.loading_guard = 0; }
    load_running(const load_running&) = delete;
    load_running& operator=(const load_running&) = delete;
};

// Reads the whole file into the game, or puts the running game back and gives the reason it was refused.
bool read_into_game(const save_text& all, int32_t revision, const progress_fn& progress, QString& reason) {
    const hourglass busy;
    // The copy must be taken before the reset, which empties the very tables it saves.
    game_state_copy running = copy_game_state();
    // The reset lists a new stock market, which a master announces: only a game that is taken over may.
    held_group_lines reset_lines;
    try {
        reset_gamedata();
        game_reader(all, revision, progress).read();
        // Reached only when every part was read without an exception, so announcements held back
        // since the reset go out for an accepted game alone.
        reset_lines.release();
        return true;
    } catch (const bad_save_file& e) {
        reason = e.reason();
    } catch (const std::exception&) {
        // Other failures, such as an index that at() rejects with std::out_of_range, carry no text
        // meant for the player, so a general reason is given. The game is restored below in either
        // case.
        reason = damaged_reason(QStringLiteral("a value"));
    }
    restore_game_state(std::move(running));
    call_hook(g_hooks.main.redraw_strip); // the reset drew the empty game's chart
    return false;
}

} // namespace

// Works in two stages. The file is first read and judged on its text alone, by revision and check
// value, and only then handed to read_into_game(), which touches the game. Each failure shows the
// player a message and returns false with the running game in place.
bool read_game_file(const QString& file, const std::function<void(const QString&)>& progress) {
    // Events are handled during a load, so the player could start a second one from within the
    // first. It is turned away here, before it could reset the tables the first is filling.
    if (g_scratch.loading_guard == 1) {
        call_hook(g_hooks.kit.show_message, MAIN_FORM, get_text(QStringLiteral("main_msg3")));
        return false;
    }
    const load_running running;
    auto say = [&](const QString& text) {
        // An empty std::function throws when called, so the test lets callers leave the progress
        // function out.
        if (progress)
            progress(text);
        do_events();
    };
    auto refuse = [&](const QString& message) {
        say(QStringLiteral("load failed. "));
        call_hook(g_hooks.kit.show_message, MAIN_FORM, message);
        return false;
    };
    QString plain;
    QString salt;
    QString error;
    bool read = false;
    {
        // The inner block limits the hourglass to reading the file; it is gone before a message
        // waits for the player.
        const hourglass busy;
        do_events();
        say(QStringLiteral("Start loading ") + file);
        try {
            // If the settings cannot supply this, the exception leaves `read` false and its
            // description becomes the error shown below.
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
    // The file is judged before the running game is touched: a refused file leaves it as it was.
    const double revision = all.real(QStringLiteral("rev"));
    // Written as a negated comparison so that a value that is not a number is refused too: every
    // comparison with NaN is false, and `revision < OLDEST_REVISION` would let it pass.
    if (!(revision >= OLDEST_REVISION))
        return refuse(NOT_OK + QStringLiteral("\r\n") + QStringLiteral("The file is damaged or is no saved game."));
    // Tested before the check value, so a file from a newer game gets this message rather than one
    // about a failed check.
    if (revision > NEWEST_REVISION)
        return refuse(NOT_OK + QStringLiteral("\r\n") + QStringLiteral("The file was made by a newer version of the game."));
    say(QStringLiteral("file check "));
    if (!check_value_matches(plain, salt))
        return refuse(get_text(QStringLiteral("cry2_m1")));
    QString reason;
    // Both limits have been tested by now, so the revision lies between 101 and 337 and converts
    // to an integer without overflow.
    if (!read_into_game(all, to_long(revision), progress, reason))
        return refuse(NOT_OK + QStringLiteral("\r\n") + reason);
    say(QStringLiteral("load ok "));
    // The chart and the date on screen still belong to the state before the load, so both are
    // brought up to date from the new tables.
    call_hook(g_hooks.main.redraw_strip);
    show_date();
    return true;
}
