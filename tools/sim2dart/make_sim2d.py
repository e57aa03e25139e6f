"""Draws the 2D simulator's control panel and water and writes its sounds.

Remake them from the repository's top folder (Debian: python3-pil, python3-numpy, fonts-dejavu-core):

    /usr/bin/python3 tools/sim2dart/make_sim2d.py

Pictures: data/images/twksim2d.png (the 800 x 600 panel beside the 512 x 512 sea view at (14, 13)), the knobs and
their masks in data/images/btn_2d/ (speed, course, vslider, sound, zoom, speeddis; "_m" the mask, white where the knob
shows), the three thruster pictures pasted at (552, 470), the give-up and centring buttons in their hover, pressed and
released states (BTN-<giveup|centsh|centdst>-<OVR|DWN|UP>.bmp), and the water data/harbors/sim2d/wasserall1.jpg:
16 frames of 256 x 256 side by side, each one tiling seamlessly. Sounds in data/harbors/sim2d/sound/: the five
engine sounds the ship catalogue names (diesel_slow, diesel_medium, steam, turbine, electric), crash, horn and ocean,
mono 16-bit at 22050 Hz; the loops start and end on the same phase. Everything is drawn from fixed seeds.
"""
import math
import os
import wave

import numpy as np
from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.normpath(os.path.join(HERE, "..", "..", "data"))
IMAGES = os.path.join(DATA, "images")
BTN = os.path.join(IMAGES, "btn_2d")
SIM2D = os.path.join(DATA, "harbors", "sim2d")
SOUND = os.path.join(SIM2D, "sound")

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SLATE = (38, 44, 56)
SLATE_LIGHT = (66, 76, 94)
RIM = (120, 128, 140)
SLOT = (18, 20, 26)
BRASS = (196, 168, 104)
LABEL = (210, 214, 222)
SAMPLE_RATE = 22050
RUDDER_SLOT = (570, 439, 764, 484)    # the rudder knob's strip
THRUSTER_BOX = (552, 470, 777, 571)   # where the thrusters' picture is pasted


def font(size):
    return ImageFont.truetype(FONT, size)


def bevel(d, box, light, dark, width=2):
    x0, y0, x1, y1 = box
    for k in range(width):
        d.line([(x0 + k, y1 - k), (x0 + k, y0 + k), (x1 - k, y0 + k)], fill=light)
        d.line([(x0 + k, y1 - k), (x1 - k, y1 - k), (x1 - k, y0 + k)], fill=dark)


def slot(d, box, label=None):
    """A recessed strip a knob runs in."""
    d.rectangle(box, fill=SLOT)
    bevel(d, box, (10, 10, 14), RIM, 2)
    if label:
        d.text((box[0], box[1] - 13), label, font=font(10), fill=LABEL)


def panel():
    img = Image.new("RGB", (800, 600), SLATE)
    d = ImageDraw.Draw(img)
    # brushed stripes
    for y in range(0, 600, 3):
        d.line([(0, y), (799, y)], fill=(41, 47, 60))
    # sea view frame
    d.rectangle((8, 7, 531, 530), fill=(12, 14, 18))
    bevel(d, (8, 7, 531, 530), (10, 10, 14), RIM, 4)
    # right-hand console
    d.rectangle((545, 20, 790, 590), fill=SLATE_LIGHT)
    bevel(d, (545, 20, 790, 590), RIM, (20, 22, 28), 3)
    # name plate
    d.rectangle((575, 28, 752, 72), fill=(186, 190, 160))
    bevel(d, (575, 28, 752, 72), (230, 232, 210), (110, 112, 90), 2)
    # speed and heading display boxes
    for y, text in ((94, "SPEED"), (123, "HEADING")):
        d.text((636, y + 2), text, font=font(11), fill=LABEL)
        d.rectangle((566, y - 2, 628, y + 20), fill=(6, 20, 10))
        bevel(d, (566, y - 2, 628, y + 20), (0, 0, 0), RIM, 1)
    # engine lever strip, its scale ticks and the speed display strip
    slot(d, (580, 196, 643, 401), "ENGINE")
    slot(d, (670, 196, 719, 401), "LOG")
    for k in range(7):
        y = 206 + k * 29
        d.line([(646, y), (664, y)], fill=BRASS)
    # thrusters, then the rudder, whose slot reaches into the thrusters' picture
    d.rectangle(THRUSTER_BOX, fill=SLATE_LIGHT)
    d.text((600, 510), "NO THRUSTERS", font=font(14), fill=(150, 156, 168))
    slot(d, RUDDER_SLOT, "RUDDER")
    # zoom strip and its level numbers
    slot(d, (747, 214, 771, 311), "ZOOM")
    for level in range(1, 7):
        y = 214 + (6 - level) * 15 + 11
        d.text((735, y - 6), str(level), font=font(9), fill=LABEL)
    # status line and volume
    d.rectangle((289, 540, 524, 584), fill=(6, 20, 10))
    bevel(d, (289, 540, 524, 584), (0, 0, 0), RIM, 2)
    slot(d, (156, 555, 267, 579), "VOLUME")
    # buttons drawn in their released state (the hover picture goes over them)
    for name, box in BUTTONS.items():
        img.paste(button(name, "UP"), box[:2])
    img.save(os.path.join(IMAGES, "twksim2d.png"))


def thruster_picture(bow, stern):
    """The thrusters' picture, pasted over the panel at THRUSTER_BOX's corner. Its top rows hold the rudder slot's
    lower end, which the rudder knob runs over; the slots leave no room for a label above them, so each label
    stands in its own slot's left end, where only its own knob at full port thrust passes over it."""
    img = Image.new("RGB", (226, 102), SLATE_LIGHT)
    d = ImageDraw.Draw(img)
    x0, y0 = THRUSTER_BOX[:2]
    slot(d, tuple(v - o for v, o in zip(RUDDER_SLOT, (x0, y0, x0, y0))))
    for on, y, label in ((bow, 22, "BOW"), (stern, 65, "STERN")):
        box = (6, y, 224, y + 35)
        if on:
            d.rectangle(box, fill=SLOT)
            bevel(d, box, (10, 10, 14), RIM, 2)
            d.line([(6 + 109, y + 4), (6 + 109, y + 31)], fill=BRASS)
            d.text((12, y + 11), label, font=font(10), fill=LABEL)
        else:
            d.text((50, y + 10), label + " THRUSTER -", font=font(11), fill=(110, 116, 128))
    return img


def knob(size, colour, grip):
    w, h = size
    img = Image.new("RGB", size, (0, 0, 0))
    mask = Image.new("RGB", size, (0, 0, 0))
    d, m = ImageDraw.Draw(img), ImageDraw.Draw(mask)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=min(w, h) // 4, fill=colour)
    m.rounded_rectangle((0, 0, w - 1, h - 1), radius=min(w, h) // 4, fill=(255, 255, 255))
    light = tuple(min(255, c + 60) for c in colour)
    dark = tuple(max(0, c - 70) for c in colour)
    bevel(d, (0, 0, w - 1, h - 1), light, dark, 2)
    if grip == "h":
        d.line([(3, h // 2), (w - 4, h // 2)], fill=dark, width=2)
    else:
        d.line([(w // 2, 3), (w // 2, h - 4)], fill=dark, width=2)
    return img, mask


def save_jpg(img, name):
    img.save(os.path.join(BTN, name), quality=95)


BUTTONS = {"giveup": (22, 540, 109, 38), "centsh": (725, 315, 46, 30), "centdst": (725, 348, 46, 30)}
BUTTON_TEXT = {"giveup": "GIVE UP", "centsh": "SHIP", "centdst": "BERTH"}


def button(name, state):
    w, h = BUTTONS[name][2:]
    face = {"UP": (92, 100, 118), "OVR": (136, 150, 178), "DWN": (60, 66, 80)}[state]
    img = Image.new("RGB", (w, h), face)
    d = ImageDraw.Draw(img)
    light, dark = (200, 206, 220), (24, 26, 32)
    bevel(d, (0, 0, w - 1, h - 1), dark if state == "DWN" else light, light if state == "DWN" else dark, 2)
    f = font(14 if name == "giveup" else 10)
    text = BUTTON_TEXT[name]
    tw = d.textlength(text, font=f)
    off = 1 if state == "DWN" else 0
    d.text(((w - tw) / 2 + off, (h - f.size) / 2 - 1 + off), text, font=f,
           fill=(255, 236, 170) if state == "OVR" else (236, 238, 244))
    return img


def knobs():
    os.makedirs(BTN, exist_ok=True)
    speed = Image.new("RGB", (64, 20), (0, 0, 0))
    d = ImageDraw.Draw(speed)
    d.rectangle((0, 0, 63, 19), fill=(170, 40, 36))
    bevel(d, (0, 0, 63, 19), (240, 120, 110), (90, 14, 12), 2)
    d.line([(4, 10), (59, 10)], fill=(250, 220, 200), width=2)
    save_jpg(speed, "speed.jpg")
    for name, size, colour, grip in (("course", (24, 46), (200, 200, 208), "v"),
                                     ("vslider", (49, 36), (80, 160, 210), "v"),
                                     ("sound", (21, 25), (230, 190, 80), "v"),
                                     ("zoom", (25, 23), (120, 210, 120), "h"),
                                     ("speeddis", (50, 20), (60, 220, 110), "h")):
        img, mask = knob(size, colour, grip)
        save_jpg(img, name + ".jpg")
        save_jpg(mask, name + "_m.jpg")
    save_jpg(thruster_picture(True, True), "bowsternthrusters.jpg")
    save_jpg(thruster_picture(True, False), "bow-thrust-only.jpg")
    save_jpg(thruster_picture(False, True), "stern-thrust-only.jpg")
    for name in BUTTONS:
        for state in ("OVR", "DWN", "UP"):
            button(name, state).save(os.path.join(BTN, "BTN-%s-%s.bmp" % (name, state)))


def water():
    """16 frames of 256 x 256, each seamless: waves of whole wave numbers whose phases move with the frame."""
    rng = np.random.RandomState(2021)
    y, x = np.mgrid[0:256, 0:256] / 256.0
    waves = [(rng.randint(-9, 10), rng.randint(2, 14), rng.uniform(0, 2 * math.pi), rng.uniform(0.3, 1.0),
              rng.choice([-1, 1]) * rng.randint(1, 3)) for _ in range(14)]
    frames = []
    for f in range(16):
        h = np.zeros((256, 256))
        for kx, ky, phase, amp, speed in waves:
            h += amp * np.sin(2 * math.pi * (kx * x + ky * y) + phase + speed * f * 2 * math.pi / 32)
        h = (h - h.min()) / (h.max() - h.min())
        crest = np.clip((h - 0.72) / 0.28, 0, 1) ** 2
        r = 28 + 26 * h + 120 * crest
        g = 70 + 40 * h + 120 * crest
        b = 104 + 50 * h + 100 * crest
        frames.append(np.dstack([r, g, b]))
    strip = np.concatenate(frames, axis=1).clip(0, 255).astype(np.uint8)
    Image.fromarray(strip, "RGB").save(os.path.join(SIM2D, "wasserall1.jpg"), quality=90)


def write_wave(name, samples):
    pcm = (np.clip(samples, -1, 1) * 32000).astype("<i2")
    with wave.open(os.path.join(SOUND, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SAMPLE_RATE)
        w.writeframes(pcm.tobytes())


def engine(base, harmonics, pulse, noise, seed):
    """One second, a whole number of cycles of the base and of the pulse, so the loop is seamless."""
    rng = np.random.RandomState(seed)
    t = np.arange(SAMPLE_RATE) / SAMPLE_RATE
    s = sum(a * np.sin(2 * math.pi * base * k * t) for k, a in enumerate(harmonics, 1))
    s *= 0.65 + 0.35 * np.sin(2 * math.pi * pulse * t) ** 2
    n = rng.standard_normal(len(t))
    n = np.convolve(n, np.ones(24) / 24, mode="same")
    s = s + noise * n
    return 0.8 * s / np.abs(s).max()


def sounds():
    os.makedirs(SOUND, exist_ok=True)
    write_wave("diesel_slow", engine(40, [1.0, 0.6, 0.35, 0.2], 5, 0.5, 1))
    write_wave("diesel_medium", engine(62, [1.0, 0.5, 0.3, 0.15], 8, 0.4, 2))
    write_wave("steam", engine(30, [0.6, 0.3, 0.1], 2, 2.5, 3))
    write_wave("turbine", engine(180, [1.0, 0.2, 0.4], 1, 0.8, 4))
    write_wave("electric", engine(100, [1.0, 0.1, 0.05], 1, 0.1, 5))
    rng = np.random.RandomState(6)
    t = np.arange(int(SAMPLE_RATE * 0.9)) / SAMPLE_RATE
    crash = rng.standard_normal(len(t)) * np.exp(-t * 6)
    crash += 0.8 * np.sin(2 * math.pi * 55 * t) * np.exp(-t * 4)
    crash += 0.5 * np.sin(2 * math.pi * 137 * t + 3 * np.sin(2 * math.pi * 7 * t)) * np.exp(-t * 8)
    write_wave("crash", 0.9 * crash / np.abs(crash).max())
    t = np.arange(int(SAMPLE_RATE * 1.6)) / SAMPLE_RATE
    env = np.minimum(1, t / 0.08) * np.minimum(1, (1.6 - t) / 0.25)
    horn = sum(a * np.sin(2 * math.pi * f * t) for f, a in ((110, 1.0), (220, 0.5), (165, 0.6), (330, 0.25)))
    write_wave("horn", 0.85 * env * horn / np.abs(horn).max())
    # Two seconds of surf: low-passed noise, the ends cross-faded so the loop has no click
    n = SAMPLE_RATE * 2
    raw = rng.standard_normal(n + 4000)
    raw = np.convolve(raw, np.ones(60) / 60, mode="same")
    swell = 0.6 + 0.4 * np.sin(2 * math.pi * 0.5 * np.arange(n + 4000) / SAMPLE_RATE)
    raw *= swell
    fade = np.linspace(0, 1, 4000)
    ocean = raw[:n].copy()
    ocean[:4000] = raw[:4000] * fade + raw[n:n + 4000] * (1 - fade)
    write_wave("ocean", 0.7 * ocean / np.abs(ocean).max())


def main():
    knobs()
    panel()
    water()
    sounds()


if __name__ == "__main__":
    main()
