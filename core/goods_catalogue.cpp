// The goods catalogue: one GoodsRecord per <good> element.
#include "core/goods_catalogue.h"

#include "core/catalogues.h"
#include "core/globals.h"

namespace {

// Fills the record at index for read_catalogue_records, which gets this function as its callback.
// The reference g is held across all the reads, so nothing that could resize g_goods may be put
// between them.
void fill_goods_record(int32_t index, record_reader& r, int16_t signature_ok) {
    GoodsRecord& g = g_goods.at(std::size_t(index));
    // The goods lists of the harbours find a good by this name, trimmed and in lower case, so
    // changing it in the data breaks those links.
    r.read(g.warenname, QStringLiteral("warenname"));
    g.signature_ok = signature_ok;
    r.read(g.frachtcode, QStringLiteral("frachtcode"));
    r.read(g.startjahr, QStringLiteral("startjahr"));
    r.read(g.tonperteu, QStringLiteral("tonperteu"));
    r.read(g.ertragprotag, QStringLiteral("ertragprotag"));
    r.read(g.auftrittwahrscheinlichkeit, QStringLiteral("auftrittwahrscheinlichkeit"), 100);
    r.read(g.teutyp, QStringLiteral("teutyp"));
    r.read(g.terminwahrscheinlichkeit, QStringLiteral("terminwahrscheinlichkeit"), 100);
    r.read(g.korrisionsfaktor, QStringLiteral("korrisionsfaktor"));
    r.read(g.bildname, QStringLiteral("bildname"));
    r.read(g.containertype, QStringLiteral("containertype"));
    r.read(g.brennbar, QStringLiteral("brennbar"), 100);
    r.read(g.explosiv, QStringLiteral("explosiv"), 100);
    r.read(g.radioaktiv, QStringLiteral("radioaktiv"), 100);
    r.read(g.infektioes, QStringLiteral("infektioes"), 100);
    r.read(g.handelkrit, QStringLiteral("handelkrit"), 100);
    r.read(g.allgemeine_beschreibung, QStringLiteral("allgemeine_beschreibung"));
}

} // namespace

// Hands reset on unchanged, along with the goods list, its counter glob_fracht_cnt and its
// capacity, so the shared reader does the appending and counting.
void read_goods_file(const QString& path, int16_t reset) {
    read_catalogue_records(path, reset, GOODS_TAG, QStringLiteral("Not found ") + path, g_goods, glob_fracht_cnt,
                           g_goods_capacity, fill_goods_record);
}

void load_goods(int16_t use_addons) {
    QStringList extra;
    // Only the exact value 1 adds the folder; with any other value the list stays empty.
    if (use_addons == 1)
        extra << QStringLiteral("user_addons\\goods");
    load_catalogue(GOODS_TAG, QStringLiteral("harbors\\good\\good0.xml"), extra, read_goods_file);
}
