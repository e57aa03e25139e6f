// The game data of a save: every key of every record in its order, fed from the right field, and the
// cases where the data differs from a plain dump of the records.
#include "savegame/save_data.h"

#include "core/random.h"
#include "core/xml_text.h"
#include "savegame/save_state.h"
#include "savegame/savegame.h"
#include "savegame_fixture.h"

#include <functional>
#include <vector>

namespace {

// One row of a key table: the key, and how to put a value made from n into the record's field, giving
// the text the file must hold for it.
template <typename R> struct field_row {
    // The element name without its index: fill appends the record's index, so the same table
    // serves a record at whatever position the test picks.
    const char* key;
    // Runs before the data is built. It changes the record and returns the expected text in one
    // step, so a row cannot expect a value that it did not also put in place.
    std::function<QString(R&, int n)> set;
};

// T is deduced from the member pointer, so one helper covers integer fields of different widths.
// The field must be able to hold the numbers fill hands out, from 100 upwards; in a narrower one
// the cast would change the value while the expected text kept the original n.
template <typename R, typename T> field_row<R> whole(const char* key, T R::*field) {
    return {key, [field](R& r, int n) {
                r.*field = T(n);
                return QString::number(n);
            }};
}
// A quarter is exact in binary, so the field holds precisely n + 0.25 and no rounding can creep
// into the comparison. The expected text is put together from strings, for instance 105.25 for n =
// 105, and so does not lean on a number formatter of its own.
template <typename R> field_row<R> real(const char* key, double R::*field) {
    return {key, [field](R& r, int n) {
                r.*field = n + 0.25;
                return QString::number(n) + QStringLiteral(".25");
            }};
}
// The record gets the raw text and the row returns its escaped form: with n = 109 the field holds
// <t&109> and the file must hold &lt;t&amp;109&gt;. Having n in the text also tells two
// neighbouring text fields apart.
template <typename R> field_row<R> text(const char* key, QString R::*field) {
    return {key, [field](R& r, int n) {
                r.*field = QStringLiteral("<t&%1>").arg(n);
                return QStringLiteral("&lt;t&amp;%1&gt;").arg(n); // markup in a text is escaped
            }};
}
// For elements that are not one plain field: constants, values looked up elsewhere, and lists. The
// running number is dropped, and the setter may leave the record untouched when an earlier row has
// already prepared it.
template <typename R> field_row<R> fixed(const char* key, std::function<QString(R&)> set) {
    return {key, [set](R& r, int) { return set(r); }};
}

// Fills the record row by row with distinct values and gives the elements the file must hold, in order.
template <typename R> QString fill(R& record, const std::vector<field_row<R>>& rows, int index) {
    // The concatenation has no separators, so comparing it with the data also shows up an extra,
    // absent or misplaced element between two rows.
    QString expected;
    // Each row takes the next number, including fixed rows that ignore it, so two swapped fields
    // give different text. For the share at index 0 the result starts
    // <shares_value0>100.25</shares_value0><shares_lastvalue0>101.25</shares_lastvalue0><shares_noshares0>102</shares_noshares0>.
    // Adding a row shifts the numbers of the rows after it.
    int n = 100;
    for (const field_row<R>& row : rows) {
        const QString tag = QString::fromLatin1(row.key) + QString::number(index);
        expected += QLatin1Char('<') + tag + QLatin1Char('>') + row.set(record, n++) + QStringLiteral("</") + tag +
                    QLatin1Char('>');
    }
    return expected;
}

// Pairs of a value and its negative: three days give 0;0;1;-1;2;-2; with a semicolon after the
// last item too. The opposite signs reveal a swap of the two series from day 1 on.
QString history_list(int days) {
    QString items;
    for (int j = 0; j < days; ++j)
        items += QStringLiteral("%1;%2;").arg(j).arg(-j);
    return items;
}

// Row order is the expected file order. shares_histcnt gets 114 here while the history row still
// expects HISTORY_RING_DAYS entries, so the length of the list does not depend on that counter.
const std::vector<field_row<ShareRecord>> SHARE_ROWS = {
    real("shares_value", &ShareRecord::shares_value),
    real("shares_lastvalue", &ShareRecord::shares_lastvalue),
    whole("shares_noshares", &ShareRecord::shares_noshares),
    real("shares_turnover", &ShareRecord::shares_turnover),
    real("shares_min1", &ShareRecord::shares_min1),
    real("shares_max1", &ShareRecord::shares_max1),
    real("shares_trend1", &ShareRecord::shares_trend1),
    real("shares_trend2", &ShareRecord::shares_trend2),
    real("shares_trend3", &ShareRecord::shares_trend3),
    text("shares_aname", &ShareRecord::shares_aname),
    text("shares_abranchname", &ShareRecord::shares_abranchname),
    whole("shares_abranchidx", &ShareRecord::shares_abranchidx),
    whole("shares_valid", &ShareRecord::shares_valid),
    whole("shares_konkurs", &ShareRecord::shares_konkurs),
    whole("shares_histcnt", &ShareRecord::shares_histcnt),
    fixed<ShareRecord>("shares_MAXAHIST", [](ShareRecord&) { return QStringLiteral("365"); }),
    fixed<ShareRecord>("shares_history",
                       [](ShareRecord& s) {
                           // Fills HISTORY_SLOTS entries but expects just the first
                           // HISTORY_RING_DAYS; a writer that ran on into the slots behind them
                           // would add items and break the comparison.
                           QString items;
                           for (int d = 0; d < HISTORY_SLOTS; ++d)
                               s.shares_history[std::size_t(d)] = d + 0.5;
                           // Day 0 holds 0.5 and is expected as .5 because numbers below one are
                           // written without the leading zero; day 1 gives 1.5.
                           for (int d = 0; d < HISTORY_RING_DAYS; ++d)
                               items += d == 0 ? QStringLiteral(".5;") : QStringLiteral("%1.5;").arg(d);
                           return items;
                       }),
};

// Numbers run from 100 in row order, so anzahlaktien, the 24th row, gets 123. A row inserted above
// it changes that number, which must stay above two for the holdings row to show that the list
// ends with the entries present.
const std::vector<field_row<CompanyRecord>> COMPANY_ROWS = {
    text("namereeder", &CompanyRecord::namereeder),
    text("companyname", &CompanyRecord::companyname),
    whole("hometown", &CompanyRecord::hometown),
    whole("statusreeder", &CompanyRecord::statusreeder),
    whole("kaphorner", &CompanyRecord::kaphorner),
    whole("signed", &CompanyRecord::signed_),
    real("barvermoegen", &CompanyRecord::barvermoegen),
    real("einrede", &CompanyRecord::einrede),
    real("einverk", &CompanyRecord::einverk),
    real("ausgaben", &CompanyRecord::ausgaben),
    real("ausgzins", &CompanyRecord::ausgzins),
    real("bankkredit", &CompanyRecord::bankkredit),
    real("zinsschuld", &CompanyRecord::zinsschuld),
    whole("buerozeit", &CompanyRecord::buerozeit),
    whole("zeitkredit", &CompanyRecord::zeitkredit),
    whole("zeitperkredit", &CompanyRecord::zeitperkredit),
    whole("verlaufptr", &CompanyRecord::verlaufptr),
    whole("tage", &CompanyRecord::tage),
    whole("marketing", &CompanyRecord::marketing),
    whole("lastmarketing", &CompanyRecord::lastmarketing),
    real("popularity", &CompanyRecord::popularity),
    whole("mperiod", &CompanyRecord::mperiod),
    whole("maintainance", &CompanyRecord::maintainance),
    whole("anzahlaktien", &CompanyRecord::anzahlaktien),
    // anzahlaktien (123) exceeds the two entries present: only those are written.
    fixed<CompanyRecord>("user_aktien",
                         [](CompanyRecord& c) {
                             // The last member of an entry is written third: {2, 300, 4500.5, 7}
                             // becomes 2;300;7;4500.5; in the file. The second entry, with its
                             // zero, shows that a zero item keeps its place in the list.
                             c.user_aktien = {{2, 300, 4500.5, 7}, {3, 10, 100, 0}};
                             return QStringLiteral("2;300;7;4500.5;3;10;0;100;");
                         }),
    whole("pleite", &CompanyRecord::pleite),
    fixed<CompanyRecord>("MAXVERLAUF", [](CompanyRecord&) { return QStringLiteral("365"); }),
    fixed<CompanyRecord>("verlauf",
                         [](CompanyRecord& c) {
                             // As with the share history, the slots past the ring are filled too,
                             // so that writing them would be noticed.
                             for (int j = 0; j < HISTORY_SLOTS; ++j) {
                                 c.verlauf_networth[std::size_t(j)] = j;
                                 c.verlauf_cash[std::size_t(j)] = -j;
                             }
                             // The two arrays are expected interleaved day by day, net worth
                             // before cash, not one after the other.
                             return history_list(HISTORY_RING_DAYS);
                         }),
    whole("aiplayer", &CompanyRecord::aiplayer),
};

// The ship's type (index 1 of the small world) gives its id and name; its index is written twice.
const std::vector<field_row<ShipRecord>> SHIP_ROWS = {
    whole("valid", &ShipRecord::valid),
    fixed<ShipRecord>("s_info_idx",
                      [](ShipRecord& s) {
                          // The id, the name and the second index row below depend on this
                          // assignment. They change nothing themselves, as the data is built after
                          // the whole table has run.
                          s.s_info_idx = 1;
                          return QStringLiteral("1");
                      }),
    fixed<ShipRecord>("s_absindex", [](ShipRecord&) { return QStringLiteral("1002"); }),
    fixed<ShipRecord>("s_absname", [](ShipRecord&) { return QStringLiteral("Feeder &lt;1100&gt;"); }),
    fixed<ShipRecord>("s_info_idx", [](ShipRecord&) { return QStringLiteral("1"); }),
    text("name1", &ShipRecord::name1),
    whole("ownerindex", &ShipRecord::ownerindex),
    real("posx", &ShipRecord::posx),
    real("posy", &ShipRecord::posy),
    real("phiship", &ShipRecord::phiship),
    real("schiffszustand", &ShipRecord::schiffszustand),
    real("hypowert", &ShipRecord::hypowert),
    real("hypozinsatz", &ShipRecord::hypozinsatz),
    whole("zeithypo", &ShipRecord::zeithypo),
    whole("zeitperhypo", &ShipRecord::zeitperhypo),
    whole("fahrzeit", &ShipRecord::fahrzeit),
    real("bunker", &ShipRecord::bunker),
    real("currentroutenpos", &ShipRecord::currentroutenpos),
    real("routenlenall", &ShipRecord::routenlenall),
    whole("auf_see", &ShipRecord::auf_see),
    whole("ausgangsortidx", &ShipRecord::ausgangsortidx),
    whole("zielortidx", &ShipRecord::zielortidx),
    whole("quellortidx", &ShipRecord::quellortidx),
    whole("aufliegezeit", &ShipRecord::aufliegezeit),
    whole("wartezeit", &ShipRecord::wartezeit),
    whole("seezeit", &ShipRecord::seezeit),
    whole("werftzeit", &ShipRecord::werftzeit),
    whole("loeschzeit", &ShipRecord::loeschzeit),
    whole("ladezeit", &ShipRecord::ladezeit),
    whole("neukauft", &ShipRecord::neukauft),
    real("fahrtschub", &ShipRecord::fahrtschub),
    real("verbrauchtreibstoff", &ShipRecord::verbrauchtreibstoff),
    real("betriebskosten", &ShipRecord::betriebskosten),
    whole("ergmerker", &ShipRecord::ergmerker),
    real("schmuggelwert", &ShipRecord::schmuggelwert),
    whole("schmuggelziel", &ShipRecord::schmuggelziel),
    whole("schmuggelart", &ShipRecord::schmuggelart),
    real("kaufpreis", &ShipRecord::kaufpreis),
    whole("eventpanama", &ShipRecord::eventpanama),
    whole("eventbarrier", &ShipRecord::eventbarrier),
    whole("eventsuez", &ShipRecord::eventsuez),
    whole("eventmerker", &ShipRecord::eventmerker),
    whole("eventschiffbr", &ShipRecord::eventschiffbr),
    whole("liegeplatz", &ShipRecord::liegeplatz),
    whole("liegehafen", &ShipRecord::liegehafen),
    whole("maintlevel", &ShipRecord::maintlevel),
    real("maintcost", &ShipRecord::maintcost),
    whole("escorteship", &ShipRecord::escorteship),
    whole("antipirateshield", &ShipRecord::antipirateshield),
    real("einshiptotal", &ShipRecord::einshiptotal),
    real("ausshiptotal", &ShipRecord::ausshiptotal),
    real("ausshiprep", &ShipRecord::ausshiprep),
    real("ausshipmaint", &ShipRecord::ausshipmaint),
    real("ausshipstra", &ShipRecord::ausshipstra),
    real("ausshipfuel", &ShipRecord::ausshipfuel),
    real("ausshiplauf", &ShipRecord::ausshiplauf),
    real("ausshiphypo", &ShipRecord::ausshiphypo),
    real("ausshipkanal", &ShipRecord::ausshipkanal),
    real("ausshipschlepper", &ShipRecord::ausshipschlepper),
    real("ausshipsonst", &ShipRecord::ausshipsonst),
    fixed<ShipRecord>("frachtcnt",
                      [](ShipRecord& s) {
                          // Empties the hold first, so that the two entries added here are the
                          // whole list and the count of 2 holds whatever the ship carried before.
                          clear_cargo(s);
                          // The eight items are written in the order given here, with 125000.5
                          // keeping its fraction. The next row expects the text of both entries
                          // and relies on this one having added them.
                          add_cargo(s, {1, 2, 125000.5, 40, 600, 30, 1500, 1});
                          // Covers the special forms: negative numbers, fractions below one
                          // written as .5 and .25, and OFFER_OPEN, which appears in the file as
                          // -9999.
                          add_cargo(s, {0, -1, 0.5, 3, 0.25, -2, 0, OFFER_OPEN});
                          return QStringLiteral("2");
                      }),
    fixed<ShipRecord>("fracht",
                      [](ShipRecord&) { return QStringLiteral("1;2;125000.5;40;600;30;1500;1;0;-1;.5;3;.25;-2;0;-9999;"); }),
    fixed<ShipRecord>("routencnt",
                      [](ShipRecord& s) {
                          // Replaces whatever route the ship had, so the count and the list in the
                          // next row depend on the two points below alone. Each point gives three
                          // items, and the zero of the first is written as a plain 0.
                          clear_route(s);
                          add_route_point(s, {4.5, -51.9, 0});
                          add_route_point(s, {-52.7, -47.6, 250.5});
                          return QStringLiteral("2");
                      }),
    fixed<ShipRecord>("routen", [](ShipRecord&) { return QStringLiteral("4.5;-51.9;0;-52.7;-47.6;250.5;"); }),
};

// The nine items of an offer, delivery days before the record's first day value; the entry counters of
// companies 0 to 7, three each.
const std::vector<field_row<HarbourRecord>> HARBOUR_ROWS = {
    fixed<HarbourRecord>("hafenfrcnt",
                         [](HarbourRecord& h) {
                             // append_offer wants an index, which the pointer difference supplies.
                             // It is meaningful only if h is an element of g_harbours itself; a
                             // copied record passed to fill would make the subtraction undefined.
                             const auto harbour = int32_t(&h - g_harbours.data());
                             append_offer(harbour, PLACEHOLDER_OFFER);
                             // The sixth and seventh values change places in the file and the
                             // sixth loses its fraction: 12.5 and 30 come out as 30;12;. The other
                             // values keep their order. The count of 2 relies on the harbour
                             // having no offers before fill runs.
                             append_offer(harbour, {1, 0, 99.5, 20, 300.25, 12.5, 30, 45.5, 3});
                             return QStringLiteral("2");
                         }),
    fixed<HarbourRecord>("hafenfracht",
                         [](HarbourRecord&) { return QStringLiteral("0;-1;0;-1;0;0;0;0;-9999;1;0;99.5;20;300.25;30;12;45.5;3;"); }),
    fixed<HarbourRecord>("visiteduser",
                         [](HarbourRecord& h) {
                             QString items;
                             // Fills nine slots but expects eight: the ninth gets 9, 18 and 28,
                             // which must not show up. The three counters use separate ranges, so
                             // company 0 gives 1;10;20; and company 7 gives 8;17;27; and a swapped
                             // counter is visible.
                             for (std::size_t c = 0; c < 9; ++c) {
                                 h.manual_entries_ok[c] = int32_t(c + 1);
                                 h.manual_entries[c] = int32_t(c + 10);
                                 h.port_entries[c] = int32_t(c + 20);
                                 if (c < 8)
                                     items += QStringLiteral("%1;%2;%3;").arg(c + 1).arg(c + 10).arg(c + 20);
                             }
                             return items;
                         }),
};

// The fallback text keeps an absent element from comparing equal to one that is present but empty.
QString element_of(const QString& data, const QString& tag) { return get_xml_value(data, tag, 1, QStringLiteral("(missing)")); }

} // namespace

using save_data = savegame_test;

// Fills one record of each kind and builds the data once. The fills must come after small_world,
// which sets the starting state, and before build_save_data, which reads it.
TEST_F(save_data, every_record_writes_every_field_under_its_key_in_order) {
    small_world();
    const QString share = fill(g_shares[0], SHARE_ROWS, 0);
    const QString company = fill(g_companies[1], COMPANY_ROWS, 1);
    const QString ship = fill(g_ships[1], SHIP_ROWS, 1);
    const QString harbour = fill(g_harbours[2], HARBOUR_ROWS, 2);
    const QString data = build_save_data();

    // Including the neighbouring tags pins the place as well as the content: the share block must
    // follow its count directly and end right where company 0 starts.
    EXPECT_TRUE(data.contains(QStringLiteral("<glob_sharecnt>1</glob_sharecnt>") + share + QStringLiteral("<namereeder0>")));
    // Company 1 is the last of the two players, so its block must run from the end of company 0 up
    // to infoxa with nothing in between.
    EXPECT_TRUE(data.contains(QStringLiteral("</aiplayer0>") + company + QStringLiteral("<infoxa>")));
    // Compares the full content of the ship's enclosing element, so an element that the table does
    // not list would fail here as well.
    EXPECT_EQ(element_of(data, QStringLiteral("shipdatax1")), ship);
    EXPECT_EQ(element_of(data, QStringLiteral("hafendatax2")), harbour);
    EXPECT_EQ(element_of(data, QStringLiteral("visiteduser2")).count(QLatin1Char(';')), 24);
}

// Checks the unmodified small world: an exact, gapless beginning first, then landmarks in rising
// position, then lengths and exclusions.
TEST_F(save_data, the_sections_come_in_their_order_with_their_counts) {
    small_world();
    const QString data = build_save_data();
    // The text must match character for character. It shows that an ampersand in a name is escaped
    // while the apostrophe in St. John's stays as it is, and that one half is written as .5.
    const QString header =
        "<rev>337</rev><builtcode>2.1.2</builtcode><noplayers>2</noplayers><use3dforkara>0</use3dforkara>"
        "<useshipsim>1</useshipsim><usestockmarket>1</usestockmarket><useinternetupdates>1</useinternetupdates>"
        "<playlevel>2</playlevel><playduration>-1</playduration><glob_scenexml_modified>0</glob_scenexml_modified>"
        "<soundvolume>45</soundvolume><xatxt>337</xatxt><timeused>95</timeused><startedate>05 03 1999</startedate>"
        "<glob_hrs>7</glob_hrs><glob_konjunktur_mul>1.0625</glob_konjunktur_mul><glob_skonjunktur>.5</glob_skonjunktur>"
        "<playcountdays>63</playcountdays>"
        "<glob_fracht_cnt>2</glob_fracht_cnt><warenname0>Steel</warenname0><warenname1>Passengers &amp; crew</warenname1>"
        "<glob_hafen_cnt>3</glob_hafen_cnt><hafenname0>Hamburg</hafenname0><hafenname1>Rotterdam</hafenname1>"
        "<hafenname2>St. John's</hafenname2><glob_sharecnt>1</glob_sharecnt><shares_value0>112.25</shares_value0>";
    EXPECT_TRUE(data.startsWith(header)) << data.left(header.size()).toStdString();
    // Other elements may lie between two entries of this list, but within one entry the tags must
    // touch.
    const QStringList order = {"<shares_history0>", "<namereeder0>", "<aiplayer0>", "<namereeder1>", "<aiplayer1>",
                               "<infoxa>9a0364b9e99bb480dd25e1f0284c8555</infoxa>",
                               "<ship_info_cnt0>2</ship_info_cnt0><maxshipavailable0>4</maxshipavailable0>"
                               "<maxshipavailable1>0</maxshipavailable1><ship_cnt2>3</ship_cnt2><shipdatax0><valid0>",
                               "</shipdatax0><shipdatax1>", "</shipdatax2><hafendatax0><hafenfrcnt0>0</hafenfrcnt0>",
                               "</hafendatax1><hafendatax2>"};
    // Each search starts at the position of the previous match, so a part that occurs only earlier
    // in the data counts as not found.
    qsizetype at = 0;
    for (const QString& part : order) {
        const qsizetype found = data.indexOf(part, at);
        EXPECT_GE(found, at) << part.toStdString();
        // indexOf gives -1 when nothing is found. Taking the maximum keeps the last good position,
        // so one failure does not send the following searches back to the start and hide further
        // order errors.
        at = std::max(at, found);
    }
    // The elements older files lack follow the harbours.
    EXPECT_TRUE(data.contains(QStringLiteral("</hafendatax2><escapedtexts>1</escapedtexts><weathercells>")));
    EXPECT_FALSE(data.contains(QStringLiteral("<namereeder2>")));
    EXPECT_FALSE(data.contains(QLatin1Char('\n')));
    // 365 days with two items each, net worth and cash, make 730 semicolons; the share history
    // below has one item a day.
    EXPECT_EQ(element_of(data, QStringLiteral("verlauf0")).count(QLatin1Char(';')), 730);
    // This looks for the digits anywhere in the list, so no value in the 365 written days of the
    // small world may contain 42.
    EXPECT_FALSE(element_of(data, QStringLiteral("verlauf0")).contains(QStringLiteral("42"))) << "slot 365 is not written";
    EXPECT_EQ(element_of(data, QStringLiteral("shares_history0")).count(QLatin1Char(';')), 365);
    EXPECT_EQ(element_of(data, QStringLiteral("user_aktien0")), QStringLiteral("0;100;0;11200.75;"));
}

// Starts from the small world and bends it to the edges: one more company, no shares, many ships,
// an empty hold and route, and a number too large for its item.
TEST_F(save_data, counts_empty_lists_repeated_and_left_out_elements) {
    small_world();
    noplayers = 3;
    // The share record itself stays filled; the count alone must keep its elements out of the
    // file.
    glob_sharecnt = 0;
    // The small world starts with three ships, so this adds the indices 3 to 39. The loop ends
    // because append_ship raises ship_cnt.
    while (ship_cnt < 40)
        append_ship(g_ships[1]);
    clear_cargo(g_ships[5]);
    clear_route(g_ships[5]);
    // Index 1 is in the catalogue, so ship 5 has a known type and its index is expected twice,
    // just as for a ship with cargo and route.
    g_ships[5].s_info_idx = 1;
    // An offer whose delivery days do not fit 32 bits.
    append_offer(0, {1, 2, 10, 3, 4, 5, 3e9, 6, 7});
    const QString data = build_save_data();

    // The suffix follows the number of companies, not the ships: it is ship_cnt2 with two players
    // and ship_cnt3 with three. The count of ship types keeps its suffix 0.
    EXPECT_TRUE(data.contains(QStringLiteral("<ship_cnt3>40</ship_cnt3>")));
    EXPECT_TRUE(data.contains(QStringLiteral("<ship_info_cnt0>2</ship_info_cnt0>")));
    EXPECT_TRUE(data.contains(QStringLiteral("<glob_sharecnt>0</glob_sharecnt><namereeder0>")));
    EXPECT_FALSE(data.contains(QStringLiteral("shares_")));
    // An empty list still gets its element, with nothing between the tags, next to a count of 0.
    EXPECT_TRUE(data.contains(QStringLiteral("<frachtcnt5>0</frachtcnt5><fracht5></fracht5>")));
    EXPECT_TRUE(data.contains(QStringLiteral("<routencnt5>0</routencnt5><routen5></routen5>")));
    // The closing bracket belongs to the search text, so ships 15, 25 and 35 do not match and the
    // two hits both come from ship 5.
    EXPECT_EQ(data.count(QStringLiteral("<s_info_idx5>1</s_info_idx5>")), 2);
    EXPECT_EQ(element_of(data, QStringLiteral("valid39")), QStringLiteral("0"));
    // Company 2 holds what it held before: empty names, but all its elements.
    EXPECT_TRUE(data.contains(QStringLiteral("<namereeder2></namereeder2><companyname2></companyname2>")));

    // The lost ship's type left the catalogue: no type id or name, everything else.
    const QString lost = element_of(data, QStringLiteral("shipdatax2"));
    // Type index 7 lies beyond the two catalogue entries. Both index elements remain and now stand
    // side by side, because the id and name between them are dropped. The tag name12 is the key
    // name1 followed by ship index 2.
    EXPECT_TRUE(lost.startsWith(QStringLiteral("<valid2>-1</valid2><s_info_idx2>7</s_info_idx2><s_info_idx2>7</s_info_idx2>"
                                               "<name12>Bermuda Rose</name12>")));
    EXPECT_TRUE(lost.endsWith(QStringLiteral("<routen2></routen2>")));
    // The counterpart to the lost ship: a ship whose type is in the catalogue does carry the id,
    // once.
    EXPECT_EQ(element_of(data, QStringLiteral("shipdatax1")).count(QStringLiteral("<s_absindex1>")), 1);

    // 3e9 is above the 32-bit limit of 2147483647. The item disappears together with its
    // semicolon, leaving eight items instead of nine, so the values behind it move up one place.
    EXPECT_EQ(element_of(data, QStringLiteral("hafenfracht0")), QStringLiteral("1;2;10;3;4;5;6;7;")) << "3e9 is left out";
    EXPECT_EQ(element_of(data, QStringLiteral("visiteduser0")).count(QLatin1Char(';')), 24);
    // Three items for company 0, twenty zeros and a final 1 make the 24 items of eight companies;
    // the last item is the third counter of company 7.
    EXPECT_EQ(element_of(data, QStringLiteral("visiteduser1")), QStringLiteral("2;3;7;") + QStringLiteral("0;").repeated(20) + QStringLiteral("1;"));
}

// Building twice must give the same text, and the list counts are checked on the live records as
// well, since a change made once by the first build could leave both texts equal.
TEST_F(save_data, building_the_data_changes_no_game_state) {
    small_world();
    const QString first = build_save_data();
    EXPECT_EQ(build_save_data(), first);
    EXPECT_EQ(g_ships[0].c_frachtcodes.count(), 1);
    EXPECT_EQ(g_companies[0].anzahlaktien, 1);
}

// The copy a save takes on the game thread is all its text is made from: whatever the game changes afterwards
// (the worker makes the text while the clock runs on) does not reach the file, down to the catalogues' names.
TEST_F(save_data, the_text_comes_from_the_copy_whatever_the_game_changes_afterwards) {
    small_world();
    // Reference text and copy are taken back to back, with no change in between, so both describe
    // the same state.
    const QString before = build_save_data();
    const save_state copy = take_save_state();
    // The changes below reach many sections: companies, ships, shares, harbours, goods, ship types
    // and loose globals. The history slots touched, 7 and 1, lie within the written 365 days, so
    // they would alter the text.
    g_companies[0].companyname += QStringLiteral(" II");
    g_companies[1].verlauf_cash[7] = 99;
    g_ships[0].c_routenposx.item(1) = 7.5;
    g_ships[0].name1 = QStringLiteral("Renamed");
    g_shares[0].shares_history[1] = 1;
    g_harbours[1].o_frachtteu.item(2) = 3;
    g_harbours[1].port_entries[0] = 8;
    g_harbours[2].name = QStringLiteral("Halifax");
    g_goods[1].warenname = QStringLiteral("Coal");
    g_shiptypes[1].schiffsname = QStringLiteral("Feeder 1200");
    g_shiptypes[0].maxshipavailable = 3;
    startedate = startedate.addDays(1);
    glob_hrs = 8;
    // Random state and the last fuel price live outside the records, so the copy has to carry them
    // separately.
    reseed_random(9);
    ai_last_fuel_price() = 600;
    // Proves that the changes do show up in a build from the live state; without that, the
    // equality below would say nothing about the copy. The ASSERT form ends the test here if they
    // do not.
    ASSERT_NE(build_save_data(), before);
    EXPECT_EQ(build_save_data(copy), before);

    // Goes further than changing values: the live state is reset as a whole, so a copy that still
    // pointed into it would now give other text. Building from the copy a second time also shows
    // that the first build left it intact.
    reset_gamedata(); // a load's or a new game's reset
    EXPECT_EQ(build_save_data(copy), before);
}
