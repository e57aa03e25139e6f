"""Draws the stock exchange's pictures: the screen's background data/images/stockex.png and the price chart's
background data/images/diagram3.png.

Remake them from the repository's top folder (Debian: python3-pil, fonts-dejavu-core, fonts-dejavu-extra):

    /usr/bin/python3 tools/stockart/make_stock.py

Positions are the stock exchange's logical 800 x 600 grid: the share list lies at (168, 8) 617 x 353, the portfolio
at (8, 360) 393 x 145, the chart at (408, 360) 377 x 201, the return button at (50, 540) 120 x 35. The background
frames those places and fills the free column on the left with the screen's title and the five sectors. The style is
the main screen's (tools/mainart): a slate frame with a faint chart grid, sand and foam lettering, DejaVu type.
"""
import os
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mainart"))
from make_main import (AMBER, FOAM, FONT, FONT_BOLD, FONT_COND, FRAME, PANEL, SAND, SEA, TEAL,  # noqa: E402
                       font, icon, inset, mix)

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "data", "images"))

SHARE_LIST = (168, 8, 617, 353)
PORTFOLIO = (8, 360, 393, 145)
CHART = (408, 360, 377, 201)
RETURN = (50, 540, 120, 35)
LABELS = (136, 512, 265, 57)  # net worth, cash and the portfolio's value

# The chart's plot area inside the chart picture: left, top, width, height.
PLOT = (41, 24, 300, 140)
CHART_PAPER = (238, 240, 236)
CHART_RULE = (206, 214, 222)
CHART_FRAME = (150, 168, 188)

SECTORS = (("banks", "bank"), ("transportation", "ship"), ("technology", "chip"), ("energy", "bolt"),
           ("insurance", "shield"))


def rect(box, grow=0):
    x, y, w, h = box
    return (x - grow, y - grow, x + w - 1 + grow, y + h - 1 + grow)


def sector_icon(kind, s, colour):
    """Small pictures of the five sectors; the ship comes from the main screen's set."""
    if kind == "ship":
        return icon("ship", s, colour)
    ss = 4
    im = Image.new("RGBA", (s * ss, s * ss), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    k = s * ss
    w = max(1, int(k * 0.08))
    c = colour + (255,)
    if kind == "bank":
        d.polygon([(0.1 * k, 0.34 * k), (0.5 * k, 0.1 * k), (0.9 * k, 0.34 * k)], fill=c)
        for x in (0.2, 0.4, 0.6, 0.8):
            d.rectangle([(x - 0.05) * k, 0.4 * k, (x + 0.05) * k, 0.78 * k], fill=c)
        d.rectangle([0.1 * k, 0.82 * k, 0.9 * k, 0.9 * k], fill=c)
    elif kind == "chip":
        d.rectangle([0.26 * k, 0.26 * k, 0.74 * k, 0.74 * k], outline=c, width=w)
        for t in (0.36, 0.5, 0.64):
            d.line([t * k, 0.08 * k, t * k, 0.26 * k], fill=c, width=w // 2 + 1)
            d.line([t * k, 0.74 * k, t * k, 0.92 * k], fill=c, width=w // 2 + 1)
            d.line([0.08 * k, t * k, 0.26 * k, t * k], fill=c, width=w // 2 + 1)
            d.line([0.74 * k, t * k, 0.92 * k, t * k], fill=c, width=w // 2 + 1)
    elif kind == "bolt":
        d.polygon([(0.58 * k, 0.04 * k), (0.2 * k, 0.56 * k), (0.48 * k, 0.56 * k), (0.4 * k, 0.96 * k),
                   (0.8 * k, 0.42 * k), (0.52 * k, 0.42 * k)], fill=c)
    elif kind == "shield":
        d.polygon([(0.5 * k, 0.06 * k), (0.86 * k, 0.2 * k), (0.8 * k, 0.6 * k), (0.5 * k, 0.94 * k),
                   (0.2 * k, 0.6 * k), (0.14 * k, 0.2 * k)], outline=c, width=w)
        d.line([0.34 * k, 0.5 * k, 0.46 * k, 0.64 * k, 0.68 * k, 0.36 * k], fill=c, width=w)
    return im.resize((s, s), Image.LANCZOS)


def paste(im, picture, x, y):
    im.paste(picture, (x, y), picture)


def ticker_line(d, box):
    """A quiet price line behind the title: a walk that rises and falls like a listed company's."""
    x0, y0, x1, y1 = box
    values = [0.5, 0.56, 0.52, 0.62, 0.58, 0.7, 0.64, 0.6, 0.72, 0.8, 0.74, 0.86, 0.78, 0.9]
    pts = [(x0 + (x1 - x0) * i / (len(values) - 1), y1 - (y1 - y0) * v) for i, v in enumerate(values)]
    d.line(pts, fill=mix(TEAL, FRAME, 0.35), width=2, joint="curve")


def background():
    im = Image.new("RGB", (800, 600), FRAME)
    d = ImageDraw.Draw(im)
    for y in range(600):
        d.line([0, y, 799, y], fill=mix((64, 66, 78), (50, 60, 78), y / 599))
    for x in range(0, 800, 40):
        d.line([x, 0, x, 599], fill=(72, 76, 90))
    for y in range(0, 600, 40):
        d.line([0, y, 799, y], fill=(72, 76, 90))

    # The places of the grids, the chart and the labels, framed so that the controls sit in wells.
    inset(d, rect(SHARE_LIST, 1), fill=(250, 250, 250))
    inset(d, rect(PORTFOLIO, 1), fill=(250, 250, 250))
    inset(d, rect(CHART, 1), fill=CHART_PAPER)
    inset(d, rect(LABELS, 2), fill=PANEL)

    # The title column left of the share list.
    d.rounded_rectangle([8, 8, 160, 328], radius=6, fill=PANEL, outline=(90, 96, 110))
    paste(im, icon("stock", 54, SAND), 57, 20)
    title = font(FONT_BOLD, 14)
    for i, line in enumerate(("STOCK", "EXCHANGE")):
        d.text((84 - d.textlength(line, font=title) / 2, 82 + 18 * i), line, font=title, fill=SAND)
    ticker_line(d, (18, 126, 150, 150))
    d.line([18, 160, 150, 160], fill=(90, 96, 110))
    small = font(FONT, 10)
    cond = font(FONT_COND, 10)
    d.text((18, 168), "Twenty companies", font=small, fill=FOAM)
    d.text((18, 182), "in five sectors", font=small, fill=FOAM)
    for i, (name, kind) in enumerate(SECTORS):
        y = 206 + 22 * i
        paste(im, sector_icon(kind, 16, AMBER), 20, y)
        d.text((44, y + 2), name.upper(), font=cond, fill=mix(FOAM, SAND, 0.4))

    # Under the return button a sand rim, so that the button reads as part of the frame.
    x, y, w, h = RETURN
    d.rounded_rectangle([x - 3, y - 3, x + w + 2, y + h + 2], radius=5, outline=SAND)
    return im


def diagram():
    w, h = CHART[2], CHART[3]
    im = Image.new("RGB", (w, h), CHART_PAPER)
    d = ImageDraw.Draw(im)
    left, top, pw, ph = PLOT
    for i in range(0, 13):  # one rule a month across the year
        x = left + round(pw * i / 12)
        d.line([x, top, x, top + ph], fill=CHART_RULE)
    for i in range(0, 8):
        y = top + round(ph * i / 7)
        d.line([left, y, left + pw, y], fill=CHART_RULE)
    d.rectangle([left, top, left + pw, top + ph], outline=CHART_FRAME)
    d.rectangle([0, 0, w - 1, h - 1], outline=CHART_FRAME)
    # A faint wash on the right: the newest prices.
    wash = Image.new("RGB", (pw // 12, ph - 1), mix(CHART_PAPER, SEA, 0.06))
    im.paste(wash, (left + pw - pw // 12, top + 1))
    d.rectangle([left + pw - pw // 12, top, left + pw, top + ph], outline=CHART_FRAME)
    return im


def main():
    background().save(os.path.join(OUT, "stockex.png"), optimize=True)
    diagram().save(os.path.join(OUT, "diagram3.png"), optimize=True)


if __name__ == "__main__":
    main()
