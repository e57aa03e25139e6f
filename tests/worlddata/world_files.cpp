// Small readers for the world data tests: catalogue records, harbour cells and sea masks as bitmaps.
#include "world_files.h"

#include "bench/reference/dib_fixture.h"

#include <QFile>
#include <QStringDecoder>

#include <cmath>

namespace world_files {

QString data_path(const QString& relative) { return QStringLiteral(TWK_SOURCE_DIR "/data/") + relative; }

std::vector<QString> records(const QString& relative_path, const QString& tag) {
    QFile f(data_path(relative_path));
    std::vector<QString> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QStringDecoder cp1252("windows-1252");
    const QString text = cp1252(f.readAll());
    const QString open = "<" + tag + ">", close = "</" + tag + ">";
    for (qsizetype at = text.indexOf(open); at >= 0; at = text.indexOf(open, at)) {
        const qsizetype begin = at + open.size();
        const qsizetype end = text.indexOf(close, begin);
        if (end < 0)
            break;
        out.push_back(text.mid(begin, end - begin));
        at = end + close.size();
    }
    return out;
}

QString field(const QString& record, const QString& key) {
    const QString open = "<" + key + ">", close = "</" + key + ">";
    const qsizetype begin = record.indexOf(open);
    if (begin < 0)
        return {};
    const qsizetype end = record.indexOf(close, begin + open.size());
    return end < 0 ? QString() : record.mid(begin + open.size(), end - begin - open.size());
}

std::vector<harbour> harbours() {
    std::vector<harbour> out;
    for (const QString& r : records("harbors/town/town0.xml", "town")) {
        harbour h;
        h.name = field(r, "name");
        h.lon = field(r, "x").toDouble() / 10;
        h.lat = field(r, "y").toDouble() / 10;
        h.cell_x = int(std::nearbyint((h.lon + 180) * 2));
        h.cell_y = int(std::nearbyint((h.lat + 90) * 2));
        out.push_back(h);
    }
    return out;
}

const harbour* find(const std::vector<harbour>& all, const QString& name) {
    for (const harbour& h : all)
        if (h.name == name)
            return &h;
    return nullptr;
}

vel_bitmap load_mask(const QString& name) { return test_dib::from_file(data_path("images/" + name)); }

double route_miles(const std::vector<std::pair<int, int>>& points) {
    constexpr double PI = 3.141592653;
    double total = 0;
    for (size_t k = 1; k < points.size(); ++k) {
        const double lon_a = (points[k - 1].first / 2.0 - 180) / 180 * PI;
        const double lat_a = (points[k - 1].second / 2.0 - 90) / 180 * PI;
        const double lon_b = (points[k].first / 2.0 - 180) / 180 * PI;
        const double lat_b = (points[k].second / 2.0 - 90) / 180 * PI;
        if (lon_a == lon_b && lat_a == lat_b)
            continue;
        const double c = std::min(1.0, std::sin(lat_a) * std::sin(lat_b) +
                                           std::cos(lat_b) * std::cos(lat_a) * std::cos(lon_a - lon_b));
        total += std::acos(c) * 3963.1 / 1.1528;
    }
    return total;
}

} // namespace world_files
