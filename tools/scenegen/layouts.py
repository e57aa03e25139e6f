"""Harbour layouts of the 2D manoeuvre simulator: a bay behind breakwaters, a river port, each with basins,
piers, a tanker jetty and, where the real port has one, a lock to an inner dock; dressed with town, quays,
container yards, rails, traffic and buildings.

Every layout is built in its own frame, the open sea to the north (+y), in metres.
"""
import math
import random

from scene import (APRON, BUILDINGS, COAL, DEEP_SHADE, FOREST, GRASS, HOUSES, ICE, LAND, LIGHT, LINE, OIL, REEF,
                   SAND, SHADE, SHALLOW, UNDERWATER, Scene, Turtle, WaterMap, oriented_rect, quay_capacity, rect)

EXTENT = 8000.0  # the scene reaches this far from its origin in every direction, m
FAR = 7600.0     # where the land polygon's far corners lie


def stretch_for(berths, gap=25.0, start=40.0, end=40.0):
    """Length of a quay stretch that takes the berths one after another."""
    return start + sum(length * 1.08 + gap for _, length in berths) + end


class Plan:
    """The berths still to be placed, taken in order."""

    def __init__(self, berths):
        self.left = list(berths)

    def take(self, n):
        got, self.left = self.left[:n], self.left[n:]
        return got

    def take_fitting(self, room, longest=None):
        """The next berths that fit a stretch of `room` metres (and, when given, are no longer than longest)."""
        got, rest = [], []
        used = 40.0
        for b in self.left:
            fits = longest is None or b[1] <= longest
            if fits and used + b[1] * 1.08 + 25 <= room - 40:
                got.append(b)
                used += b[1] * 1.08 + 25
            else:
                rest.append(b)
        self.left = rest
        return got


# --- shore features (the turtle walks with the water on its left; land features go to its right) ---

def notch(t, into_land, across, along, side1, end, side2):
    """A rectangle of the shore pushed in or out: two sides of `along` and an end of `across`, with their berths."""
    turn_in, turn_back = (t.right, t.left) if into_land else (t.left, t.right)
    placed = []
    turn_in()
    placed += t.fwd(along, side1)
    turn_back()
    placed += t.fwd(across, end)
    turn_back()
    placed += t.fwd(along, side2)
    turn_in()
    return placed


def basin(t, width, depth, side1, end, side2):
    """A basin cut into the land: two sides of `depth` and an end of `width`, each with its berths."""
    return notch(t, True, width, depth, side1, end, side2)


def pier(t, width, length, side1, head, side2):
    """A pier reaching into the water: two sides of `length` and a head of `width`."""
    return notch(t, False, width, length, side1, head, side2)


def locked_basin(t, lock_len, lock_w, basin_w, basin_d, side1, end, side2):
    """A channel of the lock's width through the land into an inner basin; returns the berths, the lock's
    axis (inner end, outer end) and the channel's ends."""
    channel = lock_len + 2 * lock_w + 60
    offset = 60.0  # the inner basin reaches this far beside the channel on the turtle's right
    start, heading = t.at, t.heading
    placed = []
    t.right()
    t.fwd(channel)
    t.right()
    t.fwd(offset)
    t.left()
    placed += t.fwd(basin_d, side1)
    t.left()
    placed += t.fwd(basin_w, end)
    t.left()
    placed += t.fwd(basin_d, side2)
    t.left()
    t.fwd(basin_w - offset - lock_w)
    t.right()
    t.fwd(channel)
    t.right()
    a = math.radians(heading)
    d = (math.cos(a), math.sin(a))          # along the shore
    inward = (d[1], -d[0])                   # into the land (the turtle's right)
    mid = (start[0] + d[0] * lock_w / 2, start[1] + d[1] * lock_w / 2)
    centre = (mid[0] + inward[0] * channel / 2, mid[1] + inward[1] * channel / 2)
    inner = (centre[0] + inward[0] * lock_len / 2, centre[1] + inward[1] * lock_len / 2)
    outer = (centre[0] - inward[0] * lock_len / 2, centre[1] - inward[1] * lock_len / 2)
    basin_centre = (mid[0] + inward[0] * (channel + basin_d / 2) + d[0] * (basin_w / 2 - offset - lock_w / 2),
                    mid[1] + inward[1] * (channel + basin_d / 2) + d[1] * (basin_w / 2 - offset - lock_w / 2))
    return placed, (inner, outer), basin_centre, (start, inward, channel)


def basin_from_plan(t, plan, room, side_room, longest, widths, margin):
    """A basin with the next berths of the plan that fit its sides and end, and its depth; None (the berths
    put back) when it does not fit the room left along the shore."""
    side = plan.take_fitting(side_room, longest)
    if not side:
        return None
    width = max(widths[0], min(widths[1], max(length for _, length in side) * 1.25))
    if width + margin > room:
        plan.left = side + plan.left
        return None
    depth = stretch_for(side)
    end = plan.take_fitting(width, width - 90)
    other = plan.take_fitting(depth, longest)
    return basin(t, width, depth, side, end, other), depth


def lock_feature(scene, t, lock, rng):
    """An inner dock behind a lock with berths for the ships the lock takes, and a road bridge across the
    lock's inner end; returns the berths and how far the dock reaches into the land."""
    lock_len, lock_w = lock
    limit = int(min(lock_len - 20, (lock_w - 4) / 0.16) / 10) * 10
    kinds = ("Cargo", "Cargo", "Container", "RoRo")
    inner = [(rng.choice(kinds), rng.randrange(max(60, limit // 2), limit + 1, 10)) for _ in range(rng.randint(3, 5))]
    basin_w = max(300.0, min(520.0, limit * 1.4))
    half = (len(inner) + 1) // 2
    depth = max(stretch_for(inner[:half]), stretch_for(inner[half:]), 450.0)
    first = len(scene.berths)
    t.fwd(120)  # the inner dock reaches 60 m back along the shore beside the channel
    got, axis, basin_centre, _ = locked_basin(t, lock_len, lock_w, basin_w, depth, inner[:half], [], inner[half:])
    for i in range(first, len(scene.berths)):
        scene.berth_from[i] = basin_centre
    scene.locks.append((axis[0], axis[1], lock_len, lock_w))
    a, b = axis
    d = (b[0] - a[0], b[1] - a[1])
    s = math.hypot(*d)
    d = (d[0] / s, d[1] / s)
    n = (-d[1], d[0])
    c = (a[0] - d[0] * (lock_w + 25), a[1] - d[1] * (lock_w + 25))
    w = lock_w / 2 + 45
    scene.bridges.append(((c[0] - n[0] * w, c[1] - n[1] * w), (c[0] + n[0] * w, c[1] + n[1] * w)))
    t.fwd(basin_w - 60 - lock_w + 80)  # and the rest of its width on the other side
    return got, basin_w + 200, lock_len + 2 * lock_w + 60 + depth


def wiggle_to(t, x_end, rng, amplitude=120.0, step=(350.0, 700.0)):
    """A natural shore from the turtle's point eastwards to x_end (for a shore running east)."""
    x, y0 = t.at
    base = y0
    while x < x_end - step[1]:
        x += rng.uniform(*step)
        t.pts.append((x, base + rng.uniform(-amplitude, amplitude)))
    t.pts.append((x_end, base))
    t.heading = 0


# --- the berth plan of a harbour ---

KIND_BY_TAG = {
    "box": "Container", "cars": "RoRo", "ferry": "RoRo", "cruise": "Liner", "crude": "Tanker",
    "refinery": "Tanker", "chem": "Tanker", "lng": "Gastanker", "lpg": "Gastanker", "coal": "Cargo gearless",
    "ore": "Cargo gearless", "grain": "Cargo gearless", "soy": "Cargo gearless",
}
LENGTHS = {  # kind: (shortest, longest) berth for ships of that kind, m
    "Container": (180, 400), "RoRo": (150, 240), "Liner": (150, 360), "Tanker": (150, 340),
    "Gastanker": (180, 300), "Cargo": (120, 240), "Cargo gearless": (180, 300), "Surface": (70, 90),
}
BERTHS_BY_SIZE = {1: 5, 2: 8, 3: 12, 4: 18, 5: 26}


def berth_plan(h, longest, rng):
    """(kind, max ship length) of every berth of a harbour: its count by size, kinds by its freight, and one
    berth for the longest ship that can sail there."""
    count = BERTHS_BY_SIZE[h["size"]] + rng.randint(-1, 1 + h["size"] // 2)
    kinds = [KIND_BY_TAG[t] for t in h["tags"] if t in KIND_BY_TAG]
    weights = {}
    for k in kinds:
        weights[k] = weights.get(k, 0) + 2
    weights["Cargo"] = weights.get("Cargo", 0) + 2
    if "ferry" in h["tags"] or "cruise" in h["tags"]:
        weights["Liner"] = weights.get("Liner", 0) + 1
    order = sorted(weights)
    main = kinds[0] if kinds else "Cargo"
    if main in ("RoRo", "Cargo") and longest > 300:
        main = "Tanker" if any(t in h["tags"] for t in ("crude", "refinery")) else "Container"
    plan = [(main, longest)]
    size_factor = 0.55 + 0.1 * h["size"]
    for _ in range(count - 1):
        k = rng.choices(order, [weights[o] for o in order])[0]
        lo, hi = LENGTHS[k]
        length = int(round((lo + (hi - lo) * rng.uniform(0.2, 1.0) * size_factor) / 10.0)) * 10
        plan.append((k, max(lo, min(hi, length))))
    if "ferry" in h["tags"] and h["size"] >= 3:
        plan.append(("Surface", 80))
    return plan


# --- dressing ---

def land_side(p1, p2):
    """Unit vectors along a quay line and into the land behind it (the quay's right)."""
    d = (p2[0] - p1[0], p2[1] - p1[1])
    s = math.hypot(*d) or 1.0
    d = (d[0] / s, d[1] / s)
    return d, (d[1], -d[0]), s


def behind(p, d, n, along, inland):
    return (p[0] + d[0] * along + n[0] * inland, p[1] + d[1] * along + n[1] * inland)


def dress_berths(scene, placed, land_ok, rng):
    """Quay aprons, container yards with rails, sheds, tanks and heaps behind the berths."""
    rails = 0
    for p1, p2, kind, length, heading in placed:
        d, n, s = land_side(p1, p2)
        scene.poly(LIGHT, [behind(p1, d, n, 0, 2), behind(p1, d, n, s, 2), behind(p1, d, n, s, 45),
                           behind(p1, d, n, 0, 45)])
        if kind == "Container" and s > 150:
            for inland in (120.0, 190.0, 260.0):
                a, b = behind(p1, d, n, 20, inland), behind(p1, d, n, s - 20, inland)
                if land_ok(a) and land_ok(b):
                    scene.containers.append([a, b])
            a, b = behind(p1, d, n, -30, 62), behind(p1, d, n, s + 30, 62)
            c = behind(p1, d, n, s + 130, 380)
            if rails < 12 and land_ok(a) and land_ok(b) and land_ok(c):
                scene.rails.append([a, b, c])
                rails += 1
            loop = [behind(p1, d, n, 10, 95), behind(p1, d, n, s - 10, 95), behind(p1, d, n, s - 10, 300),
                    behind(p1, d, n, 10, 300), behind(p1, d, n, 10, 95)]
            if all(land_ok(p) for p in loop):
                scene.path(loop, "truck1", 5.0, 1, 1, 2.0, 3)
        elif kind in ("Tanker", "Gastanker"):
            place_asset(scene, rng.choice(OIL), "tanks", heading, behind(p1, d, n, s / 2, 320), land_ok, 260)
        elif kind == "Cargo gearless":
            place_asset(scene, rng.choice(COAL), "heap", heading, behind(p1, d, n, s / 2, 150), land_ok, 120)
        elif kind in ("Cargo", "RoRo", "Liner"):
            place_asset(scene, rng.choice(BUILDINGS), "shed", heading, behind(p1, d, n, s / 2, 170), land_ok, 200)


def place_asset(scene, number, label, angle, p, land_ok, radius):
    ring = [(p[0] + radius * math.cos(a), p[1] + radius * math.sin(a)) for a in (0, 1.57, 3.14, 4.71)]
    if land_ok(p) and all(land_ok(q) for q in ring):
        scene.asset(number, label, angle, p)


def town(scene, water, x0, x1, y0, y1, rng, keep_clear):
    """Blocks of houses with streets and parks where the land lies far enough from the water."""
    far_land = water.far_from_water(180)
    y = y1
    while y > y0:
        x = x0
        bh = rng.choice((70.0, 90.0, 110.0))
        while x < x1:
            bw = rng.choice((90.0, 120.0, 160.0))
            block = rect(x, y - bh, x + bw, y)
            if all(water.is_true(far_land, p) for p in block[:4]) and not keep_clear(block):
                if rng.random() < 0.12:
                    scene.poly(GRASS, block)
                elif rng.random() < 0.93:
                    scene.poly(HOUSES, block)
            x += bw + 28
        y -= bh + 28


def fields(scene, water, rng, count=28):
    """Parks, meadows and woods on the land away from the port."""
    far_land = water.far_from_water(250)
    for _ in range(count * 3):
        if count == 0:
            break
        x, y = rng.uniform(-6800, 6800), rng.uniform(-6800, 2000)
        w, h = rng.uniform(150, 600), rng.uniform(120, 450)
        pts = [(x + w / 2 * math.cos(a) * rng.uniform(0.8, 1.1), y + h / 2 * math.sin(a) * rng.uniform(0.8, 1.1))
               for a in [k * math.pi / 4 for k in range(8)]]
        if all(water.is_true(far_land, p) for p in pts):
            scene.poly(GRASS, pts)
            count -= 1


def far_coast_dressing(scene, water, rng, spots, avoid):
    """Beaches, shallows and deep water far from the port."""
    for x, y in spots:
        if any(math.hypot(x - a, y - b) < r for a, b, r in avoid):
            continue
        kind = rng.choice((SAND, SHALLOW, SHALLOW))
        w, hgt = rng.uniform(250, 600), rng.uniform(60, 160)
        pts = [(x - w / 2, y), (x - w / 4, y + hgt), (x + w / 4, y + hgt * 0.8), (x + w / 2, y),
               (x, y - hgt * 0.5), (x - w / 2, y)]
        scene.poly(kind, pts)


def fairway(scene, points, width):
    """The dredged fairway, a faint blue band the ships sail across."""
    for a, b in zip(points, points[1:]):
        ang = math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))
        s = math.hypot(b[0] - a[0], b[1] - a[1])
        scene.poly(UNDERWATER, oriented_rect(a, ang, -width / 2, s + width / 2, -width / 2, width / 2))


def roads_to(scene, target, rng, distance=2100.0, spread=650.0):
    """The lanes in from the sea, all pointing at the entrance `target` from the north; road 0 straight."""
    offsets = [0.0, -spread, spread][: rng.choice((2, 3, 3))]
    for k, off in enumerate(offsets):
        c = (target[0] + off, target[1] + distance + (150 if k else 0))
        ang = math.atan2(target[1] - c[1], target[0] - c[0])
        d = (math.cos(ang), math.sin(ang))
        scene.road((c[0] - d[0] * 300, c[1] - d[1] * 300), (c[0] + d[0] * 300, c[1] + d[1] * 300))
    return (target[0], target[1] + distance)


# --- layouts ---

def build(h, plan_berths, lock, river, rng, cold=False, tropical=False):
    """A harbour scene and the harbour-side berths placed (for the checks)."""
    scene = Scene(h["name"] + " harbour")
    plan = Plan(plan_berths)
    longest = max(length for _, length in plan_berths)
    if river:
        placed, entrance, info = river_port(scene, plan, lock, longest, h["size"], rng)
    else:
        placed, entrance, info = bay_port(scene, plan, lock, longest, h["size"], rng)
    road_centre = roads_to(scene, entrance, rng)
    # The fairway ends short of the departure's exit box on the first road (1.9 lengths of the longest ship
    # long): the box stands on open sea, the one blue mark there, and the band leads to it.
    fairway(scene, [(road_centre[0], road_centre[1] - 0.95 * longest - 100), entrance], max(200.0, longest * 0.55))
    water = WaterMap(scene, EXTENT, cell=10.0)

    def land_ok(p):
        return water.is_land(p)

    dress_berths(scene, placed, land_ok, rng)
    town(scene, water, -2600, 2600, info["town_top"] - 1100, info["town_top"], rng, lambda block: False)
    scene.poly(DEEP_SHADE, rect(-7800, road_centre[1] + 1500, 7800, 7800))
    fields(scene, water, rng)
    avoid = [(road_centre[0], road_centre[1], 1800), (entrance[0], entrance[1], 1600)]
    avoid += [((p1[0] + p2[0]) / 2, (p1[1] + p2[1]) / 2, length + 500) for p1, p2, _, length, _ in placed]
    spots = [(x, info["coast_y"](x) + rng.uniform(120, 350)) for x in (-6800, -5400, -4200, 4200, 5400, 6800)]
    far_coast_dressing(scene, water, rng, spots, avoid)
    if cold:
        for _ in range(5):
            x, y = rng.uniform(-7000, 7000), rng.uniform(road_centre[1] - 600, 7000)
            if all(math.hypot(x - a, y - b) > r for a, b, r in avoid) and abs(x - road_centre[0]) > 1500:
                r = rng.uniform(60, 160)
                scene.poly(ICE, [(x + r * math.cos(a / 7 * 6.283) * rng.uniform(0.7, 1.2),
                                  y + r * math.sin(a / 7 * 6.283) * rng.uniform(0.7, 1.2)) for a in range(7)])
    if tropical:
        for x in (-6000, 6000):
            y = info["coast_y"](x) + 900
            scene.poly(REEF, [(x - 500, y), (x - 200, y + 140), (x + 300, y + 110), (x + 520, y - 30),
                              (x + 100, y - 120), (x - 500, y)])
    forest_at = (rng.uniform(-6000, 6000), -7000.0)
    if water.is_land(forest_at):
        scene.asset(FOREST, "wood", rng.uniform(0, 90), forest_at)
    return scene, placed, info


def bay_port(scene, plan, lock, longest, size, rng):
    """A straight coast with basins and piers behind two breakwaters; a tanker jetty outside."""
    t = Turtle(scene, (-FAR, 0.0), 0)
    inner_w = 900.0 + 250.0 * size                      # half the width of the breakwater-sheltered water
    wiggle_to(t, -inner_w - 1200, rng)
    t.fwd(1200)                                          # the breakwater's root lies here
    placed = []
    lock_info = None
    reach = 1150.0 + 120 * size                          # the breakwaters' reach into the sea
    features = ["quay", "basin", "quay", "pier", "basin", "quay", "basin", "pier"]
    if lock:
        features.insert(2, "lock")
    jetty_berths = plan.take_fitting(620, None) if plan.left and plan.left[0][1] > 300 else []
    x_end = inner_w
    deepest = 0.0
    for f in features:
        room = x_end - t.at[0]
        if not plan.left or room < 300:
            break
        if f == "quay":
            got = plan.take_fitting(min(room - 200, 900.0))
            placed += t.fwd(stretch_for(got) if got else min(300.0, room - 200), got)
        elif f == "basin":
            made = basin_from_plan(t, plan, room, 1400.0, None, (300.0, 560.0), 100.0)
            if made:
                placed += made[0]
                deepest = max(deepest, made[1])
        elif f == "pier":
            side = plan.take_fitting(min(700.0, reach - 650), 260)
            if not side:
                continue
            length = stretch_for(side)
            width = 220.0 + rng.choice((0.0, 60.0))
            if width + 400 > room:
                plan.left = side + plan.left
                continue
            other = plan.take_fitting(length, 260)
            head = plan.take_fitting(width, width - 80)
            placed += pier(t, width, length, side, head, other)
        elif f == "lock":
            if 900 > room:
                continue
            got, _, reach_in = lock_feature(scene, t, lock, rng)
            placed += got
            deepest = max(deepest, reach_in)
        t.fwd(rng.uniform(80, 160))
    if t.at[0] < x_end:
        got = plan.take_fitting(x_end - t.at[0])
        placed += t.fwd(x_end - t.at[0], got)
    # The rest of the berths along the open coast east of the breakwater, the jetty's first.
    t.fwd(1200)
    jetty_x = t.at[0] + 250
    if jetty_berths:
        jetty_length = 800.0
        head_w = stretch_for(jetty_berths)
        trestle = 40.0
        t.fwd(250)
        root = t.at
        t.left()
        t.fwd(jetty_length)
        t.right()
        t.fwd(trestle)
        t.right()
        t.fwd(jetty_length)
        t.left()
        hx = root[0] + trestle / 2 - head_w / 2
        head = rect(hx, jetty_length, hx + head_w, jetty_length + 45)
        scene.poly(LAND, head)
        p = Turtle(scene, (hx, jetty_length + 45), 0)
        placed += p.fwd(head_w, jetty_berths, start=40)
    got = plan.take_fitting(FAR - 600 - t.at[0])
    if got:
        placed += t.fwd(stretch_for(got), got)
    wiggle_to(t, FAR, rng)
    land = t.pts + [(FAR, -FAR), (-FAR, -FAR), t.pts[0]]
    scene.polys.insert(0, (LAND, land))
    # The breakwaters: two arms from the coast, their heads leaving the entrance between them.
    gap = max(480.0, longest * 1.35)
    gx = rng.uniform(-inner_w * 0.35, inner_w * 0.35)
    arm = 55.0
    west = [(-inner_w - 600, -40), (-inner_w - 600, reach), (gx - gap / 2, reach), (gx - gap / 2, reach + arm),
            (-inner_w - 600 - arm, reach + arm), (-inner_w - 600 - arm, -40)]
    east = [(inner_w + 600 + arm, -40), (inner_w + 600 + arm, reach + arm), (gx + gap / 2, reach + arm),
            (gx + gap / 2, reach), (inner_w + 600, reach), (inner_w + 600, -40)]
    scene.poly(LAND, west)
    scene.poly(LAND, east)
    scene.poly(SHADE, [(-inner_w - 600 - arm, reach + arm), (gx - gap / 2, reach + arm),
                       (gx - gap / 2, reach + arm + 25), (-inner_w - 600 - arm - 25, reach + arm + 25)])
    scene.path([(-inner_w - 520, 300), (-inner_w - 520, reach - 220)], "tug1", 4.0, 0, 0, 6.0, 1)
    info = {"coast_y": lambda x: 0.0, "town_top": -max(deepest, 300.0) - 700, "jetty_x": jetty_x}
    return placed, (gx, reach + arm), info


def river_port(scene, plan, lock, longest, size, rng):
    """An estuary: the river reaches the coast in the north; quays and basins line both banks."""
    coast = 2600.0 + 300.0 * size
    width = max(700.0, longest * 1.9)
    half = width / 2
    t = Turtle(scene, (-FAR, coast), 0)
    wiggle_to(t, -half - 900, rng, amplitude=150)
    t.fwd(900)
    # Down the west bank: the river's water lies on the turtle's left.
    t.right()
    placed = []
    reach = coast + 1100.0 + 700.0 * size           # how far the river runs inland from the coast
    widest_basin = 0.0
    features = ["quay", "basin", "quay", "basin", "quay"]
    lock_placed = False

    def bank(features, bank_len, plan):
        nonlocal widest_basin, lock_placed
        start_y = t.at[1]
        out = []
        for f in features:
            left = bank_len - abs(t.at[1] - start_y)
            if not plan.left or left < 350:
                break
            if f == "quay":
                got = plan.take_fitting(min(left - 150, 1000.0))
                out.extend(t.fwd(stretch_for(got) if got else min(250.0, left - 150), got))
            elif f == "basin":
                made = basin_from_plan(t, plan, left, 1200.0, 320, (280.0, 480.0), 150.0)
                if made:
                    out.extend(made[0])
                    widest_basin = max(widest_basin, made[1])
            elif f == "lock" and not lock_placed:
                if 900 > left:
                    continue
                got, _, reach_in = lock_feature(scene, t, lock, rng)
                out.extend(got)
                widest_basin = max(widest_basin, reach_in)
                lock_placed = True
            t.fwd(rng.uniform(80, 160))
        return out

    west_features = ["quay", "lock", "basin", "quay", "basin"] if lock else features
    half_count = (len(plan.left) + 1) // 2
    west, east = Plan(plan.left[:half_count]), Plan(plan.left[half_count:])
    placed += bank(west_features, reach - 400, west)
    # The river ends a little beyond the last feature of the west bank.
    reach = max(coast - t.at[1] + 500, coast + 900)
    east.left = west.left + east.left
    t.pts.append((t.at[0], coast - reach))
    t.heading = 270
    t.left()                                            # the river's end, heading east
    t.fwd(width)                                        # no berths: the ferry crosses here
    t.left()                                            # up the east bank
    east_start = t.at[1]
    placed += bank(["basin", "quay", "basin", "quay", "basin", "quay"], reach - 400, east)
    plan.left = east.left
    t.pts.append((t.at[0], coast))
    t.heading = 90
    t.right()
    got = plan.take_fitting(2500.0)
    if got:
        placed += t.fwd(stretch_for(got), got)
    wiggle_to(t, FAR, rng, amplitude=150)
    land = t.pts + [(FAR, -FAR), (-FAR, -FAR), t.pts[0]]
    scene.polys.insert(0, (LAND, land))
    # Moles at the mouth and a road bridge near the river's end.
    scene.poly(LAND, rect(-half - 60, coast - 50, -half, coast + 450))
    scene.poly(LAND, rect(half, coast - 50, half + 60, coast + 450))
    bridge_y = coast - reach + 120
    scene.bridges.append(((-half - 80, bridge_y), (half + 80, bridge_y)))
    scene.path([(-half + 40, coast - reach + 45), (half - 40, coast - reach + 45)], "ferry1", 3.0, 0, 0, 15.0, 1)
    info = {"coast_y": lambda x: coast, "town_top": coast - reach - 500, "half": half, "east_start": east_start}
    info["town_top"] = min(info["town_top"], -500.0)
    return placed, (0.0, coast + 450), info
