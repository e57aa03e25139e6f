"""Draws the harbour screen's pictures into data/images: the captain's wall captwall.png with its five service buttons
painted in, the gauge picture captwall_instrument.png, each button's hover, pressed and released state
btn_capt/BTN-<Repair|Refuel|Charter|Layup|Load>-<OVR|DWN|UP>.png, the panel backgrounds drydock.png, refuel.png,
layup.png, modmap.png and freighti.png, the office scheduler's scheduler.png and route page's officeroute.png, the refuel panel's full and empty tank fuel2.png and fuelem1.png, and the route
view's world map map1plan.png.

Remake them from the repository's top folder (Debian: python3-pil, python3-numpy, fonts-dejavu-core,
fonts-dejavu-extra; map1plan.png is made from data/images/map3.jpg, so remake the world first when it changes):

    /usr/bin/python3 tools/harbourart/make_harbour.py

Positions are the harbour screen's logical 800 x 600 grid. The wall: the board's lines at x 50 and 141 from y 53, its
gauges at (141, 142) and (141, 188), 155 x 14; the harbour's photograph or film at (417, 43) 320 x 240; the harbour's
facts at (460, 426) 252 x 117; the hot spots at x 22, 256 x 40 from y 370, 410, 450, 489 and 530. The gauge picture
is 155 pixels wide: the empty gauge in rows 0 to 13 and the bar in bands from rows 15 (60 % and more), 30 and 45
(below 30 %). map1plan.png is 720 x 360 on the route grid: pixel (c, r) is the cell centred on longitude c / 2 - 180
and latitude 90 - r / 2. The style is the main screen's (tools/mainart): slate, sea, sand and foam, DejaVu type, with
light paper where the screen writes black text.
"""
import math
import os
import sys

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mainart"))
from make_main import (DEEP, FOAM, FONT_BOLD, FRAME, LOOKS, PANEL, SAND, SS, STATES, button_body, font,  # noqa: E402
                       icon, inset, mix)

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "data", "images"))

PAPER = (238, 234, 220)
PAPER_RULE = (206, 198, 176)
PAPER_EDGE = (150, 136, 104)
BRASS = (196, 168, 104)

BOARD = (40, 40, 306, 280)
GAUGES = ((141, 142, 155, 14), (141, 188, 155, 14))
WINDOW = (417, 43, 320, 240)
FACTS = (460, 426, 252, 117)
SPOTS = (("Repair", "REPAIR", "wrench", 370), ("Refuel", "REFUEL", "pump", 410), ("Charter", "CHARTER", "crate", 450),
         ("Layup", "LAY UP", "anchor", 489), ("Load", "LOAD & SAIL", "ship", 530))
SPOT_LEFT, SPOT_W, SPOT_H = 22, 256, 40
GAUGE_W, GAUGE_H = 155, 14
BANDS = ((15, (84, 168, 110), (40, 120, 72)), (30, (232, 176, 72), (176, 120, 36)), (45, (214, 84, 64), (150, 40, 32)))
TANK = (223, 345)


def slate():
    """The calm slate with the chart grid that every screen of the game stands on."""
    im = Image.new("RGB", (800, 600), FRAME)
    d = ImageDraw.Draw(im)
    for y in range(600):
        d.line([0, y, 799, y], fill=mix((64, 66, 78), (50, 60, 78), y / 599))
    for x in range(0, 800, 40):
        d.line([x, 0, x, 599], fill=(72, 76, 90))
    for y in range(0, 600, 40):
        d.line([0, y, 799, y], fill=(72, 76, 90))
    return im


def rect(box, grow=0):
    x, y, w, h = box
    return (x - grow, y - grow, x + w - 1 + grow, y + h - 1 + grow)


def paper(d, box, radius=4):
    """A sheet of paper pinned to the wall, for the texts the screen writes in black."""
    x0, y0, x1, y1 = box
    d.rounded_rectangle([x0 + 3, y0 + 4, x1 + 3, y1 + 4], radius=radius, fill=(36, 38, 48))
    d.rounded_rectangle([x0, y0, x1, y1], radius=radius, fill=PAPER, outline=PAPER_EDGE)


def pin(d, x, y):
    d.ellipse([x - 4, y - 4, x + 4, y + 4], fill=(170, 60, 48), outline=(90, 30, 24))
    d.ellipse([x - 2, y - 3, x, y - 1], fill=(236, 150, 130))


def title(d, x, y, text, size=11):
    d.text((x, y), text, font=font(FONT_BOLD, size), fill=SAND)


def wall_icon(kind, s, colour):
    """The service icons the main screen's set lacks; the rest come from it."""
    if kind in ("anchor", "ship"):
        return icon(kind, s, colour)
    k = s * SS
    im = Image.new("RGBA", (k, k), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    w = max(1, int(k * 0.09))
    c = colour + (255,)
    if kind == "wrench":
        d.line([0.22 * k, 0.8 * k, 0.62 * k, 0.4 * k], fill=c, width=int(w * 1.6))
        d.ellipse([0.5 * k, 0.1 * k, 0.92 * k, 0.52 * k], outline=c, width=w)
        d.rectangle([0.66 * k, 0.06 * k, 0.8 * k, 0.3 * k], fill=(0, 0, 0, 0))
        d.ellipse([0.12 * k, 0.72 * k, 0.3 * k, 0.9 * k], fill=c)
    elif kind == "pump":
        d.rounded_rectangle([0.16 * k, 0.12 * k, 0.6 * k, 0.9 * k], radius=k * 0.06, outline=c, width=w)
        d.rectangle([0.24 * k, 0.22 * k, 0.52 * k, 0.42 * k], fill=c)
        d.line([0.6 * k, 0.3 * k, 0.78 * k, 0.3 * k, 0.84 * k, 0.4 * k, 0.84 * k, 0.72 * k], fill=c, width=w,
               joint="curve")
        d.ellipse([0.78 * k, 0.7 * k, 0.9 * k, 0.82 * k], fill=c)
        d.line([0.1 * k, 0.9 * k, 0.66 * k, 0.9 * k], fill=c, width=w)
    elif kind == "crate":
        d.rectangle([0.1 * k, 0.3 * k, 0.9 * k, 0.82 * k], outline=c, width=w)
        for x in (0.3, 0.5, 0.7):
            d.line([x * k, 0.3 * k, x * k, 0.82 * k], fill=c, width=max(1, w // 2))
        d.line([0.5 * k, 0.06 * k, 0.5 * k, 0.3 * k], fill=c, width=max(1, w // 2))
        d.line([0.3 * k, 0.3 * k, 0.5 * k, 0.12 * k, 0.7 * k, 0.3 * k], fill=c, width=max(1, w // 2))
    return im.resize((s, s), Image.LANCZOS)


# ---- the service buttons ----

def spot_button(caption, kind, state, behind):
    look = LOOKS[state]
    im = button_body(SPOT_W, SPOT_H, look, behind)
    shift = 1 if state == "DWN" else 0
    d = ImageDraw.Draw(im)
    ic = wall_icon(kind, 26, look[3])
    im.paste(ic, (16 + shift, (SPOT_H - 26) // 2 + shift), ic)
    d.text((58 + shift, (SPOT_H - 16) // 2 - 1 + shift), caption, font=font(FONT_BOLD, 15), fill=look[3])
    # A small arrow at the right end: the spot opens a panel.
    ax, ay = SPOT_W - 24 + shift, SPOT_H // 2 + shift
    d.polygon([(ax, ay - 6), (ax + 8, ay), (ax, ay + 6)], fill=mix(look[3], look[0], 0.3))
    return im


# ---- the wall ----

def harbour_view(w, h):
    """What the window shows when the harbour has neither film nor photograph: a quay at dusk."""
    im = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(im)
    horizon = int(h * 0.56)
    for y in range(horizon):
        d.line([0, y, w, y], fill=mix((120, 150, 186), (236, 196, 150), y / horizon))
    for y in range(horizon, h):
        d.line([0, y, w, y], fill=mix((70, 110, 150), DEEP, (y - horizon) / (h - horizon)))
    # Far shore, cranes and a ship at the quay, in silhouette.
    shore = mix((86, 96, 116), (120, 150, 186), 0.3)
    d.polygon([(0, horizon), (0, horizon - 14), (60, horizon - 20), (140, horizon - 12), (220, horizon - 22),
               (w, horizon - 10), (w, horizon)], fill=shore)
    dark = (44, 50, 64)
    d.rectangle([0, horizon - 4, w, horizon + 10], fill=dark)
    for cx in (70, 150, 232):
        d.line([cx, horizon - 4, cx, horizon - 86], fill=dark, width=4)
        d.line([cx - 10, horizon - 4, cx, horizon - 40], fill=dark, width=3)
        d.line([cx + 10, horizon - 4, cx, horizon - 40], fill=dark, width=3)
        d.line([cx - 44, horizon - 84, cx + 30, horizon - 84], fill=dark, width=4)
        d.line([cx - 30, horizon - 84, cx - 30, horizon - 52], fill=dark, width=1)
    d.polygon([(24, horizon + 10), (276, horizon + 10), (262, horizon + 34), (40, horizon + 34)], fill=(58, 62, 76))
    for i, x in enumerate(range(60, 220, 22)):
        col = ((166, 74, 60), (70, 110, 150), (196, 150, 72), (84, 140, 110))[i % 4]
        d.rectangle([x, horizon - 8, x + 20, horizon + 10], fill=col)
    d.rectangle([222, horizon - 22, 256, horizon + 10], fill=(226, 226, 220))
    for y in range(horizon + 40, h, 9):
        d.line([0, y, w, y], fill=mix((70, 110, 150), FOAM, 0.12))
    return im


def board(im, d):
    x0, y0, x1, y1 = BOARD
    paper(d, (x0, y0, x1, y1))
    for x in (x0 + 14, x1 - 14):
        pin(d, x, y0 + 8)
    rule = PAPER_RULE
    for y in (96, 161, 207):
        d.line([x0 + 8, y, x1 - 8, y], fill=rule)
    for gx, gy, gw, gh in GAUGES:
        inset(d, (gx - 1, gy - 1, gx + gw, gy + gh), fill=(60, 62, 70), rim=(120, 112, 90), light=(255, 255, 250))


def facts_plaque(d):
    x, y, w, h = FACTS
    paper(d, (x - 8, y - 8, x + w + 6, y + h + 6))
    title(d, x - 8, y - 26, "THE PORT")


def window(im, d):
    x, y, w, h = WINDOW
    d.rounded_rectangle([x - 10, y - 10, x + w + 9, y + h + 9], radius=8, fill=(44, 46, 56), outline=BRASS, width=3)
    im.paste(harbour_view(w, h), (x, y))
    d.rectangle([x - 1, y - 1, x + w, y + h], outline=(30, 32, 40))
    # The window's cross bars.
    d.line([x + w // 2, y, x + w // 2, y + h], fill=(44, 46, 56), width=3)
    d.line([x, y + h // 2 - 30, x + w, y + h // 2 - 30], fill=(44, 46, 56), width=3)


def wheel(d, cx, cy, r, colour):
    d.ellipse([cx - r, cy - r, cx + r, cy + r], outline=colour, width=5)
    d.ellipse([cx - r * 0.28, cy - r * 0.28, cx + r * 0.28, cy + r * 0.28], outline=colour, width=4)
    for i in range(8):
        a = i * math.pi / 4
        d.line([cx + r * 0.28 * math.cos(a), cy + r * 0.28 * math.sin(a), cx + (r + 14) * math.cos(a),
                cy + (r + 14) * math.sin(a)], fill=colour, width=4)
        ex, ey = cx + (r + 16) * math.cos(a), cy + (r + 16) * math.sin(a)
        d.ellipse([ex - 5, ey - 5, ex + 5, ey + 5], fill=colour)


def wall():
    im = slate()
    d = ImageDraw.Draw(im)
    title(d, 30, 2, "TIDEWICK QZT  ·  HARBOUR OFFICE")
    board(im, d)
    window(im, d)
    facts_plaque(d)
    wheel(d, 372, 500, 44, mix(SAND, FRAME, 0.45))
    title(d, SPOT_LEFT, 348, "SERVICES")
    d.rounded_rectangle([SPOT_LEFT - 8, 362, SPOT_LEFT + SPOT_W + 8, 578], radius=6, fill=PANEL,
                        outline=(90, 96, 110))
    for name, caption, kind, y in SPOTS:
        im.paste(spot_button(caption, kind, "rest", PANEL), (SPOT_LEFT, y))
    return im


def instrument():
    im = Image.new("RGB", (GAUGE_W, 60), (60, 62, 70))
    d = ImageDraw.Draw(im)
    d.rectangle([0, 0, GAUGE_W - 1, GAUGE_H - 1], fill=(52, 54, 62))
    for x in range(0, GAUGE_W, 155 // 10):
        d.line([x, GAUGE_H - 4, x, GAUGE_H - 1], fill=(110, 112, 120))
    for top, light, dark in BANDS:
        for y in range(GAUGE_H):
            d.line([0, top + y, GAUGE_W - 1, top + y], fill=mix(light, dark, y / (GAUGE_H - 1)))
        d.line([0, top, GAUGE_W - 1, top], fill=mix(light, (255, 255, 255), 0.35))
    return im


# ---- the panels ----

def panel_title(d, text):
    title(d, 30, 8, text, 16)


def dock_scene(d):
    d.rectangle([0, 40, 799, 300], fill=(58, 64, 80))
    d.polygon([(60, 280), (740, 280), (700, 300), (100, 300)], fill=(44, 48, 60))
    d.rectangle([80, 120, 720, 280], outline=(90, 96, 110), width=3)  # the dock's walls
    hull = [(150, 180), (650, 180), (620, 250), (190, 250)]
    d.polygon(hull, fill=(150, 60, 50), outline=(30, 30, 36))
    d.polygon([(150, 180), (650, 180), (640, 202), (160, 202)], fill=(40, 44, 56))
    d.rectangle([520, 140, 600, 180], fill=(226, 226, 220), outline=(30, 30, 36))
    for x in range(230, 600, 70):
        d.rectangle([x, 250, x + 24, 280], fill=(110, 96, 70))
    d.line([700, 60, 700, 280], fill=(196, 150, 72), width=6)
    d.line([560, 64, 760, 64], fill=(196, 150, 72), width=6)
    d.line([610, 64, 610, 150], fill=(30, 30, 36), width=2)


def drydock():
    im = slate()
    d = ImageDraw.Draw(im)
    dock_scene(d)
    panel_title(d, "DRY DOCK")
    paper(d, (55, 317, 395, 430))
    paper(d, (546, 296, 792, 596))
    for x in (50, 200, 340):  # BACK, REPAIR, Complete Repair: the last clear of the offer's paper
        d.rounded_rectangle([x - 3, 537, x + 122, 577], radius=5, outline=SAND)
    return im


def tank(full):
    w, h = TANK
    im = Image.new("RGB", (w, h), (44, 46, 56))
    d = ImageDraw.Draw(im)
    d.rounded_rectangle([8, 4, w - 9, h - 5], radius=18, fill=(70, 74, 88), outline=(150, 156, 170), width=3)
    if full:
        for y in range(12, h - 12):
            d.line([14, y, w - 15, y], fill=mix((232, 176, 72), (150, 92, 30), y / h))
        for y in range(24, h - 20, 26):
            d.line([22, y, w - 23, y], fill=mix((232, 176, 72), (255, 236, 190), 0.3))
        d.rounded_rectangle([8, 4, w - 9, h - 5], radius=18, outline=(150, 156, 170), width=3)
    for i in range(1, 4):  # the fill levels the four buttons choose
        y = h - round(h * i / 4)
        d.line([w - 40, y, w - 12, y], fill=FOAM, width=2)
    return im


def refuel():
    im = slate()
    d = ImageDraw.Draw(im)
    panel_title(d, "BUNKER STATION")
    d.rectangle([0, 40, 520, 330], fill=(58, 64, 80))
    for i, x in enumerate((60, 190, 320)):
        d.rounded_rectangle([x, 110, x + 110, 300], radius=14, fill=mix((120, 130, 150), (80, 86, 100), i / 3),
                            outline=(30, 32, 40), width=2)
        d.rectangle([x, 160, x + 110, 170], fill=(196, 150, 72))
    d.line([170, 280, 470, 280, 470, 320], fill=(30, 32, 40), width=6)
    paper(d, (42, 347, 478, 553))
    inset(d, (535, 192, 774, 553), fill=(44, 46, 56))
    d.rounded_rectangle([47, 537, 172, 577], radius=5, outline=SAND)
    return im


def layup():
    im = slate()
    d = ImageDraw.Draw(im)
    panel_title(d, "LAY UP")
    for y in range(40, 330):
        d.line([0, y, 520, y], fill=mix((40, 52, 80), (70, 110, 150), (y - 40) / 290))
    d.ellipse([400, 70, 450, 120], fill=(236, 232, 210))
    d.polygon([(0, 250), (120, 220), (260, 240), (400, 210), (520, 236), (520, 330), (0, 330)], fill=(40, 50, 60))
    d.polygon([(140, 270), (380, 270), (360, 300), (160, 300)], fill=(30, 34, 44))
    d.rectangle([300, 240, 340, 270], fill=(30, 34, 44))
    d.line([170, 300, 150, 328], fill=(150, 156, 170), width=2)
    paper(d, (55, 350, 495, 462))
    paper(d, (540, 90, 760, 262))
    for x in (50, 200):
        d.rounded_rectangle([x - 3, 537, x + 122, 577], radius=5, outline=SAND)
    return im


def modmap():
    im = slate()
    d = ImageDraw.Draw(im)
    panel_title(d, "ROUTE")
    inset(d, (33, 86, 759, 452), fill=DEEP)
    d.rounded_rectangle([47, 537, 172, 577], radius=5, outline=SAND)
    return im


def officeroute():
    """The office's route and speed page: the map's well at the map's place (40, 10) and no title for it to cover."""
    im = slate()
    d = ImageDraw.Draw(im)
    inset(d, (37, 7, 762, 372), fill=DEEP)
    return im


def freighti():
    """The freight panel: paper under the cargo grid, the destination frame and the charter frame; the globe's well."""
    im = slate()
    d = ImageDraw.Draw(im)
    paper(d, (4, 2, 440, 230), radius=3)
    paper(d, (442, 2, 795, 230), radius=3)
    paper(d, (4, 232, 795, 384), radius=3)
    inset(d, (6, 386, 515, 599), fill=(24, 36, 56))
    d.rounded_rectangle([520, 388, 796, 596], radius=6, fill=PANEL, outline=(90, 96, 110))
    return im


def scheduler():
    """The office's scheduler: one sheet of paper behind each of its two lists and their captions, nothing else."""
    im = slate()
    d = ImageDraw.Draw(im)
    paper(d, (14, 78, 795, 283), radius=3)
    paper(d, (14, 286, 795, 494), radius=3)
    d.rounded_rectangle([7, 507, 112, 544], radius=5, outline=SAND)
    return im


def map1plan():
    """The route view's map, 720 x 360 on the route grid, from the world texture."""
    tex = Image.open(os.path.join(OUT, "map3.jpg")).convert("RGB")
    a = np.asarray(tex)
    per = a.shape[1] // 720  # texels per half degree
    # The texture starts at 180 W; a route cell is centred on its longitude, so it begins half a cell west.
    a = np.roll(a, per // 2, axis=1)
    pad = np.concatenate([a[: per // 2][::-1], a, a[-(per - per // 2):][::-1]], axis=0)[: 360 * per]
    small = pad.reshape(360, per, 720, per, 3).mean(axis=(1, 3)).astype(np.uint8)
    im = Image.fromarray(small).filter(ImageFilter.SMOOTH)
    d = ImageDraw.Draw(im)
    for lon in range(-180, 181, 30):
        x = round((lon + 180) * 2)
        d.line([x, 0, x, 359], fill=(120, 150, 180))
    for lat in range(-60, 61, 30):
        y = round((90 - lat) * 2)
        d.line([0, y, 719, y], fill=(120, 150, 180))
    return im


def main():
    buttons = os.path.join(OUT, "btn_capt")
    os.makedirs(buttons, exist_ok=True)
    wall().save(os.path.join(OUT, "captwall.png"), optimize=True)
    instrument().save(os.path.join(OUT, "captwall_instrument.png"), optimize=True)
    for name, caption, kind, y in SPOTS:
        for state in STATES:
            spot_button(caption, kind, state, PANEL).save(
                os.path.join(buttons, "BTN-%s-%s.png" % (name, state)), optimize=True)
    drydock().save(os.path.join(OUT, "drydock.png"), optimize=True)
    refuel().save(os.path.join(OUT, "refuel.png"), optimize=True)
    layup().save(os.path.join(OUT, "layup.png"), optimize=True)
    modmap().save(os.path.join(OUT, "modmap.png"), optimize=True)
    freighti().save(os.path.join(OUT, "freighti.png"), optimize=True)
    scheduler().save(os.path.join(OUT, "scheduler.png"), optimize=True)
    officeroute().save(os.path.join(OUT, "officeroute.png"), optimize=True)
    tank(True).save(os.path.join(OUT, "fuel2.png"), optimize=True)
    tank(False).save(os.path.join(OUT, "fuelem1.png"), optimize=True)
    map1plan().save(os.path.join(OUT, "map1plan.png"), optimize=True)


if __name__ == "__main__":
    main()
