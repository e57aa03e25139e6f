// The accepted ranges of the catalogues' numeric fields: values outside refused and named, the edges taken.
#include "catalogue_fixture.h"

#include "core/catalogues.h"
#include "core/formats.h"
#include "core/goods_catalogue.h"
#include "core/harbour_catalogue.h"
#include "core/ship_type_catalogue.h"

#include <cmath>
#include <functional>
#include <span>

namespace {

// The tests are driven by the range tables of the three catalogues. Each entry of KINDS joins a
// record tag, its table and the reader for one file. Functions pick a value at or beyond an edge
// for each range, read_record writes them all into one signed record, reads it and returns the
// problems reported. Two further tests use fixed values and also look at what the slot holds
// afterwards.
struct catalogue_kind {
    const char* tag;
    std::span<const catalogue_range> ranges;
    std::function<void(const QString& path)> read;
};

// The order matters: the extreme cases further down choose their kind by its index here, 0 for
// goods, 1 for ships and 2 for towns.
const catalogue_kind KINDS[] = {
    {"good", GOODS_RANGES, [](const QString& p) { read_goods_file(p, 1); }},
    {"ship", SHIP_TYPE_RANGES, [](const QString& p) { read_ship_type_file(p, 1); }},
    {"town", HARBOUR_RANGES, [](const QString& p) { read_harbour_file(p, 1); }},
};

// Seventeen significant digits bring a double back unchanged, so a value on the edge cannot slip
// past it through rounding.
QByteArray number_text(double v) { return QByteArray::number(v, 'g', 17); }

// A goods list's number follows a goods name the fixture's goods catalogue has.
QByteArray field(const char* key, const QByteArray& value) {
    const QByteArray text = QByteArray(key) == "fracht" ? "Coal," + value : value;
    return QByteArray("<") + key + ">" + text + "</" + key + ">";
}

enum class edge { low, high };

// A value just beyond the range at that edge (none where the reader clamps that side), or the edge itself.
std::optional<double> beyond(const catalogue_range& r, edge e) {
    // An infinite bound has nothing beyond it, so no value is returned and read_record leaves the
    // field out.
    const double bound = e == edge::low ? r.low : r.high;
    if (std::isinf(bound))
        return std::nullopt;
    // The step grows with the bound, because adding 1 to a very large double would change nothing.
    // A high bound of 1000 gives 1500, and a bound of 0 gives 1.
    const double step = std::max(1.0, std::abs(bound) / 2);
    // Where 0 is accepted besides the range, the value must lie between 0 and the low bound. For a
    // low bound of 1 the plain step would land on 0 and be accepted, while half the bound gives
    // 0.5.
    return e == edge::low ? (r.zero_too ? bound / 2 : bound - step) : bound + step;
}

std::optional<double> at(const catalogue_range& r, edge e) {
    const double bound = e == edge::low ? r.low : r.high;
    return std::isinf(bound) ? std::nullopt : std::optional<double>(bound);
}

} // namespace

class catalogue_ranges : public catalogue_test {
protected:
    // One record with every ranged field at the value `pick` gives it; the problems of its file.
    QStringList read_record(const catalogue_kind& kind, const std::function<std::optional<double>(const catalogue_range&)>& pick,
                            QStringList* keys = nullptr) {
        QByteArray record = "<" + QByteArray(kind.tag) + ">" + field("name", "R");
        for (const catalogue_range& r : kind.ranges)
            if (const std::optional<double> v = pick(r)) {
                record += field(r.key, number_text(*v));
                if (keys)
                    *keys << QString::fromLatin1(r.key);
            }
        record += "</" + QByteArray(kind.tag) + ">";
        const QString path = temp.filePath(QStringLiteral("record.xml"));
        write_signed(path, record);
        if (QByteArray(kind.tag) == "town")
            load_goods(0); // the goods lists name the fixture's goods
        // Loading the goods leaves reports too, so they are cleared to make the last report that
        // of the record file.
        clear_catalogue_reports();
        kind.read(path);
        // If the reader reports nothing, the placeholder entry makes the callers' checks fail
        // instead of looking like a file without problems.
        return catalogue_reports().empty() ? QStringList{"no report"} : catalogue_reports().back().problems;
    }
};

TEST_F(catalogue_ranges, every_numeric_field_refuses_a_value_beyond_either_edge_and_names_it) {
    for (const catalogue_kind& kind : KINDS)
        for (const edge e : {edge::low, edge::high}) {
            QStringList keys;
            const QStringList problems = read_record(kind, [e](const catalogue_range& r) { return beyond(r, e); }, &keys);
            for (const QString& key : keys) {
                // The colon after the key keeps a short key from matching a longer one that begins
                // with it.
                const QString named = QStringLiteral("record 1, field %1: ").arg(key);
                EXPECT_EQ(problems.filter(named).size(), 1) << kind.tag << " " << key.toStdString() << "\n"
                                                            << problems.join('\n').toStdString();
            }
            // Together with the check of one problem per key, equal sizes rule out problems about
            // anything else.
            EXPECT_EQ(problems.size(), keys.size()) << problems.join('\n').toStdString();
        }
}

TEST_F(catalogue_ranges, the_edges_of_every_range_are_accepted) {
    for (const catalogue_kind& kind : KINDS)
        for (const edge e : {edge::low, edge::high}) {
            // All finite edges on one side go into the same record, so a single refused edge makes
            // the list non-empty.
            const QStringList problems = read_record(kind, [e](const catalogue_range& r) { return at(r, e); });
            EXPECT_TRUE(problems.isEmpty()) << kind.tag << "\n" << problems.join('\n').toStdString();
        }
}

// The values that turned money and fuel into infinities or overflowed the departure's sum: each is refused,
// the field keeps its new slot's value (then the clamp), and the report names it.
TEST_F(catalogue_ranges, extreme_values_are_refused_and_the_field_keeps_its_slot) {
    load_goods(0);
    struct extreme {
        int kind;
        const char* key;
        const char* value;
        // The slot is read through a function because its value is wanted after the file has been
        // read, not when the table is built.
        std::function<double()> field;
        double kept;
    };
    const extreme cases[] = {
        {1, "umschlagzeit", "2147483647", [] { return g_shiptypes[0].umschlagzeit; }, 0},
        {1, "kw", "1e308", [] { return g_shiptypes[0].kw; }, 0},
        {1, "treibstoffverbrauch", "-1e308", [] { return g_shiptypes[0].treibstoffverbrauch; }, 0},
        {1, "betriebskosten", "-1e308", [] { return val_number(g_shiptypes[0].betriebskosten); }, 0},
        {1, "preis_max", "1e308", [] { return g_shiptypes[0].preis_max; }, SHIP_TYPE_MIN_PRICE},
        {1, "max_geschw", "1e-300", [] { return g_shiptypes[0].max_geschw; }, 0},
        {2, "treibstoffpreis", "-1e308", [] { return g_harbours[0].treibstoffpreis; }, 0},
        {2, "fracht", "1e308", [] { return double(g_harbours[0].fracht_goods.count()); }, 0},
        {0, "ertragprotag", "1e308", [] { return g_goods[0].ertragprotag; }, 0},
    };
    for (const extreme& c : cases) {
        const catalogue_kind& kind = KINDS[c.kind];
        const QString path = temp.filePath(QStringLiteral("extreme.xml"));
        // The globals are set up afresh for each case, so a value found in the slot cannot be left
        // over from the case before. The goods are then loaded again, as the fracht case names one
        // of them.
        init_game_globals();
        load_goods(0);
        write_signed(path, "<" + QByteArray(kind.tag) + ">" + field(c.key, c.value) + "</" + QByteArray(kind.tag) + ">");
        kind.read(path);
        EXPECT_EQ(c.field(), c.kept) << c.key;
        const QStringList problems = catalogue_reports().back().problems;
        ASSERT_EQ(problems.size(), 1) << c.key << problems.join('\n').toStdString();
        EXPECT_TRUE(problems[0].startsWith(QStringLiteral("record 1, field %1: ").arg(QLatin1String(c.key))) &&
                    problems[0].contains(QLatin1String("is outside the")))
            << problems[0].toStdString();
    }
}

TEST_F(catalogue_ranges, a_kw_made_from_ps_is_held_to_the_kw_range) {
    // 13.6 PS divided by 1.36 gives 10 kW. The first record's 1e300 is still far too large after
    // the conversion, so its kw stays 0, and the problem names ps, the field that stands in the
    // file.
    write_signed(temp.filePath("ps.xml"), "<ship><ps>1e300</ps></ship><ship><ps>13.6</ps></ship>");
    read_ship_type_file(temp.filePath("ps.xml"), 1);
    EXPECT_EQ(g_shiptypes[0].kw, 0);
    EXPECT_DOUBLE_EQ(g_shiptypes[1].kw, 10);
    ASSERT_EQ(catalogue_reports().back().problems.size(), 1);
    EXPECT_TRUE(catalogue_reports().back().problems[0].startsWith(QLatin1String("record 1, field ps: ")));
}
