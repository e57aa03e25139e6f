"""Draws the save/load screen's background data/images/loadsv.png.

Remake it from the repository's top folder (Debian: python3-pil, fonts-dejavu-core, fonts-dejavu-extra):

    /usr/bin/python3 tools/saveart/make_saveload.py

Positions are the screen's logical 800 x 600 grid (screens/savegame/twksaveload.cpp places its controls there):
the title at (40, 24) 720 x 40, the drive and folder lists at (40, 84) 340 x 290, the file list at (400, 84)
360 x 290, the name box at (400, 384) 360 x 26, the progress line at (40, 384) 340 x 26, the autosave group at
(40, 424) 500 x 150, the action button at (600, 440) 160 x 40, the return button at (600, 520) 160 x 40. The
style is the main screen's (tools/mainart): a slate frame with a faint grid and sand rims.
"""
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mainart"))
from make_main import FRAME, PANEL, SAND, icon, inset, mix  # noqa: E402

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "data", "images"))

FOLDERS = (40, 84, 340, 290)
FILES = (400, 84, 360, 290)
NAME = (400, 384, 360, 26)
PROGRESS = (40, 384, 340, 26)
AUTOSAVE = (40, 424, 500, 150)
ACTION = (600, 440, 160, 40)
RETURN = (600, 520, 160, 40)


def rect(box, grow=0):
    x, y, w, h = box
    return [x - grow, y - grow, x + w - 1 + grow, y + h - 1 + grow]


def background():
    im = Image.new("RGB", (800, 600), FRAME)
    d = ImageDraw.Draw(im)
    for y in range(600):
        d.line([0, y, 799, y], fill=mix((64, 66, 78), (50, 60, 78), y / 599))
    for x in range(0, 800, 40):
        d.line([x, 0, x, 599], fill=(72, 76, 90))
    for y in range(0, 600, 40):
        d.line([0, y, 799, y], fill=(72, 76, 90))
    for box in (FOLDERS, FILES):
        inset(d, rect(box, 2), fill=(250, 250, 250))
    inset(d, rect(NAME, 2), fill=(250, 250, 250))
    inset(d, rect(PROGRESS, 2), fill=PANEL)
    d.rounded_rectangle(rect(AUTOSAVE, 4), radius=6, fill=PANEL, outline=(90, 96, 110))
    for box in (ACTION, RETURN):
        d.rounded_rectangle(rect(box, 3), radius=5, outline=SAND)
    # Beside the buttons the two pictures of the main screen's side bar.
    im.paste(icon("save", 40, SAND), (560, 450), icon("save", 40, SAND))
    im.paste(icon("load", 40, SAND), (560, 530), icon("load", 40, SAND))
    return im


def main():
    background().save(os.path.join(OUT, "loadsv.png"), optimize=True)


if __name__ == "__main__":
    main()
