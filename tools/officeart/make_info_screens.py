"""Draws the backgrounds of the two information screens the office opens: the harbour gallery's
data/images/buero_hinfo.png and the ship performance screen's data/images/world.png, in the office's style.

Remake them from the repository's top folder (Debian: python3-pil, fonts-dejavu-core, fonts-dejavu-extra):

    /usr/bin/python3 tools/officeart/make_info_screens.py

Places are the screens' logical 800 x 600 grid. Gallery: the harbour table at (141, 143) 633 x 372, the return
button at (10, 510) 100 x 32. Performance screen: the ship list at (50, 40) 120 x 230, the side-view slide at
(206, 40) 477 x 150, the type line at (200, 200) 553 x 73, the description at (35, 283) 270 x 230, the globe and
the figures at (370, 271) 383 x 294, the BACK button at (50, 540) 120 x 35. The controls cover their places; the
pictures give them a frame and the screen a quiet ground.
"""
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mainart"))
sys.path.insert(0, HERE)
from make_main import FONT_BOLD, FONT_COND, FOAM, FRAME, PANEL, SAND, font, icon, inset, mix  # noqa: E402
from make_office import TIMES, harbour_view  # noqa: E402

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "data", "images"))

GALLERY_GRID = (141, 143, 633, 372)
GALLERY_RETURN = (10, 510, 100, 32)
GALLERY_VIEW = (141, 12, 633, 100)

WORLD_LIST = (50, 40, 120, 230)
WORLD_SLIDE = (206, 40, 477, 150)
WORLD_TYPE = (200, 200, 553, 73)
WORLD_INFO = (35, 283, 270, 230)
WORLD_GLOBE = (370, 271, 383, 294)
WORLD_BACK = (50, 540, 120, 35)


def rect(box, grow=0):
    x, y, w, h = box
    return (x - grow, y - grow, x + w - 1 + grow, y + h - 1 + grow)


def ground(top, bottom):
    im = Image.new("RGB", (800, 600), FRAME)
    d = ImageDraw.Draw(im)
    for y in range(600):
        d.line([0, y, 799, y], fill=mix(top, bottom, y / 599))
    return im, d


def button_rim(d, box):
    x, y, w, h = box
    d.rounded_rectangle([x - 3, y - 3, x + w + 2, y + h + 2], radius=5, outline=SAND)


def gallery():
    im, d = ground((74, 70, 72), (54, 56, 70))
    # The harbour seen from the office window at noon, above the table.
    x, y, w, h = GALLERY_VIEW
    im.paste(harbour_view((w, h), TIMES[1]), (x, y))
    d.rectangle([x - 4, y - 4, x + w + 3, y + h + 3], outline=(40, 36, 38), width=4)
    d.text((x, y + h + 6), "HARBOUR INFORMATION", font=font(FONT_BOLD, 14), fill=SAND)
    inset(d, rect(GALLERY_GRID, 4), fill=PANEL)
    # A legend of the two lit counters down the left side.
    small = font(FONT_COND, 10)
    for i, (colour, label) in enumerate((((54, 255, 54), "steered in"), ((255, 255, 54), "by hand"))):
        top = 160 + i * 30
        d.rectangle([16, top, 30, top + 14], fill=colour, outline=(30, 34, 44))
        d.text((36, top + 1), label, font=small, fill=FOAM)
    im.paste(icon("anchor", 48, SAND), (50, 300), icon("anchor", 48, SAND))
    button_rim(d, GALLERY_RETURN)
    return im


def world():
    im, d = ground((36, 44, 62), (22, 30, 44))
    # A faint graticule across the ground, the globe's theme.
    for x in range(0, 800, 40):
        d.line([x, 0, x, 599], fill=(40, 50, 70))
    for y in range(0, 600, 40):
        d.line([0, y, 799, y], fill=(40, 50, 70))
    inset(d, rect(WORLD_LIST, 3), fill=PANEL)
    d.text((WORLD_LIST[0], WORLD_LIST[1] - 20), "FLEET", font=font(FONT_BOLD, 13), fill=SAND)
    # The slide's window, a porthole-like frame round the sea strip.
    d.rounded_rectangle(rect(WORLD_SLIDE, 6), radius=8, fill=(30, 52, 78), outline=SAND, width=2)
    # The type line's band stops short of the globe's frame, which its place overlaps.
    x, y, w, _ = WORLD_TYPE
    inset(d, rect((x, y, w, 60), 2), fill=mix(PANEL, (22, 30, 44), 0.5))
    inset(d, rect(WORLD_INFO, 3), fill=mix(PANEL, (22, 30, 44), 0.3))
    inset(d, rect(WORLD_GLOBE, 4), fill=(18, 24, 36))
    im.paste(icon("compass", 40, SAND), (740, 20), icon("compass", 40, SAND))
    button_rim(d, WORLD_BACK)
    return im


def main():
    gallery().save(os.path.join(OUT, "buero_hinfo.png"), optimize=True)
    world().save(os.path.join(OUT, "world.png"), optimize=True)


if __name__ == "__main__":
    main()
