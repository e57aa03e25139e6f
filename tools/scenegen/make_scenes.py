"""Writes the scenes of the 2D manoeuvre simulator into data/: a scene harbors/shapes/town<N>.ply for every
harbour of the catalogue, the training, test and open-sea scenes, and the ship outlines ships/ship/ships.ply.

Remake with:  /usr/bin/python3 tools/scenegen/make_scenes.py
(Debian's python3-pil, python3-numpy and python3-scipy.) Deterministic: every harbour draws from a generator seeded by its name.

Each harbour is laid out from a few layouts (a bay behind breakwaters, a river port) varied by its size and seed,
turned so that its entrance faces the open sea as the sea mask shows it around the real port. Its berths follow
its size and freight; the longest takes the longest ship of the catalogue that can sail there (sea masks), so the
berth counts the harbour catalogue takes from these files (one per "berth" block, the longest block's length as
the limit) fit the world. Ports that have locks get one to an inner dock.
"""
import math
import os
import random
import re
import sys
import zlib
from collections import deque

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "worldgen"))
import harbours  # noqa: E402

import layouts  # noqa: E402
import special  # noqa: E402
from scene import check_scene  # noqa: E402

DATA = os.path.join(HERE, "..", "..", "data")
SHAPES = os.path.join(DATA, "harbors", "shapes")

# Ports whose ships pass a lock into an inner dock: chamber length and width, m.
LOCKS = {
    "Antwerp": (500, 68), "Bremerhaven": (305, 55), "Le Havre": (400, 67), "London": (305, 33.5),
    "Liverpool": (326, 39.6), "Incheon": (310, 36), "Kolkata": (177, 24), "Mumbai": (229, 30),
    "Seattle": (251, 24.4), "New Orleans": (195, 22.9), "Colon": (320, 33.5), "Balboa": (320, 33.5),
    "Chicago": (183, 24),
}
# Ports on a river or an estuary.
RIVERS = {
    "Rotterdam", "Hamburg", "Antwerp", "Bremerhaven", "London", "Liverpool", "Dublin", "Glasgow", "Bilbao",
    "St. Petersburg", "Gdansk", "Riga", "Shanghai", "Guangzhou", "Ho Chi Minh City", "Haiphong", "Kolkata",
    "Chittagong", "Yangon", "Philadelphia", "Baltimore", "Savannah", "Houston", "New Orleans", "Montreal",
    "Buenos Aires", "Belem", "Guayaquil", "Brisbane", "Rio Grande", "Lagos", "Pointe-Noire",
}
TROPICAL_REEFS = {"Papeete", "Suva", "Noumea", "Port Louis", "Darwin", "Townsville", "Port Moresby", "Jeddah"}


def load_mask(name):
    m = np.asarray(Image.open(os.path.join(DATA, "images", name)).convert("RGB"))
    return m[:, :, 2] == 0


def component(water, start):
    """Water cells joined to start (eight neighbours: no narrower than the route search's steps)."""
    h, w = water.shape
    seen = np.zeros(water.shape, dtype=bool)
    q = deque([start])
    seen[start[1], start[0]] = True
    while q:
        x, y = q.popleft()
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                nx, ny = (x + dx) % w, y + dy
                if 0 <= ny < h and water[ny, nx] and not seen[ny, nx]:
                    seen[ny, nx] = True
                    q.append((nx, ny))
    return seen


def ship_types():
    text = open(os.path.join(DATA, "ships", "ship", "ship0.xml"), encoding="cp1252").read()
    out = []
    for rec in re.findall(r"<ship>(.*?)</ship>", text, re.S):
        def field(k):
            return float(re.search(r"<%s>(.*?)</%s>" % (k, k), rec, re.S).group(1))
        out.append((field("laenge"), field("breite"), field("tiefgang")))
    return out


def mask_of(beam, draught):
    if draught > 18.9 or beam > 50:
        return "map5mask.png"
    return "map4mask.png" if beam > 32.6 else "map3mask.png"


def longest_berths(rows):
    """Per harbour: the length of its longest berth, for the longest ship that can reach it, m."""
    longest = {}
    for length, beam, draught in ship_types():
        m = mask_of(beam, draught)
        longest[m] = max(longest.get(m, 0), length)
    start = harbours.grid_cell(rows[0])
    reach = {m: component(load_mask(m), start) for m in longest}
    out = []
    for h in rows:
        x, y = harbours.grid_cell(h)
        ship = max(longest[m] for m in longest if reach[m][y, x % 720])
        out.append(int(math.ceil((ship + 5) / 10.0)) * 10)
    return out


def sea_direction(water, h):
    """Degrees (0 east, 90 north) from the harbour to the open sea around it in the sea mask."""
    x0, y0 = harbours.grid_cell(h)
    land = ~water
    near = land.copy()
    for _ in range(3):  # open sea: water three cells or more from land
        grown = near.copy()
        grown[1:, :] |= near[:-1, :]
        grown[:-1, :] |= near[1:, :]
        grown[:, 1:] |= near[:, :-1]
        grown[:, :-1] |= near[:, 1:]
        near = grown
    open_sea = water & ~near
    coslat = max(0.2, math.cos(math.radians(h["lat"])))
    for grid in (open_sea, water):
        vx = vy = 0.0
        for dy in range(-14, 15):
            for dx in range(-14, 15):
                y, x = y0 + dy, (x0 + dx) % 720
                if (dx or dy) and 0 <= y < 360 and grid[y, x] and dx * dx + dy * dy <= 196:
                    e, n = dx * coslat, -dy
                    d2 = e * e + n * n
                    vx += e / d2
                    vy += n / d2
        if vx or vy:
            return math.degrees(math.atan2(vy, vx))
    return 90.0


def harbour_scene(index, h, longest, water):
    name = h["name"]
    for attempt in range(40):
        rng = random.Random(zlib.crc32(name.encode("utf-8")) + 7919 * attempt)
        plan = layouts.berth_plan(h, longest, rng)
        lock = LOCKS.get(name)
        cold = abs(h["lat"]) >= 57
        scene, placed, _ = layouts.build(h, plan, lock, name in RIVERS, rng, cold=cold,
                                         tropical=name in TROPICAL_REEFS)
        problems = check_scene(scene, layouts.EXTENT)
        if max((b[3] for b in scene.berths), default=0) < longest:
            problems.append("the longest berth was not placed")
        if len(scene.berths) > 200:
            problems.append("too many berths")
        if not problems:
            return scene
        print("  %s, attempt %d: %s" % (name, attempt, problems[0]))
    raise SystemExit("no layout found for %s" % name)


def write(path, text):
    with open(path, "wb") as f:
        f.write(text.encode("cp1252"))


def main():
    os.makedirs(SHAPES, exist_ok=True)
    rows = harbours.harbours()
    only = set(sys.argv[1:])
    water = load_mask("map3mask.png")
    longest = longest_berths(rows)
    for i, h in enumerate(rows):
        if only and h["name"] not in only and "special" not in only:
            continue
        if only and "special" in only and h["name"] not in only:
            continue
        scene = harbour_scene(i, h, longest[i], water)
        turn = sea_direction(water, h) - 90.0
        write(os.path.join(SHAPES, "town%d.ply" % (i + 1)), scene.text(turn))
        print("town%d.ply %-18s %2d berths, longest %d m, sea at %.0f deg" %
              (i + 1, h["name"], len(scene.berths), max(b[3] for b in scene.berths), turn + 90))
    if not only or "special" in only:
        for name, text in special.scenes():
            write(os.path.join(SHAPES, name), text)
            print(name)
        write(os.path.join(DATA, "ships", "ship", "ships.ply"), special.ship_outlines())
    return 0


if __name__ == "__main__":
    sys.exit(main())
