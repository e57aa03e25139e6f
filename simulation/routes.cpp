// Route finding on the sea masks and route lengths.
#include "simulation/routes.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "platform/dib_image.h"
#include "platform/event_loop.h"
#include "platform/picbuf.h"
#include "platform/regular_file.h"
#include "platform/velrout2_api.h"
#include "simulation/distances.h"
#include "simulation/route_waves.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>

#include <sys/stat.h>

namespace {

constexpr double DEEP_DRAUGHT_M = 18.9;
constexpr double WIDE_BEAM_M = 50;
constexpr double MEDIUM_BEAM_M = 32.6;
// One mask pixel is one cell of the route grid.
const QSize SEA_MASK_SIZE(720, 360);
const QString MASK_NAMES[] = {QStringLiteral("map3mask"), QStringLiteral("map4mask"), QStringLiteral("map5mask")};

// One search: the exact request and the cells the library writes. Each search keeps its own, so a search
// started during another's yields cannot change the request of the one that waits.
struct route_request {
    double to_x = 0, to_y = 0, from_x = 0, from_y = 0;
    std::array<int32_t, VEL_ROUTE_CAPACITY> xs{};
    std::array<int32_t, VEL_ROUTE_CAPACITY> ys{};
};

QString size_text(const QSize& size) { return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()); }

// The mask picture, or why the file cannot serve: a damaged mask would make every voyage unreachable, and a
// larger picture would make each search crawl. Its size is read from the header before anything is decoded.
QString read_mask(const QString& file, QImage& picture) {
    picture = QImage();
    QFile device;
    if (!open_regular_file(device, file, PICTURE_FILE_LIMIT))
        return QStringLiteral("is missing or not a readable file");
    QImageReader header(&device);
    QSize size = header.size();
    device.close();
    picbuf loader;
    if (!size.isValid() || size == SEA_MASK_SIZE) {
        if (!loader.load(file))
            return QStringLiteral("cannot be read as a picture");
        size = loader.picture().size();
    }
    if (size != SEA_MASK_SIZE)
        return QStringLiteral("is %1 pixels, not %2").arg(size_text(size), size_text(SEA_MASK_SIZE));
    picture = loader.picture();
    return {};
}

// The holds of sea_masks_held: the outermost one's number, 0 while none lives.
int held_depth = 0;
uint32_t holds = 0;
uint32_t current_hold() { return held_depth > 0 ? holds : 0; }
bool seen_in_this_hold(uint32_t checked_in) { return checked_in != 0 && checked_in == current_hold(); }

// A file as stat sees it: a replaced, rewritten or touched file differs in one of these.
struct file_state {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modified_ns = 0, changed_ns = 0;
    bool operator==(const file_state&) const = default;
};

file_state state_of(const QByteArray& path) {
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return {};
    return {true, st.st_dev, st.st_ino, st.st_size, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

// A mask packed as the library reads it. The library searches on a copy of its own, so one packed mask serves
// every search on it; a search waiting in its yields keeps it alive when another search replaces the cache.
// Its pixels never change, so it has a name of its own for the library (see fnVelroutPointsNamed), and the
// library need not compare its pixels on every search.
struct packed_mask {
    vel_bitmap bitmap = 0;
    uint32_t name = next_name();
    explicit packed_mask(vel_bitmap b) : bitmap(b) {}
    static uint32_t next_name() {
        static uint32_t names = 0;
        return ++names;
    }
    packed_mask(const packed_mask&) = delete;
    packed_mask& operator=(const packed_mask&) = delete;
    ~packed_mask() { std::free(reinterpret_cast<void*>(bitmap)); }
};

// The masks of the searches so far, one per file. Masks are read for every route and change only when a file
// is replaced, so a file is read and packed again only when its time or size changes; a refused file is not
// read again either. Ships of different beams and draughts alternate between the three masks.
struct mask_cache {
    file_state state;
    std::shared_ptr<const packed_mask> packed; // 24-bit, 720 x 360; null when the file cannot serve
    QString problem;
    uint32_t checked_in = 0; // the hold it was last looked at in
};

const mask_cache& load_mask(const QString& file) {
    static std::map<QString, mask_cache> masks; // stable references: a search holds its mask
    const auto known = masks.find(file);
    if (known != masks.end() && seen_in_this_hold(known->second.checked_in))
        return known->second;
    const file_state state = state_of(QFile::encodeName(file));
    if (known != masks.end() && state.exists && state == known->second.state) {
        known->second.checked_in = current_hold();
        return known->second;
    }
    mask_cache& cache = masks[file];
    cache = mask_cache{state, nullptr, QString(), current_hold()};
    QImage picture;
    cache.problem = read_mask(file, picture);
    if (cache.problem.isEmpty())
        cache.packed = std::make_shared<const packed_mask>(dib_from_image(picture));
    return cache;
}

// The add-on copy when add-ons are ticked and it opens, else the one in images.
QString mask_file_named(const QString& name) {
    const QString file_name = name + QStringLiteral(".png");
    if (g_load_addons == 1) {
        const QString addon = game_path(QStringLiteral("user_addons\\images\\") + file_name);
        QFile file;
        if (open_regular_file(file, addon, PICTURE_FILE_LIMIT))
            return addon;
    }
    return game_path(QStringLiteral("images\\") + file_name);
}

std::size_t mask_index(int32_t ship_type) {
    const ShipTypeRecord& t = g_shiptypes.at(std::size_t(ship_type));
    if (t.tiefgang > DEEP_DRAUGHT_M || t.breite > WIDE_BEAM_M)
        return 2;
    if (t.breite > MEDIUM_BEAM_M)
        return 1;
    return 0;
}

QString literal_path(const QString& folder, const QString& name) {
    return data_folder() + QLatin1Char('/') + folder + name + QStringLiteral(".png");
}

// Which file serves a mask and how it stood when last looked at. Finding the file takes a look-up by
// name that tolerates other letter cases and an open of the add-on copy; while the same settings hold and
// the file sits under its own name, a stat of it (and of the add-on copy's place) tells the same.
struct mask_version_slot {
    int32_t load_addons = 0;
    QString folder;
    QByteArray file, addon; // the file that served and where the add-on copy would be
    file_state file_now, addon_now;
    uint32_t version = 0;
    uint32_t checked_in = 0; // the hold it was last looked at in

    bool under_own_name = false; // else the next look-up may find another file

    bool unchanged() const {
        return under_own_name && load_addons == g_load_addons && folder == data_folder() &&
               state_of(file) == file_now && (load_addons != 1 || state_of(addon) == addon_now);
    }
};

// The library's marked copy of the mask; only a caller that shows the route has it decoded into a picture.
// The others ask for the points alone, which spares copying and recolouring the mask on every search.
void search(const std::shared_ptr<const packed_mask>& packed, route_request& r, picbuf* route_view) {
    const vel_bitmap mask = packed->bitmap;
    int32_t count = 0;
    if (route_view == nullptr && velrout2_api::has_fnVelroutPointsNamed()) {
        const int32_t to_x = to_long(r.to_x), to_y = to_long(r.to_y);
        const int32_t answer = velrout2_api::fnVelroutPointsNamed(mask, packed->name, to_x, to_y, to_long(r.from_x),
                                                                  to_long(r.from_y), r.xs.data(), r.ys.data(), &count);
        g_route_count = std::clamp(count, 0, ROUTE_BUFFER_POINTS);
        // Searched without the destination's wave, not spread yet: the next search towards it will want it.
        if (answer == 2)
            spread_wave_first(packed, mask, packed->name, {to_x, to_y});
        return;
    }
    if (route_view == nullptr && velrout2_api::has_fnVelroutPoints()) {
        velrout2_api::fnVelroutPoints(mask, to_long(r.to_x), to_long(r.to_y), to_long(r.from_x), to_long(r.from_y),
                                      r.xs.data(), r.ys.data(), &count);
        g_route_count = std::clamp(count, 0, ROUTE_BUFFER_POINTS);
        return;
    }
    const vel_bitmap marked =
        velrout2_api::fnVelrout(mask, to_long(r.to_x), to_long(r.to_y), to_long(r.from_x), to_long(r.from_y),
                                r.xs.data(), r.ys.data(), &count);
    g_route_count = std::clamp(count, 0, ROUTE_BUFFER_POINTS);
    if (marked != 0 && (route_view == nullptr || !route_scratch_buffer().show_bitmap(marked)))
        std::free(reinterpret_cast<void*>(marked));
}

// The search's cells, with the exact start first and the exact destination in the last two entries
// (the search repeats its last cell; a trace that stopped short jumps to the destination).
void fill_route_buffer(const route_request& r) {
    for (int32_t k = 0; k < g_route_count; ++k) {
        const std::size_t i = std::size_t(k);
        if (k == 0) {
            g_route_x.at(i) = r.from_x;
            g_route_y.at(i) = r.from_y;
        } else if (k >= g_route_count - 2) {
            g_route_x.at(i) = r.to_x;
            g_route_y.at(i) = r.to_y;
        } else {
            g_route_x.at(i) = r.xs.at(i);
            g_route_y.at(i) = r.ys.at(i);
        }
    }
}

// Picbuf_lee shows the marked copy; the caller's view copies it; the copy is detached before it is freed.
void show_marked_copy(picbuf* route_view) {
    picbuf& lee = route_scratch_buffer();
    const vel_bitmap marked = lee.shown_bitmap();
    if (marked == 0)
        return;
    lee.refresh();
    if (route_view)
        route_view->copy_scaled_from(lee);
    lee.show_bitmap(0);
    std::free(reinterpret_cast<void*>(marked));
}

} // namespace

QString sea_mask_name(int32_t ship_type) { return MASK_NAMES[mask_index(ship_type)]; }

QString sea_mask_file(int32_t ship_type) {
    struct found_file {
        uint32_t checked_in = 0;
        QString file;
    };
    static std::array<found_file, std::size(MASK_NAMES)> found;
    found_file& f = found.at(mask_index(ship_type));
    if (!seen_in_this_hold(f.checked_in))
        f = {current_hold(), mask_file_named(sea_mask_name(ship_type))};
    return f.file;
}

uint32_t sea_mask_version(int32_t ship_type) {
    static std::array<mask_version_slot, std::size(MASK_NAMES)> served;
    static uint32_t versions = 0;
    const std::size_t index = mask_index(ship_type);
    mask_version_slot& slot = served.at(index);
    if (slot.version != 0 && (seen_in_this_hold(slot.checked_in) || slot.unchanged())) {
        slot.checked_in = current_hold();
        return slot.version;
    }
    const QString name = MASK_NAMES[index];
    mask_version_slot now;
    now.load_addons = g_load_addons;
    now.folder = data_folder();
    now.file = QFile::encodeName(mask_file_named(name));
    now.file_now = state_of(now.file);
    now.addon = QFile::encodeName(literal_path(QStringLiteral("user_addons/images/"), name));
    now.addon_now = state_of(now.addon);
    now.under_own_name = now.load_addons == 1
                             ? now.addon_now.exists && now.file == now.addon
                             : now.file == QFile::encodeName(literal_path(QStringLiteral("images/"), name));
    now.version = slot.version;
    if (now.version == 0 || now.file != slot.file || now.file_now != slot.file_now)
        now.version = ++versions;
    now.checked_in = current_hold();
    slot = std::move(now);
    return slot.version;
}

sea_masks_held::sea_masks_held() {
    if (held_depth++ == 0)
        ++holds;
}

sea_masks_held::~sea_masks_held() { --held_depth; }

QString sea_mask_problem(const QString& file) {
    QImage ignored;
    return read_mask(file, ignored);
}

bool sea_mask_ready(int32_t ship_type) { return load_mask(sea_mask_file(ship_type)).problem.isEmpty(); }

QStringList check_sea_masks() {
    QStringList problems;
    for (const QString& name : MASK_NAMES) {
        const QString file = mask_file_named(name);
        const QString problem = sea_mask_problem(file);
        if (!problem.isEmpty())
            problems << QStringLiteral("The sea mask %1 %2: no sea routes can be found with it.").arg(file, problem);
    }
    return problems;
}

picbuf& route_scratch_buffer() {
    static picbuf lee;
    return lee;
}

void find_sea_route(int32_t ship_type, picbuf* route_view, double to_x, double to_y, double from_x, double from_y) {
    failure_record skipped;
    std::shared_ptr<const packed_mask> mask;
    guarded(skipped, "load mask", [&] { mask = load_mask(sea_mask_file(ship_type)).packed; });
    auto r = std::make_unique<route_request>(route_request{to_x, to_y, from_x, from_y});
    g_route_count = 0;
    {
        const hourglass busy;
        do_events(5);
        // The search spreads from the destination and traces back from the start, so its cells run from the
        // start to the destination.
        if (mask && mask->bitmap != 0)
            guarded(skipped, "route search", [&] { search(mask, *r, route_view); });
        mask.reset();
        guarded(skipped, "route buffer", [&] { fill_route_buffer(*r); });
        guarded(skipped, "route view", [&] { show_marked_copy(route_view); });
    }
    do_events();
}

void spread_sea_route_waves_ahead(int32_t ship_type, const std::vector<std::array<double, 2>>& destinations) {
    const std::shared_ptr<const packed_mask> mask = load_mask(sea_mask_file(ship_type)).packed;
    if (!mask || mask->bitmap == 0)
        return;
    // The cells the search takes for its ends.
    std::vector<std::array<int32_t, 2>> cells;
    for (const auto& [x, y] : destinations)
        cells.push_back({to_long(x), to_long(y)});
    spread_waves_ahead(mask, mask->bitmap, mask->name, std::move(cells));
}

double get_route_length() {
    // A point's distance takes less time than reading the clock for the pace.
    constexpr int POINTS_PER_CLOCK_READ = 16;
    static int measured = 0;
    if (g_route_count < 2)
        return 0;
    const int32_t n = std::min(g_route_count, ROUTE_BUFFER_POINTS);
    g_route_dist.at(0) = 0;
    double total = 0;
    for (int32_t k = 0; k + 1 < n; ++k) {
        const std::size_t a = std::size_t(k), b = a + 1;
        total += get_position_distance(g_route_x.at(a) / 2 - 180, g_route_y.at(a) / 2 - 90,
                                       g_route_x.at(b) / 2 - 180, g_route_y.at(b) / 2 - 90);
        g_route_dist.at(b) = to_long(total);
        do_events_paced(measured, POINTS_PER_CLOCK_READ);
    }
    return total;
}
