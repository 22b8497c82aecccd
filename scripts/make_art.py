#!/usr/bin/env python3
"""Draws the placeholder art of content/art/ from simple shapes.

    python3 scripts/make_art.py          # writes content/art/*.png
    python3 scripts/make_art.py FoxHit   # writes only the pictures named

Each picture is a list of shapes (circles, ellipses, polygons, rounded boxes) filled
in order over a clear background, with 4 x 4 samples a pixel for smooth edges; a
figure's outline is its shapes grown by a few pixels and drawn first in a dark colour.
Only the standard library is used (zlib writes the PNG data).
"""

import math
import os
import struct
import sys
import zlib

SAMPLES = 4


def hex_colour(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255, int(text[2:4], 16) / 255, int(text[4:6], 16) / 255, alpha)


# ---- shapes: each is a signed distance in pixels, negative inside ----

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry, degrees=0.0):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))

    def d(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * c + dy * s, -dx * s + dy * c
        k = math.hypot(u / rx, v / ry)
        return (k - 1) * min(rx, ry)
    return d


def polygon(points):
    def d(x, y):
        inside = False
        best = float("inf")
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
            ex, ey = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(x - ax - t * ex, y - ay - t * ey))
        return -best if inside else best
    return d


def box(x0, y0, x1, y1, radius=0.0):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def grown(shape, by):
    return lambda x, y: shape(x, y) - by


# ---- the picture ----

class Picture:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[(0.0, 0.0, 0.0, 0.0)] * width for _ in range(height)]

    def fill(self, shape, colour, shade=None):
        """Paints `colour` where `shape` is; `shade(x, y)` may vary it per pixel."""
        for py in range(self.height):
            row = self.pixels[py]
            for px in range(self.width):
                # Most pixels are far from the edge: one look decides them.
                centre = shape(px + 0.5, py + 0.5)
                if centre > 1.5:
                    continue
                if centre < -1.5:
                    cover = 1.0
                else:
                    hits = 0
                    for sy in range(SAMPLES):
                        for sx in range(SAMPLES):
                            if shape(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES) < 0:
                                hits += 1
                    cover = hits / (SAMPLES * SAMPLES)
                if cover == 0:
                    continue
                c = shade(px + 0.5, py + 0.5) if shade else colour
                row[px] = over(row[px], (c[0], c[1], c[2], c[3] * cover))

    def save(self, path):
        raw = bytearray()
        for row in self.pixels:
            raw.append(0)
            for r, g, b, a in row:
                raw += bytes(round(max(0.0, min(1.0, v)) * 255) for v in (r, g, b, a))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


def over(dst, src):
    """src over dst, straight alpha."""
    sa, da = src[3], dst[3]
    a = sa + da * (1 - sa)
    if a <= 0:
        return (0.0, 0.0, 0.0, 0.0)
    return tuple((src[i] * sa + dst[i] * da * (1 - sa)) / a for i in range(3)) + (a,)


def figure(picture, parts, outline, width=2.5):
    """Draws a figure: the outline of all its parts, then each part in order."""
    for shape, _ in parts:
        picture.fill(grown(shape, width), outline)
    for shape, colour in parts:
        picture.fill(shape, colour)


# ---- the art ----

FOX_COLOURS = {"sand": "#E8B46A", "dark_sand": "#C98E45", "cream": "#FFF1D6", "pink": "#F2A7A0",
               "ink": "#3B2414", "cheek": "#F5B8A8"}
# The same fox blanched and reddened for the instant it is hit.
FOX_HIT_COLOURS = {"sand": "#FFD0C8", "dark_sand": "#F29A90", "cream": "#FFFFFF", "pink": "#FF6F6F",
                   "ink": "#A01818", "cheek": "#FF8080"}


def fox(colours=FOX_COLOURS):
    """The hero: a small fennec fox facing right, with its great ears, standing on the
    bottom of a square picture."""
    p = Picture(128, 128)
    sand, dark_sand, cream = hex_colour(colours["sand"]), hex_colour(colours["dark_sand"]), hex_colour(colours["cream"])
    pink, ink = hex_colour(colours["pink"]), hex_colour(colours["ink"])
    y = 34  # the figure is drawn 96 pixels high; this lowers it to the bottom
    parts = [
        (ellipse(26, y + 50, 22, 9, 28), dark_sand),        # tail
        (ellipse(9, y + 41, 8, 6, 28), cream),              # its tip
        (box(37, y + 62, 45, y + 88, 3), dark_sand),         # far legs
        (box(67, y + 62, 75, y + 88, 3), dark_sand),
        (ellipse(58, y + 60, 30, 17), sand),                 # body
        (ellipse(60, y + 68, 22, 8), cream),                 # belly
        (box(45, y + 64, 53, y + 89, 3), sand),              # near legs
        (box(76, y + 62, 84, y + 89, 3), sand),
        (polygon([(78, y + 40), (82, y + 4), (95, y + 34)]), sand),   # ears
        (polygon([(92, y + 33), (108, y + 3), (108, y + 42)]), sand),
        (circle(92, y + 46, 16), sand),                      # head
        (ellipse(107, y + 53, 11, 7, 8), cream),             # snout
    ]
    figure(p, parts, ink)
    p.fill(polygon([(82, y + 36), (84, y + 12), (91, y + 33)]), pink)
    p.fill(polygon([(96, y + 33), (106, y + 11), (105, y + 38)]), pink)
    for x in (41, 71, 49, 80):
        p.fill(ellipse(x, y + 88, 6, 3), cream)              # paws
    p.fill(ellipse(97, y + 43, 3.2, 4), ink)                 # eye
    p.fill(circle(98.2, y + 41.6, 1.2), hex_colour("#FFFFFF"))
    p.fill(circle(117, y + 50, 3), ink)                      # nose
    p.fill(ellipse(87, y + 53, 4, 2.5), hex_colour(colours["cheek"], 0.8))  # cheek
    return p


def fox_hit():
    """The hero's hit flash: the fox in the colours of a blow, shown for a tenth of a second."""
    return fox(FOX_HIT_COLOURS)


def ground_tile():
    """Earth under a strip of grass; tiles seamlessly side by side."""
    p = Picture(64, 64)
    soil = lambda x, y: hex_colour("#8A5A34") if int(y) % 16 < 12 else hex_colour("#7C4F2C")
    p.fill(box(-1, 10, 65, 65), None, soil)
    for x, y, r in ((12, 30, 3), (40, 26, 2.5), (52, 46, 3.5), (24, 50, 2.5), (34, 40, 1.8)):
        p.fill(circle(x, y, r + 1), hex_colour("#5E3A1E"))
        p.fill(circle(x, y, r), hex_colour("#B08A66"))
    p.fill(box(-1, -1, 65, 13), hex_colour("#5DBB4A"))
    for i in range(8):
        x = 4 + i * 8
        p.fill(polygon([(x - 4, 12), (x, 18), (x + 4, 12)]), hex_colour("#4A9E3A"))
    p.fill(box(-1, -1, 65, 4), hex_colour("#7FD86A"))
    return p


def ground():
    """A strip of ground to stretch to any length: light, for its colour to tint."""
    p = Picture(64, 32)
    p.fill(box(-1, 6, 65, 33), None, lambda x, y: (0.82, 0.82, 0.82, 1.0) if int(y) % 10 < 7 else (0.74, 0.74, 0.74, 1.0))
    p.fill(box(-1, -1, 65, 7), hex_colour("#FFFFFF"))
    p.fill(box(-1, 6, 65, 8), hex_colour("#9A9A9A"))
    return p


def spike():
    """A row of three spikes, light grey for their colour to tint."""
    p = Picture(96, 40)
    ink = hex_colour("#2E2E3A")
    parts = [(polygon([(4 + 30 * i, 38), (19 + 30 * i, 3), (34 + 30 * i, 38)]), hex_colour("#E8E8F0")) for i in range(3)]
    figure(p, parts, ink, 2)
    for i in range(3):
        p.fill(polygon([(19 + 30 * i, 6), (23 + 30 * i, 34), (19 + 30 * i, 34)]), hex_colour("#FFFFFF"))
    return p


def bullet():
    """A round shot with a bright core; its colour tints it."""
    p = Picture(32, 32)
    p.fill(circle(16, 16, 15), None, lambda x, y: (1.0, 1.0, 1.0, max(0.0, 1 - math.hypot(x - 16, y - 16) / 15) ** 0.7))
    p.fill(circle(16, 16, 7), hex_colour("#FFFFFF"))
    return p


def enemy():
    """A purple horned beetle, looking left at the hero."""
    p = Picture(96, 80)
    purple, light, ink = hex_colour("#8A4FBF"), hex_colour("#B784E0"), hex_colour("#2A1140")
    shell = polygon([(8 + 80 * i / 40, 70 - 52 * math.sin(math.pi * i / 40)) for i in range(41)])
    parts = [
        (polygon([(24, 30), (14, 6), (34, 24)]), purple),   # horns
        (polygon([(58, 22), (70, 2), (70, 26)]), purple),
        (box(16, 62, 26, 76, 3), ink),                      # feet
        (box(68, 62, 78, 76, 3), ink),
        (shell, purple),
    ]
    figure(p, parts, ink)
    p.fill(ellipse(54, 36, 18, 9, -15), light)
    for x in (30, 50):
        p.fill(circle(x, 46, 8), hex_colour("#FFFFFF"))
        p.fill(circle(x - 3, 47, 4), ink)
    p.fill(box(26, 58, 54, 62, 2), ink)                     # mouth
    return p


SLIZEN_COLOURS = {"skin": "#5FB04A", "belly": "#D8E89A", "ink": "#1F3A16", "spots": "#3E8A32"}
SLIZEN_HIT_COLOURS = {"skin": "#FFB0A8", "belly": "#FFFFFF", "ink": "#A01818", "spots": "#FF7060"}


def slizen(colours=SLIZEN_COLOURS):
    """The walking enemy: a green lizard on its hind legs, facing right."""
    p = Picture(96, 96)
    skin, belly, ink = hex_colour(colours["skin"]), hex_colour(colours["belly"]), hex_colour(colours["ink"])
    parts = [
        (ellipse(22, 74, 20, 6, -20), skin),                 # tail
        (box(34, 70, 44, 94, 3), skin),                      # legs
        (box(52, 70, 62, 94, 3), skin),
        (ellipse(48, 58, 20, 24), skin),                     # body
        (ellipse(70, 24, 20, 14, 10), skin),                 # head, ahead
        (box(62, 48, 82, 54, 3), skin),                      # arm, reaching forward
    ]
    figure(p, parts, ink)
    p.fill(ellipse(52, 62, 11, 17), belly)
    for x, y in ((38, 46), (44, 70), (34, 60)):
        p.fill(circle(x, y, 3), hex_colour(colours["spots"]))
    p.fill(circle(76, 18, 5), hex_colour("#FFFFFF"))        # eye, on the side it faces
    p.fill(circle(78, 18, 2.5), ink)
    p.fill(box(72, 30, 88, 32, 1), ink)                     # mouth
    return p


def slizen_hit():
    """The lizard in the colours of a blow, for its hit flash."""
    return slizen(SLIZEN_HIT_COLOURS)


WATCHER_COLOURS = {"shell": "#8A4FBF", "light": "#B784E0", "ink": "#2A1140"}
WATCHER_HIT_COLOURS = {"shell": "#FF9C90", "light": "#FFFFFF", "ink": "#A01818"}


def watcher(colours=WATCHER_COLOURS):
    """The watching enemy: a purple horned beetle with an eye on each side, facing right."""
    p = Picture(96, 80)
    shell_c, light, ink = hex_colour(colours["shell"]), hex_colour(colours["light"]), hex_colour(colours["ink"])
    shell = polygon([(8 + 80 * i / 40, 70 - 52 * math.sin(math.pi * i / 40)) for i in range(41)])
    parts = [
        (polygon([(72, 30), (82, 6), (62, 24)]), shell_c),   # horns, the long one ahead
        (polygon([(38, 22), (26, 2), (26, 26)]), shell_c),
        (box(18, 62, 28, 76, 3), ink),                      # feet
        (box(70, 62, 80, 76, 3), ink),
        (shell, shell_c),
    ]
    figure(p, parts, ink)
    p.fill(ellipse(42, 36, 18, 9, 15), light)
    for x in (46, 66):
        p.fill(circle(x, 46, 8), hex_colour("#FFFFFF"))
        p.fill(circle(x + 3, 47, 4), ink)
    p.fill(box(42, 58, 70, 62, 2), ink)                     # mouth
    return p


def watcher_hit():
    """The beetle in the colours of a blow."""
    return watcher(WATCHER_HIT_COLOURS)


BAT_COLOURS = {"fur": "#4A3A6A", "wing": "#6E5A96", "ink": "#140C24"}
BAT_HIT_COLOURS = {"fur": "#FF9C90", "wing": "#FFC8C0", "ink": "#A01818"}


def bat(colours=BAT_COLOURS):
    """The flying enemy: a bat with spread wings, its head turned right."""
    p = Picture(112, 72)
    fur, wing, ink = hex_colour(colours["fur"]), hex_colour(colours["wing"]), hex_colour(colours["ink"])
    parts = [
        (polygon([(50, 30), (6, 8), (14, 30), (4, 44), (24, 40), (30, 52), (48, 42)]), wing),
        (polygon([(62, 30), (106, 8), (98, 30), (108, 44), (88, 40), (82, 52), (64, 42)]), wing),
        (ellipse(56, 40, 14, 18), fur),
        (circle(66, 22, 12), fur),                          # head, to the right
        (polygon([(60, 14), (62, 0), (68, 12)]), fur),      # ears
        (polygon([(70, 12), (76, 0), (76, 16)]), fur),
    ]
    figure(p, parts, ink)
    p.fill(circle(72, 20, 4), hex_colour("#FFE040"))
    p.fill(circle(73, 20, 2), ink)
    p.fill(polygon([(70, 28), (72, 33), (74, 28)]), hex_colour("#FFFFFF"))
    return p


def bat_hit():
    """The bat in the colours of a blow."""
    return bat(BAT_HIT_COLOURS)


def crystal():
    """A blue crystal: the game's money."""
    p = Picture(48, 64)
    ink = hex_colour("#12345E")
    outline = [(24, 2), (44, 20), (24, 62), (4, 20)]
    figure(p, [(polygon(outline), hex_colour("#3FA9F5"))], ink, 2)
    p.fill(polygon([(24, 2), (24, 62), (4, 20)]), hex_colour("#7FD0FF"))
    p.fill(polygon([(24, 2), (36, 20), (24, 28), (12, 20)]), hex_colour("#C8EEFF"))
    p.fill(polygon([(24, 28), (36, 20), (24, 62)]), hex_colour("#2B86D6"))
    p.fill(polygon([(10, 18), (16, 14), (13, 26)]), hex_colour("#FFFFFF", 0.8))
    return p


def cup():
    """A prize cup in near-white, so that the image's colour makes it bronze, silver or gold."""
    p = Picture(64, 72)
    ink = hex_colour("#3A3A3A")
    metal = hex_colour("#F4F4F4")
    bowl = polygon([(10, 6), (54, 6), (50, 28), (40, 38), (24, 38), (14, 28)])
    handles = [lambda x, y, cx=cx: abs(math.hypot(x - cx, y - 16) - 6) - 2.5 for cx in (10, 54)]
    figure(p, [(handles[0], metal), (handles[1], metal), (bowl, metal),
               (box(28, 36, 36, 52), metal), (box(16, 52, 48, 64, 3), metal)], ink, 2)
    p.fill(polygon([(16, 9), (22, 9), (21, 28), (18, 26)]), hex_colour("#FFFFFF"))
    p.fill(box(16, 52, 48, 56, 2), hex_colour("#D0D0D0"))
    return p


def panel():
    """A dark, see-through panel with a light rim, for bars and boxes."""
    p = Picture(256, 48)
    p.fill(box(1, 1, 255, 47, 14), hex_colour("#F2E6C8", 0.95))
    p.fill(box(4, 4, 252, 44, 11), hex_colour("#1E1A2E", 0.85))
    return p


def bar_fill():
    """The fill of a bar: white with a gloss, tinted by the image's colour."""
    p = Picture(256, 32)
    shade = lambda x, y: (lambda t: (t, t, t, 1.0))(1.0 - 0.35 * abs(y - 10) / 22)
    p.fill(box(0, 0, 256, 32, 8), None, shade)
    p.fill(box(6, 4, 250, 10, 3), hex_colour("#FFFFFF", 0.6))
    return p


def cover_gradient():
    """The gradient cover: clear at the top to opaque at the bottom; its colour tints it."""
    p = Picture(16, 64)
    p.fill(box(-1, -1, 17, 65), None, lambda x, y: (1.0, 1.0, 1.0, 0.25 + 0.75 * y / 64))
    return p


def backdrop():
    """Far hills under a sky, for the background that slides behind a level."""
    p = Picture(480, 240)
    sky = lambda x, y: (0.56 + 0.3 * y / 240, 0.76 + 0.18 * y / 240, 0.95, 1.0)
    p.fill(box(-1, -1, 481, 241), None, sky)
    p.fill(circle(380, 60, 26), hex_colour("#FFF4C8"))
    for cx, cy in ((90, 50), (250, 34)):
        for dx, r in ((-18, 12), (0, 17), (18, 12)):
            p.fill(circle(cx + dx, cy, r), hex_colour("#FFFFFF"))

    def hills(base, height, waves, phase):
        top = [(x, base - height * (0.5 + 0.5 * math.sin(x / 480 * waves * 2 * math.pi + phase)))
               for x in range(-8, 489, 8)]
        return polygon(top + [(488, 241), (-8, 241)])
    p.fill(hills(170, 50, 2.5, 0.6), hex_colour("#9CC7A4"))
    p.fill(hills(200, 40, 3.5, 2.1), hex_colour("#6FAE72"))
    return p


def shadow():
    """A soft dark blot for the shadow an object casts on the ground."""
    p = Picture(64, 16)
    p.fill(ellipse(32, 8, 31, 7), None,
           lambda x, y: (0.0, 0.0, 0.0, 0.55 * max(0.0, 1 - math.hypot((x - 32) / 31, (y - 8) / 7)) ** 0.6))
    return p


ART = {
    "Fox": fox,
    "FoxHit": fox_hit,
    "GroundTile": ground_tile,
    "Ground": ground,
    "Spike": spike,
    "Bullet": bullet,
    "Enemy": enemy,
    "Slizen": slizen,
    "SlizenHit": slizen_hit,
    "Watcher": watcher,
    "WatcherHit": watcher_hit,
    "Bat": bat,
    "BatHit": bat_hit,
    "Crystal": crystal,
    "Cup": cup,
    "Panel": panel,
    "BarFill": bar_fill,
    "CoverGradient": cover_gradient,
    "Backdrop": backdrop,
    "Shadow": shadow,
}

if __name__ == "__main__":
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "art")
    os.makedirs(folder, exist_ok=True)
    names = sys.argv[1:] or list(ART)
    unknown = [n for n in names if n not in ART]
    if unknown:
        sys.exit("make_art.py: no picture named %s (there are: %s)" % (", ".join(unknown), ", ".join(ART)))
    for name in names:
        ART[name]().save(os.path.join(folder, name + ".png"))
        print("wrote content/art/%s.png" % name)
