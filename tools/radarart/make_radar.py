"""Draws the radar trainer's pictures: the screen's background data/images/radar.png and the sprite sheet
radarovl1.png with its mask radarovlm1.png, which the office's speed lever shares.

Remake them from the repository's top folder (Debian: python3-pil, fonts-dejavu-core, fonts-dejavu-extra,
xfonts-base for the 5 x 8 bitmap font):

    /usr/bin/python3 tools/radarart/make_radar.py

The background (800 x 600): the radar disc, black, centre (271, 269), radius 228, with a bearing scale around it;
the text panel from (572, 12) on black; the control panel at (556, 225) 225 x 365: the speed lever's slot (knob rows
229 to 405) and the actual-speed scale (arrow rows 230 to 406), the rudder slider (knob x 577 to 745, row 468) and,
for ships without thrusters, an empty thruster field at (556, 498).

The sheet (768 x 576): the thruster panels (225 x 96) for both thrusters at (0, 0), stern only at (0, 96), bow only
at (0, 192); the speed lever's knob at (240, 0) and the actual-speed arrow at (240, 83), both drawn by
tools/officeart (the office's lever uses them too); the thruster knob (49 x 36) at (240, 21), the rudder knob
(24 x 46) at (240, 131); the font: character n (32..255) in the cell at (319 + 11 q, 16 m), 10 x 16 pixels, q and
m the quotient and remainder of (n - 32) / 16, each pixel of the 5 x 8 glyph doubled, because the game draws the
cells with every second pixel and row. The cells are opaque, in the text panel's black. The mask's grey level is
each sprite pixel's opacity.
"""
import gzip
import io
import math
import os
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFont, PcfFontFile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mainart"))
sys.path.insert(0, os.path.join(HERE, "..", "officeart"))
from make_main import AMBER, FONT_BOLD, FONT_COND, FRAME, PANEL, SAND, SS, TEAL, font, inset  # noqa: E402
from make_office import SHEET, handle_sprite, indicator_sprite  # noqa: E402

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "data", "images"))
BITMAP_FONT = "/usr/share/fonts/X11/misc/5x8-ISO8859-1.pcf.gz"

CX, CY, R = 271, 269, 228
TEXT_BACK = (0, 0, 0)
GLYPH = (96, 255, 96)
GREEN = (40, 200, 60)
PANEL_BOX = (556, 225, 225, 365)
THRUSTER_BOX = (556, 498, 225, 96)
THRUSTER_KNOB = (49, 36)
RUDDER_KNOB = (24, 46)


def box(x, y, w, h, grow=0):
    return (x - grow, y - grow, x + w - 1 + grow, y + h - 1 + grow)


def slider_track(d, y, x0, x1):
    d.rounded_rectangle([x0, y - 4, x1, y + 4], radius=3, fill=(20, 24, 32), outline=(110, 114, 126))
    mid = (x0 + x1) // 2
    for i in range(-4, 5):
        x = mid + round((x1 - x0) / 2 * i / 4)
        d.line([x, y + 7, x, y + (13 if i % 2 == 0 else 10)], fill=TEAL if i >= 0 else AMBER)


def background():
    im = Image.new("RGB", (800, 600), FRAME)
    d = ImageDraw.Draw(im)
    for y in range(600):
        d.line([0, y, 799, y], fill=(54 + y * 18 // 599, 56, 66 + y * 6 // 599))
    # The console around the disc, the disc and its bearing scale (0 ahead, clockwise).
    d.ellipse([CX - R - 22, CY - R - 22, CX + R + 22, CY + R + 22], fill=(30, 34, 40), outline=(110, 114, 126))
    d.ellipse([CX - R - 2, CY - R - 2, CX + R + 2, CY + R + 2], fill=(0, 0, 0), outline=(70, 90, 70))
    small = font(FONT_COND, 9)
    for deg in range(0, 360, 5):
        a = math.radians(deg - 90)
        inner = R + (4 if deg % 10 else 2)
        d.line([CX + inner * math.cos(a), CY + inner * math.sin(a), CX + (R + 9) * math.cos(a),
                CY + (R + 9) * math.sin(a)], fill=(150, 170, 150))
        if deg % 30 == 0:
            text = "%03d" % deg
            tx = CX + (R + 16) * math.cos(a) - d.textlength(text, font=small) / 2
            ty = CY + (R + 16) * math.sin(a) - 5
            d.text((tx, ty), text, font=small, fill=SAND)
    # The text panel: opaque glyph cells of the font's black go on it.
    inset(d, (570, 10, 790, 200), fill=TEXT_BACK)
    # The control panel.
    x, y, w, h = PANEL_BOX
    inset(d, box(x, y, w, h), fill=PANEL)
    title = font(FONT_BOLD, 11)
    f = font(FONT_COND, 10)
    d.text((582, 212), "SPEED", font=title, fill=SAND)
    d.rounded_rectangle([606, 232, 616, 422], radius=4, fill=(20, 24, 32), outline=(110, 114, 126))
    for i in range(-4, 5):
        yy = 327 + 22 * i
        d.line([646, yy, 660 if i % 2 == 0 else 654, yy], fill=AMBER if i < 0 else TEAL)
    d.text((650, 232), "AHEAD", font=f, fill=AMBER)
    d.text((650, 412), "ASTERN", font=f, fill=TEAL)
    d.line([700, 236, 700, 418], fill=(110, 114, 126))
    for i in range(-4, 5):
        d.line([694, 329 + 22 * i, 700, 329 + 22 * i], fill=SAND)
    d.text((708, 212), "ACTUAL", font=title, fill=SAND)
    # Labels stand above the knobs' rows, which the knobs sweep from end to end.
    d.text((586, 452), "RUDDER", font=f, fill=SAND)
    slider_track(d, 491, 586, 760)
    x, y, w, h = THRUSTER_BOX
    d.rectangle(box(x, y, w, h), fill=(34, 38, 48), outline=(80, 84, 96))
    d.text((x + 60, y + 40), "NO THRUSTERS", font=title, fill=(110, 114, 126))
    return im


def thruster_panel(title, rows):
    w, h = THRUSTER_BOX[2], THRUSTER_BOX[3]
    im = Image.new("RGB", (w, h), (34, 38, 48))
    d = ImageDraw.Draw(im)
    d.rectangle([0, 0, w - 1, h - 1], outline=(80, 84, 96))
    d.text((30, 4), title, font=font(FONT_COND, 10), fill=SAND)
    for y in rows:
        slider_track(d, y, 30, 198)
    return im


def knob(size, body, fill, rim, grip):
    """A rounded knob: its body and grip are boxes in pixels of the sprite."""
    w, h = size
    im = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    d.rounded_rectangle([v * SS for v in body], radius=5 * SS, fill=fill + (255,), outline=rim + (255,), width=SS)
    d.rectangle([v * SS for v in grip[0]], fill=grip[1] + (255,))
    return im.resize((w, h), Image.LANCZOS)


def thruster_knob():
    return knob(THRUSTER_KNOB, (14, 2, 35, 34), (70, 140, 200), (20, 40, 70), ((23, 6, 26, 30), (220, 236, 250)))


def rudder_knob():
    return knob(RUDDER_KNOB, (2, 2, 22, 44), (222, 160, 72), (80, 50, 16), ((11, 6, 13, 40), (60, 36, 10)))


def bitmap_font():
    with gzip.open(BITMAP_FONT) as f:
        pcf = PcfFontFile.PcfFontFile(io.BytesIO(f.read()), "iso8859-1")
    with tempfile.TemporaryDirectory() as folder:
        pcf.save(os.path.join(folder, "font"))
        return ImageFont.load(os.path.join(folder, "font.pil"))


def glyph_cells(sheet):
    f = bitmap_font()
    for n in range(32, 256):
        q, m = divmod(n - 32, 16)
        small = Image.new("L", (5, 8), 0)
        ImageDraw.Draw(small).text((0, 0), chr(n), font=f, fill=255)
        cell = Image.new("RGB", (10, 16), TEXT_BACK)
        for y in range(8):
            for x in range(5):
                if small.getpixel((x, y)):
                    for dy in (0, 1):
                        for dx in (0, 1):
                            cell.putpixel((2 * x + dx, 2 * y + dy), GLYPH)
        sheet.paste(cell, (319 + 11 * q, 16 * m))


def sheet_and_mask():
    sheet = Image.new("RGB", SHEET, (0, 0, 0))
    mask = Image.new("L", SHEET, 0)
    panels = (((0, 0), "THRUSTERS: BOW, STERN BELOW", (39, 81)), ((0, 96), "STERN THRUSTER", (39,)),
              ((0, 192), "BOW THRUSTER", (39,)))
    for at, title, rows in panels:
        sheet.paste(thruster_panel(title, rows), at)
        mask.paste(255, (at[0], at[1], at[0] + THRUSTER_BOX[2], at[1] + THRUSTER_BOX[3]))
    for sprite, at in ((handle_sprite(), (240, 0)), (thruster_knob(), (240, 21)), (indicator_sprite(), (240, 83)),
                       (rudder_knob(), (240, 131))):
        sheet.paste(sprite.convert("RGB"), at)
        mask.paste(sprite.getchannel("A"), at)
    glyph_cells(sheet)
    mask.paste(255, (319, 0, 319 + 11 * 14, 256))
    return sheet, mask.convert("RGB")


def main():
    background().save(os.path.join(OUT, "radar.png"), optimize=True)
    sheet, mask = sheet_and_mask()
    sheet.save(os.path.join(OUT, "radarovl1.png"), optimize=True)
    mask.save(os.path.join(OUT, "radarovlm1.png"), optimize=True)


if __name__ == "__main__":
    main()
