"""Draws the office's pictures: the four office backgrounds data/images/buero0.png .. buero3.png, the speed lever's
canvas speed_control.png and the statistic chart's background diagram2.png. The lever's sprites (handle and
indicator) are drawn here and placed on the radar trainer's sprite sheet radarovl1.png with the mask radarovlm1.png,
which tools/radarart/make_radar.py writes.

Remake them from the repository's top folder (Debian: python3-pil, fonts-dejavu-core, fonts-dejavu-extra):

    /usr/bin/python3 tools/officeart/make_office.py

Places are the office's logical 800 x 600 grid: the outlook text at (494, 27) 287 x 180, the button panels and pages
in one row from (15, 240) to (762, 521), the return button at (50, 540) 120 x 35. Each background shows the office's
window on a harbour at another time of day; the company's picture is chosen by the game.

The lever's canvas is 207 x 349: the handle (62 x 20) runs at x 22 from row 50 (top speed) to row 221 (lowest
speed), the follower indicator (49 x 22) at x 122. The sheet holds the handle at (240, 0), the indicator at
(240, 83) and leaves 207 x 349 free at (556, 225) for the game's clean copy of the canvas; the mask's grey level is
each sprite pixel's opacity.
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "mainart"))
from make_main import (AMBER, FOAM, FONT, FONT_BOLD, FONT_COND, FRAME, PANEL, SAND, SEA, SS, TEAL,  # noqa: E402
                       font, icon, inset, mix)

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "data", "images"))

OUTLOOK = (494, 27, 287, 180)
ROW = (15, 240, 747, 281)
RETURN = (50, 540, 120, 35)
WINDOW = (18, 20, 456, 196)

# Sky top, sky bottom, water, light of the windows and lamps: morning, noon, dusk, night.
TIMES = (
    ((150, 180, 214), (232, 206, 170), (70, 110, 150), (250, 230, 180)),
    ((96, 150, 210), (184, 214, 236), (52, 96, 140), (240, 240, 230)),
    ((70, 64, 110), (232, 140, 92), (62, 70, 100), (255, 200, 120)),
    ((14, 20, 44), (40, 52, 88), (20, 30, 52), (255, 214, 120)),
)
# buero<N>: picture number k loads buero1, buero2, buero3, buero0 in turn.
FILES = ("buero1.png", "buero2.png", "buero3.png", "buero0.png")

CANVAS = (207, 349)
TRACK_TOP = 50
TRACK_STEPS = 171
HANDLE = (62, 20)
INDICATOR = (49, 22)
SHEET = (768, 576)


def rect(box, grow=0):
    x, y, w, h = box
    return (x - grow, y - grow, x + w - 1 + grow, y + h - 1 + grow)


def harbour_view(size, time):
    """The window's view: sky, sea, a quay with cranes and a ship, lit by the time of day."""
    sky_top, sky_low, water, light = time
    w, h = size
    im = Image.new("RGB", (w * SS, h * SS))
    d = ImageDraw.Draw(im)
    horizon = int(h * 0.62) * SS
    for y in range(horizon):
        d.line([0, y, w * SS, y], fill=mix(sky_top, sky_low, y / horizon))
    for y in range(horizon, h * SS):
        d.line([0, y, w * SS, y], fill=mix(water, mix(water, (0, 0, 0), 0.4), (y - horizon) / (h * SS - horizon)))
    dark = mix(sky_top, (20, 22, 30), 0.75)
    # A far shore, then the quay with its cranes and a ship alongside.
    d.polygon([(0, horizon), (0, horizon - 14 * SS), (w * 0.3 * SS, horizon - 22 * SS),
               (w * 0.55 * SS, horizon - 10 * SS), (w * SS, horizon - 18 * SS), (w * SS, horizon)],
              fill=mix(dark, sky_low, 0.35))
    quay = horizon + 18 * SS
    d.rectangle([w * 0.45 * SS, quay, w * SS, quay + 10 * SS], fill=dark)
    for i, cx in enumerate((0.55, 0.7, 0.85)):
        x = cx * w * SS
        top = quay - (70 + 10 * i) * SS
        d.rectangle([x - 3 * SS, top, x + 3 * SS, quay], fill=dark)
        d.line([x - 40 * SS, top, x + 26 * SS, top], fill=dark, width=5 * SS)
        d.line([x, top - 12 * SS, x - 40 * SS, top], fill=dark, width=2 * SS)
        d.line([x, top - 12 * SS, x + 26 * SS, top], fill=dark, width=2 * SS)
    hull = [(w * 0.12 * SS, quay - 6 * SS), (w * 0.5 * SS, quay - 6 * SS), (w * 0.47 * SS, quay + 8 * SS),
            (w * 0.15 * SS, quay + 8 * SS)]
    d.polygon(hull, fill=mix(dark, (120, 30, 30), 0.5))
    for i in range(7):
        x0 = (w * 0.16 + i * w * 0.04) * SS
        d.rectangle([x0, quay - 16 * SS, x0 + w * 0.035 * SS, quay - 6 * SS],
                    fill=mix((200, 120, 60), (60, 110, 160), (i % 3) / 2))
    d.rectangle([w * 0.42 * SS, quay - 28 * SS, w * 0.47 * SS, quay - 6 * SS], fill=FOAM)
    for i, lx in enumerate((0.5, 0.62, 0.76, 0.9)):
        d.ellipse([lx * w * SS - 2 * SS, quay - 4 * SS, lx * w * SS + 2 * SS, quay], fill=light)
    im = im.resize((w, h), Image.LANCZOS)
    return im


def background(time):
    im = Image.new("RGB", (800, 600), FRAME)
    d = ImageDraw.Draw(im)
    for y in range(600):
        d.line([0, y, 799, y], fill=mix((74, 70, 72), (54, 56, 70), y / 599))
    # Wood panelling behind the desk.
    for x in range(0, 800, 50):
        d.line([x, 226, x, 599], fill=(64, 60, 66))
    # The window on the harbour, with its frame and bars.
    x, y, w, h = WINDOW
    im.paste(harbour_view((w, h), time), (x, y))
    d.rectangle([x - 6, y - 6, x + w + 5, y + h + 5], outline=(40, 36, 38), width=6)
    d.line([x + w // 2, y, x + w // 2, y + h], fill=(40, 36, 38), width=4)
    d.line([x, y + h // 3, x + w, y + h // 3], fill=(40, 36, 38), width=3)
    # The notice board the outlook text is written on.
    inset(d, rect(OUTLOOK, 4), fill=PANEL)
    d.text((OUTLOOK[0], OUTLOOK[1] - 22), "OFFICE", font=font(FONT_BOLD, 14), fill=SAND)
    # A quiet shelf under the row of panels and pages.
    x, y, w, h = ROW
    d.rectangle([x - 4, y - 4, x + w + 3, y + h + 3], fill=(58, 56, 64), outline=(90, 86, 92))
    # A globe and a lamp on the right of the outlook board, a ship model on the left of the window sill.
    im.paste(icon("globe", 40, SAND), (740, 540), icon("globe", 40, SAND))
    im.paste(icon("ship", 40, FOAM), (200, 540), icon("ship", 40, FOAM))
    x, y, w, h = RETURN
    d.rounded_rectangle([x - 3, y - 3, x + w + 2, y + h + 2], radius=5, outline=SAND)
    return im


def speed_canvas():
    w, h = CANVAS
    im = Image.new("RGB", (w, h), PANEL)
    d = ImageDraw.Draw(im)
    d.rectangle([0, 0, w - 1, h - 1], outline=(96, 100, 112))
    title = font(FONT_BOLD, 12)
    d.text(((w - d.textlength("SPEED", font=title)) / 2, 12), "SPEED", font=title, fill=SAND)
    # The slot the handle slides in, and the scale from full speed down to slow.
    top = TRACK_TOP + HANDLE[1] // 2
    bottom = TRACK_TOP + TRACK_STEPS + HANDLE[1] // 2
    d.rounded_rectangle([48, top - 6, 58, bottom + 6], radius=4, fill=(20, 24, 32), outline=(110, 114, 126))
    small = font(FONT_COND, 10)
    for i in range(10):
        y = top + round((bottom - top) * i / 9)
        d.line([92, y, 112 if i % 3 == 0 else 104, y], fill=FOAM)
    d.text((90, top - 22), "FULL", font=small, fill=AMBER)
    d.text((90, bottom + 10), "SLOW", font=small, fill=TEAL)
    d.rectangle([118, top - 4, 176, bottom + 4], outline=(80, 84, 96))
    return im


def handle_sprite():
    w, h = HANDLE
    im = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    d.rounded_rectangle([0, 2 * SS, w * SS - 1, (h - 2) * SS], radius=5 * SS, fill=(196, 60, 48, 255),
                        outline=(60, 20, 16, 255), width=SS)
    d.rectangle([4 * SS, (h // 2 - 1) * SS, (w - 4) * SS, (h // 2 + 1) * SS], fill=(250, 220, 200, 255))
    return im.resize((w, h), Image.LANCZOS)


def indicator_sprite():
    w, h = INDICATOR
    im = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    d.polygon([(0, h * SS / 2), (14 * SS, 2 * SS), (w * SS - 1, 2 * SS), (w * SS - 1, (h - 2) * SS),
               (14 * SS, (h - 2) * SS)], fill=(84, 168, 150, 230), outline=(20, 60, 50, 255))
    return im.resize((w, h), Image.LANCZOS)


def diagram():
    w, h = 462, 249
    paper, rule, edge = (238, 240, 236), (206, 214, 222), (150, 168, 188)
    im = Image.new("RGB", (w, h), paper)
    d = ImageDraw.Draw(im)
    left, top, pw, ph = 50, 16, 400, 210
    for i in range(13):
        x = left + round(pw * i / 12)
        d.line([x, top, x, top + ph], fill=rule)
    for i in range(8):
        y = top + round(ph * i / 7)
        d.line([left, y, left + pw, y], fill=rule)
    d.rectangle([left, top, left + pw, top + ph], outline=edge)
    d.rectangle([0, 0, w - 1, h - 1], outline=edge)
    return im


def main():
    for time, name in zip(TIMES, FILES):
        background(time).save(os.path.join(OUT, name), optimize=True)
    speed_canvas().save(os.path.join(OUT, "speed_control.png"), optimize=True)
    diagram().save(os.path.join(OUT, "diagram2.png"), optimize=True)


if __name__ == "__main__":
    main()
