"""Draws the world map's symbol sheet data/images/mapcont1.png and its mask mapcont1msk.png.

Remake with:  tools/worldgen/make.sh symbols

Ship symbols are top views with the bow up (the map turns them to the heading), drawn in greys:
the map tints them by their red byte in a company's colour, or shows them as they are. Places and
sizes follow the map's table: ships in a row from (0, 0), the harbour mark at (42, 100), storms of
strength 8 to 12 small at (25 x s, 153) and large at (50 x s, 121).
"""
import math
import os
import sys

from PIL import Image, ImageDraw

import geo

OUT = os.path.join(geo.HERE, "..", "..", "data", "images")
SS = 4
# category: x, y, width, height, kind
SHIPS = {1: (0, 0, 19, 114, "container"), 2: (19, 0, 17, 116, "liner"),
         3: (36, 0, 17, 85, "cargo"), 4: (53, 0, 19, 121, "tanker"), 5: (72, 0, 19, 106, "tanker"),
         6: (91, 0, 19, 100, "gas"), 7: (110, 0, 22, 100, "submarine"),
         8: (142, 0, 66, 110, "surface")}
HULL, DECK, DARK, LIGHT = (214, 214, 214), (170, 170, 170), (96, 96, 96), (246, 246, 246)


def hull_shape(w, h):
    """Bow up: a pointed bow, straight sides, a flat stern."""
    bow = h * 0.18
    pts = [(w / 2, 0)]
    for i in range(1, 9):
        t = i / 8.0
        pts.append((w / 2 + (w / 2 - 0.5) * math.sin(t * math.pi / 2), bow * (1 - math.cos(t * math.pi / 2)) ** 0.7))
    pts += [(w - 0.5, h - 1), (0.5, h - 1)]
    for i in range(8, 0, -1):
        t = i / 8.0
        pts.append((w / 2 - (w / 2 - 0.5) * math.sin(t * math.pi / 2), bow * (1 - math.cos(t * math.pi / 2)) ** 0.7))
    return pts


def ship(kind, w, h):
    img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    S = lambda pts: [(x * SS, y * SS) for x, y in pts]
    R = lambda x0, y0, x1, y1, c: d.rectangle([x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1], fill=c + (255,))
    if kind == "surface":
        d.polygon(S([(w / 2, 0), (w / 2 + 4, 8), (w / 2 + 4, h - 8), (w / 2 - 4, h - 8), (w / 2 - 4, 8)]),
                  fill=HULL + (255,))
        d.polygon(S([(w / 2 - 3, h * 0.35), (0, h * 0.55), (0, h * 0.62), (w / 2 - 3, h * 0.58),
                     (w / 2 + 3, h * 0.58), (w, h * 0.62), (w, h * 0.55), (w / 2 + 3, h * 0.35)]),
                  fill=DECK + (255,))
        d.polygon(S([(w / 2 - 3, h - 14), (w / 2 - 16, h - 4), (w / 2 + 16, h - 4), (w / 2 + 3, h - 14)]),
                  fill=DECK + (255,))
        R(w / 2 - 2, 10, w / 2 + 2, 30, DARK)
    elif kind == "submarine":
        d.ellipse(S([(3, 0), (w - 3, h - 1)]), fill=HULL + (255,))
        d.polygon(S([(3, h - 12), (0, h - 4), (w, h - 4), (w - 3, h - 12)]), fill=DECK + (255,))
        R(w / 2 - 3, h * 0.3, w / 2 + 3, h * 0.45, DARK)
    else:
        d.polygon(S(hull_shape(w, h)), fill=HULL + (255,))
        if kind == "container":
            for y in range(int(h * 0.2), int(h * 0.8), 7):
                R(3, y, w - 3, y + 6, DECK)
            R(2, h * 0.82, w - 2, h * 0.9, LIGHT)
        elif kind == "liner":
            R(3, h * 0.2, w - 3, h * 0.85, LIGHT)
            R(w / 2 - 3, h * 0.45, w / 2 + 3, h * 0.55, DARK)
        elif kind == "cargo":
            for y in range(int(h * 0.22), int(h * 0.72), 12):
                R(4, y, w - 4, y + 9, DECK)
            R(2, h * 0.76, w - 2, h * 0.9, LIGHT)
        elif kind == "tanker":
            d.line(S([(w / 2, h * 0.18), (w / 2, h * 0.82)]), fill=DARK + (255,), width=SS)
            R(2, h * 0.84, w - 2, h * 0.93, LIGHT)
        elif kind == "gas":
            for y in range(int(h * 0.2), int(h * 0.75), 14):
                d.ellipse(S([(2, y), (w - 2, y + 12)]), fill=LIGHT + (255,), outline=DARK + (255,))
            R(2, h * 0.84, w - 2, h * 0.93, LIGHT)
    if kind not in ("surface", "submarine"):
        d.polygon(S(hull_shape(w, h)), outline=DARK + (255,))
    return img.resize((w, h), Image.LANCZOS)


def storm(w, h, strength):
    img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    heat = (strength - 8) / 4.0
    colour = (int(230 + 20 * heat), int(210 - 170 * heat), int(60 - 40 * heat), 235)
    cx, cy = w * SS / 2, h * SS / 2
    for arm in range(2):
        pts = []
        for i in range(40):
            t = i / 39.0
            a = arm * math.pi + t * 2.6
            r = (0.15 + 0.85 * t)
            pts.append((cx + math.cos(a) * r * cx, cy + math.sin(a) * r * cy))
        d.line(pts, fill=colour, width=max(SS, int(SS * h / 10)))
    d.ellipse([cx - cy * 0.3, cy - cy * 0.3, cx + cy * 0.3, cy + cy * 0.3], fill=colour)
    return img.resize((w, h), Image.LANCZOS)


def main():
    sheet = Image.new("RGBA", (650, 170), (0, 0, 0, 0))
    for x, y, w, h, kind in SHIPS.values():
        sheet.alpha_composite(ship(kind, w, h), (x, y))
    mark = Image.new("RGBA", (3, 3), (200, 30, 30, 255))
    mark.putpixel((1, 1), (255, 240, 200, 255))
    sheet.alpha_composite(mark, (42, 100))
    for s in range(8, 13):
        sheet.alpha_composite(storm(24, 16, s), (25 * s, 153))
        sheet.alpha_composite(storm(49, 30, s), (50 * s, 121))
    alpha = sheet.split()[3]
    picture = Image.new("RGB", sheet.size, (0, 0, 0))
    picture.paste(sheet.convert("RGB"), mask=alpha)
    picture.save(os.path.join(OUT, "mapcont1.png"), optimize=True)
    Image.merge("RGB", (alpha, alpha, alpha)).save(os.path.join(OUT, "mapcont1msk.png"), optimize=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
