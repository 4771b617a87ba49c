#!/usr/bin/env python3
"""Writes the made-up car brands' round monogram logos (assets/ui/sprites/Brands/<Name>.svg)
and their names (assets/texts/English/brands.txt), and the rim makers' logos
(assets/ui/sprites/RimBrands/<Name>.svg) that the rim packs show. Logos that already exist are
kept.

The letters are stroked polylines in a unit box (x right, y down), since the software
rasteriser draws no SVG text."""
import os
import sys

BRANDS = [
    "Falke", "Vyrex", "Brekker", "Halden", "Koruna", "Lumo", "Ostra", "Sentai",
    "Marrow Motors", "Arvik", "Corvane", "Dressler", "Eldan", "Fenwright", "Garro", "Ivaro",
    "Jessup", "Nordhal", "Pavona", "Quillon", "Rennick", "Talvor", "Ursel", "Wendt",
    "Yarrow", "Zephra", "Aldane", "Borga", "Castrel", "Dovan", "Estrel", "Grau",
    "Helmark", "Kestrin", "Mirel", "Nerith", "Orvel", "Pikevane", "Roan", "Tessary",
]

# The rim makers without a logo of their own, each with its colour.
RIM_MAKERS = [("Forsa", "#F97316"), ("Advance", "#55DFFF"), ("Moma", "#DE1260"),
              ("Forgestone", "#FABF01"), ("Crosswire", "#16A34A")]

COLOURS = ["#DC2626", "#F97316", "#2563EB", "#FABF01", "#D4FF2A", "#55DFFF", "#7C3AED",
           "#16A34A", "#DE1260", "#00FFBF", "#FF9400", "#BE96FF"]

# Strokes of each capital, each a list of (x, y) in the unit box.
LETTERS = {
    "A": [[(0, 1), (0.5, 0), (1, 1)], [(0.22, 0.6), (0.78, 0.6)]],
    "B": [[(0, 0), (0, 1), (0.75, 1), (1, 0.83), (1, 0.67), (0.75, 0.5), (0, 0.5)],
          [(0, 0), (0.7, 0), (0.93, 0.17), (0.93, 0.33), (0.7, 0.5)]],
    "C": [[(1, 0.1), (0.75, 0), (0.25, 0), (0, 0.17), (0, 0.83), (0.25, 1), (0.75, 1), (1, 0.9)]],
    "D": [[(0, 0), (0, 1), (0.6, 1), (1, 0.75), (1, 0.25), (0.6, 0), (0, 0)]],
    "E": [[(1, 0), (0, 0), (0, 1), (1, 1)], [(0, 0.5), (0.75, 0.5)]],
    "F": [[(1, 0), (0, 0), (0, 1)], [(0, 0.5), (0.75, 0.5)]],
    "G": [[(1, 0.1), (0.75, 0), (0.25, 0), (0, 0.17), (0, 0.83), (0.25, 1), (0.75, 1), (1, 0.83),
           (1, 0.55), (0.55, 0.55)]],
    "H": [[(0, 0), (0, 1)], [(1, 0), (1, 1)], [(0, 0.5), (1, 0.5)]],
    "I": [[(0.5, 0), (0.5, 1)], [(0.2, 0), (0.8, 0)], [(0.2, 1), (0.8, 1)]],
    "J": [[(1, 0), (1, 0.8), (0.75, 1), (0.25, 1), (0, 0.8)]],
    "K": [[(0, 0), (0, 1)], [(1, 0), (0, 0.58)], [(0.3, 0.4), (1, 1)]],
    "L": [[(0, 0), (0, 1), (1, 1)]],
    "M": [[(0, 1), (0, 0), (0.5, 0.5), (1, 0), (1, 1)]],
    "N": [[(0, 1), (0, 0), (1, 1), (1, 0)]],
    "O": [[(0.25, 0), (0.75, 0), (1, 0.17), (1, 0.83), (0.75, 1), (0.25, 1), (0, 0.83), (0, 0.17),
           (0.25, 0)]],
    "P": [[(0, 1), (0, 0), (0.75, 0), (1, 0.17), (1, 0.38), (0.75, 0.55), (0, 0.55)]],
    "Q": [[(0.25, 0), (0.75, 0), (1, 0.17), (1, 0.83), (0.75, 1), (0.25, 1), (0, 0.83), (0, 0.17),
           (0.25, 0)], [(0.6, 0.7), (1, 1.05)]],
    "R": [[(0, 1), (0, 0), (0.75, 0), (1, 0.17), (1, 0.38), (0.75, 0.55), (0, 0.55)],
          [(0.45, 0.55), (1, 1)]],
    "S": [[(1, 0.1), (0.75, 0), (0.25, 0), (0, 0.17), (0, 0.37), (0.25, 0.5), (0.75, 0.5),
           (1, 0.63), (1, 0.83), (0.75, 1), (0.25, 1), (0, 0.9)]],
    "T": [[(0, 0), (1, 0)], [(0.5, 0), (0.5, 1)]],
    "U": [[(0, 0), (0, 0.8), (0.25, 1), (0.75, 1), (1, 0.8), (1, 0)]],
    "V": [[(0, 0), (0.5, 1), (1, 0)]],
    "W": [[(0, 0), (0.22, 1), (0.5, 0.45), (0.78, 1), (1, 0)]],
    "Y": [[(0, 0), (0.5, 0.5), (1, 0)], [(0.5, 0.5), (0.5, 1)]],
    "Z": [[(0, 0), (1, 0), (0, 1), (1, 1)]],
}


def monogram(name, colour):
    letter = LETTERS[name[0].upper()]
    x0, y0, w, h = 49.3, 42.0, 29.4, 44.0
    parts = [
        f'<circle cx="64" cy="64" r="58" fill="#0F1233" stroke="{colour}" stroke-width="8"/>',
        '<circle cx="64" cy="64" r="44" fill="none" stroke="#FFFFFF" stroke-opacity="0.3" '
        'stroke-width="3"/>',
    ]
    for stroke in letter:
        points = " ".join(f"{x0 + x * w:.1f},{y0 + y * h:.1f}" for x, y in stroke)
        parts.append(f'<polyline points="{points}" fill="none" stroke="{colour}" '
                     'stroke-width="8.0" stroke-linecap="round" stroke-linejoin="round"/>')
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" '
            'viewBox="0 0 128 128">\n' + "".join(parts) + "\n</svg>\n")


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    folder = os.path.join(root, "ui", "sprites", "Brands")
    for i, name in enumerate(BRANDS):
        path = os.path.join(folder, name.replace(" ", "") + ".svg")
        if not os.path.exists(path):
            with open(path, "w") as f:
                f.write(monogram(name, COLOURS[i % len(COLOURS)]))
    rims = os.path.join(root, "ui", "sprites", "RimBrands")
    for name, colour in RIM_MAKERS:
        path = os.path.join(rims, name + ".svg")
        if not os.path.exists(path):
            with open(path, "w") as f:
                f.write(monogram(name, colour))
    with open(os.path.join(root, "texts", "English", "brands.txt"), "w") as f:
        for i, name in enumerate(BRANDS, start=1):
            f.write(f"brand_{i}\n{name}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
