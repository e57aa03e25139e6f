#!/usr/bin/env python3
"""Pictures of the screen kit: the message-box background and the newspaper.

Remake them from the repository's top folder (Debian: python3-pil, fonts-dejavu-core):

    /usr/bin/python3 tools/screenart/screenart.py

writes data/images/msgboxh5.png and data/images/show_news.png. (The harbour charts, nomaps.png among them,
come from tools/worldgen.)

The style of the game's own pictures: calm chart colours (paper, sea blues, navy ink, a little brass),
fine rules, compass roses and engraved ships; text areas stay plain so that black text reads well.
Everything is drawn at four times the size and scaled down, which smooths the lines.
"""
import math
import os

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERIF_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"
SCALE = 4

# The palette shared by the game's screen pictures.
NAVY = (24, 46, 74)
SEA = (52, 96, 140)  # the deep sea of the world maps (tools/worldgen)
PAPER = (245, 240, 228)
PAPER_SHADE = (231, 223, 204)
WATERMARK = (234, 227, 211)
NEWSPRINT = (239, 234, 221)
INK = (38, 38, 42)
GREY_TEXT = (178, 172, 160)
BRASS = (173, 138, 64)


class Canvas:
    """A picture drawn at SCALE times its size; coordinates are given in the final picture's pixels."""

    def __init__(self, width, height, colour):
        self.size = (width, height)
        self.image = Image.new("RGB", (width * SCALE, height * SCALE), colour)
        self.draw = ImageDraw.Draw(self.image)

    @staticmethod
    def _s(points):
        return [(x * SCALE, y * SCALE) for x, y in points]

    def rect(self, box, fill=None, outline=None, width=1):
        x0, y0, x1, y1 = box
        self.draw.rectangle([x0 * SCALE, y0 * SCALE, x1 * SCALE - 1, y1 * SCALE - 1], fill=fill,
                            outline=outline, width=width * SCALE if outline else 0)

    def line(self, points, colour, width=1.0):
        self.draw.line(self._s(points), fill=colour, width=max(1, round(width * SCALE)), joint="curve")

    def polygon(self, points, fill):
        self.draw.polygon(self._s(points), fill=fill)

    def circle(self, centre, radius, outline=None, fill=None, width=1.0):
        cx, cy = centre
        self.draw.ellipse([(cx - radius) * SCALE, (cy - radius) * SCALE, (cx + radius) * SCALE,
                           (cy + radius) * SCALE], outline=outline, fill=fill,
                          width=max(1, round(width * SCALE)))

    def text_centred(self, centre, text, size, colour):
        font = ImageFont.truetype(SERIF_BOLD, size * SCALE)
        self.draw.text((centre[0] * SCALE, centre[1] * SCALE), text, font=font, fill=colour, anchor="mm")

    def save(self, relative):
        path = os.path.join(ROOT, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        self.image.resize(self.size, Image.LANCZOS).save(path, optimize=True)
        print("wrote", relative)


def compass_rose(c, centre, radius, dark, light, ring=None):
    """Sixteen points: long north-south-east-west points, shorter ones between, each half dark, half light."""
    cx, cy = centre
    if ring:
        c.circle(centre, radius * 0.82, outline=ring, width=1)
        c.circle(centre, radius * 0.76, outline=ring, width=0.6)
    for i in range(16):
        angle = math.radians(i * 22.5 - 90)
        length = radius if i % 4 == 0 else radius * 0.62 if i % 2 == 0 else radius * 0.4
        half = radius * (0.11 if i % 4 == 0 else 0.08)
        tip = (cx + length * math.cos(angle), cy + length * math.sin(angle))
        left = (cx + half * math.cos(angle - math.pi / 2), cy + half * math.sin(angle - math.pi / 2))
        right = (cx + half * math.cos(angle + math.pi / 2), cy + half * math.sin(angle + math.pi / 2))
        c.polygon([centre, left, tip], dark)
        c.polygon([centre, tip, right], light)
    c.circle(centre, radius * 0.05, fill=dark)


def waves(c, y, x0, x1, colour, amplitude=2.0, period=16.0, width=1.0):
    points = [(x, y + amplitude * math.sin((x - x0) / period * 2 * math.pi)) for x in range(x0, x1 + 1)]
    c.line(points, colour, width)


def sailing_ship(c, x, y, scale, ink, sail_colour):
    """A three-masted ship in outline, its waterline at (x, y), facing right; about 80 x 120 at scale 1."""
    def p(dx, dy):
        return (x + dx * scale, y + dy * scale)

    c.polygon([p(-38, -10), p(40, -10), p(30, 4), p(-30, 4)], ink)
    for mast_x, height in ((-20, 98), (2, 118), (24, 90)):
        c.line([p(mast_x, -10), p(mast_x, -10 - height)], ink, 1.2 * scale)
        for top, bottom, half in ((0.12, 0.38, 13), (0.42, 0.66, 15), (0.70, 0.92, 17)):
            y0, y1 = -10 - height * (1 - top), -10 - height * (1 - bottom)
            sail = [p(mast_x - half, y0), p(mast_x + half, y0), p(mast_x + half + 3, y1), p(mast_x - half - 3, y1)]
            c.polygon(sail, sail_colour)
            c.line(sail + [sail[0]], ink, 0.9 * scale)
    c.line([p(40, -10), p(58, -62)], ink, 1.0 * scale)
    c.line([p(58, -62), p(24, -100)], ink, 0.6 * scale)
    c.line([p(-38, -10), p(-20, -108)], ink, 0.6 * scale)


def message_box():
    """400 x 250: the background of the message box and the question; text at (5..20, 5..20), buttons at y 203."""
    c = Canvas(400, 250, PAPER)
    compass_rose(c, (318, 118), 74, WATERMARK, PAPER, ring=WATERMARK)
    c.rect((0, 198, 400, 250), fill=PAPER_SHADE)
    c.line([(8, 198), (392, 198)], BRASS, 0.8)
    waves(c, 243, 10, 390, SEA, amplitude=1.5, period=14, width=0.8)
    c.rect((0, 0, 400, 250), outline=NAVY, width=3)
    c.rect((5, 5, 395, 245), outline=BRASS, width=1)
    for corner in ((5, 5), (395, 5), (5, 245), (395, 245)):
        c.circle(corner, 3.2, fill=NAVY)
    c.save("data/images/msgboxh5.png")


def newspaper():
    """800 x 250: a shipping paper; headline at (103, 36) 604 x 30 and text at (103, 67) 604 x 118 stay plain."""
    c = Canvas(800, 250, NEWSPRINT)
    c.text_centred((400, 16), "THE  TIDEWICK  GAZETTE", 19, INK)
    for x in (40, 760):
        compass_rose(c, (x, 16), 11, INK, NEWSPRINT)
    c.line([(8, 30), (792, 30)], INK, 2.0)
    c.line([(8, 33.5), (792, 33.5)], INK, 0.7)
    for x in (98, 711):
        c.line([(x, 38), (x, 186)], INK, 0.6)
    sailing_ship(c, 46, 160, 0.82, INK, PAPER_SHADE)
    waves(c, 166, 12, 92, INK, amplitude=1.6, period=10, width=0.8)
    waves(c, 173, 16, 88, INK, amplitude=1.2, period=8, width=0.6)
    for row in range(15):
        y = 42 + row * 9.5
        c.line([(717, y), (790 - (row * 7) % 13, y)], GREY_TEXT, 2.2)
    c.line([(8, 190), (792, 190)], INK, 1.2)
    for column in range(4):
        x0 = 12 + column * 196
        c.line([(x0, 200), (x0 + 120, 200)], INK, 2.6)
        for row in range(5):
            y = 211 + row * 8
            c.line([(x0, y), (x0 + 184 - (row * 23 + column * 11) % 31, y)], GREY_TEXT, 2.0)
    c.rect((0, 0, 800, 250), outline=INK, width=1)
    c.save("data/images/show_news.png")


if __name__ == "__main__":
    message_box()
    newspaper()
