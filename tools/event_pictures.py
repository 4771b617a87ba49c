#!/usr/bin/env python3
"""Writes the class badges of the career and race pass tasks
(assets/ui/sprites/CarClasses/<class>.svg), the class and tier badges of the profile card
(assets/ui/sprites/Main/Class_<class name>-<tier>.svg) and the weekly leagues' logos
(assets/ui/sprites/GameEvents/weekly_<league>.svg). Pictures that already exist are kept.

Letters and digits are stroked polylines, since the software rasteriser draws no SVG text;
the colours are the theme's car-class and league colours."""
import math
import os
import sys

from brand_logos import LETTERS

GLYPHS = dict(LETTERS)
GLYPHS["1"] = [[(0.3, 0.2), (0.6, 0), (0.6, 1)], [(0.3, 1), (0.9, 1)]]

INK = "#07081A"
NIGHT = "#0F1233"

# The theme's car_class colours.
CLASSES = {"D": "#B4C0D8", "C": "#6FE69A", "B": "#52D8F0", "B1": "#7AA8FF", "A": "#BE96FF",
           "A1": "#FF8AE0", "S": "#FF7A80", "S1": "#FFE9A8"}
FUN = "#FFFFFF"

# The class and tier pairs the game knows (the wire table CAR_CLASS_TIER): the class number,
# its letter and the tier.
CLASS_TIERS = [(1, "D", "street"), (2, "C", "street"), (3, "B", "street"), (4, "B1", "street"),
               (5, "A", "street"), (6, "A1", "street"), (1, "D", "race"), (2, "C", "race"),
               (3, "B", "race"), (4, "B1", "race"), (5, "A", "race"), (6, "A1", "race"),
               (7, "S", "race"), (8, "S1", "race"), (9, "F", "street")]
WHITE = "#FFFFFF"

# The weekly leagues: (face, edge, mark) in the colours of the small league icons.
LEAGUES = {"bronze": ("#B87333", "#6E3F16", INK), "silver": ("#C0C0C0", "#6B7280", INK),
           "gold": ("#FABF01", "#9A6B00", INK)}


def strokes(text, x0, y0, h, gap, colour, width):
    """The polylines of a text, each glyph h high and 0.62 h wide, starting at (x0, y0)."""
    w = h * 0.62
    out = []
    for i, ch in enumerate(text):
        gx = x0 + i * (w + gap)
        for stroke in GLYPHS[ch]:
            points = " ".join(f"{gx + x * w:.1f},{y0 + y * h:.1f}" for x, y in stroke)
            out.append(f'<polyline points="{points}" fill="none" stroke="{colour}" '
                       f'stroke-width="{width:.1f}" stroke-linecap="round" '
                       'stroke-linejoin="round"/>')
    return out


def class_badge(name, colour):
    # A slanted plate in the class colour with the class in ink, as the class badges look.
    h = 30.0
    gap = 6.0
    width = len(name) * h * 0.62 + (len(name) - 1) * gap
    parts = [f'<path d="M10 4 H70 L62 52 H2 Z" fill="{colour}" stroke="{INK}" stroke-width="3"/>']
    parts += strokes(name, 36 - width / 2, 13, h, gap, INK, 6.5)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="72" height="56" '
            'viewBox="0 0 72 56">\n' + "".join(parts) + "\n</svg>\n")


def tier_badge(name, colour, tier):
    """The class badge of a class and tier, as the theme's class_badge draws it: street is an ink
    plate with the class colour as its edge and letter; race is the class colour under an ink
    letter, followed by a short twin stripe; pro is race with a white edge."""
    street = tier == "street"
    h = 30.0 if len(name) == 1 else 26.0
    gap = 5.0
    width = len(name) * h * 0.62 + (len(name) - 1) * gap
    # The plate leans 12 degrees: its top edge lies 10 further right than its foot.
    right = 70 if street else 54
    parts = []
    if street:
        parts.append(f'<path d="M12 4 H{right} L{right - 10} 52 H2 Z" fill="{INK}" '
                     f'stroke="{colour}" stroke-width="3" stroke-linejoin="round"/>')
    else:
        edge = f' stroke="{WHITE}" stroke-width="3"' if tier == "pro" else ""
        parts.append(f'<path d="M12 4 H{right} L{right - 10} 52 H2 Z" fill="{colour}"{edge} '
                     'stroke-linejoin="round"/>')
        # The twin stripe at 0.6 of its size: bars 7 and 4 wide, 4 apart, leaning with the plate.
        for foot, w in ((right - 7, 7), (right + 4, 4)):
            parts.append(f'<path d="M{foot + 10} 4 H{foot + 10 + w} L{foot + w} 52 H{foot} Z" '
                         f'fill="{colour}"/>')
    centre = (2 + right) / 2
    ink = colour if street else INK
    parts += strokes(name, centre - width / 2, 28 - h / 2, h, gap, ink, 6.0 if len(name) == 1 else 5.0)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="72" height="56" '
            'viewBox="0 0 72 56">\n' + "".join(parts) + "\n</svg>\n")


def class_names(root):
    """The English class names by class number, as the game's texts give them ("CarClass_1")."""
    names = {}
    path = os.path.join(root, "assets", "texts", "English", "common.txt")
    with open(path, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f]
    for i, line in enumerate(lines[:-1]):
        if line.startswith("CarClass_") and line[len("CarClass_"):].isdigit():
            names[int(line[len("CarClass_"):])] = lines[i + 1]
    return names


def laurel(side, colour):
    # Five leaves up an arc round the shield, mirrored for the right side.
    out = []
    for i in range(5):
        t = math.radians(212 - i * 20)
        cx = 128 + side * -math.cos(t) * 104
        cy = 132 - math.sin(t) * 104
        rot = side * -(180 - math.degrees(t))
        out.append(f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="9" ry="19" fill="{colour}" '
                   f'transform="rotate({rot:.0f} {cx:.1f} {cy:.1f})"/>')
    return out


def star(cx, cy, r, colour):
    points = []
    for i in range(10):
        a = math.radians(-90 + i * 36)
        rr = r if i % 2 == 0 else r * 0.45
        points.append(f"{cx + math.cos(a) * rr:.1f},{cy + math.sin(a) * rr:.1f}")
    return f'<polygon points="{" ".join(points)}" fill="{colour}"/>'


def league_logo(face, edge, mark):
    parts = [f'<circle cx="128" cy="128" r="122" fill="{NIGHT}" stroke="{edge}" '
             'stroke-width="6"/>']
    parts += laurel(-1, face)
    parts += laurel(1, face)
    parts.append(f'<path d="M128 34 L196 72 V150 L128 204 L60 150 V72 Z" fill="{face}" '
                 f'stroke="{edge}" stroke-width="8" stroke-linejoin="round"/>')
    parts.append(f'<path d="M128 54 L178 82 V144 L128 184 L78 144 V82 Z" fill="none" '
                 f'stroke="{mark}" stroke-opacity="0.35" stroke-width="4"/>')
    parts.append(star(128, 118, 40, mark))
    # A ribbon across the foot of the shield.
    parts.append(f'<path d="M58 196 L198 196 L188 224 L68 224 Z" fill="{edge}" '
                 f'stroke="{NIGHT}" stroke-width="4"/>')
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
            'viewBox="0 0 256 256">\n' + "".join(parts) + "\n</svg>\n")


def write(path, text):
    if not os.path.exists(path):
        with open(path, "w") as f:
            f.write(text)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    sprites = os.path.join(root, "assets", "ui", "sprites")
    for name, colour in CLASSES.items():
        write(os.path.join(sprites, "CarClasses", name + ".svg"), class_badge(name, colour))
    # The profile card looks its badges up by the class's name in the game's texts, in lower
    # case, and the tier's ("Class_<name>-street").
    names = class_names(root)
    for number, letter, tier in CLASS_TIERS:
        colour = CLASSES.get(letter, FUN)
        file = "Class_" + names[number].lower() + "-" + tier + ".svg"
        write(os.path.join(sprites, "Main", file), tier_badge(letter, colour, tier))
    for name, (face, edge, mark) in LEAGUES.items():
        write(os.path.join(sprites, "GameEvents", "weekly_" + name + ".svg"),
              league_logo(face, edge, mark))
    return 0


if __name__ == "__main__":
    sys.exit(main())
