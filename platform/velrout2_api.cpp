// The program's calls into libvelrout2.so, bound by name at the first call.
#include "platform/velrout2_api.h"

// The name serves twice: decltype(::name) takes the signature from velrout2.h and #name gives the
// string to look up, so the two cannot drift apart. The leading :: is needed because inside
// velrout2_api the plain name means the wrapper. decltype does not evaluate its operand, so it
// creates no link-time need for the global function. VELROUT2_CALL(fnVelVersion) becomes
// velrout2_library().bind<decltype(::fnVelVersion)>("fnVelVersion")().
#define VELROUT2_CALL(name, ...) velrout2_library().bind<decltype(::name)>(#name)(__VA_ARGS__)

namespace velrout2_api {

int32_t fnVelVersion() { return VELROUT2_CALL(fnVelVersion); }

vel_bitmap fnVelrout(vel_bitmap mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t* xs,
                     int32_t* ys, int32_t* count) {
    return VELROUT2_CALL(fnVelrout, mask, x1, y1, x2, y2, xs, ys, count);
}

// Takes the arguments of fnVelrout but returns an int32_t instead of a bitmap. Ask
// has_fnVelroutPoints first, since a library without this export makes the call throw
// library_error.
int32_t fnVelroutPoints(vel_bitmap mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t* xs,
                        int32_t* ys, int32_t* count) {
    return VELROUT2_CALL(fnVelroutPoints, mask, x1, y1, x2, y2, xs, ys, count);
}

namespace {

// Looks the name up and drops the result: true means only that the export was found, not that its
// signature fits. A library_error counts as absent whatever its cause; other exceptions pass
// through to the caller.
bool has_export(const char* name) {
    try {
        velrout2_library().symbol(name);
        return true;
    } catch (const library_error&) {
        return false;
    }
}

} // namespace

bool has_fnVelroutPoints() { return has_export("fnVelroutPoints"); }

// The name goes second, straight after the mask; the rest follows the order of fnVelroutPoints.
int32_t fnVelroutPointsNamed(vel_bitmap mask, uint32_t name, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             int32_t* xs, int32_t* ys, int32_t* count) {
    return VELROUT2_CALL(fnVelroutPointsNamed, mask, name, x1, y1, x2, y2, xs, ys, count);
}

bool has_fnVelroutPointsNamed() { return has_export("fnVelroutPointsNamed"); }

// Returns the function itself instead of calling it, so the lookup, and the failure it may bring,
// is over before the caller hands the pointer to another thread.
prepare_named_function bound_fnVelroutPrepareNamed() {
    try {
        return velrout2_library().bind<decltype(::fnVelroutPrepareNamed)>("fnVelroutPrepareNamed");
    } catch (const library_error&) {
        // The caller gets null in place of the exception and must test for it, as calling a null
        // function pointer is undefined.
        return nullptr;
    }
}

// Works as bound_fnVelroutPrepareNamed does, but looks up its own export, so one may give a
// pointer while the other gives null.
prepare_function bound_fnVelroutPrepare() {
    try {
        return velrout2_library().bind<decltype(::fnVelroutPrepare)>("fnVelroutPrepare");
    } catch (const library_error&) {
        return nullptr;
    }
}

// Arguments must keep the order of velrout2.h: neighbours of the same type, such as ix and iy, can
// be swapped without a compile error.
int32_t fnVeInter(int32_t count_a, const int32_t* xa, const int32_t* ya, int32_t count_b,
                  const int32_t* xb, const int32_t* yb, int32_t* ix, int32_t* iy, int32_t* bx1,
                  int32_t* by1, int32_t* bx2, int32_t* by2, int32_t* segment) {
    return VELROUT2_CALL(fnVeInter, count_a, xa, ya, count_b, xb, yb, ix, iy, bx1, by1, bx2, by2,
                         segment);
}

int32_t fnVelray(vel_bitmap dest, vel_bitmap texture, int32_t centre_lon, int32_t centre_lat,
                 int32_t radius) {
    return VELROUT2_CALL(fnVelray, dest, texture, centre_lon, centre_lat, radius);
}

int32_t fnVelblit(vel_bitmap dest, vel_bitmap source, vel_bitmap mask, const int32_t* rects,
                  int32_t count, int32_t mask_flag) {
    return VELROUT2_CALL(fnVelblit, dest, source, mask, rects, count, mask_flag);
}

int32_t fnVelblitScale(vel_bitmap dest, vel_bitmap source, vel_bitmap mask, const int32_t* rects,
                       int32_t count, int32_t mask_flag, int32_t step) {
    return VELROUT2_CALL(fnVelblitScale, dest, source, mask, rects, count, mask_flag, step);
}

int32_t fnVelblitAll(vel_bitmap dest, vel_bitmap source, vel_bitmap mask, const int32_t* sprites,
                     int32_t count, double angle, double scale, int32_t mode, int32_t red,
                     int32_t green, int32_t blue) {
    return VELROUT2_CALL(fnVelblitAll, dest, source, mask, sprites, count, angle, scale, mode, red,
                         green, blue);
}

int32_t fnVelPoly1(vel_bitmap dest, vel_bitmap pattern, const int32_t* points, int32_t point_count,
                   int32_t x_offset, int32_t y_offset, int32_t pattern_x, int32_t pattern_y,
                   int32_t pattern_size, int32_t alpha, int32_t solid, int32_t red, int32_t green,
                   int32_t blue) {
    return VELROUT2_CALL(fnVelPoly1, dest, pattern, points, point_count, x_offset, y_offset,
                         pattern_x, pattern_y, pattern_size, alpha, solid, red, green, blue);
}

int32_t fnVelPolyLine(vel_bitmap dest, const int32_t* points, int32_t point_count, int32_t x_offset,
                      int32_t y_offset, int32_t width, int32_t thick, int32_t alpha, int32_t red,
                      int32_t green, int32_t blue) {
    return VELROUT2_CALL(fnVelPolyLine, dest, points, point_count, x_offset, y_offset, width, thick,
                         alpha, red, green, blue);
}

int32_t fnVelRadarLine(vel_bitmap dest, vel_bitmap source, int32_t x0, int32_t y0, int32_t x1,
                       int32_t y1, int32_t alpha) {
    return VELROUT2_CALL(fnVelRadarLine, dest, source, x0, y0, x1, y1, alpha);
}

int32_t fnVelRadarSolidLine(vel_bitmap dest, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                            int32_t alpha, int32_t red, int32_t green, int32_t blue) {
    return VELROUT2_CALL(fnVelRadarSolidLine, dest, x0, y0, x1, y1, alpha, red, green, blue);
}

} // namespace velrout2_api
