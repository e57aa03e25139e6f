"""A scene of the 2D manoeuvre simulator under construction, its shore turtle, its checks and its file writer.

Coordinates are metres, x east and y north, in the layout's own frame: the open sea lies north (+y). The file
is written in metres too (calibration points 500 m apart), turned so that the layout's north points to the
harbour's real open sea. A berth's quay line runs with the water on its left; the shore turtle walks every
shore that way, so a stretch of its walk is a berth as it stands.
"""
import math

import numpy as np
from scipy import ndimage
from PIL import Image, ImageDraw

# Polygon kinds of the scene files.
LAND, APRON, GRASS, SHALLOW = 1, 2, 3, 4
ICE, REEF, SHADE, LIGHT, DEEP_SHADE, LINE = 11, 12, 13, 14, 15, 16
UNDERWATER, HOUSES, SAND = 20, 21, 22
NAMED_KINDS = {ICE: "ice 1", REEF: "reef 1", SHADE: "darken 1", LIGHT: "lighten 1", DEEP_SHADE: "darken 2",
               UNDERWATER: "uwass 1", HOUSES: "haeuser 1", SAND: "sand 1"}
OBSTACLE_FREE = {SHADE, LIGHT, DEEP_SHADE, UNDERWATER}  # kinds a ship sails across

# Asset sprite numbers of the simulator's asset sheet.
BUILDINGS = list(range(0, 11))
COAL = [11, 12, 17, 20]
FOREST = 13
OIL = [14, 15, 16, 18, 19]


def rotate(p, angle_deg):
    a = math.radians(angle_deg)
    c, s = math.cos(a), math.sin(a)
    return (p[0] * c - p[1] * s, p[0] * s + p[1] * c)


def rect(x0, y0, x1, y1):
    """A closed rectangle, its last point repeating the first."""
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1), (x0, y0)]


def oriented_rect(p, direction_deg, along0, along1, across0, across1):
    """A closed rectangle in the axes of a direction through p: along the direction, across to its left."""
    d = (math.cos(math.radians(direction_deg)), math.sin(math.radians(direction_deg)))
    n = (-d[1], d[0])
    pts = []
    for a, b in ((along0, across0), (along1, across0), (along1, across1), (along0, across1), (along0, across0)):
        pts.append((p[0] + d[0] * a + n[0] * b, p[1] + d[1] * a + n[1] * b))
    return pts


class Scene:
    def __init__(self, title):
        self.title = title
        self.polys = []        # (kind, points)
        self.berths = []       # (p1, p2, kind, max length m)
        self.berth_from = []   # per berth: the water it is reached from (None: the first road)
        self.roads = []        # (p1 seaward, p2 harbourward)
        self.bridges = []      # (p1, p2)
        self.locks = []        # (p1, p2, length m, width m)
        self.rails = []        # points
        self.paths = []        # (points, sprite, speed, mode, layer, pause, copies)
        self.containers = []   # points
        self.assets = []       # (sprite number, label, angle, point)

    # --- building ---
    def poly(self, kind, pts):
        pts = list(pts)
        if pts[0] != pts[-1] and kind != LINE:
            pts.append(pts[0])
        self.polys.append((kind, pts))

    def berth(self, p1, p2, kind, length):
        self.berths.append((p1, p2, kind, length))
        self.berth_from.append(None)

    def road(self, p1, p2):
        self.roads.append((p1, p2))

    def path(self, pts, sprite, speed, mode, layer, pause, copies):
        self.paths.append((list(pts), sprite, speed, mode, layer, pause, copies))

    def asset(self, number, label, angle, p):
        self.assets.append((number, label, angle, p))

    # --- writing ---
    def text(self, turn=0.0, extra_after_end=None):
        """The scene file's text, every point turned by `turn` degrees about the origin."""
        out = [self.title, "calibration", "0,0", "500,0"]

        def pt(p):
            q = rotate(p, turn)
            return "%.1f,%.1f" % (q[0] + 0.0, q[1] + 0.0)

        def area_pt(p):  # area outlines to the metre: files stay small
            q = rotate(p, turn)
            return "%d,%d" % (int(round(q[0])), int(round(q[1])))

        def points(pts):
            out.append(str(len(pts)))
            out.extend(pt(p) for p in pts)

        for kind, pts in self.polys:
            out.append(NAMED_KINDS.get(kind, "poly" if kind == 1 else "poly %d" % kind))
            out.append(str(len(pts)))
            out.extend(area_pt(p) for p in pts)
        for p1, p2, kind, length in self.berths:
            out += ["berth", pt(p1), pt(p2), kind, "%d,1" % length]
        for p1, p2 in self.roads:
            out += ["road", pt(p1), pt(p2)]
        for p1, p2 in self.bridges:
            out += ["bridge", pt(p1), pt(p2)]
        for p1, p2, length, width in self.locks:
            out += ["lock 1", pt(p1), pt(p2), "%.1f" % length, "%.1f" % width]
        for pts in self.rails:
            out.append("rail 1")
            points(pts)
        for pts, sprite, speed, mode, layer, pause, copies in self.paths:
            out.append("path 1")
            points(pts)
            out += [sprite, "0", "%.1f" % speed, str(mode), str(layer), "%.1f" % pause, str(copies)]
        for pts in self.containers:
            out.append("container 1")
            points(pts)
        if self.assets:
            out += ["assets", str(len(self.assets))]
            for number, label, angle, p in self.assets:
                q = rotate(p, turn)
                out += [str(number), label, "%.1f" % ((angle + turn) % 360), "%.1f" % q[0], "%.1f" % q[1]]
        out.append("end")
        if extra_after_end:
            out += extra_after_end
        return "\r\n".join(out) + "\r\n"


class Turtle:
    """Walks a shore with the water on its left; collects the walk's points and the berths of its stretches."""

    def __init__(self, scene, start, heading):
        self.scene = scene
        self.pts = [start]
        self.heading = heading  # degrees, 0 east, 90 north

    @property
    def at(self):
        return self.pts[-1]

    def direction(self):
        a = math.radians(self.heading)
        return (math.cos(a), math.sin(a))

    def point_ahead(self, dist):
        d = self.direction()
        return (self.at[0] + d[0] * dist, self.at[1] + d[1] * dist)

    def fwd(self, dist, berths=(), gap=25.0, start=40.0):
        """Walks dist metres; berths (kind, length) lie along the stretch one after another from `start` on."""
        origin, d = self.at, self.direction()
        pos = start
        placed = []
        for kind, length in berths:
            quay = length * 1.08
            if pos + quay > dist - 20:
                break
            p1 = (origin[0] + d[0] * pos, origin[1] + d[1] * pos)
            p2 = (origin[0] + d[0] * (pos + quay), origin[1] + d[1] * (pos + quay))
            self.scene.berth(p1, p2, kind, length)
            placed.append((p1, p2, kind, length, self.heading))
            pos += quay + gap
        self.pts.append(self.point_ahead(dist))
        return placed

    def left(self, deg=90):
        self.heading = (self.heading + deg) % 360

    def right(self, deg=90):
        self.heading = (self.heading - deg) % 360


def quay_capacity(berths, room, gap=25.0, start=40.0):
    """How many of the berths (in order) fit a stretch of `room` metres."""
    pos, n = start, 0
    for _, length in berths:
        quay = length * 1.08
        if pos + quay > room - 20:
            break
        pos += quay + gap
        n += 1
    return n


class WaterMap:
    """The scene's water on a raster of `cell` metres: for checking that berths and roads lie in reachable water."""

    def __init__(self, scene, extent, cell=10.0):
        self.cell, self.extent = cell, extent
        n = int(2 * extent / cell)
        img = Image.new("L", (n, n), 0)
        d = ImageDraw.Draw(img)
        for kind, pts in scene.polys:
            if kind in OBSTACLE_FREE or len(pts) < 2:
                continue
            xy = [self.px(p) for p in pts]
            if kind == LINE:
                d.line(xy, fill=255, width=2)
            else:
                d.polygon(xy, fill=255)
        self.land = np.asarray(img) > 0
        self.n = n
        self._to_land = None

    def is_land(self, p):
        y, x = self.cell_of(p)
        return 0 <= y < self.n and 0 <= x < self.n and bool(self.land[y, x])

    def far_from_water(self, dist):
        """Land cells more than `dist` metres from any water."""
        water = WaterMap.__new__(WaterMap)
        water.land, water.cell, water.n, water._to_land = ~self.land, self.cell, self.n, None
        return water.clear_water(dist)

    def is_true(self, grid, p):
        y, x = self.cell_of(p)
        return 0 <= y < self.n and 0 <= x < self.n and bool(grid[y, x])

    def px(self, p):
        return ((p[0] + self.extent) / self.cell, (self.extent - p[1]) / self.cell)

    def cell_of(self, p):
        x, y = self.px(p)
        return int(y), int(x)

    def clear_water(self, clearance):
        """Water cells more than `clearance` metres from any land (square neighbourhoods)."""
        if self._to_land is None:
            self._to_land = ndimage.distance_transform_cdt(~self.land, metric="chessboard")
        return self._to_land > int(math.ceil(clearance / self.cell))

    def reachable(self, clear, start):
        """Clear cells joined to the start cell."""
        y, x = self.cell_of(start)
        if not (0 <= y < self.n and 0 <= x < self.n and clear[y, x]):
            return np.zeros(clear.shape, dtype=bool)
        labels, _ = ndimage.label(clear)
        return labels == labels[y, x]


def berth_front(p1, p2, out):
    """The point `out` metres off the middle of a quay line, on its water side."""
    m = ((p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2)
    d = (p2[0] - p1[0], p2[1] - p1[1])
    s = math.hypot(*d) or 1.0
    return (m[0] - d[1] / s * out, m[1] + d[0] / s * out)


def beam_of(length):
    """A ship's beam for its length, m: roughly that of the catalogue's ships."""
    return max(8.0, 0.16 * length)


def check_scene(scene, extent):
    """Problems of a scene: roads not in open water, berths whose ships cannot reach them from the first road."""
    problems = []
    water = WaterMap(scene, extent)
    if not scene.roads:
        return problems
    start = ((scene.roads[0][0][0] + scene.roads[0][1][0]) / 2, (scene.roads[0][0][1] + scene.roads[0][1][1]) / 2)
    by_clearance = {}
    for (p1, p2, kind, length), origin in zip(scene.berths, scene.berth_from):
        need = max(20.0, beam_of(length) * 0.6)
        need = round(need / 10) * 10
        key = (need, origin)
        if key not in by_clearance:
            by_clearance[key] = water.reachable(water.clear_water(need), origin or start)
        front = berth_front(p1, p2, beam_of(length) * 0.55 + need)
        y, x = water.cell_of(front)
        if not (0 <= y < water.n and 0 <= x < water.n and by_clearance[key][y, x]):
            problems.append("berth %s %d m at (%.0f, %.0f) cannot be reached" % (kind, length, front[0], front[1]))
    open_water = water.clear_water(200)
    for p1, p2 in scene.roads:
        c = ((p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2)
        y, x = water.cell_of(c)
        if not open_water[y, x]:
            problems.append("road at (%.0f, %.0f) is not in open water" % c)
    return problems
