#!/usr/bin/env python3
"""Writes the drift controls' pictures in the Main atlas (assets/ui/sprites/Main/<control>.svg):
each control's plate with the icon the drift HUD and the controls editor draw for it (a
steering wheel, bold arrows, double chevrons, a speedometer, the parking P, a pad), in ink on
ice for the steering controls and on lime for the pedals; and the pedal slider's two knob
pictures in the HUDDrift atlas (AccelerationSlider, BrakeSlider). Rewrites the pictures each
run."""
import math
import os
import sys

INK = "#0F1233"
ICE = "#55DFFF"
LIME = "#D4FF2A"
GREY = "#B4C0D8"


def line(points, width=9.0):
    p = " ".join(f"{x:.1f},{y:.1f}" for x, y in points)
    return (f'<polyline points="{p}" fill="none" stroke="{INK}" stroke-width="{width:.1f}" '
            'stroke-linecap="round" stroke-linejoin="round"/>')


def wheel(cx=64, cy=64, r=32):
    return [f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{INK}" stroke-width="9"/>',
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.3:.1f}" fill="{INK}"/>',
            line([(cx - r, cy - r * 0.1), (cx, cy), (cx + r, cy - r * 0.1)], 8),
            line([(cx, cy), (cx, cy + r)], 8)]


def steering_slider():
    return wheel(64, 52, 24) + [line([(26, 96), (102, 96)], 6),
                                f'<circle cx="64" cy="96" r="9" fill="{INK}"/>']


def gyroscope():
    # A phone tilted in the hand, with the arrows of its turn.
    a = math.radians(-20)
    c, s = math.cos(a), math.sin(a)
    pts = [(-16, -28), (16, -28), (16, 28), (-16, 28)]
    phone = " ".join(f"{64 + x * c - y * s:.1f},{64 + x * s + y * c:.1f}" for x, y in pts)
    arc_l = [(64 + 42 * math.cos(math.radians(t)), 64 + 42 * math.sin(math.radians(t)))
             for t in range(150, 211, 10)]
    arc_r = [(64 + 42 * math.cos(math.radians(t)), 64 + 42 * math.sin(math.radians(t)))
             for t in range(-30, 31, 10)]
    return [f'<polygon points="{phone}" fill="none" stroke="{INK}" stroke-width="8" '
            'stroke-linejoin="round"/>',
            line(arc_l, 6), line([(arc_l[0][0] + 8, arc_l[0][1] + 2), arc_l[0],
                                  (arc_l[0][0] - 2, arc_l[0][1] - 9)], 6),
            line(arc_r, 6), line([(arc_r[-1][0] - 8, arc_r[-1][1] - 2), arc_r[-1],
                                  (arc_r[-1][0] + 2, arc_r[-1][1] + 9)], 6)]


def arrow(direction):
    d = 1 if direction == "left" else -1
    pts = [(64 - 30 * d, 64), (64 - 2 * d, 36), (64 - 2 * d, 52), (64 + 30 * d, 52),
           (64 + 30 * d, 76), (64 - 2 * d, 76), (64 - 2 * d, 92)]
    return [f'<polygon points="{" ".join(f"{x:.1f},{y:.1f}" for x, y in pts)}" fill="{INK}" '
            f'stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>']


def chevrons(up):
    s = -1 if up else 1
    out = []
    for off in (-12, 14):
        y = 64 + off * s
        out.append(line([(38, y - 14 * s), (64, y + 12 * s), (90, y - 14 * s)], 10))
    return out


def speedometer(letter=None):
    arc = [(64 + 34 * math.cos(math.radians(t)), 74 + 34 * math.sin(math.radians(t)))
           for t in range(150, 391, 10)]
    out = [line(arc, 8), line([(64, 74), (84, 52)], 7), f'<circle cx="64" cy="74" r="7" fill="{INK}"/>']
    for t in (180, 225, 270, 315, 360):
        a = math.radians(t)
        out.append(line([(64 + 22 * math.cos(a), 74 + 22 * math.sin(a)),
                         (64 + 27 * math.cos(a), 74 + 27 * math.sin(a))], 4))
    if letter == "A":
        out.append(line([(54, 106), (64, 86), (74, 106)], 5))
        out.append(line([(58, 99), (70, 99)], 5))
    return out


def parking():
    return [f'<circle cx="64" cy="64" r="36" fill="none" stroke="{INK}" stroke-width="8"/>',
            line([(54, 86), (54, 42), (68, 42), (76, 48), (76, 60), (68, 66), (54, 66)], 9)]


def pad():
    return [f'<path d="M30,50 Q34,40 46,40 L82,40 Q94,40 98,50 L106,80 Q108,92 98,92 '
            f'Q90,92 84,80 L44,80 Q38,92 30,92 Q20,92 22,80 Z" fill="{INK}"/>',
            f'<rect x="42" y="52" width="16" height="5" rx="2" fill="{GREY}"/>',
            f'<rect x="47.5" y="46.5" width="5" height="16" rx="2" fill="{GREY}"/>',
            f'<circle cx="80" cy="50" r="4" fill="{GREY}"/>',
            f'<circle cx="88" cy="58" r="4" fill="{GREY}"/>']


CONTROLS = {
    "NONE": (GREY, pad), "WHEEL": (ICE, wheel), "STEERING_SLIDER": (ICE, steering_slider),
    "GYROSCOPE": (ICE, gyroscope), "LEFT_ARROW": (ICE, lambda: arrow("left")),
    "RIGHT_ARROW": (ICE, lambda: arrow("right")),
    "ACCELERATION_PEDAL": (LIME, lambda: chevrons(True)),
    "ACCELERATION_SLIDER": (LIME, speedometer),
    "AUTO_ACCELERATION": (LIME, lambda: speedometer("A")),
    "BRAKE_PEDAL": (LIME, lambda: chevrons(False)), "HANDBRAKE": (LIME, parking),
}


# The pedal slider's knob: the throttle's chevrons while it accelerates, the brake's while it
# brakes.
SLIDER = {"AccelerationSlider": (LIME, lambda: chevrons(True)),
          "BrakeSlider": (LIME, lambda: chevrons(False))}


def picture(colour, draw):
    parts = [f'<rect x="10" y="10" width="108" height="108" rx="22" fill="{colour}" '
             f'stroke="{INK}" stroke-width="5"/>'] + draw()
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" '
            'viewBox="0 0 128 128">\n' + "".join(parts) + "\n</svg>\n")


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    folder = os.path.join(root, "assets", "ui", "sprites", "Main")
    for name, (colour, draw) in CONTROLS.items():
        with open(os.path.join(folder, name + ".svg"), "w") as f:
            f.write(picture(colour, draw))
    hud = os.path.join(root, "assets", "ui", "sprites", "HUDDrift")
    os.makedirs(hud, exist_ok=True)
    for name, (colour, draw) in SLIDER.items():
        with open(os.path.join(hud, name + ".svg"), "w") as f:
            f.write(picture(colour, draw))
    return 0


if __name__ == "__main__":
    sys.exit(main())
