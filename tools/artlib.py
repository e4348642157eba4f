"""Drawing helpers for tools/art_make.py: a sprite builder that writes the vector-art JSON format
of docs/vector-art.md, with transforms, outlined limbs, blobs and a few geometry helpers.

Colours are palette names (assets/art/palette.json); the builder never invents a colour.
"""

from __future__ import annotations

import json
import math
from contextlib import contextmanager
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ART = ROOT / "assets" / "art"
OL = "outline"


def _r(v: float) -> float:
    v = round(v, 4)
    return 0.0 if v == 0 else v


class Sprite:
    """Collects shapes in the order they are drawn; `save()` writes assets/art/NAME.json.

    `olw` is the outline width used when a shape is given `ol=True` (the default for filled
    shapes). Outline widths are not scaled by transforms, so that a tree drawn at half size
    keeps the same outline as everything else; line widths and geometry are scaled.
    """

    def __init__(self, name: str, olw: float, bounds=None, tint: bool | None = None,
                 round_as_polygons: int = 0):
        # Big sprites (backgrounds) get coarse circles from the renderer's flattening, which is
        # relative to the sprite's size: they can ask for circles as polygons of N points.
        self.polyn = round_as_polygons
        # Everything drawn while `clip` is set is cut to that rectangle (after transforms), so
        # that scenery can run off the edges of a background without leaving its bounds.
        self.clip = None
        # Lines thinner than this are left out (details of miniatures that would not show).
        self.min_line = 0.0
        self.name = name
        self.olw = olw
        self.bounds = bounds
        self.tint = tint
        self.shapes: list[dict] = []
        self.m = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)  # x' = a x + c y + e, y' = b x + d y + f

    # -- transforms ---------------------------------------------------------------------------
    @contextmanager
    def tf(self, dx=0.0, dy=0.0, s=1.0, rot=0.0, sx=None, sy=None):
        """Translate, then rotate (degrees), then scale: nested calls compose like SVG groups."""
        sx = s if sx is None else sx * s
        sy = s if sy is None else sy * s
        c, sn = math.cos(math.radians(rot)), math.sin(math.radians(rot))
        # local matrix: T * R * S
        la, lb, lc, ld = c * sx, sn * sx, -sn * sy, c * sy
        a, b, cc, d, e, f = self.m
        new = (a * la + cc * lb, b * la + d * lb, a * lc + cc * ld, b * lc + d * ld,
               a * dx + cc * dy + e, b * dx + d * dy + f)
        old = self.m
        self.m = new
        try:
            yield
        finally:
            self.m = old

    def P(self, p):
        a, b, c, d, e, f = self.m
        x, y = p
        return [_r(a * x + c * y + e), _r(b * x + d * y + f)]

    def _scale(self) -> float:
        a, b, c, d, _, _ = self.m
        return math.sqrt(abs(a * d - b * c))

    def _axis_aligned(self) -> bool:
        a, b, c, d, _, _ = self.m
        return abs(b) < 1e-9 and abs(c) < 1e-9

    def _colour_fill(self, fill):
        if isinstance(fill, dict):
            lin = fill["linear"]
            return {"linear": {"from": self.P(lin["from"]), "to": self.P(lin["to"]),
                               "stops": lin["stops"]}}
        return fill

    def _filled(self, d: dict, fill, ol, oc):
        d["fill"] = self._colour_fill(fill)
        if ol:
            w = self.olw if ol is True else ol
            d["stroke"] = {"color": oc, "width": _r(w)}
        self.shapes.append(d)
        return d

    # -- shapes -------------------------------------------------------------------------------
    def poly(self, pts, fill, ol=True, oc=OL):
        pts = [self.P(p) for p in pts]
        if self.clip and not _inside(pts, self.clip, (self.olw if ol is True else (ol or 0)) / 2):
            cut = [[_r(x), _r(y)] for (x, y) in clip_polygon(pts, self.clip)]
            cut = _dedupe(cut)
            if len(cut) < 3 or abs(area(cut)) < 1e-9:
                return None
            if area(cut) < 0:
                cut.reverse()
            self._filled({"type": "polygon", "points": cut}, fill, False, oc)
            if ol:
                w = self.olw if ol is True else ol
                self._clipped_line(pts + [pts[0]], w, oc)
            return None
        # The format takes either winding; keep files tidy by using counter-clockwise.
        if area(pts) < 0:
            pts.reverse()
        return self._filled({"type": "polygon", "points": pts}, fill, ol, oc)

    def rect(self, x, y, w, h, fill, ol=True, oc=OL):
        if not self._axis_aligned() or self.clip:
            return self.poly([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], fill, ol, oc)
        p0, p1 = self.P((x, y)), self.P((x + w, y + h))
        x0, x1 = sorted((p0[0], p1[0]))
        y0, y1 = sorted((p0[1], p1[1]))
        return self._filled({"type": "rect", "rect": [x0, y0, _r(x1 - x0), _r(y1 - y0)]}, fill, ol, oc)

    def rrect(self, x, y, w, h, r, fill, ol=True, oc=OL):
        if not self._axis_aligned() or self.clip:
            return self.poly(rrect_pts(x, y, w, h, r), fill, ol, oc)
        p0, p1 = self.P((x, y)), self.P((x + w, y + h))
        x0, x1 = sorted((p0[0], p1[0]))
        y0, y1 = sorted((p0[1], p1[1]))
        rr = min(r * self._scale(), (x1 - x0) / 2, (y1 - y0) / 2)
        return self._filled({"type": "roundrect", "rect": [x0, y0, _r(x1 - x0), _r(y1 - y0)],
                             "radius": _r(rr)}, fill, ol, oc)

    def circle(self, c, r, fill, ol=True, oc=OL):
        if self.polyn:
            return self.poly(ell_pts(c[0], c[1], r, r, self.polyn), fill, ol, oc)
        a, b, cc, d, _, _ = self.m
        sx, sy = math.hypot(a, b), math.hypot(cc, d)
        if abs(sx - sy) > 1e-9:
            return self.ellipse(c, r, r, fill, ol, oc)
        return self._filled({"type": "circle", "center": self.P(c), "radius": _r(r * sx)}, fill, ol, oc)

    def ellipse(self, c, rx, ry, fill, ol=True, oc=OL, n=40):
        if self.polyn:
            return self.poly(ell_pts(c[0], c[1], rx, ry, self.polyn), fill, ol, oc)
        if abs(rx - ry) < 1e-12 and self._axis_aligned():
            a, _, _, d, _, _ = self.m
            if abs(abs(a) - abs(d)) < 1e-9:
                return self.circle(c, rx, fill, ol, oc)
        if self._axis_aligned():
            a, _, _, d, _, _ = self.m
            return self._filled({"type": "ellipse", "center": self.P(c),
                                 "radii": [_r(abs(rx * a)), _r(abs(ry * d))]}, fill, ol, oc)
        return self.poly(ell_pts(c[0], c[1], rx, ry, n), fill, ol, oc)

    def line(self, pts, width, color, closed=False):
        if width * self._scale() < self.min_line:
            return None
        if self.clip:
            tp = [self.P(p) for p in pts]
            if closed:
                tp.append(tp[0])
            w = width * self._scale()
            if not _inside(tp, self.clip, w / 2):
                return self._clipped_line(tp, w, color)
        d = {"type": "line", "points": [self.P(p) for p in pts], "width": _r(width * self._scale()),
             "color": color}
        if closed:
            d["closed"] = True
        self.shapes.append(d)
        return d

    def arc(self, c, r, a0, a1, width, color):
        """Arc from a0 to a1 degrees counter-clockwise (in local axes, before transforms)."""
        if width * self._scale() < self.min_line:
            return None
        if self.clip:
            pts = [(c[0] + r * math.cos(math.radians(a0 + (a1 - a0) * i / 32)),
                    c[1] + r * math.sin(math.radians(a0 + (a1 - a0) * i / 32))) for i in range(33)]
            tp = [self.P(p) for p in pts]
            if not _inside(tp, self.clip, width * self._scale() / 2):
                return self._clipped_line(tp, width * self._scale(), color)
        a, b, cc, d, _, _ = self.m
        sx, sy = math.hypot(a, b), math.hypot(cc, d)
        det = a * d - b * cc
        if abs(sx - sy) > 1e-9:
            pts = [(c[0] + r * math.cos(math.radians(a0 + (a1 - a0) * i / 24)),
                    c[1] + r * math.sin(math.radians(a0 + (a1 - a0) * i / 24))) for i in range(25)]
            return self.line(pts, width, color)
        def out(th):
            th = math.radians(th)
            return math.degrees(math.atan2(b * math.cos(th) + d * math.sin(th),
                                           a * math.cos(th) + cc * math.sin(th)))

        span = a1 - a0
        if det < 0:  # a mirror turns counter-clockwise into clockwise
            f, t = out(a1), out(a1) + span
        else:
            f, t = out(a0), out(a0) + span
        sweep = span if span > 0 else (span % 360 or 360)
        f = f % 360
        d2 = {"type": "arc", "center": self.P(c), "radius": _r(r * sx), "from": _r(f),
              "to": _r(f + sweep), "width": _r(width * sx), "color": color}
        self.shapes.append(d2)
        return d2

    def _clipped_line(self, tp, w, color):
        """Already transformed polyline, cut to the clip rectangle shrunk by half its width."""
        x0, y0, x1, y1 = self.clip
        h = w / 2
        box = (x0 + h, y0 + h, x1 - h, y1 - h)
        pieces, cur = [], []
        for p, q in zip(tp, tp[1:]):
            seg = clip_segment(p, q, box)
            if seg is None:
                if len(cur) > 1:
                    pieces.append(cur)
                cur = []
                continue
            a, b = seg
            if cur and math.dist(cur[-1], a) < 1e-9:
                cur.append(b)
            else:
                if len(cur) > 1:
                    pieces.append(cur)
                cur = [a, b]
        if len(cur) > 1:
            pieces.append(cur)
        for pc in pieces:
            self.shapes.append({"type": "line", "points": [[_r(x), _r(y)] for (x, y) in pc],
                                "width": _r(w), "color": color})

    # -- compound helpers ---------------------------------------------------------------------
    def limb(self, pts, width, fill, oc=OL):
        """An outlined thick stroke: an outline-coloured line under a fill-coloured one, so that
        the visible rim matches the outline of filled shapes."""
        s = self._scale()
        self.line(pts, width + 2 * self.olw / s, oc)
        self.line(pts, width, fill)

    def blob(self, circles, fill, oc=OL, ol=True):
        """Union of circles with one outline around the whole silhouette."""
        w = (self.olw if ol is True else ol) / self._scale() if ol else 0
        if ol:
            for (x, y, r) in circles:
                self.circle((x, y), r + w / 2, oc, ol=False)
        for (x, y, r) in circles:
            self.circle((x, y), r - w / 2, fill, ol=False)

    def save(self, pad: float = 0.0):
        if self.bounds is None:
            b = extent(self.shapes)
            q = 0.01
            self.bounds = [math.floor((b[0] - pad) / q) * q, math.floor((b[1] - pad) / q) * q,
                           math.ceil((b[2] + pad) / q) * q, math.ceil((b[3] + pad) / q) * q]
        doc = {"name": self.name, "bounds": [_r(v) for v in self.bounds]}
        if self.tint is not None:
            doc["tint"] = self.tint
        doc["shapes"] = self.shapes
        lines = ["{", f'  "name": {json.dumps(self.name)},',
                 f'  "bounds": {json.dumps(doc["bounds"])},']
        if self.tint is not None:
            lines.append(f'  "tint": {json.dumps(self.tint)},')
        lines.append('  "shapes": [')
        for i, sh in enumerate(self.shapes):
            lines.append("    " + json.dumps(sh, separators=(", ", ": ")) + ("," if i + 1 < len(self.shapes) else ""))
        lines += ["  ]", "}", ""]
        (ART / f"{self.name}.json").write_text("\n".join(lines))
        return self


# ---------------------------------------------------------------------------------------------
# Geometry


def area(pts) -> float:
    s = 0.0
    for i in range(len(pts)):
        x1, y1 = pts[i]
        x2, y2 = pts[(i + 1) % len(pts)]
        s += x1 * y2 - x2 * y1
    return s / 2


def ell_pts(cx, cy, rx, ry, n=32, a0=0.0, a1=360.0, closed=True):
    m = n if closed and (a1 - a0) % 360 == 0 else n + 1
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(m)]


def rrect_pts(x, y, w, h, r, n=6):
    pts = []
    for (cx, cy, a0) in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0),
                         (x + r, y + h - r, 90), (x + r, y + r, 180)):
        pts += ell_pts(cx, cy, r, r, n, a0, a0 + 90, closed=False)
    return pts


def star_pts(cx, cy, R, r, n=5, rot=90.0):
    pts = []
    for i in range(2 * n):
        rad = R if i % 2 == 0 else r
        a = math.radians(rot + 180.0 * i / n)
        pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    return pts


def rounded(pts, radius, n=4):
    """Round every corner of a closed polygon (quadratic fillets)."""
    out = []
    m = len(pts)
    for i in range(m):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % m]
        d1 = math.dist(p0, p1)
        d2 = math.dist(p1, p2)
        rr = radius[i] if isinstance(radius, (list, tuple)) else radius
        k = min(rr, d1 / 2, d2 / 2)
        if k <= 1e-9:
            out.append(p1)
            continue
        a = (p1[0] + (p0[0] - p1[0]) * k / d1, p1[1] + (p0[1] - p1[1]) * k / d1)
        b = (p1[0] + (p2[0] - p1[0]) * k / d2, p1[1] + (p2[1] - p1[1]) * k / d2)
        for j in range(n + 1):
            t = j / n
            out.append(((1 - t) ** 2 * a[0] + 2 * (1 - t) * t * p1[0] + t * t * b[0],
                        (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * p1[1] + t * t * b[1]))
    return out


def bezier(p0, p1, p2, p3=None, n=12):
    pts = []
    for i in range(n + 1):
        t = i / n
        if p3 is None:
            pts.append(((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
                        (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]))
        else:
            u = 1 - t
            pts.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                        u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return pts


def ribbon(center, half_widths):
    """A polygon around a centre line with a half width per point (tapered strokes)."""
    left, right = [], []
    n = len(center)
    for i in range(n):
        p = center[i]
        q0 = center[max(0, i - 1)]
        q1 = center[min(n - 1, i + 1)]
        tx, ty = q1[0] - q0[0], q1[1] - q0[1]
        L = math.hypot(tx, ty) or 1.0
        nx, ny = -ty / L, tx / L
        h = half_widths[i] if isinstance(half_widths, (list, tuple)) else half_widths
        left.append((p[0] + nx * h, p[1] + ny * h))
        right.append((p[0] - nx * h, p[1] - ny * h))
    return left + right[::-1]


def mirror_x(pts):
    return [(-x, y) for (x, y) in pts][::-1]


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def lin(p0, p1, *stops):
    """A linear gradient fill; stops are colour names spread evenly unless given as (t, name)."""
    st = []
    for i, s in enumerate(stops):
        if isinstance(s, tuple):
            st.append([s[0], s[1]])
        else:
            st.append([round(i / (len(stops) - 1), 4), s])
    return {"linear": {"from": [_r(p0[0]), _r(p0[1])], "to": [_r(p1[0]), _r(p1[1])], "stops": st}}


def extent(shapes):
    x0 = y0 = math.inf
    x1 = y1 = -math.inf

    def take(x, y, h):
        nonlocal x0, y0, x1, y1
        x0, y0, x1, y1 = min(x0, x - h), min(y0, y - h), max(x1, x + h), max(y1, y + h)

    for s in shapes:
        t = s["type"]
        h = s.get("stroke", {}).get("width", 0) / 2 if t not in ("line", "arc") else s["width"] / 2
        if t in ("polygon", "line"):
            for x, y in s["points"]:
                take(x, y, h)
        elif t in ("rect", "roundrect"):
            x, y, w, hh = s["rect"]
            take(x, y, h)
            take(x + w, y + hh, h)
        elif t == "circle":
            (cx, cy), r = s["center"], s["radius"]
            take(cx - r, cy - r, h)
            take(cx + r, cy + r, h)
        elif t == "ellipse":
            (cx, cy), (rx, ry) = s["center"], s["radii"]
            take(cx - rx, cy - ry, h)
            take(cx + rx, cy + ry, h)
        elif t == "arc":
            (cx, cy), r = s["center"], s["radius"]
            a0, a1 = s["from"], s["to"]
            for i in range(65):
                a = math.radians(a0 + (a1 - a0) * i / 64)
                take(cx + r * math.cos(a), cy + r * math.sin(a), h)
    return (x0, y0, x1, y1)


def _inside(pts, box, margin=0.0) -> bool:
    x0, y0, x1, y1 = box
    return all(x0 + margin - 1e-9 <= x <= x1 - margin + 1e-9 and y0 + margin - 1e-9 <= y <= y1 - margin + 1e-9
               for (x, y) in pts)


def _dedupe(pts):
    out = []
    for p in pts:
        if not out or math.dist(out[-1], p) > 1e-6:
            out.append(p)
    if len(out) > 1 and math.dist(out[0], out[-1]) <= 1e-6:
        out.pop()
    # Drop points that lie on the straight line between their neighbours.
    changed = True
    while changed and len(out) > 3:
        changed = False
        for i in range(len(out)):
            a, b, c = out[i - 1], out[i], out[(i + 1) % len(out)]
            if abs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) < 1e-10:
                out.pop(i)
                changed = True
                break
    return out


def clip_polygon(pts, box):
    """Sutherland-Hodgman against an axis-aligned rectangle."""
    x0, y0, x1, y1 = box
    edges = [(lambda p: p[0] >= x0, lambda p, q: _ix(p, q, x=x0)),
             (lambda p: p[0] <= x1, lambda p, q: _ix(p, q, x=x1)),
             (lambda p: p[1] >= y0, lambda p, q: _ix(p, q, y=y0)),
             (lambda p: p[1] <= y1, lambda p, q: _ix(p, q, y=y1))]
    out = [tuple(p) for p in pts]
    for inside, inter in edges:
        if not out:
            break
        src, out = out, []
        for i in range(len(src)):
            p, q = src[i - 1], src[i]
            if inside(q):
                if not inside(p):
                    out.append(inter(p, q))
                out.append(q)
            elif inside(p):
                out.append(inter(p, q))
    return out


def _ix(p, q, x=None, y=None):
    if x is not None:
        t = (x - p[0]) / (q[0] - p[0])
        return (x, p[1] + (q[1] - p[1]) * t)
    t = (y - p[1]) / (q[1] - p[1])
    return (p[0] + (q[0] - p[0]) * t, y)


def clip_segment(p, q, box):
    """Liang-Barsky: the part of segment pq inside the box, or None."""
    x0, y0, x1, y1 = box
    dx, dy = q[0] - p[0], q[1] - p[1]
    t0, t1 = 0.0, 1.0
    for pp, qq in ((-dx, p[0] - x0), (dx, x1 - p[0]), (-dy, p[1] - y0), (dy, y1 - p[1])):
        if abs(pp) < 1e-12:
            if qq < 0:
                return None
            continue
        t = qq / pp
        if pp < 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
        if t0 > t1:
            return None
    return ((p[0] + dx * t0, p[1] + dy * t0), (p[0] + dx * t1, p[1] + dy * t1))
