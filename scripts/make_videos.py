#!/usr/bin/env python3
"""Makes the placeholder video clips of content/videos/ and their stills in content/art/.

    python3 scripts/make_videos.py          # writes every clip and its stills
    python3 scripts/make_videos.py Intro    # writes only the clips named

A clip is its length in seconds and the stills shown while it plays, each from its
"from" second on (docs/rendering.md, "Video"). The stills are drawn from simple shapes
with the picture code of make_art.py. The subtitles of the clips are lines of the
dialog files (content/dialogs/); the cutscene objects of the scenes name the lines and
their display times, which fit inside each clip's length here.
"""

import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_art import Picture, box, circle, ellipse, fox, hex_colour, over, polygon  # noqa: E402

WIDTH, HEIGHT = 320, 180  # a 16:9 still, stretched to fit the screen


def sky(p, top, bottom):
    """A sky from `top` at the top to `bottom` at the horizon."""
    a, b = hex_colour(top), hex_colour(bottom)
    p.fill(box(-1, -1, WIDTH + 1, HEIGHT + 1), None,
           lambda x, y: tuple(a[i] + (b[i] - a[i]) * min(1.0, y / HEIGHT) for i in range(3)) + (1.0,))


def stars(p, count, seed, below=110):
    rng = random.Random(seed)
    for _ in range(count):
        p.fill(circle(rng.uniform(0, WIDTH), rng.uniform(0, below), rng.uniform(0.5, 1.2)),
               hex_colour("#FFF6D8", rng.uniform(0.5, 1.0)))


def dune(p, base, height, phase, colour):
    """A band of dunes: a wave of sand from `base` (its lowest crest line) down."""
    top = [(x, base - height * (0.5 + 0.5 * math.sin(x / 38.0 + phase))) for x in range(-8, WIDTH + 9, 8)]
    p.fill(polygon(top + [(WIDTH + 8, HEIGHT + 2), (-8, HEIGHT + 2)]), hex_colour(colour))


def paste(p, figure, x0, y0, scale):
    """Draws `figure` (a Picture) into `p` with its top left at (x0, y0), `scale` times
    its size, by nearest samples."""
    w, h = int(figure.width * scale), int(figure.height * scale)
    for y in range(h):
        py = y0 + y
        if not 0 <= py < HEIGHT:
            continue
        src = figure.pixels[min(figure.height - 1, int(y / scale))]
        for x in range(w):
            px = x0 + x
            if 0 <= px < WIDTH:
                c = src[min(figure.width - 1, int(x / scale))]
                if c[3] > 0:
                    p.pixels[py][px] = over(p.pixels[py][px], c)


def crystal_shape(cx, cy, s):
    return polygon([(cx, cy - 20 * s), (cx + 12 * s, cy - 6 * s), (cx, cy + 20 * s), (cx - 12 * s, cy - 6 * s)])


# ---- the stills ----

def intro_dunes():
    """Night over the oases: a moon, stars, dunes and a small palm by the water."""
    p = Picture(WIDTH, HEIGHT)
    sky(p, "#141A3C", "#5B4A7A")
    stars(p, 40, 1)
    p.fill(circle(250, 42, 20), hex_colour("#FFF1C8"))
    dune(p, 120, 18, 0.0, "#8C6A55")
    p.fill(ellipse(110, 142, 40, 6), hex_colour("#3D6F9A"))
    p.fill(box(128, 104, 132, 140, 1.5), hex_colour("#5A4030"))
    for angle in (-60, -20, 20, 60):
        p.fill(ellipse(130 + 14 * math.sin(math.radians(angle)), 100, 15, 4, angle), hex_colour("#3E6E3A"))
    dune(p, 150, 14, 2.0, "#B08860")
    return p


def intro_dark():
    """The crystals gone dark, and eyes among the dunes."""
    p = Picture(WIDTH, HEIGHT)
    sky(p, "#07080F", "#231A2E")
    dune(p, 130, 20, 1.0, "#2E2436")
    for x, s in ((70, 1.0), (160, 1.4), (250, 0.9)):
        p.fill(crystal_shape(x, 120, s), hex_colour("#2B3344"))
    for x, y in ((40, 150), (118, 160), (205, 148), (286, 158)):
        for dx in (-4, 4):
            p.fill(ellipse(x + dx, y, 2.5, 1.6), hex_colour("#E04848"))
    return p


def intro_fox():
    """The fox on a dune under the stars, looking out."""
    p = Picture(WIDTH, HEIGHT)
    sky(p, "#1A2350", "#C07A5A")
    stars(p, 30, 2, 70)
    dune(p, 140, 26, 4.0, "#C89A64")
    paste(p, fox(), 118, 58, 0.75)
    return p


def vision_sword():
    """The old sword waiting in its stone beyond the canyon, in a glow."""
    p = Picture(WIDTH, HEIGHT)
    sky(p, "#2A1E3E", "#7A4E6A")
    p.fill(polygon([(-2, 40), (90, 70), (110, 182), (-2, 182)]), hex_colour("#6A3E2E"))
    p.fill(polygon([(322, 30), (220, 66), (206, 182), (322, 182)]), hex_colour("#6A3E2E"))
    p.fill(circle(160, 96, 46), None, lambda x, y: (1.0, 0.92, 0.6, max(0.0, 1 - math.hypot(x - 160, y - 96) / 46) * 0.7))
    p.fill(polygon([(126, 182), (136, 128), (184, 128), (194, 182)]), hex_colour("#8A8494"))
    p.fill(box(157, 56, 163, 130, 1), hex_colour("#D8DEE8"))
    p.fill(box(146, 74, 174, 79, 2), hex_colour("#C89A3A"))
    p.fill(box(157, 60, 160, 128), hex_colour("#FFFFFF", 0.6))
    return p


def end_crystal():
    """The first crystal shining again."""
    p = Picture(WIDTH, HEIGHT)
    sky(p, "#0E2A4A", "#2E6E8E")
    p.fill(circle(160, 86, 70), None, lambda x, y: (0.6, 0.9, 1.0, max(0.0, 1 - math.hypot(x - 160, y - 86) / 70) * 0.8))
    p.fill(crystal_shape(160, 86, 2.4), hex_colour("#3FA9F5"))
    p.fill(polygon([(160, 38), (160, 134), (131, 72)]), hex_colour("#7FD0FF"))
    p.fill(polygon([(160, 38), (184, 72), (160, 86), (136, 72)]), hex_colour("#C8EEFF"))
    dune(p, 160, 10, 0.5, "#24465A")
    return p


def end_road():
    """The road going on into the sands at dawn."""
    p = Picture(WIDTH, HEIGHT)
    sky(p, "#F2B880", "#F7E0A8")
    p.fill(circle(160, 100, 26), hex_colour("#FFF4D0"))
    dune(p, 104, 12, 3.0, "#D9A86A")
    p.fill(polygon([(150, 106), (170, 106), (240, 182), (80, 182)]), hex_colour("#B98A58"))
    dune(p, 150, 10, 1.0, "#E2B478")
    p.fill(polygon([(156, 150), (164, 150), (200, 182), (120, 182)]), hex_colour("#C49562"))
    return p


STILLS = {
    "VideoIntroDunes": intro_dunes,
    "VideoIntroDark": intro_dark,
    "VideoIntroFox": intro_fox,
    "VideoVisionSword": vision_sword,
    "VideoEndCrystal": end_crystal,
    "VideoEndRoad": end_road,
}

# Each clip: its length in seconds and its stills by the second they come.
CLIPS = {
    "Intro": {"duration": 16, "pictures": [(0, "VideoIntroDunes"), (5, "VideoIntroDark"), (10, "VideoIntroFox")]},
    "Level1Vision": {"duration": 11, "pictures": [(0, "VideoVisionSword")]},
    "Level1End": {"duration": 11, "pictures": [(0, "VideoEndCrystal"), (5, "VideoEndRoad")]},
}


def clip_json(clip):
    pictures = ",\n    ".join('{ "from": %s, "picture": "%s" }' % (json.dumps(f), name) for f, name in clip["pictures"])
    return '{ "duration": %s,\n  "pictures": [\n    %s ] }\n' % (json.dumps(clip["duration"]), pictures)


if __name__ == "__main__":
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
    names = sys.argv[1:] or list(CLIPS)
    unknown = [n for n in names if n not in CLIPS]
    if unknown:
        sys.exit("make_videos.py: no clip named %s (there are: %s)" % (", ".join(unknown), ", ".join(CLIPS)))
    os.makedirs(os.path.join(root, "videos"), exist_ok=True)
    for name in names:
        clip = CLIPS[name]
        for _, still in clip["pictures"]:
            STILLS[still]().save(os.path.join(root, "art", still + ".png"))
            print("wrote content/art/%s.png" % still)
        with open(os.path.join(root, "videos", name + ".json"), "w") as f:
            f.write(clip_json(clip))
        print("wrote content/videos/%s.json" % name)
