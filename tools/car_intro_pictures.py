#!/usr/bin/env python3
"""Writes the stages of the new-car presentation (assets/ui/sprites/EventTiles/
CarIntroduction_big-<car>.svg, one for each car a car introduction can present, and
CarIntroduction_big.svg, the stage of any other car), and the event's smaller picture of each
of those cars (CarIntroduction-<car>.svg, the same stage). A car is named by its additional
asset name: the asset name alone, or with "_a" to "_d" for one of the four factory paints the
car generator offers besides its own (a catalogue whose first stock paint is a factory one names
the car so), and each of these names has its stage. The game draws the car over the stage from
its model in the car's own body colour whatever paint names it, so every one of a car's stages
is lit in that colour and reads as that car. The presentation draws the car itself
from its model over its stage, as the event tiles draw their cars over their backgrounds;
the stage is the event's teal plate lit by a spot in the car's own body colour, with the
lean of the kit's plates in its light shafts and streaks. Pictures that already exist are kept.

The body colours are read from the car generator's table (src/content/cars/car_table.cpp), so
a stage keeps the colour the car is drawn in, and the factory paints from the generator itself
(src/content/cars/car_generator.cpp), which tell the paints a car is offered in."""
import os
import re
import sys

# The cars of the offline catalogue (assets/offline/cars) and of the test server's catalogue.
CARS = ["alfa_gt_v6", "bmw_m4", "golf_gti", "strevo_falke_rs", "subaru_brz", "subaru_sti_2011"]

# The plate the stage fills (the popup's Panel/Car), 980 x 380 leaning 12 degrees about its
# middle: the picture is as wide as the plate's leaning outline, and transparent outside it.
PLATE_WIDTH, HEIGHT = 980, 380
# tan(12 degrees): the kit's plates lean by this much of their height.
LEAN = 0.2126
WIDTH = PLATE_WIDTH + round(2 * LEAN * HEIGHT / 2)
# Inside the plate's border and round corners.
INSET, CORNER = 3, 9
FLOOR = 292
# The theme's event plate, its volt and its light.
EVENT_TOP, EVENT_MID, EVENT_FOOT = "#007F96", "#075C80", "#0B254E"
VOLT = "#D4FF2A"
LIGHT = "#DDF0FF"
INK = "#07081A"
# Gradients in the picture's own units: the rasteriser's reading of them.
USER = 'gradientUnits="userSpaceOnUse"'
# A neutral spot for a car the table does not name.
NEUTRAL = "#8C84FF"


def body_colours(root):
    """Asset name to the body colour "#RRGGBB" of every row of the car generator's table."""
    path = os.path.join(root, "src", "content", "cars", "car_table.cpp")
    with open(path) as f:
        text = f.read()
    rows = re.findall(r'\{"([a-z0-9_]+)",\s*"[a-z]+",(?:[^{}]*?),\s*0x([0-9a-fA-F]{6}),', text)
    return {name: "#" + colour.upper() for name, colour in rows}


def factory_paints(root):
    """The generator's factory paints, in linear colour, in the order it offers them."""
    path = os.path.join(root, "src", "content", "cars", "car_generator.cpp")
    with open(path) as f:
        text = f.read()
    table = re.search(r"kFactoryPaints\[\] = \{(.*?)\n\};", text, re.S).group(1)
    return [tuple(float(v) for v in row)
            for row in re.findall(r"\{([0-9.]+)f, ([0-9.]+)f, ([0-9.]+)f\}", table)]


def linear(colour):
    """The linear colour of "#RRGGBB", as the generator reads the table's colours."""
    return [(int(colour[i:i + 2], 16) / 255) ** 2.2 for i in (1, 3, 5)]


def variant_suffixes(body, paints):
    """The car's additional asset name suffixes: none for its own paint, then "_a" to "_d" for
    the first four factory paints unlike its body colour, as the generator picks them (one
    within 0.2 of the body colour in linear light is left out)."""
    own = linear(body)
    chosen = [""]
    letter = "a"
    for paint in paints:
        if letter > "d":
            break
        if sum((p - o) ** 2 for p, o in zip(paint, own)) ** 0.5 < 0.2:
            continue
        chosen.append("_" + letter)
        letter = chr(ord(letter) + 1)
    return chosen


def mix(colour, other, t):
    """The colour t of the way from colour to other."""
    a = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(other[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(a, b))


def left(y):
    """The x of the plate's left side at height y, inside its border."""
    return INSET + (HEIGHT - y) * LEAN


def right(y):
    return WIDTH - INSET - y * LEAN


def outline(top, bottom, corner):
    """The plate's leaning outline between two heights, its corners rounded."""
    d = corner
    t, b = top, bottom
    return (f"M{left(t) + d:.1f} {t} L{right(t) - d:.1f} {t} Q{right(t):.1f} {t} "
            f"{right(t + d) :.1f} {t + d} L{right(b - d):.1f} {b - d} Q{right(b):.1f} {b} "
            f"{right(b) - d:.1f} {b} L{left(b) + d:.1f} {b} Q{left(b):.1f} {b} {left(b - d):.1f} "
            f"{b - d} L{left(t + d):.1f} {t + d} Q{left(t):.1f} {t} {left(t) + d:.1f} {t} Z")


def squeeze(x, y, sx, sy):
    """A round gradient about (x, y) stretched sx wide and sy high."""
    return f"translate({x:.1f} {y}) scale({sx} {sy}) translate({-x:.1f} {-y})"


def leaning_band(x, width, top, bottom):
    """A band leaning as the plates do, its foot at x."""
    shift = (bottom - top) * LEAN
    return (f"M{x + shift:.1f} {top} L{x + shift + width:.1f} {top} L{x + width:.1f} {bottom} "
            f"L{x:.1f} {bottom} Z")


def stage(spot):
    """The stage of a car whose body is `spot`: a spot of a lighter tint of that colour behind
    the car, a pool of light on the floor it stands on, so that every car stands out of its
    plate in a light of its own."""
    glow = mix(spot, "#FFFFFF", 0.35)
    mid = WIDTH / 2
    bottom = HEIGHT - INSET
    parts = [
        "<defs>",
        # The plate itself, top to foot in the event's colours.
        f'<linearGradient id="plate" x1="0" y1="0" x2="0" y2="{HEIGHT}" {USER}>'
        f'<stop offset="0" stop-color="{EVENT_TOP}"/><stop offset="0.55" stop-color="{EVENT_MID}"/>'
        f'<stop offset="1" stop-color="{EVENT_FOOT}"/></linearGradient>',
        # The spot behind the car, in its colour, fading into the plate.
        f'<radialGradient id="spot" cx="{mid:.1f}" cy="205" r="330" {USER} '
        f'gradientTransform="{squeeze(mid, 205, 1.3, 0.6)}">'
        f'<stop offset="0" stop-color="{glow}" stop-opacity="0.8"/>'
        f'<stop offset="0.5" stop-color="{spot}" stop-opacity="0.4"/>'
        f'<stop offset="1" stop-color="{spot}" stop-opacity="0"/></radialGradient>',
        # The pool of light the car stands in.
        f'<radialGradient id="pool" cx="{mid:.1f}" cy="{FLOOR + 4}" r="300" {USER} '
        f'gradientTransform="{squeeze(mid, FLOOR + 4, 1.2, 0.13)}">'
        f'<stop offset="0" stop-color="{LIGHT}" stop-opacity="0.5"/>'
        f'<stop offset="0.6" stop-color="{glow}" stop-opacity="0.18"/>'
        f'<stop offset="1" stop-color="{glow}" stop-opacity="0"/></radialGradient>',
        # A light shaft from above, brightest at its top.
        f'<linearGradient id="shaft" x1="0" y1="0" x2="0" y2="{FLOOR}" {USER}>'
        f'<stop offset="0" stop-color="{LIGHT}" stop-opacity="0.2"/>'
        f'<stop offset="1" stop-color="{LIGHT}" stop-opacity="0"/></linearGradient>',
        # The floor, darker towards the viewer.
        f'<linearGradient id="floor" x1="0" y1="{FLOOR}" x2="0" y2="{HEIGHT}" {USER}>'
        f'<stop offset="0" stop-color="{EVENT_FOOT}" stop-opacity="0.3"/>'
        f'<stop offset="1" stop-color="{INK}" stop-opacity="0.8"/></linearGradient>',
        "</defs>",
        f'<path d="{outline(INSET, bottom, CORNER)}" fill="url(#plate)"/>',
        f'<path d="{outline(INSET, bottom, CORNER)}" fill="url(#spot)"/>',
    ]
    # Three shafts of light, leaning with the plates, over the car's place.
    for x, width in ((mid - 210, 70), (mid - 60, 110), (mid + 120, 60)):
        parts.append(f'<path d="{leaning_band(x, width, INSET, FLOOR)}" fill="url(#shaft)"/>')
    parts += [
        f'<path d="M{left(FLOOR):.1f} {FLOOR} L{right(FLOOR):.1f} {FLOOR} '
        f'L{right(bottom - CORNER):.1f} {bottom - CORNER} Q{right(bottom):.1f} {bottom} '
        f'{right(bottom) - CORNER:.1f} {bottom} L{left(bottom) + CORNER:.1f} {bottom} '
        f'Q{left(bottom):.1f} {bottom} {left(bottom - CORNER):.1f} {bottom - CORNER} Z" '
        'fill="url(#floor)"/>',
        f'<path d="M{left(FLOOR):.1f} {FLOOR} L{right(FLOOR):.1f} {FLOOR}" stroke="{LIGHT}" '
        'stroke-opacity="0.35" stroke-width="2"/>',
        f'<ellipse cx="{mid:.1f}" cy="{FLOOR + 4}" rx="362" ry="40" fill="url(#pool)"/>',
        f'<path d="M{mid - 300:.1f} {FLOOR + 24} L{mid + 300:.1f} {FLOOR + 24}" stroke="{glow}" '
        'stroke-opacity="0.22" stroke-width="3"/>',
    ]
    # The floor's lines running towards the viewer, each kept inside the plate.
    foot_y = bottom - CORNER
    for step in range(-6, 7):
        x = mid + step * 92
        foot = x + (x - mid) * 0.55 * (foot_y - FLOOR) / (HEIGHT - FLOOR)
        if left(FLOOR) < x < right(FLOOR) and left(foot_y) < foot < right(foot_y):
            parts.append(f'<path d="M{x:.1f} {FLOOR} L{foot:.1f} {foot_y}" stroke="{LIGHT}" '
                         'stroke-opacity="0.08" stroke-width="2"/>')
    # The speed streaks of the kit's plates: the volt one and two of light, at the right, and
    # two of light at the top left; the star of a new car, as the event's tile carries it.
    streak = right(154) - 150
    parts += [
        f'<path d="{leaning_band(streak, 14, 34, 154)}" fill="{VOLT}" fill-opacity="0.9"/>',
        f'<path d="{leaning_band(streak + 24, 8, 34, 154)}" fill="{VOLT}" fill-opacity="0.55"/>',
        f'<path d="{leaning_band(streak + 40, 4, 34, 154)}" fill="{LIGHT}" fill-opacity="0.35"/>',
        f'<path d="{leaning_band(left(40) + 40, 160, 36, 40)}" fill="{LIGHT}" fill-opacity="0.3"/>',
        f'<path d="{leaning_band(left(49) + 40, 96, 46, 49)}" fill="{LIGHT}" '
        'fill-opacity="0.18"/>',
    ]
    sx, sy = right(258) - 90, 206
    star = [(0, 0), (8, 18), (28, 20), (13, 33), (17, 52), (0, 42), (-17, 52), (-13, 33),
            (-28, 20), (-8, 18)]
    parts.append('<path d="M' + " L".join(f"{sx + x:.1f} {sy + y}" for x, y in star) +
                 f' Z" fill="{VOLT}"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
            f'viewBox="0 0 {WIDTH} {HEIGHT}">\n' + "\n".join(parts) + "\n</svg>\n")


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    folder = os.path.join(root, "assets", "ui", "sprites", "EventTiles")
    colours = body_colours(root)
    paints = factory_paints(root)
    pictures = {"CarIntroduction_big": NEUTRAL}
    for car in CARS:
        if car not in colours:
            print(f"{car}: not in the car table", file=sys.stderr)
            return 1
        for suffix in variant_suffixes(colours[car], paints):
            pictures["CarIntroduction_big-" + car + suffix] = colours[car]
            pictures["CarIntroduction-" + car + suffix] = colours[car]
    for name, spot in pictures.items():
        path = os.path.join(folder, name + ".svg")
        if not os.path.exists(path) or "--again" in sys.argv:
            with open(path, "w") as f:
                f.write(stage(spot))
    return 0


if __name__ == "__main__":
    sys.exit(main())
