"""The desert the highway crosses: its sand ground, a ring of red mesas on the horizon, saguaro
cacti, rocks and dry scrub, and the telegraph poles that follow the road. Pieces as in
scenery.py: each one template drawing a few shared meshes.
"""

import math
import random

import meshes as M
from scenery import box_collider, piece
from shapes import box, document, node

SAND = "#D9B77E"
SAND_FAR = "#CFA96C"
CACTUS = "#5B7F3A"
ROCK = "#A0664A"


def ground():
    """The desert floor: a static box whose top is the ground plane, shown as sand."""
    return document(node("DesertGround", components=[
        {"type": "BoxCollider", "center": [0, -0.5, 0], "size": [1, 1, 1]}],
        children=[box("Sand", (0, -0.005, 0), (1, 0.01, 1), SAND, material="sand",
                      tiling=[40, 60])]))


def mesas(m, seed=5):
    """A ring of flat-topped red mesas and buttes 1 unit out (instances scale it), banded in
    rust and ochre, with low dunes at their feet."""
    rng = random.Random(seed)
    count = 40
    for i in range(count):
        a = 2 * math.pi * (i + rng.random() * 0.6) / count
        r = 1.0 + rng.random() * 0.15
        w = 0.05 + rng.random() * 0.09
        h = 0.025 + rng.random() * 0.05
        top = w * (0.55 + rng.random() * 0.25)
        prof = [(0.0, 0.0), (0.0, w / 2), (h * 0.55, w / 2 * 0.82), (h, top / 2), (h, 0.0)]
        body = M.lathe(prof, "#A4553A", 10).through(M.basis_x_to((0, 1, 0)))
        body = body.shaded(lambda p, c, h=h: M.rgb("#C27A4E") if p[1] > h * 0.6 else
                           M.rgb("#8E4630") if p[1] < h * 0.25 else c)
        x, z = math.cos(a) * r, math.sin(a) * r
        m.add("Matte", body.moved((x, 0, z)))
        dune = M.sphere((0, 0, 0), (w * 1.6, 0.012, w * 1.2), SAND_FAR, 8, 4)
        m.add("Matte", dune.moved((x * 0.93, 0, z * 0.93)))


def cactus(m):
    """A saguaro 4 m tall with two arms."""
    m.add("Matte", M.cylinder_y((0, 2.0, 0), 0.45, 4.0, CACTUS, 10),
          M.sphere((0, 4.0, 0), (0.45, 0.35, 0.45), CACTUS, 8, 4))
    for s, y, up in ((-1, 1.6, 1.3), (1, 2.3, 1.0)):
        m.add("Matte", M.cylinder_x((s * 0.45, y, 0), 0.3, 0.6, CACTUS, 8),
              M.cylinder_y((s * 0.75, y + up / 2, 0), 0.3, up, CACTUS, 8),
              M.sphere((s * 0.75, y + up, 0), (0.3, 0.25, 0.3), CACTUS, 8, 4))


def rock(m, seed=9):
    """A weathered sandstone boulder about 2 m across."""
    rng = random.Random(seed)
    stone = M.sphere((0, 0.55, 0), (2.2, 1.3, 1.7), ROCK, 9, 5)
    stone = stone.bent(lambda p: (p[0] * (1 + 0.12 * math.sin(p[2] * 4 + seed)),
                                  p[1] * (0.8 + 0.2 * rng.random()), p[2]))
    m.add("Matte", stone, M.sphere((0.8, 0.3, 0.5), (1.0, 0.6, 0.8), "#B5785A", 7, 4))


def scrub(m):
    """A dry tuft of desert scrub."""
    for k in range(5):
        a = 2 * math.pi * k / 5
        m.add("Matte", M.sphere((0.35 * math.cos(a), 0.25, 0.35 * math.sin(a)),
                                (0.6, 0.45, 0.6), "#8C8A4B", 6, 3))


def telegraph_pole(m):
    """A wooden pole 7 m tall with its cross-arm and insulators."""
    m.add("Matte", M.cylinder_y((0, 3.5, 0), 0.22, 7.0, "#6D5138", 8),
          M.box((0, 6.6, 0), (1.8, 0.12, 0.12), "#6D5138"))
    for x in (-0.75, 0.75):
        m.add("Trim", M.cylinder_y((x, 6.78, 0), 0.08, 0.2, "#E7E2D6", 6))


PIECES = {
    "Mesas": (mesas, None),
    "Cactus": (cactus, {"type": "CapsuleCollider", "center": [0, 2.0, 0], "radius": 0.25,
                        "height": 4.0}),
    "DesertRock": (rock, box_collider((0, 0.6, 0), (2.0, 1.2, 1.6))),
    "Scrub": (scrub, None),
    "TelegraphPole": (telegraph_pole, box_collider((0, 3.5, 0), (0.25, 7.0, 0.25))),
}

BUILT = {name: piece(name, build, collider) for name, (build, collider) in PIECES.items()}


def meshes():
    out = {}
    for _, files in BUILT.values():
        out.update(files())
    return out


ALL = {"props/" + name: template for name, (template, _) in BUILT.items()}
ALL["props/DesertGround"] = ground
MESHES = [meshes]
