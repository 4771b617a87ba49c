#!/usr/bin/env python3
"""Drives one drag race of a game shown on an X display, by real keys, as a good player does.

    tools/window_drag_driver.py DISPLAY [SECONDS]

Start it once the race's HUD is up and waits for the throttle (1280x720 window at the top
left of the display). It holds W to start the countdown, keeps the revs in the launch window
by the HUD's grade lamp under the tachometer (green: let go, dark: press) until the "GO" of
the countdown, then holds W and taps Space each time the lamp turns green again. It reads
the screen through libX11 and presses keys through xdotool, so the game gets the same input
a player's keyboard gives. It prints what it did with the seconds since its start.
"""
import ctypes
import ctypes.util
import os
import subprocess
import sys
import time

LAMP = (640, 562)            # the grade lamp, under the tachometer's centre
COUNTDOWN_ROW = (540, 282, 200)  # a row through the countdown's figures: x, y, width
GO_WIDTH = 80                # "GO" spans wider than any single figure of the countdown


class Screen:
    def __init__(self, display):
        self.x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.c_void_p
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                     ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                     ctypes.c_ulong, ctypes.c_int]
        self.x.XGetPixel.restype = ctypes.c_ulong
        self.x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(display.encode())
        if not self.display:
            sys.exit("window_drag_driver: cannot open display " + display)
        self.root = self.x.XDefaultRootWindow(self.display)

    def row(self, left, top, width):
        """The RGB colours of a row of pixels."""
        image = self.x.XGetImage(self.display, self.root, left, top, width, 1, 0xFFFFFFFF, 2)
        out = []
        for i in range(width):
            v = self.x.XGetPixel(image, i, 0)
            out.append(((v >> 16) & 255, (v >> 8) & 255, v & 255))
        self.x.XDestroyImage(ctypes.c_void_p(image))
        return out


def main():
    display = sys.argv[1] if len(sys.argv) > 1 else os.environ.get("DISPLAY", ":0")
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 60
    env = dict(os.environ, DISPLAY=display)
    screen = Screen(display)

    def keys(*args):
        subprocess.run(["xdotool", *args], env=env, check=False)

    def lamp_green():
        r, g, b = screen.row(LAMP[0], LAMP[1], 1)[0]
        return g > 200 and r < 120 and b < 120

    def go_shown():
        lit = [i for i, (r, g, b) in enumerate(screen.row(*COUNTDOWN_ROW))
               if g > 220 and r > 150 and b < 110]
        return bool(lit) and lit[-1] - lit[0] > GO_WIDTH

    start = time.time()
    log = []
    keys("keydown", "w")
    held, started, armed, last_shift = True, False, False, 0.0
    while time.time() - start < seconds:
        now = time.time() - start
        if not started:
            if go_shown():
                started, armed, last_shift = True, False, now
                log.append(("go", round(now, 3)))
                if not held:
                    keys("keydown", "w")
                    held = True
                continue
            green = lamp_green()
            if held and green:
                keys("keyup", "w")
                held = False
            elif not held and not green:
                keys("keydown", "w")
                held = True
        else:
            # A shift waits for the lamp to leave the green and come back: the launch
            # window's green at the start is no shift point.
            green = lamp_green()
            if not green:
                armed = True
            elif armed and now - last_shift > 0.3:
                keys("key", "space")
                armed, last_shift = False, now
                log.append(("shift", round(now, 3)))
            if now - log[0][1] > 25:
                break
        time.sleep(0.003)
    keys("keyup", "w")
    for what, at in log:
        print(f"{at:8.3f} s  {what}")


if __name__ == "__main__":
    main()
