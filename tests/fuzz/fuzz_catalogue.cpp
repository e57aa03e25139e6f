// Fuzz target: one damaged text read as a goods, a harbour and a ship-type file in turn (records, fields,
// goods lists, signature), and as a harbour layout (berth blocks). Nothing may crash or hang, and the
// catalogues must stay consistent: counts within capacities, goods lists in step with their weights.
#include "core/catalogues.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/goods_catalogue.h"
#include "core/harbour_berths.h"
#include "core/harbour_catalogue.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/ship_type_catalogue.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// An empty data folder (no layout files) with its own settings, so that the built-in salt is used.
const QTemporaryDir& workspace() {
    static QTemporaryDir dir;
    static const bool ready = [] {
        set_settings_file(dir.filePath(QStringLiteral("settings.ini")));
        set_data_folder(dir.path());
        g_app_path = dir.path() + QLatin1Char('/');
        return true;
    }();
    (void)ready;
    return dir;
}

void check(bool condition) {
    if (!condition)
        std::abort();
}

template <typename Record> void check_catalogue(const std::vector<Record>& array, int32_t count, int32_t capacity) {
    check(count >= 0 && count <= capacity);
    check(array.size() == (capacity == 0 ? 0u : std::size_t(capacity) + 1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = workspace().filePath(QStringLiteral("input.xml"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }

    read_goods_file(path, 1);
    check_catalogue(g_goods, glob_fracht_cnt, g_goods_capacity);
    read_harbour_file(path, 1);
    check_catalogue(g_harbours, glob_hafen_cnt, g_harbours_capacity);
    for (int32_t h = 0; h < glob_hafen_cnt; ++h) {
        const HarbourRecord& harbour = g_harbours.at(std::size_t(h));
        check(harbour.fracht_goods.count() == harbour.fracht_weights.count());
        check(harbour.berth_count == DEFAULT_BERTH_COUNT && harbour.berth_limit == NO_BERTH_LIMIT);
        for (int32_t i = 1; i <= harbour.fracht_goods.count(); ++i)
            check(harbour.fracht_goods.item(i) >= 1 && harbour.fracht_goods.item(i) < glob_fracht_cnt);
    }
    read_ship_type_file(path, 1);
    check_catalogue(g_shiptypes, ship_info_cnt, g_shiptypes_capacity);
    for (int32_t s = 0; s < ship_info_cnt; ++s) {
        const ShipTypeRecord& type = g_shiptypes.at(std::size_t(s));
        check(type.preis_max >= 400 && type.max_geschw <= 300 && type.laenge >= 30 && type.breite >= 7);
        check(type.comfort_class >= 0 && type.comfort_class <= 6);
    }
    clear_catalogue_reports();

    const berth_blocks found = count_berth_blocks(decode_1252(bytes));
    check(found.count >= 0 && found.best >= 0);
    return 0;
}
