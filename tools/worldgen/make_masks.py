"""Makes the three sea masks data/images/map3mask.png, map4mask.png and map5mask.png.

Remake with:  tools/worldgen/make.sh masks

720 x 360 cells of half a degree, cell (c, r) centred on longitude c / 2 - 180 and latitude
90 - r / 2; black (blue byte 0) is water, white (255) land, as the route search reads them.
A cell is water when less than half of it is land in Natural Earth's 1:10m polygons; then the lakes
and channels of waters.py are opened, the far shores beside harbours on narrow land shut, every
harbour is joined to the open sea along the least land, and map4mask and map5mask close the
passages their ships cannot take.
"""
import heapq
import os
import sys
from collections import deque

import numpy as np
from PIL import Image, ImageDraw

import geo
import harbours
import waters

W, H = 720, 360
FINE = 10  # fine pixels per cell side
BAND = (41, 328)  # picture rows the route search sweeps, with a row to spare
OUT = os.path.join(geo.HERE, "..", "..", "data", "images")


def cell_of(lon, lat):
    return int(round((lon + 180) * 2)) % W, int(round((90 - lat) * 2))


def land_fraction():
    """Share of land in every cell, lakes cut out."""
    deg = 0.5 / FINE
    img = geo.rasterise(geo.land_polygons("10m"), W * FINE, H * FINE, -180.25, 90.25, deg)
    draw = ImageDraw.Draw(img)
    for ring in waters.LAKES.values():
        draw.polygon([((lon + 180.25) / deg, (90.25 - lat) / deg) for lon, lat in ring], fill=0)
    a = np.asarray(img, dtype=np.float32) / 255.0
    return a.reshape(H, FINE, W, FINE).mean(axis=(1, 3))


def line_cells(points, frac):
    """The 4-connected cells along a polyline; a diagonal step goes through the wetter corner."""
    cells = []
    for (lon0, lat0), (lon1, lat1) in zip(points, points[1:]):
        steps = int(max(abs(lon1 - lon0), abs(lat1 - lat0)) * 20) + 1
        for i in range(steps + 1):
            t = i / steps
            c = cell_of(lon0 + (lon1 - lon0) * t, lat0 + (lat1 - lat0) * t)
            if cells and c == cells[-1]:
                continue
            if cells:
                (x0, y0), (x1, y1) = cells[-1], c
                if x0 != x1 and y0 != y1:
                    a, b = (x1, y0), (x0, y1)
                    cells.append(a if frac[a[1], a[0]] <= frac[b[1], b[0]] else b)
            cells.append(c)
    return cells


def components(water):
    """Label of the 4-connected water region of every cell (-1 on land), wrapping east-west."""
    label = np.full(water.shape, -1, dtype=np.int32)
    n = 0
    for y0, x0 in zip(*np.nonzero(water)):
        if label[y0, x0] >= 0:
            continue
        label[y0, x0] = n
        q = deque([(x0, y0)])
        while q:
            x, y = q.popleft()
            for nx, ny in (((x + 1) % W, y), ((x - 1) % W, y), (x, y + 1), (x, y - 1)):
                if 0 <= ny < H and water[ny, nx] and label[ny, nx] < 0:
                    label[ny, nx] = n
                    q.append((nx, ny))
        n += 1
    return label


def join_to_sea(water, frac, start, sea_label, label):
    """Opens the least-land path of cells from start to the open sea; returns the cells opened."""
    dist = {start: 0.0}
    prev = {}
    heap = [(0.0, start)]
    while heap:
        d, (x, y) = heapq.heappop(heap)
        if d > dist[(x, y)]:
            continue
        if water[y, x] and label[y, x] == sea_label:
            path = []
            c = (x, y)
            while c in prev:
                c = prev[c]
                path.append(c)
            for cx, cy in path:
                water[cy, cx] = True
            return path
        for nx, ny in (((x + 1) % W, y), ((x - 1) % W, y), (x, y + 1), (x, y - 1)):
            if not BAND[0] <= ny <= BAND[1]:
                continue
            step = 0.0 if water[ny, nx] else 0.05 + float(frac[ny, nx])
            nd = d + step
            if nd < dist.get((nx, ny), 1e9):
                dist[(nx, ny)] = nd
                prev[(nx, ny)] = (x, y)
                heapq.heappush(heap, (nd, (nx, ny)))
    raise RuntimeError("no sea near %s" % (start,))


def base_mask(frac, ports):
    water = frac < 0.5
    for points in waters.CHANNELS.values():
        for x, y in line_cells(points, frac):
            water[y, x] = True
    for x, y in ports.values():
        water[y, x] = True
    for cells in waters.FAR_SHORES.values():
        for lon, lat in cells:
            x, y = cell_of(lon, lat)
            water[y, x] = False
    label = components(water)
    sea = np.bincount(label[label >= 0]).argmax()
    for name, (x, y) in ports.items():
        if label[y, x] != sea:
            join_to_sea(water, frac, (x, y), sea, label)
    return water


def close(water, closure, ports):
    keep = set(ports.values())
    for west, south, east, north in closure[1]:
        for y in range(H):
            lat = 90 - y / 2.0
            if not south <= lat <= north:
                continue
            for x in range(W):
                lon = x / 2.0 - 180
                if west <= lon <= east and (x, y) not in keep:
                    water[y, x] = False


def check(masks, ports):
    """Every harbour wet and in the band, one sea for all harbours on map3, closures shut."""
    problems = []
    labels = {}
    for name, water in masks.items():
        labels[name] = components(water)
    for port, (x, y) in ports.items():
        if not BAND[0] <= y <= BAND[1]:
            problems.append("%s outside the route band (row %d)" % (port, y))
        for name, water in masks.items():
            if not water[y, x]:
                problems.append("%s on land in %s" % (port, name))
    for port, cells in waters.FAR_SHORES.items():
        for lon, lat in cells:
            x, y = cell_of(lon, lat)
            for name, water in masks.items():
                if water[y, x]:
                    problems.append("%s joined across land to (%s, %s) in %s" % (port, lon, lat, name))
    l3 = labels["map3"]
    hub = l3[ports["Rotterdam"][1], ports["Rotterdam"][0]]
    for port, (x, y) in ports.items():
        if l3[y, x] != hub:
            problems.append("%s not reachable from Rotterdam on map3" % port)
    for name, boxes, a, b, where, why in waters.CLOSURES:
        for m in ("map3",) + tuple(where):
            joined = locally_joined(masks[m], boxes, a, b)
            if m == "map3" and not joined:
                problems.append("%s: closed on map3" % name)
            if m != "map3" and joined:
                problems.append("%s still open on %s" % (name, m))
    return problems, labels


def locally_joined(water, boxes, a, b, margin=2.0):
    """Whether a and b meet by water near the passage (oceans may join them round a continent)."""
    lons = [a[0], b[0]] + [v for box in boxes for v in (box[0], box[2])]
    lats = [a[1], b[1]] + [v for box in boxes for v in (box[1], box[3])]
    x0, y1 = cell_of(min(lons) - margin, min(lats) - margin)
    x1, y0 = cell_of(max(lons) + margin, max(lats) + margin)
    sub = water[y0:y1 + 1, x0:x1 + 1]
    (ax, ay), (bx, by) = cell_of(*a), cell_of(*b)
    seen = {(ax - x0, ay - y0)}
    q = deque(seen)
    while q:
        x, y = q.popleft()
        if (x, y) == (bx - x0, by - y0):
            return True
        for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if 0 <= ny < sub.shape[0] and 0 <= nx < sub.shape[1] and sub[ny, nx] \
                    and (nx, ny) not in seen:
                seen.add((nx, ny))
                q.append((nx, ny))
    return False


def build():
    frac = land_fraction()
    ports = dict((h["name"], harbours.grid_cell(h)) for h in harbours.harbours())
    base = base_mask(frac, ports)
    masks = {"map3": base.copy(), "map4": base.copy(), "map5": base.copy()}
    for closure in waters.CLOSURES:
        for m in closure[4]:
            close(masks[m], closure, ports)
    return frac, ports, masks


def save(masks):
    os.makedirs(OUT, exist_ok=True)
    for name, water in masks.items():
        v = np.where(water, 0, 255).astype(np.uint8)
        Image.fromarray(np.dstack([v, v, v]), "RGB").save(os.path.join(OUT, name + "mask.png"),
                                                           optimize=True)


def report(labels, ports):
    """Harbours that the ships of map4mask and map5mask cannot reach from Rotterdam."""
    for name in ("map4", "map5"):
        lab = labels[name]
        hub = lab[ports["Rotterdam"][1], ports["Rotterdam"][0]]
        cut = sorted(p for p, (x, y) in ports.items() if lab[y, x] != hub)
        print("%s: %d harbours out of reach: %s" % (name, len(cut), ", ".join(cut)))


def main():
    frac, ports, masks = build()
    problems, labels = check(masks, ports)
    for p in problems:
        print("problem:", p)
    report(labels, ports)
    save(masks)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
