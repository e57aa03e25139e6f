// The game data of a save game, built block by block from the records and globals.
#include "savegame/save_data.h"

#include "core/guard.h"
#include "core/numbers.h"
#include "savegame/save_extras.h"
#include "savegame/save_format.h"
#include "savegame/save_state.h"

#include <atomic>

namespace {

// The histories are written without their last slot, which the game never fills.
constexpr int32_t SAVED_HISTORY_DAYS = HISTORY_RING_DAYS;
// The entry counters of eight companies are written, although the harbour holds nine.
constexpr int SAVED_ENTRY_COMPANIES = 8;

// The writer of the whole data text: every element, list item and number goes straight to its end, so
// that a save makes no text per element and the data grows in place.
class block {
public:
    // Keeps a reference to the caller's string and owns no text itself, so the string must outlive
    // the block.
    explicit block(QString& out) : out_(out) {}
    // An element or a group of them made by `make` (which writes through this block); one that fails midway is
    // taken out whole.
    template <typename Make> void put(Make&& make) {
        // The mark is a length and not a pointer, because the appends in `make` may move the
        // string's buffer. Calls may nest: an inner put that fails cuts back to its own mark and
        // the outer element goes on.
        const qsizetype mark = out_.size();
        bool done = false;
        guarded(skipped_, "save element", [&] {
            make();
            done = true;
        });
        // `done` is set as the last step of the guarded call, so it stays false if `make` was left
        // early. Cutting back to the mark then also removes an opening tag whose closing tag was
        // not reached.
        if (!done)
            out_.truncate(mark);
    }
    // The forms without an index serve values that exist once per game; they pass NO_INDEX, which
    // leaves the number out of the tag.
    void text(const QString& key, const QString& value) { text(key, NO_INDEX, value); }
    void whole(const QString& key, int32_t value) { whole(key, NO_INDEX, value); }
    void real(const QString& key, double value) { real(key, NO_INDEX, value); }
    // Text is the one kind of value that is escaped here; the numbers written by whole and real
    // hold nothing that could be taken for a tag.
    void text(const QString& key, int32_t i, const QString& value) {
        open(key, i);
        out_ += escape_save_text(value);
        close(key, i);
    }
    void whole(const QString& key, int32_t i, int32_t value) {
        open(key, i);
        append_list_long(out_, value);
        close(key, i);
    }
    void real(const QString& key, int32_t i, double value) {
        open(key, i);
        append_list_real(out_, value);
        close(key, i);
    }
    // A list, a text of numbers that holds nothing to escape: `items` writes it through a list.
    template <typename Items> void items(const QString& key, int32_t i, Items&& items) {
        // Inside this method `items` is the parameter, which hides the method's own name, so the
        // call below runs the caller's function and does not recurse. That function appends to
        // out() between the two tags.
        open(key, i);
        items();
        close(key, i);
    }
    // A wrapper of elements (a ship's or a harbour's block): `elements` writes them through this block.
    template <typename Elements> void wrap(const QString& key, int32_t i, Elements&& elements) {
        // If `elements` throws, the closing tag is not written. A wrapper therefore has to run
        // inside a put, as ship and harbour do, so that the half-open block is cut off again.
        open(key, i);
        elements();
        close(key, i);
    }
    // Gives a list the same string the block writes to. Lists have to append while items holds the
    // element open, or their numbers would land outside the tags.
    QString& out() { return out_; }

private:
    // Indices count from 0, so 0 is a real index that must appear in the tag; -1 is free to mean
    // none.
    static constexpr int32_t NO_INDEX = -1;
    // Shared by open and close so that both ends carry the same name. Key posx with index 3 gives
    // posx3 in both tags, and key rev without an index gives plain rev.
    void tag(const QString& key, int32_t i) {
        out_ += key;
        if (i != NO_INDEX)
            append_list_long(out_, i);
        out_ += QLatin1Char('>');
    }
    void open(const QString& key, int32_t i) {
        out_ += QLatin1Char('<');
        tag(key, i);
    }
    void close(const QString& key, int32_t i) {
        out_ += QLatin1String("</");
        tag(key, i);
    }

    // The same string that build_save_data returns in the end; put shortens it, everything else
    // here appends.
    QString& out_;
    failure_record skipped_; // nothing reports it: a left-out element is the expected outcome
};

// A list: every item followed by ";". Whole-number items are rounded to 32 bits, halves to even; an item
// whose source is missing or does not fit is left out.
class list {
public:
    // Made afresh for one element's numbers and writes straight into the block's string, so the
    // list needs no closing step.
    explicit list(QString& out) : out_(out) {}
    template <typename Get> void whole(Get&& get) {
        guarded(skipped_, "save list item", [&] {
            // The value is fetched and converted before anything is appended, so a failing source
            // leaves neither digits nor a stray separator. By the rounding rule 2.5 becomes 2 and
            // 3.5 becomes 4.
            const int32_t v = to_long(double(get()));
            append_list_long(out_, v);
            out_ += QLatin1Char(';');
        });
    }
    template <typename Get> void real(Get&& get) {
        guarded(skipped_, "save list item", [&] {
            // Same order as in whole: fetch first, append afterwards. The value is not rounded to
            // a whole number here.
            const double v = double(get());
            append_list_real(out_, v);
            out_ += QLatin1Char(';');
        });
    }

private:
    QString& out_;
    // Failures of single items end here and do not reach the put around the element, so one bad
    // item costs that item and not the whole company or ship.
    failure_record skipped_;
};

// These elements are written without a put, so an exception here would leave build_save_data
// instead of dropping one element. The loops further down put a guard round each record.
void header(block& b, const save_state& st) {
    b.text(QStringLiteral("rev"), SAVE_REVISION);
    b.text(QStringLiteral("builtcode"), SAVE_BUILT_CODE);
    b.whole(QStringLiteral("noplayers"), st.noplayers);
    b.whole(QStringLiteral("use3dforkara"), st.use3dforkara);
    b.whole(QStringLiteral("useshipsim"), st.useshipsim);
    b.whole(QStringLiteral("usestockmarket"), st.usestockmarket);
    b.whole(QStringLiteral("useinternetupdates"), st.useinternetupdates);
    b.whole(QStringLiteral("playlevel"), st.playlevel);
    b.whole(QStringLiteral("playduration"), st.playduration);
    b.whole(QStringLiteral("glob_scenexml_modified"), st.glob_scenexml_modified);
    b.whole(QStringLiteral("soundvolume"), st.soundvolume);
    b.whole(QStringLiteral("xatxt"), st.xatxt);
    b.whole(QStringLiteral("timeused"), st.timeused);
    // The date goes out as text made by save_date_text, not as a number.
    b.text(QStringLiteral("startedate"), save_date_text(st.startedate));
    b.whole(QStringLiteral("glob_hrs"), st.glob_hrs);
    b.real(QStringLiteral("glob_konjunktur_mul"), st.glob_konjunktur_mul);
    b.real(QStringLiteral("glob_skonjunktur"), st.glob_skonjunktur);
    b.real(QStringLiteral("playcountdays"), st.playcountdays);
}

// Each count stands before its names and is written as the state holds it, not as the number of
// names that succeed.
void name_tables(block& b, const save_state& st) {
    b.whole(QStringLiteral("glob_fracht_cnt"), st.glob_fracht_cnt);
    // With a count of 5 but three records, `at` throws for i = 3 and 4; those two elements are
    // dropped and warenname0 to warenname2 remain. A count of zero writes no names.
    for (int32_t i = 0; i < st.glob_fracht_cnt; ++i)
        b.put([&] { b.text(QStringLiteral("warenname"), i, st.goods.at(std::size_t(i)).warenname); });
    b.whole(QStringLiteral("glob_hafen_cnt"), st.glob_hafen_cnt);
    for (int32_t i = 0; i < st.glob_hafen_cnt; ++i)
        b.put([&] { b.text(QStringLiteral("hafenname"), i, st.harbours.at(std::size_t(i)).name); });
}

void listed_company(block& b, const save_state& st, int32_t i) {
    // The checked access comes before the first write, so an index beyond the table drops the
    // company without leaving a trace in the text.
    const ShareRecord& s = st.shares.at(std::size_t(i));
    b.real(QStringLiteral("shares_value"), i, s.shares_value);
    b.real(QStringLiteral("shares_lastvalue"), i, s.shares_lastvalue);
    b.whole(QStringLiteral("shares_noshares"), i, s.shares_noshares);
    b.real(QStringLiteral("shares_turnover"), i, s.shares_turnover);
    b.real(QStringLiteral("shares_min1"), i, s.shares_min1);
    b.real(QStringLiteral("shares_max1"), i, s.shares_max1);
    b.real(QStringLiteral("shares_trend1"), i, s.shares_trend1);
    b.real(QStringLiteral("shares_trend2"), i, s.shares_trend2);
    b.real(QStringLiteral("shares_trend3"), i, s.shares_trend3);
    b.text(QStringLiteral("shares_aname"), i, s.shares_aname);
    b.text(QStringLiteral("shares_abranchname"), i, s.shares_abranchname);
    b.whole(QStringLiteral("shares_abranchidx"), i, s.shares_abranchidx);
    b.whole(QStringLiteral("shares_valid"), i, s.shares_valid);
    b.whole(QStringLiteral("shares_konkurs"), i, s.shares_konkurs);
    b.whole(QStringLiteral("shares_histcnt"), i, s.shares_histcnt);
    // The same constant bounds the loop below, so this element states how many history values are
    // attempted. If the saved length changes, both follow together.
    b.whole(QStringLiteral("shares_MAXAHIST"), i, SAVED_HISTORY_DAYS);
    b.items(QStringLiteral("shares_history"), i, [&] {
        list history(b.out());
        for (int32_t d = 0; d < SAVED_HISTORY_DAYS; ++d)
            history.real([&] { return s.shares_history.at(std::size_t(d)); });
    });
}

void stock_exchange(block& b, const save_state& st) {
    b.whole(QStringLiteral("glob_sharecnt"), st.glob_sharecnt);
    for (int32_t i = 0; i < st.glob_sharecnt; ++i)
        b.put([&] { listed_company(b, st, i); });
}

// Writes four numbers per holding: share index, shares held, extra value and purchase total. The
// list has no names in it, so this order is the format and must not change.
void portfolio(QString& out, const CompanyRecord& c) {
    list items(out);
    for (int32_t j = 0; j < c.anzahlaktien; ++j) {
        // This test must come before the unchecked [] below. With anzahlaktien at 3 and two
        // entries present, the loop stops at j = 2 and the list holds eight numbers.
        if (std::size_t(j) >= c.user_aktien.size())
            break; // only the entries present
        const PortfolioRecord& p = c.user_aktien[std::size_t(j)];
        items.whole([&] { return p.share_index; });
        items.whole([&] { return p.shares_held; });
        items.whole([&] { return p.extra_value; });
        items.real([&] { return p.purchase_total; });
    }
}

// Net worth and cash alternate day by day: slot 0 of both, then slot 1 of both. The slots go out
// in stored order and are not turned round by verlaufptr, which company writes as an element of
// its own.
void histories(QString& out, const CompanyRecord& c) {
    list items(out);
    for (std::size_t j = 0; j < std::size_t(SAVED_HISTORY_DAYS); ++j) {
        items.real([&] { return c.verlauf_networth.at(j); });
        items.real([&] { return c.verlauf_cash.at(j); });
    }
}

// Runs inside the put of companies, so a company that fails is missing as a whole and the next one
// still follows. The index in its tags is its position in the companies table.
void company(block& b, const save_state& st, int32_t i) {
    const CompanyRecord& c = st.companies.at(std::size_t(i));
    b.text(QStringLiteral("namereeder"), i, c.namereeder);
    b.text(QStringLiteral("companyname"), i, c.companyname);
    b.whole(QStringLiteral("hometown"), i, c.hometown);
    b.whole(QStringLiteral("statusreeder"), i, c.statusreeder);
    b.whole(QStringLiteral("kaphorner"), i, c.kaphorner);
    // `signed` is a C++ keyword, so the field carries a trailing underscore while the element has
    // the plain name.
    b.whole(QStringLiteral("signed"), i, c.signed_);
    b.real(QStringLiteral("barvermoegen"), i, c.barvermoegen);
    b.real(QStringLiteral("einrede"), i, c.einrede);
    b.real(QStringLiteral("einverk"), i, c.einverk);
    b.real(QStringLiteral("ausgaben"), i, c.ausgaben);
    b.real(QStringLiteral("ausgzins"), i, c.ausgzins);
    b.real(QStringLiteral("bankkredit"), i, c.bankkredit);
    b.real(QStringLiteral("zinsschuld"), i, c.zinsschuld);
    b.whole(QStringLiteral("buerozeit"), i, c.buerozeit);
    b.whole(QStringLiteral("zeitkredit"), i, c.zeitkredit);
    b.whole(QStringLiteral("zeitperkredit"), i, c.zeitperkredit);
    b.whole(QStringLiteral("verlaufptr"), i, c.verlaufptr);
    b.whole(QStringLiteral("tage"), i, c.tage);
    b.whole(QStringLiteral("marketing"), i, c.marketing);
    b.whole(QStringLiteral("lastmarketing"), i, c.lastmarketing);
    b.real(QStringLiteral("popularity"), i, c.popularity);
    b.whole(QStringLiteral("mperiod"), i, c.mperiod);
    b.whole(QStringLiteral("maintainance"), i, c.maintainance);
    b.whole(QStringLiteral("anzahlaktien"), i, c.anzahlaktien);
    // The lambda runs at once inside items, so capturing b and c by reference is sound.
    b.items(QStringLiteral("user_aktien"), i, [&] { portfolio(b.out(), c); });
    b.whole(QStringLiteral("pleite"), i, c.pleite);
    b.whole(QStringLiteral("MAXVERLAUF"), i, SAVED_HISTORY_DAYS);
    b.items(QStringLiteral("verlauf"), i, [&] { histories(b.out(), c); });
    b.whole(QStringLiteral("aiplayer"), i, c.aiplayer);
}

void companies(block& b, const save_state& st) {
    for (int32_t i = 0; i < st.noplayers; ++i)
        b.put([&] { company(b, st, i); });
}

void ship_types(block& b, const save_state& st) {
    // This count is written with index 0 and its tag is therefore ship_info_cnt0, unlike
    // glob_sharecnt, which has no number.
    b.whole(QStringLiteral("ship_info_cnt"), 0, st.ship_info_cnt);
    for (int32_t k = 0; k < st.ship_info_cnt; ++k)
        b.put([&] { b.whole(QStringLiteral("maxshipavailable"), k, st.ship_types.at(std::size_t(k)).maxshipavailable); });
}

// Looks up a ship's catalogue entry and throws when there is none, so it must be called under a
// put. The reference points into the state and is valid as long as the state is.
const ShipTypeRecord& type_of(const save_state& st, const ShipRecord& s) {
    // Tests against the catalogue's count, since the table could hold more entries than are in
    // use; the negative test comes first because the cast below would turn -1 into a huge index.
    if (s.s_info_idx < 0 || s.s_info_idx >= st.ship_info_cnt)
        throw std::out_of_range("ship type outside the catalogue");
    return st.ship_types.at(std::size_t(s.s_info_idx));
}

// The cargo lists count from 1, unlike the tables read with `at`, hence j = 1 up to and including
// count(). The code list sets the length for its seven companions: two cargo entries give sixteen
// numbers, read back by position.
void cargo(QString& out, const ShipRecord& s) {
    list items(out);
    for (int32_t j = 1; j <= s.c_frachtcodes.count(); ++j) {
        items.whole([&] { return s.c_frachtcodes.item(j); });
        items.whole([&] { return s.c_frachtdest.item(j); });
        items.real([&] { return s.c_frachtergtrag.item(j); });
        items.whole([&] { return s.c_frachtteu.item(j); });
        items.real([&] { return s.c_frachtweight.item(j); });
        items.whole([&] { return s.c_frachtlimit.item(j); });
        items.real([&] { return s.c_frachtpen.item(j); });
        items.whole([&] { return s.c_frachtreserve.item(j); });
    }
}

// Three numbers per route point, x, y and l, with the number of points taken from the x list. An
// empty route gives an element with nothing between its tags.
void route(QString& out, const ShipRecord& s) {
    list items(out);
    for (int32_t j = 1; j <= s.c_routenposx.count(); ++j) {
        items.real([&] { return s.c_routenposx.item(j); });
        items.real([&] { return s.c_routenposy.item(j); });
        items.real([&] { return s.c_routenposl.item(j); });
    }
}

// Everything of one ship up to its voyage: identity, position, mortgage, day counters, speed.
void ship_state(block& b, const save_state& st, int32_t i, const ShipRecord& s) {
    b.whole(QStringLiteral("valid"), i, s.valid);
    b.whole(QStringLiteral("s_info_idx"), i, s.s_info_idx);
    // The two catalogue values have puts of their own, so a ship whose type is outside the
    // catalogue loses just these two elements and stays in the save with the rest of its data.
    b.put([&] { b.whole(QStringLiteral("s_absindex"), i, type_of(st, s).index); });
    b.put([&] { b.text(QStringLiteral("s_absname"), i, type_of(st, s).schiffsname); });
    b.whole(QStringLiteral("s_info_idx"), i, s.s_info_idx); // written twice; readers take the first
    b.text(QStringLiteral("name1"), i, s.name1);
    b.whole(QStringLiteral("ownerindex"), i, s.ownerindex);
    b.real(QStringLiteral("posx"), i, s.posx);
    b.real(QStringLiteral("posy"), i, s.posy);
    b.real(QStringLiteral("phiship"), i, s.phiship);
    b.real(QStringLiteral("schiffszustand"), i, s.schiffszustand);
    b.real(QStringLiteral("hypowert"), i, s.hypowert);
    b.real(QStringLiteral("hypozinsatz"), i, s.hypozinsatz);
    b.whole(QStringLiteral("zeithypo"), i, s.zeithypo);
    b.whole(QStringLiteral("zeitperhypo"), i, s.zeitperhypo);
    b.whole(QStringLiteral("fahrzeit"), i, s.fahrzeit);
    b.real(QStringLiteral("bunker"), i, s.bunker);
    b.real(QStringLiteral("currentroutenpos"), i, s.currentroutenpos);
    b.real(QStringLiteral("routenlenall"), i, s.routenlenall);
    b.whole(QStringLiteral("auf_see"), i, s.auf_see);
    b.whole(QStringLiteral("ausgangsortidx"), i, s.ausgangsortidx);
    b.whole(QStringLiteral("zielortidx"), i, s.zielortidx);
    b.whole(QStringLiteral("quellortidx"), i, s.quellortidx);
    b.whole(QStringLiteral("aufliegezeit"), i, s.aufliegezeit);
    b.whole(QStringLiteral("wartezeit"), i, s.wartezeit);
    b.whole(QStringLiteral("seezeit"), i, s.seezeit);
    b.whole(QStringLiteral("werftzeit"), i, s.werftzeit);
    b.whole(QStringLiteral("loeschzeit"), i, s.loeschzeit);
    b.whole(QStringLiteral("ladezeit"), i, s.ladezeit);
    b.whole(QStringLiteral("neukauft"), i, s.neukauft);
    b.real(QStringLiteral("fahrtschub"), i, s.fahrtschub);
    b.real(QStringLiteral("verbrauchtreibstoff"), i, s.verbrauchtreibstoff);
    b.real(QStringLiteral("betriebskosten"), i, s.betriebskosten);
}

// The voyage's marks, berth, maintenance, equipment, the money totals, the cargo and the route.
void ship_voyage(block& b, int32_t i, const ShipRecord& s) {
    b.whole(QStringLiteral("ergmerker"), i, s.ergmerker);
    b.real(QStringLiteral("schmuggelwert"), i, s.schmuggelwert);
    b.whole(QStringLiteral("schmuggelziel"), i, s.schmuggelziel);
    b.whole(QStringLiteral("schmuggelart"), i, s.schmuggelart);
    b.real(QStringLiteral("kaufpreis"), i, s.kaufpreis);
    b.whole(QStringLiteral("eventpanama"), i, s.eventpanama);
    b.whole(QStringLiteral("eventbarrier"), i, s.eventbarrier);
    b.whole(QStringLiteral("eventsuez"), i, s.eventsuez);
    b.whole(QStringLiteral("eventmerker"), i, s.eventmerker);
    b.whole(QStringLiteral("eventschiffbr"), i, s.eventschiffbr);
    b.whole(QStringLiteral("liegeplatz"), i, s.liegeplatz);
    b.whole(QStringLiteral("liegehafen"), i, s.liegehafen);
    b.whole(QStringLiteral("maintlevel"), i, s.maintlevel);
    b.real(QStringLiteral("maintcost"), i, s.maintcost);
    b.whole(QStringLiteral("escorteship"), i, s.escorteship);
    b.whole(QStringLiteral("antipirateshield"), i, s.antipirateshield);
    b.real(QStringLiteral("einshiptotal"), i, s.einshiptotal);
    b.real(QStringLiteral("ausshiptotal"), i, s.ausshiptotal);
    b.real(QStringLiteral("ausshiprep"), i, s.ausshiprep);
    b.real(QStringLiteral("ausshipmaint"), i, s.ausshipmaint);
    b.real(QStringLiteral("ausshipstra"), i, s.ausshipstra);
    b.real(QStringLiteral("ausshipfuel"), i, s.ausshipfuel);
    b.real(QStringLiteral("ausshiplauf"), i, s.ausshiplauf);
    b.real(QStringLiteral("ausshiphypo"), i, s.ausshiphypo);
    b.real(QStringLiteral("ausshipkanal"), i, s.ausshipkanal);
    b.real(QStringLiteral("ausshipschlepper"), i, s.ausshipschlepper);
    b.real(QStringLiteral("ausshipsonst"), i, s.ausshipsonst);
    // Taken from the same list that bounds the loop in cargo, so the count and the groups of eight
    // agree; routencnt and route are paired in the same way.
    b.whole(QStringLiteral("frachtcnt"), i, s.c_frachtcodes.count());
    b.items(QStringLiteral("fracht"), i, [&] { cargo(b.out(), s); });
    b.whole(QStringLiteral("routencnt"), i, s.c_routenposx.count());
    b.items(QStringLiteral("routen"), i, [&] { route(b.out(), s); });
}

// Ship 3 becomes a block tagged shipdatax3 whose inner elements carry the 3 as well. An exception
// that gets out of either half is caught in ships, which removes the block from its opening tag
// on.
void ship(block& b, const save_state& st, int32_t i) {
    const ShipRecord& s = st.ships.at(std::size_t(i));
    b.wrap(QStringLiteral("shipdatax"), i, [&] {
        ship_state(b, st, i, s);
        ship_voyage(b, i, s);
    });
}

void ships(block& b, const save_state& st) {
    // The count's index is the number of companies, so a reader of another game size finds no count.
    b.whole(QStringLiteral("ship_cnt"), st.noplayers, st.ship_cnt);
    for (int32_t i = 0; i < st.ship_cnt; ++i)
        b.put([&] { ship(b, st, i); });
}

// Counts from 1 like cargo, but writes nine numbers per offer instead of eight, because a
// harbour's offer also has o_frachtmindays. The two layouts are not interchangeable.
void freight_market(QString& out, const HarbourRecord& h) {
    list items(out);
    for (int32_t j = 1; j <= h.o_frachtcodes.count(); ++j) {
        items.whole([&] { return h.o_frachtcodes.item(j); });
        items.whole([&] { return h.o_frachtdest.item(j); });
        items.real([&] { return h.o_frachtergtrag.item(j); });
        items.whole([&] { return h.o_frachtteu.item(j); });
        items.real([&] { return h.o_frachtweight.item(j); });
        // The delivery days come before the record's first day value, a swap the readers expect.
        items.whole([&] { return h.o_frachtlimit.item(j); });
        items.whole([&] { return h.o_frachtmindays.item(j); });
        items.real([&] { return h.o_frachtpen.item(j); });
        items.whole([&] { return h.o_frachtreserve.item(j); });
    }
}

// Three counters for each of eight companies, 24 numbers in all when none is left out. The length
// is fixed and does not depend on noplayers.
void entry_counters(QString& out, const HarbourRecord& h) {
    list items(out);
    for (std::size_t c = 0; c < std::size_t(SAVED_ENTRY_COMPANIES); ++c) {
        items.whole([&] { return h.manual_entries_ok.at(c); });
        items.whole([&] { return h.manual_entries.at(c); });
        items.whole([&] { return h.port_entries.at(c); });
    }
}

// Holds the freight offers and entry counters; the harbour's name was already written by
// name_tables under the same index.
void harbour(block& b, const save_state& st, int32_t i) {
    const HarbourRecord& h = st.harbours.at(std::size_t(i));
    b.wrap(QStringLiteral("hafendatax"), i, [&] {
        b.whole(QStringLiteral("hafenfrcnt"), i, h.o_frachtcodes.count());
        b.items(QStringLiteral("hafenfracht"), i, [&] { freight_market(b.out(), h); });
        b.items(QStringLiteral("visiteduser"), i, [&] { entry_counters(b.out(), h); });
    });
}

void harbours(block& b, const save_state& st) {
    for (int32_t i = 0; i < st.glob_hafen_cnt; ++i)
        b.put([&] { harbour(b, st, i); });
}

} // namespace

// Appends the parts to one string in a fixed order. A record that fails is dropped inside its
// part, while an exception outside the puts ends the build and goes to the caller.
QString build_save_data(const save_state& st) {
    // The last save's size: the text is made once at its full size instead of growing (and being copied)
    // step by step. Saves are made one at a time, on whichever thread.
    static std::atomic<qsizetype> last_size = 0;
    // Relaxed order is enough because the number is just a size hint and no other data is handed
    // over through it. It is 0 before the first save, and the string then simply grows.
    const qsizetype expected = last_size.load(std::memory_order_relaxed);
    QString data;
    // Leaves an eighth of headroom for a game that has grown since: after a save of 800000
    // characters, 900000 are reserved. A larger text still fits, at the price of a reallocation.
    data.reserve(expected + expected / 8);
    block b(data);
    header(b, st);
    name_tables(b, st);
    stock_exchange(b, st);
    companies(b, st);
    b.text(QStringLiteral("infoxa"), st.infoxa);
    ship_types(b, st);
    ships(b, st);
    harbours(b, st);
    // Added straight to the string, past the block; by now every element opened above is closed,
    // so the extras stand at the top level.
    data += build_save_extras(st);
    // Stored after the extras are in, so the hint covers the complete text. A build that ends in
    // an exception does not get here and leaves the earlier hint in place.
    last_size.store(data.size(), std::memory_order_relaxed);
    return data;
}

// The state is a temporary that lives until the end of the full expression, so the reference stays
// valid during the whole build.
QString build_save_data() { return build_save_data(take_save_state()); }
