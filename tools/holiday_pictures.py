#!/usr/bin/env python3
"""Writes the holiday quests' pictures (assets/ui/sprites/Holiday/Character-<holiday>.svg and
Collectible-<holiday>.svg) for every holiday but the first Christmas, whose two pictures were
drawn by hand: the quest's character peeking out in its racing helmet, and what its quest
collects. Holidays of one kind (the Halloweens, the sales Fridays, the Christmases, the Chinese
new years, the Fridays the 13th) share their pictures.

Drawn in the hub's colours on a 128 by 128 canvas, with shapes only (the software rasteriser
draws no SVG text). Rewrites the pictures each run: they are made here and nowhere else, except
the first Christmas's."""
import os
import shutil
import sys

INK = "#07081A"
SNOW = "#F4F7FF"
MIST = "#BCC3EE"
MAGENTA = "#DE1260"
PINK = "#FF3C82"
VOLT = "#D4FF2A"
CYAN = "#55DFFF"
ORANGE = "#FF9400"
GOLD = "#FABF01"
DEEP_GOLD = "#C98F00"
GREEN = "#2FBF5A"
DEEP_GREEN = "#1B7F3A"
RED = "#E8283C"
NAVY = "#1E2A78"
BROWN = "#A8622A"


def svg(comment, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 128 128">\n'
            f"  <!-- {comment} -->\n" + "".join(f"  {line}\n" for line in body) + "</svg>\n")


def eyes(y, dx=8, cx=64, r=3, colour=INK):
    return [f'<circle cx="{cx - dx}" cy="{y}" r="{r}" fill="{colour}"/>',
            f'<circle cx="{cx + dx}" cy="{y}" r="{r}" fill="{colour}"/>']


def smile(y, w=10, cx=64):
    return [f'<path d="M{cx - w} {y} Q{cx} {y + 8} {cx + w} {y}" fill="none" stroke="{INK}" '
            'stroke-width="3" stroke-linecap="round"/>']


def visor(y, x0=40, x1=88):
    # The helmet's volt band that every character wears.
    return [f'<rect x="{x0}" y="{y}" width="{x1 - x0}" height="8" rx="3" fill="{VOLT}"/>']


def star(cx, cy, r, fill, inner=0.45):
    import math
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * inner
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="{fill}"/>'


def percent(cx, cy, s, colour):
    return [f'<circle cx="{cx - s}" cy="{cy - s}" r="{s * 0.55:.1f}" fill="none" stroke="{colour}" '
            'stroke-width="4"/>',
            f'<circle cx="{cx + s}" cy="{cy + s}" r="{s * 0.55:.1f}" fill="none" stroke="{colour}" '
            'stroke-width="4"/>',
            f'<path d="M{cx + s * 1.3:.1f} {cy - s * 1.5:.1f} L{cx - s * 1.3:.1f} {cy + s * 1.5:.1f}" '
            f'stroke="{colour}" stroke-width="5" stroke-linecap="round"/>']


# ---- the characters -------------------------------------------------------------------------

def pumpkin():
    return svg("A jack-o'-lantern in a racing helmet: the Halloween quest's character.", [
        f'<ellipse cx="64" cy="80" rx="44" ry="36" fill="{ORANGE}" stroke="{INK}" stroke-width="3"/>',
        f'<path d="M64 44 Q48 80 64 116 M64 44 Q80 80 64 116" fill="none" stroke="#D36A00" '
        'stroke-width="3"/>',
        f'<path d="M26 60 Q40 34 64 34 Q88 34 102 60 Z" fill="{MAGENTA}"/>',
        *visor(54, 28, 100),
        f'<path d="M44 74 L54 66 L56 80 Z M84 74 L74 66 L72 80 Z" fill="{INK}"/>',
        f'<path d="M42 92 L50 98 L58 92 L64 100 L70 92 L78 98 L86 92 Q64 114 42 92 Z" fill="{INK}"/>',
        f'<rect x="60" y="22" width="8" height="14" rx="3" fill="{DEEP_GREEN}"/>',
    ])


def shopper():
    return svg("A shopping bag with a face and a percent mark: the sales Friday's character.", [
        f'<path d="M48 44 Q48 22 64 22 Q80 22 80 44" fill="none" stroke="{INK}" stroke-width="5"/>',
        f'<path d="M30 44 L98 44 L106 116 L22 116 Z" fill="{MAGENTA}" stroke="{INK}" stroke-width="3"/>',
        *visor(52, 30, 98),
        *eyes(70, 12, r=4),
        *smile(80, 12),
        *percent(64, 100, 6, VOLT),
    ])


def lantern():
    return svg("A red paper lantern with a face: the Chinese new year's character.", [
        f'<rect x="54" y="14" width="20" height="10" rx="3" fill="{GOLD}"/>',
        f'<ellipse cx="64" cy="64" rx="40" ry="40" fill="{RED}" stroke="{INK}" stroke-width="3"/>',
        f'<path d="M64 24 Q40 64 64 104 M64 24 Q88 64 64 104" fill="none" stroke="#B01828" '
        'stroke-width="3"/>',
        f'<rect x="30" y="40" width="68" height="8" rx="3" fill="{GOLD}"/>',
        *eyes(62, 12, r=4),
        *smile(74, 10),
        f'<rect x="54" y="102" width="20" height="8" rx="3" fill="{GOLD}"/>',
        f'<path d="M58 110 L56 124 M64 110 L64 126 M70 110 L72 124" stroke="{GOLD}" '
        'stroke-width="3" stroke-linecap="round"/>',
    ])


def black_cat():
    return svg("A black cat in a racing helmet: the Friday the 13th quest's character.", [
        f'<path d="M28 60 L34 18 L54 42 Z M100 60 L94 18 L74 42 Z" fill="{INK}" stroke="{MIST}" '
        'stroke-width="3"/>',
        f'<circle cx="64" cy="74" r="40" fill="{INK}" stroke="{MIST}" stroke-width="3"/>',
        f'<path d="M30 62 Q34 36 64 36 Q94 36 98 62 Z" fill="{MAGENTA}"/>',
        *visor(56, 26, 102),
        f'<ellipse cx="50" cy="78" rx="7" ry="9" fill="{VOLT}"/>',
        f'<ellipse cx="78" cy="78" rx="7" ry="9" fill="{VOLT}"/>',
        f'<rect x="48" y="72" width="4" height="12" rx="2" fill="{INK}"/>',
        f'<rect x="76" y="72" width="4" height="12" rx="2" fill="{INK}"/>',
        f'<path d="M60 92 L68 92 L64 97 Z" fill="{PINK}"/>',
        f'<path d="M40 96 L18 92 M40 100 L18 104 M88 96 L110 92 M88 100 L110 104" stroke="{MIST}" '
        'stroke-width="2" stroke-linecap="round"/>',
    ])


def officer():
    return svg("A traffic officer in cap and dark glasses: the police event's character.", [
        f'<circle cx="64" cy="78" r="34" fill="#F2C8A0" stroke="{INK}" stroke-width="3"/>',
        f'<path d="M24 50 Q64 20 104 50 L96 58 L32 58 Z" fill="{NAVY}" stroke="{INK}" stroke-width="3"/>',
        f'<rect x="28" y="56" width="72" height="8" rx="3" fill="{INK}"/>',
        star(64, 44, 9, GOLD),
        f'<rect x="40" y="72" width="20" height="10" rx="4" fill="{INK}"/>',
        f'<rect x="68" y="72" width="20" height="10" rx="4" fill="{INK}"/>',
        f'<rect x="58" y="75" width="12" height="3" fill="{INK}"/>',
        f'<rect x="48" y="74" width="6" height="3" rx="1" fill="{CYAN}"/>',
        f'<rect x="76" y="74" width="6" height="3" rx="1" fill="{CYAN}"/>',
        *smile(92, 9),
    ])


def heart_face():
    return svg("A heart in a racing helmet: the Valentine's day quest's character.", [
        f'<path d="M64 116 C18 84 14 52 34 38 C48 28 60 36 64 46 C68 36 80 28 94 38 '
        f'C114 52 110 84 64 116 Z" fill="{PINK}" stroke="{INK}" stroke-width="3"/>',
        f'<path d="M30 54 Q34 30 64 44 Q94 30 98 54 Z" fill="{MAGENTA}"/>',
        *visor(52, 30, 98),
        *eyes(72, 12, r=4),
        *smile(84, 10),
        f'<circle cx="40" cy="84" r="5" fill="{MAGENTA}" opacity="0.6"/>',
        f'<circle cx="88" cy="84" r="5" fill="{MAGENTA}" opacity="0.6"/>',
    ])


def leprechaun():
    return svg("A red-bearded racer in a tall green hat: St Patrick's day quest's character.", [
        f'<path d="M34 76 Q34 122 64 122 Q94 122 94 76 Z" fill="{ORANGE}"/>',
        f'<circle cx="64" cy="72" r="28" fill="#F2C8A0" stroke="{INK}" stroke-width="3"/>',
        f'<rect x="20" y="46" width="88" height="10" rx="4" fill="{DEEP_GREEN}"/>',
        f'<path d="M38 48 L42 10 L86 10 L90 48 Z" fill="{GREEN}" stroke="{INK}" stroke-width="3"/>',
        f'<rect x="40" y="36" width="48" height="8" fill="{INK}"/>',
        f'<rect x="56" y="33" width="16" height="14" rx="2" fill="none" stroke="{GOLD}" '
        'stroke-width="4"/>',
        *eyes(70, 10),
        *smile(84, 9),
    ])


def jester():
    return svg("A jester in a three-pointed cap with bells: the fools' day quest's character.", [
        f'<circle cx="64" cy="82" r="30" fill="{SNOW}" stroke="{INK}" stroke-width="3"/>',
        f'<path d="M34 66 L14 22 L50 48 L64 12 L78 48 L114 22 L94 66 Z" fill="{MAGENTA}" '
        f'stroke="{INK}" stroke-width="3"/>',
        f'<path d="M50 48 L64 12 L78 48 Z" fill="{CYAN}"/>',
        f'<circle cx="14" cy="22" r="6" fill="{VOLT}"/>',
        f'<circle cx="64" cy="12" r="6" fill="{VOLT}"/>',
        f'<circle cx="114" cy="22" r="6" fill="{VOLT}"/>',
        *visor(62, 34, 94),
        f'<path d="M50 80 L58 84 M78 80 L70 84" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>',
        f'<path d="M48 94 Q64 110 80 94" fill="{INK}"/>',
    ])


def bunny():
    return svg("A bunny in a racing helmet, ears through the shell: the Easter quest's character.", [
        f'<ellipse cx="46" cy="34" rx="10" ry="28" fill="{SNOW}" stroke="{MIST}" stroke-width="3"/>',
        f'<ellipse cx="82" cy="34" rx="10" ry="28" fill="{SNOW}" stroke="{MIST}" stroke-width="3"/>',
        f'<ellipse cx="46" cy="34" rx="4" ry="20" fill="{PINK}"/>',
        f'<ellipse cx="82" cy="34" rx="4" ry="20" fill="{PINK}"/>',
        f'<circle cx="64" cy="84" r="34" fill="{SNOW}" stroke="{MIST}" stroke-width="3"/>',
        f'<path d="M30 78 Q32 50 64 50 Q96 50 98 78 Z" fill="{CYAN}"/>',
        *visor(70, 30, 98),
        *eyes(90, 12, r=4),
        f'<path d="M60 98 L68 98 L64 103 Z" fill="{PINK}"/>',
        f'<path d="M64 103 L64 108 M56 108 Q64 114 72 108" fill="none" stroke="{INK}" '
        'stroke-width="2.5" stroke-linecap="round"/>',
    ])


def alpine():
    return svg("A moustached racer in a feathered alpine hat: the autumn beer fair's character.", [
        f'<circle cx="64" cy="78" r="32" fill="#F2C8A0" stroke="{INK}" stroke-width="3"/>',
        f'<path d="M22 54 Q64 40 106 54 L98 60 L30 60 Z" fill="{DEEP_GREEN}"/>',
        f'<path d="M38 54 Q40 22 64 22 Q88 22 90 54 Z" fill="{GREEN}" stroke="{INK}" stroke-width="3"/>',
        f'<rect x="38" y="46" width="52" height="7" fill="{BROWN}"/>',
        f'<path d="M86 46 Q104 20 96 10 Q92 30 82 44 Z" fill="{CYAN}"/>',
        *eyes(74, 11),
        f'<path d="M64 88 Q52 80 40 90 Q52 92 64 90 Q76 92 88 90 Q76 80 64 88 Z" fill="{BROWN}"/>',
    ])


def star_racer():
    return svg("A star in a striped racing helmet: the independence day quest's character.", [
        star(64, 70, 54, GOLD, 0.5),
        f'<path d="M28 52 Q40 26 64 26 Q88 26 100 52 Z" fill="{NAVY}"/>',
        f'<rect x="28" y="48" width="72" height="5" fill="{SNOW}"/>',
        f'<rect x="28" y="53" width="72" height="5" fill="{RED}"/>',
        star(46, 38, 5, SNOW),
        star(64, 34, 5, SNOW),
        star(82, 38, 5, SNOW),
        *eyes(74, 10, r=4),
        *smile(84, 8),
    ])


# ---- what the quests collect ----------------------------------------------------------------

def candy():
    return svg("A wrapped sweet with twisted ends: what the Halloween quest collects.", [
        f'<path d="M30 64 L8 44 L12 64 L8 84 Z" fill="{MAGENTA}" stroke="{INK}" stroke-width="3"/>',
        f'<path d="M98 64 L120 44 L116 64 L120 84 Z" fill="{MAGENTA}" stroke="{INK}" stroke-width="3"/>',
        f'<ellipse cx="64" cy="64" rx="38" ry="28" fill="{ORANGE}" stroke="{INK}" stroke-width="3"/>',
        f'<path d="M44 42 L56 86 M64 36 L76 90 M84 42 L90 70" stroke="{VOLT}" stroke-width="6" '
        'stroke-linecap="round"/>',
    ])


def price_tag():
    return svg("A price tag with a percent mark: what the sales Friday's quest collects.", [
        f'<path d="M20 30 L74 30 L112 64 L74 98 L20 98 Z" fill="{VOLT}" stroke="{INK}" '
        'stroke-width="4" stroke-linejoin="round"/>',
        f'<circle cx="84" cy="64" r="7" fill="{INK}"/>',
        *percent(46, 64, 9, MAGENTA),
    ])


def red_envelope():
    return svg("A red envelope sealed with a gold coin: what the Chinese new year's quest collects.", [
        f'<rect x="28" y="16" width="72" height="100" rx="8" fill="{RED}" stroke="{INK}" '
        'stroke-width="3"/>',
        f'<path d="M28 24 Q64 60 100 24" fill="#B01828"/>',
        f'<circle cx="64" cy="54" r="16" fill="{GOLD}" stroke="{DEEP_GOLD}" stroke-width="4"/>',
        f'<rect x="58" y="48" width="12" height="12" fill="{DEEP_GOLD}"/>',
        f'<rect x="40" y="84" width="48" height="6" rx="3" fill="{GOLD}"/>',
        f'<rect x="48" y="96" width="32" height="6" rx="3" fill="{GOLD}"/>',
    ])


def horseshoe():
    return svg("A lucky horseshoe: what the Friday the 13th quest collects.", [
        f'<path d="M30 108 L30 64 A34 34 0 0 1 98 64 L98 108" fill="none" stroke="{INK}" '
        'stroke-width="26" stroke-linecap="round"/>',
        f'<path d="M30 108 L30 64 A34 34 0 0 1 98 64 L98 108" fill="none" stroke="{MIST}" '
        'stroke-width="18" stroke-linecap="round"/>',
        *[f'<circle cx="{x}" cy="{y}" r="3" fill="{INK}"/>'
          for x, y in ((30, 96), (30, 76), (40, 46), (88, 46), (98, 76), (98, 96))],
        star(64, 22, 8, VOLT),
    ])


def badge():
    return svg("A police badge: what the police event's quest collects.", [
        f'<path d="M64 10 L104 24 L100 72 Q94 104 64 120 Q34 104 28 72 L24 24 Z" fill="{NAVY}" '
        f'stroke="{INK}" stroke-width="3"/>',
        f'<path d="M64 22 L92 32 L89 70 Q84 94 64 106 Q44 94 39 70 L36 32 Z" fill="{GOLD}"/>',
        star(64, 62, 22, NAVY),
        star(64, 62, 10, CYAN),
    ])


def chocolate_heart():
    return svg("A heart-shaped box with a bow: what the Valentine's day quest collects.", [
        f'<path d="M64 116 C18 84 10 50 32 34 C46 24 60 32 64 42 C68 32 82 24 96 34 '
        f'C118 50 110 84 64 116 Z" fill="{MAGENTA}" stroke="{INK}" stroke-width="3"/>',
        f'<path d="M64 42 L64 116" stroke="{VOLT}" stroke-width="8"/>',
        f'<path d="M64 44 C46 26 34 38 48 46 Z M64 44 C82 26 94 38 80 46 Z" fill="{VOLT}"/>',
        f'<circle cx="64" cy="44" r="5" fill="{VOLT}"/>',
    ])


def clover():
    leaves = [(64, 40), (88, 64), (64, 88), (40, 64)]
    body = []
    for x, y in leaves:
        body.append(f'<circle cx="{x - 9 if x == 64 else x}" cy="{y if x == 64 else y - 9}" r="15" '
                    f'fill="{GREEN}" stroke="{DEEP_GREEN}" stroke-width="3"/>')
        body.append(f'<circle cx="{x + 9 if x == 64 else x}" cy="{y if x == 64 else y + 9}" r="15" '
                    f'fill="{GREEN}" stroke="{DEEP_GREEN}" stroke-width="3"/>')
    body.append(f'<path d="M64 66 Q70 96 92 118" fill="none" stroke="{DEEP_GREEN}" stroke-width="6" '
                'stroke-linecap="round"/>')
    body.append(f'<circle cx="64" cy="64" r="7" fill="{VOLT}"/>')
    return svg("A four-leaf clover: what St Patrick's day quest collects.", body)


def jack_in_the_box():
    return svg("A jack-in-the-box sprung open: what the fools' day quest collects.", [
        f'<rect x="26" y="74" width="76" height="46" rx="5" fill="{CYAN}" stroke="{INK}" stroke-width="3"/>',
        f'<path d="M26 74 L10 58 L86 58 L102 74 Z" fill="{MAGENTA}" stroke="{INK}" stroke-width="3"/>',
        f'<path d="M64 74 L52 66 L76 58 L52 50 L76 42 L64 36" fill="none" stroke="{INK}" '
        'stroke-width="4" stroke-linejoin="round"/>',
        f'<circle cx="64" cy="24" r="16" fill="{VOLT}" stroke="{INK}" stroke-width="3"/>',
        *eyes(22, 6, r=2.5),
        f'<path d="M56 28 Q64 34 72 28" fill="none" stroke="{INK}" stroke-width="2.5"/>',
        star(46, 98, 9, VOLT),
        star(82, 98, 9, VOLT),
    ])


def egg():
    return svg("A painted egg with a chequered band: what the Easter quest collects.", [
        f'<path d="M64 10 C92 10 108 58 108 80 C108 106 88 120 64 120 C40 120 20 106 20 80 '
        f'C20 58 36 10 64 10 Z" fill="{CYAN}" stroke="{INK}" stroke-width="3"/>',
        f'<rect x="22" y="64" width="84" height="20" fill="{SNOW}"/>',
        *[f'<rect x="{22 + i * 12}" y="{64 if i % 2 == 0 else 74}" width="12" height="10" '
          f'fill="{INK}"/>' for i in range(7)],
        f'<path d="M36 46 Q50 36 64 46 Q78 56 92 46" fill="none" stroke="{PINK}" stroke-width="6" '
        'stroke-linecap="round"/>',
        f'<path d="M34 100 Q50 90 64 100 Q78 110 94 100" fill="none" stroke="{VOLT}" '
        'stroke-width="6" stroke-linecap="round"/>',
    ])


def pretzel():
    return svg("A salted pretzel: what the autumn beer fair's quest collects.", [
        f'<path d="M40 108 C10 88 14 30 46 28 C72 26 76 70 64 78 C52 70 56 26 82 28 '
        f'C114 30 118 88 88 108" fill="none" stroke="{INK}" stroke-width="22" stroke-linecap="round"/>',
        f'<path d="M40 108 C10 88 14 30 46 28 C72 26 76 70 64 78 C52 70 56 26 82 28 '
        f'C114 30 118 88 88 108" fill="none" stroke="{BROWN}" stroke-width="15" stroke-linecap="round"/>',
        f'<path d="M40 100 L88 100" stroke="{BROWN}" stroke-width="12" stroke-linecap="round"/>',
        *[f'<rect x="{x}" y="{y}" width="4" height="4" fill="{SNOW}"/>'
          for x, y in ((30, 50), (44, 36), (80, 38), (96, 54), (58, 98), (74, 96), (22, 76))],
    ])


def rocket():
    return svg("A firework rocket bursting into stars: what the independence day quest collects.", [
        f'<path d="M30 118 L66 62" stroke="{BROWN}" stroke-width="5" stroke-linecap="round"/>',
        f'<path d="M58 74 L78 48 L90 58 L70 84 Z" fill="{RED}" stroke="{INK}" stroke-width="3"/>',
        f'<path d="M78 48 L94 36 L90 58 Z" fill="{SNOW}" stroke="{INK}" stroke-width="3"/>',
        f'<rect x="64" y="62" width="18" height="6" fill="{SNOW}" transform="rotate(-52 73 65)"/>',
        star(100, 22, 12, GOLD),
        star(110, 60, 8, CYAN),
        star(60, 22, 8, VOLT),
        f'<path d="M100 40 L100 48 M82 24 L74 24 M116 36 L122 42" stroke="{GOLD}" stroke-width="3" '
        'stroke-linecap="round"/>',
    ])


KINDS = {
    "halloween": (pumpkin, candy, ["HALLOWEEN_2019", "HALLOWEEN_2020"]),
    "sales": (shopper, price_tag,
              ["BLACK_FRIDAY_2019", "FRIDAY_MARCH_2020", "FRIDAY_NOVEMBER_2020", "BLACK_FRIDAY_2020"]),
    "chinese": (lantern, red_envelope, ["CHINANY_2019", "CHINESE_2020"]),
    "friday13": (black_cat, horseshoe,
                 ["THE_FRIDAY_13TH_SEPTEMBER_2019", "THE_FRIDAY_13TH_DECEMBER_2019"]),
    "police": (officer, badge, ["POLICE_EVENT_2019"]),
    "valentine": (heart_face, chocolate_heart, ["VALENTIN_DAY_2020"]),
    "patrick": (leprechaun, clover, ["PATRICKS_DAY_2020"]),
    "fools": (jester, jack_in_the_box, ["FOOLS_DAY_2020"]),
    "easter": (bunny, egg, ["EASTER_2020"]),
    "beerfair": (alpine, pretzel, ["OKTOBERFEST_2020"]),
    "independence": (star_racer, rocket, ["INDEPENDENCE_DAY_2021"]),
}
# The later Christmases wear the first one's hand-drawn pictures.
CHRISTMASES = ["XMAS_2020", "CHRISTMAS_2021"]


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    folder = os.path.join(root, "assets", "ui", "sprites", "Holiday")
    if not os.path.isdir(folder):
        sys.exit(f"no picture folder at {folder}")
    for character, collectible, holidays in KINDS.values():
        pictures = {"Character": character(), "Collectible": collectible()}
        for holiday in holidays:
            for what, text in pictures.items():
                with open(os.path.join(folder, f"{what}-{holiday}.svg"), "w") as out:
                    out.write(text)
    for holiday in CHRISTMASES:
        for what in ("Character", "Collectible"):
            shutil.copyfile(os.path.join(folder, f"{what}-XMAS.svg"),
                            os.path.join(folder, f"{what}-{holiday}.svg"))


if __name__ == "__main__":
    main()
