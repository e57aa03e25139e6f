"""Draws the hall of fame's background data/images/hires/fame.png, its six buttons data/images/btn_hof/*.png,
and writes the invented names of tools/fameart/platinum-names.txt (the data block of data/fame/platinum.txt).

Remake them from the repository's top folder (Debian: python3-pil, fonts-dejavu-core, fonts-dejavu-extra):

    /usr/bin/python3 tools/fameart/make_fame.py

then sign the names into the file the game reads, with the maintainers' key (never in the sources):

    build/release/tools/updsign/updsign --key FAME-KEY.pem --fame tools/fameart/platinum-names.txt data/fame/platinum.txt

Places are the screen's logical 800 x 600 grid (screens/online/twkfame.cpp): the two columns of 25 rows from
(149, 108) and (420, 108), 15 pixels a row; exit at (334, 543) 133 x 48, next at (490, 543) and previous at
(171, 543), both 140 x 38. The back colour is RGB(18, 28, 58).
"""
import os
import random
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mainart"))
from make_main import FONT_BOLD, FONT_COND, SAND, font, mix  # noqa: E402

DATA = os.path.normpath(os.path.join(HERE, "..", "..", "data"))
BACK = (18, 28, 58)
GOLD = (226, 190, 92)
COLUMNS = ((149, 108), (420, 108))
ROWS = 25
ROW_H = 15
BUTTONS = {"exit": (133, 48, "EXIT"), "next": (140, 38, "NEXT >"), "prev": (140, 38, "< PREVIOUS")}
NAME_COUNT = 64


def background():
    im = Image.new("RGB", (800, 600), BACK)
    d = ImageDraw.Draw(im)
    for y in range(600):  # a night sky over the sea, darker below
        d.line([(0, y), (799, y)], fill=mix(mix(BACK, (40, 60, 110), 0.5), BACK, y / 600))
    title = font(FONT_BOLD, 40)
    text = "HALL OF FAME"
    w = d.textlength(text, font=title)
    d.text(((800 - w) / 2 + 2, 34), text, font=title, fill=(0, 0, 0))
    d.text(((800 - w) / 2, 32), text, font=title, fill=GOLD)
    sub = font(FONT_COND, 14)
    text = "Platinum shipping lines"
    w = d.textlength(text, font=sub)
    d.text(((800 - w) / 2, 80), text, font=sub, fill=SAND)
    for x, y in COLUMNS:
        d.rectangle([x - 8, y - 6, x + 236, y + ROWS * ROW_H + 6], outline=GOLD, width=2,
                    fill=mix(BACK, (0, 0, 0), 0.35))
    d.line([(120, 520), (680, 520)], fill=GOLD, width=1)
    return im


def button(width, height, caption, pressed):
    top, bottom = ((120, 92, 30), (226, 190, 92)) if pressed else ((236, 206, 120), (150, 112, 40))
    im = Image.new("RGB", (width, height))
    d = ImageDraw.Draw(im)
    for y in range(height):
        d.line([(0, y), (width - 1, y)], fill=mix(top, bottom, y / max(height - 1, 1)))
    d.rectangle([0, 0, width - 1, height - 1], outline=(60, 40, 10), width=2)
    f = font(FONT_BOLD, 16)
    w = d.textlength(caption, font=f)
    shift = 1 if pressed else 0
    d.text(((width - w) / 2 + shift, (height - 19) / 2 + shift), caption, font=f, fill=(30, 20, 5))
    return im


def names():
    rng = random.Random(2021)
    first = ["Ada", "Bram", "Cato", "Dora", "Elin", "Finn", "Greta", "Hugo", "Ines", "Jory", "Kai", "Lena",
             "Milo", "Nora", "Otto", "Pia", "Quin", "Rosa", "Sven", "Tilda", "Ulf", "Vera", "Wim", "Yara"]
    lines = ["Harbour", "Tide", "Anchor", "Beacon", "Compass", "Keel", "Mistral", "Gull", "Reef", "Cape"]
    out = []
    for _ in range(NAME_COUNT):
        out.append("%s %s Lines" % (rng.choice(first), rng.choice(lines)))
    return out


def main():
    os.makedirs(os.path.join(DATA, "images", "hires"), exist_ok=True)
    os.makedirs(os.path.join(DATA, "images", "btn_hof"), exist_ok=True)
    os.makedirs(os.path.join(DATA, "fame"), exist_ok=True)
    background().save(os.path.join(DATA, "images", "hires", "fame.png"), optimize=True)
    for name, (w, h, caption) in BUTTONS.items():
        button(w, h, caption, False).save(os.path.join(DATA, "images", "btn_hof", name + ".png"), optimize=True)
        button(w, h, caption, True).save(os.path.join(DATA, "images", "btn_hof", name + "-dn.png"), optimize=True)
    with open(os.path.join(HERE, "platinum-names.txt"), "w", newline="") as f:
        f.write("\r\n".join(names()) + "\r\n")


if __name__ == "__main__":
    main()
