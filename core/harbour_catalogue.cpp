// The harbour catalogue: one HarbourRecord per <town> element.
#include "core/harbour_catalogue.h"

#include "core/catalogues.h"
#include "core/formats.h"
#include "core/globals.h"
#include "core/harbour_berths.h"
#include "core/hooks.h"
#include "core/numbers.h"
#include "platform/event_loop.h"

#include <QCoreApplication>

#include <vector>

namespace {

// A box shows this many unmatched goods-list entries; the loading report keeps every one.
constexpr qsizetype GOODS_WARNING_LINES = 10;

// Unmatched goods-list entries of the files being read. They are shown together in one box when the reading
// ends: one box for each entry made a player without a goods file press OK some two thousand times.
QStringList& goods_warnings() {
    // One list shared by add_goods_entry, which fills it, and show_goods_warnings, which empties
    // it; it lives on between files so that entries of a whole folder gather here.
    static QStringList pending;
    return pending;
}

void show_goods_warnings() {
    // Works on a copy and empties the shared list before the hook is called, so warnings that
    // arrive while the box is up are kept for the next one.
    QStringList lines = goods_warnings();
    goods_warnings().clear();
    if (lines.isEmpty())
        return;
    // With 2000 entries, more is 1990: the first 10 stay and an eleventh line gives the 1990. With
    // 10 or fewer, the list is shown whole.
    const qsizetype more = lines.size() - GOODS_WARNING_LINES;
    if (more > 0) {
        lines.resize(GOODS_WARNING_LINES);
        lines << QStringLiteral("... and %1 more goods-list entries not found.").arg(more);
    }
    call_hook(g_hooks.kit.show_warning, QStringLiteral("Warning"), lines.join(QStringLiteral("\r\n")));
}

// Goods names as the goods lists compare them: blanks trimmed, lower case. Index 0 is never matched.
std::vector<QString> goods_list_names() {
    std::vector<QString> names;
    // Starts at 0 so that a position in names equals the index in g_goods; add_goods_entry stores
    // that position as the kind of freight.
    for (int32_t k = 0; k < glob_fracht_cnt; ++k)
        names.push_back(trim_blanks(g_goods.at(std::size_t(k)).warenname).toLower());
    return names;
}

// The goods-list loop lets other events run, so the harbour is looked up by index each time.
HarbourRecord& harbour(int32_t index) { return g_harbours.at(std::size_t(index)); }

void add_goods_entry(int32_t index, record_reader& r, const std::vector<QString>& goods, const QString& name,
                     const QString& number_text) {
    const QString key = trim_blanks(name).toLower();
    bool found = false;
    // The loop goes on after a match, so when two goods share a name, the harbour gets an entry
    // for each of them, with the same weight.
    for (std::size_t k = 1; k < goods.size(); ++k) {
        if (goods[k] != key)
            continue;
        // Set before the step, so a number that fails to read is not also reported as an unknown
        // good.
        found = true;
        r.step(QStringLiteral("fracht"), [&] {
            const int16_t kind = to_integer(double(k));
            // Worked out before either list grows: if it throws, neither gets an entry, and the
            // two lists stay paired by position.
            const double weight = r.accepted(val_number(number_text), QStringLiteral("fracht"), 100);
            harbour(index).fracht_goods.add(kind);
            harbour(index).fracht_weights.add(weight);
        });
    }
    if (found)
        return;
    const QString warning = QStringLiteral("Problem: freight:") + name + QStringLiteral(" not found, used in ") +
                            harbour(index).name + QStringLiteral(" please check user_addons for goods");
    r.note(warning);
    goods_warnings() << warning;
}

// "name,number,name,number,...": a last name without a number is dropped.
void read_goods_list(int32_t index, record_reader& r) {
    // Both lists are emptied together, since entry i of one belongs to entry i of the other.
    harbour(index).fracht_goods.clear();
    harbour(index).fracht_weights.clear();
    const QString s = r.text(QStringLiteral("fracht"));
    // Built once per harbour and used for all its entries, instead of trimming and lowering every
    // goods name again for each one.
    const std::vector<QString> goods = goods_list_names();
    qsizetype at = 0;
    while (at < s.size()) {
        do_events();
        const qsizetype p1 = s.indexOf(QLatin1Char(','), at);
        if (p1 < 0)
            break;
        // For "coal,60,iron,40" the first pass has p1 = 4 and p2 = 7, giving "coal" and "60", and
        // goes on at 8. The second finds p1 = 12 and no p2, so the number runs to the end and the
        // loop stops. "coal," still passes an entry, with an empty number.
        const qsizetype p2 = s.indexOf(QLatin1Char(','), p1 + 1);
        const QString name = s.mid(at, p1 - at);
        const qsizetype number_end = p2 < 0 ? s.size() : p2;
        const QString number_text = s.mid(p1 + 1, number_end - p1 - 1);
        at = p2 < 0 ? s.size() : p2 + 1;
        add_goods_entry(index, r, goods, name, number_text);
    }
}

// May take the record by reference because it is called before read_goods_list lets events run.
void read_risks(HarbourRecord& h, record_reader& r) {
    r.read(h.nebel, QStringLiteral("nebel"), 100);
    r.read(h.klippenrisiko, QStringLiteral("klippenrisiko"), 100);
    r.read(h.kollisionsrisiko, QStringLiteral("kollisionsrisiko"), 100);
    r.read(h.piratenrisiko, QStringLiteral("piratenrisiko"), 100);
    r.read(h.kriegsrisiko, QStringLiteral("kriegsrisiko"), 100);
    r.read(h.seuchenrisiko, QStringLiteral("seuchenrisiko"), 100);
    r.read(h.schmuggelda, QStringLiteral("schmuggelda"), 100);
    r.read(h.schmuggelart, QStringLiteral("schmuggelart"));
    r.read(h.zollgefahr, QStringLiteral("zollgefahr"), 100);
    r.read(h.HafenArbeiterStreik, QStringLiteral("HafenArbeiterStreik"));
    r.read(h.SchlepperStreik, QStringLiteral("SchlepperStreik"));
    r.read(h.schlepperkosten, QStringLiteral("schlepperkosten"));
    r.read(h.repda, QStringLiteral("repda"), 100);
}

// Must run before load_harbour_berths, which leaves count and limit untouched when no layout file
// opens; these values are then the ones that stay.
void set_berth_defaults(HarbourRecord& h) {
    h.berth_count = DEFAULT_BERTH_COUNT;
    h.berth_limit = NO_BERTH_LIMIT;
    h.berth_table = free_berth_table();
    h.manual_entries_ok.fill(0);
    h.manual_entries.fill(0);
    h.port_entries.fill(0);
}

void fill_harbour_record(int32_t index, record_reader& r, int16_t signature_ok) {
    HarbourRecord& h = g_harbours.at(std::size_t(index));
    // Read before the goods list, whose warnings name the harbour.
    r.read(h.name, QStringLiteral("name"));
    h.signature_ok = signature_ok;
    // Needed by the berth step at the end, which builds the first layout file name from it.
    // Without a picture name, index 0 goes straight to town1.ply and then atown1.ply.
    r.read_trimmed(h.bildinfostadtnummer, QStringLiteral("bildinfostadtnummer"));
    set_berth_defaults(h);
    r.read(h.land, QStringLiteral("land"));
    r.read(h.einwohner, QStringLiteral("einwohner"));
    r.read(h.landwaehrung_name, QStringLiteral("landwaehrung_name"));
    r.read(h.kurs_auf_dollar_bezogen, QStringLiteral("kurs_auf_dollar_bezogen"));
    r.read(h.x, QStringLiteral("x"), 10);
    r.read(h.y, QStringLiteral("y"), 10);
    r.read(h.ortswartezeit, QStringLiteral("ortswartezeit"));
    r.read(h.einkommensteuer, QStringLiteral("einkommensteuer"), 100);
    r.read(h.prozwirksam, QStringLiteral("prozwirksam"), 100);
    r.read(h.treibstoffpreis, QStringLiteral("treibstoffpreis"));
    read_risks(h, r);
    r.read(h.anzfracht, QStringLiteral("anzfracht"));
    r.read_trimmed(h.kontinent, QStringLiteral("kontinent"));
    // h must not be used from here on: events run inside this call, and the record may have moved.
    // Later steps go by index.
    read_goods_list(index, r);
    r.step(QStringLiteral("berths"), [&] { load_harbour_berths(index); });
}

// Leaves the goods warnings pending, so that load_harbours can read many files and still show one
// box; each caller has to end with show_goods_warnings.
void read_harbours_of_file(const QString& path, int16_t reset) {
    read_catalogue_records(path, reset, HARBOUR_TAG, QStringLiteral("Not found ") + path, g_harbours, glob_hafen_cnt,
                           g_harbours_capacity, fill_harbour_record);
}

} // namespace

// The comparison is exact, including letter case and blanks, and the first of several harbours
// with the same name wins. Both the counter and the list size bound the search, so a counter that
// is too large does no harm.
int32_t find_harbour(const QString& name) {
    for (int32_t h = 0; h < glob_hafen_cnt && h < int32_t(g_harbours.size()); ++h)
        if (g_harbours[std::size_t(h)].name == name)
            return h;
    return NO_HARBOUR;
}

void read_harbour_file(const QString& path, int16_t reset) {
    read_harbours_of_file(path, reset);
    show_goods_warnings();
}

// The goods must be loaded first, because the goods lists are matched against g_goods while the
// harbours are read; otherwise their entries end up as warnings.
void load_harbours(int16_t use_addons) {
    clear_catalogue_reports(HARBOUR_TAG);
    // Reset 1 empties the catalogue for the base file; the add-on files below pass 0 and are
    // appended, so base harbours keep their indices.
    read_harbours_of_file(catalogue_path(QStringLiteral("harbors\\town\\town0.xml")), 1);
    if (use_addons == 1)
        read_catalogue_folder(QStringLiteral("user_addons\\harbors"),
                              [](const QString& path) { read_harbours_of_file(path, 0); });
    show_goods_warnings();
}
