#!/usr/bin/env python3
"""Writes Dustline's models (glTF 2.0 binary) and textures (PNG) from the procedural
descriptions below. Standard library only. Run from anywhere:

    tools/artgen/artgen.py            # writes into assets/models and assets/textures

Models use the game's axes: x right, y up, z forward (the truck's nose points at +z),
metres. A truck stands with its tyres on y = -rideHeight, where the physics body's
origin rests. Materials are named; the game binds "body" and "rim" to a truck's paint
and keeps the colours of the others.
"""

import json
import math
import os
import random
import struct
import sys
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
RIDE_HEIGHT = 0.62  # vehicle::TruckShape::rideHeight
WHEEL_RADIUS = 0.5  # vehicle::TruckShape::wheelRadius
WHEEL_X, WHEEL_Z = 1.0, 1.7

# ---------------------------------------------------------------- geometry


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    n = math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]) or 1.0
    return (a[0] / n, a[1] / n, a[2] / n)


class Part:
    """Triangles of one material: flat-shaded polygons with planar texture coordinates."""

    def __init__(self):
        self.pos, self.nrm, self.uv, self.idx = [], [], [], []

    def poly(self, pts, uv_scale=1.0, uvs=None, normal=None):
        # Newell's normal: robust for any planar polygon
        n = [0.0, 0.0, 0.0]
        for i, p in enumerate(pts):
            q = pts[(i + 1) % len(pts)]
            n[0] += (p[1] - q[1]) * (p[2] + q[2])
            n[1] += (p[2] - q[2]) * (p[0] + q[0])
            n[2] += (p[0] - q[0]) * (p[1] + q[1])
        n = normal or norm(n)
        ax = max(range(3), key=lambda k: abs(n[k]))
        u_axis, v_axis = [(2, 1), (0, 2), (0, 1)][ax]
        su, sv = uv_scale if isinstance(uv_scale, tuple) else (uv_scale, uv_scale)
        base = len(self.pos)
        for i, p in enumerate(pts):
            self.pos.append(p)
            self.nrm.append(n)
            self.uv.append(uvs[i] if uvs else (p[u_axis] * su, -p[v_axis] * sv))
        for i in range(1, len(pts) - 1):
            self.idx += [base, base + i, base + i + 1]

    def merge(self, other):
        base = len(self.pos)
        self.pos += other.pos
        self.nrm += other.nrm
        self.uv += other.uv
        self.idx += [base + i for i in other.idx]


class Model:
    def __init__(self):
        self.nodes = []  # (name, translation, {material: Part})

    def node(self, name, at=(0.0, 0.0, 0.0)):
        parts = {}
        self.nodes.append((name, at, parts))
        return parts


def part(parts, material):
    return parts.setdefault(material, Part())


def box(parts, material, centre, size, top=(1.0, 1.0), shift=0.0, uv_scale=1.0, faces="all"):
    """A box; its top face can be narrowed (top = x, z factors) and slid along z (shift):
    cabs with raked screens, wedges, tapered stands."""
    p = part(parts, material)
    cx, cy, cz = centre
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    tx, tz = hx * top[0], hz * top[1]
    b = [(cx - hx, cy - hy, cz - hz), (cx + hx, cy - hy, cz - hz), (cx + hx, cy - hy, cz + hz), (cx - hx, cy - hy, cz + hz)]
    t = [(cx - tx, cy + hy, cz - tz + shift), (cx + tx, cy + hy, cz - tz + shift),
         (cx + tx, cy + hy, cz + tz + shift), (cx - tx, cy + hy, cz + tz + shift)]
    quads = {
        "top": [t[0], t[3], t[2], t[1]],
        "bottom": [b[0], b[1], b[2], b[3]],
        "front": [b[3], b[2], t[2], t[3]],
        "back": [b[1], b[0], t[0], t[1]],
        "right": [b[2], b[1], t[1], t[2]],
        "left": [b[0], b[3], t[3], t[0]],
    }
    for name, q in quads.items():
        if faces == "all" or name in faces:
            p.poly(q, uv_scale)


def cylinder(parts, material, centre, radius, length, axis="x", segments=12, caps=True, radius2=None):
    """A cylinder (or cone with radius2) around axis x, y or z."""
    p = part(parts, material)
    r2 = radius if radius2 is None else radius2

    def at(a, r, s):
        c, d = math.cos(a) * r, math.sin(a) * r
        h = s * length / 2
        if axis == "x":
            return (centre[0] + h, centre[1] + c, centre[2] + d)
        if axis == "y":
            return (centre[0] + c, centre[1] + h, centre[2] + d)
        return (centre[0] + c, centre[1] + d, centre[2] + h)

    angles = [2 * math.pi * i / segments for i in range(segments)]
    for i in range(segments):
        a0, a1 = angles[i], angles[(i + 1) % segments]
        q = [at(a0, radius, -1), at(a1, radius, -1), at(a1, r2, 1), at(a0, r2, 1)]
        u0, u1 = i / segments, (i + 1) / segments
        p.poly(q, uvs=[(u0, 1), (u1, 1), (u1, 0), (u0, 0)])
    if caps:
        p.poly([at(a, radius, -1) for a in reversed(angles)])
        if r2 > 0.001:
            p.poly([at(a, r2, 1) for a in angles])


def orient_outward(model):
    """Every triangle wound counter-clockwise seen from the side its normal points to."""
    for _, _, parts in model.nodes:
        for p in parts.values():
            for t in range(0, len(p.idx), 3):
                a, b, c = (p.pos[i] for i in p.idx[t:t + 3])
                n = cross(sub(b, a), sub(c, a))
                m = p.nrm[p.idx[t]]
                if n[0] * m[0] + n[1] * m[1] + n[2] * m[2] < 0:
                    p.idx[t + 1], p.idx[t + 2] = p.idx[t + 2], p.idx[t + 1]


# ---------------------------------------------------------------- wheels and trucks


def wheel(parts, width, rim_radius=0.3, side=1, treads=18):
    """A treaded tyre with a dished rim, around the x axis at the node's origin. `side`
    is +1 for a wheel on the right, so the rim faces outwards."""
    r, inner = WHEEL_RADIUS, WHEEL_RADIUS - 0.05
    tyre = part(parts, "tyre")
    hw = width / 2
    n = treads * 2
    ring = []
    for i in range(n):
        a = 2 * math.pi * i / n
        rr = r if i % 2 == 0 else r - 0.035
        ring.append((math.cos(a), math.sin(a), rr))
    for i in range(n):
        c0, s0, r0 = ring[i]
        c1, s1, _ = ring[(i + 1) % n]
        # a tread block: the outer band, then the step down to the groove
        tyre.poly([(-hw, c0 * r0, s0 * r0), (hw, c0 * r0, s0 * r0), (hw, c1 * r0, s1 * r0), (-hw, c1 * r0, s1 * r0)])
        rn = ring[(i + 1) % n][2]
        if rn != r0:
            tyre.poly([(-hw, c1 * r0, s1 * r0), (hw, c1 * r0, s1 * r0), (hw, c1 * rn, s1 * rn), (-hw, c1 * rn, s1 * rn)])
    segs = 16
    for sx in (-1, 1):
        x = sx * hw
        for i in range(segs):
            a0, a1 = 2 * math.pi * i / segs, 2 * math.pi * (i + 1) / segs
            q = [(x, math.cos(a0) * inner, math.sin(a0) * inner), (x, math.cos(a1) * inner, math.sin(a1) * inner),
                 (x, math.cos(a1) * rim_radius, math.sin(a1) * rim_radius),
                 (x, math.cos(a0) * rim_radius, math.sin(a0) * rim_radius)]
            tyre.poly(q, normal=(sx, 0.0, 0.0))
    # the rim, recessed into the outer face, with spokes and a hub
    face = side * (hw - 0.04)
    rim = part(parts, "rim")
    spokes = 6
    for i in range(segs):
        a0, a1 = 2 * math.pi * i / segs, 2 * math.pi * (i + 1) / segs
        rim.poly([(face, 0, 0), (face, math.cos(a0) * rim_radius, math.sin(a0) * rim_radius),
                  (face, math.cos(a1) * rim_radius, math.sin(a1) * rim_radius)], normal=(side, 0.0, 0.0))
        rim.poly([(face, math.cos(a0) * rim_radius, math.sin(a0) * rim_radius),
                  (-face, math.cos(a0) * rim_radius, math.sin(a0) * rim_radius),
                  (-face, math.cos(a1) * rim_radius, math.sin(a1) * rim_radius),
                  (face, math.cos(a1) * rim_radius, math.sin(a1) * rim_radius)])
    for i in range(spokes):
        a = 2 * math.pi * i / spokes
        c, s = math.cos(a), math.sin(a)
        box(parts, "chrome", (face + side * 0.02, c * rim_radius * 0.55, s * rim_radius * 0.55),
            (0.03, 0.07 + abs(c) * rim_radius * 0.7, 0.07 + abs(s) * rim_radius * 0.7))
    cylinder(parts, "chrome", (face + side * 0.03, 0, 0), 0.08, 0.06, segments=8)


def lights(parts, y, z_front, z_back, half_width):
    for sx in (-1, 1):
        box(parts, "headlight", (sx * (half_width - 0.22), y, z_front), (0.3, 0.16, 0.05))
        box(parts, "taillight", (sx * (half_width - 0.15), y, z_back), (0.22, 0.14, 0.05))


def exhaust(parts, x, z, top):
    cylinder(parts, "chrome", (x, top - 0.5, z), 0.06, 1.0, axis="y", segments=8)


# Each truck: body parts in ground coordinates (y = 0 where the tyres touch), tyre width,
# rim radius. The seven read as different shapes from the chase camera.
def pickup(b):
    box(b, "chassis", (0, 0.55, 0), (1.9, 0.28, 4.9))
    box(b, "body", (0, 1.05, 1.55), (2.1, 0.7, 1.9), top=(0.98, 0.95))  # bonnet and cab base
    box(b, "body", (0, 1.7, 0.65), (1.95, 0.62, 1.5), top=(0.92, 0.7), shift=-0.15)  # cab roof
    box(b, "glass", (0, 1.7, 1.42), (1.8, 0.5, 0.06), top=(0.95, 1), shift=-0.2)
    box(b, "glass", (0, 1.72, 0.65), (1.97, 0.4, 1.1), top=(0.92, 0.75), shift=-0.15, faces=("left", "right"))
    box(b, "body", (0, 0.95, -1.3), (2.1, 0.5, 2.4))  # load bed floor and sides
    for sx in (-1, 1):
        box(b, "body", (sx * 1.0, 1.35, -1.3), (0.1, 0.35, 2.4))
    box(b, "body", (0, 1.35, -2.45), (2.1, 0.35, 0.1))
    box(b, "chrome", (0, 0.75, 2.55), (2.0, 0.22, 0.15))  # bumpers
    box(b, "chassis", (0, 0.75, -2.55), (2.0, 0.22, 0.15))
    box(b, "grille", (0, 1.05, 2.51), (1.3, 0.35, 0.04))
    lights(b, 1.15, 2.52, -2.52, 1.05)
    exhaust(b, -0.85, 0.0, 2.2)


def monster(b):
    for z in (-WHEEL_Z, WHEEL_Z):  # springs showing under a high body, over the axles
        for sx in (-1, 1):
            cylinder(b, "chrome", (sx * 0.7, 0.95, z), 0.07, 0.9, axis="y", segments=8)
    box(b, "chassis", (0, 1.1, 0), (1.7, 0.3, 4.6))
    box(b, "body", (0, 1.6, 0.2), (2.3, 0.6, 4.8), top=(0.97, 0.95))
    box(b, "body", (0, 2.25, -0.1), (2.0, 0.7, 2.0), top=(0.85, 0.8))
    box(b, "glass", (0, 2.25, 0.91), (1.7, 0.55, 0.06), top=(0.9, 1), shift=-0.18)
    box(b, "glass", (0, 2.27, -0.1), (2.02, 0.45, 1.5), top=(0.85, 0.8), faces=("left", "right"))
    box(b, "chassis", (0, 1.3, 2.7), (2.2, 0.3, 0.25))
    box(b, "grille", (0, 1.6, 2.61), (1.2, 0.4, 0.04))
    box(b, "lightbar", (0, 2.65, 0.2), (1.5, 0.12, 0.2))
    lights(b, 1.75, 2.62, -2.22, 1.15)
    exhaust(b, 0.95, -0.5, 3.0)


def rally(b):
    box(b, "chassis", (0, 0.5, 0), (1.9, 0.25, 4.7))
    box(b, "body", (0, 0.95, 0.0), (2.1, 0.6, 5.0), top=(0.96, 0.9), shift=0.05)
    box(b, "body", (0, 1.5, -0.3), (1.9, 0.55, 2.4), top=(0.85, 0.6), shift=-0.25)
    box(b, "glass", (0, 1.5, 0.85), (1.7, 0.45, 0.05), top=(0.85, 1), shift=-0.4)
    box(b, "glass", (0, 1.52, -0.3), (1.92, 0.38, 1.8), top=(0.85, 0.6), shift=-0.25, faces=("left", "right"))
    box(b, "stripe", (0, 1.26, 1.6), (0.5, 0.02, 1.7))
    box(b, "body", (0, 1.75, -0.6), (0.5, 0.12, 0.8))  # roof scoop
    box(b, "chassis", (0, 1.55, -2.4), (2.0, 0.06, 0.45))  # wing
    for sx in (-0.8, 0.8):
        box(b, "chassis", (sx, 1.35, -2.4), (0.06, 0.35, 0.3))
    box(b, "chassis", (0, 0.62, 2.52), (2.0, 0.25, 0.12))
    lights(b, 1.0, 2.5, -2.5, 1.05)
    cylinder(b, "chrome", (0.6, 0.45, -2.55), 0.06, 0.3, axis="z", segments=8)


def hauler(b):
    box(b, "chassis", (0, 0.55, -0.1), (1.9, 0.3, 5.2))
    box(b, "body", (0, 1.55, 1.85), (2.2, 1.7, 1.4), top=(0.97, 0.85), shift=-0.08)  # cab-over
    box(b, "glass", (0, 1.95, 2.5), (1.95, 0.6, 0.05), top=(0.98, 1), shift=-0.08)
    box(b, "glass", (0, 1.95, 1.95), (2.22, 0.5, 0.9), faces=("left", "right"))
    box(b, "cargo", (0, 1.75, -0.95), (2.3, 2.1, 3.2), uv_scale=0.5)  # the box
    box(b, "body", (0, 2.85, -0.95), (2.34, 0.12, 3.24))
    box(b, "grille", (0, 1.05, 2.56), (1.6, 0.45, 0.04))
    box(b, "chrome", (0, 0.72, 2.62), (2.2, 0.25, 0.15))
    box(b, "chassis", (0, 0.72, -2.65), (2.1, 0.2, 0.1))
    lights(b, 0.95, 2.58, -2.6, 1.1)
    exhaust(b, 1.15, 1.1, 3.1)
    exhaust(b, -1.15, 1.1, 3.1)


def buggy(b):
    box(b, "chassis", (0, 0.55, 0), (1.6, 0.3, 4.6))
    box(b, "body", (0, 0.85, 1.3), (1.9, 0.4, 2.2), top=(0.8, 0.9), shift=0.1)  # nose
    box(b, "body", (0, 0.9, -1.7), (1.9, 0.5, 1.4), top=(0.9, 0.8))  # engine cover
    box(b, "seat", (0, 0.95, -0.3), (1.3, 0.3, 1.3))
    for sx in (-1, 1):  # roll cage
        for z in (-0.9, 0.45):
            box(b, "cage", (sx * 0.7, 1.55, z), (0.08, 1.0, 0.08))
        box(b, "cage", (sx * 0.7, 2.05, -0.22), (0.08, 0.08, 1.45))
    box(b, "cage", (0, 2.05, -0.9), (1.48, 0.08, 0.08))
    box(b, "cage", (0, 2.05, 0.45), (1.48, 0.08, 0.08))
    box(b, "glass", (0, 1.45, 0.5), (1.3, 0.5, 0.04), top=(1, 1), shift=-0.2)
    box(b, "lightbar", (0, 2.14, 0.4), (1.2, 0.1, 0.14))
    box(b, "chassis", (0, 0.7, 2.45), (1.7, 0.18, 0.1))
    lights(b, 0.9, 2.42, -2.42, 0.95)
    exhaust(b, 0.5, -2.2, 1.5)


def van(b):
    box(b, "chassis", (0, 0.55, 0), (1.95, 0.3, 4.9))
    box(b, "body", (0, 1.0, 1.9), (2.15, 0.6, 1.2), top=(0.97, 0.9))  # short bonnet
    box(b, "body", (0, 1.55, -0.45), (2.2, 1.7, 3.9), top=(0.96, 0.97), shift=-0.02)
    box(b, "glass", (0, 1.85, 1.48), (1.95, 0.6, 0.05), top=(0.96, 1), shift=-0.1)
    box(b, "glass", (0, 1.95, 0.2), (2.22, 0.5, 2.2), faces=("left", "right"))
    box(b, "rack", (0, 2.5, -0.5), (1.9, 0.1, 3.0))
    box(b, "cargo", (0, 2.72, -0.9), (1.4, 0.35, 1.3))  # spare wheel and bags on the roof
    box(b, "chrome", (0, 0.75, 2.55), (2.2, 0.35, 0.3))  # bull bar
    box(b, "chrome", (0, 1.2, 2.6), (1.4, 0.5, 0.06))
    box(b, "grille", (0, 1.0, 2.51), (1.4, 0.3, 0.04))
    box(b, "chassis", (0, 0.75, -2.45), (2.1, 0.25, 0.1))
    lights(b, 1.1, 2.52, -2.42, 1.08)
    exhaust(b, -0.9, -1.6, 2.6)


def king(b):
    box(b, "chassis", (0, 0.85, 0), (1.8, 0.35, 5.0))
    box(b, "body", (0, 1.35, 1.5), (2.25, 0.75, 2.0), top=(0.95, 0.92))
    box(b, "body", (0, 2.05, 0.5), (2.1, 0.7, 1.7), top=(0.9, 0.72), shift=-0.12)
    box(b, "glass", (0, 2.05, 1.33), (1.9, 0.55, 0.06), top=(0.94, 1), shift=-0.22)
    box(b, "glass", (0, 2.08, 0.5), (2.12, 0.45, 1.2), top=(0.9, 0.72), shift=-0.12, faces=("left", "right"))
    box(b, "body", (0, 1.3, -1.35), (2.25, 0.65, 2.3))
    box(b, "stripe", (0, 1.73, 1.5), (0.35, 0.02, 1.9))
    box(b, "lightbar", (0, 2.45, 0.55), (1.7, 0.14, 0.22))
    box(b, "chrome", (0, 1.0, 2.65), (2.2, 0.5, 0.2))
    box(b, "chrome", (0, 1.55, 2.68), (1.6, 0.6, 0.06))
    box(b, "grille", (0, 1.4, 2.51), (1.4, 0.45, 0.04))
    box(b, "chassis", (0, 1.0, -2.55), (2.1, 0.25, 0.15))
    lights(b, 1.5, 2.52, -2.52, 1.12)
    exhaust(b, 0.9, 0.0, 2.8)
    exhaust(b, -0.9, 0.0, 2.8)


TRUCKS = [  # body builder, tyre width, rim radius, treads, radius of a solid axle showing (0: none)
    (pickup, 0.42, 0.28, 18, 0),
    (hauler, 0.45, 0.3, 16, 0),
    (monster, 0.7, 0.26, 12, 0.09),
    (rally, 0.38, 0.33, 22, 0),
    (buggy, 0.55, 0.24, 14, 0),
    (van, 0.46, 0.3, 16, 0),
    (king, 0.62, 0.3, 12, 0.1),
]

TRUCK_COLOURS = {
    "body": (0.8, 0.3, 0.1), "rim": (0.8, 0.8, 0.8), "tyre": (0.09, 0.085, 0.08),
    "chassis": (0.13, 0.13, 0.14), "glass": (0.12, 0.17, 0.22), "chrome": (0.72, 0.72, 0.7),
    "grille": (0.06, 0.06, 0.06), "headlight": (1.0, 0.97, 0.85), "taillight": (0.8, 0.05, 0.04),
    "lightbar": (0.95, 0.85, 0.4), "stripe": (0.95, 0.95, 0.92), "cargo": (0.85, 0.83, 0.78),
    "seat": (0.2, 0.18, 0.16), "cage": (0.2, 0.2, 0.22), "rack": (0.15, 0.15, 0.15),
}


def truck_model(index):
    build, width, rim_radius, treads, axle = TRUCKS[index]
    m = Model()
    body = m.node("Body", (0.0, -RIDE_HEIGHT, 0.0))
    build(body)
    n = 0
    for sx in (-1, 1):
        for sz in (-1, 1):
            w = m.node("Wheel%d" % n, (sx * (WHEEL_X + width / 2 - 0.15), WHEEL_RADIUS - RIDE_HEIGHT, sz * WHEEL_Z))
            wheel(w, width, rim_radius, sx, treads)
            n += 1
    # A solid axle is a node of its own, rear "Axle0" and front "Axle1", centred between its
    # wheels: the game lifts and tilts it with them as the springs work.
    if axle:
        for k, sz in enumerate((-1, 1)):
            a = m.node("Axle%d" % k, (0.0, WHEEL_RADIUS - RIDE_HEIGHT, sz * WHEEL_Z))
            cylinder(a, "chassis", (0, 0, 0), axle, 2.0, segments=8)
    return m, TRUCK_COLOURS


# ---------------------------------------------------------------- scenery


def cactus():
    m = Model()
    p = m.node("Cactus")
    cylinder(p, "cactus", (0, 1.6, 0), 0.28, 3.2, axis="y", segments=8, radius2=0.22)
    for side, h, l in ((1, 1.4, 0.9), (-1, 2.0, 0.7)):
        cylinder(p, "cactus", (side * 0.55, h, 0), 0.16, 0.7, axis="x", segments=6)
        cylinder(p, "cactus", (side * 0.85, h + l / 2, 0), 0.17, l, axis="y", segments=6, radius2=0.13)
    return m, {"cactus": (0.3, 0.5, 0.22)}


def rock():
    m = Model()
    p = part(m.node("Rock"), "rock")
    rnd = random.Random(7)
    # a squashed, jittered icosphere-like lump from latitude bands
    bands, segs = 5, 8
    pts = []
    for i in range(bands + 1):
        lat = math.pi * i / bands - math.pi / 2
        row = []
        for j in range(segs):
            lon = 2 * math.pi * j / segs
            r = 1.0 + rnd.uniform(-0.18, 0.18) if 0 < i < bands else 1.0
            row.append((math.cos(lat) * math.cos(lon) * r * 1.3, (math.sin(lat) * 0.7 + 0.45) * r,
                        math.cos(lat) * math.sin(lon) * r))
        pts.append(row)
    for i in range(bands):
        for j in range(segs):
            a, b = pts[i][j], pts[i][(j + 1) % segs]
            c, d = pts[i + 1][(j + 1) % segs], pts[i + 1][j]
            if i == 0:
                p.poly([a, c, d])
            elif i == bands - 1:
                p.poly([a, b, d])
            else:
                p.poly([a, b, c])
                p.poly([a, c, d])
    return m, {"rock": (0.55, 0.38, 0.28)}


def sign():
    m = Model()
    p = m.node("Sign")
    for sx in (-0.9, 0.9):
        box(p, "post", (sx, 1.1, 0), (0.12, 2.2, 0.12))
    box(p, "board", (0, 2.0, 0), (2.4, 1.0, 0.08), uv_scale=0.4)
    box(p, "arrow", (0, 2.0, -0.05), (1.2, 0.3, 0.02))
    return m, {"post": (0.35, 0.25, 0.15), "board": (0.95, 0.78, 0.1), "arrow": (0.1, 0.1, 0.1)}


def flag():
    m = Model()
    p = m.node("Flag")
    cylinder(p, "pole", (0, 2.5, 0), 0.05, 5.0, axis="y", segments=6)
    box(p, "cloth", (0.75, 4.4, 0), (1.5, 0.9, 0.03))
    return m, {"pole": (0.8, 0.8, 0.8), "cloth": (0.9, 0.15, 0.1)}


def column(parts, material, centre, radius, height, segments):
    """An upright smooth column with a lid: its ring vertices are shared, for walls made
    of thousands of them."""
    p = part(parts, material)
    base = len(p.pos)
    for i in range(segments):
        a = 2 * math.pi * i / segments
        c, d = math.cos(a), math.sin(a)
        for y in (0.0, height):
            p.pos.append((centre[0] + c * radius, centre[1] + y, centre[2] + d * radius))
            p.nrm.append((c, 0.0, d))
            p.uv.append((i / segments, y))
    for i in range(segments):
        j = (i + 1) % segments
        a0, a1, b0, b1 = base + 2 * i, base + 2 * i + 1, base + 2 * j, base + 2 * j + 1
        p.idx += [a0, a1, b1, a0, b1, b0]
    p.poly([(centre[0] + math.cos(2 * math.pi * i / segments) * radius, centre[1] + height,
             centre[2] + math.sin(2 * math.pi * i / segments) * radius) for i in range(segments)],
           normal=(0.0, 1.0, 0.0))


def tyres():
    """One metre of tyre wall along z: two stacked-tyre columns, smooth six-sided prisms
    (a track is kilometres of these)."""
    m = Model()
    p = m.node("Tyres")
    for z in (-0.25, 0.25):
        column(p, "tyrewall", (0, 0.0, z), 0.26, 1.2, 6)
    return m, {"tyrewall": (0.12, 0.12, 0.12)}


def concrete():
    """One metre of concrete barrier, along z: a sloped-face block."""
    m = Model()
    p = m.node("Concrete")
    box(p, "concrete", (0, 0.6, 0), (0.9, 1.2, 0.98), top=(0.35, 1))
    box(p, "paint", (0, 1.21, 0), (0.3, 0.02, 0.98))
    return m, {"concrete": (0.72, 0.7, 0.66), "paint": (0.85, 0.2, 0.1)}


def fence():
    """One metre of fence along z: posts and planks."""
    m = Model()
    p = m.node("Fence")
    box(p, "post", (0, 0.65, 0), (0.14, 1.3, 0.14))
    for y in (0.45, 0.95):
        box(p, "plank", (0, y, 0), (0.08, 0.22, 1.0))
    return m, {"post": (0.4, 0.28, 0.17), "plank": (0.6, 0.45, 0.3)}


def gantry():
    """One post of the start/finish gantry, standing at a road edge."""
    m = Model()
    p = m.node("Post")
    box(p, "truss", (0, 3.7, 0), (0.6, 7.4, 0.6))
    box(p, "foot", (0, 0.15, 0), (1.0, 0.3, 1.0))
    return m, {"truss": (0.25, 0.25, 0.27), "foot": (0.6, 0.6, 0.6)}


def banner():
    """The chequered beam across the road, 1 unit wide: the game stretches it to the road."""
    m = Model()
    p = m.node("Banner")
    box(p, "truss", (0, 7.2, 0), (1.0, 0.4, 0.5))
    box(p, "banner", (0, 6.2, 0), (1.0, 1.6, 0.2), uv_scale=(6.0, 0.625), faces=("front", "back"))
    box(p, "truss", (0, 6.2, 0), (1.0, 1.6, 0.16), faces=("top", "bottom"))
    return m, {"truss": (0.25, 0.25, 0.27), "banner": (1, 1, 1)}


def stand():
    """A grandstand 20 m long (along z), rising away from the road (+x), with its crowd."""
    m = Model()
    p = m.node("Stand")
    rows = 5
    for k in range(rows):
        box(p, "seats", (1.0 + 1.2 * k, 0.4 + 0.8 * k, 0), (1.2, 0.8 + 1.6 * k, 20.0))
        box(p, "crowd", (0.75 + 1.2 * k, 1.15 + 0.8 * k, 0), (0.5, 0.7, 19.6), uv_scale=(0.125, 0.18),
            faces=("left", "top"))
    box(p, "roof", (3.6, 6.6, 0), (6.6, 0.2, 20.6))
    for z in (-9.8, 9.8):
        box(p, "truss", (6.6, 3.3, z), (0.25, 6.6, 0.25))
    return m, {"seats": (0.6, 0.6, 0.62), "crowd": (1, 1, 1), "roof": (0.85, 0.25, 0.12), "truss": (0.25, 0.25, 0.27)}


SCENERY = {"cactus": cactus, "rock": rock, "sign": sign, "flag": flag, "tyres": tyres, "concrete": concrete,
           "fence": fence, "gantry": gantry, "banner": banner, "stand": stand}
ROUGHNESS = {"body": 0.45, "rim": 0.4, "chrome": 0.2, "glass": 0.15, "stripe": 0.5, "lightbar": 0.5, "paint": 0.6}
TEXTURED = {"banner": "../textures/checker.png", "crowd": "../textures/crowd.png", "cargo": "../textures/cargo.png"}

# ---------------------------------------------------------------- glTF binary


def write_glb(path, model, colours):
    orient_outward(model)
    bin_data = bytearray()
    views, accessors, meshes, nodes, materials, textures, images = [], [], [], [], [], [], []
    material_index = {}

    def view(data, target):
        while len(bin_data) % 4:
            bin_data.append(0)
        views.append({"buffer": 0, "byteOffset": len(bin_data), "byteLength": len(data), "target": target})
        bin_data.extend(data)
        return len(views) - 1

    def accessor(values, kind, comp):
        flat = [c for v in values for c in (v if isinstance(v, tuple) else (v,))]
        data = struct.pack("<%d%s" % (len(flat), "f" if comp == 5126 else "I"), *flat)
        a = {"bufferView": view(data, 34963 if kind == "SCALAR" else 34962), "componentType": comp,
             "count": len(values), "type": kind}
        if kind == "VEC3" and values:
            a["min"] = [min(v[k] for v in values) for k in range(3)]
            a["max"] = [max(v[k] for v in values) for k in range(3)]
        accessors.append(a)
        return len(accessors) - 1

    def material(name):
        if name not in material_index:
            c = colours.get(name, (0.7, 0.7, 0.7))
            mat = {"name": name, "pbrMetallicRoughness": {"baseColorFactor": [c[0], c[1], c[2], 1.0],
                                                          "metallicFactor": 0.0, "roughnessFactor": ROUGHNESS.get(name, 0.9)}}
            if name in TEXTURED:
                images.append({"uri": TEXTURED[name]})
                textures.append({"source": len(images) - 1})
                mat["pbrMetallicRoughness"]["baseColorTexture"] = {"index": len(textures) - 1}
            materials.append(mat)
            material_index[name] = len(materials) - 1
        return material_index[name]

    for name, at, parts in model.nodes:
        prims = []
        for mat_name in sorted(parts):
            p = parts[mat_name]
            prims.append({"attributes": {"POSITION": accessor(p.pos, "VEC3", 5126),
                                         "NORMAL": accessor(p.nrm, "VEC3", 5126),
                                         "TEXCOORD_0": accessor(p.uv, "VEC2", 5126)},
                          "indices": accessor(p.idx, "SCALAR", 5125), "material": material(mat_name)})
        meshes.append({"name": name, "primitives": prims})
        nodes.append({"name": name, "mesh": len(meshes) - 1, "translation": list(at)})

    gltf = {"asset": {"version": "2.0", "generator": "Dustline artgen"}, "scene": 0,
            "scenes": [{"nodes": list(range(len(nodes)))}], "nodes": nodes, "meshes": meshes,
            "materials": materials, "accessors": accessors, "bufferViews": views,
            "buffers": [{"byteLength": len(bin_data)}]}
    if textures:
        gltf["textures"] = textures
        gltf["images"] = images
    js = json.dumps(gltf, separators=(",", ":")).encode()
    js += b" " * ((4 - len(js) % 4) % 4)
    while len(bin_data) % 4:
        bin_data.append(0)
    total = 12 + 8 + len(js) + 8 + len(bin_data)
    with open(path, "wb") as f:
        f.write(struct.pack("<III", 0x46546C67, 2, total))
        f.write(struct.pack("<II", len(js), 0x4E4F534A) + js)
        f.write(struct.pack("<II", len(bin_data), 0x004E4942) + bin_data)


# ---------------------------------------------------------------- textures


def write_png(path, w, h, rgb):
    raw = bytearray()
    for y in range(h):
        raw.append(0)
        raw.extend(rgb[y * w * 3:(y + 1) * w * 3])

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def value_noise(size, cells, seed):
    """Tileable value noise in 0..1, `cells` lattice cells across."""
    rnd = random.Random(seed)
    lattice = [[rnd.random() for _ in range(cells)] for _ in range(cells)]
    out = []
    for y in range(size):
        fy = y * cells / size
        y0 = int(fy)
        ty = fy - y0
        ty = ty * ty * (3 - 2 * ty)
        r0, r1 = lattice[y0 % cells], lattice[(y0 + 1) % cells]
        for x in range(size):
            fx = x * cells / size
            x0 = int(fx)
            tx = fx - x0
            tx = tx * tx * (3 - 2 * tx)
            a = r0[x0 % cells] + (r0[(x0 + 1) % cells] - r0[x0 % cells]) * tx
            b = r1[x0 % cells] + (r1[(x0 + 1) % cells] - r1[x0 % cells]) * tx
            out.append(a + (b - a) * ty)
    return out


def fbm(size, seed, octaves=((4, 0.5), (16, 0.3), (64, 0.2))):
    layers = [value_noise(size, c, seed + i) for i, (c, _) in enumerate(octaves)]
    return [sum(l[i] * w for l, (_, w) in zip(layers, octaves)) for i in range(size * size)]


def clamp8(v):
    return max(0, min(255, int(v)))


def shade(base, n, amount):
    return bytes(clamp8(c * 255 * (1 - amount + amount * n)) for c in base)


def sand_texture(size=256):
    """Greyish, so the level's ground colour tints it; grain and ripples."""
    n = fbm(size, 11)
    out = bytearray()
    for y in range(size):
        for x in range(size):
            ripple = 0.5 + 0.5 * math.sin((x * 0.7 + y) * 2 * math.pi * 8 / size + n[y * size + x] * 6)
            v = 0.62 * n[y * size + x] + 0.12 * ripple + 0.26
            out += shade((1.0, 1.0, 1.0), v, 0.6)
    return size, size, out


def dirt_texture(size=256):
    """The road across u (0 left edge, 1 right edge), along v: packed dirt, two pairs of
    tyre tracks, loose berms at the edges. Grey-brown, tinted by the level's road colour."""
    n = fbm(size, 23)
    g = value_noise(size, 128, 29)
    out = bytearray()
    for y in range(size):
        for x in range(size):
            u = x / (size - 1)
            v = 0.55 + 0.35 * n[y * size + x] + 0.15 * (g[y * size + x] - 0.5)
            for track in (0.22, 0.36, 0.64, 0.78):
                d = abs(u - track + 0.01 * math.sin(y * 2 * math.pi * 2 / size))
                if d < 0.035:
                    v -= 0.16 * (1 - d / 0.035)
            edge = min(u, 1 - u)
            if edge < 0.08:  # the berm: lighter, coarser
                v += 0.25 * (1 - edge / 0.08) + 0.1 * (g[y * size + x] - 0.5)
            out += shade((1.0, 0.97, 0.93), v, 0.9)
    return size, size, out


def checker_texture(size=128, squares=8):
    out = bytearray()
    for y in range(size):
        for x in range(size):
            on = ((x * squares // size) + (y * squares // size)) % 2
            out += b"\xf2\xf2\xf2" if on else b"\x14\x14\x14"
    return size, size, out


def crowd_texture(size=128):
    """Heads and shirts in rows: bright specks over shade."""
    rnd = random.Random(5)
    out = bytearray(b"\x3a\x34\x30" * size * size)
    shirts = [(220, 60, 40), (40, 90, 200), (240, 200, 50), (240, 240, 240), (60, 160, 70), (200, 90, 160)]
    for row in range(8):
        for col in range(16):
            cx, cy = col * 8 + 4 + rnd.randint(-1, 1), row * 16 + 9
            shirt = shirts[rnd.randrange(len(shirts))]
            skin = (rnd.randint(150, 230), rnd.randint(110, 170), rnd.randint(80, 130))
            for y in range(cy - 7, cy + 7):
                for x in range(cx - 3, cx + 3):
                    if 0 <= x < size and 0 <= y < size:
                        c = skin if y < cy - 2 else shirt
                        if y < cy - 2 and abs(x - cx + 0.5) > 2:
                            continue
                        out[(y * size + x) * 3:(y * size + x) * 3 + 3] = bytes(c)
    return size, size, out


def cargo_texture(size=128):
    """Corrugated panels with a painted band."""
    out = bytearray()
    for y in range(size):
        for x in range(size):
            v = 0.8 + 0.12 * math.sin(x * 2 * math.pi * 16 / size)
            c = (0.85, 0.45, 0.1) if 40 < y < 64 else (0.92, 0.91, 0.88)
            out += bytes(clamp8(k * 255 * v) for k in c)
    return size, size, out


def clouds_texture(size=256):
    """Cloud cover in the red channel (tileable), for the sky shader."""
    n = fbm(size, 41, ((4, 0.55), (8, 0.3), (32, 0.15)))
    out = bytearray()
    for v in n:
        c = clamp8(max(0.0, v - 0.48) * 4.0 * 255)
        out += bytes((c, c, c))
    return size, size, out


TEXTURES = {"sand": sand_texture, "dirt": dirt_texture, "checker": checker_texture, "crowd": crowd_texture,
            "cargo": cargo_texture, "clouds": clouds_texture}


def main():
    models = os.path.join(ROOT, "assets", "models")
    textures = os.path.join(ROOT, "assets", "textures")
    os.makedirs(models, exist_ok=True)
    os.makedirs(textures, exist_ok=True)
    for i in range(len(TRUCKS)):
        write_glb(os.path.join(models, "truck%d.glb" % i), *truck_model(i))
    for name, make in SCENERY.items():
        write_glb(os.path.join(models, name + ".glb"), *make())
    for name, make in TEXTURES.items():
        write_png(os.path.join(textures, name + ".png"), *make())
    print("wrote %d models and %d textures" % (len(TRUCKS) + len(SCENERY), len(TEXTURES)), file=sys.stderr)


if __name__ == "__main__":
    main()
