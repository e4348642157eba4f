#!/usr/bin/env python3
"""Draws the Gibbet or Slingshot level curve from the level tools' JSON as a PNG.

    build/default/tools/tarnwick-levels --json levels.json
    python3 tools/level_plot.py levels.json docs/levels-curve.png
    build/default/tools/tarnwick-slingshot-levels --json slingshot.json
    python3 tools/level_plot.py slingshot.json docs/slingshot-levels-curve.png

Top panel: per level, the arrows available (light bar) and the fewest arrows that clear it (dark
bar); a level whose dark bar reaches within two of the light one gives no three stars (marked
red). Bottom panel: the difficulty, as the share of first-shot grid drags that cut a rope (blue
line) and, for timed levels, the share of press times that work for the best drag (orange dots).
The Slingshot file (its levels carry "balls") is drawn the same way with balls for arrows and the
share of first throws that knock a bottle down as the difficulty; a level that does not stand is
marked with a red F above its bars.
Written with zlib only; the lettering is a small built-in pixel font.
"""

from __future__ import annotations

import json
import struct
import sys
import zlib

FONT = {  # 5 x 7, rows top to bottom
    "0": "01110 10001 10011 10101 11001 10001 01110", "1": "00100 01100 00100 00100 00100 00100 01110",
    "2": "01110 10001 00001 00010 00100 01000 11111", "3": "11110 00001 00001 01110 00001 00001 11110",
    "4": "00010 00110 01010 10010 11111 00010 00010", "5": "11111 10000 11110 00001 00001 10001 01110",
    "6": "00110 01000 10000 11110 10001 10001 01110", "7": "11111 00001 00010 00100 01000 01000 01000",
    "8": "01110 10001 10001 01110 10001 10001 01110", "9": "01110 10001 10001 01111 00001 00010 01100",
    "A": "01110 10001 10001 11111 10001 10001 10001", "B": "11110 10001 10001 11110 10001 10001 11110",
    "C": "01110 10001 10000 10000 10000 10001 01110", "D": "11110 10001 10001 10001 10001 10001 11110",
    "E": "11111 10000 10000 11110 10000 10000 11111", "F": "11111 10000 10000 11110 10000 10000 10000",
    "G": "01110 10001 10000 10111 10001 10001 01111", "H": "10001 10001 10001 11111 10001 10001 10001",
    "I": "01110 00100 00100 00100 00100 00100 01110", "J": "00111 00010 00010 00010 00010 10010 01100",
    "K": "10001 10010 10100 11000 10100 10010 10001", "L": "10000 10000 10000 10000 10000 10000 11111",
    "M": "10001 11011 10101 10101 10001 10001 10001", "N": "10001 11001 10101 10011 10001 10001 10001",
    "O": "01110 10001 10001 10001 10001 10001 01110", "P": "11110 10001 10001 11110 10000 10000 10000",
    "Q": "01110 10001 10001 10001 10101 10010 01101", "R": "11110 10001 10001 11110 10100 10010 10001",
    "S": "01111 10000 10000 01110 00001 00001 11110", "T": "11111 00100 00100 00100 00100 00100 00100",
    "U": "10001 10001 10001 10001 10001 10001 01110", "V": "10001 10001 10001 10001 10001 01010 00100",
    "W": "10001 10001 10001 10101 10101 10101 01010", "X": "10001 10001 01010 00100 01010 10001 10001",
    "Y": "10001 10001 01010 00100 00100 00100 00100", "Z": "11111 00001 00010 00100 01000 10000 11111",
    " ": "00000 00000 00000 00000 00000 00000 00000", "%": "11001 11010 00010 00100 01000 01011 10011",
    "-": "00000 00000 00000 11111 00000 00000 00000", "/": "00001 00010 00010 00100 01000 01000 10000",
    ".": "00000 00000 00000 00000 00000 01100 01100", ":": "00000 01100 01100 00000 01100 01100 00000",
    "(": "00010 00100 01000 01000 01000 00100 00010", ")": "01000 00100 00010 00010 00010 00100 01000",
    ",": "00000 00000 00000 00000 01100 00100 01000",
}

WHITE = (255, 255, 255)
INK = (40, 40, 48)
GRID = (225, 225, 230)
LIGHT = (190, 205, 225)
DARK = (40, 80, 150)
RED = (200, 50, 50)
BLUE = (30, 110, 200)
ORANGE = (235, 140, 20)


class Canvas:
    def __init__(self, w: int, h: int):
        self.w, self.h = w, h
        self.px = [bytearray(WHITE * w) for _ in range(h)]

    def dot(self, x: int, y: int, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][3 * x:3 * x + 3] = bytes(c)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            for x in range(max(0, int(x0)), min(self.w, int(x1))):
                self.dot(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=2):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            self.rect(x - width / 2, y - width / 2, x + width / 2, y + width / 2, c)

    def text(self, x, y, s, c=INK, scale=2, anchor="left"):
        s = s.upper()
        w = len(s) * 6 * scale
        if anchor == "centre":
            x -= w // 2
        elif anchor == "right":
            x -= w
        for i, ch in enumerate(s):
            rows = FONT.get(ch, FONT[" "]).split()
            for r, row in enumerate(rows):
                for col, bit in enumerate(row):
                    if bit == "1":
                        self.rect(x + (6 * i + col) * scale, y + r * scale,
                                  x + (6 * i + col + 1) * scale, y + (r + 1) * scale, c)

    def png(self) -> bytes:
        raw = b"".join(b"\x00" + bytes(row) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def slingshot_as_levels(levels: list[dict]) -> list[dict]:
    """The Slingshot tool's levels in the fields the plot reads."""
    out = []
    for lv in levels:
        lv = dict(lv)
        lv["arrowAvailable"] = lv.get("balls", 0)
        lv["progressShare"] = lv.get("knockShare", 0.0)
        lv["timingShare"] = -1
        lv["scene"] = str(lv.get("level") or lv["scene"])
        out.append(lv)
    return out


def plot(levels: list[dict]) -> Canvas:
    slingshot = any("balls" in lv for lv in levels)
    if slingshot:
        levels = slingshot_as_levels(levels)
    levels = [lv for lv in levels if lv.get("loaded")]
    n = max(1, len(levels))
    left, right = 90, 30
    step = max(12, min(80, 1100 // n))
    # Wide enough for the lettering however few levels there are.
    step = max(step, (900 - left - right) // n)
    w = left + right + step * n
    top_h, bottom_h = 220, 220
    y_top, y_bottom = 60, 60 + top_h + 100
    h = y_bottom + bottom_h + 60
    c = Canvas(w, h)
    if slingshot:
        c.text(left, 10, "BALLS: AVAILABLE (LIGHT), FEWEST THAT CLEAR (DARK)", scale=2)
        c.text(left, 30, "RED: NO ROOM FOR THREE STARS, X: CANNOT BE CLEARED, F: FALLS", scale=2)
        c.text(left, y_bottom - 60, "DIFFICULTY: FIRST THROWS THAT KNOCK A BOTTLE DOWN (BLUE)",
               scale=2)
    else:
        c.text(left, 10, "ARROWS: AVAILABLE (LIGHT), FEWEST THAT CLEAR (DARK)", scale=2)
        c.text(left, 30, "RED: NO ROOM FOR THREE STARS, X: CANNOT BE CLEARED", scale=2)
        c.text(left, y_bottom - 60, "DIFFICULTY: FIRST-SHOT DRAGS THAT CUT A ROPE (BLUE)", scale=2)
        c.text(left, y_bottom - 40, "TIMED LEVELS: PRESS TIMES THAT WORK (ORANGE)", scale=2)

    max_arrows = max([lv["arrowAvailable"] for lv in levels] + [1])
    def ya(v):  # arrows to pixels
        return y_top + top_h - v * top_h / max_arrows

    def yd(v):  # share to pixels
        return y_bottom + bottom_h - v * bottom_h

    for v in range(0, max_arrows + 1):
        c.line(left, ya(v), w - right, ya(v), GRID, 1)
        c.text(left - 10, ya(v) - 7, str(v), anchor="right")
    for v in range(0, 101, 25):
        c.line(left, yd(v / 100), w - right, yd(v / 100), GRID, 1)
        c.text(left - 10, yd(v / 100) - 7, "%d%%" % v, anchor="right")

    label_every = 1 if step >= 30 else (5 if step >= 14 else 10)
    prev = None
    for i, lv in enumerate(levels):
        x0 = left + i * step
        xc = x0 + step / 2
        bar = step * 0.7
        c.rect(xc - bar / 2, ya(lv["arrowAvailable"]), xc + bar / 2, ya(0), LIGHT)
        if lv["clearable"]:
            colour = DARK if lv["threeStars"] else RED
            c.rect(xc - bar / 4, ya(lv["fewest"]), xc + bar / 4, ya(0), colour)
        else:
            c.text(xc, ya(0) - 32, "X", RED, scale=4, anchor="centre")
        if not lv.get("stability", {}).get("stands", True):
            c.text(xc, ya(lv["arrowAvailable"]) - 34, "F", RED, scale=4, anchor="centre")
        num = int(lv["scene"]) if str(lv["scene"]).isdigit() else i + 1
        if num % label_every == 0 or label_every == 1:
            c.text(xc, y_top + top_h + 8, str(lv["scene"]), anchor="centre")
            c.text(xc, y_bottom + bottom_h + 8, str(lv["scene"]), anchor="centre")
        p = (xc, yd(lv["progressShare"]))
        if prev:
            c.line(prev[0], prev[1], p[0], p[1], BLUE, 2)
        prev = p
    for i, lv in enumerate(levels):
        xc = left + i * step + step / 2
        c.rect(xc - 3, yd(lv["progressShare"]) - 3, xc + 4, yd(lv["progressShare"]) + 4, BLUE)
        if lv.get("timingShare", -1) >= 0:
            y = yd(lv["timingShare"])
            c.rect(xc - 5, y - 5, xc + 6, y + 6, ORANGE)
    c.line(left, ya(0), w - right, ya(0), INK, 1)
    c.line(left, yd(0), w - right, yd(0), INK, 1)
    c.text((left + w - right) // 2, h - 24, "LEVEL", anchor="centre")
    return c


def main(argv: list[str]) -> int:
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[0], file=sys.stderr)
        print("usage: level_plot.py LEVELS.json OUT.png", file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        doc = json.load(f)
    canvas = plot(doc["levels"])
    with open(argv[2], "wb") as f:
        f.write(canvas.png())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
