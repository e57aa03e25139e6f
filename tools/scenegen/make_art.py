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
- schleusen1.png: the lock pieces, 1024 x 256: the chamber's side wall as a strip 40 high at (0, 54) (its top rows
  face the chamber), the traffic lights as three tiles of 20 x 12 at (0, 118), (20, 118), (40, 118) (red, amber,
  green), the gate leaf as a strip 40 high at (0, 210). Walls and leaves look alike however wide they are cut.
- bridges.png: the bridge pieces, 400 x 178: the full piece with two pylons, 400 x 98 at (0, 0), and the plain
  span 400 x 98 at (0, 80), its deck centred on row 129 so that any narrower band cut about its middle is deck.
  Rows 80 to 97 belong to both and are clear.
- containerfield1.png: four container stacks of 134 x 96 at (0, 0), (136, 0), (0, 96), (136, 96), from full to
  thin; laufkran1.png: the yard's carrier (a straddle gantry), 38 x 48.
- assets1.png: the placed assets at the 21 areas of the simulator's asset table (ASSET_AREAS below): buildings
  geb1..geb11, coal heaps kohle1..kohle4, a wood wald1, oil tank farms oel1..oel5; 1280 x 800.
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

    def shade(self, shapes, strength):
        """Shadows (polygons) laid over what is drawn so far: they darken it, and where the sprite is clear they
        darken what the sprite is drawn on through the mask."""
        layer = Image.new("L", self.img.size, 0)
        draw = ImageDraw.Draw(layer)
        for pts in shapes:
            draw.polygon(self.s(pts), fill=strength)
        a = np.asarray(layer, dtype=np.float64)[..., None] / 255
        m = np.asarray(self.mask, dtype=np.float64)[..., None] / 255
        out = a + m * (1 - a)
        colour = np.asarray(self.img, dtype=np.float64) * m * (1 - a) + np.array((12, 14, 18)) * a
        colour = np.where(out > 0, colour / np.maximum(out, 1e-9), 0)
        self.img = Image.fromarray(np.clip(colour + 0.5, 0, 255).astype(np.uint8), "RGB")
        self.mask = Image.fromarray(np.clip(out[..., 0] * 255 + 0.5, 0, 255).astype(np.uint8), "L")
        self.d = ImageDraw.Draw(self.img)
        self.m = ImageDraw.Draw(self.mask)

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


# --- locks: walls, lights and gate leaves (strips along x; a strip's top rows face the chamber) ---

def lock_wall(w):
    s = Sprite(w, 40)
    s.rect(0, 8, w, 40, (164, 160, 150))                                          # wall crown
    s.rect(0, 8, w, 10.5, (58, 58, 62))                                           # chamber edge and fenders
    s.rect(0, 37.5, w, 40, (120, 116, 108))                                       # land-side kerb
    for x in range(0, w, 32):
        s.line([(x, 10.5), (x, 37.5)], (140, 136, 128), 0.6)                      # slab joints
    for x in range(16, w, 64):
        s.ellipse(x - 2, 12, x + 2, 16, (40, 40, 44))                             # bollards
    s.line([(0, 20), (w, 20)], (222, 190, 40), 0.8)                               # safety line
    return s.done()


def lock_light(lit):
    s = Sprite(20, 12)
    s.rect(0.5, 1, 19.5, 11, (36, 36, 40))
    lamps = ((3.5, (230, 40, 30)), (10, (250, 170, 20)), (16.5, (40, 210, 70)))
    for i, (x, colour) in enumerate(lamps):
        s.ellipse(x - 2.6, 3.4, x + 2.6, 8.6, colour if i == lit else (70, 70, 74))
    return s.done()


def gate_leaf(w):
    s = Sprite(w, 40)
    s.rect(0, 13, w, 27, (76, 82, 92))                                            # the leaf's steel
    s.rect(0, 15, w, 25, (104, 112, 124))
    for x in range(4, w, 8):
        s.line([(x, 15), (x, 25)], (80, 86, 96), 0.7)                             # ribs
    s.line([(0, 20), (w, 20)], (222, 190, 40), 0.8)                               # walkway rail
    return s.done()


def lock_sheet():
    sheet = Image.new("RGB", (1024, 256), (0, 0, 0))
    mask = Image.new("RGB", (1024, 256), (0, 0, 0))
    paste(sheet, mask, lock_wall(1024), 0, 54)
    for i in range(3):
        paste(sheet, mask, lock_light(i), 20 * i, 118)
    paste(sheet, mask, gate_leaf(256), 0, 210)
    return sheet, mask


# --- bridges: along x, the deck across y ---

def bridge_deck(s, w, top, bottom, piers):
    mid = (top + bottom) / 2
    s.shade([[(0, bottom), (w, bottom), (w, bottom + 7), (0, bottom + 7)]], 90)   # shadow on the water
    for x in piers:
        s.rect(x - 5, top - 4, x + 5, bottom + 4, (128, 124, 118))                # pier caps beside the deck
    s.rect(0, top, w, bottom, (72, 74, 80))                                       # road
    s.rect(0, top, w, top + 2.5, (196, 196, 200))                                 # railings
    s.rect(0, bottom - 2.5, w, bottom, (196, 196, 200))
    for x in range(0, w, 18):
        s.line([(x, mid), (x + 10, mid)], (236, 236, 236), 0.9)                   # centre line
    for y in (top + 5, bottom - 5):
        s.line([(0, y), (w, y)], (210, 210, 210), 0.6)                            # edge lines


def bridge_full():
    s = Sprite(400, 98)
    bridge_deck(s, 400, 30, 68, ())
    for px in (100, 300):
        for side in (-1, 1):                                                      # stay cables to the deck
            for k in range(1, 7):
                x = px + side * 14 * k
                s.line([(px, 49), (x, 33)], (220, 220, 224), 0.5)
                s.line([(px, 49), (x, 65)], (220, 220, 224), 0.5)
        s.rect(px - 6, 22, px + 6, 76, (150, 146, 140))                           # pylon
        s.rect(px - 4, 24, px + 4, 74, (176, 172, 166))
        s.shade([[(px + 6, 76), (px + 12, 76), (px + 12, 92), (px + 6, 92)]], 110)
    return s.done()


def bridge_span():
    s = Sprite(400, 98)
    bridge_deck(s, 400, 30, 68, (50, 150, 250, 350))
    return s.done()


def bridge_sheet():
    sheet = Image.new("RGB", (400, 178), (0, 0, 0))
    mask = Image.new("RGB", (400, 178), (0, 0, 0))
    paste(sheet, mask, bridge_full(), 0, 0)
    span, span_mask = bridge_span()
    # The span's rows above its deck are clear: pasting it over the full piece's clear rows 80..97 keeps both.
    sheet.paste(span, (0, 80), span_mask.convert("L"))
    mask.paste(span_mask, (0, 80), span_mask.convert("L"))
    return sheet, mask


# --- container yards ---

CONTAINER_COLOURS = [(30, 80, 150), (180, 40, 36), (40, 120, 70), (220, 120, 30), (120, 124, 130), (226, 226, 222),
                     (120, 70, 40), (20, 110, 130), (200, 180, 40), (90, 40, 100)]


def container_stack(fill, seed):
    """Two blocks of ten rows of 40 ft boxes (20 x 4) with a lane between, `fill` of the slots taken."""
    rng = np.random.default_rng(seed)
    s = Sprite(134, 96)
    s.rect(0, 0, 134, 96, (150, 150, 146))                                        # the pad
    s.line([(0, 48), (134, 48)], (236, 236, 236), 0.6)                            # lane marking
    for block_top in (2, 54):
        for row in range(10):
            y = block_top + row * 4
            for bay in range(6):
                if rng.random() >= fill:
                    continue
                x = 1 + bay * 22
                c = np.array(CONTAINER_COLOURS[rng.integers(len(CONTAINER_COLOURS))], dtype=float)
                c = tuple(int(v) for v in np.clip(c * rng.uniform(0.8, 1.15), 0, 255))
                s.poly([(x, y), (x + 20, y), (x + 20, y + 4), (x, y + 4)], c, outline=(40, 40, 44))
    return s.done()


def container_sheet():
    sheet = Image.new("RGB", (272, 192), (0, 0, 0))
    mask = Image.new("RGB", (272, 192), (0, 0, 0))
    for i, ((x, y), fill) in enumerate(zip(((0, 0), (136, 0), (0, 96), (136, 96)), (0.95, 0.8, 0.6, 0.35))):
        paste(sheet, mask, container_stack(fill, 90 + i), x, y)
    return sheet, mask


def carrier():
    s = Sprite(38, 48)
    for y in (1, 41):
        s.rect(1, y, 37, y + 6, (226, 176, 30))                                   # sill beams on their wheels
        for x in (2, 30):
            s.rect(x, y - 0.5, x + 6, y + 6.5, (30, 30, 32))
    for x in (3, 29):
        s.rect(x, 4, x + 6, 44, (236, 190, 44))                                   # portal girders
    s.rect(15, 6, 23, 42, (96, 98, 106))                                          # trolley beam
    s.rect(9, 22, 29, 26, (180, 40, 36))                                          # the box it carries
    s.shade([[(37, 4), (38, 4), (38, 47), (4, 47), (4, 46), (37, 46)]], 90)
    return s.done()


# --- placed assets: buildings, coal, a wood, oil tank farms at the simulator's asset areas ---

ASSET_AREAS = [  # name, x, y, width, height
    ("geb1", 0, 0, 638, 127), ("geb2", 1, 129, 147, 359), ("geb3", 151, 130, 424, 154), ("geb4", 149, 289, 326, 68),
    ("geb5", 148, 365, 397, 119), ("geb6", 4, 489, 632, 142), ("geb7", 140, 637, 292, 149),
    ("geb8", 575, 126, 67, 176), ("geb9", 643, 3, 233, 278), ("geb10", 546, 312, 92, 80),
    ("geb11", 654, 282, 190, 240), ("kohle1", 17, 640, 88, 155), ("kohle2", 558, 400, 92, 84),
    ("wald1", 435, 629, 201, 158), ("oel1", 640, 538, 223, 260), ("oel2", 874, 2, 253, 350),
    ("oel3", 865, 355, 279, 337), ("kohle3", 870, 694, 296, 85), ("oel4", 1124, 0, 156, 345),
    ("oel5", 1143, 349, 134, 231), ("kohle4", 1165, 580, 101, 146),
]
ROOFS = [(150, 152, 158), (130, 70, 60), (104, 116, 132), (188, 178, 156), (90, 96, 94), (170, 172, 170)]


def building(w, h, rng):
    s = Sprite(w, h)
    m = 6
    s.shade([[(m + 4, m + 4), (w - 1, m + 4), (w - 1, h - 1), (m + 4, h - 1)]], 100)
    roof = ROOFS[rng.integers(len(ROOFS))]
    dark = tuple(int(c * 0.75) for c in roof)
    s.rect(m, m, w - m - 4, h - m - 4, dark)                                      # parapet
    s.rect(m + 2, m + 2, w - m - 6, h - m - 6, roof)
    long_x = (w - 2 * m) >= (h - 2 * m)
    span = (w if long_x else h) - 2 * m - 10
    n = max(1, int(span // 40))
    for k in range(n):                                                            # skylight strips or ridges
        t = m + 8 + (k + 0.5) * span / n
        if long_x:
            s.rect(t - 3, m + 8, t + 3, h - m - 12, tuple(int(c * 1.12) if c < 228 else c for c in roof))
        else:
            s.rect(m + 8, t - 3, w - m - 12, t + 3, tuple(int(c * 1.12) if c < 228 else c for c in roof))
    for _ in range(int(rng.integers(2, 6))):                                      # roof plant
        bx = rng.uniform(m + 6, max(m + 7, w - m - 22))
        by = rng.uniform(m + 6, max(m + 7, h - m - 22))
        s.rect(bx, by, bx + 10, by + 8, (200, 202, 206))
        s.rect(bx + 2, by + 2, bx + 8, by + 6, (120, 122, 128))
    return s.done()


def heap(w, h, rng):
    """Long coal or ore piles on a stockyard, lit from the upper left, with the conveyor along them."""
    s = Sprite(w, h)
    s.rect(3, 3, w - 3, h - 3, (96, 90, 78))                                      # stockyard ground
    long_x = w >= h
    length, breadth = (w, h) if long_x else (h, w)
    n = max(1, int(round(length / (breadth * 1.8))))
    def at(a, b):
        return (a, b) if long_x else (b, a)
    piles = []
    for k in range(n):
        c0 = (k + 0.5) * length / n
        half_l, half_b = length / n / 2 - 5, breadth / 2 - 8
        piles.append((c0, half_l, half_b))
    s.shade([[at(c0 - hl + 5, breadth / 2 - hb + 5), at(c0 + hl + 5, breadth / 2 - hb + 5),
              at(c0 + hl + 5, breadth / 2 + hb + 5), at(c0 - hl + 5, breadth / 2 + hb + 5)]
             for c0, hl, hb in piles], 70)
    for c0, hl, hb in piles:
        for layer, colour in enumerate(((30, 30, 32), (42, 42, 44), (56, 56, 58), (72, 72, 74), (92, 92, 94))):
            f = 1 - layer * 0.18
            shift = layer * 2.2                                                   # the ridge's lit side
            a0, a1 = c0 - hl * f - shift * 0.5, c0 + hl * f - shift * 0.5
            b0, b1 = breadth / 2 - hb * f - shift, breadth / 2 + hb * f - shift
            p0, p1 = at(a0, b0), at(a1, b1)
            s.ellipse(min(p0[0], p1[0]), min(p0[1], p1[1]), max(p0[0], p1[0]), max(p0[1], p1[1]), colour)
        for _ in range(int(hl * hb / 6)):                                         # lumps
            u, v = rng.uniform(-0.9, 0.9), rng.uniform(-0.9, 0.9)
            if u * u + v * v < 0.8:
                x, y = at(c0 + u * hl, breadth / 2 + v * hb)
                g = int(rng.uniform(24, 100))
                s.ellipse(x - 0.7, y - 0.7, x + 0.7, y + 0.7, (g, g, g + 2))
    a, b = at(2, breadth / 2), at(length - 2, breadth / 2)
    s.line([a, b], (150, 150, 140), 1.2)                                          # the conveyor along the piles
    return s.done()


def wood(w, h, rng):
    s = Sprite(w, h)
    trees = []
    for _ in range(int(w * h / 120)):
        r = rng.uniform(5, 11)
        x, y = rng.uniform(r, w - r), rng.uniform(r, h - r)
        if ((x - w / 2) / (w / 2)) ** 2 + ((y - h / 2) / (h / 2)) ** 2 <= 0.95:
            trees.append((x, y, r))
    s.shade([[(x + 3 + r * math.cos(t), y + 3 + r * math.sin(t)) for t in np.linspace(0, 6.283, 10)]
             for x, y, r in trees], 70)
    for x, y, r in trees:
        g = rng.uniform(0.8, 1.2)
        s.ellipse(x - r, y - r, x + r, y + r, (int(44 * g), int(84 * g), int(40 * g)))
        s.ellipse(x - r * 0.55, y - r * 0.7, x + r * 0.25, y + r * 0.1, (int(70 * g), int(118 * g), int(58 * g)))
    return s.done()


def tank_farm(w, h, rng):
    s = Sprite(w, h)
    s.rect(2, 2, w - 2, h - 2, (132, 120, 96))                                    # bund wall
    s.rect(6, 6, w - 6, h - 6, (160, 150, 124))
    d = min(70.0, max(34.0, min(w, h) / 2.4))
    cols, rows = max(1, int((w - 12) // (d + 10))), max(1, int((h - 12) // (d + 10)))
    gx, gy = (w - cols * (d + 10)) / 2 + 5, (h - rows * (d + 10)) / 2 + 5
    for i in range(cols):
        s.line([(gx + (i + 0.5) * (d + 10), 6), (gx + (i + 0.5) * (d + 10), h - 6)], (110, 110, 112), 1.5)
    spots = [(gx + i * (d + 10) + 5, gy + j * (d + 10) + 5) for i in range(cols) for j in range(rows)]
    s.shade([[(x + d / 2 + 5 + d / 2 * math.cos(t), y + d / 2 + 5 + d / 2 * math.sin(t))
              for t in np.linspace(0, 6.283, 24)] for x, y in spots], 80)
    for x, y in spots:
        s.ellipse(x, y, x + d, y + d, (214, 216, 218))                            # a floating-roof tank
        s.ellipse(x + 4, y + 4, x + d - 4, y + d - 4, (190, 194, 198))
        s.ellipse(x + d / 2 - 3, y + d / 2 - 3, x + d / 2 + 3, y + d / 2 + 3, (120, 124, 130))
    return s.done()


def asset_sheet():
    rng = np.random.default_rng(5120)
    sheet = Image.new("RGB", (1280, 800), (0, 0, 0))
    mask = Image.new("RGB", (1280, 800), (0, 0, 0))
    for name, x, y, w, h in ASSET_AREAS:
        w, h = w - 2 * ASSET_INSET, h - 2 * ASSET_INSET
        if name.startswith("geb"):
            img, m = building(w, h, rng)
        elif name.startswith("kohle"):
            img, m = heap(w, h, rng)
        elif name.startswith("wald"):
            img, m = wood(w, h, rng)
        else:
            img, m = tank_farm(w, h, rng)
        sheet.paste(img, (x + ASSET_INSET, y + ASSET_INSET), m.convert("L"))
        mask.paste(m, (x + ASSET_INSET, y + ASSET_INSET), m.convert("L"))
    return sheet, mask


# Some areas of the table overlap their neighbours by up to three pixels: every asset keeps that far from the
# edges of its area, so no asset shows a piece of its neighbour.
ASSET_INSET = 3


def check_asset_areas():
    for i, (a, ax, ay, aw, ah) in enumerate(ASSET_AREAS):
        assert ax + aw <= 1280 and ay + ah <= 800, a
        for b, bx, by, bw, bh in ASSET_AREAS[i + 1:]:
            ox = min(ax + aw, bx + bw) - max(ax, bx)
            oy = min(ay + ah, by + bh) - max(ay, by)
            assert ox <= 0 or oy <= 0 or min(ox, oy) <= ASSET_INSET, (a, b)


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
    save("schleusen1", lock_sheet())
    save("bridges", bridge_sheet())
    save("containerfield1", container_sheet())
    save("laufkran1", carrier())
    check_asset_areas()
    save("assets1", asset_sheet())
    return 0


if __name__ == "__main__":
    sys.exit(main())
