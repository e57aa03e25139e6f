"""Natural Earth land (the world-atlas npm package) decoded from TopoJSON and rasterised.

Shared by the world generators; make.sh installs the package into node_modules/ beside this file.
"""
import json
import os

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
ATLAS = os.path.join(HERE, "node_modules", "world-atlas")


def _decode_arcs(topo):
    sx, sy = topo["transform"]["scale"]
    tx, ty = topo["transform"]["translate"]
    arcs = []
    for arc in topo["arcs"]:
        x = y = 0
        pts = []
        for dx, dy in arc:
            x += dx
            y += dy
            pts.append((x * sx + tx, y * sy + ty))
        arcs.append(pts)
    return arcs


def _ring(arcs, indices):
    pts = []
    for i in indices:
        a = arcs[i] if i >= 0 else arcs[~i][::-1]
        pts.extend(a if not pts else a[1:])
    return pts


def _unwrap(ring):
    """Longitudes made continuous across the antimeridian; a ring round the pole is closed over it."""
    out = [ring[0]]
    for lon, lat in ring[1:]:
        prev = out[-1][0]
        while lon - prev > 180:
            lon -= 360
        while lon - prev < -180:
            lon += 360
        out.append((lon, lat))
    drift = out[-1][0] - out[0][0]
    if abs(drift) > 180:
        pole = -90.0 if sum(p[1] for p in out) < 0 else 90.0
        out += [(out[-1][0], pole), (out[0][0], pole)]
    return out


def _polygons(topo, obj):
    arcs = _decode_arcs(topo)
    out = []
    for geom in topo["objects"][obj]["geometries"]:
        if geom.get("type") not in ("Polygon", "MultiPolygon"):
            continue
        polys = geom["arcs"] if geom["type"] == "MultiPolygon" else [geom["arcs"]]
        for poly in polys:
            out.append([_unwrap(_ring(arcs, r)) for r in poly])
    return out


def land_polygons(scale="10m"):
    """Land as polygons: each a list of rings (outer first, then holes) of (lon, lat) points."""
    with open(os.path.join(ATLAS, "land-%s.json" % scale)) as f:
        topo = json.load(f)
    return _polygons(topo, "land")


def country_rings(scale="50m"):
    """Country outlines as rings of (lon, lat) points, for drawing borders."""
    with open(os.path.join(ATLAS, "countries-%s.json" % scale)) as f:
        topo = json.load(f)
    rings = []
    for poly in _polygons(topo, "countries"):
        rings.extend(poly)
    return rings


def _area(ring):
    a = 0.0
    for (x0, y0), (x1, y1) in zip(ring, ring[1:] + ring[:1]):
        a += x0 * y1 - x1 * y0
    return abs(a) / 2


def rasterise(polygons, width, height, lon0, lat0, deg_per_px, wrap=True):
    """A mode-"L" picture, 255 on land: pixel (0, 0) has its top-left corner at (lon0, lat0).

    Polygons are drawn largest first, each with its holes cut out at once, so an island in a lake
    (a smaller polygon) survives the hole of the land around it.
    """
    img = Image.new("L", (width, height), 0)
    draw = ImageDraw.Draw(img)
    span = 360.0 / deg_per_px
    shifts = (0.0, -span, span) if wrap else (0.0,)

    def px(ring, shift):
        return [((lon - lon0) / deg_per_px + shift, (lat0 - lat) / deg_per_px) for lon, lat in ring]

    for poly in sorted(polygons, key=lambda p: -_area(p[0])):
        for shift in shifts:
            if len(poly[0]) >= 3:
                draw.polygon(px(poly[0], shift), fill=255)
            for hole in poly[1:]:
                if len(hole) >= 3:
                    draw.polygon(px(hole, shift), fill=0)
    return img
