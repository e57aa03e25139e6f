"""Draws every ship type's side view and mask: data/ships/new_ships/<bildinforeferenz>.png and _m.png.

Remake with:  tools/worldgen/make.sh sideviews

Each picture is drawn from the type's length, beam, draught and drawing kind (ships.py), bow to the
right, in metres scaled to pixels: hull with its red bottom up to the loaded water line, then the
deck kit of its kind. The mask is white where the ship is (opacity in the blue byte). The rows of
the water lines are those the catalogue gives the type (ships.sideview).
"""
import os
import random
import sys

from PIL import Image, ImageDraw

import geo
import ships

OUT = os.path.join(geo.HERE, "..", "..", "data", "ships", "new_ships")
SS = 3  # supersampling

BOTTOM = (168, 48, 40)
HULLS = {"container": (44, 62, 96), "bulk": (70, 40, 36), "tanker": (40, 40, 44),
         "chemical": (52, 92, 120), "lpg": (58, 86, 60), "lng_moss": (60, 70, 90),
         "lng_membrane": (60, 70, 90), "general": (46, 52, 58), "coaster": (38, 70, 110),
         "reefer": (236, 236, 230), "liner": (30, 30, 34), "cruise": (246, 246, 244),
         "ferry": (246, 246, 244), "fastcat": (240, 240, 240), "hovercraft": (40, 40, 40),
         "ekranoplan": (150, 158, 150), "icecargo": (176, 40, 36), "carcarrier": (232, 232, 226),
         "roro": (70, 96, 130), "semisub": (210, 120, 40), "heavylift": (40, 90, 140),
         "livestock": (230, 230, 222), "submarine": (48, 52, 56)}
WHITE = (244, 244, 240)
WINDOW = (40, 56, 80)
BOX_COLOURS = [(178, 52, 44), (40, 96, 160), (214, 160, 40), (60, 130, 80), (150, 150, 150),
               (196, 96, 40), (110, 70, 140), (220, 220, 214), (40, 140, 150)]


class Canvas:
    """Metres to pixels: x from the stern, y up from the keel."""

    def __init__(self, s, v):
        self.s, self.v = s, v
        self.k = v["scale"] * SS
        self.img = Image.new("RGBA", (v["width"] * SS, v["height"] * SS), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)

    def p(self, x, y):
        return (6 * SS + x * self.k, self.v["waterline"] * SS - (y - self.s["draught"]) * self.k)

    def poly(self, pts, fill):
        self.d.polygon([self.p(x, y) for x, y in pts], fill=fill + (255,))

    def rect(self, x0, y0, x1, y1, fill):
        self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], fill)

    def ellipse(self, x0, y0, x1, y1, fill):
        (a, b), (c, d) = self.p(x0, y1), self.p(x1, y0)
        self.d.ellipse([a, b, c, d], fill=fill + (255,))

    def line(self, pts, fill, width_m):
        self.d.line([self.p(x, y) for x, y in pts], fill=fill + (255,),
                    width=max(1, int(round(width_m * self.k))))

    def windows(self, x0, x1, y, size, gap, colour=WINDOW):
        x = x0
        while x + size <= x1:
            self.rect(x, y, x + size, y + size * 0.7, colour)
            x += size + gap


def hull(c, depth, colour, bow_rise=0.0, bulb=True, transom=0.55, rake=0.07):
    s = c.s
    L, T = s["length"], s["draught"]
    stern = [(0, depth), (0, T * transom), (L * 0.05, 0)]
    bow = [(L * (1 - rake), 0), (L, depth + bow_rise)]
    outline = stern + bow + [(L * 0.8, depth), (L * 0.2, depth)]
    c.poly(outline, colour)
    # The red bottom up to the loaded water line.
    c.poly([(0, T * transom), (L * 0.05, 0), (L * (1 - rake), 0),
            (L * (1 - rake) + rake * L * T / (depth + bow_rise), T), (0, T)], BOTTOM)
    if bulb and L > 100:
        c.ellipse(L * (1 - rake) - L * 0.01, T * 0.05, L * (1 - rake) + L * 0.035, T * 0.55, BOTTOM)
    c.line([(0, depth), (L, depth + bow_rise)], (200, 200, 196), 0.4)


def bridge(c, x0, x1, y0, height, colour=WHITE, funnel=(196, 70, 40)):
    c.rect(x0, y0, x1, y0 + height, colour)
    c.rect(x0 - 1.5, y0 + height - 2.2, x1 + 2.5, y0 + height, colour)
    floors = int(height / 2.8)
    for i in range(floors):
        c.windows(x0 + 0.8, x1 - 0.5, y0 + 1.2 + i * 2.8, 1.1, 0.9)
    fx = x0 - (x1 - x0) * 0.35
    c.poly([(fx - 3, y0), (fx + 3, y0), (fx + 3.6, y0 + height + 3), (fx - 2.2, y0 + height + 3)],
           funnel)
    c.rect(fx - 2.4, y0 + height + 2, fx + 3.8, y0 + height + 3.2, (30, 30, 30))


def draw_container(c, depth):
    s = c.s
    L = s["length"]
    hull(c, depth, HULLS["container"], bow_rise=L * 0.015)
    tiers = max(2, int((ships.superstructure(s) - 2) / 2.6))
    big = s["teu"] >= 12000 and s["year"] >= 2006
    bx = L * 0.62 if big else L * 0.08
    rnd = random.Random(s["picture"])
    x = L * 0.12 if not big else L * 0.05
    while x + 6.1 < L * 0.86:
        if big and bx - 1 < x + 6.1 and x < bx + 14:
            x = bx + 14
            continue
        if not big and x < bx + 16:
            x = bx + 16
            continue
        n = tiers - (1 if x > L * 0.78 else 0)
        for t in range(n):
            c.rect(x, depth + t * 2.6, x + 6.0, depth + t * 2.6 + 2.45, rnd.choice(BOX_COLOURS))
        x += 6.2
    bridge(c, bx, bx + 12, depth, tiers * 2.6 + 4)


def draw_bulk(c, depth, cranes=False):
    s = c.s
    L = s["length"]
    hull(c, depth, HULLS[s["draw"]] if s["draw"] in HULLS else HULLS["bulk"], bow_rise=L * 0.02)
    holds = max(4, min(9, int(L / 32)))
    span = L * 0.68 / holds
    for i in range(holds):
        x = L * 0.2 + i * span
        c.rect(x + 1, depth, x + span - 2, depth + 1.8, (110, 120, 110))
        if cranes and i % 2 == 0 and i < holds - 1:
            cx = x + span - 0.5
            c.rect(cx - 0.5, depth, cx + 0.5, depth + 12, (220, 190, 60))
            c.line([(cx, depth + 11), (cx + span * 0.8, depth + 4)], (220, 190, 60), 0.5)
    bridge(c, L * 0.06, L * 0.15, depth, 9 + L / 40.0)


def draw_general(c, depth):
    s = c.s
    L = s["length"]
    hull(c, depth, HULLS[s["draw"]], bow_rise=L * 0.02, bulb=s["year"] > 1975)
    c.rect(L * 0.85, depth, L * 0.98, depth + 2.5, HULLS[s["draw"]])
    for i, x in enumerate((0.3, 0.48, 0.66, 0.82)):
        mx = L * x
        c.rect(mx - 0.4, depth, mx + 0.4, depth + 10 + L / 30.0, (200, 170, 60))
        c.line([(mx, depth + 2), (mx - L * 0.08, depth + 8)], (200, 170, 60), 0.4)
        c.rect(mx + 1, depth, mx + L * 0.12, depth + 1.6, (120, 110, 90))
    if s["teu"]:
        rnd = random.Random(s["picture"])
        x = L * 0.35
        while x < L * 0.78:
            c.rect(x, depth + 1.6, x + 6, depth + 4.0, rnd.choice(BOX_COLOURS))
            x += L * 0.18
    if s["draw"] == "icecargo":
        c.poly([(L * 0.9, s["draught"] * 0.4), (L, depth), (L * 1.0, s["draught"] * 1.2)],
               HULLS["icecargo"])
    bridge(c, L * 0.08, L * 0.2, depth, 8 + L / 40.0)


def draw_tanker(c, depth):
    s = c.s
    L = s["length"]
    hull(c, depth, HULLS[s["draw"]], bow_rise=L * 0.015)
    c.line([(L * 0.18, depth + 1.5), (L * 0.92, depth + 1.5)], (200, 200, 190), 0.5)
    for i in range(int(L / 12)):
        x = L * 0.2 + i * 12
        if x < L * 0.9:
            c.line([(x, depth), (x, depth + 1.5)], (200, 200, 190), 0.3)
    c.rect(L * 0.48, depth, L * 0.5, depth + 6, (220, 190, 60))
    if s["draw"] == "lpg":
        for i in range(3):
            x = L * (0.25 + i * 0.22)
            c.ellipse(x, depth - 3, x + L * 0.16, depth + 5, (200, 206, 196))
    if s["draw"] == "lng_moss":
        r = min(L * 0.085, 19)
        for i in range(4):
            x = L * 0.2 + i * r * 2.1
            c.rect(x, depth, x + 2 * r, depth + r * 0.4, (210, 210, 204))
            c.ellipse(x, depth - r * 0.6, x + 2 * r, depth + r * 1.4, (226, 226, 220))
    if s["draw"] == "lng_membrane":
        c.rect(L * 0.17, depth, L * 0.9, depth + 5, HULLS["lng_membrane"])
        c.line([(L * 0.17, depth + 5), (L * 0.9, depth + 5)], (200, 200, 196), 0.5)
    bridge(c, L * 0.05, L * 0.13, depth, 9 + L / 40.0,
           funnel=(230, 230, 226) if s["draw"] == "chemical" else (40, 40, 40))


def draw_passenger(c, depth):
    s = c.s
    L = s["length"]
    liner = s["draw"] == "liner"
    hull(c, depth, HULLS[s["draw"]], bow_rise=L * 0.01, rake=0.1)
    decks = int((ships.superstructure(s) - 3) / 2.9)
    band = (30, 80, 150) if s["draw"] == "ferry" else (200, 200, 196)
    if not liner:
        c.rect(0, depth - 1.5, L * 0.95, depth - 0.7, band)
    c.windows(L * 0.08, L * 0.9, depth - 3.2, 0.9, 1.6)
    for i in range(decks):
        x0 = L * (0.05 + 0.012 * i)
        x1 = L * (0.84 - 0.03 * max(0, i - decks + 4))
        y = depth + i * 2.9
        c.rect(x0, y, x1, y + 2.9, WHITE)
        c.windows(x0 + 1, x1 - 1, y + 1.0, 1.2, 0.8 if s["draw"] == "cruise" else 1.4)
        if i == 2 and s["draw"] in ("cruise", "liner"):
            x = x0 + 4
            while x < x1 - 10:
                c.rect(x, y + 0.3, x + 5, y + 2.2, (236, 110, 30))
                x += 12
    top = depth + decks * 2.9
    c.rect(L * 0.7, top, L * 0.78, top + 2.5, WHITE)
    c.windows(L * 0.705, L * 0.775, top + 0.8, 1.0, 0.6)
    funnels = 2 if liner and s["year"] < 1970 else 1
    for f in range(funnels):
        fx = L * (0.38 + 0.16 * f) if liner else L * 0.22
        colour = (200, 40, 30) if liner else (30, 80, 150)
        c.poly([(fx, top), (fx + L * 0.06, top), (fx + L * 0.055, top + 8), (fx + L * 0.01, top + 8)],
               colour)
        c.rect(fx + L * 0.008, top + 6.5, fx + L * 0.056, top + 8, (30, 30, 30))
    if s["draw"] == "ferry":
        c.rect(L * 0.9, depth * 0.35, L * 0.93, depth * 0.8, (120, 120, 120))


def draw_fastcat(c, depth):
    s = c.s
    L = s["length"]
    T = s["draught"]
    c.poly([(0, T * 0.6), (L * 0.02, 0), (L * 0.8, 0), (L, depth * 0.7), (L, depth), (0, depth)],
           HULLS["fastcat"])
    c.poly([(0, T * 0.6), (L * 0.02, 0), (L * 0.8, 0), (L * 0.8 + 0.2 * L * T / (depth * 0.7), T),
            (0, T)], BOTTOM)
    c.rect(0, depth * 0.6, L, depth * 0.68, (30, 80, 150))
    c.poly([(L * 0.08, depth), (L * 0.78, depth), (L * 0.9, depth + 4), (L * 0.75, depth + 7),
            (L * 0.15, depth + 7)], WHITE)
    c.windows(L * 0.18, L * 0.8, depth + 2.2, 1.4, 0.6)


def draw_hovercraft(c, depth):
    s = c.s
    L = s["length"]
    c.poly([(L * 0.02, 0), (L * 0.98, 0), (L, 2.5), (0, 2.5)], (30, 30, 30))
    c.rect(0, 2.5, L, 3.5, (200, 60, 40))
    c.poly([(L * 0.05, 3.5), (L * 0.97, 3.5), (L * 0.93, 7.5), (L * 0.1, 7.5)], WHITE)
    c.windows(L * 0.12, L * 0.9, 5.2, 0.8, 0.5)
    for x in (0.25, 0.6):
        c.rect(L * x, 7.5, L * x + 0.8, 10.5, (120, 120, 120))
        c.ellipse(L * x - 2.2, 8.5, L * x + 3.0, 12.5, (90, 90, 90))
    c.rect(L * 0.02, 7.5, L * 0.12, 11.5, (200, 60, 40))


def draw_ekranoplan(c, depth):
    s = c.s
    L = s["length"]
    body = (150, 158, 150)
    c.poly([(0, 1.2), (L * 0.85, 0.3), (L, 2.5), (L * 0.98, 5.5), (L * 0.6, 6.2), (L * 0.1, 5.8),
            (0, 4.5)], body)
    c.rect(L * 0.15, 0, L * 0.55, 1.2, (110, 116, 110))
    c.poly([(L * 0.35, 2.0), (L * 0.65, 2.0), (L * 0.62, 3.0), (L * 0.35, 2.8)], (120, 128, 120))
    c.poly([(0, 4.5), (L * 0.12, 5.5), (L * 0.1, 15.5), (L * 0.02, 15.5)], body)
    c.rect(0, 15, L * 0.22, 16.3, body)
    c.ellipse(L * 0.05, 12.5, L * 0.2, 15.0, (90, 96, 90))
    c.rect(L * 0.86, 4.0, L * 0.95, 5.2, (60, 66, 60))
    c.windows(L * 0.3, L * 0.85, 4.0, 0.7, 1.2)
    c.d.rectangle([0, 0, 0, 0])


def draw_carcarrier(c, depth):
    s = c.s
    L = s["length"]
    colour = HULLS[s["draw"]]
    hull(c, depth, colour, bulb=True, rake=0.06)
    c.poly([(L * 0.9, depth), (L, depth), (L, depth + 1), (L * 0.92, depth + 3)], colour)
    c.rect(0, depth * 0.55, L * 0.96, depth * 0.6, (30, 80, 150))
    bridge_x = L * 0.82 if s["draw"] == "carcarrier" else L * 0.78
    c.rect(bridge_x, depth, bridge_x + L * 0.1, depth + 4, WHITE)
    c.windows(bridge_x + 1, bridge_x + L * 0.1 - 1, depth + 1.5, 1.2, 0.6)
    c.rect(L * 0.05, depth, L * 0.09, depth + 5, (30, 80, 150))
    c.poly([(0, s["draught"] + 1), (-L * 0.02, s["draught"] + 4), (0, depth * 0.5)], (120, 120, 120))


def draw_semisub(c, depth):
    s = c.s
    L = s["length"]
    hull(c, depth, HULLS["semisub"], bulb=False)
    c.rect(L * 0.84, depth, L * 0.97, depth + 14, WHITE)
    c.windows(L * 0.85, L * 0.96, depth + 4, 1.2, 0.7)
    c.rect(L * 0.02, depth, L * 0.07, depth + 9, HULLS["semisub"])
    c.rect(L * 0.3, depth, L * 0.7, depth + 10, (110, 118, 126))
    c.rect(L * 0.34, depth + 10, L * 0.66, depth + 13, (140, 146, 150))


def draw_heavylift(c, depth):
    s = c.s
    L = s["length"]
    hull(c, depth, HULLS["heavylift"])
    c.rect(L * 0.82, depth, L * 0.96, depth + 13, WHITE)
    c.windows(L * 0.83, L * 0.95, depth + 3, 1.2, 0.7)
    for x in (0.35, 0.6):
        cx = L * x
        c.rect(cx - 1.5, depth, cx + 1.5, depth + 8, (60, 60, 60))
        c.line([(cx, depth + 8), (cx - L * 0.18, depth + 26)], (230, 200, 40), 1.4)
    c.rect(L * 0.4, depth, L * 0.55, depth + 5, (170, 170, 170))


def draw_livestock(c, depth):
    s = c.s
    L = s["length"]
    hull(c, depth, HULLS["general"])
    c.rect(L * 0.1, depth, L * 0.85, depth + 11, HULLS["livestock"])
    for row in range(4):
        c.windows(L * 0.12, L * 0.84, depth + 1 + row * 2.6, 1.0, 0.7, (120, 110, 90))
    bridge(c, L * 0.02, L * 0.1, depth + 11, 6)


def draw_submarine(c, depth):
    s = c.s
    L = s["length"]
    B, T = s["beam"], s["draught"]
    colour = HULLS["submarine"]
    c.ellipse(0, 0, L, B, colour)
    c.rect(L * 0.1, 0, L * 0.9, B, colour)
    c.ellipse(L * 0.0, 0, L * 0.22, B, colour)
    c.ellipse(L * 0.78, 0, L, B, colour)
    c.poly([(L * 0.6, B - 1), (L * 0.72, B - 1), (L * 0.71, B + 7), (L * 0.63, B + 7)], colour)
    c.poly([(0, B * 0.4), (L * 0.04, B * 0.5), (L * 0.02, B + 3), (0, B + 3)], colour)
    c.line([(L * 0.05, B * 0.5), (L * 0.95, B * 0.5)], (70, 74, 78), 0.4)


DRAW = {"container": draw_container, "bulk": draw_bulk, "tanker": draw_tanker,
        "chemical": draw_tanker, "lpg": draw_tanker, "lng_moss": draw_tanker,
        "lng_membrane": draw_tanker, "general": draw_general, "coaster": draw_general,
        "icecargo": draw_general, "reefer": lambda c, d: draw_bulk(c, d, cranes=True),
        "liner": draw_passenger, "cruise": draw_passenger, "ferry": draw_passenger,
        "fastcat": draw_fastcat, "hovercraft": draw_hovercraft, "ekranoplan": draw_ekranoplan,
        "carcarrier": draw_carcarrier, "roro": draw_carcarrier, "semisub": draw_semisub,
        "heavylift": draw_heavylift, "livestock": draw_livestock, "submarine": draw_submarine}


def draw(s):
    v = ships.sideview(s)
    c = Canvas(s, v)
    DRAW[s["draw"]](c, v["depth"])
    img = c.img.resize((v["width"], v["height"]), Image.LANCZOS)
    alpha = img.split()[3]
    picture = Image.new("RGB", img.size, (0, 0, 0))
    picture.paste(img.convert("RGB"), mask=alpha)
    mask = Image.merge("RGB", (alpha, alpha, alpha))
    return picture, mask


def main():
    os.makedirs(OUT, exist_ok=True)
    for s in ships.ships():
        picture, mask = draw(s)
        picture.save(os.path.join(OUT, s["picture"] + ".png"), optimize=True)
        mask.save(os.path.join(OUT, s["picture"] + "_m.png"), optimize=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
