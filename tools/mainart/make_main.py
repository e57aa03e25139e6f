"""Draws the main screen's pictures: the background data/images/main1.png with its buttons painted in, the
chart background data/images/diagram1.png, and each button's hover, pressed and released states
data/images/btn_world/BTN-<name>-OVR.png, -DWN.png and -UP.png.

Remake them from the repository's top folder (Debian: python3-pil, fonts-dejavu-core, fonts-dejavu-extra):

    /usr/bin/python3 tools/mainart/make_main.py

Positions are the main screen's logical 800 x 600 grid: every button picture has the size of the rectangle
its hover picture is laid on, and the background shows the same button in its resting state at that place,
so a state picture replaces exactly what lies beneath it. The style follows the world map: a steel-blue sea,
sand and foam on a dark slate frame, DejaVu type.
"""
import math
import os

from PIL import Image, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "data", "images"))
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_COND = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"
SS = 4  # supersampling of the drawn shapes

FRAME = (69, 68, 76)        # the form's own back colour, around everything
SLATE = (52, 58, 72)
PANEL = (40, 46, 60)
SEA = (52, 96, 140)
SEA_LIGHT = (92, 138, 180)
DEEP = (30, 52, 78)
SAND = (214, 196, 150)
FOAM = (236, 240, 242)
AMBER = (222, 160, 72)
TEAL = (84, 168, 150)

# name: (left, top, width, height) of the hover rectangle, caption lines, icon
BAR = {
    "office": ((14, 114, 103, 37), ["OFFICE"], "office"),
    "stockmarket": ((121, 114, 105, 37), ["STOCK", "EXCHANGE"], "stock"),
    "shipbroker": ((228, 114, 105, 37), ["SHIP", "BROKER"], "ship"),
    "worldview": ((335, 114, 105, 37), ["WORLD", "VIEW"], "globe"),
}
SIDE = {
    "quit": ((741, 56, 47, 34), "QUIT", "power"),
    "new": ((741, 91, 47, 34), "NEW", "new"),
    "load2": ((741, 126, 47, 34), "LOAD", "load"),
    "save": ((741, 161, 47, 34), "SAVE", "save"),
    "join": ((741, 196, 47, 34), "JOIN", "join"),
    "options": ((741, 231, 47, 34), "OPTIONS", "gear"),
    "chat": ((741, 302, 47, 52), "CHAT", "chat"),
    "hiscore": ((741, 412, 47, 52), "SCORES", "cup"),
    "h-of-fame": ((741, 467, 47, 52), "FAME", "medal"),
    "about": ((741, 522, 47, 52), "ABOUT", "info"),
}
CLOCK_BUTTON = (14, 525, 105, 57)
STATES = ("OVR", "DWN", "UP")


def font(path, size):
    return ImageFont.truetype(path, size)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


# ---- icons, drawn on a supersampled square canvas of side s in a colour ----

def icon(kind, s, colour):
    im = Image.new("RGBA", (s * SS, s * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    k = s * SS
    w = max(1, int(k * 0.08))
    c = colour + (255,)

    def box(x0, y0, x1, y1):
        return [x0 * k, y0 * k, x1 * k, y1 * k]

    if kind == "office":
        d.rounded_rectangle(box(0.12, 0.32, 0.88, 0.84), radius=k * 0.08, outline=c, width=w)
        d.rectangle(box(0.36, 0.18, 0.64, 0.32), outline=c, width=w)
        d.line([0.12 * k, 0.52 * k, 0.88 * k, 0.52 * k], fill=c, width=w)
        d.rectangle(box(0.45, 0.47, 0.55, 0.58), fill=c)
    elif kind == "stock":
        d.line([0.1 * k, 0.88 * k, 0.9 * k, 0.88 * k], fill=c, width=w)
        d.line([0.1 * k, 0.12 * k, 0.1 * k, 0.88 * k], fill=c, width=w)
        pts = [(0.18, 0.72), (0.36, 0.52), (0.52, 0.62), (0.82, 0.22)]
        d.line([(x * k, y * k) for x, y in pts], fill=c, width=w, joint="curve")
        d.polygon([(0.86 * k, 0.14 * k), (0.84 * k, 0.34 * k), (0.68 * k, 0.24 * k)], fill=c)
    elif kind == "ship":
        d.polygon([(0.04 * k, 0.58 * k), (0.96 * k, 0.58 * k), (0.82 * k, 0.8 * k), (0.16 * k, 0.8 * k)], fill=c)
        d.rectangle(box(0.56, 0.36, 0.78, 0.58), fill=c)
        d.rectangle(box(0.62, 0.22, 0.68, 0.36), fill=c)
        for x in (0.16, 0.3, 0.44):
            d.rectangle(box(x, 0.44, x + 0.11, 0.58), outline=c, width=max(1, w // 2))
        d.arc(box(0.0, 0.84, 0.5, 1.04), 200, 340, fill=c, width=max(1, w // 2))
        d.arc(box(0.5, 0.84, 1.0, 1.04), 200, 340, fill=c, width=max(1, w // 2))
    elif kind == "globe":
        d.ellipse(box(0.1, 0.1, 0.9, 0.9), outline=c, width=w)
        d.ellipse(box(0.32, 0.1, 0.68, 0.9), outline=c, width=max(1, w // 2))
        d.line([0.5 * k, 0.1 * k, 0.5 * k, 0.9 * k], fill=c, width=max(1, w // 2))
        d.line([0.1 * k, 0.5 * k, 0.9 * k, 0.5 * k], fill=c, width=max(1, w // 2))
        d.arc(box(0.16, 0.02, 0.84, 0.46), 20, 160, fill=c, width=max(1, w // 2))
        d.arc(box(0.16, 0.54, 0.84, 0.98), 200, 340, fill=c, width=max(1, w // 2))
    elif kind == "power":
        d.arc(box(0.16, 0.18, 0.84, 0.86), 300, 240, fill=c, width=w)
        d.line([0.5 * k, 0.08 * k, 0.5 * k, 0.5 * k], fill=c, width=w)
    elif kind == "new":
        d.polygon([(0.2 * k, 0.08 * k), (0.62 * k, 0.08 * k), (0.8 * k, 0.26 * k), (0.8 * k, 0.92 * k),
                   (0.2 * k, 0.92 * k)], outline=c, width=w)
        d.line([0.5 * k, 0.38 * k, 0.5 * k, 0.76 * k], fill=c, width=w)
        d.line([0.31 * k, 0.57 * k, 0.69 * k, 0.57 * k], fill=c, width=w)
    elif kind == "load":
        d.polygon([(0.06 * k, 0.26 * k), (0.36 * k, 0.26 * k), (0.44 * k, 0.36 * k), (0.94 * k, 0.36 * k),
                   (0.94 * k, 0.88 * k), (0.06 * k, 0.88 * k)], outline=c, width=w)
        d.line([0.5 * k, 0.8 * k, 0.5 * k, 0.48 * k], fill=c, width=w)
        d.polygon([(0.34 * k, 0.56 * k), (0.66 * k, 0.56 * k), (0.5 * k, 0.4 * k)], fill=c)
    elif kind == "save":
        d.rounded_rectangle(box(0.12, 0.1, 0.88, 0.9), radius=k * 0.06, outline=c, width=w)
        d.rectangle(box(0.3, 0.1, 0.7, 0.36), outline=c, width=max(1, w // 2))
        d.rectangle(box(0.26, 0.56, 0.74, 0.9), fill=c)
    elif kind == "join":
        pts = [(0.5, 0.18), (0.18, 0.78), (0.82, 0.78)]
        for i in range(3):
            a, b = pts[i], pts[(i + 1) % 3]
            d.line([a[0] * k, a[1] * k, b[0] * k, b[1] * k], fill=c, width=max(1, w // 2))
        for x, y in pts:
            d.ellipse(box(x - 0.13, y - 0.13, x + 0.13, y + 0.13), fill=c)
    elif kind == "gear":
        cx = cy = 0.5 * k
        teeth = []
        for i in range(16):
            a = i * math.pi / 8
            r = (0.44 if i % 2 == 0 else 0.32) * k
            for da in (-0.16, 0.16):
                teeth.append((cx + r * math.cos(a + da), cy + r * math.sin(a + da)))
        d.polygon(teeth, fill=c)
        d.ellipse(box(0.36, 0.36, 0.64, 0.64), fill=(0, 0, 0, 0))
    elif kind == "chat":
        d.rounded_rectangle(box(0.06, 0.12, 0.7, 0.56), radius=k * 0.1, outline=c, width=w)
        d.polygon([(0.18 * k, 0.54 * k), (0.18 * k, 0.7 * k), (0.34 * k, 0.54 * k)], fill=c)
        d.rounded_rectangle(box(0.36, 0.4, 0.94, 0.8), radius=k * 0.1, fill=c)
        d.polygon([(0.8 * k, 0.78 * k), (0.8 * k, 0.94 * k), (0.66 * k, 0.78 * k)], fill=c)
    elif kind == "cup":
        d.chord(box(0.24, -0.1, 0.76, 0.62), 0, 180, fill=c)
        d.arc(box(0.08, 0.14, 0.34, 0.42), 90, 270, fill=c, width=max(1, w // 2))
        d.arc(box(0.66, 0.14, 0.92, 0.42), 270, 90, fill=c, width=max(1, w // 2))
        d.rectangle(box(0.45, 0.6, 0.55, 0.76), fill=c)
        d.rectangle(box(0.3, 0.76, 0.7, 0.88), fill=c)
    elif kind == "medal":
        d.polygon([(0.3 * k, 0.04 * k), (0.44 * k, 0.04 * k), (0.56 * k, 0.4 * k), (0.42 * k, 0.4 * k)], fill=c)
        d.polygon([(0.56 * k, 0.04 * k), (0.7 * k, 0.04 * k), (0.58 * k, 0.4 * k), (0.44 * k, 0.4 * k)], fill=c)
        d.ellipse(box(0.22, 0.36, 0.78, 0.92), outline=c, width=w)
        star = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            r = (0.18 if i % 2 == 0 else 0.08) * k
            star.append((0.5 * k + r * math.cos(a), 0.64 * k + r * math.sin(a)))
        d.polygon(star, fill=c)
    elif kind == "info":
        d.ellipse(box(0.08, 0.08, 0.92, 0.92), outline=c, width=w)
        d.ellipse(box(0.44, 0.22, 0.56, 0.34), fill=c)
        d.rectangle(box(0.44, 0.42, 0.56, 0.76), fill=c)
    elif kind == "play":
        d.polygon([(0.22 * k, 0.1 * k), (0.9 * k, 0.5 * k), (0.22 * k, 0.9 * k)], fill=c)
    elif kind == "stop":
        d.rounded_rectangle(box(0.16, 0.16, 0.84, 0.84), radius=k * 0.08, fill=c)
    elif kind == "anchor":
        d.ellipse(box(0.4, 0.02, 0.6, 0.2), outline=c, width=max(1, w // 2))
        d.line([0.5 * k, 0.2 * k, 0.5 * k, 0.9 * k], fill=c, width=w)
        d.line([0.3 * k, 0.32 * k, 0.7 * k, 0.32 * k], fill=c, width=w)
        d.arc(box(0.12, 0.42, 0.88, 0.94), 20, 160, fill=c, width=w)
        d.polygon([(0.08 * k, 0.62 * k), (0.24 * k, 0.6 * k), (0.14 * k, 0.74 * k)], fill=c)
        d.polygon([(0.92 * k, 0.62 * k), (0.76 * k, 0.6 * k), (0.86 * k, 0.74 * k)], fill=c)
    elif kind == "compass":
        d.ellipse(box(0.04, 0.04, 0.96, 0.96), outline=c, width=max(1, w // 2))
        for a in range(4):
            ang = a * math.pi / 2
            tip = (0.5 * k + 0.44 * k * math.cos(ang), 0.5 * k + 0.44 * k * math.sin(ang))
            l = (0.5 * k + 0.09 * k * math.cos(ang + math.pi / 2), 0.5 * k + 0.09 * k * math.sin(ang + math.pi / 2))
            r = (0.5 * k + 0.09 * k * math.cos(ang - math.pi / 2), 0.5 * k + 0.09 * k * math.sin(ang - math.pi / 2))
            d.polygon([tip, l, (0.5 * k, 0.5 * k)], fill=c)
            d.polygon([tip, r, (0.5 * k, 0.5 * k)], outline=c, width=max(1, w // 3))
    return im.resize((s, s), Image.LANCZOS)


# ---- buttons ----

# Resting, hover, pressed: body top and bottom, rim, text and icon.
LOOKS = {
    "rest": (SEA, DEEP, mix(SEA, FOAM, 0.25), FOAM),
    "OVR": (SEA_LIGHT, SEA, SAND, (255, 255, 255)),
    "DWN": (DEEP, mix(DEEP, (0, 0, 0), 0.35), SAND, SAND),
    "UP": (SEA_LIGHT, SEA, SAND, (255, 255, 255)),
}
CLOCK_LOOKS = {
    "start": {"rest": ((62, 128, 116), (34, 78, 72), mix(TEAL, FOAM, 0.3), FOAM),
              "OVR": ((96, 172, 156), (56, 118, 106), SAND, (255, 255, 255)),
              "DWN": ((34, 78, 72), (20, 50, 46), SAND, SAND),
              "UP": ((96, 172, 156), (56, 118, 106), SAND, (255, 255, 255))},
    "stop": {"rest": ((196, 132, 52), (140, 88, 30), (246, 206, 140), (255, 250, 240)),
             "OVR": ((232, 170, 84), (184, 120, 48), FOAM, (255, 255, 255)),
             "DWN": ((140, 88, 30), (96, 58, 20), (246, 206, 140), (246, 206, 140)),
             "UP": ((196, 132, 52), (140, 88, 30), (246, 206, 140), (255, 250, 240))},
}


def button_body(w, h, look, behind):
    """A rounded plate with a vertical gradient on the colour that lies behind it."""
    top, bottom, rim, _ = look
    big = Image.new("RGB", (w * SS, h * SS), behind)
    grad = Image.new("RGB", (1, h * SS))
    for y in range(h * SS):
        grad.putpixel((0, y), mix(top, bottom, y / max(1, h * SS - 1)))
    grad = grad.resize((w * SS, h * SS))
    mask = Image.new("L", (w * SS, h * SS), 0)
    ImageDraw.Draw(mask).rounded_rectangle([SS, SS, w * SS - 1 - SS, h * SS - 1 - SS], radius=5 * SS, fill=255)
    big.paste(grad, (0, 0), mask)
    ImageDraw.Draw(big).rounded_rectangle([SS, SS, w * SS - 1 - SS, h * SS - 1 - SS], radius=5 * SS,
                                          outline=rim, width=SS)
    return big.resize((w, h), Image.LANCZOS)


def paste_icon(im, kind, size, x, y, colour):
    ic = icon(kind, size, colour)
    im.paste(ic, (x, y), ic)


def centred_text(d, cx, y, text, f, colour):
    d.text((cx - d.textlength(text, font=f) / 2, y), text, font=f, fill=colour)


def bar_button(w, h, lines, kind, state, behind):
    look = LOOKS[state]
    im = button_body(w, h, look, behind)
    shift = 1 if state == "DWN" else 0
    d = ImageDraw.Draw(im)
    paste_icon(im, kind, 22, 8 + shift, (h - 22) // 2 + shift, look[3])
    f = font(FONT_COND, 10)
    cx = 34 + (w - 38) / 2 + shift
    y0 = (h - 12 * len(lines)) / 2 + shift
    for i, line in enumerate(lines):
        centred_text(d, cx, y0 + 12 * i - 1, line, f, look[3])
    return im


def side_button(w, h, caption, kind, state, behind):
    look = LOOKS[state]
    im = button_body(w, h, look, behind)
    shift = 1 if state == "DWN" else 0
    d = ImageDraw.Draw(im)
    size = 18 if h < 40 else 28
    paste_icon(im, kind, size, (w - size) // 2 + shift, 3 + shift + (0 if h < 40 else 3), look[3])
    f = font(FONT_COND, 8)
    centred_text(d, w / 2 + shift, h - 12 + shift, caption, f, look[3])
    return im


def clock_button(which, state, behind):
    x, y, w, h = CLOCK_BUTTON
    look = CLOCK_LOOKS[which][state]
    im = button_body(w, h, look, behind)
    shift = 1 if state == "DWN" else 0
    d = ImageDraw.Draw(im)
    paste_icon(im, "play" if which == "start" else "stop", 26, 12 + shift, (h - 26) // 2 + shift, look[3])
    f = font(FONT_BOLD, 15)
    centred_text(d, 70 + shift, h / 2 - 10 + shift, which.upper(), f, look[3])
    fs = font(FONT, 8)
    centred_text(d, 70 + shift, h / 2 + 8 + shift, "clock" if which == "start" else "running", fs, look[3])
    return im


# ---- the background ----

def inset(d, rect, fill=PANEL, rim=(30, 34, 44), light=(96, 100, 112)):
    x0, y0, x1, y1 = rect
    d.rectangle(rect, fill=fill)
    d.line([x0, y1, x1, y1], fill=light)
    d.line([x1, y0, x1, y1], fill=light)
    d.line([x0, y0, x1, y0], fill=rim)
    d.line([x0, y0, x0, y1], fill=rim)


def background():
    im = Image.new("RGB", (800, 600), FRAME)
    d = ImageDraw.Draw(im)
    for y in range(600):  # a calm slate with a hint of the sea towards the bottom
        d.line([0, y, 799, y], fill=mix((64, 66, 78), (50, 60, 78), y / 599))
    for x in range(0, 800, 40):  # the chart grid of the harbour maps, faint
        d.line([x, 0, x, 599], fill=(72, 76, 90))
    for y in range(0, 600, 40):
        d.line([0, y, 799, y], fill=(72, 76, 90))

    title = font(FONT_BOLD, 11)
    small = font(FONT, 9)
    # Headings over the player list, the player panel and the chart.
    d.text((30, 2), "TIDEWICK QZT", font=title, fill=SAND)
    d.text((17, 21), "Companies", font=small, fill=FOAM)
    d.text((233, 21), "Selected company", font=small, fill=FOAM)
    d.text((453, 21), "Company values", font=small, fill=FOAM)
    inset(d, (16, 35, 175, 112), fill=(250, 250, 250))
    inset(d, (232, 34, 438, 110), fill=(224, 224, 224))
    inset(d, (452, 34, 719, 144), fill=(236, 238, 234))
    paste_icon(im, "compass", 46, 181, 44, mix(SAND, FRAME, 0.25))

    # The map's frame and the sand line around it.
    d.rectangle([14, 155, 740, 521], fill=DEEP)
    d.rectangle([15, 156, 739, 520], outline=SAND)
    d.rectangle([17, 158, 736, 517], fill=SEA)

    # The side bar: a darker column with the anchor on top.
    d.rounded_rectangle([738, 4, 793, 580], radius=6, fill=PANEL, outline=(90, 96, 110))
    paste_icon(im, "anchor", 36, 747, 10, SAND)
    d.line([744, 272, 787, 272], fill=(90, 96, 110))
    d.line([744, 292, 787, 292], fill=(90, 96, 110))
    d.line([744, 366, 787, 366], fill=(90, 96, 110))
    d.line([744, 400, 787, 400], fill=(90, 96, 110))

    # The bottom bar: date, hour, speed, the map switches.
    inset(d, (124, 531, 303, 565))
    inset(d, (310, 531, 364, 565))
    d.text((128, 520), "date", font=small, fill=mix(FOAM, FRAME, 0.3))
    d.text((314, 520), "hour", font=small, fill=mix(FOAM, FRAME, 0.3))
    inset(d, (384, 524, 534, 569))
    # The three map switches are check boxes with their own texts in the player's language; only the zoom
    # button's word and frame are painted.
    for x, y, text in ((664, 525, "Zoom"),):
        d.text((x, y), text, font=small, fill=FOAM)
        bx, by = x - 13, y + 3
        d.rectangle([bx - 1, by - 1, bx + 10, by + 9], outline=(30, 34, 44))

    for name, (rect, lines, kind) in BAR.items():
        x, y, w, h = rect
        im.paste(bar_button(w, h, lines, kind, "rest", im.getpixel((x, y))), (x, y))
    for name, (rect, caption, kind) in SIDE.items():
        x, y, w, h = rect
        im.paste(side_button(w, h, caption, kind, "rest", PANEL), (x, y))
    x, y, w, h = CLOCK_BUTTON
    im.paste(clock_button("start", "rest", im.getpixel((x, y))), (x, y))
    return im


def diagram():
    im = Image.new("RGB", (265, 108), (236, 238, 234))
    d = ImageDraw.Draw(im)
    for x in range(0, 265, 22):
        d.line([x, 0, x, 107], fill=(206, 216, 226))
    for y in range(0, 108, 18):
        d.line([0, y, 264, y], fill=(206, 216, 226))
    d.rectangle([0, 0, 264, 107], outline=(150, 168, 188))
    return im


def main():
    buttons = os.path.join(OUT, "btn_world")
    os.makedirs(buttons, exist_ok=True)
    back = background()
    back.save(os.path.join(OUT, "main1.png"), optimize=True)
    diagram().save(os.path.join(OUT, "diagram1.png"), optimize=True)
    for name, (rect, lines, kind) in BAR.items():
        x, y, w, h = rect
        behind = back.getpixel((x, y))
        for state in STATES:
            bar_button(w, h, lines, kind, state, behind).save(
                os.path.join(buttons, "BTN-%s-%s.png" % (name, state)), optimize=True)
    for name, (rect, caption, kind) in SIDE.items():
        x, y, w, h = rect
        for state in STATES:
            side_button(w, h, caption, kind, state, PANEL).save(
                os.path.join(buttons, "BTN-%s-%s.png" % (name, state)), optimize=True)
    x, y, w, h = CLOCK_BUTTON
    behind = back.getpixel((x, y))
    for which in ("start", "stop"):
        for state in STATES:
            clock_button(which, state, behind).save(
                os.path.join(buttons, "BTN-%s-%s.png" % (which, state)), optimize=True)


if __name__ == "__main__":
    main()
