#!/usr/bin/env python3
"""Look at Tarnwick's vector art: check sprite files, draw them as SVG/PNG, make contact sheets.

A sprite is `assets/art/NAME.json` in the format of docs/vector-art.md; colours are names from
`assets/art/palette.json`. The drawing follows what the game's renderer does as closely as SVG
allows: y up, shapes in file order, circles, ellipses, arcs and rounded corners flattened with
the same tolerance (1/400 of the larger side of the bounds), gradients interpolated along their
axis, strokes centred on the outline with round joins.

    tools/art_preview.py --check                  check every file, exit 1 on any problem
    tools/art_preview.py girl_normal bow          one SVG + PNG per sprite
    tools/art_preview.py --sheet                  contact sheet of every sprite (sheet.png)
    tools/art_preview.py --sheet --only 'icon_*'  contact sheet of some of them
    tools/art_preview.py --compose scene.json     a mock-up of sprites placed in the world

PNGs are made with `rsvg-convert` (Debian package librsvg2-bin, a developer tool only).
Output goes to build/art_preview/ unless --out says otherwise.

A compose file is {"view": [minX, minY, maxX, maxY], "px": 1280, "items": [{"sprite": "girl_normal",
"at": [x, y], "scale": 1 or [sx, sy], "rot": degrees}, ...]} in world units, drawn in order.
"""

from __future__ import annotations

import argparse
import fnmatch
import html
import json
import math
import re
import shutil
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ART = ROOT / "assets" / "art"
OUT = ROOT / "build" / "art_preview"

FILLED = {"polygon", "rect", "roundrect", "circle", "ellipse"}
KEYS = {
    "polygon": ({"points"}, set()),
    "rect": ({"rect"}, set()),
    "roundrect": ({"rect", "radius"}, set()),
    "circle": ({"center", "radius"}, set()),
    "ellipse": ({"center", "radii"}, set()),
    "arc": ({"center", "radius", "from", "to", "width", "color"}, set()),
    "line": ({"points", "width", "color"}, {"closed"}),
}
FILE_KEYS = {"bounds", "shapes", "name", "tint"}
HEX = re.compile(r"^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$")
ALPHA = re.compile(r"^[0-9a-fA-F]{2}$")


# ---------------------------------------------------------------------------------------------
# Colours


class Palette:
    def __init__(self, path: Path):
        self.path = path
        self.colours: dict[str, str] = json.loads(path.read_text())

    def resolve(self, colour: str) -> tuple[str, float]:
        """'#rrggbb', '#rrggbbaa', 'name' or 'name/aa' -> ('#rrggbb', opacity)."""
        if not isinstance(colour, str):
            raise ValueError(f"colour must be a string, got {colour!r}")
        alpha = None
        base = colour
        if not colour.startswith("#") and "/" in colour:
            base, a = colour.rsplit("/", 1)
            if not ALPHA.match(a):
                raise ValueError(f"alpha suffix of {colour!r} is not two hex digits")
            alpha = int(a, 16) / 255.0
        if not base.startswith("#"):
            if base not in self.colours:
                raise ValueError(f"colour name {base!r} is not in {self.path.name}")
            base = self.colours[base]
        if not HEX.match(base):
            raise ValueError(f"colour {colour!r} is not #rrggbb or #rrggbbaa")
        opacity = 1.0
        if len(base) == 9:
            opacity = int(base[7:9], 16) / 255.0
            base = base[:7]
        if alpha is not None:
            opacity *= alpha
        return base.lower(), opacity


# ---------------------------------------------------------------------------------------------
# Checking


def _is_num(v) -> bool:
    return isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v)


def _is_pt(v) -> bool:
    return isinstance(v, list) and len(v) == 2 and all(_is_num(c) for c in v)


def _segments_cross(p1, p2, p3, p4) -> bool:
    def orient(a, b, c):
        return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])

    d1, d2 = orient(p3, p4, p1), orient(p3, p4, p2)
    d3, d4 = orient(p1, p2, p3), orient(p1, p2, p4)
    return (d1 * d2 < 0) and (d3 * d4 < 0)


def _simple(points) -> bool:
    n = len(points)
    for i in range(n):
        a, b = points[i], points[(i + 1) % n]
        for j in range(i + 1, n):
            if j == i or (j + 1) % n == i or j == (i + 1) % n:
                continue
            if _segments_cross(a, b, points[j], points[(j + 1) % n]):
                return False
    return True


def _area(points) -> float:
    s = 0.0
    for i in range(len(points)):
        x1, y1 = points[i]
        x2, y2 = points[(i + 1) % len(points)]
        s += x1 * y2 - x2 * y1
    return s / 2


def shape_extent(shape) -> tuple[float, float, float, float] | None:
    """Axis-aligned extent of a shape including half its stroke (or half its line width)."""
    t = shape.get("type")
    half = 0.0
    if t in FILLED and isinstance(shape.get("stroke"), dict):
        half = shape["stroke"].get("width", 0) / 2
    if t in ("line", "arc"):
        half = shape.get("width", 0) / 2
    if t in ("polygon", "line"):
        xs = [p[0] for p in shape["points"]]
        ys = [p[1] for p in shape["points"]]
        box = (min(xs), min(ys), max(xs), max(ys))
    elif t in ("rect", "roundrect"):
        x, y, w, h = shape["rect"]
        box = (x, y, x + w, y + h)
    elif t == "circle":
        (cx, cy), r = shape["center"], shape["radius"]
        box = (cx - r, cy - r, cx + r, cy + r)
    elif t == "ellipse":
        (cx, cy), (rx, ry) = shape["center"], shape["radii"]
        box = (cx - rx, cy - ry, cx + rx, cy + ry)
    elif t == "arc":
        pts = arc_points(shape, 1e-4)
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        box = (min(xs), min(ys), max(xs), max(ys))
    else:
        return None
    return (box[0] - half, box[1] - half, box[2] + half, box[3] + half)


def check_colour(pal: Palette, colour, where: str, errors: list[str]):
    try:
        pal.resolve(colour)
    except ValueError as e:
        errors.append(f"{where}: {e}")


def check_fill(pal: Palette, fill, where: str, errors: list[str]):
    if isinstance(fill, dict):
        lin = fill.get("linear")
        if set(fill) != {"linear"} or not isinstance(lin, dict):
            errors.append(f"{where}: a fill object must be {{\"linear\": {{...}}}}")
            return
        if set(lin) != {"from", "to", "stops"}:
            errors.append(f"{where}: linear gradient needs exactly from, to, stops")
            return
        if not _is_pt(lin["from"]) or not _is_pt(lin["to"]):
            errors.append(f"{where}: gradient from/to must be [x, y]")
        if lin["from"] == lin["to"]:
            errors.append(f"{where}: gradient from and to are the same point")
        stops = lin["stops"]
        if not isinstance(stops, list) or len(stops) < 2:
            errors.append(f"{where}: a gradient needs at least two stops")
            return
        last = -1.0
        for s in stops:
            if not (isinstance(s, list) and len(s) == 2 and _is_num(s[0])):
                errors.append(f"{where}: a stop is [t, colour]")
                continue
            if not (0 <= s[0] <= 1) or s[0] < last:
                errors.append(f"{where}: stop positions must rise from 0 to 1")
            last = s[0]
            check_colour(pal, s[1], where, errors)
    else:
        check_colour(pal, fill, where, errors)


def check_sprite(path: Path, pal: Palette) -> list[str]:
    errors: list[str] = []
    name = path.stem
    try:
        doc = json.loads(path.read_text())
    except json.JSONDecodeError as e:
        return [f"{name}: not JSON: {e}"]
    if not isinstance(doc, dict):
        return [f"{name}: the file must be an object"]
    for k in doc:
        if k not in FILE_KEYS:
            errors.append(f"{name}: unknown key {k!r}")
    b = doc.get("bounds")
    if not (isinstance(b, list) and len(b) == 4 and all(_is_num(v) for v in b)
            and b[0] < b[2] and b[1] < b[3]):
        errors.append(f"{name}: bounds must be [minX, minY, maxX, maxY] with min < max")
        b = None
    if "tint" in doc and not isinstance(doc["tint"], bool):
        errors.append(f"{name}: tint must be true or false")
    if "name" in doc and not isinstance(doc["name"], str):
        errors.append(f"{name}: name must be a string")
    shapes = doc.get("shapes")
    if not isinstance(shapes, list) or not shapes:
        errors.append(f"{name}: shapes must be a non-empty list")
        return errors
    for i, s in enumerate(shapes):
        where = f"{name} shape {i}"
        if not isinstance(s, dict):
            errors.append(f"{where}: not an object")
            continue
        t = s.get("type")
        if t not in KEYS:
            errors.append(f"{where}: unknown type {t!r}")
            continue
        where += f" ({t})"
        required, optional = KEYS[t]
        allowed = required | optional | {"type"}
        if t in FILLED:
            required = required | {"fill"}
            allowed |= {"fill", "stroke"}
        for k in required:
            if k not in s:
                errors.append(f"{where}: missing {k!r}")
        for k in s:
            if k not in allowed:
                errors.append(f"{where}: unknown key {k!r}")
        if any(k not in s for k in required):
            continue
        # Geometry.
        if t in ("polygon", "line"):
            pts = s["points"]
            if not (isinstance(pts, list) and all(_is_pt(p) for p in pts)):
                errors.append(f"{where}: points must be a list of [x, y]")
                continue
            if t == "polygon":
                if len(pts) < 3:
                    errors.append(f"{where}: a polygon needs at least 3 points")
                elif not _simple(pts):
                    errors.append(f"{where}: the polygon crosses itself")
                elif abs(_area(pts)) < 1e-9:
                    errors.append(f"{where}: the polygon has no area")
            elif len(pts) < 2:
                errors.append(f"{where}: a line needs at least 2 points")
        if t in ("rect", "roundrect"):
            r = s["rect"]
            if not (isinstance(r, list) and len(r) == 4 and all(_is_num(v) for v in r)
                    and r[2] > 0 and r[3] > 0):
                errors.append(f"{where}: rect must be [x, y, w, h] with w, h > 0")
                continue
            if t == "roundrect" and not (_is_num(s["radius"]) and 0 <= s["radius"] <= min(r[2], r[3]) / 2):
                errors.append(f"{where}: radius must be between 0 and half the shorter side")
        if t in ("circle", "ellipse", "arc") and not _is_pt(s["center"]):
            errors.append(f"{where}: center must be [x, y]")
            continue
        if t in ("circle", "arc") and not (_is_num(s["radius"]) and s["radius"] > 0):
            errors.append(f"{where}: radius must be > 0")
            continue
        if t == "ellipse" and not (_is_pt(s["radii"]) and min(s["radii"]) > 0):
            errors.append(f"{where}: radii must be [rx, ry] > 0")
            continue
        if t == "arc" and not (_is_num(s["from"]) and _is_num(s["to"])):
            errors.append(f"{where}: from and to must be numbers (degrees)")
            continue
        if t in ("line", "arc") and not (_is_num(s["width"]) and s["width"] > 0):
            errors.append(f"{where}: width must be > 0")
        if t == "line" and "closed" in s and not isinstance(s["closed"], bool):
            errors.append(f"{where}: closed must be true or false")
        # Colours.
        if t in FILLED:
            check_fill(pal, s["fill"], where, errors)
            if "stroke" in s:
                st = s["stroke"]
                if not (isinstance(st, dict) and set(st) == {"color", "width"}
                        and _is_num(st["width"]) and st["width"] > 0):
                    errors.append(f"{where}: stroke must be {{color, width > 0}}")
                else:
                    check_colour(pal, st["color"], where, errors)
        else:
            check_colour(pal, s["color"], where, errors)
        # Inside the bounds.
        if b is not None:
            e = shape_extent(s)
            tol = 1e-6 + 1e-4 * max(b[2] - b[0], b[3] - b[1])
            if e and (e[0] < b[0] - tol or e[1] < b[1] - tol or e[2] > b[2] + tol or e[3] > b[3] + tol):
                errors.append(f"{where}: reaches outside the bounds "
                              f"({e[0]:.3f}, {e[1]:.3f}, {e[2]:.3f}, {e[3]:.3f})")
    return errors


# ---------------------------------------------------------------------------------------------
# Flattening, as the renderer does it


def _segs(radius: float, sweep_deg: float, tol: float) -> int:
    if radius <= tol:
        return max(3, int(math.ceil(abs(sweep_deg) / 120)))
    step = 2 * math.acos(max(-1.0, 1 - tol / radius))
    return max(2, int(math.ceil(math.radians(abs(sweep_deg)) / step)))


def arc_points(shape, tol):
    (cx, cy), r = shape["center"], shape["radius"]
    a0, a1 = shape["from"], shape["to"]
    sweep = a1 - a0
    if sweep <= 0:
        sweep += 360
    n = _segs(r, sweep, tol)
    return [(cx + r * math.cos(math.radians(a0 + sweep * i / n)),
             cy + r * math.sin(math.radians(a0 + sweep * i / n))) for i in range(n + 1)]


def ellipse_points(cx, cy, rx, ry, tol):
    n = max(8, _segs(max(rx, ry), 360, tol))
    return [(cx + rx * math.cos(2 * math.pi * i / n), cy + ry * math.sin(2 * math.pi * i / n))
            for i in range(n)]


def roundrect_points(x, y, w, h, r, tol):
    if r <= 0:
        return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    n = max(1, _segs(r, 90, tol))
    pts = []
    for (cx, cy, a0) in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0),
                         (x + r, y + h - r, 90), (x + r, y + r, 180)):
        for i in range(n + 1):
            a = math.radians(a0 + 90 * i / n)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


# ---------------------------------------------------------------------------------------------
# SVG


class SvgWriter:
    def __init__(self, pal: Palette, smooth: bool = False):
        self.pal = pal
        self.smooth = smooth
        self.defs: list[str] = []
        self.n = 0

    def fill_attr(self, fill) -> str:
        if isinstance(fill, dict):
            lin = fill["linear"]
            self.n += 1
            gid = f"g{self.n}"
            stops = []
            for t, c in lin["stops"]:
                hexc, op = self.pal.resolve(c)
                stops.append(f'<stop offset="{t}" stop-color="{hexc}" stop-opacity="{op:.3f}"/>')
            (x1, y1), (x2, y2) = lin["from"], lin["to"]
            self.defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" '
                             f'x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{"".join(stops)}'
                             f'</linearGradient>')
            return f'fill="url(#{gid})"'
        hexc, op = self.pal.resolve(fill)
        return f'fill="{hexc}"' + (f' fill-opacity="{op:.3f}"' if op < 1 else "")

    def stroke_attr(self, colour, width) -> str:
        hexc, op = self.pal.resolve(colour)
        return (f'stroke="{hexc}" stroke-width="{width}" stroke-linejoin="round" '
                f'stroke-linecap="round"' + (f' stroke-opacity="{op:.3f}"' if op < 1 else ""))

    @staticmethod
    def pts(points) -> str:
        return " ".join(f"{x:.5g},{y:.5g}" for x, y in points)

    def shape(self, s, tol) -> str:
        t = s["type"]
        if t in ("line", "arc"):
            pts = s["points"] if t == "line" else arc_points(s, tol)
            tag = "polygon" if (t == "line" and s.get("closed")) else "polyline"
            return (f'<{tag} points="{self.pts(pts)}" fill="none" '
                    f'{self.stroke_attr(s["color"], s["width"])}/>')
        attrs = self.fill_attr(s["fill"])
        if "stroke" in s:
            attrs += " " + self.stroke_attr(s["stroke"]["color"], s["stroke"]["width"])
        if t == "polygon":
            return f'<polygon points="{self.pts(s["points"])}" {attrs}/>'
        if t == "rect":
            x, y, w, h = s["rect"]
            return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" {attrs}/>'
        if t == "roundrect":
            x, y, w, h = s["rect"]
            if self.smooth:
                r = s["radius"]
                return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" {attrs}/>'
            return f'<polygon points="{self.pts(roundrect_points(x, y, w, h, s["radius"], tol))}" {attrs}/>'
        if t == "circle":
            (cx, cy), r = s["center"], s["radius"]
            if self.smooth:
                return f'<circle cx="{cx}" cy="{cy}" r="{r}" {attrs}/>'
            return f'<polygon points="{self.pts(ellipse_points(cx, cy, r, r, tol))}" {attrs}/>'
        if t == "ellipse":
            (cx, cy), (rx, ry) = s["center"], s["radii"]
            if self.smooth:
                return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" {attrs}/>'
            return f'<polygon points="{self.pts(ellipse_points(cx, cy, rx, ry, tol))}" {attrs}/>'
        raise ValueError(t)

    def sprite_group(self, doc, transform: str = "") -> str:
        b = doc["bounds"]
        tol = max(b[2] - b[0], b[3] - b[1]) / 400
        body = "".join(self.shape(s, tol) for s in doc["shapes"])
        return f'<g transform="{transform}">{body}</g>' if transform else f"<g>{body}</g>"

    def document(self, width, height, view, body, background=None) -> str:
        x0, y0, x1, y1 = view
        bg = ""
        if background:
            bg = f'<rect x="-1e5" y="-1e5" width="2e5" height="2e5" fill="{background}"/>'
        # y up: flip the whole drawing about the view's middle.
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                f'viewBox="{x0} {-y1} {x1 - x0} {y1 - y0}">'
                f'<defs>{"".join(self.defs)}</defs>{bg}'
                f'<g transform="scale(1,-1)">{body}</g></svg>')


def load(name: str) -> dict:
    return json.loads((ART / f"{name}.json").read_text())


def sprite_names() -> list[str]:
    return sorted(p.stem for p in ART.glob("*.json") if p.name != "palette.json")


def to_png(svg_path: Path, png_path: Path):
    exe = shutil.which("rsvg-convert")
    if not exe:
        sys.exit("rsvg-convert not found: apt-get install -y librsvg2-bin")
    subprocess.run([exe, "-o", str(png_path), str(svg_path)], check=True)


def checker(size, view) -> str:
    """A light checkerboard behind single sprites so that white and alpha parts show."""
    x0, y0, x1, y1 = view
    step = max(x1 - x0, y1 - y0) / 16
    cells = []
    i0, j0 = int(math.floor(x0 / step)), int(math.floor(y0 / step))
    for i in range(i0, int(math.ceil(x1 / step)) + 1):
        for j in range(j0, int(math.ceil(y1 / step)) + 1):
            if (i + j) % 2 == 0:
                cells.append(f'<rect x="{i * step}" y="{j * step}" width="{step}" height="{step}" '
                             f'fill="#dcdfe6"/>')
    return f'<rect x="{x0 - 1}" y="{y0 - 1}" width="{x1 - x0 + 2}" height="{y1 - y0 + 2}" fill="#eef0f4"/>' + "".join(cells)


def render_one(pal, name, out: Path, px: int, smooth: bool) -> Path:
    doc = load(name)
    w = SvgWriter(pal, smooth)
    b = doc["bounds"]
    pad = 0.04 * max(b[2] - b[0], b[3] - b[1])
    view = (b[0] - pad, b[1] - pad, b[2] + pad, b[3] + pad)
    vw, vh = view[2] - view[0], view[3] - view[1]
    scale = px / max(vw, vh)
    body = checker(px, view) + w.sprite_group(doc)
    # Pivot marker and bounds.
    mk = max(vw, vh) / 60
    body += (f'<rect x="{b[0]}" y="{b[1]}" width="{b[2] - b[0]}" height="{b[3] - b[1]}" fill="none" '
             f'stroke="#ff00ff" stroke-width="{mk / 4}" stroke-dasharray="{mk},{mk}"/>'
             f'<circle cx="0" cy="0" r="{mk}" fill="none" stroke="#ff00ff" stroke-width="{mk / 3}"/>')
    svg = w.document(int(vw * scale), int(vh * scale), view, body)
    out.mkdir(parents=True, exist_ok=True)
    sp = out / f"{name}.svg"
    sp.write_text(svg)
    pp = out / f"{name}.png"
    to_png(sp, pp)
    return pp


def render_sheet(pal, names, out: Path, cell: int, cols: int, smooth: bool, fname: str) -> Path:
    w = SvgWriter(pal, smooth)
    rows = (len(names) + cols - 1) // cols
    label_h = 18
    parts = []
    for k, name in enumerate(names):
        doc = load(name)
        b = doc["bounds"]
        bw, bh = b[2] - b[0], b[3] - b[1]
        inner = cell - 16
        s = inner / max(bw, bh)
        cx = (k % cols) * cell + cell / 2
        cy = (k // cols) * (cell + label_h) + cell / 2
        # Cell coordinates are y down; flip each sprite on its own.
        tx = cx - (b[0] + bw / 2) * s
        ty = cy + (b[1] + bh / 2) * s
        parts.append(f'<rect x="{cx - cell / 2 + 2}" y="{cy - cell / 2 + 2}" width="{cell - 4}" '
                     f'height="{cell - 4}" rx="6" fill="#e9ecf2"/>')
        parts.append(w.sprite_group(doc, f"translate({tx},{ty}) scale({s},{-s})"))
        parts.append(f'<text x="{cx}" y="{cy + cell / 2 + 12}" font-family="sans-serif" '
                     f'font-size="12" text-anchor="middle" fill="#333">{html.escape(name)}</text>')
    W, H = cols * cell, rows * (cell + label_h)
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
           f'<defs>{"".join(w.defs)}</defs><rect width="{W}" height="{H}" fill="#ffffff"/>'
           f'{"".join(parts)}</svg>')
    out.mkdir(parents=True, exist_ok=True)
    sp = out / f"{fname}.svg"
    sp.write_text(svg)
    pp = out / f"{fname}.png"
    to_png(sp, pp)
    return pp


def render_compose(pal, path: Path, out: Path, smooth: bool) -> Path:
    scene = json.loads(path.read_text())
    view = scene.get("view", [-6.4, -3.6, 6.4, 3.6])
    px = scene.get("px", 1280)
    w = SvgWriter(pal, smooth)
    body = []
    for it in scene["items"]:
        doc = load(it["sprite"])
        x, y = it.get("at", [0, 0])
        sc = it.get("scale", 1)
        sx, sy = (sc, sc) if _is_num(sc) else sc
        rot = it.get("rot", 0)
        body.append(w.sprite_group(doc, f"translate({x},{y}) rotate({rot}) scale({sx},{sy})"))
    vw, vh = view[2] - view[0], view[3] - view[1]
    svg = w.document(px, int(px * vh / vw), view, "".join(body), background="#ffffff")
    out.mkdir(parents=True, exist_ok=True)
    sp = out / f"{path.stem}.svg"
    sp.write_text(svg)
    pp = out / f"{path.stem}.png"
    to_png(sp, pp)
    return pp


def main() -> int:
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("sprites", nargs="*", help="sprite names (file names without .json)")
    ap.add_argument("--check", action="store_true", help="check every sprite file and the palette")
    ap.add_argument("--sheet", action="store_true", help="contact sheet of every sprite")
    ap.add_argument("--only", action="append", help="glob of sprite names for the sheet")
    ap.add_argument("--compose", type=Path, help="a compose file: sprites placed in the world")
    ap.add_argument("--out", type=Path, default=OUT)
    ap.add_argument("--px", type=int, default=512, help="size of one sprite PNG")
    ap.add_argument("--cell", type=int, default=160, help="cell size of the contact sheet")
    ap.add_argument("--cols", type=int, default=10)
    ap.add_argument("--name", default="sheet", help="file name of the contact sheet")
    ap.add_argument("--smooth", action="store_true", help="true curves instead of the renderer's flattening")
    args = ap.parse_args()

    pal = Palette(ART / "palette.json")
    status = 0
    if args.check:
        problems = []
        for k, v in pal.colours.items():
            if not HEX.match(str(v)):
                problems.append(f"palette: {k!r} is not #rrggbb or #rrggbbaa")
            if "/" in k:
                problems.append(f"palette: {k!r} may not contain '/' (it starts an alpha suffix)")
        names = sprite_names()
        for n in names:
            problems += check_sprite(ART / f"{n}.json", pal)
        for p in problems:
            print(p)
        print(f"{len(names)} sprites, {len(pal.colours)} colours, {len(problems)} problems")
        status = 1 if problems else 0
    for n in args.sprites:
        print(render_one(pal, n, args.out, args.px, args.smooth))
    if args.sheet:
        names = sprite_names()
        if args.only:
            names = [n for n in names if any(fnmatch.fnmatch(n, g) for g in args.only)]
        print(render_sheet(pal, names, args.out, args.cell, args.cols, args.smooth, args.name))
    if args.compose:
        print(render_compose(pal, args.compose, args.out, args.smooth))
    return status


if __name__ == "__main__":
    sys.exit(main())
