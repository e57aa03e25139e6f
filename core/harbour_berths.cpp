// Berth counts from the harbours' layout files.
#include "core/harbour_berths.h"

#include "core/catalogues.h"
#include "core/codec.h"
#include "core/globals.h"
#include "core/scene_input.h"
#include "platform/regular_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// The layout's name: the picture name before its last ".png" (letter case counts), trimmed.
QString layout_name(const QString& bildinfostadtnummer) {
    const qsizetype png = bildinfostadtnummer.lastIndexOf(QLatin1String(".png"));
    return png < 0 ? bildinfostadtnummer : trim_blanks(bildinfostadtnummer.left(png));
}

} // namespace

QStringList harbour_layout_candidates(const QString& bildinfostadtnummer, int32_t index) {
    QStringList candidates;
    const QString name = layout_name(bildinfostadtnummer);
    if (!name.isEmpty() && is_catalogue_file_name(name + QLatin1String(".ply")))
        candidates << catalogue_path(QLatin1String("user_addons\\harbors\\") + name + QLatin1String(".ply"));
    const QString n = QString::number(qint64(index) + 1);
    candidates << catalogue_path(QLatin1String("harbors\\shapes\\town") + n + QLatin1String(".ply"));
    candidates << catalogue_path(QLatin1String("harbors\\shapes\\atown") + n + QLatin1String(".ply"));
    return candidates;
}

berth_blocks count_berth_blocks(const QString& text) {
    berth_blocks found;
    scene_input in(text, scene_errors::stop);
    berth_block berth;
    QString line;
    while (!in.at_end() && in.line(line)) {
        if (line != QLatin1String("berth"))
            continue;
        // The block in which reading fails is counted; what was reached stands.
        ++found.count;
        read_berth_block(in, berth);
        if (berth.length_read)
            found.best = std::max(found.best, berth.max_ship_length);
    }
    return found;
}

void load_harbour_berths(int32_t h) {
    HarbourRecord& harbour = g_harbours.at(std::size_t(h));
    for (const QString& path : harbour_layout_candidates(harbour.bildinfostadtnummer, h)) {
        const std::optional<QByteArray> bytes = read_regular_file(path, TEXT_FILE_LIMIT);
        if (!bytes)
            continue;
        const berth_blocks found = count_berth_blocks(decode_1252(*bytes));
        harbour.berth_count = int16_t(std::min<int32_t>(found.count, MAX_BERTH_COUNT));
        harbour.berth_limit = found.best;
        return;
    }
}

// Counted in 16 bits (at most 300 fit), which the compiler spreads over wide registers: the destination list
// asks this of every harbour at every port decision.
int32_t free_anchorages(const HarbourRecord& h) {
    int16_t taken = 0;
    for (int i = 0; i < BERTH_SLOTS_USABLE; ++i)
        taken = int16_t(taken + (h.berth_table[std::size_t(i)] != BERTH_FREE));
    return h.berth_count - taken;
}
