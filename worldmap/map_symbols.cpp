// The symbols the map draws over its kept layer (ships, the blink mark, remote ships, storms), and where two redraws differ.
#include "worldmap/map_symbols.h"

#include <algorithm>
#include <cmath>

namespace {

const QRect VIEW(0, 0, MAP_VIEW_WIDTH, MAP_VIEW_HEIGHT);

bool rising(const std::vector<map_symbol>& list) {
    for (std::size_t i = 1; i < list.size(); ++i)
        if (list[i - 1].order >= list[i].order)
            return false;
    return true;
}

// The tiles under a rectangle of the view: first and last column and row.
struct tile_span {
    int32_t left, right, top, bottom;
};
tile_span span_of(const QRect& r) {
    const QRect c = r & VIEW;
    return {c.left() / view_tiles::TILE, c.right() / view_tiles::TILE, c.top() / view_tiles::TILE,
            c.bottom() / view_tiles::TILE};
}

} // namespace

bool view_tiles::touches(const QRect& r) const {
    if (marked_ == 0 || !r.intersects(VIEW))
        return false;
    const tile_span s = span_of(r);
    for (int32_t row = s.top; row <= s.bottom; ++row)
        for (int32_t column = s.left; column <= s.right; ++column)
            if (marks_[std::size_t(row * COLUMNS + column)])
                return true;
    return false;
}

void view_tiles::add(const QRect& r) {
    if (!r.intersects(VIEW))
        return;
    const tile_span s = span_of(r);
    for (int32_t row = s.top; row <= s.bottom; ++row)
        for (int32_t column = s.left; column <= s.right; ++column) {
            uint8_t& m = marks_[std::size_t(row * COLUMNS + column)];
            marked_ += m == 0 ? 1 : 0;
            m = 1;
        }
}

std::vector<QRect> view_tiles::rects() const {
    std::vector<QRect> out;
    if (marked_ == 0)
        return out;
    for (int32_t row = 0; row < ROWS; ++row)
        for (int32_t column = 0; column < COLUMNS;) {
            if (!marks_[std::size_t(row * COLUMNS + column)]) {
                ++column;
                continue;
            }
            const int32_t first = column;
            while (column < COLUMNS && marks_[std::size_t(row * COLUMNS + column)])
                ++column;
            out.push_back(QRect(first * TILE, row * TILE, (column - first) * TILE, TILE) & VIEW);
        }
    return out;
}

int64_t symbol_order(symbol_layer layer, int32_t index) { return (int64_t(layer) << 32) + index; }

// The library turns the sheet rectangle about its centre and scales it by 1 / divisor: the box reaches
// (|sin| h/2 + |cos| w/2) / divisor pixels either side of the centre across, the same with w and h swapped down.
QRect symbol_bounds(const map_symbol& s) {
    const double k = s.divisor == 0 ? 1.0 : s.divisor;
    const double c = std::fabs(std::cos(s.angle)), n = std::fabs(std::sin(s.angle));
    const double half_w = s.rect[2] / 2, half_h = s.rect[3] / 2;
    const double across = (n * half_h + c * half_w) / k, down = (n * half_w + c * half_h) / k;
    constexpr double FAR = 4 * MAP_VIEW_WIDTH;
    if (!(k > 0) || !(across >= 0 && across < FAR) || !(down >= 0 && down < FAR) || std::abs(s.rect[0]) > FAR ||
        std::abs(s.rect[1]) > FAR)
        return VIEW;
    const int32_t b = int32_t(across) + 1, a = int32_t(down) + 1;
    return QRect(s.rect[0] - b, s.rect[1] - a, 2 * b, 2 * a) & VIEW;
}

view_tiles changed_tiles(const std::vector<map_symbol>& before, const std::vector<map_symbol>& now) {
    view_tiles tiles;
    if (!rising(before) || !rising(now)) {
        tiles.add(VIEW);
        return tiles;
    }
    std::size_t i = 0, j = 0;
    while (i < before.size() || j < now.size()) {
        if (j == now.size() || (i < before.size() && before[i].order < now[j].order)) {
            tiles.add(before[i++].bounds);
        } else if (i == before.size() || now[j].order < before[i].order) {
            tiles.add(now[j++].bounds);
        } else {
            if (!(before[i] == now[j])) {
                tiles.add(before[i].bounds);
                tiles.add(now[j].bounds);
            }
            ++i;
            ++j;
        }
    }
    return tiles;
}
