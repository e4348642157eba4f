#!/usr/bin/env python3
"""Write Tarnwick's sprites: every assets/art/*.json except palette.json comes from this script.

    tools/art_make.py            write every sprite (a second or so)

Edit the drawing here, not the JSON, then look at it with tools/art_preview.py. Colours are
palette names: retune them in assets/art/palette.json, which this script only reads.

Style: thick outlines of one width per family (world sprites W, UI sprites UW), two or three
flat tones per object (base, shade, light), rounded corners, big friendly eyes. Shading is
drawn as flat darker shapes between an object's fill and its outline, so the outline always
stays on top (`shaded` below).
"""

from __future__ import annotations

import math
import sys

sys.dont_write_bytecode = True  # keep tools/ free of __pycache__

from artlib import (Sprite, bezier, ell_pts, lin, mirror_x, ribbon, rounded,  # noqa: E402
                    rrect_pts, star_pts)

W = 0.03     # outline of world sprites (world units)
WI = 0.02    # inner lines of world sprites (faces, grain, cracks)
UW = 0.06    # outline of UI sprites (a 1x1 icon box)

MAKERS = []


def sprite(fn):
    MAKERS.append(fn)
    return fn


def shaded(s: Sprite, pts, fill, shades=(), ol=True, oc="outline"):
    """A polygon filled flat, flat tone shapes on top of it, then its outline over everything."""
    s.poly(pts, fill, ol=False)
    for sh in shades:
        sh()
    if ol:
        s.line(list(pts), (s.olw if ol is True else ol) / s._scale(), oc, closed=True)


# =============================================================================================
# Faces: one drawing for girls, animals and bottles. Local units: a head of radius 0.2.


def eye(s, x, y, mood, rx, ry, look=(0.0, 0.0)):
    """Calm and cross eyes are big dark ovals with two highlights; scared ones show their
    whites around tiny pupils, which is what makes fright read from afar."""
    if mood == "happy":
        # Eyes shut with joy: two upturned arcs.
        s.arc((x, y - ry * 0.45), rx * 0.95, 25, 155, 0.028, "eye.pupil")
        return
    if mood == "scared":
        rx, ry = rx * 1.15, ry * 1.15
        s.ellipse((x, y), rx, ry, "eye.white", ol=WI)
        pr = rx * 0.38
        s.circle((x + look[0] * rx * 0.2, y + look[1] * ry * 0.2), pr, "eye.pupil", ol=False)
        s.circle((x + pr * 0.4, y + pr * 0.45), pr * 0.35, "white", ol=False)
    else:
        px, py = x + look[0] * rx * 0.2, y + look[1] * ry * 0.2
        s.ellipse((px, py), rx * 0.86, ry, "eye.pupil", ol=False)
        s.circle((px + rx * 0.3, py + ry * 0.38), rx * 0.36, "white", ol=False)
        s.circle((px - rx * 0.32, py - ry * 0.45), rx * 0.16, "white", ol=False)


def face(s, mood, kind="girl", dx=0.075, ey=0.0, erx=0.05, ery=0.062, my=-0.09, skin="skin",
         brow="brow"):
    """Eyes, brows, mouth and cheeks around (0, 0); `kind` picks the mouth: girl, dog, bottle."""
    look = {"normal": (0.0, 0.0), "scared": (0.0, 0.0), "angry": (0.0, -0.2), "happy": (0.0, 0.0)}[mood]
    for sx in (-1, 1):
        eye(s, sx * dx, ey, mood, erx, ery, look)
    if mood == "angry":
        # Lids: flat-topped eyes that slope down towards the nose, under a thick brow.
        for sx in (-1, 1):
            x = sx * dx
            outer, inner = (x + sx * erx * 1.5, ey + ery * 0.35), (x - sx * erx * 1.5, ey - ery * 0.05)
            lid = [outer, inner, (inner[0], ey + ery * 1.6), (outer[0], ey + ery * 1.6)]
            s.poly(lid, skin, ol=False)
            s.line([(x + sx * erx * 1.25, ey + ery * 0.55), (x - sx * erx * 1.15, ey + ery * 0.02)],
                   0.034, brow)
    elif mood == "scared":
        for sx in (-1, 1):
            x = sx * dx
            s.line([(x + sx * erx * 1.05, ey + ery * 1.6), (x - sx * erx * 0.8, ey + ery * 2.05)],
                   0.026, brow)
    elif mood == "happy":
        for sx in (-1, 1):
            x = sx * dx
            s.arc((x, ey + ery * 1.15), erx * 1.05, 50, 130, 0.024, brow)
    else:
        for sx in (-1, 1):
            x = sx * dx
            s.arc((x, ey + ery * 0.9), erx * 1.05, 55, 125, 0.024, brow)

    # Cheeks.
    if kind != "bottle" or mood != "scared":
        col = {"angry": "anger/aa", "happy": "cheek/cc"}.get(mood, "cheek/88")
        if mood != "scared":
            for sx in (-1, 1):
                s.ellipse((sx * (dx + erx * 1.0), ey - ery * 1.35), erx * 0.75, ery * 0.38, col, ol=False)

    # Mouths.
    if kind == "dog":
        mouth_dog(s, mood, my)
    elif mood == "normal":
        # An open smile: a half moon with a tongue.
        r = 0.045
        pts = ell_pts(0, my + 0.012, r, r * 0.95, 16, 180, 360, closed=False)
        s.poly(pts, "mouth", ol=WI)
        s.poly(ell_pts(0, my - 0.022, r * 0.55, r * 0.3, 12, 180, 360, closed=False)
               + [(r * 0.45, my - 0.02), (-r * 0.45, my - 0.02)], "tongue", ol=False)
    elif mood == "happy":
        # A wide open grin with a tongue, wider and deeper than the calm smile.
        r = 0.062
        pts = ell_pts(0, my + 0.018, r, r * 0.9, 18, 180, 360, closed=False)
        s.poly(pts, "mouth", ol=WI)
        s.poly(ell_pts(0, my - 0.02, r * 0.55, r * 0.32, 12, 180, 360, closed=False)
               + [(r * 0.45, my - 0.018), (-r * 0.45, my - 0.018)], "tongue", ol=False)
    elif mood == "scared":
        s.ellipse((0, my - 0.01), 0.03, 0.042, "mouth", ol=WI)
        s.ellipse((0, my - 0.035), 0.018, 0.01, "tongue", ol=False)
    else:
        # Gritted teeth.
        s.rrect(-0.05, my - 0.035, 0.1, 0.042, 0.016, "white", ol=WI)
        s.line([(-0.045, my - 0.014), (0.045, my - 0.014)], 0.018, "outline")
        for x in (-0.017, 0.017):
            s.line([(x, my - 0.032), (x, my + 0.004)], 0.018, "outline")

    # Extras that make the mood read from across the screen.
    if mood == "scared":
        drop = [(0.0, 0.06)] + ell_pts(0, 0, 0.028, 0.03, 14, 10, -190, closed=False)
        with s.tf(dx + erx * 2.2, ey + ery * 1.7, rot=-12):
            s.poly(drop, "sweat", ol=WI)
            s.circle((-0.009, -0.003), 0.008, "white", ol=False)
    if mood == "angry":
        with s.tf(-(dx + erx * 2.0), ey + ery * 2.6, s=1.45):
            for k in range(4):
                a = 45 + 90 * k
                cx, cy = 0.042 * math.cos(math.radians(a)), 0.042 * math.sin(math.radians(a))
                s.arc((cx, cy), 0.03, a + 132, a + 228, 0.02, "anger")


def mouth_dog(s, mood, my):
    # A round nose sits above the mouth.
    nose = rounded([(-0.045, my + 0.045), (0.045, my + 0.045), (0.0, my + 0.005)], 0.018)
    s.poly(nose, "nose", ol=False)
    s.ellipse((-0.012, my + 0.035), 0.012, 0.007, "white/aa", ol=False)
    if mood == "happy":
        # Mouth open in a pant, tongue out.
        s.line([(0, my + 0.01), (0, my - 0.012)], WI, "outline")
        s.poly(ell_pts(0, my - 0.012, 0.048, 0.04, 14, 180, 360, closed=False), "mouth", ol=WI)
        s.poly(ell_pts(0, my - 0.05, 0.022, 0.03, 12, 180, 360, closed=False)
               + [(0.022, my - 0.03), (-0.022, my - 0.03)], "tongue", ol=WI)
    elif mood == "normal":
        s.line([(0, my + 0.01), (0, my - 0.012)], WI, "outline")
        s.arc((-0.022, my - 0.01), 0.022, 200, 350, WI, "outline")
        s.arc((0.022, my - 0.01), 0.022, 190, 340, WI, "outline")
        s.poly(ell_pts(0, my - 0.034, 0.02, 0.028, 12, 180, 360, closed=False)
               + [(0.02, my - 0.03), (-0.02, my - 0.03)], "tongue", ol=WI)
    elif mood == "scared":
        s.line([(0, my + 0.01), (0, my - 0.012)], WI, "outline")
        s.ellipse((0, my - 0.042), 0.026, 0.032, "mouth", ol=WI)
    else:
        s.line([(0, my + 0.01), (0, my - 0.012)], WI, "outline")
        pts = ell_pts(0, my - 0.05, 0.05, 0.035, 14, 15, 165, closed=False)
        s.poly(pts + [(-0.048, my - 0.048), (0.048, my - 0.048)], "mouth", ol=WI)
        for sx in (-1, 1):
            s.poly([(sx * 0.03, my - 0.02), (sx * 0.014, my - 0.022), (sx * 0.022, my - 0.042)],
                   "white", ol=False)


# =============================================================================================
# Gibbet characters


MOODS = ("normal", "scared", "angry", "happy")


def make_girl(mood):
    s = Sprite(f"girl_{mood}", W)
    hc = (0.0, -0.4)
    # Hair behind the head: a bob down to the jaw.
    back = ell_pts(0, -0.38, 0.235, 0.235, 24, 0, 180, closed=False) + \
        [(-0.245, -0.5), (-0.2, -0.575), (-0.13, -0.56), (0.13, -0.56), (0.2, -0.575), (0.245, -0.5)]
    shaded(s, rounded(back, 0.02), "hair",
           [lambda: s.poly([(0.15, -0.46), (0.245, -0.5), (0.2, -0.575), (0.13, -0.56)], "hair.shade", ol=False)])
    # Arms raised to the rope.
    for sx in (-1, 1):
        s.limb(bezier((sx * 0.12, -0.655), (sx * 0.42, -0.6), (sx * 0.38, -0.1), (sx * 0.03, -0.05), n=16),
               0.072, "skin")
    # Legs, socks, shoes.
    for sx, lift in ((-1, 0.0), (1, 0.03)):
        s.limb([(sx * 0.06, -0.88), (sx * 0.075, -1.09 + lift)], 0.07, "skin")
        s.line([(sx * 0.072, -1.04 + lift), (sx * 0.075, -1.09 + lift)], 0.07, "white")
        with s.tf(sx * 0.09, -1.125 + lift, rot=-sx * 8):
            shaded(s, ell_pts(0, 0, 0.07, 0.045, 20), "shoe",
                   [lambda: s.poly(ell_pts(0, -0.006, 0.062, 0.034, 12, 180, 360, closed=False), "shoe.shade", ol=False)])
    # Neck and dress.
    s.rect(-0.035, -0.65, 0.07, 0.07, "skin.shade", ol=False)
    hem = bezier((0.215, -0.93), (0.1, -0.97), (-0.1, -0.97), (-0.215, -0.93), n=10)
    dress = [(-0.11, -0.615), (0.11, -0.615), (0.14, -0.7)] + hem[:1] + hem[1:-1] + [hem[-1], (-0.14, -0.7)]
    dress = rounded(dress, 0.03)
    shaded(s, dress, "dress", [
        lambda: s.poly([(0.05, -0.62), (0.11, -0.615), (0.14, -0.7), (0.215, -0.93), (0.12, -0.955), (0.09, -0.72)],
                       "dress.shade", ol=False),
        lambda: s.poly([(-0.2, -0.905), (0.2, -0.905), (0.215, -0.93), (0.1, -0.965), (-0.1, -0.965), (-0.215, -0.93)],
                       "dress.light", ol=False),
        lambda: [s.circle((x, -0.82), 0.018, "dress.light", ol=False) for x in (-0.1, 0.0, 0.1)],
    ])
    # Puffed sleeves.
    for sx in (-1, 1):
        s.ellipse((sx * 0.125, -0.64), 0.065, 0.05, "dress", ol=True)
    # Collar with a bow.
    for sx in (-1, 1):
        s.poly(ell_pts(sx * 0.04, -0.615, 0.05, 0.035, 12, 180, 360, closed=False), "collar", ol=WI)
    # Head, face, fringe.
    s.circle(hc, 0.2, "skin")
    with s.tf(0, -0.425):
        face(s, mood)
    for sx in (-1, 1):
        lock = ell_pts(0, -0.4, 0.214, 0.214, 10, 140, 212, closed=False) + \
            bezier((-0.17, -0.53), (-0.165, -0.45), (-0.19, -0.42), (-0.17, -0.33), n=8)
        if sx > 0:
            lock = mirror_x(lock)
        s.poly(rounded(lock, 0.01), "hair")
    fringe = ell_pts(0, -0.4, 0.214, 0.214, 20, 6, 174, closed=False) + [
        (-0.205, -0.37), (-0.15, -0.305), (-0.1, -0.335), (-0.04, -0.29), (0.02, -0.325),
        (0.09, -0.3), (0.15, -0.33), (0.205, -0.37)]
    shaded(s, rounded(fringe, 0.012), "hair",
           [lambda: s.arc((0, -0.4), 0.165, 62, 118, 0.032, "hair.light")])
    # Hair bow.
    with s.tf(0.14, -0.24, rot=-20):
        for sx in (-1, 1):
            s.poly(rounded([(0, 0), (sx * 0.085, 0.045), (sx * 0.085, -0.045)], 0.02), "ribbon", ol=True)
        s.circle((0, 0), 0.028, "ribbon.shade", ol=True)
    # Hands and the rope around the wrists.
    for sx in (-1, 1):
        s.circle((sx * 0.03, -0.045), 0.048, "skin")
    wrap(s)
    return s.save()


def wrap(s, y=-0.06):
    """Rope turns around tied hands or paws; the rope sprite continues upwards from (0, 0)."""
    s.rrect(-0.075, y - 0.03, 0.15, 0.06, 0.028, "rope")
    for x in (-0.03, 0.012):
        s.line([(x, y - 0.027), (x + 0.022, y + 0.027)], 0.022, "rope.shade")
    s.rrect(-0.022, y + 0.02, 0.044, 0.045, 0.016, "rope")


for _m in MOODS:
    sprite((lambda m: lambda: make_girl(m))(_m))


def make_puppy(mood):
    s = Sprite(f"puppy_{mood}", W)
    # Tail, behind everything.
    s.limb(bezier((0.1, -0.8), (0.26, -0.82), (0.3, -0.66), n=10), 0.055, "fur")
    s.circle((0.3, -0.655), 0.035, "fur.light")
    # Front legs raised to the rope.
    for sx in (-1, 1):
        s.limb([(sx * 0.1, -0.6), (sx * 0.26, -0.37), (sx * 0.045, -0.06)], 0.085, "fur")
    # Body with a light belly; hind legs dangling.
    for sx in (-1, 1):
        with s.tf(sx * 0.085, -0.9, rot=sx * 10):
            shaded(s, ell_pts(0, 0, 0.06, 0.085, 20), "fur",
                   [lambda: s.poly(ell_pts(0, -0.05, 0.045, 0.03, 12), "fur.light", ol=False)])
    body = ell_pts(0, -0.72, 0.155, 0.2, 32)
    shaded(s, body, "fur", [
        lambda: s.poly(ell_pts(0, -0.75, 0.095, 0.14, 24), "fur.light", ol=False),
        lambda: s.poly(ell_pts(0.1, -0.72, 0.055, 0.17, 20, -80, 80, closed=False), "fur.shade", ol=False),
    ])
    # Collar with a tag.
    s.rrect(-0.13, -0.585, 0.26, 0.05, 0.025, "collar.dog")
    s.circle((0, -0.6), 0.03, "tag", ol=WI)
    # Head.
    head = ell_pts(0, -0.37, 0.2, 0.185, 40)
    shaded(s, head, "fur", [
        lambda: s.poly(ell_pts(0, -0.24, 0.05, 0.07, 20), "fur.light", ol=False),
        lambda: s.poly(ell_pts(0, -0.445, 0.11, 0.08, 24), "fur.light", ol=False),
    ])
    with s.tf(0, -0.33):
        face(s, mood, kind="dog", dx=0.075, erx=0.047, ery=0.058, my=-0.105, skin="fur",
             brow="fur.dark")
    # Floppy ears over the sides of the head.
    for sx in (-1, 1):
        ear = bezier((sx * 0.12, -0.21), (sx * 0.3, -0.2), (sx * 0.28, -0.42), (sx * 0.2, -0.47), n=10) + \
            bezier((sx * 0.2, -0.47), (sx * 0.15, -0.44), (sx * 0.17, -0.3), (sx * 0.1, -0.24), n=8)[1:]
        if sx < 0:
            ear = ear[::-1]
        s.poly(ear, "fur.shade")
    # A tuft on top.
    s.poly(rounded([(-0.04, -0.19), (0.0, -0.13), (0.015, -0.18), (0.05, -0.15), (0.045, -0.2)], 0.01), "fur")
    # Paws and the rope.
    for sx in (-1, 1):
        s.circle((sx * 0.042, -0.045), 0.052, "fur.light")
    wrap(s)
    return s.save()


for _m in MOODS:
    sprite((lambda m: lambda: make_puppy(m))(_m))


def bottle_outline(h_body, half, neck_half, neck_y0, neck_y1, base_y=0.0, corner=0.05, n=12):
    """Half of a bottle's silhouette from the base centre up to the neck (right side)."""
    right = [(0.0, base_y), (half - corner, base_y)]
    right += ell_pts(half - corner, base_y + corner, corner, corner, 5, -90, 0, closed=False)[1:]
    right += [(half, base_y + h_body)]
    right += bezier((half, base_y + h_body), (half, neck_y0 - 0.02), (neck_half, neck_y0 - 0.06),
                    (neck_half, neck_y0), n=n)[1:]
    right += [(neck_half, neck_y1)]
    return right


def full_outline(right):
    left = [(-x, y) for (x, y) in right[::-1]]
    return right[1:] + left[:-1] if right[0][0] == 0 else right + left


def make_face_bottle(mood):
    s = Sprite(f"bottle_face_{mood}", W)
    # The rope comes down behind the cork and is tied round the neck.
    s.limb([(0.0, -0.25), (0.0, 0.0)], 0.026, "rope")
    right = bottle_outline(0.3, 0.175, 0.05, -0.36, -0.17, base_y=-0.9, corner=0.07)
    pts = full_outline(right)
    glass = "glass.green"

    def shades():
        s.poly([(0.11, -0.9)] + [p for p in right if p[0] > 0.11 and p[1] < -0.45] + [(0.11, -0.56)],
               f"{glass}.shade", ol=False)
        s.rrect(-0.14, -0.82, 0.045, 0.2, 0.022, f"{glass}.light", ol=False)
    shaded(s, pts, glass, [shades])
    s.rrect(-0.064, -0.185, 0.128, 0.045, 0.02, glass)
    shaded(s, rrect_pts(-0.042, -0.14, 0.084, 0.075, 0.02), "cork",
           [lambda: s.rect(0.012, -0.14, 0.03, 0.075, "cork.shade", ol=False)])
    s.rrect(-0.066, -0.275, 0.132, 0.044, 0.02, "rope")
    for x in (-0.03, 0.015):
        s.line([(x, -0.272), (x + 0.02, -0.234)], 0.02, "rope.shade")
    # The label carries the face.
    shaded(s, rrect_pts(-0.15, -0.79, 0.3, 0.27, 0.05), "label",
           [lambda: s.rect(-0.15, -0.79, 0.3, 0.04, "label.shade", ol=False)], ol=WI)
    with s.tf(0, -0.63, s=0.95):
        face(s, mood, kind="bottle", dx=0.065, erx=0.045, ery=0.056, my=-0.08, skin="label")
    return s.save()


for _m in MOODS:
    sprite((lambda m: lambda: make_face_bottle(m))(_m))


# =============================================================================================
# Gibbet props


def plank(s, L, h, tone="wood", grain=True, knots=(), r=None):
    """A wooden board along +x from (0, -h/2) to (L, h/2): fill, shade, light edge, grain."""
    r = min(h * 0.3, 0.06) if r is None else r
    pts = rrect_pts(0, -h / 2, L, h, r)

    def tones():
        s.rrect(0, -h / 2, L, h * 0.32, min(r, h * 0.16), f"{tone}.shade", ol=False)
        s.rect(r * 0.6, h / 2 - h * 0.26, L - r * 1.2, h * 0.11, f"{tone}.light", ol=False)
        if grain and L > 4 * h:
            for k, yy in enumerate((0.05, -0.12)):
                x0, x1 = L * (0.1 + 0.15 * k), L * (0.55 + 0.3 * k)
                s.line([(x0, yy * h), ((x0 + x1) / 2, yy * h + h * 0.05), (x1, yy * h)], WI, "wood.dark")
        for (kx, ky) in knots:
            s.ellipse((kx * L, ky * h), h * 0.16, h * 0.09, "wood.dark", ol=False)
    shaded(s, pts, tone, [tones])


def plank_between(s, p0, p1, h, **kw):
    L = math.dist(p0, p1)
    rot = math.degrees(math.atan2(p1[1] - p0[1], p1[0] - p0[0]))
    with s.tf(p0[0], p0[1], rot=rot):
        plank(s, L, h, **kw)


def bolt(s, c, r=0.035):
    s.circle(c, r, "metal", ol=WI)
    s.circle((c[0] - r * 0.3, c[1] + r * 0.3), r * 0.35, "metal.light", ol=False)


@sprite
def rope():
    s = Sprite("rope", W)
    s.limb([(0, 0), (0, -1)], 0.045, "rope")
    for k in range(14):
        y = -0.04 - k * 0.07
        s.line([(-0.014, y - 0.012), (0.014, y + 0.012)], 0.02, "rope.shade")
    return s.save()


@sprite
def gibbet_frame():
    s = Sprite("gibbet_frame", W)
    # Brace first so that the post and the beam overlap its ends.
    plank_between(s, (0.0, 2.15), (0.95, 3.2), 0.16, grain=False)
    with s.tf(0, 0, rot=90):
        plank(s, 3.45, 0.26, knots=[(0.3, 0.1)])
    with s.tf(-0.22, 3.2):
        plank(s, 2.6, 0.24, knots=[(0.62, -0.05)])
    # A stone foot holds the post.
    foot = rounded([(-0.42, 0), (0.42, 0), (0.32, 0.26), (-0.32, 0.26)], 0.06)
    shaded(s, foot, "stone", [lambda: s.poly([(-0.42, 0), (0.42, 0), (0.37, 0.12), (-0.37, 0.12)], "stone.shade", ol=False),
                              lambda: s.line([(-0.22, 0.2), (0.18, 0.2)], WI, "stone.light")])
    for c in ((0.0, 3.2), (0.0, 2.3), (0.78, 3.2), (0.16, 0.44)):
        bolt(s, c)
    # The hanging point: a ring under the end of the beam at (2.0, 3.08).
    s.rect(1.985, 3.02, 0.03, 0.07, "metal.shade", ol=False)
    s.arc((2.0, 2.96), 0.07, 0, 360, 0.07, "outline")
    s.arc((2.0, 2.96), 0.07, 0, 360, 0.03, "metal")
    return s.save()


@sprite
def gibbet_beam():
    s = Sprite("gibbet_beam", W)
    with s.tf(-2.0, 0):
        plank(s, 4.0, 0.26, knots=[(0.2, 0.1), (0.72, -0.1)])
    for x in (-1.8, 1.8):
        bolt(s, (x, 0.0))
    return s.save()


def bow_curve():
    """Centre line and half widths of the bow (grip at (0, 0), string on the left)."""
    pts, hw = [], []
    for i in range(33):
        t = -1 + 2 * i / 32
        a = abs(t)
        x = 0.05 - 0.26 * t * t + (0.1 * ((a - 0.78) / 0.22) ** 2 if a > 0.78 else 0.0)
        pts.append((x, 0.78 * t))
        hw.append(0.024 + 0.052 * (1 - a) ** 0.8)
    return pts, hw


BOW_TIPS = [(-0.11, -0.78), (-0.11, 0.78)]


def draw_bow(s, strung):
    pts, hw = bow_curve()
    tips = [pts[0], pts[-1]]
    if strung:
        s.line([tips[0], (tips[0][0] + 0.01, 0), tips[1]], 0.022, "outline")
    body = ribbon(pts, hw)

    def tones():
        # The belly (string side) is in shade; a light streak runs along the back.
        s.poly([(x - h * 0.5, y) for (x, y), h in zip(pts, hw)][2:-2] +
               [(x - h * 1.05, y) for (x, y), h in list(zip(pts, hw))[2:-2]][::-1], "wood.shade", ol=False)
        s.line([(x + h * 0.45, y) for (x, y), h in list(zip(pts, hw))[6:-6]], 0.02, "wood.light")
    shaded(s, body, "wood", [tones])
    # Grip wrap and gold caps on the tips.
    s.rrect(-0.02, -0.13, 0.13, 0.26, 0.04, "leather")
    for y in (-0.07, 0.0, 0.07):
        s.line([(-0.01, y - 0.025), (0.1, y + 0.025)], 0.02, "leather.shade")
    for tx, ty in tips:
        s.circle((tx, ty), 0.035, "gold")


@sprite
def bow():
    s = Sprite("bow", W)
    draw_bow(s, strung=False)
    return s.save()


@sprite
def bow_strung():
    s = Sprite("bow_strung", W)
    draw_bow(s, strung=True)
    return s.save()


def draw_arrow(s, tail=-0.6, head=True, x_end=0.6):
    # Fletching behind the shaft.
    top = rounded([(tail + 0.03, 0.0), (tail + 0.1, 0.09), (tail + 0.3, 0.09), (tail + 0.25, 0.0)], 0.02)
    bot = [(x, -y) for (x, y) in top]
    shaded(s, bot, "feather.shade")
    shaded(s, top, "feather", [lambda: s.line([(tail + 0.1, 0.045), (tail + 0.27, 0.045)], 0.02, "feather.shade")])
    shaft_end = x_end - 0.16 if head else x_end
    s.limb([(tail + 0.02, 0), (shaft_end, 0)], 0.034, "wood.light")
    s.rrect(tail, -0.03, 0.06, 0.06, 0.02, "feather.shade")
    if head:
        h = [(x_end - 0.2, -0.075), (x_end, 0.0), (x_end - 0.2, 0.075), (x_end - 0.16, 0.0)]
        shaded(s, h, "metal", [lambda: s.poly([(x_end - 0.2, -0.075), (x_end, 0.0), (x_end - 0.16, 0.0)], "metal.shade", ol=False)])


@sprite
def arrow():
    s = Sprite("arrow", W)
    draw_arrow(s)
    return s.save()


@sprite
def arrow_stuck():
    s = Sprite("arrow_stuck", W)
    # An arrow driven into a board: only its tail shows; the pivot is where it went in.
    with s.tf(0.0, -0.55, rot=90):
        plank(s, 1.1, 0.34, knots=[(0.75, 0.1)])
    with s.tf(0.0, 0.0, rot=-8):
        draw_arrow(s, tail=-0.62, head=False, x_end=0.02)
    for a, L in ((150, 0.1), (200, 0.08), (120, 0.07), (235, 0.07)):
        x1, y1 = L * math.cos(math.radians(a)), L * math.sin(math.radians(a))
        s.poly([(0.0, -0.012), (x1, y1), (0.0, 0.012)], "wood.light", ol=WI)
    return s.save()


def draw_bird(s, pose):
    # Tail feathers.
    for k, a in enumerate((160, 180, 200)):
        with s.tf(-0.15, 0.0, rot=a):
            shaded(s, rounded([(0, -0.04), (0.15, -0.05), (0.17, 0.0), (0.15, 0.05), (0, 0.04)], 0.03),
                   "bird.shade" if k != 1 else "bird")
    # Wing behind (flapping pose only) and body.
    body = ell_pts(0, 0, 0.2, 0.19, 40)
    shaded(s, body, "bird", [
        lambda: s.poly(ell_pts(0.03, -0.06, 0.14, 0.11, 28), "bird.light", ol=False),
        lambda: s.poly(ell_pts(-0.06, -0.12, 0.13, 0.06, 20, 190, 350, closed=False), "bird.shade", ol=False),
    ])
    # Crest.
    for k, (x, a) in enumerate(((-0.02, 100), (0.03, 75))):
        with s.tf(x, 0.17, rot=a - 90):
            shaded(s, rounded([(-0.03, 0), (0.0, 0.1 - 0.02 * k), (0.03, 0)], 0.015), "bird.shade")
    # Beak.
    shaded(s, rounded([(0.17, 0.05), (0.3, 0.0), (0.17, -0.05)], 0.02), "beak",
           [lambda: s.poly([(0.17, 0.0), (0.3, 0.0), (0.17, -0.05)], "beak.shade", ol=False)])
    # Eye and cheek.
    if pose == "hit":
        for d in (-1, 1):
            s.line([(0.09 - 0.035, 0.07 - 0.035 * d), (0.09 + 0.035, 0.07 + 0.035 * d)], 0.026, "outline")
        s.ellipse((0.2, -0.06), 0.025, 0.035, "tongue", ol=WI)
    else:
        s.ellipse((0.09, 0.07), 0.042, 0.05, "eye.pupil", ol=False)
        s.circle((0.105, 0.09), 0.016, "white", ol=False)
        s.circle((0.075, 0.05), 0.007, "white", ol=False)
    s.ellipse((0.13, -0.02), 0.03, 0.018, "cheek/99", ol=False)
    # The wing in front.
    up = [(0.04, 0.02), (0.0, 0.2), (-0.1, 0.31), (-0.13, 0.25), (-0.19, 0.25), (-0.19, 0.17),
          (-0.24, 0.13), (-0.12, 0.0)]
    if pose == "up":
        wing = rounded(up, 0.03)
    elif pose == "down":
        wing = rounded([(x, -y * 0.85 + 0.02) for (x, y) in up][::-1], 0.03)
    else:
        # Flung up and back: the raised wing turned about its root.
        c, sn = math.cos(math.radians(-28)), math.sin(math.radians(-28))
        wing = rounded([(-0.04 + (x + 0.04) * c - (y - 0.02) * sn, 0.02 + (x + 0.04) * sn + (y - 0.02) * c)
                        for (x, y) in up], 0.03)
    shaded(s, wing, "bird.shade", [lambda: s.poly(rounded([(-0.1, 0.02), (0.02, 0.03), (-0.06, 0.1)], 0.02), "bird", ol=False)] if pose != "hit" else [])
    if pose == "hit":
        for (x, y, a) in ((-0.3, 0.2, 30), (0.28, 0.22, -20), (-0.05, 0.34, 5)):
            with s.tf(x, y, rot=a):
                shaded(s, rounded([(0, -0.035), (0.09, 0), (0, 0.035), (-0.05, 0)], 0.015), "bird.light")


for _pose in ("up", "down", "hit"):
    sprite((lambda p: lambda: (lambda s: (draw_bird(s, p), s.save())[1])(Sprite(f"bird_{'fly_' + p if p != 'hit' else 'hit'}", W)))(_pose))


@sprite
def health_bar_frame():
    s = Sprite("health_bar_frame", W)
    s.rrect(-0.4, -0.075, 0.8, 0.15, 0.075, "ui.bar.back")
    return s.save()


@sprite
def health_bar_fill():
    # Pivot at the left end so that scaling x empties it towards the left; place it at
    # (-0.37, 0) inside health_bar_frame.
    s = Sprite("health_bar_fill", W)
    s.rrect(0, -0.047, 0.74, 0.094, 0.047, "health", ol=False)
    s.rrect(0.0, -0.047, 0.74, 0.04, 0.02, "health.shade", ol=False)
    s.rrect(0.04, 0.008, 0.62, 0.022, 0.011, "health.light", ol=False)
    return s.save()


@sprite
def auto_bow():
    s = Sprite("auto_bow", W)
    # A small turret: a round stone base, a crossbow on top that fires along +x.
    shaded(s, ell_pts(0, 0, 0.28, 0.28, 40), "stone", [
        lambda: s.poly(ell_pts(0, 0, 0.28, 0.28, 20, 200, 340, closed=False), "stone.shade", ol=False),
        lambda: s.arc((0, 0), 0.2, 100, 160, 0.03, "stone.light")])
    # Limbs.
    limb = bezier((0.26, -0.3), (0.36, -0.1), (0.36, 0.1), (0.26, 0.3), n=14)
    s.line([limb[0], (0.12, 0.0), limb[-1]], 0.02, "outline")
    shaded(s, ribbon(limb, [0.02 + 0.02 * math.sin(math.pi * i / 14) for i in range(15)]), "wood")
    # Stock with a bolt.
    shaded(s, rrect_pts(-0.14, -0.05, 0.44, 0.1, 0.04), "wood",
           [lambda: s.rect(-0.12, -0.05, 0.4, 0.035, "wood.shade", ol=False)])
    s.limb([(0.1, 0.0), (0.42, 0.0)], 0.02, "metal")
    s.poly([(0.4, -0.04), (0.48, 0.0), (0.4, 0.04)], "metal")
    bolt(s, (-0.06, 0.0), 0.04)
    return s.save()


@sprite
def double_bow():
    s = Sprite("double_bow", W)
    # The automatic bow's turret with two crossbows back to back: it fires along +x and -x.
    shaded(s, ell_pts(0, 0, 0.28, 0.28, 40), "stone", [
        lambda: s.poly(ell_pts(0, 0, 0.28, 0.28, 20, 200, 340, closed=False), "stone.shade", ol=False),
        lambda: s.arc((0, 0), 0.2, 100, 160, 0.03, "stone.light")])
    for sx in (1, -1):
        limb = bezier((sx * 0.3, -0.28), (sx * 0.4, -0.1), (sx * 0.4, 0.1), (sx * 0.3, 0.28), n=14)
        s.line([limb[0], (sx * 0.18, 0.0), limb[-1]], 0.02, "outline")
        shaded(s, ribbon(limb, [0.02 + 0.02 * math.sin(math.pi * i / 14) for i in range(15)]), "wood")
    # One stock through both, a bolt on each side.
    shaded(s, rrect_pts(-0.36, -0.05, 0.72, 0.1, 0.04), "wood",
           [lambda: s.rect(-0.34, -0.05, 0.68, 0.035, "wood.shade", ol=False)])
    for sx in (1, -1):
        s.limb([(sx * 0.16, 0.0), (sx * 0.44, 0.0)], 0.02, "metal")
        s.poly([(sx * 0.42, -0.04), (sx * 0.5, 0.0), (sx * 0.42, 0.04)], "metal")
    bolt(s, (0.0, 0.0), 0.04)
    return s.save()


@sprite
def teleport():
    s = Sprite("teleport", W)
    s.ellipse((0, 0), 0.25, 0.45, "teleport")
    s.ellipse((0, 0), 0.19, 0.37, "teleport.light", ol=False)
    s.ellipse((0, 0), 0.14, 0.3, "teleport.shade", ol=False)
    s.ellipse((0, 0), 0.085, 0.22, "teleport.core", ol=False)
    for k in range(3):
        s.arc((0, 0.0), 0.1 + 0.035 * k, 40 + 120 * k, 130 + 120 * k, 0.022, "white/cc")
    for (x, y, r) in ((0.3, 0.32, 0.05), (-0.3, -0.25, 0.04), (0.27, -0.38, 0.03)):
        s.poly(star_pts(x, y, r, r * 0.4, 4, 90), "white")
    return s.save()


@sprite
def trigger_button():
    s = Sprite("trigger_button", W)
    # Pivot on the base's underside: stand it on a surface.
    s.poly(ell_pts(0, 0.1, 0.18, 0.15, 20, 0, 180, closed=False), "ball")
    s.poly(ell_pts(-0.05, 0.14, 0.07, 0.05, 12, 40, 160, closed=False) + [(-0.02, 0.15)], "ball.light", ol=False)
    shaded(s, rrect_pts(-0.3, 0.0, 0.6, 0.12, 0.04), "metal",
           [lambda: s.rect(-0.28, 0.0, 0.56, 0.04, "metal.shade", ol=False)])
    return s.save()


@sprite
def trajectory_dot():
    s = Sprite("trajectory_dot", W)
    s.circle((0, 0), 0.22, "white", ol=0.06)
    return s.save()


@sprite
def poof():
    s = Sprite("poof", W)
    c = [(-0.22, -0.05, 0.17), (0.0, 0.08, 0.22), (0.22, -0.04, 0.17), (0.05, -0.14, 0.16), (-0.12, 0.14, 0.12)]
    s.blob(c, "smoke")
    for (x, y, r) in c[:3]:
        s.circle((x + r * 0.1, y - r * 0.35), r * 0.55, "smoke.shade", ol=False)
    s.blob([(x, y + 0.02, r * 0.75) for (x, y, r) in c], "smoke", ol=False)
    for (x, y, r) in ((-0.4, 0.22, 0.05), (0.38, 0.24, 0.04)):
        s.poly(star_pts(x, y, r, r * 0.45, 4, 90), "gold.light", ol=WI)
    return s.save()


# =============================================================================================
# Slingshot props

SLING_TIPS = [(-0.3, 1.16), (0.3, 1.16)]


def sling_arm(s, sx):
    arm = bezier((0.0, 0.56), (sx * 0.08, 0.72), (sx * 0.3, 0.8), (sx * 0.3, 1.16), n=14)
    s.limb(arm, 0.12, "wood")
    s.line([(x - 0.026, y) for (x, y) in arm[4:-1]], 0.026, "wood.light")
    # Rubber wrapped round the tip.
    s.rrect(sx * 0.3 - 0.085, 1.0, 0.17, 0.09, 0.03, "band")
    s.line([(sx * 0.3 - 0.06, 1.07), (sx * 0.3 + 0.06, 1.07)], 0.02, "band.light")


def sling_handle(s):
    shaded(s, rrect_pts(-0.085, 0.0, 0.17, 0.64, 0.07), "wood", [
        lambda: s.rect(0.025, 0.0, 0.06, 0.64, "wood.shade", ol=False),
        lambda: s.line([(-0.04, 0.08), (-0.04, 0.5)], 0.026, "wood.light"),
    ])
    s.rrect(-0.1, 0.12, 0.2, 0.2, 0.05, "leather")
    for y in (0.17, 0.22, 0.27):
        s.line([(-0.085, y - 0.02), (0.085, y + 0.02)], 0.02, "leather.shade")


def sling_node(s):
    s.ellipse((0.0, 0.6), 0.1, 0.085, "wood")
    s.ellipse((-0.025, 0.615), 0.035, 0.025, "wood.light", ol=False)


@sprite
def slingshot():
    # The whole slingshot at rest, bands and pouch included (menus, hints). In a level the
    # game draws slingshot_back, the ball, slingshot_front and the bands as lines.
    s = Sprite("slingshot", W)
    sling_handle(s)
    sling_arm(s, -1)
    sling_node(s)
    pouch = (0.0, 0.9)
    for sx in (-1, 1):
        s.limb([(sx * 0.3, 1.06), (sx * 0.12, 0.93)], 0.06, "band")
    with s.tf(pouch[0], pouch[1], s=0.8):
        cup = ell_pts(0, 0.04, 0.18, 0.13, 20, 180, 360, closed=False) + \
            ell_pts(0, 0.04, 0.18, 0.04, 10, 0, 180, closed=False)[1:-1]
        shaded(s, rounded(cup, 0.02), "leather",
               [lambda: s.poly(ell_pts(0.02, -0.02, 0.13, 0.06, 16, 180, 360, closed=False), "leather.shade", ol=False)])
    sling_arm(s, 1)
    sling_node(s)
    return s.save()


@sprite
def slingshot_back():
    # The handle and the far arm: drawn behind the ball.
    s = Sprite("slingshot_back", W)
    sling_handle(s)
    sling_arm(s, -1)
    sling_node(s)
    return s.save()


@sprite
def slingshot_front():
    # The near arm: drawn over the ball, at the same position as slingshot_back.
    s = Sprite("slingshot_front", W)
    sling_arm(s, 1)
    sling_node(s)
    return s.save()


@sprite
def slingshot_band():
    s = Sprite("slingshot_band", W)
    s.limb([(0, 0), (1, 0)], 0.07, "band")
    s.line([(0.02, 0.012), (0.98, 0.012)], 0.02, "band.light")
    return s.save()


@sprite
def slingshot_pouch():
    s = Sprite("slingshot_pouch", W)
    cup = ell_pts(0, 0.04, 0.18, 0.13, 20, 180, 360, closed=False) + \
        ell_pts(0, 0.04, 0.18, 0.04, 10, 0, 180, closed=False)[1:-1]
    shaded(s, rounded(cup, 0.02), "leather",
           [lambda: s.poly(ell_pts(0.02, -0.02, 0.13, 0.06, 16, 180, 360, closed=False), "leather.shade", ol=False)])
    for x in (-0.08, 0.0, 0.08):
        s.line([(x, -0.03), (x, 0.01)], 0.02, "leather.shade")
    return s.save()


def draw_ball(s):
    r = 0.2

    def tones():
        s.poly(ell_pts(0.02, -0.02, r * 0.95, r * 0.95, 28, 200, 340, closed=False), "ball.shade", ol=False)
        stripe = bezier((-r, 0.07), (-0.05, -0.02), (0.08, -0.02), (r, 0.07), n=12)
        stripe2 = bezier((r * 0.97, -0.03), (0.08, -0.12), (-0.05, -0.12), (-r * 0.97, -0.03), n=12)
        s.poly(stripe + stripe2, "ball.stripe", ol=False)
        s.ellipse((-0.07, 0.1), 0.06, 0.035, "ball.light", ol=False)
        s.circle((-0.12, 0.04), 0.017, "ball.light", ol=False)
    shaded(s, ell_pts(0, 0, r, r, 40), "ball", [tones])


@sprite
def ball():
    s = Sprite("ball", W)
    draw_ball(s)
    return s.save()


@sprite
def slingshot_ball():
    """The ball at the size it flies in a Slingshot level (radius 0.86), drawn as `ball` scaled
    4.3 times, outline and all, so that it matches the slingshot shown 3.5 times its size."""
    s = Sprite("slingshot_ball", W * 4.3)
    with s.tf(s=4.3):
        draw_ball(s)
    return s.save()


@sprite
def flame():
    """One tongue of the ball's flame trail: a rounded drop pointing up, hot orange round a
    yellow core. The particle system turns and sizes it."""
    s = Sprite("flame", W)
    left = bezier((0.0, 0.25), (-0.05, 0.12), (-0.16, 0.02), (-0.13, -0.09), n=12)
    bottom = ell_pts(0, -0.09, 0.13, 0.11, 16, 180, 360, closed=False)
    right = [(-x, y) for (x, y) in reversed(left)]
    outline = left + bottom[1:-1] + right
    core_l = bezier((0.0, 0.12), (-0.03, 0.04), (-0.08, -0.03), (-0.06, -0.1), n=10)
    core_b = ell_pts(0, -0.1, 0.06, 0.05, 12, 180, 360, closed=False)
    core = core_l + core_b[1:-1] + [(-x, y) for (x, y) in reversed(core_l)]
    shaded(s, outline, "flame.hot", [lambda: s.poly(core, "flame", ol=False)])
    return s.save()


def draw_bottle(s, glass, label=True):
    right = bottle_outline(0.3, 0.11, 0.04, 0.46, 0.555, corner=0.045)
    pts = full_outline(right)

    def tones():
        side = [p for p in right if p[0] >= 0.06 and 0.0 < p[1] < 0.41]
        s.poly([(0.06, 0.0)] + side + [(0.06, side[-1][1])], f"{glass}.shade", ol=False)
        s.rrect(-0.085, 0.06, 0.03, 0.26, 0.015, f"{glass}.light", ol=False)
        s.rrect(-0.022, 0.44, 0.016, 0.09, 0.008, f"{glass}.light", ol=False)
        if label:
            s.rect(-0.11, 0.12, 0.22, 0.13, "label", ol=False)
            s.rect(-0.11, 0.12, 0.22, 0.03, "label.shade", ol=False)
            s.poly(star_pts(0.0, 0.195, 0.042, 0.018, 5), glass, ol=False)
    shaded(s, pts, glass, [tones])
    s.rrect(-0.052, 0.545, 0.104, 0.055, 0.02, glass)


for _g in ("green", "brown", "blue"):
    sprite((lambda g: lambda: (lambda sp: (draw_bottle(sp, f"glass.{g}"), sp.save())[1])(Sprite(f"bottle_{g}", W)))(_g))


def make_target_bottle(g):
    """The Slingshot target: a standing bottle twice the size of bottle_*, a face on its label."""
    s = Sprite(f"bottle_target_{g}", W)
    glass = f"glass.{g}"
    with s.tf(0, 0, s=2.0):
        draw_bottle(s, glass, label=False)
        shaded(s, rrect_pts(-0.098, 0.085, 0.196, 0.19, 0.035), "label",
               [lambda: s.rect(-0.098, 0.085, 0.196, 0.028, "label.shade", ol=False)], ol=WI)
        with s.tf(0, 0.2, s=0.62):
            face(s, "normal", kind="bottle", dx=0.065, erx=0.045, ery=0.056, my=-0.08, skin="label")
    return s.save()


for _g in ("green", "brown", "blue"):
    sprite((lambda g: lambda: make_target_bottle(g))(_g))


@sprite
def block_wood():
    s = Sprite("block_wood", W)

    def tones():
        for y0 in (-0.25, 0.0):
            s.rect(-0.5, y0, 1.0, 0.07, "wood.shade", ol=False)
            s.rect(-0.46, y0 + 0.2, 0.92, 0.03, "wood.light", ol=False)
        s.line([(-0.5, 0.0), (0.5, 0.0)], WI, "outline")
        s.line([(-0.3, 0.1), (-0.1, 0.13), (0.15, 0.1)], WI, "wood.dark")
        s.line([(0.0, -0.13), (0.2, -0.1), (0.38, -0.13)], WI, "wood.dark")
        s.ellipse((0.3, 0.12), 0.04, 0.022, "wood.dark", ol=False)
        for x in (-0.42, 0.42):
            for y in (-0.12, 0.13):
                s.circle((x, y), 0.026, "metal", ol=False)
                s.circle((x - 0.007, y + 0.007), 0.01, "metal.light", ol=False)
    shaded(s, rrect_pts(-0.5, -0.25, 1.0, 0.5, 0.05), "wood", [tones])
    return s.save()


@sprite
def plank_wood():
    s = Sprite("plank_wood", W)
    with s.tf(-1.0, 0.0):
        plank(s, 2.0, 0.2, knots=[(0.3, 0.05), (0.8, -0.1)], r=0.04)
    for x in (-0.9, 0.9):
        s.circle((x, 0.0), 0.024, "metal", ol=False)
    return s.save()


@sprite
def crate():
    s = Sprite("crate", W)
    h = 0.25

    def tones():
        s.rect(-h, -h, 2 * h, 0.06, "wood.shade", ol=False)
        for y in (-0.09, 0.07):
            s.line([(-h + 0.06, y), (h - 0.06, y)], WI, "wood.dark")
        # The brace across.
        s.poly([(-h + 0.06, -h + 0.12), (-h + 0.12, -h + 0.06), (h - 0.06, h - 0.12), (h - 0.12, h - 0.06)],
               "wood.light", ol=WI)
        s.rect(-h, -h, 2 * h, 2 * h, "wood/00", ol=False)
    shaded(s, rrect_pts(-h, -h, 2 * h, 2 * h, 0.04), "wood", [tones])
    s.rrect(-h + 0.055, -h + 0.055, 2 * h - 0.11, 2 * h - 0.11, 0.02, "wood/00", ol=WI)
    return s.save()


@sprite
def block_stone():
    s = Sprite("block_stone", W)
    pts = rounded([(-0.5, -0.22), (-0.46, -0.25), (0.47, -0.25), (0.5, -0.2), (0.5, 0.21),
                   (0.46, 0.25), (-0.44, 0.25), (-0.5, 0.2)], 0.04)

    def tones():
        s.poly([(-0.5, -0.25), (0.5, -0.25), (0.5, -0.12), (0.3, -0.14), (0.0, -0.11), (-0.5, -0.13)],
               "stone.shade", ol=False)
        s.poly([(-0.46, 0.17), (0.1, 0.18), (0.4, 0.16), (0.44, 0.2), (-0.42, 0.21)], "stone.light", ol=False)
        s.line([(0.12, 0.25), (0.17, 0.1), (0.1, 0.02), (0.16, -0.06)], WI, "stone.dark")
        s.line([(-0.32, -0.25), (-0.28, -0.15)], WI, "stone.dark")
        for (x, y, r) in ((-0.3, 0.04, 0.03), (0.34, -0.02, 0.025), (-0.1, -0.06, 0.018)):
            s.circle((x, y), r, "stone.shade", ol=False)
    shaded(s, pts, "stone", [tones])
    return s.save()


@sprite
def block_stone_square():
    s = Sprite("block_stone_square", W)
    h = 0.25
    pts = rounded([(-h, -h + 0.03), (-h + 0.03, -h), (h, -h), (h, h - 0.04), (h - 0.04, h), (-h, h)], 0.035)

    def tones():
        s.poly([(-h, -h), (h, -h), (h, -h + 0.12), (-h, -h + 0.1)], "stone.shade", ol=False)
        s.poly([(-h + 0.03, h - 0.08), (h - 0.05, h - 0.07), (h - 0.06, h - 0.035), (-h + 0.04, h - 0.04)],
               "stone.light", ol=False)
        s.line([(-0.05, h), (-0.02, 0.1), (0.06, 0.04)], WI, "stone.dark")
        s.circle((0.1, -0.05), 0.025, "stone.shade", ol=False)
    shaded(s, pts, "stone", [tones])
    return s.save()


@sprite
def block_glass():
    s = Sprite("block_glass", W)

    def tones():
        s.rect(-0.5, -0.25, 1.0, 0.08, "glass.pane.shade/cc", ol=False)
        for x in (-0.3, 0.1):
            s.poly([(x, -0.17), (x + 0.08, -0.17), (x + 0.22, 0.2), (x + 0.14, 0.2)], "white/bb", ol=False)
        s.poly([(0.3, -0.17), (0.33, -0.17), (0.47, 0.2), (0.44, 0.2)], "white/bb", ol=False)
    shaded(s, rrect_pts(-0.5, -0.25, 1.0, 0.5, 0.04), "glass.pane/cc", [tones])
    return s.save()


@sprite
def tnt():
    s = Sprite("tnt", W)
    h = 0.3

    def tones():
        s.rect(-h, -h, 2 * h, 0.08, "tnt.shade", ol=False)
        s.rect(-h + 0.04, h - 0.08, 2 * h - 0.08, 0.035, "tnt.light", ol=False)
        s.rrect(-0.24, -0.1, 0.48, 0.2, 0.04, "label", ol=WI)
        # T N T in strokes.
        for x0 in (-0.145, 0.145):
            s.line([(x0 - 0.045, 0.055), (x0 + 0.045, 0.055)], 0.032, "tnt.shade")
            s.line([(x0, 0.055), (x0, -0.06)], 0.032, "tnt.shade")
        s.line([(-0.04, -0.06), (-0.04, 0.055), (0.04, -0.06), (0.04, 0.055)], 0.032, "tnt.shade")
        for y in (0.18, -0.18):
            for x in (-0.22, 0.22):
                s.circle((x, y), 0.022, "tnt.shade", ol=False)
    shaded(s, rrect_pts(-h, -h, 2 * h, 2 * h, 0.05), "tnt", [tones])
    # Fuse and spark.
    s.limb(bezier((0.1, h), (0.12, h + 0.1), (0.22, h + 0.06), (0.24, h + 0.14), n=8), 0.03, "fuse")
    s.poly(star_pts(0.25, h + 0.17, 0.07, 0.03, 6, 90), "flame.hot", ol=WI)
    s.poly(star_pts(0.25, h + 0.17, 0.035, 0.016, 6, 120), "flame", ol=False)
    return s.save()


def draw_sheep(s, mood):
    # Legs, then the woolly body, then the head on the right.
    for x in (-0.2, -0.08, 0.1, 0.2):
        s.limb([(x, 0.03), (x, 0.2)], 0.06, "sheep.face")
        s.rrect(x - 0.045, 0.0, 0.09, 0.045, 0.02, "outline", ol=False)
    c = [(-0.25, 0.32, 0.12), (-0.1, 0.42, 0.14), (0.08, 0.42, 0.13), (0.22, 0.33, 0.11),
         (0.12, 0.24, 0.12), (-0.08, 0.23, 0.13), (-0.28, 0.22, 0.08), (-0.02, 0.33, 0.15)]
    s.blob(c, "wool")
    for (x, y, r) in ((-0.14, 0.22, 0.09), (0.08, 0.21, 0.09)):
        s.circle((x, y), r, "wool.shade", ol=False)
    s.blob([(x, y + 0.02, r * 0.85) for (x, y, r) in c], "wool", ol=False)
    s.circle((-0.34, 0.33), 0.04, "wool")
    # Head.
    with s.tf(0.3, 0.38):
        for sx in (-1, 1):
            with s.tf(sx * 0.11, 0.05, rot=sx * -25):
                s.ellipse((sx * 0.04, 0.0), 0.07, 0.035, "sheep.face")
        s.ellipse((0, 0), 0.13, 0.12, "sheep.face")
        s.ellipse((0.0, -0.05), 0.08, 0.05, "sheep.face.light", ol=False)
        s.blob([(-0.06, 0.1, 0.05), (0.0, 0.12, 0.055), (0.06, 0.1, 0.05)], "wool")
        with s.tf(0, 0.01, s=0.75):
            face(s, mood, kind="bottle", dx=0.065, erx=0.045, ery=0.056, my=-0.085, skin="sheep.face",
                 brow="outline")


@sprite
def sheep():
    s = Sprite("sheep", W)
    draw_sheep(s, "normal")
    return s.save()


@sprite
def sheep_hit():
    s = Sprite("sheep_hit", W)
    draw_sheep(s, "scared")
    return s.save()


@sprite
def blast():
    s = Sprite("blast", W)
    outer = [(math.cos(math.radians(a)) * (0.6 if k % 2 == 0 else 0.36) * (0.9 + 0.1 * ((k * 7) % 3)),
              math.sin(math.radians(a)) * (0.6 if k % 2 == 0 else 0.36) * (0.9 + 0.1 * ((k * 7) % 3)))
             for k, a in enumerate(range(0, 360, 22))]
    s.poly(rounded(outer, 0.04), "blast.hot")
    s.poly(rounded([(x * 0.65, y * 0.65) for (x, y) in outer], 0.03), "blast", ol=False)
    s.poly(rounded([(x * 0.32, y * 0.32) for (x, y) in outer], 0.02), "white", ol=False)
    return s.save()


@sprite
def water():
    # Tiles across: 4 units wide, the surface at y = 0, 1.5 deep. No outline: it is scenery.
    s = Sprite("water", W)
    n = 64
    top = [(-2 + 4 * i / n, 0.05 * math.sin(2 * math.pi * (4 * i / n) * 1.0)) for i in range(n + 1)]
    s.poly(top + [(2, -1.5), (-2, -1.5)], lin((0, 0), (0, -1.5), "water", "water.shade"), ol=False)
    band = [(x, y - 0.16) for (x, y) in top]
    s.poly(top + band[::-1], "water.light", ol=False)
    s.line(top, 0.05, "foam")
    for (x, y, w) in ((-1.5, -0.45, 0.3), (-0.4, -0.7, 0.22), (0.7, -0.4, 0.34), (1.4, -0.95, 0.2), (-1.0, -1.1, 0.18)):
        s.rrect(x, y, w, 0.045, 0.022, "water.light/aa", ol=False)
    return s.save()


# ---- Slingshot blocks: squares, ice, the worn looks and the running sheep ----


@sprite
def block_wood_square():
    s = Sprite("block_wood_square", W)
    h = 0.25

    def tones():
        s.rect(-h, -h, 2 * h, 0.07, "wood.shade", ol=False)
        s.rect(-h + 0.04, h - 0.07, 2 * h - 0.08, 0.03, "wood.light", ol=False)
        s.line([(-0.16, 0.06), (-0.02, 0.09), (0.14, 0.06)], WI, "wood.dark")
        s.line([(-0.1, -0.1), (0.05, -0.07), (0.17, -0.1)], WI, "wood.dark")
        for x in (-0.18, 0.18):
            for y in (-0.17, 0.17):
                s.circle((x, y), 0.022, "metal", ol=False)
    shaded(s, rrect_pts(-h, -h, 2 * h, 2 * h, 0.045), "wood", [tones])
    return s.save()


def draw_ice(s, w, h, brittle=False):
    """An ice block: a snow cap with drips along the top, a deeper shade below, frozen bubbles.
    A brittle one is criss-crossed by white fracture lines from a point off its centre."""
    def tones():
        s.rect(-w / 2, -h / 2, w, h * 0.3, "ice.shade", ol=False)
        for x in (-w * 0.3, w * 0.12):
            s.poly([(x, -h * 0.3), (x + 0.06, -h * 0.3), (x + 0.14, h * 0.18), (x + 0.08, h * 0.18)],
                   "white/88", ol=False)
        for (bx, by, r) in ((w * 0.3, -h * 0.1, 0.03), (w * 0.36, h * 0.05, 0.018), (-w * 0.38, -h * 0.2, 0.022)):
            s.circle((bx, by), r, "white/aa", ol=False)
        if brittle:
            c = (w * 0.08, -h * 0.05)
            for k, a in enumerate(range(15, 375, 50)):
                r = min(w, h) * (0.42 if k % 2 == 0 else 0.3)
                p1 = (c[0] + math.cos(math.radians(a)) * r, c[1] + math.sin(math.radians(a)) * r * 0.8)
                mid = (c[0] + math.cos(math.radians(a + 8)) * r * 0.5, c[1] + math.sin(math.radians(a + 8)) * r * 0.4)
                s.line([c, mid, p1], WI, "white")
            s.circle(c, 0.025, "white", ol=False)
        # The snow cap, drips hanging from it.
        cap = []
        n = max(3, int(w / 0.18))
        for i in range(n + 1):
            x = -w / 2 + w * i / n
            cap.append((x, h / 2 - h * (0.24 if i % 2 else 0.14)))
        cap += [(w / 2, h / 2), (-w / 2, h / 2)]
        s.poly(rounded(cap, 0.02), "snow", ol=False)
        s.rect(-w / 2 + 0.03, h / 2 - 0.045, w - 0.06, 0.025, "snow.shade", ol=False)
    shaded(s, rrect_pts(-w / 2, -h / 2, w, h, 0.06), "ice", [tones])


@sprite
def block_ice():
    s = Sprite("block_ice", W)
    draw_ice(s, 1.0, 0.5)
    return s.save()


@sprite
def block_ice_square():
    s = Sprite("block_ice_square", W)
    draw_ice(s, 0.5, 0.5)
    return s.save()


@sprite
def block_ice_brittle():
    s = Sprite("block_ice_brittle", W)
    draw_ice(s, 1.0, 0.5, brittle=True)
    return s.save()


@sprite
def block_sandstone():
    # Soft layered sandstone: it crumbles when another block lands on it.
    s = Sprite("block_sandstone", W)
    w, h = 1.0, 0.5

    def tones():
        s.rect(-w / 2, -h / 2, w, h * 0.26, "sand.shade", ol=False)
        for y, x0, x1 in ((0.08, -0.46, 0.2), (-0.05, -0.2, 0.46), (0.16, 0.05, 0.44)):
            s.line([(x0, y), ((x0 + x1) / 2, y + 0.015), (x1, y)], WI, "mesa.shade")
        s.rect(-w / 2 + 0.05, h / 2 - 0.08, w - 0.1, 0.03, "sand.light", ol=False)
        for (x, y, r) in ((-0.32, -0.1, 0.025), (0.3, 0.02, 0.02), (0.0, 0.13, 0.018), (-0.1, -0.16, 0.015)):
            s.circle((x, y), r, "sand.shade", ol=False)
    pts = rounded([(-0.5, -0.23), (-0.47, -0.25), (0.46, -0.25), (0.5, -0.21), (0.5, 0.2),
                   (0.47, 0.25), (-0.45, 0.25), (-0.5, 0.21)], 0.05)
    shaded(s, pts, "sand", [tones])
    return s.save()


# Cracks laid over a block as it wears: stage 1 a crack or two, stage 2 more and wider ones
# (shown on top of stage 1). Drawn in the outline colour, inside the block's outline.
CRACKS = {
    "block": (1.0, 0.5, [
        [[(0.12, 0.25), (0.08, 0.1), (0.16, 0.0), (0.1, -0.12)], [(-0.35, -0.25), (-0.3, -0.12), (-0.36, -0.04)]],
        [[(-0.08, 0.25), (-0.12, 0.12), (-0.04, 0.04), (-0.1, -0.1), (-0.04, -0.25)],
         [(0.5, 0.05), (0.36, 0.02), (0.3, -0.08), (0.2, -0.1)], [(0.16, 0.0), (0.26, 0.06)]]]),
    "square": (0.5, 0.5, [
        [[(0.04, 0.25), (0.0, 0.12), (0.07, 0.03), (0.02, -0.06)]],
        [[(-0.25, -0.05), (-0.14, -0.02), (-0.08, -0.12), (0.0, -0.14), (0.06, -0.25)],
         [(0.07, 0.03), (0.17, 0.08), (0.25, 0.06)]]]),
    "plank": (2.0, 0.2, [
        [[(0.3, 0.1), (0.26, 0.02), (0.32, -0.04)], [(-0.6, -0.1), (-0.56, -0.02)]],
        [[(-0.2, 0.1), (-0.24, 0.0), (-0.18, -0.1)], [(0.8, -0.1), (0.76, 0.0), (0.84, 0.06), (0.9, 0.1)],
         [(0.26, 0.02), (0.4, 0.0)]]]),
}


def crack_maker(kind, stage):
    w, h, stages = CRACKS[kind]

    def make():
        s = Sprite(f"crack_{kind}_{stage}", W)
        width = 0.035 if stage == 1 else 0.045
        # Pulled in so that the round ends stay on the block, inside its outline.
        kx, ky = 1 - 2 * width / w, 1 - 2 * width / h
        for path in stages[stage - 1]:
            s.line([(x * kx, y * ky) for (x, y) in path], width, "outline")
        return s.save()
    return make


for _kind in CRACKS:
    for _stage in (1, 2):
        sprite(crack_maker(_kind, _stage))


def draw_sheep_running(s, stride):
    """The frightened sheep at full gallop, legs thrown forward and back by `stride` (0 or 1)."""
    legs = [((-0.2, 0.2), (-0.3, 0.05)), ((-0.08, 0.2), (-0.16, 0.04)), ((0.1, 0.2), (0.2, 0.05)),
            ((0.2, 0.2), (0.3, 0.06))]
    if stride:
        legs = [((-0.2, 0.2), (-0.14, 0.03)), ((-0.08, 0.2), (-0.02, 0.02)), ((0.1, 0.2), (0.04, 0.03)),
                ((0.2, 0.2), (0.14, 0.02))]
    with s.tf(0, 0.03 * stride):
        for (top, foot) in legs:
            s.limb([foot, top], 0.06, "sheep.face")
            s.circle(foot, 0.035, "outline", ol=False)
        c = [(-0.25, 0.32, 0.12), (-0.1, 0.42, 0.14), (0.08, 0.42, 0.13), (0.22, 0.33, 0.11),
             (0.12, 0.24, 0.12), (-0.08, 0.23, 0.13), (-0.28, 0.22, 0.08), (-0.02, 0.33, 0.15)]
        s.blob(c, "wool")
        for (x, y, r) in ((-0.14, 0.22, 0.09), (0.08, 0.21, 0.09)):
            s.circle((x, y), r, "wool.shade", ol=False)
        s.blob([(x, y + 0.02, r * 0.85) for (x, y, r) in c], "wool", ol=False)
        s.circle((-0.34, 0.36), 0.04, "wool")
        # Speed lines behind it.
        for (y, l) in ((0.42, 0.12), (0.3, 0.16), (0.18, 0.1)):
            s.line([(-0.42 - l, y), (-0.42, y)], WI, "outline.soft")
        with s.tf(0.32, 0.4, rot=-10):
            for sx in (-1, 1):
                with s.tf(sx * 0.11, 0.05, rot=sx * -40):
                    s.ellipse((sx * 0.04, 0.0), 0.07, 0.035, "sheep.face")
            s.ellipse((0, 0), 0.13, 0.12, "sheep.face")
            s.ellipse((0.0, -0.05), 0.08, 0.05, "sheep.face.light", ol=False)
            s.blob([(-0.06, 0.1, 0.05), (0.0, 0.12, 0.055), (0.06, 0.1, 0.05)], "wool")
            with s.tf(0, 0.01, s=0.75):
                face(s, "scared", kind="bottle", dx=0.065, erx=0.045, ery=0.056, my=-0.085,
                     skin="sheep.face", brow="outline")


@sprite
def sheep_run_1():
    s = Sprite("sheep_run_1", W)
    draw_sheep_running(s, 0)
    return s.save()


@sprite
def sheep_run_2():
    s = Sprite("sheep_run_2", W)
    draw_sheep_running(s, 1)
    return s.save()


@sprite
def kill_zone():
    # A kill strip seen in test scenes only (levels leave it undrawn): 1 x 1, stretched by scale.
    s = Sprite("kill_zone", W, bounds=[-0.5, -0.5, 0.5, 0.5])
    s.rect(-0.5, -0.5, 1.0, 1.0, "blast.hot/44", ol=False)
    return s.save()


# =============================================================================================
# User interface. Each sprite has its own units and fixed bounds, which the UI stretches to its
# rectangle; outlines are sized so that they come out about 6 px wide at the sizes noted in
# docs/art.md on the 1280x720 reference canvas.

UNIT = [-0.5, -0.5, 0.5, 0.5]
BUTTON_TONES = {"green": "ui.button", "orange": "ui.button.orange", "blue": "ui.button.blue",
                "red": "ui.button.red", "grey": "ui.button.grey"}


def button_body(s, x, y, w, h, r, tone):
    """A candy button: a darker lip below the face, a shine along the top."""
    o = s.olw / 2
    s.rrect(x + o, y + o, w - 2 * o, h - 2 * o, r, f"{tone}.shade")
    lip = h * 0.13
    s.rrect(x + o + 0.02 * h, y + o + lip, w - 2 * o - 0.04 * h, h - 2 * o - lip - 0.02 * h, r * 0.92, tone, ol=False)
    s.rrect(x + r * 0.9, y + h - o - h * 0.24, w - r * 1.8 - h * 0.2, h * 0.1, h * 0.05, f"{tone}.light", ol=False)
    s.circle((x + w - r * 0.9 - h * 0.08, y + h - o - h * 0.19), h * 0.05, f"{tone}.light", ol=False)


for _name, _tone in BUTTON_TONES.items():
    def _wide(name=_name, tone=_tone):
        s = Sprite(f"button_{name}", 0.06, bounds=[-1.5, -0.5, 1.5, 0.5])
        button_body(s, -1.5, -0.5, 3.0, 1.0, 0.4, tone)
        return s.save()

    def _round(name=_name, tone=_tone):
        s = Sprite(f"button_round_{name}", 0.06, bounds=UNIT)
        o = s.olw / 2
        s.circle((0, 0), 0.5 - o, f"{tone}.shade")
        s.circle((0, 0.05), 0.5 - o - 0.06, tone, ol=False)
        s.arc((0, 0.05), 0.31, 105, 160, 0.07, f"{tone}.light")
        s.circle((0.31 * math.cos(math.radians(80)), 0.05 + 0.31 * math.sin(math.radians(80))), 0.035,
                 f"{tone}.light", ol=False)
        return s.save()
    sprite(_wide)
    sprite(_round)


# -- icons: white glyphs with an outline, drawn in a 1x1 box; they sit on round buttons -------

IW = 0.07


def icon(name):
    def deco(fn):
        def make():
            s = Sprite(f"icon_{name}", IW, bounds=UNIT)
            fn(s)
            return s.save()
        make.__name__ = f"icon_{name}"
        MAKERS.append(make)
        return fn
    return deco


def glyph_line(s, pts, w=0.1, col="ui.icon"):
    s.limb(pts, w, col)


def arc_pts(c, r, a0, a1, n=20):
    return [(c[0] + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             c[1] + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


@icon("play")
def _(s):
    s.poly(rounded([(-0.2, -0.3), (0.3, 0.0), (-0.2, 0.3)], 0.06), "ui.icon")


@icon("pause")
def _(s):
    for x in (-0.19, 0.07):
        s.rrect(x, -0.28, 0.12, 0.56, 0.04, "ui.icon")


@icon("replay")
def _(s):
    r, a1 = 0.23, 10.0
    arc = arc_pts((0, -0.03), r, 120, 360 + a1 - 10, 48)
    t = math.radians(a1)
    e = (r * math.cos(t), r * math.sin(t) - 0.03)
    tv, nv = (-math.sin(t), math.cos(t)), (math.cos(t), math.sin(t))
    tip = (e[0] + tv[0] * 0.2, e[1] + tv[1] * 0.2)
    b1 = (e[0] + nv[0] * 0.16 - tv[0] * 0.02, e[1] + nv[1] * 0.16 - tv[1] * 0.02)
    b2 = (e[0] - nv[0] * 0.16 - tv[0] * 0.02, e[1] - nv[1] * 0.16 - tv[1] * 0.02)
    head = rounded([b1, tip, b2], 0.03)
    # Outlines of the stroke and the head first, then both fills: one merged silhouette.
    s.line(arc, 0.09 + 2 * IW, "outline")
    s.poly(head, "outline", ol=2 * IW)
    s.line(arc, 0.09, "ui.icon")
    s.poly(head, "ui.icon", ol=False)


@icon("home")
def _(s):
    s.rect(0.12, 0.08, 0.1, 0.2, "ui.icon")
    s.poly(rounded([(-0.26, -0.3), (0.26, -0.3), (0.26, 0.05), (0.0, 0.27), (-0.26, 0.05)], [0.04, 0.04, 0.02, 0.02, 0.02]),
           "ui.icon")
    glyph_line(s, [(-0.36, 0.02), (0.0, 0.33), (0.36, 0.02)], 0.09)
    s.rrect(-0.07, -0.3, 0.14, 0.2, 0.03, "outline", ol=False)


def fat_arrow(s, sx=1):
    pts = [(-0.3, -0.08), (0.02, -0.08), (0.02, -0.24), (0.32, 0.0), (0.02, 0.24), (0.02, 0.08), (-0.3, 0.08)]
    pts = [(sx * x, y) for (x, y) in pts]
    s.poly(rounded(pts, [0.03, 0.01, 0.03, 0.05, 0.03, 0.01, 0.03]), "ui.icon")


@icon("next")
def _(s):
    fat_arrow(s, 1)


@icon("back")
def _(s):
    fat_arrow(s, -1)


@icon("prev")
def _(s):
    glyph_line(s, [(0.08, 0.25), (-0.12, 0.0), (0.08, -0.25)], 0.13)


@icon("forward")
def _(s):
    glyph_line(s, [(-0.08, 0.25), (0.12, 0.0), (-0.08, -0.25)], 0.13)


@icon("share")
def _(s):
    a, b, c = (0.2, 0.22), (-0.2, 0.0), (0.2, -0.22)
    glyph_line(s, [a, b, c], 0.06)
    for p in (a, b, c):
        s.circle(p, 0.11, "ui.icon")


@icon("rate")
def _(s):
    s.poly(rounded(star_pts(0, -0.01, 0.36, 0.16), 0.04), "ui.icon")


@icon("crown")
def _(s):
    # The paid edition: a crown with three points, a band and three jewels.
    pts = [(-0.32, -0.22), (0.32, -0.22), (0.36, 0.22), (0.16, 0.04), (0.0, 0.3), (-0.16, 0.04), (-0.36, 0.22)]
    s.poly(rounded(pts, [0.04, 0.04, 0.05, 0.03, 0.05, 0.03, 0.05]), "ui.icon")
    s.rrect(-0.32, -0.3, 0.64, 0.12, 0.04, "ui.icon")
    for x in (-0.18, 0.0, 0.18):
        s.circle((x, -0.09), 0.045, "outline", ol=False)


def speaker(s):
    s.poly(rounded([(-0.36, -0.1), (-0.24, -0.1), (-0.04, -0.27), (-0.04, 0.27), (-0.24, 0.1), (-0.36, 0.1)], 0.03), "ui.icon")


@icon("sound_on")
def _(s):
    speaker(s)
    glyph_line(s, arc_pts((-0.02, 0), 0.15, -45, 45, 8), 0.07)
    glyph_line(s, arc_pts((-0.02, 0), 0.29, -48, 48, 12), 0.07)


@icon("sound_off")
def _(s):
    speaker(s)
    glyph_line(s, [(0.12, -0.12), (0.34, 0.12)], 0.08)
    glyph_line(s, [(0.12, 0.12), (0.34, -0.12)], 0.08)


def note_head(s, c):
    with s.tf(c[0], c[1], rot=25):
        s.ellipse((0, 0), 0.1, 0.075, "ui.icon", n=24)


def notes(s):
    glyph_line(s, [(-0.12, -0.2), (-0.12, 0.26), (0.26, 0.32), (0.26, -0.14)], 0.06)
    glyph_line(s, [(-0.12, 0.16), (0.26, 0.22)], 0.06)
    note_head(s, (-0.2, -0.22))
    note_head(s, (0.18, -0.16))


@icon("music_on")
def _(s):
    notes(s)


@icon("music_off")
def _(s):
    notes(s)
    glyph_line(s, [(-0.33, 0.3), (0.33, -0.33)], 0.08)


@icon("close")
def _(s):
    glyph_line(s, [(-0.22, -0.22), (0.22, 0.22)], 0.13)
    glyph_line(s, [(-0.22, 0.22), (0.22, -0.22)], 0.13)


@icon("tick")
def _(s):
    glyph_line(s, [(-0.26, 0.0), (-0.07, -0.2), (0.27, 0.22)], 0.13)


@icon("video")
def _(s):
    s.rrect(-0.34, -0.2, 0.46, 0.4, 0.08, "ui.icon")
    s.poly(rounded([(0.16, 0.0), (0.34, 0.16), (0.34, -0.16)], 0.03), "ui.icon")
    s.poly(rounded([(-0.17, -0.1), (-0.02, 0.0), (-0.17, 0.1)], 0.02), "outline", ol=False)


@icon("levels")
def _(s):
    for x in (-0.27, 0.03):
        for y in (-0.27, 0.03):
            s.rrect(x, y, 0.24, 0.24, 0.05, "ui.icon")


@icon("arrow")
def _(s):
    # The quiver readout: a real arrow, not a white glyph.
    s.olw = 0.05
    with s.tf(0, 0, s=0.62, rot=45):
        draw_arrow(s)


@icon("ball")
def _(s):
    s.olw = 0.06
    with s.tf(0, 0, s=1.9):
        r = 0.2
        shaded(s, ell_pts(0, 0, r, r, 40), "ball", [
            lambda: s.poly(bezier((-r, 0.07), (-0.05, -0.02), (0.08, -0.02), (r, 0.07), n=12) +
                           bezier((r * 0.97, -0.03), (0.08, -0.12), (-0.05, -0.12), (-r * 0.97, -0.03), n=12),
                           "ball.stripe", ol=False),
            lambda: s.ellipse((-0.07, 0.1), 0.06, 0.035, "ball.light", ol=False)])


@sprite
def hint_hand():
    # A pointing glove for tutorial hints; its fingertip (-0.13, 0.45) is what it points at.
    s = Sprite("hint_hand", 0.06, bounds=UNIT)
    hand_glyph(s)
    return s.save()


def hand_glyph(s):
    """The pointing glove of hint_hand in a unit box; the fingertip is at (-0.13, 0.45)."""
    with s.tf(0.02, 0.0, s=0.9):
        with s.tf(-0.22, -0.16, rot=40):
            s.rrect(-0.06, -0.02, 0.12, 0.26, 0.06, "white")
        s.rrect(-0.22, -0.05, 0.17, 0.55, 0.085, "white")
        palm = rounded([(-0.24, -0.4), (0.26, -0.4), (0.32, -0.12), (0.3, 0.08), (-0.24, 0.08)], 0.1)
        shaded(s, palm, "white", [lambda: s.rect(-0.23, -0.4, 0.52, 0.1, "ui.field.shade", ol=False)])
        for k, x in enumerate((-0.04, 0.08, 0.2)):
            s.rrect(x - 0.005, -0.02 - 0.02 * k, 0.125, 0.16, 0.06, "white")
        s.rrect(-0.22, -0.05, 0.17, 0.2, 0.085, "white", ol=False)
        s.rrect(-0.25, -0.5, 0.52, 0.13, 0.04, "ui.button.blue")


# -- stars, locks, tiles -----------------------------------------------------------------------


def star_facets(s, R, r, base, shade, light, cy=-0.03):
    outer = star_pts(0, cy, R, r)
    body = rounded(outer, [0.05 if i % 2 == 0 else 0.02 for i in range(10)])

    def tones():
        inner = star_pts(0, cy, R * 0.97, r * 0.97)
        for i in range(10):
            a, b = inner[i], inner[(i + 1) % 10]
            # Facets facing down and right are in shade.
            mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2 - cy
            if mx * 0.6 - my > 0.0:
                s.poly([(0, cy), a, b], shade, ol=False)
        if light:
            s.poly(star_pts(0, cy, R * 0.5, r * 0.5), light, ol=False)
    shaded(s, body, base, [tones])


@sprite
def star_filled():
    s = Sprite("star_filled", 0.06, bounds=UNIT)
    star_facets(s, 0.47, 0.22, "star.gold", "star.shade", None)
    s.ellipse((-0.13, 0.1), 0.07, 0.045, "star.light", ol=False)
    s.circle((-0.03, 0.15), 0.025, "star.light", ol=False)
    return s.save()


@sprite
def star_shine():
    """The perfect clear's highlight over the third star: a gleam and two twinkles."""
    s = Sprite("star_shine", 0.06, bounds=UNIT)
    s.ellipse((0.1, 0.05), 0.05, 0.03, "white/cc", ol=False)
    for (x, y, k) in ((0.3, 0.3, 0.15), (-0.33, 0.27, 0.1), (0.36, -0.2, 0.09)):
        s.poly(star_pts(x, y, k, k * 0.3, n=4), "star.light", ol=0.025)
    return s.save()


@sprite
def star_empty():
    s = Sprite("star_empty", 0.06, bounds=UNIT)
    star_facets(s, 0.47, 0.22, "star.empty", "star.empty.shade", None)
    s.poly(rounded(star_pts(0, -0.03, 0.27, 0.125), 0.02), "star.empty.shade", ol=False)
    return s.save()


def draw_lock(s, k=1.0):
    with s.tf(0, 0, s=k):
        shackle = [(-0.2, -0.02)] + arc_pts((0, 0.12), 0.2, 180, 0, 16) + [(0.2, -0.02)]
        s.limb(shackle, 0.1, "metal")
        s.line(arc_pts((0, 0.12), 0.2, 160, 110, 6), 0.03, "metal.light")
        shaded(s, rrect_pts(-0.32, -0.44, 0.64, 0.5, 0.1), "lock", [
            lambda: s.rrect(-0.32, -0.44, 0.64, 0.12, 0.06, "lock.shade", ol=False),
            lambda: s.rrect(-0.25, -0.1, 0.06, 0.11, 0.03, "lock.light", ol=False)])
        s.circle((0, -0.14), 0.065, "outline", ol=False)
        s.poly([(-0.035, -0.16), (0.035, -0.16), (0.05, -0.31), (-0.05, -0.31)], "outline", ol=False)


@sprite
def lock():
    s = Sprite("lock", 0.06, bounds=UNIT)
    draw_lock(s)
    return s.save()


def tile_body(s, tone):
    o = s.olw / 2
    s.rrect(-0.5 + o, -0.5 + o, 1 - 2 * o, 1 - 2 * o, 0.2, f"{tone}.shade")
    s.rrect(-0.5 + o + 0.02, -0.5 + o + 0.11, 1 - 2 * o - 0.04, 1 - 2 * o - 0.13, 0.18, tone, ol=False)
    s.rrect(-0.3, 0.3, 0.5, 0.07, 0.035, f"{tone}.light", ol=False)
    s.circle((0.3, 0.335), 0.035, f"{tone}.light", ol=False)


@sprite
def level_tile():
    s = Sprite("level_tile", 0.05, bounds=UNIT)
    tile_body(s, "ui.tile")
    return s.save()


@sprite
def level_tile_locked():
    s = Sprite("level_tile_locked", 0.05, bounds=UNIT)
    tile_body(s, "ui.button.grey")
    with s.tf(0, 0.04):
        s.olw = 0.06
        draw_lock(s, 0.62)
    return s.save()


@sprite
def page_dot_on():
    s = Sprite("page_dot_on", 0.1, bounds=UNIT)
    s.circle((0, 0), 0.44, "ui.dot")
    return s.save()


@sprite
def page_dot_off():
    s = Sprite("page_dot_off", 0.1, bounds=UNIT)
    s.circle((0, 0), 0.3, "ui.dot.off", ol=False)
    return s.save()


# -- panels and bars ---------------------------------------------------------------------------


@sprite
def panel():
    s = Sprite("panel", 0.03, bounds=[-2, -1.5, 2, 1.5])
    o = s.olw / 2
    s.rrect(-2 + o, -1.5 + o, 4 - 2 * o, 3 - 2 * o, 0.3, "ui.panel.edge.shade")
    s.rrect(-2 + o + 0.02, -1.5 + o + 0.08, 4 - 2 * o - 0.04, 3 - 2 * o - 0.1, 0.28, "ui.panel.edge", ol=False)
    shaded(s, rrect_pts(-1.82, -1.28, 3.64, 2.62, 0.18), "ui.panel", [
        lambda: s.rrect(-1.82, -1.28, 3.64, 0.14, 0.07, "ui.panel.shade", ol=False),
        lambda: s.rrect(-1.6, 1.12, 2.6, 0.07, 0.035, "ui.panel.light", ol=False)])
    for x in (-1.9, 1.9):
        for y in (-1.32, 1.36):
            s.circle((x * 0.955, y), 0.045, "ui.panel.edge.shade", ol=False)
    return s.save()


@sprite
def panel_header():
    s = Sprite("panel_header", 0.04, bounds=[-2, -0.5, 2, 0.5])
    # Ribbon tails folded behind, then the band.
    for sx in (-1, 1):
        tail = [(sx * 1.45, -0.42), (sx * 1.97, -0.42), (sx * 1.78, -0.17), (sx * 1.97, 0.08), (sx * 1.45, 0.08)]
        s.poly(rounded(tail, 0.03), "ui.header.shade")
        s.poly([(sx * 1.45, -0.42), (sx * 1.6, -0.28), (sx * 1.6, 0.08), (sx * 1.45, 0.08)], "outline/66", ol=False)
    band = [(-1.62, -0.28), (1.62, -0.28), (1.62, 0.46), (-1.62, 0.46)]
    shaded(s, rounded(band, 0.06), "ui.header", [
        lambda: s.rect(-1.62, -0.28, 3.24, 0.12, "ui.header.shade", ol=False),
        lambda: s.rrect(-1.45, 0.3, 2.6, 0.07, 0.035, "ui.header.light", ol=False)])
    return s.save()


@sprite
def dim():
    s = Sprite("dim", 0.0, bounds=[0, 0, 1, 1])
    s.rect(0, 0, 1, 1, "ui.dim/b0", ol=False)
    return s.save()


@sprite
def loading_bar_frame():
    s = Sprite("loading_bar_frame", 0.04, bounds=[-2, -0.25, 2, 0.25])
    o = s.olw / 2
    s.rrect(-2 + o, -0.25 + o, 4 - 2 * o, 0.5 - 2 * o, 0.23, "ui.bar.back")
    s.rrect(-1.9, -0.16, 3.8, 0.32, 0.16, "outline/55", ol=False)
    return s.save()


@sprite
def loading_bar_fill():
    # Exactly the inside of loading_bar_frame (3.8 of its 4 units, centred): the UI cuts it
    # horizontally by the fill amount.
    s = Sprite("loading_bar_fill", 0.0, bounds=[-1.9, -0.15, 1.9, 0.15])
    s.rrect(-1.9, -0.15, 3.8, 0.3, 0.15, "ui.bar.fill", ol=False)
    s.rrect(-1.9, -0.15, 3.8, 0.11, 0.055, "ui.bar.fill.shade", ol=False)
    s.rrect(-1.75, 0.04, 3.3, 0.06, 0.03, "ui.bar.fill.light", ol=False)
    return s.save()


@sprite
def timer_ring():
    s = Sprite("timer_ring", 0.06, bounds=UNIT)
    s.arc((0, 0), 0.38, 0, 360, 0.24, "outline")
    s.arc((0, 0), 0.38, 0, 360, 0.12, "ui.bar.fill")
    s.arc((0, 0), 0.4, 100, 170, 0.03, "ui.bar.fill.light")
    return s.save()


@sprite
def ui_field():
    s = Sprite("ui_field", 0.03, bounds=[-2, -0.3, 2, 0.3])
    o = s.olw / 2
    shaded(s, rrect_pts(-2 + o, -0.3 + o, 4 - 2 * o, 0.6 - 2 * o, 0.14), "ui.field",
           [lambda: s.rrect(-2 + o, 0.14, 4 - 2 * o, 0.14, 0.07, "ui.field.shade", ol=False)])
    return s.save()


# -- title, prizes, counters -------------------------------------------------------------------


@sprite
def title_plate():
    s = Sprite("title_plate", 0.04, bounds=[-3, -1.2, 3, 1.2])
    # Ribbon under the board.
    for sx in (-1, 1):
        s.poly(rounded([(sx * 1.3, -1.0), (sx * 2.1, -1.0), (sx * 1.9, -0.82), (sx * 2.1, -0.64), (sx * 1.3, -0.64)], 0.03),
               "ui.header.shade")
    shaded(s, rounded([(-1.6, -0.9), (1.6, -0.9), (1.6, -0.52), (-1.6, -0.52)], 0.05), "ui.header",
           [lambda: s.rrect(-1.4, -0.64, 2.4, 0.05, 0.025, "ui.header.light", ol=False)])
    # The board itself.
    shaded(s, rrect_pts(-2.9, -0.62, 5.8, 1.34, 0.24), "wood", [
        lambda: s.rect(-2.9, -0.62, 5.8, 0.16, "wood.shade", ol=False),
        lambda: s.line([(-2.9, 0.05), (2.9, 0.05)], 0.03, "wood.dark"),
        lambda: s.rrect(-2.6, 0.52, 4.4, 0.06, 0.03, "wood.light", ol=False)])
    s.rrect(-2.62, -0.4, 5.24, 0.9, 0.14, "ui.panel", ol=0.03)
    for x in (-2.76, 2.76):
        for y in (-0.47, 0.57):
            bolt(s, (x, y), 0.05)
    # Three stars on top.
    for (x, y, r, a) in ((-0.75, 0.8, 0.22, 12), (0.0, 0.88, 0.28, 0), (0.75, 0.8, 0.22, -12)):
        with s.tf(x, y, s=r / 0.47, rot=a):
            s.olw = 0.04 / (r / 0.47)
            star_facets(s, 0.47, 0.22, "star.gold", "star.shade", None, cy=0.0)
    return s.save()


def gift_parts(s, open_=False):
    # Box.
    shaded(s, rrect_pts(-0.36, -0.46, 0.72, 0.52, 0.05), "gift", [
        lambda: s.rect(0.14, -0.46, 0.22, 0.52, "gift.shade", ol=False),
        lambda: s.rect(-0.07, -0.46, 0.14, 0.52, "gift.ribbon", ol=False),
        lambda: s.rect(0.0, -0.46, 0.07, 0.52, "gift.ribbon.shade", ol=False)])
    lid_dy, lid_rot = (0.26, 14) if open_ else (0.0, 0)
    with s.tf(0.0, 0.06 + lid_dy, rot=lid_rot):
        for sx in (-1, 1):
            loop = rounded([(0, 0.08), (sx * 0.22, 0.3), (sx * 0.28, 0.16), (sx * 0.12, 0.08)], 0.06)
            s.poly(loop, "gift.ribbon")
        shaded(s, rrect_pts(-0.42, -0.02, 0.84, 0.16, 0.04), "gift", [
            lambda: s.rect(-0.42, -0.02, 0.84, 0.05, "gift.shade", ol=False),
            lambda: s.rect(-0.07, -0.02, 0.14, 0.16, "gift.ribbon", ol=False)])
        s.circle((0, 0.14), 0.06, "gift.ribbon.shade")
    if open_:
        for (x, y, r) in ((-0.26, 0.2, 0.07), (0.28, 0.14, 0.05), (-0.05, 0.24, 0.05)):
            s.poly(star_pts(x, y, r, r * 0.42, 4, 90), "gold.light", ol=0.025)


@sprite
def gift_box():
    s = Sprite("gift_box", 0.04, bounds=UNIT)
    gift_parts(s)
    return s.save()


@sprite
def gift_box_open():
    s = Sprite("gift_box_open", 0.04, bounds=UNIT)
    with s.tf(0, -0.07, s=0.82):
        gift_parts(s, open_=True)
    return s.save()


@sprite
def heart():
    s = Sprite("heart", 0.07, bounds=UNIT)
    pts = []
    for i in range(48):
        t = 2 * math.pi * i / 48
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((x * 0.026, y * 0.026 + 0.04))
    shaded(s, pts, "heart", [
        lambda: s.ellipse((-0.2, 0.17), 0.08, 0.05, "heart.light", ol=False),
        lambda: s.circle((-0.08, 0.22), 0.025, "heart.light", ol=False)])
    return s.save()


@sprite
def coin():
    s = Sprite("coin", 0.07, bounds=UNIT)
    s.ellipse((0.0, 0.0), 0.42, 0.44, "coin.shade")
    s.ellipse((-0.03, 0.01), 0.37, 0.4, "coin", ol=False)
    s.ellipse((-0.03, 0.01), 0.26, 0.29, "coin.shade", ol=False)
    s.ellipse((-0.03, 0.01), 0.23, 0.26, "coin", ol=False)
    s.poly(rounded(star_pts(-0.03, 0.0, 0.17, 0.075), 0.015), "coin.light", ol=False)
    s.arc((-0.03, 0.01), 0.32, 110, 160, 0.04, "coin.light")
    return s.save()


# =============================================================================================
# Scenery: world pieces with the pivot at their foot, ground tiles with the surface at y = 0,
# and three full backgrounds.


def shaded_blob(s, circles, base, shade, light=None, oc="outline", shift=(0.05, 0.06)):
    """Circles merged under one outline, shaded along their lower right."""
    w = s.olw / s._scale()
    for (x, y, r) in circles:
        s.circle((x, y), r + w / 2, oc, ol=False)
    for (x, y, r) in circles:
        s.circle((x, y), r - w / 2, shade, ol=False)
    dx, dy = shift
    for (x, y, r) in circles:
        s.circle((x - dx * r, y + dy * r), r - w / 2 - max(dx, dy) * r, base, ol=False)
    if light:
        for (x, y, r) in circles[:2]:
            s.circle((x - r * 0.35, y + r * 0.4), r * 0.18, light, ol=False)


def draw_tree(s):
    trunk = [(-0.16, 0.0), (0.16, 0.0), (0.1, 1.2), (-0.1, 1.2)]
    shaded(s, trunk, "trunk", [lambda: s.poly([(0.03, 0.0), (0.16, 0.0), (0.1, 1.2), (0.03, 1.2)], "trunk.shade", ol=False)])
    s.limb([(0.04, 0.8), (0.3, 1.15)], 0.08, "trunk")
    c = [(0.0, 1.95, 0.55), (-0.45, 1.55, 0.45), (0.45, 1.55, 0.47), (-0.3, 1.95, 0.42), (0.32, 2.0, 0.42),
         (0.0, 1.45, 0.45)]
    shaded_blob(s, c, "leaf", "leaf.shade", "leaf.light")
    for (x, y) in ((-0.35, 1.45), (0.3, 1.7), (0.05, 2.15), (0.55, 1.35)):
        s.circle((x, y), 0.05, "flower", ol=WI)


def draw_pine(s, snowy=True):
    s.rect(-0.1, 0.0, 0.2, 0.45, "trunk")
    tiers = [(0.3, 0.62, 0.95), (0.95, 0.5, 0.78), (1.55, 0.36, 0.62)]
    for (y0, hw, h) in tiers:
        tri = rounded([(-hw, y0), (hw, y0), (0.0, y0 + h)], [0.05, 0.05, 0.06])
        shaded(s, tri, "pine", [lambda y0=y0, hw=hw, h=h: s.poly([(0.0, y0), (hw, y0), (0.0, y0 + h)], "pine.shade", ol=False)])
        if snowy:
            cap = [(0.0, y0 + h), (hw * 0.45, y0 + h * 0.55), (hw * 0.25, y0 + h * 0.5), (hw * 0.05, y0 + h * 0.58),
                   (-hw * 0.2, y0 + h * 0.48), (-hw * 0.45, y0 + h * 0.55)]
            s.poly(rounded(cap, 0.02), "snow", ol=WI)


def draw_cactus(s):
    for sx, y0, y1, out in ((-1, 0.55, 1.0, 0.42), (1, 0.8, 1.2, 0.4)):
        s.limb([(0.0, y0), (sx * out, y0), (sx * out, y1)], 0.22, "cactus")
        s.line([(sx * out - 0.04, y0 + 0.08), (sx * out - 0.04, y1 - 0.02)], 0.03, "cactus.light")
    shaded(s, rrect_pts(-0.19, 0.0, 0.38, 1.6, 0.19), "cactus", [
        lambda: s.rect(0.06, 0.0, 0.13, 1.45, "cactus.shade", ol=False),
        lambda: s.line([(-0.08, 0.15), (-0.08, 1.4)], 0.03, "cactus.light"),
        lambda: s.line([(0.03, 0.1), (0.03, 1.45)], WI, "cactus.shade")])
    for (x, y) in ((-0.12, 0.5), (0.12, 0.9), (-0.12, 1.2), (0.12, 0.35)):
        s.circle((x, y), 0.022, "cactus.light", ol=False)
    with s.tf(0.0, 1.62):
        for k in range(5):
            a = 90 + 72 * k
            s.ellipse((0.055 * math.cos(math.radians(a)), 0.055 * math.sin(math.radians(a))), 0.05, 0.05, "flower")
        s.circle((0, 0), 0.035, "flower.center", ol=False)


def draw_rock(s):
    pts = rounded([(-0.42, 0.0), (0.42, 0.0), (0.38, 0.22), (0.18, 0.42), (-0.1, 0.46), (-0.34, 0.3)], 0.06)
    shaded(s, pts, "stone", [
        lambda: s.poly([(0.05, 0.0), (0.42, 0.0), (0.38, 0.22), (0.18, 0.42), (0.12, 0.2)], "stone.shade", ol=False),
        lambda: s.poly(rounded([(-0.26, 0.28), (-0.08, 0.4), (0.04, 0.36), (-0.14, 0.26)], 0.02), "stone.light", ol=False)])


def draw_bush(s):
    c = [(-0.32, 0.22, 0.24), (0.3, 0.22, 0.25), (0.0, 0.32, 0.32), (-0.1, 0.14, 0.16), (0.12, 0.14, 0.16)]
    shaded_blob(s, c, "leaf", "leaf.shade", "leaf.light")


def draw_snowy_hill(s, w=2.0, h=1.4):
    top = ell_pts(0, 0, w, h, 40, 0, 180, closed=False)
    shaded(s, top, "snow.shade", [
        lambda: s.poly([(x, y) for (x, y) in top if y > h * 0.5] + [(-w * 0.86, h * 0.5), (-w * 0.5, h * 0.56), (-w * 0.3, h * 0.44),
                                                                     (-w * 0.05, h * 0.56), (w * 0.25, h * 0.46), (w * 0.55, h * 0.56),
                                                                     (w * 0.86, h * 0.5)], "snow", ol=False),
        lambda: s.poly(ell_pts(w * 0.35, 0, w * 0.45, h * 0.45, 20, 0, 180, closed=False), "ice/88", ol=False)])


def draw_mesa(s, w=1.6, h=1.3):
    left = [(-w, 0.0), (-w * 0.7, h * 0.8), (-w * 0.55, h)]
    right = [(w, 0.0), (w * 0.78, h * 0.85), (w * 0.6, h)]

    def at(side, y):
        for (x0, y0), (x1, y1) in zip(side, side[1:]):
            if y0 <= y <= y1:
                return x0 + (x1 - x0) * (y - y0) / (y1 - y0)
        return side[-1][0]

    def band(ya, yb, col):
        s.poly([(at(left, ya), ya), (at(right, ya), ya), (at(right, yb), yb), (at(left, yb), yb)], col, ol=False)
    pts = rounded(left + right[::-1], 0.06)
    shaded(s, pts, "mesa", [
        lambda: s.poly([(w * 0.2, 0), (w, 0), (w * 0.78, h * 0.85), (w * 0.6, h), (w * 0.35, h)], "mesa.shade", ol=False),
        lambda: band(h * 0.3, h * 0.38, "mesa.shade/99"),
        lambda: band(h * 0.6, h * 0.66, "sand.light/88")])


def draw_cloud(s, big=True):
    c = ([(-0.55, 0.0, 0.3), (0.0, 0.15, 0.42), (0.55, 0.02, 0.32), (0.25, -0.08, 0.28), (-0.25, -0.08, 0.28)]
         if big else [(-0.28, 0.0, 0.22), (0.05, 0.1, 0.3), (0.35, -0.02, 0.2)])
    shaded_blob(s, c, "cloud", "cloud.shade", None, oc="outline.soft", shift=(-0.02, 0.12))


def draw_sun(s):
    for k in range(12):
        a = 30 * k
        with s.tf(0, 0, rot=a):
            s.poly(rounded([(0.6, -0.1), (0.85, 0.0), (0.6, 0.1)], 0.03), "sun.shade", oc="outline.soft")
    s.circle((0, 0), 0.58, "sun", oc="outline.soft")
    s.circle((0, 0), 0.46, "sun.shade/55", ol=False)
    s.circle((0, 0), 0.42, "sun", ol=False)
    for sx in (-1, 1):
        s.arc((sx * 0.17, 0.06), 0.07, 20, 160, 0.04, "outline.soft")
        s.ellipse((sx * 0.28, -0.08), 0.07, 0.04, "cheek/88", ol=False)
    s.arc((0, -0.06), 0.14, 210, 330, 0.04, "outline.soft")


for _nm, _fn, _kw in (("tree", draw_tree, {}), ("pine_snowy", draw_pine, {}), ("cactus", draw_cactus, {}),
                      ("rock", draw_rock, {}), ("bush", draw_bush, {}), ("snowy_hill", draw_snowy_hill, {}),
                      ("mesa", draw_mesa, {}), ("cloud_big", draw_cloud, {"big": True}),
                      ("cloud_small", draw_cloud, {"big": False}), ("sun", draw_sun, {})):
    sprite((lambda nm, fn, kw: lambda: (lambda sp: (fn(sp, **kw), sp.save())[1])(Sprite(nm, W)))(_nm, _fn, _kw))


@sprite
def windmill_tower():
    # The sails (windmill_blades) turn about the hub at (0, 2.55).
    s = Sprite("windmill_tower", W)
    body = [(-0.62, 0.0), (0.62, 0.0), (0.4, 2.45), (-0.4, 2.45)]
    shaded(s, body, "windmill.wall", [
        lambda: s.poly([(0.15, 0.0), (0.62, 0.0), (0.4, 2.45), (0.12, 2.45)], "windmill.wall.shade", ol=False),
        lambda: [s.line([(-0.6 + 0.03 * k, 0.6 * k), (0.6 - 0.03 * k, 0.6 * k)], WI, "windmill.wall.shade") for k in (1, 2, 3)]])
    roof = rounded([(-0.55, 2.4), (0.55, 2.4), (0.0, 3.1)], [0.04, 0.04, 0.08])
    shaded(s, roof, "windmill.roof", [lambda: s.poly([(0.0, 2.4), (0.55, 2.4), (0.0, 3.1)], "windmill.roof.shade", ol=False)])
    s.poly(rounded([(-0.18, 0.0), (0.18, 0.0), (0.18, 0.42)] + ell_pts(0, 0.42, 0.18, 0.18, 10, 0, 180, closed=False)[1:-1]
                   + [(-0.18, 0.42)], 0.02), "wood")
    s.line([(0.0, 0.02), (0.0, 0.56)], WI, "wood.dark")
    s.rrect(-0.13, 1.35, 0.26, 0.34, 0.12, "sky.top")
    s.line([(-0.13, 1.52), (0.13, 1.52)], WI, "outline")
    s.line([(0.0, 1.35), (0.0, 1.69)], WI, "outline")
    return s.save()


@sprite
def windmill_blades():
    s = Sprite("windmill_blades", W)
    for k in range(4):
        with s.tf(0, 0, rot=45 + 90 * k):
            shaded(s, [(0.25, 0.03), (1.5, 0.03), (1.5, 0.34), (0.35, 0.26)], "sail", [
                lambda: s.poly([(0.25, 0.03), (1.5, 0.03), (1.5, 0.12), (0.3, 0.1)], "sail.shade", ol=False),
                lambda: [s.line([(x, 0.04), (x, 0.24 + 0.07 * (x - 0.35) / 1.15)], WI, "wood.shade") for x in (0.7, 1.1)]])
            s.limb([(0.0, 0.0), (1.56, 0.0)], 0.08, "wood")
    s.circle((0, 0), 0.17, "wood.shade")
    s.circle((0, 0), 0.07, "metal", ol=WI)
    return s.save()


@sprite
def wheel():
    s = Sprite("wheel", W)
    r = 0.6
    for k in range(6):
        a = math.radians(30 * 0 + 60 * k)
        s.limb([(0, 0), (r * 0.9 * math.cos(a), r * 0.9 * math.sin(a))], 0.07, "wood")
    s.arc((0, 0), r - 0.06, 0, 360, 0.12 + 2 * W, "outline")
    s.arc((0, 0), r - 0.06, 0, 360, 0.12, "wood")
    s.arc((0, 0), r - 0.1, 0, 360, 0.03, "wood.shade")
    s.arc((0, 0), r - 0.02, 100, 160, 0.03, "wood.light")
    for k in range(6):
        a = math.radians(30 + 60 * k)
        s.circle(((r - 0.06) * math.cos(a), (r - 0.06) * math.sin(a)), 0.025, "metal", ol=False)
    s.circle((0, 0), 0.14, "wood")
    bolt(s, (0, 0), 0.06)
    return s.save()


@sprite
def platform():
    s = Sprite("platform", W)
    with s.tf(-1.0, 0.0):
        plank(s, 2.0, 0.3, knots=[(0.35, 0.1)])
    for sx in (-1, 1):
        s.rrect(sx * 0.86 - 0.09, -0.17, 0.18, 0.34, 0.04, "metal")
        s.rect(sx * 0.86 - 0.09 + 0.1, -0.15, 0.06, 0.3, "metal.shade", ol=False)
        bolt(s, (sx * 0.86, 0.0), 0.04)
    return s.save()


def ground_tile(s, kind):
    """4 units wide, tiling left to right; the walkable surface is y = 0, 1.2 deep."""
    top_c, top_shade, top_light, under, under_shade, under_light = {
        "grass": ("grass", "grass.shade", "grass.light", "soil", "soil.shade", "soil.light"),
        "sand": ("sand", "sand.shade", "sand.light", "sand.shade", "mesa.shade", "sand"),
        "snow": ("snow", "snow.shade", "white", "stone", "stone.shade", "stone.light"),
    }[kind]
    s.rect(-2, -1.2, 4, 1.2, under, ol=False)
    for (x, y, rx, ry) in ((-1.5, -0.7, 0.14, 0.08), (-0.5, -1.0, 0.1, 0.06), (0.4, -0.6, 0.16, 0.09),
                           (1.3, -0.95, 0.12, 0.07), (-1.0, -0.45, 0.07, 0.045), (1.0, -0.42, 0.08, 0.05)):
        s.ellipse((x, y), rx, ry, under_shade, ol=False)
        s.ellipse((x - rx * 0.2, y + ry * 0.3), rx * 0.5, ry * 0.4, under_light, ol=False)
    n = 8
    depth = 0.3
    edge = []
    for i in range(n):
        x0 = -2 + 4 * i / n
        edge += [(x0 + 0.5 * j / 8, -depth + 0.1 * math.sin(math.pi * j / 8) * -1) for j in range(8)]
    edge.append((2, -depth))
    band = [(2, 0.0), (-2, 0.0)] + edge
    s.poly(band, top_shade, ol=False)
    s.poly([(2, 0.0), (-2, 0.0)] + [(x, y + 0.08) for (x, y) in edge], top_c, ol=False)
    s.rect(-2, -0.09, 4, 0.04, top_light, ol=False)
    if kind == "grass":
        for x in (-1.7, -0.6, 0.5, 1.5):
            s.poly([(x - 0.08, 0.0), (x - 0.05, 0.12), (x, 0.03), (x + 0.04, 0.14), (x + 0.08, 0.0)], top_c, ol=WI)
    elif kind == "sand":
        for (x, y) in ((-1.4, -0.16), (0.2, -0.14), (1.2, -0.17)):
            s.arc((x, y - 0.15), 0.18, 60, 120, 0.03, top_shade)
    s.line([(-2, 0.0), (2, 0.0)], W, "outline")


for _k in ("grass", "sand", "snow"):
    sprite((lambda k: lambda: (lambda sp: (ground_tile(sp, k), sp.save())[1])(Sprite(f"ground_{k}", W)))(_k))


@sprite
def sky():
    s = Sprite("sky", W, bounds=[-8, -4.5, 8, 4.5])
    s.rect(-8, -4.5, 16, 9, lin((0, 4.5), (0, -4.5), "sky.top", "sky.bottom"), ol=False)
    return s.save()


BG = [-9.6, -5.4, 9.6, 5.4]


# The clouds painted into the backgrounds: (x, y, scale, big). The menus draw the background
# without them (bg_*_plain) and let cloud_big / cloud_small objects at the same places drift.
FOREST_CLOUDS = ((-2.5, 3.6, 1.2, True), (4.5, 2.9, 1.0, True), (7.6, 4.2, 0.9, False), (1.2, 4.5, 0.8, False))
DESERT_CLOUDS = ((-5.0, 3.8, 1.0, True), (1.0, 4.4, 0.8, False))


def bg_forest(s, clouds=True):
    s.rect(-9.6, -5.4, 19.2, 10.8, lin((0, 5.4), (0, -5.4), "sky.top", "sky.bottom"), ol=False)
    with s.tf(-6.8, 3.3, s=1.1):
        draw_sun(s)
    for (x, y, k, big) in (FOREST_CLOUDS if clouds else ()):
        with s.tf(x, y, s=k):
            draw_cloud(s, big)
    # Far hills, then a row of trees on a nearer hill, then the ground.
    s.poly(ell_pts(-5.0, -3.0, 7.0, 3.2, 48, 0, 180, closed=False), "leaf.far", ol=False)
    s.poly(ell_pts(5.5, -3.2, 6.5, 2.8, 48, 0, 180, closed=False), "leaf.far.shade", ol=False)
    s.poly(ell_pts(1.0, -3.6, 9.0, 2.0, 48, 0, 180, closed=False), "grass.light", ol=False)
    for (x, k) in ((-8.0, 0.8), (-5.9, 1.0), (5.6, 1.1), (7.9, 0.85), (-1.8, 0.7)):
        with s.tf(x, -3.0 + (1.0 - k) * 0.5, s=k):
            draw_tree(s)
    for (x, k) in ((-3.8, 0.8), (2.2, 0.9)):
        with s.tf(x, -3.6, s=k):
            draw_bush(s)
    with s.tf(0, -3.6, sx=4.8, sy=1.5):
        pass
    s.rect(-9.6, -5.4, 19.2, 1.75, "soil", ol=False)
    s.rect(-9.6, -3.95, 19.2, 0.35, "grass.shade", ol=False)
    s.rect(-9.6, -3.85, 19.2, 0.25, "grass", ol=False)
    s.rect(-9.6, -3.69, 19.2, 0.05, "grass.light", ol=False)
    for (x, y) in ((-7.0, -4.6), (-2.2, -5.0), (3.4, -4.5), (7.5, -4.9), (0.5, -4.3)):
        s.ellipse((x, y), 0.22, 0.12, "soil.shade", ol=False)
    s.line([(-9.6, -3.6), (9.6, -3.6)], s.olw, "outline")


def bg_desert(s, clouds=True):
    s.rect(-9.6, -5.4, 19.2, 10.8, lin((0, 5.4), (0, -5.4), "sky.desert.top", "sky.desert.bottom"), ol=False)
    with s.tf(5.8, 3.0, s=1.4):
        draw_sun(s)
    for (x, y, k, big) in (DESERT_CLOUDS if clouds else ()):
        with s.tf(x, y, s=k):
            draw_cloud(s, big)
    s.poly(ell_pts(-4.0, -3.4, 8.0, 2.0, 48, 0, 180, closed=False), "sand.light", ol=False)
    for (x, k) in ((-6.2, 1.4), (3.5, 1.0), (7.8, 1.7)):
        with s.tf(x, -3.6, s=k):
            draw_mesa(s)
    for (x, k) in ((-8.2, 1.0), (-2.5, 0.8), (1.0, 1.15), (6.0, 0.75)):
        with s.tf(x, -3.7, s=k):
            draw_cactus(s)
    with s.tf(-4.5, -3.7, s=0.9):
        draw_rock(s)
    s.rect(-9.6, -5.4, 19.2, 1.8, "sand", ol=False)
    s.rect(-9.6, -5.4, 19.2, 0.6, "sand.shade", ol=False)
    s.rect(-9.6, -3.75, 19.2, 0.1, "sand.light", ol=False)
    for (x, y) in ((-6.5, -4.4), (-1.0, -4.2), (4.5, -4.5)):
        s.arc((x, y - 0.6), 0.8, 65, 115, 0.06, "sand.shade")
    s.line([(-9.6, -3.6), (9.6, -3.6)], s.olw, "outline")


def bg_snow(s):
    s.rect(-9.6, -5.4, 19.2, 10.8, lin((0, 5.4), (0, -5.4), "sky.snow.top", "sky.snow.bottom"), ol=False)
    for (x, y, k, big) in ((-6.0, 3.6, 1.2, True), (2.0, 4.1, 1.0, True), (7.0, 3.2, 0.8, False)):
        with s.tf(x, y, s=k):
            draw_cloud(s, big)
    # Far mountains with snowy peaks.
    for (x, w, h) in ((-5.5, 4.6, 5.2), (0.5, 4.0, 4.2), (6.5, 5.0, 5.6)):
        s.poly([(x - w, -3.0), (x + w, -3.0), (x, -3.0 + h)], "hill.far", ol=False)
        s.poly([(x + w * 0.0, -3.0), (x + w, -3.0), (x, -3.0 + h)], "hill.far.shade", ol=False)
        cap = [(x, -3.0 + h), (x + w * 0.3, -3.0 + h * 0.7), (x + w * 0.12, -3.0 + h * 0.74), (x, -3.0 + h * 0.66),
               (x - w * 0.14, -3.0 + h * 0.73), (x - w * 0.3, -3.0 + h * 0.7)]
        s.poly(cap, "snow", ol=False)
    for (x, w, h) in ((-6.5, 3.0, 1.8), (3.5, 3.6, 1.6), (8.8, 2.0, 1.3)):
        with s.tf(x, -3.7):
            draw_snowy_hill(s, w, h)
    for (x, k) in ((-8.5, 1.0), (-3.2, 0.8), (1.0, 1.1), (6.2, 0.9)):
        with s.tf(x, -3.7, s=k):
            draw_pine(s)
    s.rect(-9.6, -5.4, 19.2, 1.8, "snow", ol=False)
    s.rect(-9.6, -5.4, 19.2, 0.7, "snow.shade", ol=False)
    for (x, y) in ((-5.5, -4.4), (0.0, -4.1), (5.5, -4.5)):
        s.ellipse((x, y), 0.9, 0.1, "snow.shade", ol=False)
    s.line([(-9.6, -3.6), (9.6, -3.6)], s.olw, "outline")


for _w, _fn in (("forest", bg_forest), ("desert", bg_desert), ("snow", bg_snow)):
    def _bg(w=_w, fn=_fn):
        s = Sprite(f"bg_{w}", 0.05, bounds=BG, round_as_polygons=40)
        s.clip = BG
        fn(s)
        return s.save()

    def _card(w=_w, fn=_fn):
        # A world card of the Slingshot menu: the world's picture framed, with room below it
        # for the star total the menu writes there.
        s = Sprite(f"card_{w}", 0.05, bounds=[-1.5, -1.1, 1.5, 1.1], round_as_polygons=24)
        o = s.olw / 2
        s.rrect(-1.5 + o, -1.1 + o, 3 - 2 * o, 2.2 - 2 * o, 0.22, "ui.panel.edge.shade")
        s.rrect(-1.5 + o + 0.02, -1.1 + o + 0.07, 3 - 2 * o - 0.04, 2.2 - 2 * o - 0.09, 0.2, "ui.panel.edge", ol=False)
        s.rrect(-1.36, -0.96, 2.72, 0.36, 0.1, "ui.panel", ol=0.03)
        s.clip = [-1.36, -0.56, 1.36, 0.94]
        with s.tf(0, 0.19, s=2.72 / 19.2, sy=1.5 / 10.8 / (2.72 / 19.2)):
            s.olw = 0.014
            s.min_line = 0.012
            fn(s)
        s.min_line = 0.0
        s.olw = 0.05
        s.clip = None
        s.rrect(-1.36, -0.56, 2.72, 1.5, 0.06, "white/00", ol=0.03)
        return s.save()
    sprite(_bg)
    sprite(_card)


for _w, _fn in (("forest", bg_forest), ("desert", bg_desert)):
    def _plain(w=_w, fn=_fn):
        # The background without its clouds, for screens whose clouds drift over it.
        s = Sprite(f"bg_{w}_plain", 0.05, bounds=BG, round_as_polygons=40)
        s.clip = BG
        fn(s, clouds=False)
        return s.save()
    sprite(_plain)

# =============================================================================================
# Slingshot Forest backdrop: the layers that scroll behind a Slingshot level at their own pace
# (ParallaxScroll), each a backdrop that fills the view (the renderer repeats it mirrored to the
# sides), and the level's ground strip. Pivots: the sky's centre; the ground line (y = 0) of the
# hills, the trees and the ground.

FOREST_SKY = [-18.0, -7.0, 18.0, 7.0]
FOREST_HILLS = [-12.0, -3.0, 12.0, 4.2]
FOREST_TREES = [-10.0, -1.5, 10.0, 4.2]
FOREST_GROUND = [-3.08, -4.0, 3.08, 0.2]


def near_bank_y(x):
    # The top of the near parallax layers' bank (forest, desert, snow), x from -10 to 10.
    return 0.35 + 0.25 * math.sin((x + 10) * math.pi / 5)


def profile(y_of, x0, x1, step=0.25):
    # Points (x, y_of(x)) from x0 to x1 every `step`, both ends included.
    n = round((x1 - x0) / step)
    return [(x, y_of(x)) for x in [x0 + step * i for i in range(n + 1)]]


def ridge(y_of, x0=-12.0, x1=12.0, base=-3.0):
    # A filled ridge of a parallax layer: the profile of y_of closed down to `base`.
    return [(x0, base)] + profile(y_of, x0, x1) + [(x1, base)]


@sprite
def forest_sky():
    # Wider than any view of a level (21:9 at the level camera's size is about 30 units), so the
    # sun shows once; it moves with the camera.
    s = Sprite("forest_sky", 0.05, bounds=FOREST_SKY, round_as_polygons=40)
    s.clip = FOREST_SKY
    s.rect(-18, -7, 36, 14, lin((0, 7), (0, -7), "sky.top", "sky.bottom"), ol=False)
    with s.tf(-9.5, 4.3, s=1.1):
        draw_sun(s)
    for (x, y, k, big) in ((-4.0, 4.9, 1.1, True), (2.5, 3.8, 0.9, True), (7.5, 5.3, 0.8, False),
                           (12.5, 4.2, 1.0, True), (-14.5, 2.6, 0.8, False), (16.0, 5.6, 0.7, False)):
        with s.tf(x, y, s=k):
            draw_cloud(s, big)
    return s.save()


@sprite
def forest_hills_far():
    # Soft rolling hills with a fringe of distant round trees, no outlines (far away).
    s = Sprite("forest_hills_far", 0.05, bounds=FOREST_HILLS, round_as_polygons=40)
    s.clip = FOREST_HILLS
    back = ridge(lambda x: 1.6 + 0.9 * math.sin((x + 12) * math.pi / 8) + 0.5 * math.sin((x + 12) * math.pi / 3))
    s.poly(back, "leaf.far.shade", ol=False)
    for (x, y, r) in ((-10.5, 2.5, 0.45), (-9.8, 2.7, 0.5), (-6.2, 1.5, 0.4), (-1.5, 2.3, 0.5),
                      (-0.8, 2.5, 0.42), (3.8, 1.4, 0.45), (8.4, 2.5, 0.5), (9.2, 2.3, 0.4)):
        s.circle((x, y), r, "leaf.far.shade", ol=False)
        s.circle((x - r * 0.25, y + r * 0.25), r * 0.55, "leaf.far", ol=False)
    front = ridge(lambda x: 0.6 + 0.7 * math.sin((x + 12) * math.pi / 6 + 1.0))
    s.poly(front, "leaf.far", ol=False)
    for (x, y) in ((-7.5, 0.9), (1.5, 0.4), (6.8, 1.1)):
        s.ellipse((x, y), 1.2, 0.18, "grass.light/55", ol=False)
    return s.save()


@sprite
def forest_trees_near():
    # A nearer grassy bank with trees and bushes, drawn like the scenery pieces (outlined).
    s = Sprite("forest_trees_near", W, bounds=FOREST_TREES, round_as_polygons=24)
    s.clip = FOREST_TREES
    bank_y = near_bank_y
    bank = ridge(bank_y, -10.0, 10.0, -1.5)
    s.poly(bank, "grass.light", ol=False)
    s.line(profile(bank_y, -10.0, 10.0), WI, "grass.shade")
    for (x, k) in ((-8.6, 0.9), (-5.3, 1.1), (-1.4, 0.8), (2.4, 1.0), (6.3, 0.85), (8.9, 1.05)):
        with s.tf(x, bank_y(x) - 0.05, s=k):
            draw_tree(s)
    for (x, k) in ((-7.0, 0.8), (-3.2, 1.0), (0.6, 0.9), (4.5, 0.75), (7.7, 0.9)):
        with s.tf(x, bank_y(x) - 0.04, s=k):
            draw_bush(s)
    return s.save()


@sprite
def forest_ground():
    # 6 units of the level's ground, tiling left to right: grass on top, soil 4 units deep (the
    # view of a level reaches about 2 units below the ground line).
    s = Sprite("forest_ground", W, bounds=FOREST_GROUND)
    s.clip = FOREST_GROUND
    # Drawn 0.06 past each end of its 6 units, under the next tile, so no seam shows between two.
    s.rect(-3.06, -4, 6.12, 4, "soil", ol=False)
    for (x, y, rx, ry) in ((-2.3, -0.9, 0.16, 0.09), (-1.0, -1.6, 0.12, 0.07), (0.3, -0.8, 0.18, 0.1),
                           (1.6, -1.4, 0.13, 0.08), (2.5, -2.4, 0.15, 0.08), (-1.9, -2.8, 0.17, 0.09),
                           (0.9, -3.1, 0.14, 0.08), (-0.4, -2.2, 0.1, 0.06)):
        s.ellipse((x, y), rx, ry, "soil.shade", ol=False)
        s.ellipse((x - rx * 0.2, y + ry * 0.3), rx * 0.5, ry * 0.4, "soil.light", ol=False)
    edge = [(-3.125 + 0.125 * j, -0.32 - 0.1 * math.sin(math.pi * ((j + 5) % 6) / 6)) for j in range(51)]
    s.poly([(3.125, 0.0), (-3.125, 0.0)] + edge, "grass.shade", ol=False)
    s.poly([(3.125, 0.0), (-3.125, 0.0)] + [(x, y + 0.09) for (x, y) in edge], "grass", ol=False)
    s.rect(-3.06, -0.09, 6.12, 0.04, "grass.light", ol=False)
    for x in (-2.6, -1.4, -0.3, 0.9, 2.1):
        s.poly([(x - 0.08, 0.0), (x - 0.05, 0.12), (x, 0.03), (x + 0.04, 0.14), (x + 0.08, 0.0)], "grass", ol=WI)
    s.line([(-3.08, 0.0), (3.08, 0.0)], W, "outline")
    return s.save()


# =============================================================================================
# Slingshot Desert and Snow backdrops: the same layers, sizes and pivots as the Forest's, so a
# level changes world by changing its backdrop and ground templates.


def ground_strip(s, top, top_shade, top_light, under, under_shade, under_light):
    """6 units of a level's ground like forest_ground: a top band over 4 units of fill."""
    s.rect(-3.06, -4, 6.12, 4, under, ol=False)
    for (x, y, rx, ry) in ((-2.3, -0.9, 0.16, 0.09), (-1.0, -1.6, 0.12, 0.07), (0.3, -0.8, 0.18, 0.1),
                           (1.6, -1.4, 0.13, 0.08), (2.5, -2.4, 0.15, 0.08), (-1.9, -2.8, 0.17, 0.09),
                           (0.9, -3.1, 0.14, 0.08), (-0.4, -2.2, 0.1, 0.06)):
        s.ellipse((x, y), rx, ry, under_shade, ol=False)
        s.ellipse((x - rx * 0.2, y + ry * 0.3), rx * 0.5, ry * 0.4, under_light, ol=False)
    edge = [(-3.125 + 0.125 * j, -0.32 - 0.1 * math.sin(math.pi * ((j + 5) % 6) / 6)) for j in range(51)]
    s.poly([(3.125, 0.0), (-3.125, 0.0)] + edge, top_shade, ol=False)
    s.poly([(3.125, 0.0), (-3.125, 0.0)] + [(x, y + 0.09) for (x, y) in edge], top, ol=False)
    s.rect(-3.06, -0.09, 6.12, 0.04, top_light, ol=False)


@sprite
def desert_sky():
    # The warm desert sky: a big low sun and a few thin clouds.
    s = Sprite("desert_sky", 0.05, bounds=FOREST_SKY, round_as_polygons=40)
    s.clip = FOREST_SKY
    s.rect(-18, -7, 36, 14, lin((0, 7), (0, -7), "sky.desert.top", "sky.desert.bottom"), ol=False)
    with s.tf(9.0, 3.8, s=1.4):
        draw_sun(s)
    for (x, y, k, big) in ((-6.5, 4.8, 1.0, True), (1.5, 5.4, 0.8, False), (-14.0, 3.4, 0.8, False),
                           (15.5, 5.5, 0.7, False)):
        with s.tf(x, y, s=k):
            draw_cloud(s, big)
    return s.save()


@sprite
def desert_dunes_far():
    # Far dunes and flat-topped buttes, no outlines (far away).
    s = Sprite("desert_dunes_far", 0.05, bounds=FOREST_HILLS, round_as_polygons=40)
    s.clip = FOREST_HILLS
    for (x, w, h) in ((-8.5, 1.8, 2.6), (2.8, 1.4, 2.2), (9.5, 2.0, 2.9)):
        s.poly(rounded([(x - w, -3.0), (x - w * 0.6, h), (x + w * 0.55, h), (x + w, -3.0)], 0.1), "mesa", ol=False)
        s.poly([(x + w * 0.15, -3.0), (x + w * 0.2, h - 0.05), (x + w * 0.55, h - 0.05), (x + w, -3.0)], "mesa.shade", ol=False)
        s.rect(x - w * 0.7, h * 0.45, w * 1.4, 0.12, "mesa.shade/99", ol=False)
    back = ridge(lambda x: 1.2 + 0.7 * math.sin((x + 12) * math.pi / 7) + 0.35 * math.sin((x + 12) * math.pi / 2.6))
    s.poly(back, "sand.shade", ol=False)
    front = ridge(lambda x: 0.5 + 0.6 * math.sin((x + 12) * math.pi / 6 + 1.0))
    s.poly(front, "sand.light", ol=False)
    for (x, y) in ((-7.5, 0.7), (1.5, 0.2), (6.8, 0.9)):
        s.ellipse((x, y), 1.2, 0.14, "sand/88", ol=False)
    return s.save()


@sprite
def desert_near():
    # A nearer sandy bank with mesas, cacti and rocks, drawn like the scenery pieces (outlined).
    s = Sprite("desert_near", W, bounds=FOREST_TREES, round_as_polygons=24)
    s.clip = FOREST_TREES
    bank_y = near_bank_y
    for (x, k) in ((-6.8, 1.2), (4.6, 1.5)):
        with s.tf(x, bank_y(x) - 0.1, s=k):
            draw_mesa(s)
    bank = ridge(bank_y, -10.0, 10.0, -1.5)
    s.poly(bank, "sand.light", ol=False)
    s.line(profile(bank_y, -10.0, 10.0), WI, "sand.shade")
    for (x, k) in ((-8.8, 1.0), (-3.6, 1.2), (0.4, 0.85), (2.6, 1.1), (7.8, 0.95)):
        with s.tf(x, bank_y(x) - 0.05, s=k):
            draw_cactus(s)
    for (x, k) in ((-5.2, 0.8), (-1.4, 0.6), (6.3, 0.9), (9.2, 0.6)):
        with s.tf(x, bank_y(x) - 0.04, s=k):
            draw_rock(s)
    return s.save()


@sprite
def desert_ground():
    # The desert level's ground, tiling like forest_ground: sand on top of deeper, darker sand.
    s = Sprite("desert_ground", W, bounds=FOREST_GROUND)
    s.clip = FOREST_GROUND
    ground_strip(s, "sand", "sand.shade", "sand.light", "sand.shade", "mesa.shade", "sand")
    for (x, y) in ((-2.2, -0.16), (-0.4, -0.14), (1.6, -0.17)):
        s.arc((x, y - 0.15), 0.22, 60, 120, 0.03, "sand.shade")
    for (x, y) in ((-2.7, -0.2), (0.6, -0.22), (2.6, -0.18)):
        s.circle((x, y), 0.05, "mesa.shade", ol=False)
    s.line([(-3.08, 0.0), (3.08, 0.0)], W, "outline")
    return s.save()


@sprite
def snow_sky():
    # The cold snow sky: pale, with a weak sun low on the left and soft clouds.
    s = Sprite("snow_sky", 0.05, bounds=FOREST_SKY, round_as_polygons=40)
    s.clip = FOREST_SKY
    s.rect(-18, -7, 36, 14, lin((0, 7), (0, -7), "sky.snow.top", "sky.snow.bottom"), ol=False)
    for (x, y, k, big) in ((-9.0, 4.4, 1.2, True), (-2.0, 5.2, 0.9, False), (3.5, 4.0, 1.1, True),
                           (10.0, 5.0, 1.0, True), (-15.0, 3.0, 0.8, False), (15.5, 3.4, 0.8, False)):
        with s.tf(x, y, s=k):
            draw_cloud(s, big)
    return s.save()


@sprite
def snow_hills_far():
    # Far mountains with snowy peaks over rolling snowy hills, no outlines (far away).
    s = Sprite("snow_hills_far", 0.05, bounds=FOREST_HILLS, round_as_polygons=40)
    s.clip = FOREST_HILLS
    for (x, w, h) in ((-8.0, 4.0, 4.0), (-0.5, 3.6, 3.4), (7.5, 4.4, 4.1)):
        s.poly([(x - w, -3.0), (x + w, -3.0), (x, -3.0 + h + 3.0)], "hill.far", ol=False)
        s.poly([(x, -3.0), (x + w, -3.0), (x, -3.0 + h + 3.0)], "hill.far.shade", ol=False)
        top = h
        cap = [(x, top), (x + w * 0.25, top - 1.0), (x + w * 0.1, top - 0.85), (x, top - 1.05),
               (x - w * 0.12, top - 0.88), (x - w * 0.25, top - 1.0)]
        s.poly(cap, "snow", ol=False)
    front = ridge(lambda x: 0.6 + 0.6 * math.sin((x + 12) * math.pi / 6 + 1.0))
    s.poly(front, "snow.shade", ol=False)
    s.poly([(x, y - 0.35) for (x, y) in front[1:-1]] + [(12.0, -3.0), (-12.0, -3.0)], "snow", ol=False)
    for (x, y) in ((-7.5, 0.5), (1.5, 0.0), (6.8, 0.7)):
        s.ellipse((x, y), 1.2, 0.14, "snow.shade/88", ol=False)
    return s.save()


@sprite
def snow_pines_near():
    # A nearer snowy bank with snowy pines and drifts, drawn like the scenery pieces (outlined).
    s = Sprite("snow_pines_near", W, bounds=FOREST_TREES, round_as_polygons=24)
    s.clip = FOREST_TREES
    bank_y = near_bank_y
    for (x, w, h) in ((-5.0, 1.6, 1.0), (6.0, 1.9, 1.1)):
        with s.tf(x, bank_y(x) - 0.1):
            draw_snowy_hill(s, w, h)
    bank = ridge(bank_y, -10.0, 10.0, -1.5)
    s.poly(bank, "snow", ol=False)
    s.line(profile(bank_y, -10.0, 10.0), WI, "snow.shade")
    for (x, k) in ((-8.6, 1.2), (-7.4, 0.9), (-3.0, 1.3), (-1.2, 0.9), (2.4, 1.2), (3.5, 0.85), (8.4, 1.25)):
        with s.tf(x, bank_y(x) - 0.05, s=k):
            draw_pine(s)
    return s.save()


@sprite
def snow_ground():
    # The snow level's ground, tiling like forest_ground: a snow top over frozen stone.
    s = Sprite("snow_ground", W, bounds=FOREST_GROUND)
    s.clip = FOREST_GROUND
    ground_strip(s, "snow", "snow.shade", "white", "stone", "stone.shade", "stone.light")
    for (x, y) in ((-2.0, -0.2), (0.5, -0.24), (2.3, -0.19)):
        s.ellipse((x, y), 0.4, 0.05, "ice", ol=False)
    s.line([(-3.08, 0.0), (3.08, 0.0)], W, "outline")
    return s.save()


@sprite
def snow_lake_ice():
    # The frozen edge of the Snow pond: a shelf of ice reaching 0.7 out over the water from the
    # bank (pivot: the bank's edge on the ground line; mirror it for the other bank).
    s = Sprite("snow_lake_ice", W, round_as_polygons=24)
    shelf = rounded([(-0.05, 0.04), (0.6, 0.04), (0.72, -0.06), (0.6, -0.2), (0.3, -0.16), (-0.05, -0.26)], 0.04)
    shaded(s, shelf, "ice", [lambda: s.poly([(-0.05, -0.12), (0.64, -0.12), (0.6, -0.2), (0.3, -0.16), (-0.05, -0.26)],
                                            "ice.shade", ol=False)])
    s.poly(rounded([(-0.05, 0.1), (0.42, 0.1), (0.52, 0.02), (-0.05, 0.0)], 0.03), "snow", ol=WI)
    s.line([(0.32, -0.04), (0.46, -0.1)], WI, "white")
    return s.save()


@sprite
def desert_oasis_reeds():
    # A tuft of reeds on the oasis bank (pivot at its foot), about 0.9 tall.
    s = Sprite("desert_oasis_reeds", W, round_as_polygons=16)
    for (x, lean, h) in ((-0.3, -0.3, 0.6), (0.28, 0.32, 0.66), (-0.1, -0.08, 0.9), (0.1, 0.12, 0.78)):
        blade = rounded([(x - 0.1, 0.0), (x + 0.1, 0.0), (x + lean, h)], [0.03, 0.03, 0.03])
        shaded(s, blade, "cactus", [lambda x=x, lean=lean, h=h: s.poly([(x, 0.0), (x + 0.1, 0.0), (x + lean, h)], "cactus.shade", ol=False)])
    with s.tf(-0.16, 0.78):
        s.rrect(-0.05, -0.12, 0.1, 0.24, 0.05, "trunk")
    return s.save()


# =============================================================================================
# Gibbet gadgets: the cannon and the 36 frames of its blast (the teleport and the trigger button
# are with the Gibbet props above).

@sprite
def cannon():
    s = Sprite("cannon", W)
    # An iron barrel on a wooden carriage; the mouth is at (0.62, 0.3), it fires along +x.
    # Pivot: between the wheels on the ground.
    shaded(s, rrect_pts(-0.45, 0.0, 0.8, 0.22, 0.05), "wood",
           [lambda: s.rect(-0.43, 0.0, 0.76, 0.07, "wood.shade", ol=False)])
    barrel = [(-0.42, 0.16), (-0.42, 0.44), (0.56, 0.4), (0.56, 0.2)]
    shaded(s, rounded(barrel, 0.06), "metal.shade",
           [lambda: s.poly(rounded([(-0.36, 0.34), (0.5, 0.33), (0.5, 0.37), (-0.36, 0.39)], 0.02),
                           "metal", ol=False)])
    shaded(s, rrect_pts(0.52, 0.16, 0.1, 0.28, 0.04), "metal.shade")
    s.circle((-0.46, 0.3), 0.07, "metal.shade")
    for x in (-0.22, 0.18):
        s.circle((x, 0.1), 0.12, "wood")
        s.circle((x, 0.1), 0.035, "metal", ol=WI)
    return s.save()


@sprite
def teleport_glow():
    # The teleport's second idle frame: the swirl turned on and the sparkles moved.
    s = Sprite("teleport_glow", W)
    s.ellipse((0, 0), 0.25, 0.45, "teleport")
    s.ellipse((0, 0), 0.2, 0.38, "teleport.light", ol=False)
    s.ellipse((0, 0), 0.15, 0.31, "teleport.shade", ol=False)
    s.ellipse((0, 0), 0.095, 0.24, "teleport.core", ol=False)
    for k in range(3):
        s.arc((0, 0.0), 0.1 + 0.035 * k, 100 + 120 * k, 190 + 120 * k, 0.022, "white/cc")
    for (x, y, r) in ((-0.29, 0.3, 0.04), (0.31, -0.2, 0.05), (-0.25, -0.39, 0.03)):
        s.poly(star_pts(x, y, r, r * 0.4, 4, 90), "white")
    return s.save()


@sprite
def teleport_flash():
    # The moment the bow goes through: the mouth blazes open in a ring of sparkles.
    s = Sprite("teleport_flash", W)
    s.ellipse((0, 0), 0.27, 0.47, "teleport.light")
    s.ellipse((0, 0), 0.2, 0.38, "white", ol=False)
    s.ellipse((0, 0), 0.11, 0.24, "teleport.light", ol=False)
    for i in range(8):
        a = math.radians(22.5 + 45 * i)
        x, y = math.cos(a) * 0.36, math.sin(a) * 0.56
        s.poly(star_pts(x, y, 0.06, 0.024, 4, 90), "white", ol=WI)
    return s.save()


@sprite
def teleport_used():
    # A spent teleport: the mouth closed to a dim slit, no sparkles.
    s = Sprite("teleport_used", W)
    s.ellipse((0, 0), 0.25, 0.45, "teleport.shade")
    s.ellipse((0, 0), 0.17, 0.35, "teleport.core", ol=False)
    s.ellipse((0, 0), 0.04, 0.25, "teleport.shade", ol=False)
    return s.save()


BLAST_FRAMES = 36


def draw_blast_frame(s, k):
    """Frame k of 36: a flash that swells into a fireball, which burns down into smoke that
    rises, spreads and fades."""
    t = k / (BLAST_FRAMES - 1)
    def burst(r, spikes=16, inner=0.62):
        return [(math.cos(math.radians(a + 7 * k)) * r * (1.0 if i % 2 == 0 else inner),
                 math.sin(math.radians(a + 7 * k)) * r * (1.0 if i % 2 == 0 else inner))
                for i, a in enumerate(range(0, 360, 360 // spikes))]
    if k < 6:  # the flash
        r = 0.18 + 0.09 * k
        s.poly(rounded(burst(r), 0.02), "blast.hot")
        s.poly(rounded(burst(r * 0.7, inner=0.7), 0.02), "blast", ol=False)
        s.circle((0, 0), r * 0.38, "white", ol=False)
        return
    if k >= 12:  # the smoke, rising and spreading, drawn under what is left of the fire
        u = (k - 12) / 23
        rise = 0.5 * u
        size = 0.9 + 1.1 * min(1.0, (k - 12) / 14)
        # It billows out until frame 26, then thins away into small wisps.
        thin = 1.0 if k < 26 else 1.0 - 0.7 * (k - 25) / 10
        base = [(-0.3, 0.05, 0.24), (0.3, 0.0, 0.22), (0.0, 0.2, 0.28), (-0.15, -0.12, 0.22),
                (0.17, -0.12, 0.2)]
        puffs = [(x * size, y * size + rise, r * size * thin) for (x, y, r) in base]
        s.blob(puffs, "smoke")
        for (x, y, r) in puffs:
            s.circle((x + r * 0.12, y - r * 0.3), r * 0.55, "smoke.shade", ol=False)
    if k < 26:  # the fireball, swelling then burning down
        r = 0.7 + 0.25 * min(1.0, (k - 6) / 6) if k < 12 else 0.95 * (1 - (k - 12) / 14) + 0.05
        s.poly(rounded(burst(r, inner=0.7), 0.03), "blast.hot")
        s.poly(rounded(burst(r * 0.66, inner=0.72), 0.03), "blast", ol=False)
        if k < 16:
            s.circle((0, 0), r * 0.28 * (1 - (k - 6) / 12), "white", ol=False)
    if 12 <= k < 30:  # sparks flying out
        d = 0.6 + 0.04 * (k - 12)
        for i in range(6):
            ang = math.radians(30 + 60 * i + 3 * k)
            r = 0.05 * (1 - (k - 12) / 18) + 0.02
            s.poly(star_pts(math.cos(ang) * d, math.sin(ang) * d, r, r * 0.45, 4, 90), "gold.light", ol=WI)


for _k in range(BLAST_FRAMES):
    def _blast_frame(k=_k):
        s = Sprite(f"cannon_blast_{k + 1:02d}", W)
        draw_blast_frame(s, k)
        return s.save()
    sprite(_blast_frame)


# ---- scenery first used on Gibbet levels 17 to 24 ----


# ---- scenery first used on Gibbet levels 25 to 32 ----


# ---- scenery first used on Gibbet levels 33 to 40 ----


# ---- scenery first used on Gibbet levels 41 to 48 ----


@sprite
def hoop():
    # A gold hoop on a short stem, seen from the side: an arrow flown through it sets off what
    # the level hides. About 0.3 wide and 1 tall around its centre, the size of the trigger.
    s = Sprite("hoop", W)
    ring = ell_pts(0, 0, 0.15, 0.48, 40)
    s.line(ring, 0.1, "outline", closed=True)
    s.line(ring, 0.06, "gold", closed=True)
    s.line(ell_pts(0, 0, 0.15, 0.48, 20, 100, 250, closed=False), 0.025, "gold.light")
    s.line(ell_pts(0, 0, 0.15, 0.48, 20, -70, 60, closed=False), 0.025, "gold.shade")
    shaded(s, rrect_pts(-0.05, -0.72, 0.1, 0.24, 0.03), "wood")
    for (x, y, r) in ((0.24, 0.42, 0.05), (-0.24, -0.3, 0.04)):
        s.poly(star_pts(x, y, r, r * 0.4, 4, 90), "white")
    return s.save()


# ---- scenery first used on Gibbet levels 49 to 56 ----


# ---- scenery first used on Gibbet levels 57 to 65 ----


# ---- scenery first used on Gibbet levels 66 to 74 ----


# ---- the Slingshot level's tutorial pictures and build-up effect ----

TUT = [-1.0, -0.75, 1.0, 0.75]  # 4:3 pictures on the tutorial pages


def arrow_glyph(s, p0, p1, w=0.07, col="white", head=0.13):
    """A thick arrow from p0 to p1 with a round-cornered head, outlined."""
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    L = math.hypot(dx, dy)
    ux, uy = dx / L, dy / L
    nx, ny = -uy, ux
    base = (p1[0] - ux * head, p1[1] - uy * head)
    s.limb([p0, base], w, col)
    tri = [p1, (base[0] + nx * head * 0.75, base[1] + ny * head * 0.75),
           (base[0] - nx * head * 0.75, base[1] - ny * head * 0.75)]
    s.poly(rounded(tri, 0.02), col)


@sprite
def tutorial_drag():
    # Page one of the Slingshot tutorial: a hand pulls the ball back in the slingshot's pouch;
    # the arrow shows the pull, the dots the flight after letting go.
    s = Sprite("tutorial_drag", 0.04, bounds=TUT)
    with s.tf(0.42, -0.72, s=0.95):
        sling_handle(s)
        sling_arm(s, -1)
        sling_node(s)
    ball_c, ball_r = (-0.3, 0.02), 0.16
    tips = [(0.42 + x * 0.95, -0.72 + y * 0.95) for (x, y) in SLING_TIPS]
    s.limb([tips[0], (ball_c[0] + 0.08, ball_c[1] + 0.04)], 0.05, "band")
    shaded(s, ell_pts(ball_c[0], ball_c[1], ball_r, ball_r, 28), "ball",
           [lambda: s.poly(ell_pts(ball_c[0] + 0.03, ball_c[1] - 0.03, ball_r * 0.8, ball_r * 0.7, 20), "ball.shade", ol=False),
            lambda: s.circle((ball_c[0] - 0.05, ball_c[1] + 0.05), 0.03, "ball.light", ol=False)])
    s.limb([tips[1], (ball_c[0] + 0.1, ball_c[1] - 0.02)], 0.05, "band")
    with s.tf(0.42, -0.72, s=0.95):
        sling_arm(s, 1)
        sling_node(s)
    for k in range(6):
        t = (k + 1) / 7.0
        x = -0.1 + t * 1.0
        y = 0.12 + 0.5 * math.sin(t * math.pi) + 0.05
        s.circle((x, y), 0.035 - 0.002 * k, "white", ol=0.02)
    arrow_glyph(s, (-0.52, -0.08), (-0.92, -0.3), col="ui.button.orange")
    # The fingertip (-0.097, 0.405 of the glyph) rests on the ball's lower right.
    with s.tf(ball_c[0] + 0.16, ball_c[1] - 0.37, s=0.62):
        hand_glyph(s)
    return s.save()


@sprite
def tutorial_pinch():
    # Page two: two fingers spread to zoom in (a pinch zooms out); on a desktop the mouse wheel.
    s = Sprite("tutorial_pinch", 0.04, bounds=TUT)
    with s.tf(-0.68, -0.3, s=0.62, rot=-25):
        hand_glyph(s)
    with s.tf(-0.16, -0.3, s=0.62, sx=-1, rot=25):
        hand_glyph(s)
    arrow_glyph(s, (-0.48, 0.24), (-0.74, 0.5), col="ui.button.blue")
    arrow_glyph(s, (-0.36, 0.24), (-0.1, 0.5), col="ui.button.blue")
    # The mouse, its wheel and the wheel's two ways.
    body = rrect_pts(0.38, -0.55, 0.42, 0.7, 0.2)
    shaded(s, body, "white", [lambda: s.rect(0.4, -0.55, 0.38, 0.14, "ui.field.shade", ol=False)])
    s.line([(0.59, 0.15), (0.59, -0.1)], 0.025, "outline")
    s.rrect(0.555, -0.06, 0.07, 0.16, 0.035, "ui.button.orange")
    arrow_glyph(s, (0.88, -0.02), (0.88, 0.32), w=0.06, col="ui.button.orange", head=0.11)
    arrow_glyph(s, (0.88, -0.14), (0.88, -0.48), w=0.06, col="ui.button.orange", head=0.11)
    return s.save()


def round_button_with(s, tone, glyph):
    """A round candy button (as button_round_*) with an icon glyph drawn on its face."""
    o = s.olw / 2
    s.circle((0, 0), 0.5 - o, f"{tone}.shade")
    s.circle((0, 0.05), 0.5 - o - 0.06, tone, ol=False)
    s.arc((0, 0.05), 0.31, 105, 160, 0.07, f"{tone}.light")
    with s.tf(0.0, 0.03, s=0.7):
        glyph(s)


@sprite
def button_tutorial_next():
    # The Slingshot tutorial's done button on its first page: on to the next page.
    s = Sprite("button_tutorial_next", 0.06, bounds=UNIT)
    round_button_with(s, "ui.button.blue", lambda s: fat_arrow(s, 1))
    return s.save()


@sprite
def button_tutorial_done():
    # The same button on the last page: done, play.
    s = Sprite("button_tutorial_done", 0.06, bounds=UNIT)
    round_button_with(s, "ui.button", lambda s: glyph_line(s, [(-0.26, 0.0), (-0.07, -0.2), (0.27, 0.22)], 0.13))
    return s.save()


@sprite
def buildup_sparkle():
    # The puff of a piece appearing as a Slingshot level builds itself: a little cloud and gold
    # sparkles around it (world units, about a block's size).
    s = Sprite("buildup_sparkle", W)
    c = [(-0.16, -0.04, 0.13), (0.0, 0.06, 0.17), (0.16, -0.03, 0.13), (0.03, -0.11, 0.12)]
    s.blob(c, "smoke")
    for (x, y, r) in c[:3]:
        s.circle((x + r * 0.1, y - r * 0.35), r * 0.5, "smoke.shade", ol=False)
    s.blob([(x, y + 0.02, r * 0.72) for (x, y, r) in c], "smoke", ol=False)
    for (x, y, r) in ((-0.34, 0.2, 0.07), (0.33, 0.24, 0.06), (0.36, -0.2, 0.05), (-0.3, -0.22, 0.045), (0.02, 0.36, 0.05)):
        s.poly(star_pts(x, y, r, r * 0.42, 4, 90), "gold.light", ol=WI)
    return s.save()


def main(argv):
    if len(argv) > 1:
        sys.exit(__doc__)
    for fn in MAKERS:
        fn()
    print(f"wrote {len(MAKERS)} sprites")


if __name__ == "__main__":
    main(sys.argv)
