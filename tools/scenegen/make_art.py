"""Draws the 2D manoeuvre simulator's pictures that its scenes and their placement use, into data/harbors/sim2d/:

- landparts1.jpg: the land atlas, 3072 x 1024. Eight textures (tile column, row): concrete (0, 0), grass (1, 0),
  ground (2, 0), gravel (3, 0), reef (0, 1), sand (1, 1), mud (2, 1), ice (3, 1); each tile covers 512 x 512 scene
  units and repeats seamlessly. At zoom 1 the tiles are 512 pixels from (0, 0); the same textures made smaller
  for zoom 2 (256 px from (2048, 0)), 4 (128 px from (2048, 512)), 8 (64 px from (2048, 768)), 16 (32 px from
  (2048, 896)) and 32 (16 px from (2048, 960)).
- anlegestellen.png: the berth fittings at the areas the simulator cuts: mobile harbour cranes (120 x 63 at
  (238, 66) and 145 x 63 at (226, 137)), a passenger terminal with its gangway (92 x 200 at (428, 0)), a small
  gangway (41 x 13 at (542, 2)), loading arms (64 x 111 at (621, 43)), a ramp (9 x 55 at (546, 25)).
- cranallnorm.png: the container crane in five frames of 256 x 64 stacked downwards, from boom down over the
  ship (0) to boom raised (4).
- rettinsel.png: the life raft, 12 x 12.
- ships/ferry1.png (the movers' default, 100 x 23), ships/tug1.png, ships/launch1.png, ships/truck1.png: the
  movers the scenes name.
- ships/liner1.png, container1.png, cargo1.png, tanker1.png, tankergas1.png, submarine1.png, surface.png: the
  generic top view of each ship kind, 80 x 480; the simulator stretches them to the ship's beam and length.
- kollision.png: the collision marker, 40 x 40.
Every sprite has its mask "<name>_m.png" (white opaque, black clear). Top views point their bow up (-y); a
sprite's x axis lies across its way. Berth sprites lie with their land side to the right (+x): the simulator
turns +x away from the quay.

Remake with:  /usr/bin/python3 tools/scenegen/make_art.py   (Debian's python3-pil and python3-numpy)
"""
import math
import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "data", "harbors", "sim2d")
SS = 4  # supersampling of the drawn sprites


def periodic_noise(size, rng, octaves=((4, 1.0), (8, 0.5), (16, 0.3), (32, 0.18), (64, 0.1))):
    """Noise that repeats every `size` pixels both ways, -1..1."""
    y, x = np.mgrid[0:size, 0:size].astype(np.float64) / size
    total = np.zeros((size, size))
    for freq, amp in octaves:
        for _ in range(6):
            fx, fy = rng.integers(-freq, freq + 1, 2)
            if fx == 0 and fy == 0:
                continue
            total += amp * np.cos(2 * math.pi * (fx * x + fy * y) + rng.uniform(0, 2 * math.pi))
    return total / np.abs(total).max()


def texture(kind, rng, size=512):
    n = periodic_noise(size, rng)
    fine = periodic_noise(size, rng, ((96, 1.0), (128, 0.8), (160, 0.6)))
    def mix(a, b, t):
        return np.array(a) * (1 - t[..., None]) + np.array(b) * t[..., None]
    t = (n + 1) / 2
    if kind == "concrete":
        img = mix((150, 150, 146), (170, 168, 162), t) + fine[..., None] * 6
        yy, xx = np.mgrid[0:size, 0:size]
        img[(xx % 64 < 2) | (yy % 64 < 2)] -= 18  # slab joints
    elif kind == "grass":
        img = mix((78, 112, 62), (112, 142, 80), t) + fine[..., None] * 10
    elif kind == "ground":
        img = mix((150, 142, 118), (182, 172, 146), t) + fine[..., None] * 9
    elif kind == "gravel":
        img = mix((128, 124, 116), (160, 156, 146), t) + fine[..., None] * 20
    elif kind == "reef":
        img = mix((88, 116, 104), (150, 128, 86), np.clip(t * 1.6 - 0.3, 0, 1)) + fine[..., None] * 16
    elif kind == "sand":
        img = mix((206, 186, 140), (228, 212, 168), t) + fine[..., None] * 7
    elif kind == "mud":
        img = mix((96, 88, 70), (124, 112, 88), t) + fine[..., None] * 8
    else:  # ice
        img = mix((214, 226, 236), (244, 248, 252), t) + fine[..., None] * 5
        cracks = np.abs(periodic_noise(size, rng, ((6, 1.0), (12, 0.5)))) < 0.03
        img[cracks] = (150, 176, 200)
    return Image.fromarray(np.clip(img, 0, 255).astype(np.uint8), "RGB")


def land_atlas():
    rng = np.random.default_rng(20210331)
    order = [["concrete", "grass", "ground", "gravel"], ["reef", "sand", "mud", "ice"]]
    atlas = Image.new("RGB", (3072, 1024), (0, 0, 0))
    tiers = [(256, 2048, 0), (128, 2048, 512), (64, 2048, 768), (32, 2048, 896), (16, 2048, 960)]
    for row, kinds in enumerate(order):
        for col, kind in enumerate(kinds):
            tile = texture(kind, rng)
            atlas.paste(tile, (col * 512, row * 512))
            for size, bx, by in tiers:
                small = tile.resize((size, size), Image.BOX)
                atlas.paste(small, (bx + col * size, by + row * size))
    return atlas


class Sprite:
    """A sprite drawn at SS times its size, with its mask."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.img = Image.new("RGB", (w * SS, h * SS), (0, 0, 0))
        self.mask = Image.new("L", (w * SS, h * SS), 0)
        self.d = ImageDraw.Draw(self.img)
        self.m = ImageDraw.Draw(self.mask)

    def s(self, pts):
        return [(x * SS, y * SS) for x, y in pts]

    def poly(self, pts, colour, outline=None):
        self.d.polygon(self.s(pts), fill=colour, outline=outline)
        self.m.polygon(self.s(pts), fill=255)

    def rect(self, x0, y0, x1, y1, colour):
        self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], colour)

    def ellipse(self, x0, y0, x1, y1, colour):
        self.d.ellipse([x0 * SS, y0 * SS, x1 * SS, y1 * SS], fill=colour)
        self.m.ellipse([x0 * SS, y0 * SS, x1 * SS, y1 * SS], fill=255)

    def line(self, pts, colour, width):
        self.d.line(self.s(pts), fill=colour, width=int(width * SS))
        self.m.line(self.s(pts), fill=255, width=int(width * SS))

    def done(self):
        img = self.img.resize((self.w, self.h), Image.LANCZOS)
        mask = self.mask.resize((self.w, self.h), Image.LANCZOS)
        return img, mask.convert("RGB")


def save(name, pair):
    img, mask = pair
    os.makedirs(os.path.dirname(os.path.join(OUT, name)), exist_ok=True)
    img.save(os.path.join(OUT, name + ".png"), optimize=True)
    mask.save(os.path.join(OUT, name + "_m.png"), optimize=True)


def paste(sheet, sheet_mask, pair, x, y):
    img, mask = pair
    sheet.paste(img, (x, y))
    sheet_mask.paste(mask, (x, y))


# --- berth fittings (land side to the right, +x; the water to the left) ---

def mobile_crane(w, h, twin):
    s = Sprite(w, h)
    cy = h / 2
    base_x = w - 34
    for dy in ((-14, 14) if twin else (0,)):
        y = cy + dy
        s.rect(base_x - 14, y - 12, base_x + 14, y + 12, (214, 168, 40))          # turntable and cab
        s.rect(base_x + 8, y - 9, base_x + 22, y + 9, (70, 70, 74))               # counterweight
        s.poly([(base_x - 10, y - 3.5), (4, y - 1.5), (4, y + 1.5), (base_x - 10, y + 3.5)], (232, 190, 60))
        s.line([(4, y), (base_x - 10, y)], (120, 90, 20), 0.6)
    s.rect(w - 22, 4, w - 4, h - 4, (92, 92, 96))                                 # outriggers
    return s.done()


def terminal():
    s = Sprite(92, 200)
    s.rect(30, 10, 90, 190, (188, 190, 196))                                      # terminal hall
    s.rect(34, 14, 86, 186, (206, 208, 214))
    for y in range(30, 180, 30):
        s.line([(36, y), (84, y)], (160, 162, 170), 1)
    s.rect(2, 92, 32, 108, (150, 152, 160))                                       # gangway arm to the ship
    s.rect(0, 88, 6, 112, (120, 120, 128))
    return s.done()


def small_gangway():
    s = Sprite(41, 13)
    s.rect(0, 3, 41, 10, (160, 160, 166))
    for x in range(3, 40, 5):
        s.line([(x, 3), (x, 10)], (120, 120, 126), 0.5)
    return s.done()


def loading_arms():
    s = Sprite(64, 111)
    s.rect(22, 4, 62, 107, (150, 146, 136))                                       # jetty platform
    for y in (22, 44, 66, 88):
        s.rect(30, y - 5, 42, y + 5, (200, 60, 40))                               # arm bases
        s.line([(34, y), (6, y - 3), (2, y)], (230, 230, 230), 2)                 # arms reaching out
    s.line([(50, 8), (50, 103)], (90, 90, 96), 3)                                 # manifold pipe
    return s.done()


def ramp():
    s = Sprite(9, 55)
    s.rect(0, 2, 9, 53, (140, 136, 120))
    s.line([(1, 4), (1, 51)], (90, 90, 90), 0.8)
    return s.done()


def fittings_sheet():
    sheet = Image.new("RGB", (700, 210), (0, 0, 0))
    mask = Image.new("RGB", (700, 210), (0, 0, 0))
    paste(sheet, mask, mobile_crane(120, 63, False), 238, 66)
    paste(sheet, mask, mobile_crane(145, 63, True), 226, 137)
    paste(sheet, mask, terminal(), 428, 0)
    paste(sheet, mask, small_gangway(), 542, 2)
    paste(sheet, mask, ramp(), 546, 25)
    paste(sheet, mask, loading_arms(), 621, 43)
    return sheet, mask


def container_crane(frame):
    """Frame 0: the boom lowered over the ship; frame 4: raised, seen short from above."""
    s = Sprite(256, 64)
    boom_end = 4 + frame * 26
    s.rect(138, 6, 188, 58, (60, 60, 66))                                         # portal legs
    for y in (10, 54):
        s.rect(136, y - 5, 190, y + 5, (230, 70, 40))                             # sill beams
    s.rect(120, 24, 240, 40, (235, 82, 44))                                       # girder and backreach
    s.rect(196, 20, 244, 44, (90, 90, 96))                                        # machinery house
    s.rect(boom_end, 27, 122, 37, (240, 96, 54))                                  # boom
    s.line([(boom_end + 4, 32), (122, 32)], (160, 50, 30), 1)
    s.rect(150 - frame * 2, 26, 164 - frame * 2, 38, (250, 220, 80))              # trolley
    return s.done()


def crane_sheet():
    sheet = Image.new("RGB", (256, 320), (0, 0, 0))
    mask = Image.new("RGB", (256, 320), (0, 0, 0))
    for f in range(5):
        paste(sheet, mask, container_crane(f), 0, 64 * f)
    return sheet, mask


def raft():
    s = Sprite(12, 12)
    s.ellipse(0.5, 0.5, 11.5, 11.5, (250, 110, 20))
    s.ellipse(3, 3, 9, 9, (255, 170, 60))
    s.line([(6, 0.5), (6, 11.5)], (200, 80, 10), 0.6)
    return s.done()


# --- movers: bow up, across their way in x ---

def ferry():
    s = Sprite(100, 23)
    s.rect(2, 3, 98, 20, (226, 226, 230))                                         # car deck pontoon
    s.rect(0, 6, 2, 17, (90, 90, 96))
    s.rect(98, 6, 100, 17, (90, 90, 96))
    for x in range(10, 95, 14):
        s.rect(x, 6, x + 9, 11, (60 + x, 80, 150 - x // 2))                       # cars
        s.rect(x, 13, x + 9, 18, (150 - x // 2, 60 + x // 2, 60))
    s.rect(44, 0, 56, 23, (240, 240, 244))                                        # wheelhouse bridge
    return s.done()


def tug():
    s = Sprite(18, 50)
    s.poly([(9, 0), (17, 12), (17, 44), (14, 50), (4, 50), (1, 44), (1, 12)], (40, 44, 52))
    s.poly([(9, 3), (15, 13), (15, 43), (3, 43), (3, 13)], (200, 60, 40))
    s.rect(5, 16, 13, 28, (236, 236, 236))
    s.ellipse(7, 30, 11, 34, (30, 30, 30))
    return s.done()


def launch():
    s = Sprite(10, 32)
    s.poly([(5, 0), (9.5, 9), (9.5, 30), (8, 32), (2, 32), (0.5, 30), (0.5, 9)], (246, 246, 246))
    s.rect(2.5, 12, 7.5, 20, (70, 120, 170))
    return s.done()


def truck():
    s = Sprite(5, 26)
    s.rect(0.5, 0, 4.5, 5, (40, 90, 160))
    s.rect(0, 6, 5, 26, (200, 60, 40))
    return s.done()


# --- generic top views of the ship kinds: bow up, 80 x 480, stretched to each ship's beam and length ---

GW, GL = 80, 480


def hull_outline(w, l, bow=0.2, stern=0.04, inset=0.0):
    """A hull seen from above: a pointed bow over the first `bow` of the length, a flat stern slightly rounded."""
    pts = []
    cx = w / 2
    half = w / 2 - inset
    top = inset * 1.5
    bow_len = l * bow
    for k in range(0, 13):
        t = k / 12
        y = top + bow_len * t
        x = half * math.sin(t * math.pi / 2) ** 0.7
        pts.append((cx + x, y))
    sy = l - inset - l * stern
    pts.append((cx + half, sy))
    pts.append((cx + half * 0.8, l - inset))
    pts.append((cx - half * 0.8, l - inset))
    pts.append((cx - half, sy))
    for k in range(12, -1, -1):
        t = k / 12
        y = top + bow_len * t
        x = half * math.sin(t * math.pi / 2) ** 0.7
        pts.append((cx - x, y))
    return pts


def hull(s, colour, deck, bow=0.2):
    s.poly(hull_outline(GW, GL, bow), colour)
    s.poly(hull_outline(GW, GL, bow, inset=4), deck)


def bridge_house(s, y0, y1, colour=(236, 236, 232), funnel=(40, 40, 44)):
    s.rect(8, y0, GW - 8, y1, colour)
    s.rect(2, y0 + 4, GW - 2, y0 + 14, colour)                                     # bridge wings
    s.rect(12, y0 + 4, GW - 12, y0 + 12, (70, 110, 150))                           # wheelhouse windows
    s.ellipse(GW / 2 - 7, y1 - 22, GW / 2 + 7, y1 - 6, funnel)


def liner():
    s = Sprite(GW, GL)
    hull(s, (236, 238, 242), (190, 160, 120), bow=0.22)
    s.poly([(GW / 2, 70), (GW - 12, 110), (GW - 12, 440), (12, 440), (12, 110)], (246, 246, 248))  # superstructure
    for y in range(120, 420, 36):
        s.rect(16, y, GW - 16, y + 26, (250, 250, 252))
        s.line([(18, y + 28), (GW - 18, y + 28)], (190, 196, 206), 1)
    s.rect(24, 250, GW - 24, 290, (70, 160, 210))                                  # pool
    s.ellipse(GW / 2 - 10, 330, GW / 2 + 10, 356, (200, 40, 40))                   # funnel
    s.rect(10, 100, GW - 10, 116, (70, 110, 150))                                  # bridge windows
    return s.done()


def container_ship():
    s = Sprite(GW, GL)
    hull(s, (40, 48, 70), (150, 60, 50), bow=0.16)
    rng = np.random.default_rng(4711)
    colours = [(200, 60, 40), (40, 110, 170), (230, 180, 40), (60, 140, 80), (150, 150, 156), (180, 90, 30)]
    for y in range(84, 430, 22):
        if 360 <= y < 410:
            continue
        for x in range(8, GW - 8, 8):
            c = colours[int(rng.integers(0, len(colours)))]
            s.rect(x + 0.5, y + 0.5, x + 7.5, y + 20.5, c)
    bridge_house(s, 364, 408)
    return s.done()


def cargo_ship():
    s = Sprite(GW, GL)
    hull(s, (30, 70, 60), (120, 110, 96), bow=0.18)
    for y in (90, 160, 230, 300):
        s.rect(14, y, GW - 14, y + 54, (60, 100, 70))                              # hatch covers
        for k in range(1, 4):
            s.line([(14, y + k * 13.5), (GW - 14, y + k * 13.5)], (40, 70, 50), 1)
        s.ellipse(GW / 2 - 5, y + 56, GW / 2 + 5, y + 66, (230, 190, 50))          # crane posts
        s.line([(GW / 2, y + 61), (GW / 2 + 18, y + 30)], (230, 190, 50), 2)
    bridge_house(s, 380, 430)
    return s.done()


def tanker():
    s = Sprite(GW, GL)
    hull(s, (30, 30, 34), (160, 50, 40), bow=0.14)
    for x in (GW / 2 - 8, GW / 2, GW / 2 + 8):
        s.line([(x, 70), (x, 390)], (230, 230, 230), 1.5)                          # cargo lines
    s.rect(12, 220, GW - 12, 236, (60, 160, 70))                                   # manifold
    for y in range(90, 380, 48):
        s.rect(GW / 2 - 16, y, GW / 2 + 16, y + 6, (210, 210, 210))                # walkway crossings
    bridge_house(s, 396, 440)
    return s.done()


def gas_tanker():
    s = Sprite(GW, GL)
    hull(s, (40, 60, 110), (150, 150, 150), bow=0.16)
    for y in (80, 160, 240, 320):
        s.ellipse(8, y, GW - 8, y + 72, (236, 236, 236))                           # spherical tanks
        s.ellipse(GW / 2 - 6, y + 30, GW / 2 + 6, y + 42, (200, 200, 200))
    bridge_house(s, 404, 444)
    return s.done()


def submarine():
    s = Sprite(GW, GL)
    pts = []
    for k in range(0, 41):
        t = k / 40 * math.pi
        y = GL / 2 - math.cos(t) * GL / 2
        x = math.sin(t) ** 0.55 * GW * 0.38
        pts.append((GW / 2 + x, y))
    pts += [(GW - p[0], p[1]) for p in reversed(pts)]
    s.poly(pts, (46, 50, 56))
    s.poly([(GW / 2 - 9, 130), (GW / 2 + 9, 130), (GW / 2 + 7, 200), (GW / 2 - 7, 200)], (30, 32, 36))   # sail
    s.rect(GW / 2 - 26, 150, GW / 2 + 26, 158, (36, 38, 42))                       # sail planes
    s.rect(GW / 2 - 24, 440, GW / 2 + 24, 448, (36, 38, 42))                       # stern planes
    return s.done()


def surface_craft():
    s = Sprite(GW, GL)
    s.poly([(GW / 2, 0), (GW / 2 + 9, 40), (GW / 2 + 9, 430), (GW / 2, 470), (GW / 2 - 9, 430),
            (GW / 2 - 9, 40)], (210, 214, 220))                                    # hull
    s.poly([(GW / 2 - 9, 170), (0, 230), (0, 270), (GW / 2 - 9, 262)], (190, 196, 204))   # wings
    s.poly([(GW / 2 + 9, 170), (GW, 230), (GW, 270), (GW / 2 + 9, 262)], (190, 196, 204))
    s.poly([(GW / 2, 390), (GW / 2 + 30, 440), (GW / 2 + 30, 456), (GW / 2 - 30, 456), (GW / 2 - 30, 440)],
           (190, 196, 204))                                                        # tail plane
    s.rect(GW / 2 - 6, 30, GW / 2 + 6, 60, (60, 90, 130))                          # cockpit
    return s.done()


def collision_marker():
    s = Sprite(40, 40)
    star = []
    for k in range(16):
        r = 19 if k % 2 == 0 else 9
        a = k / 16 * 2 * math.pi
        star.append((20 + r * math.sin(a), 20 - r * math.cos(a)))
    s.poly(star, (240, 40, 20))
    inner = [(20 + (p[0] - 20) * 0.55, 20 + (p[1] - 20) * 0.55) for p in star]
    s.poly(inner, (255, 220, 40))
    return s.done()


def main():
    os.makedirs(os.path.join(OUT, "ships"), exist_ok=True)
    land_atlas().save(os.path.join(OUT, "landparts1.jpg"), quality=90, optimize=True)
    save("anlegestellen", fittings_sheet())
    save("cranallnorm", crane_sheet())
    save("rettinsel", raft())
    for name, pair in (("ferry1", ferry()), ("tug1", tug()), ("launch1", launch()), ("truck1", truck())):
        save(os.path.join("ships", name), pair)
    for name, pair in (("liner1", liner()), ("container1", container_ship()), ("cargo1", cargo_ship()),
                       ("tanker1", tanker()), ("tankergas1", gas_tanker()), ("submarine1", submarine()),
                       ("surface", surface_craft())):
        save(os.path.join("ships", name), pair)
    save("kollision", collision_marker())
    return 0


if __name__ == "__main__":
    sys.exit(main())
