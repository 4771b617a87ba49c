#!/usr/bin/env python3
"""Writes the gold passes' card pictures (assets/ui/sprites/PremiumShop/Subscription-<pass>.svg):
one gold card for every pass, with the PASS mark on the left and the pass's own emblem on the
right, on a leaning stripe in the colour of the pass's band (a month's page, a year's wheel of
twelve, endless for lifetime, a star for a made-to-measure pass).

Letters are stroked polylines, since the software rasteriser draws no SVG text. Rewrites the
pictures each run: they are made here and nowhere else."""
import math
import os
import sys

from event_pictures import strokes

GOLD = "#FABF01"
DEEP = "#C98F00"
NIGHT = "#0F1233"
W, H = 256, 128
# The band colours of the passes' tiles (the product tile's colour table).
PASSES = {"GOLD_PASS_MONTH": "#D7DA6A", "GOLD_PASS_YEAR": "#3298A9",
          "GOLD_PASS_LIFETIME": "#82BC7B", "GOLD_PASS_CUSTOM": "#82BC7B"}
CX, CY = 190, 64  # the emblem's centre


def line(points, width=7.0, colour=NIGHT):
    p = " ".join(f"{x:.1f},{y:.1f}" for x, y in points)
    return (f'<polyline points="{p}" fill="none" stroke="{colour}" stroke-width="{width:.1f}" '
            'stroke-linecap="round" stroke-linejoin="round"/>')


def month():
    # A calendar page with its two rings and one day marked.
    x0, y0, x1, y1 = CX - 28, CY - 24, CX + 28, CY + 28
    out = [f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="6" fill="{GOLD}" '
           f'stroke="{NIGHT}" stroke-width="6"/>',
           f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="14" rx="5" fill="{NIGHT}"/>',
           line([(CX - 14, y0 - 8), (CX - 14, y0 + 4)], 6),
           line([(CX + 14, y0 - 8), (CX + 14, y0 + 4)], 6),
           f'<rect x="{CX - 9}" y="{CY - 1}" width="18" height="18" rx="3" fill="{NIGHT}"/>']
    return out


def year():
    # A wheel of twelve months around a full circle.
    out = [f'<circle cx="{CX}" cy="{CY}" r="30" fill="{GOLD}" stroke="{NIGHT}" '
           'stroke-width="6"/>']
    for i in range(12):
        a = math.radians(i * 30)
        r0 = 16 if i % 3 == 0 else 20
        out.append(line([(CX + math.cos(a) * r0, CY + math.sin(a) * r0),
                         (CX + math.cos(a) * 25, CY + math.sin(a) * 25)], 4 if i % 3 else 5))
    out.append(f'<circle cx="{CX}" cy="{CY}" r="5" fill="{NIGHT}"/>')
    return out


def lifetime():
    # Endless: a figure of eight on its side.
    points = []
    for i in range(73):
        t = math.radians(i * 5)
        d = 1 + math.sin(t) ** 2
        points.append((CX + 34 * math.cos(t) / d, CY + 34 * math.sin(t) * math.cos(t) / d))
    return [line(points, 9)]


def custom():
    # A star: the pass made to measure.
    pts = []
    for i in range(10):
        a = math.radians(-90 + i * 36)
        r = 32 if i % 2 == 0 else 14
        pts.append(f"{CX + math.cos(a) * r:.1f},{CY + 4 + math.sin(a) * r:.1f}")
    return [f'<polygon points="{" ".join(pts)}" fill="{GOLD}" stroke="{NIGHT}" stroke-width="6" '
            'stroke-linejoin="round"/>']


EMBLEMS = {"GOLD_PASS_MONTH": month, "GOLD_PASS_YEAR": year, "GOLD_PASS_LIFETIME": lifetime,
           "GOLD_PASS_CUSTOM": custom}


def card(name, band):
    # The stripe leans 12 degrees and fills the card's right end inside its border.
    lean = math.tan(math.radians(12)) * 112
    x0 = 150.0
    stripe = (f'<path d="M{x0 + lean:.1f},8 L238,8 A10,10 0 0 1 248,18 L248,110 '
              f'A10,10 0 0 1 238,120 L{x0:.1f},120 Z" fill="{band}"/>')
    edge = (f'<polygon points="{x0 - 8 + lean:.1f},8 {x0 + lean:.1f},8 {x0:.1f},120 '
            f'{x0 - 8:.1f},120" fill="{DEEP}"/>')
    parts = [
        f'<rect width="{W}" height="{H}" rx="14" fill="{GOLD}"/>',
        stripe,
        edge,
        f'<rect x="8" y="8" width="240" height="112" rx="10" fill="none" stroke="{NIGHT}" '
        'stroke-width="4"/>',
    ]
    parts += strokes("PASS", 24, 46, 36, 6, NIGHT, 7.0)
    parts += EMBLEMS[name]()
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" '
            f'viewBox="0 0 {W} {H}">\n' + "".join(parts) + "\n</svg>\n")


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    folder = os.path.join(root, "assets", "ui", "sprites", "PremiumShop")
    for name, band in PASSES.items():
        with open(os.path.join(folder, "Subscription-" + name + ".svg"), "w") as f:
            f.write(card(name, band))
    return 0


if __name__ == "__main__":
    sys.exit(main())
