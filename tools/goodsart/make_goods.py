"""Draws one picture for every goods kind of the data set: data/harbors/good/<bildname>.png, 121 x 137 pixels, the
size of the office freight market's goods picture.

Remake them from the repository's top folder (Debian: python3-pil, fonts-dejavu-core, fonts-dejavu-extra):

    /usr/bin/python3 tools/goodsart/make_goods.py

Each picture shows a symbol of the goods' unit class (container, reefer, vehicle, special, livestock, tank, gas
tank, heated tank, passengers, cars, trailers) on a card in the main screen's colours, tinted by the goods' name,
with the name below. The same catalogue always gives the same pictures.
"""
import os
import re
import sys
import zlib

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mainart"))
from make_main import FOAM, FONT_BOLD, FRAME, PANEL, SS, font, mix  # noqa: E402

DATA = os.path.normpath(os.path.join(HERE, "..", "..", "data", "harbors", "good"))
CATALOGUE = os.path.join(DATA, "good0.xml")
W, H = 121, 137


def goods():
    text = open(CATALOGUE, encoding="cp1252").read()
    for block in re.findall(r"<good>(.*?)</good>", text, re.S):
        name = re.search(r"<warenname>([^<]*)</warenname>", block).group(1)
        picture = re.search(r"<bildname>([^<]*)</bildname>", block).group(1)
        unit = int(re.search(r"<containertype>([^<]*)</containertype>", block).group(1))
        yield name, picture, unit


def tint(name):
    h = zlib.crc32(name.encode("utf-8"))
    base = ((h >> 16) & 0xFF, (h >> 8) & 0xFF, h & 0xFF)
    return mix(base, (84, 168, 150), 0.55)


def box(d, x0, y0, x1, y1, fill, outline=FOAM, width=3):
    d.rounded_rectangle([x0 * SS, y0 * SS, x1 * SS, y1 * SS], radius=4 * SS, fill=fill, outline=outline,
                        width=width * SS)


def wheels(d, xs, y, r=7):
    for x in xs:
        d.ellipse([(x - r) * SS, (y - r) * SS, (x + r) * SS, (y + r) * SS], fill=(30, 30, 34), outline=FOAM,
                  width=2 * SS)


def symbol(d, unit, colour):
    if unit == -1:  # passengers: three figures
        for i, x in enumerate((36, 60, 84)):
            y = 40 + (i % 2) * 4
            d.ellipse([(x - 7) * SS, (y - 7) * SS, (x + 7) * SS, (y + 7) * SS], fill=colour, outline=FOAM, width=2 * SS)
            box(d, x - 10, y + 9, x + 10, y + 38, colour, width=2)
    elif unit == 20:  # cars
        box(d, 22, 48, 98, 70, colour)
        box(d, 38, 32, 82, 50, colour)
        wheels(d, (40, 80), 72)
    elif unit == 21:  # trailers
        box(d, 14, 30, 84, 70, colour)
        box(d, 86, 44, 108, 70, colour)
        wheels(d, (30, 50, 96), 74)
    elif unit in (5, 6, 7):  # tanks: a cylinder, gas a sphere, heated with flames
        if unit == 6:
            d.ellipse([30 * SS, 22 * SS, 90 * SS, 82 * SS], fill=colour, outline=FOAM, width=3 * SS)
        else:
            box(d, 18, 30, 102, 70, colour)
            for x in (40, 60, 80):
                d.line([x * SS, 30 * SS, x * SS, 70 * SS], fill=FOAM, width=2 * SS)
        if unit == 7:
            for x in (36, 60, 84):
                d.polygon([((x - 6) * SS, 88 * SS), (x * SS, 74 * SS), ((x + 6) * SS, 88 * SS)], fill=(232, 120, 40))
    elif unit == 4:  # livestock: a pen
        box(d, 18, 36, 102, 76, colour)
        for x in range(30, 100, 12):
            d.line([x * SS, 36 * SS, x * SS, 76 * SS], fill=FOAM, width=2 * SS)
    elif unit == 3:  # special: a crate with a crane hook
        d.line([60 * SS, 14 * SS, 60 * SS, 34 * SS], fill=FOAM, width=3 * SS)
        box(d, 28, 34, 92, 80, colour)
        d.line([28 * SS, 34 * SS, 92 * SS, 80 * SS], fill=FOAM, width=2 * SS)
        d.line([92 * SS, 34 * SS, 28 * SS, 80 * SS], fill=FOAM, width=2 * SS)
    else:  # containers, reefers with a snow mark
        box(d, 14, 30, 106, 76, colour)
        for x in range(24, 100, 10):
            d.line([x * SS, 34 * SS, x * SS, 72 * SS], fill=mix(colour, FOAM, 0.5), width=2 * SS)
        if unit == 1:
            d.ellipse([48 * SS, 40 * SS, 72 * SS, 64 * SS], fill=(200, 230, 250), outline=FOAM, width=2 * SS)


def caption(d, name):
    words, lines, line = name.split(), [], ""
    f = font(FONT_BOLD, 11 * SS)
    for w in words:
        trial = (line + " " + w).strip()
        if d.textlength(trial, font=f) > (W - 10) * SS and line:
            lines.append(line)
            line = w
        else:
            line = trial
    lines.append(line)
    y = 100
    for text in lines[:2]:
        width = d.textlength(text, font=f)
        d.text(((W * SS - width) / 2, y * SS), text, font=f, fill=FOAM)
        y += 14


def draw(name, unit):
    img = Image.new("RGB", (W * SS, H * SS), FRAME)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([2 * SS, 2 * SS, (W - 3) * SS, (H - 3) * SS], radius=8 * SS, fill=PANEL,
                        outline=mix(PANEL, FOAM, 0.4), width=2 * SS)
    symbol(d, unit, tint(name))
    caption(d, name)
    return img.resize((W, H), Image.LANCZOS)


def main():
    done = set()
    for name, picture, unit in goods():
        if picture in done:
            continue
        done.add(picture)
        draw(name, unit).save(os.path.join(DATA, picture + ".png"), optimize=True)
    print(f"{len(done)} goods pictures in {DATA}")


if __name__ == "__main__":
    main()
