"""The simulator's own scenes: training and test harbours, the open-sea scenes (reef, iceberg, shallows, empty
sea) and the ship outline file. Used by make_scenes.py.
"""
import math
import random

import layouts
from scene import (APRON, BUILDINGS, DEEP_SHADE, GRASS, HOUSES, ICE, LAND, LIGHT, LINE, OIL, REEF, SAND, SHADE,
                   SHALLOW, UNDERWATER, Scene, Turtle, check_scene, rect)

ALL_KINDS = [("Container", 420), ("Tanker", 420), ("Liner", 420), ("RoRo", 420), ("Cargo", 420),
             ("Gastanker", 420), ("Surface", 120)]


def training_harbour(name, size, tags, lock, river, seed, extra=()):
    h = {"name": name, "size": size, "tags": tags, "lat": 50.0}
    for attempt in range(60):
        rng = random.Random(seed + 101 * attempt)
        plan = list(ALL_KINDS) + list(extra) + layouts.berth_plan(h, 420, rng)[1:]
        scene, _, _ = layouts.build(h, plan, lock, river, rng)
        if not check_scene(scene, layouts.EXTENT) and {b[2] for b in scene.berths} >= {k for k, _ in ALL_KINDS}:
            scene.title = name
            return scene
    raise SystemExit("no layout for " + name)


def easy():
    """One long straight quay with a berth for every kind of ship, the roads straight off it."""
    s = Scene("Easy")
    berths = ALL_KINDS[:6] + [("Surface", 120)]
    length = layouts.stretch_for(berths)
    s.polys.append((LAND, [(-7600.0, 0.0), (7600.0, 0.0), (7600.0, -7600.0), (-7600.0, -7600.0), (-7600.0, 0.0)]))
    t = Turtle(s, (-length / 2, 0.0), 0)
    t.fwd(length, berths)
    for p1, p2, kind, _ in list(s.berths):
        s.poly(LIGHT, [(p1[0], -2), (p2[0], -2), (p2[0], -45), (p1[0], -45)])
        s.asset(BUILDINGS[len(s.assets) % len(BUILDINGS)], "shed", 0.0, ((p1[0] + p2[0]) / 2, -220))
    for x in (-1000.0, 0.0, 1000.0):
        s.road((x, 1500.0), (x, 900.0))
    s.poly(DEEP_SHADE, rect(-7600, 3000, 7600, 7600))
    return s


def offset_line(pts, d):
    """The polyline shifted d metres to the right of its direction, corners mitred."""
    out = []
    for i, p in enumerate(pts):
        ins = [(pts[i][0] - pts[i - 1][0], pts[i][1] - pts[i - 1][1])] if i > 0 else []
        outs = [(pts[i + 1][0] - pts[i][0], pts[i + 1][1] - pts[i][1])] if i + 1 < len(pts) else []
        normals = []
        for v in ins + outs:
            s = math.hypot(*v)
            normals.append((v[1] / s, -v[0] / s))
        nx = sum(n[0] for n in normals) / len(normals)
        ny = sum(n[1] for n in normals) / len(normals)
        k = nx * nx + ny * ny
        out.append((p[0] + nx / k * d, p[1] + ny / k * d))
    return out


def canal():
    """A canal under a bridge through a lock and round a bend into a basin: slow steering between walls."""
    s = Scene("testfile 1")
    half = 85.0
    centre = [(0.0, 0.0), (0.0, -900.0), (600.0, -1500.0), (1500.0, -1500.0)]
    right = offset_line(centre, half)
    left = offset_line(centre, -half)
    # The lock narrows the straight reach: long and wide enough for the longest ship of the basin's berths.
    lock_top, lock_bottom, lock_w = -360.0, -820.0, 100.0
    wall = lock_w / 2 + 4
    s.locks.append(((0.0, lock_top), (0.0, lock_bottom), lock_top - lock_bottom, lock_w))
    right = right[:1] + [(-half, lock_top), (-wall, lock_top), (-wall, lock_bottom), (-half, lock_bottom)] + right[1:]
    left = left[:1] + [(half, lock_top), (wall, lock_top), (wall, lock_bottom), (half, lock_bottom)] + left[1:]
    shore = [(-7600.0, 0.0)] + right
    t = Turtle(s, right[-1], 270)
    t.fwd(220)
    t.left()
    t.fwd(760, [("Container", 300), ("Cargo", 300)], start=40)
    t.left()
    t.fwd(220 + 2 * half + 220, [("Tanker", 420)], start=20)
    t.left()
    t.fwd(760, [("Liner", 330), ("RoRo", 330)], start=40)
    t.left()
    t.fwd(220)
    shore += t.pts[1:] + list(reversed(left)) + [(7600.0, 0.0), (7600.0, -7600.0), (-7600.0, -7600.0)]
    s.poly(LAND, shore)
    s.polys.insert(0, s.polys.pop())  # the land first, under everything else
    s.bridges.append(((-half - 60, -300.0), (half + 60, -300.0)))
    s.poly(UNDERWATER, rect(-half + 20, -880, half - 20, 1500))
    s.road((0.0, 2300.0), (0.0, 1700.0))
    s.road((700.0, 2400.0), (300.0, 1900.0))
    for p1, p2, kind, length in s.berths:
        s.asset(OIL[0] if kind == "Tanker" else BUILDINGS[3], "shed", 0.0,
                ((p1[0] + p2[0]) / 2 + (p2[1] - p1[1]) / 2.5, (p1[1] + p2[1]) / 2 - (p2[0] - p1[0]) / 2.5))
    return s


def every_layer():
    """A small harbour with one of everything: every kind of area, a lock, bridges, rails, movers on both
    layers, container rows, assets, ice and reef in the roads."""
    s = training_harbour("testfile 1", 2, ["box", "crude", "lng", "ferry", "grain"], (240, 36), False, 4242,
                         extra=[("Cargo gearless", 240), ("Hovercraft", 60), ("Submarine", 160)])
    kinds_done = {k for k, _ in s.polys}
    extras = {GRASS: rect(-5200, -1800, -4800, -1500), 4: rect(-6000, 300, -5700, 420),
              SAND: rect(-6400, -10, -6000, 120), HOUSES: rect(-5200, -2400, -5000, -2200),
              ICE: rect(5600, 5200, 5800, 5400), REEF: rect(-5800, 5200, -5500, 5500),
              SHADE: rect(-5000, -1000, -4700, -900), LIGHT: rect(-4600, -1000, -4300, -900),
              DEEP_SHADE: rect(-7000, 6000, 7000, 7000), UNDERWATER: rect(-6500, 2000, -6000, 2500),
              APRON: rect(-4200, -1500, -3800, -1200)}
    for kind, pts in extras.items():
        if kind not in kinds_done:
            s.poly(kind, pts)
    s.poly(LINE, [(-4200.0, -1600.0), (-3600.0, -1600.0), (-3600.0, -2000.0)])
    s.poly(3, rect(-4000, -2600, -3700, -2300))
    s.path([(-6900.0, 2500.0), (-6300.0, 2900.0), (-6900.0, 3300.0), (-7300.0, 2900.0), (-6900.0, 2500.0)],
           "launch1", 6.0, 1, 0, 0.0, 2)
    for i, n in enumerate(range(21)):
        s.asset(n, "asset %d" % n, 15.0 * i, (-6800.0 + 640 * (i % 7), -3200.0 - 700 * (i // 7)))
    return s


def reef(long_ships):
    s = Scene("reef")
    gap = 650.0 if long_ships else 340.0
    rng = random.Random(1200 + long_ships)
    for side in (-1, 1):
        x0 = side * gap / 2
        pts = [(x0, -300.0)]
        for k in range(1, 9):
            pts.append((x0 + side * 400 * k + rng.uniform(-80, 80), -300 + rng.uniform(-220, 220)))
        for k in range(8, 0, -1):
            pts.append((x0 + side * 400 * k + rng.uniform(-80, 80), 300 + rng.uniform(-220, 220)))
        pts.append((x0, 300.0))
        # The reef's shadow follows its outline, a little wider across it; a rectangle framed the reef in a dark box.
        s.poly(SHADE, [(x, y * 1.25) for x, y in pts])
        s.poly(REEF, pts)
    for x, y in ((-1400, 1500), (1700, -1700), (900, 2300), (-2200, -2600)):
        r = rng.uniform(90, 180)
        s.poly(REEF, [(x + r * math.cos(a * 0.9), y + r * math.sin(a * 0.9) * 0.7) for a in range(8)])
    s.berth((0.0, 2700.0), (0.0, 3200.0), "Anchorage", 500)
    for x in (-700.0, 0.0, 700.0):
        s.road((x, -3200.0), (x * 0.6, -2600.0))
    return s


def icebergs(variant):
    s = Scene("iceberg")
    rng = random.Random(3300 + variant)
    placed = []
    while len(placed) < (14 if variant == 1 else 22):
        x, y = rng.uniform(-3000, 3000), rng.uniform(-1800, 2000)
        r = rng.uniform(40, 260) if variant == 1 else rng.uniform(30, 160)
        if abs(x) < 140 and rng.random() < 0.6:
            continue
        if all(math.hypot(x - a, y - b) > r + q + 180 for a, b, q in placed):
            placed.append((x, y, r))
            n = 9
            s.poly(ICE, [(x + r * math.cos(6.283 * k / n) * rng.uniform(0.75, 1.2),
                          y + r * math.sin(6.283 * k / n) * rng.uniform(0.75, 1.2)) for k in range(n)])
    s.berth((0.0, 2900.0), (0.0, 3400.0), "Anchorage", 500)
    for x in (-800.0, 0.0, 800.0):
        s.road((x, -3300.0), (x * 0.7, -2700.0))
    return s


def shallows(variant, long_ships):
    s = Scene("shallows")
    rng = random.Random(5500 + 10 * variant + long_ships)
    width = 520.0 if long_ships else 300.0
    # The buoyed channel zigzags between the banks.
    xs = [0.0, rng.uniform(-600, 600), rng.uniform(-600, 600), 0.0]
    ys = [-2600.0, -900.0, 900.0, 2600.0]
    for (xa, ya), (xb, yb) in zip(zip(xs, ys), list(zip(xs, ys))[1:]):
        for side in (-1, 1):
            pts = []
            for k in range(9):
                f = k / 8
                cx, cy = xa + (xb - xa) * f, ya + (yb - ya) * f
                pts.append((cx + side * (width / 2 + 20 + rng.uniform(0, 60)), cy))
            for k in range(8, -1, -1):
                f = k / 8
                cx, cy = xa + (xb - xa) * f, ya + (yb - ya) * f
                pts.append((cx + side * (width / 2 + 900 + rng.uniform(0, 300)), cy))
            s.poly(SAND if (variant + side) % 2 else SHALLOW, pts)
        s.poly(UNDERWATER, [(xa - width / 2, ya), (xb - width / 2, yb), (xb + width / 2, yb), (xa + width / 2, ya)])
    s.berth((0.0, 3000.0), (0.0, 3500.0), "Anchorage", 500)
    for x in (-500.0, 0.0, 500.0):
        s.road((x, -3500.0), (x * 0.5, -2900.0))
    return s


def empty_sea():
    s = Scene("open sea")
    rng = random.Random(77)
    for _ in range(6):
        x, y = rng.uniform(-5000, 5000), rng.uniform(-5000, 5000)
        s.poly(DEEP_SHADE, [(x, y), (x + 1500, y + 300), (x + 1200, y + 1400), (x - 200, y + 900)])
    return s


def scenes():
    out = [
        ("norm.ply", easy().text()),
        ("training.ply", training_harbour("training 1", 3, ["box", "cars", "ferry", "crude", "lng", "grain", "cruise"],
                                          None, False, 1111).text(12.0)),
        ("training2.ply", training_harbour("training 2", 4, ["box", "cars", "ferry", "crude", "lng", "grain"],
                                           (320, 40), True, 2222).text(-20.0)),
        ("norm2.ply", every_layer().text()),
        ("norm3.ply", canal().text()),
        ("reef1.ply", reef(False).text()),
        ("reef2.ply", reef(True).text()),
        ("iceberg1.ply", icebergs(1).text()),
        ("iceberg1-2.ply", icebergs(2).text(35.0)),
        ("untief1.ply", shallows(1, False).text()),
        ("untief1-2.ply", shallows(2, False).text(-25.0)),
        ("untief2.ply", shallows(3, True).text()),
        ("null.ply", empty_sea().text()),
    ]
    return out


# --- ship outlines ---

def hull(beam, length, bow, stern, n=22):
    """An outline bow up: the starboard side from the stern to the bow tip and back along port side.
    bow: share of the length the bow takes to narrow; stern: how square the stern is (0 round, 1 square)."""
    half_b, half_l = beam / 2, length / 2
    side = []
    for k in range(n + 1):
        y = -half_l + length * k / n
        f = (y + half_l) / length
        w = half_b
        if f > 1 - bow:
            t = (f - (1 - bow)) / bow
            w = half_b * math.sqrt(max(0.0, 1 - t * t))
        if f < 0.08:
            t = 1 - f / 0.08
            w = half_b * (1 - (1 - stern) * t * t)
        side.append((w, y))
    pts = [(-x, y) for x, y in reversed(side)] + side[1:]
    # drop the duplicated bow tip
    clean = []
    for p in pts:
        if not clean or (abs(p[0] - clean[-1][0]) > 1e-9 or abs(p[1] - clean[-1][1]) > 1e-9):
            clean.append(p)
    return clean


def ship_outlines():
    shapes = [
        (16.0, 100.0, hull(16, 100, 0.30, 0.3)),   # 1 liner or ferry
        (16.0, 100.0, hull(16, 100, 0.18, 0.9)),   # 2 container ship
        (16.0, 100.0, hull(16, 100, 0.20, 0.8)),   # 3 cargo ship
        (16.0, 100.0, hull(16, 100, 0.12, 0.9)),   # 4 tanker
        (16.0, 100.0, hull(16, 100, 0.14, 0.7)),   # 5 gas tanker
        (12.0, 100.0, hull(12, 100, 0.25, 0.0)),   # 6 submarine
        (40.0, 100.0, hull(40, 100, 0.22, 0.6)),   # 7 surface craft
    ]
    out = ["Ship outlines of the manoeuvre simulators: per ship kind a rectangle and a hull, bow up"]
    for beam, length, pts in shapes:
        out += ["shiprect", "4", "%.2f,%.2f" % (-beam / 2, length / 2), "%.2f,%.2f" % (beam / 2, length / 2),
                "%.2f,%.2f" % (beam / 2, -length / 2), "%.2f,%.2f" % (-beam / 2, -length / 2)]
        out += ["shippoly", str(len(pts))] + ["%.2f,%.2f" % p for p in pts]
    out.append("end")
    return "\r\n".join(out) + "\r\n"
