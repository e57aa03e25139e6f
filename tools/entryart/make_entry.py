"""Draws the harbour entry and exit screens' pictures into data/images: the entry background einlauf.png, the exit
background auslauf.png and the exit screen's voyage-planning panel auslauf2.png.

Remake them from the repository's top folder (Debian: python3-pil, python3-numpy, fonts-dejavu-core,
fonts-dejavu-extra):

    /usr/bin/python3 tools/entryart/make_entry.py

Places are the screens' logical 800 x 600 grid. Both backgrounds: the harbour seen from the roads in the top part,
the paper for the ship's text at (10, 290) 290 x 210, the well of the harbour map at (300, 290) 480 x 280, the two
buttons at (50, 495) and (50, 540), 120 x 35. The panel: the ship's side view at (20, 50) 477 x 150, the figures at
(568, 96) 201 x 121 under the overload warning at (568, 24) 193 x 64, the cargo grid at (32, 288) 537 x 161, the
route and fuel lines at (32, 456) 529 x 81, the speed lever at (580, 224) 207 x 349 and the start button at
(50, 540). The style is the harbour screen's (tools/harbourart): slate, sea, sand and paper.
"""
import os
import sys

from PIL import ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "harbourart"))
sys.path.insert(0, os.path.join(HERE, "..", "mainart"))
from make_harbour import BRASS, harbour_view, paper, slate, title  # noqa: E402
from make_main import DEEP, SAND, inset, mix  # noqa: E402

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "data", "images"))

INFO = (10, 290, 290, 210)
MAP = (300, 290, 480, 280)
BUTTONS = ((50, 495, 120, 35), (50, 540, 120, 35))
VIEW = (20, 20, 760, 236)

SLIDE = (20, 50, 477, 150)
FIGURES = (568, 96, 201, 121)
OVER = (568, 24, 193, 64)  # ends well above the figures: the two papers never overlap
CARGO = (32, 288, 537, 161)
ROUTE = (32, 456, 529, 81)
LEVER = (580, 224, 207, 349)
START = (50, 540, 120, 35)


def box(r, grow=0):
    x, y, w, h = r
    return (x - grow, y - grow, x + w - 1 + grow, y + h - 1 + grow)


def roads_view(im, d, leaving):
    """The harbour from the roads: the quay ahead on entry, astern with the open sea ahead on exit."""
    x, y, w, h = VIEW
    d.rounded_rectangle([x - 8, y - 8, x + w + 7, y + h + 7], radius=8, fill=(44, 46, 56), outline=BRASS, width=3)
    view = harbour_view(w, h)
    if leaving:
        view = view.transpose(0)  # the quay falls behind to the left
    im.paste(view, (x, y))
    vd = ImageDraw.Draw(im)
    # A tug with its line, in the foreground.
    tx, ty = (x + 120, y + h - 52) if leaving else (x + w - 260, y + h - 52)
    vd.polygon([(tx, ty), (tx + 90, ty), (tx + 80, ty + 20), (tx + 8, ty + 20)], fill=(170, 60, 48), outline=(30, 30, 36))
    vd.rectangle([tx + 22, ty - 18, tx + 56, ty], fill=(226, 226, 220), outline=(30, 30, 36))
    vd.rectangle([tx + 40, ty - 30, tx + 48, ty - 18], fill=(30, 30, 36))
    lx = tx - 60 if leaving else tx + 150
    vd.line([tx + (0 if leaving else 90), ty + 6, lx, ty - 4], fill=(236, 232, 210), width=2)


def background(caption, leaving):
    im = slate()
    d = ImageDraw.Draw(im)
    roads_view(im, d, leaving)
    title(d, 30, 268, caption, 13)
    x0, y0, x1, y1 = box(INFO)
    paper(d, (x0, y0, x1, y1 - 10))
    inset(d, box(MAP, 2), fill=DEEP)
    for r in BUTTONS:
        d.rounded_rectangle(box(r, 3), radius=5, outline=SAND)
    return im


def panel():
    im = slate()
    d = ImageDraw.Draw(im)
    title(d, 30, 14, "VOYAGE PLANNING", 16)
    inset(d, box(SLIDE, 2), fill=(70, 110, 150))
    paper(d, box(OVER, 2))
    paper(d, box(FIGURES, 2))
    paper(d, box(CARGO, 3), radius=3)
    paper(d, box(ROUTE, 3), radius=3)
    title(d, 32, 268, "CARGO ON BOARD")
    inset(d, box(LEVER, 2), fill=mix(DEEP, (0, 0, 0), 0.3))
    d.rounded_rectangle(box(START, 3), radius=5, outline=SAND)
    return im


def main():
    background("HARBOUR ENTRY", False).save(os.path.join(OUT, "einlauf.png"), optimize=True)
    background("LEAVING PORT", True).save(os.path.join(OUT, "auslauf.png"), optimize=True)
    panel().save(os.path.join(OUT, "auslauf2.png"), optimize=True)


if __name__ == "__main__":
    main()
