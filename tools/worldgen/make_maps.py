"""Draws the world texture data/images/map3.jpg and the harbour maps data/harbors/maps/map<N>.png, nomaps.png.

Remake with:  tools/worldgen/make.sh maps

One calm style for all: soft blue sea that lightens toward the coast, land tinted by latitude
(green tropics, dry subtropics, temperate green, pale polar ice), thin coast and border lines.
map3.jpg is 2880 x 1440, equirectangular with row 0 at 90 N and column 0 at 180 W: four texels to
each pixel of the level-0 map, so the map's largest zoom shows it one to one.
Harbour maps are 480 x 280 charts of a harbour's surroundings, N = catalogue index + 1.
"""
import math
import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

import geo
import harbours
import waters

DATA = os.path.join(geo.HERE, "..", "..", "data")
SEA_DEEP = np.array([52, 96, 140], dtype=np.float32)
SEA_COAST = np.array([118, 162, 196], dtype=np.float32)
COAST = (84, 92, 80)
BORDER = (150, 128, 104)
MARK_FILL = (200, 40, 30)   # the harbour's own mark; the game's tests look for exactly these colours
MARK_RING = (255, 255, 255)
CHART_COLOURS = 128
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# Land colour by latitude: (latitude, colour), blended between the stops.
LAND_STOPS = [(-90, (236, 238, 240)), (-62, (232, 234, 236)), (-55, (170, 178, 150)),
              (-40, (164, 178, 124)), (-28, (210, 192, 146)), (-15, (150, 172, 112)),
              (0, (126, 160, 100)), (12, (150, 170, 110)), (22, (216, 196, 148)),
              (32, (206, 190, 146)), (42, (162, 176, 122)), (55, (146, 164, 116)),
              (66, (186, 190, 168)), (74, (232, 234, 236)), (90, (240, 242, 244))]


def land_colours(lats):
    out = np.zeros((len(lats), 3), dtype=np.float32)
    for i in range(3):
        out[:, i] = np.interp(lats, [a for a, _ in LAND_STOPS], [c[i] for _, c in LAND_STOPS])
    return out


def style(land, lats):
    """Colours for a land share picture (0..1 floats, rows of the given latitudes)."""
    h, w = land.shape
    img = Image.fromarray((land * 255).astype(np.uint8), "L")
    near = np.asarray(img.filter(ImageFilter.GaussianBlur(max(2, w / 300.0))),
                      dtype=np.float32) / 255.0
    coast_glow = np.clip(near * 2.2, 0, 1)[:, :, None]
    sea = SEA_DEEP * (1 - coast_glow) + SEA_COAST * coast_glow
    inland = np.asarray(img.filter(ImageFilter.GaussianBlur(max(3, w / 160.0))),
                        dtype=np.float32)[:, :, None] / 255.0
    ground = land_colours(lats)[:, None, :] * (1.0 - 0.08 * inland)
    a = land[:, :, None]
    rgb = sea * (1 - a) + ground * a
    return Image.fromarray(np.clip(rgb, 0, 255).astype(np.uint8), "RGB")


def draw_lines(img, rings, to_px, colour, width, bbox=None):
    d = ImageDraw.Draw(img, "RGBA")
    for ring in rings:
        if bbox and not _overlaps(ring, bbox):
            continue
        pts = [to_px(lon, lat) for lon, lat in ring]
        d.line(pts, fill=colour, width=width)


def _bounds(ring):
    lons = [p[0] for p in ring]
    lats = [p[1] for p in ring]
    return min(lons), min(lats), max(lons), max(lats)


def _overlaps(ring, bbox):
    w, s, e, n = _bounds(ring)
    return not (e < bbox[0] or w > bbox[2] or n < bbox[1] or s > bbox[3])


def lake_polygons():
    return [[ring] for ring in waters.LAKES.values()]


def world_texture(polys):
    W, H, SUP = 2880, 1440, 2
    deg = 360.0 / (W * SUP)
    big = geo.rasterise(polys, W * SUP, H * SUP, -180.0, 90.0, deg)
    d = ImageDraw.Draw(big)
    for ring in waters.LAKES.values():
        d.polygon([((lon + 180) / deg, (90 - lat) / deg) for lon, lat in ring], fill=0)
    land = np.asarray(big.resize((W, H), Image.BOX), dtype=np.float32) / 255.0
    lats = 90 - (np.arange(H) + 0.5) * 180.0 / H
    img = style(land, lats)
    px = lambda lon, lat: ((lon + 180) * W / 360.0, (90 - lat) * H / 180.0)
    d = ImageDraw.Draw(img, "RGBA")
    for lon in range(-180, 181, 30):
        d.line([px(lon, 90), px(lon, -90)], fill=(255, 255, 255, 22), width=1)
    for lat in range(-60, 61, 30):
        d.line([px(-180, lat), px(180, lat)], fill=(255, 255, 255, 22), width=1)
    borders = geo.country_rings("50m")
    for shift in (-360, 0, 360):
        draw_lines(img, [[(lon + shift, lat) for lon, lat in r] for r in borders], px,
                   BORDER + (150,), 1)
        draw_lines(img, [[(lon + shift, lat) for lon, lat in p[0]] for p in polys
                         if len(p[0]) > 20], px, COAST + (120,), 1)
    return img


def harbour_view(h):
    """Degrees shown around a harbour: 2.4 of longitude, latitude in proportion."""
    span_lon = 2.4
    ppd = 480 / span_lon
    ppd_lat = ppd / math.cos(math.radians(h["lat"]))
    span_lat = 280 / ppd_lat
    return (h["lon"] - span_lon / 2, h["lat"] - span_lat / 2, h["lon"] + span_lon / 2,
            h["lat"] + span_lat / 2), ppd, ppd_lat


def harbour_map(h, polys, bounds, all_harbours, fonts):
    bbox, ppd, ppd_lat = harbour_view(h)
    SUP = 3
    w, hgt = 480 * SUP, 280 * SUP
    img = Image.new("L", (w, hgt), 0)
    d = ImageDraw.Draw(img)
    to_fine = lambda lon, lat: ((lon - bbox[0]) * ppd * SUP, (bbox[3] - lat) * ppd_lat * SUP)
    near = []
    for poly, b in zip(polys, bounds):
        for shift in (-360, 0, 360):
            if b[2] + shift < bbox[0] or b[0] + shift > bbox[2] or b[3] < bbox[1] or b[1] > bbox[3]:
                continue
            rings = [[(lon + shift, lat) for lon, lat in ring] for ring in poly]
            near.append(rings)
            d.polygon([to_fine(*p) for p in rings[0]], fill=255)
            for hole in rings[1:]:
                d.polygon([to_fine(*p) for p in hole], fill=0)
    for ring in waters.LAKES.values():
        if _overlaps(ring, bbox):
            d.polygon([to_fine(*p) for p in ring], fill=0)
    land = np.asarray(img.resize((480, 280), Image.BOX), dtype=np.float32) / 255.0
    lats = bbox[3] - (np.arange(280) + 0.5) / ppd_lat
    chart = style(land, lats)
    px = lambda lon, lat: ((lon - bbox[0]) * ppd, (bbox[3] - lat) * ppd_lat)
    draw_lines(chart, [p[0] for p in near], px, COAST + (170,), 1)
    cd = ImageDraw.Draw(chart, "RGBA")
    _grid(cd, bbox, px)
    others = []
    for other in all_harbours:
        if other is h:
            continue
        x, y = px(other["lon"], other["lat"])
        if 0 <= x < 480 and 0 <= y < 280:
            x, y = _at_water(land, x, y)
            cd.ellipse([x - 3, y - 3, x + 3, y + 3], fill=(255, 255, 255, 230), outline=(60, 60, 60))
            others.append((x, y, other["name"]))
    for x, y, name in others:
        cd.text((x + 6, y - 7), name, font=fonts[0], fill=(40, 40, 40))
    _title(cd, h["name"], "%s, %s" % (h["land"], h["continent"]), fonts)
    _scale_bar(cd, h, ppd, fonts[0])
    _north(cd)
    cd.rectangle([0, 0, 479, 279], outline=(60, 70, 80))
    chart = chart.quantize(CHART_COLOURS - 2, method=Image.MEDIANCUT, dither=Image.NONE)
    # The harbour's mark keeps its own two colours, so it reads (and can be found) on every chart.
    palette = chart.getpalette()[:3 * (CHART_COLOURS - 2)] + list(MARK_FILL) + list(MARK_RING)
    chart.putpalette(palette)
    x, y = _at_water(land, *px(h["lon"], h["lat"]))
    ImageDraw.Draw(chart).ellipse([x - 6, y - 6, x + 6, y + 6], fill=CHART_COLOURS - 2,
                                  outline=CHART_COLOURS - 1, width=2)
    return chart


def _at_water(land, x, y):
    """Where a harbour's mark goes: its own place when that is water or coast, else the nearest water pixel.
    Catalogue positions are the towns, and some lie up rivers too narrow for the coastline data (Savannah,
    Riga): on the chart their marks would stand inland."""
    col = min(max(int(x), 0), land.shape[1] - 1)
    row = min(max(int(y), 0), land.shape[0] - 1)
    if land[row, col] < 0.5:
        return x, y
    rows, cols = np.nonzero(land < 0.5)
    if len(rows) == 0:
        return x, y
    nearest = int(np.argmin((cols + 0.5 - x) ** 2 + (rows + 0.5 - y) ** 2))
    return cols[nearest] + 0.5, rows[nearest] + 0.5


def _grid(cd, bbox, px):
    step = 0.5
    lon = math.ceil(bbox[0] / step) * step
    while lon < bbox[2]:
        cd.line([px(lon, bbox[1]), px(lon, bbox[3])], fill=(255, 255, 255, 40))
        lon += step
    lat = math.ceil(bbox[1] / step) * step
    while lat < bbox[3]:
        cd.line([px(bbox[0], lat), px(bbox[2], lat)], fill=(255, 255, 255, 40))
        lat += step


def _title(cd, name, sub, fonts):
    cd.rectangle([8, 8, 16 + max(cd.textlength(name, font=fonts[1]), cd.textlength(sub, font=fonts[0])),
                  50], fill=(255, 255, 255, 200), outline=(60, 70, 80))
    cd.text((12, 10), name, font=fonts[1], fill=(20, 30, 40))
    cd.text((12, 33), sub, font=fonts[0], fill=(60, 60, 60))


def _scale_bar(cd, h, ppd, font):
    nm_per_px = 60.0 * math.cos(math.radians(h["lat"])) / ppd
    length_nm = 20 if nm_per_px * 120 > 25 else 10
    length_px = length_nm / nm_per_px
    x0, y0 = 470 - length_px, 262
    cd.rectangle([x0 - 6, y0 - 16, 476, 274], fill=(255, 255, 255, 180))
    cd.line([(x0, y0), (470, y0)], fill=(30, 30, 30), width=3)
    cd.line([(x0, y0 - 4), (x0, y0 + 4)], fill=(30, 30, 30), width=1)
    cd.line([(470, y0 - 4), (470, y0 + 4)], fill=(30, 30, 30), width=1)
    cd.text((x0, y0 - 15), "%d nm" % length_nm, font=font, fill=(30, 30, 30))


def _north(cd):
    x, y = 458, 30
    cd.polygon([(x, y - 16), (x - 7, y + 6), (x, y + 1), (x + 7, y + 6)], fill=(30, 30, 30, 220))
    cd.text((x - 4, y + 7), "N", font=ImageFont.truetype(FONT_BOLD, 11), fill=(30, 30, 30))


def no_map(fonts):
    """The chart shown for a harbour without a map: plain sea, grid and compass, and a pale strip along
    the bottom where the game writes the harbour's name in black (its text box: 460 x 34 at 20, 242)."""
    land = np.zeros((280, 480), dtype=np.float32)
    chart = style(land, np.full(280, 45.0))
    cd = ImageDraw.Draw(chart, "RGBA")
    for x in range(0, 480, 40):
        cd.line([(x, 0), (x, 279)], fill=(255, 255, 255, 40))
    for y in range(0, 280, 40):
        cd.line([(0, y), (479, y)], fill=(255, 255, 255, 40))
    cx, cy, r = 400, 132, 50
    cd.ellipse([cx - r, cy - r, cx + r, cy + r], outline=(255, 255, 255, 120), width=2)
    for a in range(0, 360, 45):
        rad = math.radians(a)
        k = 1.0 if a % 90 == 0 else 0.6
        cd.line([(cx, cy), (cx + math.sin(rad) * r * k, cy - math.cos(rad) * r * k)],
                fill=(255, 255, 255, 120), width=2 if a % 90 == 0 else 1)
    cd.text((cx - 5, cy - r - 18), "N", font=fonts[1], fill=(255, 255, 255, 160))
    cd.rectangle([20, 24, 460, 222], fill=(255, 255, 255, 60))
    cd.rectangle([0, 236, 479, 279], fill=(236, 238, 240, 255))
    cd.line([(0, 236), (479, 236)], fill=(60, 70, 80))
    cd.rectangle([0, 0, 479, 279], outline=(60, 70, 80))
    return chart


def main():
    polys = geo.land_polygons("10m")
    out = os.path.join(DATA, "images")
    os.makedirs(out, exist_ok=True)
    world_texture(polys).save(os.path.join(out, "map3.jpg"), quality=88, optimize=True)
    fonts = (ImageFont.truetype(FONT, 11), ImageFont.truetype(FONT_BOLD, 17))
    maps = os.path.join(DATA, "harbors", "maps")
    os.makedirs(maps, exist_ok=True)
    bounds = [_bounds(p[0]) for p in polys]
    rows = harbours.harbours()
    for i, h in enumerate(rows):
        harbour_map(h, polys, bounds, rows, fonts).save(os.path.join(maps, "map%d.png" % (i + 1)), optimize=True)
    no_map(fonts).quantize(64, method=Image.MEDIANCUT, dither=Image.NONE).save(
        os.path.join(maps, "nomaps.png"), optimize=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
