"""The looks of the tow truck's rig, one part per moving piece of it, each drawn in its
piece's own frame (the rig turns, slides and swings them): the turret on the deck, the boom
with its ram, the telescopic shaft, the wheel-lift cross bar, the chain with its hook and
the two wheel forks. The rig itself (content/vehicles/parts/TowRig.json) keeps the pieces'
names and places; each piece shows one of these under it.
"""

import math

import bodies as B
import meshes as M
from model import Model
from shapes import document, node

YELLOW = "#F2B705"
STEEL = "#3A3D42"
ORANGE = "#E8731A"


def turret(m):
    m.add("Trim", M.cylinder_y((0, -0.05, 0), 0.9, 0.2, STEEL, 16))
    m.add("Paint", M.box((0, 0.15, 0.05), (0.62, 0.34, 0.7), YELLOW, 0.05))
    m.add("Metal", M.cylinder_x((0, 0.22, 0.25), 0.16, 0.7, B.CHROME, 10))
    m.add("Trim", M.cylinder_y((0, -0.2, 0), 0.7, 0.1, "#26282B", 16))


def arm(m):
    m.add("Paint", M.box((0, 0, 0), (0.36, 0.36, 1.4), YELLOW, 0.04))
    for s in (-1, 1):
        m.add("Paint", M.box((s * 0.19, 0, -0.45), (0.03, 0.5, 0.5), YELLOW, 0.01))
    m.add("Hazard", M.box((0, 0, 0.66), (0.37, 0.37, 0.1), "#FFFFFF", uv_scale=5))
    m.add("Metal", M.tube((0, -0.28, -0.5), (0, -0.22, 0.5), 0.06, B.CHROME, 8))
    m.add("Trim", M.tube((0, -0.3, -0.65), (0, -0.26, -0.2), 0.085, STEEL, 8))


def shaft(m):
    m.add("Metal", M.box((0, 0, 0), (0.24, 0.24, 1.6), "#E9C642", 0.025))
    m.add("Trim", M.box((0, 0, 0.78), (0.28, 0.28, 0.08), STEEL, 0.02))
    m.add("Hazard", M.box((0, 0, 0.55), (0.25, 0.25, 0.08), "#FFFFFF", uv_scale=5))


def claw_bar(m):
    m.add("Trim", M.box((0, 0, 0), (1.6, 0.12, 0.2), STEEL, 0.03))
    for s in (-1, 1):
        m.add("Paint", M.box((s * 0.78, 0, 0), (0.08, 0.2, 0.26), YELLOW, 0.02))
    m.add("Paint", M.box((0, 0.08, 0), (0.3, 0.1, 0.24), YELLOW, 0.02))


def chain(m):
    """Six links down from the bar to a hook, in the frame of the cable (0.5 m tall)."""
    for k in range(6):
        y = 0.21 - k * 0.085
        link = M.box((0, y, 0), (0.05, 0.1, 0.018), "#C0C4C9", 0.008)
        hole = M.box((0, y, 0), (0.02, 0.06, 0.02), "#2A2A2A")
        piece = link + hole
        m.add("Metal", piece.turned((0, 90 * (k % 2), 0)))
    # The hook: an eye, a shank and a J curling up at its tip.
    m.add("Metal", M.cylinder_z((0, -0.3, 0), 0.09, 0.03, "#C0C4C9", 10))
    m.add("Paint", M.tube((0, -0.33, 0), (0, -0.45, 0), 0.028, ORANGE, 8))
    steps = 7
    for k in range(steps):
        a0 = math.radians(180 + 180 * k / steps)
        a1 = math.radians(180 + 180 * (k + 1) / steps)
        p0 = (0.08 + 0.08 * math.cos(a0), -0.45 + 0.08 * math.sin(a0), 0)
        p1 = (0.08 + 0.08 * math.cos(a1), -0.45 + 0.08 * math.sin(a1), 0)
        m.add("Paint", M.tube(p0, p1, 0.026, ORANGE, 8))


def jaw(m, side):
    """A wheel fork: a plate dropping from the bar and a prong under the wheel."""
    m.add("Paint", M.box((0, 0, 0), (0.1, 0.35, 0.3), ORANGE, 0.02))
    m.add("Paint", M.box((side * 0.12, -0.16, 0), (0.3, 0.06, 0.26), ORANGE, 0.015))
    m.add("Trim", M.box((side * 0.22, -0.12, 0), (0.06, 0.06, 0.26), STEEL))


PIECES = {
    "Turret": turret, "Arm": arm, "Shaft": shaft, "ClawBar": claw_bar, "Chain": chain,
    "JawL": lambda m: jaw(m, 1), "JawR": lambda m: jaw(m, -1),
}


def model(name):
    m = Model("vehicles/TowRig/" + name)
    PIECES[name](m)
    return m


def looks(name):
    return lambda: document(node(name + "Looks", children=model(name).nodes()))


def meshes():
    out = {}
    for name in PIECES:
        out.update(model(name).files())
    return out


ALL = {"vehicles/parts/TowRigLooks/" + name: looks(name) for name in PIECES}
MESHES = [meshes]
