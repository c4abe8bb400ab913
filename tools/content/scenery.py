"""Pieces that dress a place to its horizon: hills and a town skyline ringing it, fences,
concrete barriers and kerbs at its edges, street furniture, trees, yard sheds and container
stacks, garage pillars and ramps. Each piece is one template drawing a few shared meshes, so
a place may hold many of them and still draw them in a few batches.
"""

import math
import random

import meshes as M
from model import Model
from shapes import document, node

GREY = "#8E9196"
DARK = "#2C2E32"
CONCRETE = "#B9B6AE"


def piece(name, build, collider=None, tag=None):
    """A template for one scenery piece: `build(model)` adds its meshes."""
    m = Model("props/" + name)
    build(m)
    comps = [collider] if collider else []
    return (lambda: document(node(name, tag=tag, components=comps, children=m.nodes())),
            m.files)


def box_collider(center, size):
    return {"type": "BoxCollider", "center": [round(c, 3) for c in center],
            "size": [round(s, 3) for s in size]}


# --- the horizon ---------------------------------------------------------------------------

def hills(m, seed=7):
    """A ring of low hills, 1 unit out from the centre (instances scale it to the place):
    green slopes with darker woods on their crests and a hazy far ridge."""
    rng = random.Random(seed)
    steps = 48
    rows = [(0.0, 0.0), (0.12, 0.0), (0.3, 0.0), (0.55, 0.0), (0.85, 0.0)]
    heights = []
    for i in range(steps):
        a = 2 * math.pi * i / steps
        base = 0.06 + 0.035 * math.sin(3 * a + 1.3) + 0.025 * math.sin(7 * a) + 0.02 * rng.random()
        heights.append([0.0, base * 0.5, base, base * 0.85 + 0.04 * rng.random(), 0.02])
    for i in range(steps):
        for j in range(len(rows) - 1):
            quad = []
            for di, dj in ((0, j), (1, j), (1, j + 1), (0, j + 1)):
                k = (i + di) % steps
                a = 2 * math.pi * k / steps
                r = 1.0 + rows[dj][0]
                quad.append((math.cos(a) * r, heights[k][dj], math.sin(a) * r))
            top = max(p[1] for p in quad)
            color = "#5C8A3C" if j == 0 else "#4E7A36" if top < 0.075 else "#3B6230"
            if j == 3:
                color = "#7E9A86"
            for tri in ((quad[0], quad[1], quad[2]), (quad[0], quad[2], quad[3])):
                n = M.normalize(M.cross(M.sub(tri[1], tri[0]), M.sub(tri[2], tri[0])))
                if n[1] < 0:
                    tri = (tri[0], tri[2], tri[1])
                m.add("Matte", M.Mesh().polygon(list(tri), color))


def skyline(m, seed=11):
    """A ring of town blocks 1 unit out (instances scale it): towers and slabs in greys,
    creams and blues, their window bands drawn as colour, so the whole skyline is one mesh."""
    rng = random.Random(seed)
    walls = ["#9AA3AD", "#B7AFA3", "#8C9AA8", "#C9C2B5", "#7F8C99", "#A89C8E"]
    count = 64
    for i in range(count):
        a = 2 * math.pi * (i + rng.random() * 0.5) / count
        r = 1.0 + rng.random() * 0.12
        w = 0.035 + rng.random() * 0.04
        h = 0.03 + rng.random() ** 2 * 0.16
        x, z = math.cos(a) * r, math.sin(a) * r
        block = M.box((0, h / 2, 0), (w, h, w * (0.6 + rng.random() * 0.6)),
                      walls[rng.randrange(len(walls))])
        for k in range(int(h / 0.012)):
            y = 0.008 + k * 0.012
            block += M.box((0, y, 0), (w + 0.0005, 0.004, w * 0.5 + 0.0005), "#4E6478")
        m.add("Matte", block.turned((0, -math.degrees(a) + 90, 0)).moved((x, 0, z)))


# --- edges ---------------------------------------------------------------------------------

def fence(m, length=20.0, height=1.8):
    """A 20 m run of green mesh fence on posts every 2.5 m, along x."""
    posts = int(length / 2.5)
    for k in range(posts + 1):
        x = -length / 2 + k * 2.5
        m.add("Paint", M.box((x, height / 2, 0), (0.08, height, 0.08), "#2F5A3A"))
    for y in (0.1, height * 0.55, height - 0.05):
        m.add("Paint", M.box((0, y, 0), (length, 0.05, 0.05), "#2F5A3A"))
    for k in range(int(length / 0.25)):
        x = -length / 2 + 0.125 + k * 0.25
        m.add("Trim", M.box((x, height / 2, 0), (0.012, height - 0.1, 0.012), "#3E6B4A"))


def jersey(m, length=6.0):
    """A concrete road barrier, 6 m long along x, 0.8 m tall, red and white at its ends."""
    prof = [(-0.3, 0.0), (0.3, 0.0), (0.3, 0.08), (0.12, 0.3), (0.1, 0.8), (-0.1, 0.8),
            (-0.12, 0.3), (-0.3, 0.08)]
    body = M.extrude(prof, -length / 2, length / 2, CONCRETE, 0.02)
    m.add("Concrete", body)
    for x in (-length / 2 + 0.4, length / 2 - 0.4):
        m.add("Hazard", M.box((x, 0.62, 0), (0.5, 0.16, 0.22), "#FFFFFF", uv_scale=4))


def kerb(m, length=20.0):
    """A line of kerb stones 20 m long along z, for the road edge of a pavement."""
    m.add("Concrete", M.box((0, 0.06, 0), (0.25, 0.12, length), "#C8C4BC", 0.02))
    for k in range(int(length / 2)):
        m.add("Trim", M.box((0, 0.121, -length / 2 + 2 * k + 2.0), (0.26, 0.002, 0.02), "#8A8780"))


# --- street furniture ----------------------------------------------------------------------

def bin_(m):
    m.add("Paint", M.cylinder_y((0, 0.45, 0), 0.5, 0.9, "#2E6B3E", 12))
    m.add("Trim", M.cylinder_y((0, 0.92, 0), 0.54, 0.06, DARK, 12))


def hydrant(m):
    m.add("Paint", M.cylinder_y((0, 0.3, 0), 0.22, 0.6, "#C62828", 10))
    m.add("Paint", M.sphere((0, 0.62, 0), (0.22, 0.16, 0.22), "#C62828", 10, 4))
    m.add("Metal", M.cylinder_x((0, 0.42, 0), 0.1, 0.36, "#B0B4BA", 8))


def bollard(m):
    m.add("Paint", M.cylinder_y((0, 0.45, 0), 0.16, 0.9, "#30343A", 10))
    m.add("Paint", M.cylinder_y((0, 0.78, 0), 0.17, 0.08, "#E8E8E8", 10))


def bus_stop(m):
    """A shelter: a roof on two posts, a glass back and a bench, facing -x."""
    for z in (-1.4, 1.4):
        m.add("Metal", M.box((0.5, 1.2, z), (0.08, 2.4, 0.08), "#8A8F96"))
    m.add("Paint", M.box((0.2, 2.45, 0), (1.3, 0.1, 3.2), "#2A5C8A", 0.03))
    m.add("ClearGlass", M.box((0.52, 1.3, 0), (0.02, 1.8, 2.8), "#FFFFFF"))
    m.add("Trim", M.box((0.3, 0.45, 0), (0.4, 0.06, 2.4), "#6D4C41"))
    m.add("Paint", M.box((0.5, 1.9, 1.55), (0.06, 0.6, 0.3), "#F2B705"))


def traffic_light(m):
    """A signal on its pole, lamps facing -z."""
    m.add("Metal", M.cylinder_y((0, 1.6, 0), 0.14, 3.2, "#4A4F55", 10))
    m.add("Paint", M.box((0, 3.3, 0), (0.36, 0.95, 0.3), "#24272B", 0.04))
    for k, lamp in enumerate(("RedLamps", "AmberLamps", "Lamps")):
        color = ("#E0262E", "#FF9A1F", "#5CE07A")[k]
        m.add(lamp if lamp != "Lamps" else "GreenLamps",
              M.cylinder_z((0, 3.6 - k * 0.29, -0.16), 0.2, 0.04, color, 10))


def planter(m):
    m.add("Concrete", M.box((0, 0.25, 0), (1.2, 0.5, 1.2), CONCRETE, 0.04))
    m.add("Matte", M.sphere((0, 0.7, 0), (1.1, 0.6, 1.1), "#3F7A34", 8, 4))


def tree(m, seed=3):
    """A low-poly tree: a tapering trunk and three lumpy crowns."""
    rng = random.Random(seed)
    m.add("Trim", M.lathe([(0.0, 0.0), (0.0, 0.2), (2.6, 0.12), (2.6, 0.0)], "#6D4C41", 8)
          .through(M.basis_x_to((0, 1, 0))))
    for (x, y, z, s, c) in ((0, 3.3, 0, 2.6, "#2E7D32"), (0.5, 4.2, -0.3, 1.8, "#388E3C"),
                            (-0.6, 3.7, 0.4, 1.6, "#2B6E2E")):
        crown = M.sphere((0, 0, 0), (s, s * 0.85, s), c, 8, 5)
        crown = crown.bent(lambda p: M.mul(p, 1.0 + 0.1 * math.sin(p[0] * 5 + p[2] * 3 + seed)))
        m.add("Matte", crown.moved((x, y, z)))


# --- the yard ------------------------------------------------------------------------------

def container(m, color):
    """A 6 m shipping container with corrugated sides, along z."""
    m.add("Paint", M.box((0, 1.3, 0), (2.44, 2.6, 6.0), color, 0.03))
    dark = tuple(c * 0.75 for c in M.rgb(color))
    for k in range(24):
        z = -2.8 + k * 0.245
        for s in (-1, 1):
            m.add("Paint", M.box((s * 1.225, 1.3, z), (0.03, 2.4, 0.1), dark))
    for x in (-0.6, 0.6):
        m.add("Metal", M.tube((x, 0.15, -3.02), (x, 2.45, -3.02), 0.025, "#B0B4BA", 6))
    m.add("Trim", M.box((0, 1.3, -3.005), (0.02, 2.5, 0.01), DARK))


def shed(m, width=14.0, depth=10.0, height=6.0, color="#8A9BA8"):
    """A warehouse with a pitched roof, a roller door on its -x face and a door beside it."""
    hw, hd = width / 2, depth / 2
    m.add("Paint", M.box((0, height / 2, 0), (width, height, depth), color, 0.05))
    ridge = [(-hd - 0.3, height), (hd + 0.3, height), (0, height + 1.6)]
    m.add("Trim", M.extrude(ridge, -hw - 0.3, hw + 0.3, "#5B4A42", 0.0))
    for k in range(int(width / 0.6)):
        x = -hw + 0.3 + k * 0.6
        m.add("Paint", M.box((x, height / 2, -hd - 0.01), (0.12, height - 0.2, 0.02),
                             tuple(c * 0.85 for c in M.rgb(color))))
    m.add("Metal", M.box((0, 2.0, -hd - 0.03), (5.0, 4.0, 0.04), "#A7ADB4"))
    for k in range(16):
        m.add("Trim", M.box((0, 0.2 + k * 0.25, -hd - 0.055), (4.96, 0.02, 0.01), "#7D848C"))
    m.add("Trim", M.box((4.8, 1.1, -hd - 0.02), (1.0, 2.2, 0.04), "#3B5F7A"))
    m.add("Lamps", M.box((0, 4.4, -hd - 0.15), (0.6, 0.15, 0.2), "#FFF6E0"))


def pallet_stack(m):
    for k in range(3):
        m.add("Trim", M.box((0, 0.07 + k * 0.15, 0), (1.2, 0.13, 1.0), "#A47B52"))
    m.add("Paint", M.box((0, 0.75, 0), (1.1, 0.5, 0.9), "#D8C9A8", 0.03))


def drums(m):
    for (x, z, c) in ((0, 0, "#1F5FAF"), (0.62, 0.1, "#1F5FAF"), (0.3, 0.6, "#C62828")):
        m.add("Paint", M.cylinder_y((x, 0.45, z), 0.58, 0.9, c, 12))
        for y in (0.3, 0.6):
            m.add("Trim", M.cylinder_y((x, y, z), 0.6, 0.03, DARK, 12))


def light_tower(m):
    m.add("Metal", M.cylinder_y((0, 5.0, 0), 0.25, 10.0, "#9EA3A9", 10))
    m.add("Trim", M.box((0, 10.1, 0), (1.6, 0.2, 0.3), DARK))
    for x in (-0.55, 0, 0.55):
        m.add("Lamps", M.box((x, 9.9, -0.1), (0.4, 0.3, 0.1), "#FFF6E0"))


def portacabin(m):
    m.add("Paint", M.box((0, 1.35, 0), (6.0, 2.5, 2.5), "#E2DDD0", 0.04))
    m.add("Trim", M.box((0, 0.05, 0), (6.1, 0.1, 2.6), DARK))
    for x in (-1.8, 0.6, 2.0):
        m.add("Glass", M.box((x, 1.6, -1.255), (1.0, 0.8, 0.02), "#2E4A62"))
    m.add("Trim", M.box((-0.8, 1.05, -1.255), (0.8, 1.9, 0.02), "#3B5F7A"))


def tank(m):
    """A tall storage silo with its ladder."""
    m.add("Metal", M.cylinder_y((0, 5.0, 0), 4.0, 10.0, "#C9CDD2", 16))
    m.add("Metal", M.lathe([(10.0, 2.0), (10.8, 0.8), (11.0, 0.0)], "#B0B4BA", 16)
          .through(M.basis_x_to((0, 1, 0))))
    m.add("Paint", M.cylinder_y((0, 3.0, 0), 4.04, 0.4, "#C62828", 16))
    for y in range(1, 10):
        m.add("Trim", M.box((2.05, y, 0), (0.05, 0.05, 0.5), DARK))
    for z in (-0.25, 0.25):
        m.add("Trim", M.box((2.05, 5.0, z), (0.05, 10.0, 0.05), DARK))


# --- the garage ----------------------------------------------------------------------------

def pillar(m):
    """A concrete column 4.2 m tall with a hazard band at bumper height."""
    m.add("Concrete", M.box((0, 2.1, 0), (0.8, 4.2, 0.8), "#A8A6A0", 0.05))
    m.add("Hazard", M.box((0, 0.45, 0), (0.82, 0.5, 0.82), "#FFFFFF", uv_scale=3))


def ramp(m, length=14.0, width=3.6, rise=4.2):
    """A ramp up to the deck above, along +z from its foot, with kerbs and a rail."""
    prof = [(0.0, 0.0), (length, rise), (length, rise - 0.3), (1.0, 0.0)]
    m.add("Concrete", M.extrude(prof, -width / 2, width / 2, "#9A9892", 0.03))
    for s in (-1, 1):
        m.add("Paint", M.extrude([(0.0, 0.0), (length, rise), (length, rise + 0.25),
                                  (0.0, 0.25)], s * width / 2 - 0.15 if s > 0 else -width / 2,
                                 width / 2 if s > 0 else -width / 2 + 0.15, "#F2B705", 0.01))
        for k in range(8):
            z = 0.5 + k * (length - 1.0) / 7
            y = rise * z / length
            m.add("Metal", M.box((s * width / 2, y + 0.7, z), (0.06, 1.0, 0.06), "#9EA3A9"))
        m.add("Metal", M.tube((s * width / 2, 1.2, 0.5), (s * width / 2, rise + 1.2, length - 0.5),
                              0.04, "#C0C4C9", 6))
    for k in range(5):
        z = 2.0 + k * 2.4
        y = rise * z / length
        m.add("Paint", M.box((0, y + 0.02, z), (0.8, 0.02, 0.6), "#F2F2F2"))


def ceiling_light(m):
    m.add("Trim", M.box((0, 0.04, 0), (1.4, 0.08, 0.3), "#4A4F55"))
    m.add("Lamps", M.box((0, -0.01, 0), (1.3, 0.04, 0.22), "#FFF6E0"))


def exit_sign(m):
    m.add("GreenLamps", M.box((0, 0, 0), (1.0, 0.35, 0.06), "#2EC45A", 0.02))
    m.add("Trim", M.box((0, 0, 0.035), (0.7, 0.12, 0.01), "#FFFFFF"))


PIECES = {
    "Hills": (hills, None),
    "Skyline": (skyline, None),
    "Fence": (fence, box_collider((0, 0.9, 0), (20.0, 1.8, 0.2))),
    "JerseyBarrier": (jersey, box_collider((0, 0.4, 0), (6.0, 0.8, 0.6))),
    "Kerb": (kerb, None),
    "Bin": (bin_, box_collider((0, 0.45, 0), (0.5, 0.9, 0.5))),
    "Hydrant": (hydrant, box_collider((0, 0.35, 0), (0.3, 0.7, 0.3))),
    "Bollard": (bollard, box_collider((0, 0.45, 0), (0.18, 0.9, 0.18))),
    "BusStop": (bus_stop, box_collider((0.4, 1.25, 0), (0.6, 2.5, 3.2))),
    "TrafficLight": (traffic_light, box_collider((0, 1.6, 0), (0.2, 3.2, 0.2))),
    "Planter": (planter, box_collider((0, 0.4, 0), (1.2, 0.8, 1.2))),
    "LeafyTree": (tree, {"type": "CapsuleCollider", "center": [0, 1.5, 0], "radius": 0.25,
                         "height": 3.0}),
    "ContainerRed": (lambda m: container(m, "#B3261E"), box_collider((0, 1.3, 0), (2.44, 2.6, 6))),
    "ContainerBlue": (lambda m: container(m, "#1F5FAF"), box_collider((0, 1.3, 0), (2.44, 2.6, 6))),
    "ContainerGreen": (lambda m: container(m, "#2E7D32"),
                       box_collider((0, 1.3, 0), (2.44, 2.6, 6))),
    "Shed": (shed, box_collider((0, 3.0, 0), (14.0, 6.0, 10.0))),
    "PalletStack": (pallet_stack, box_collider((0, 0.5, 0), (1.2, 1.0, 1.0))),
    "Drums": (drums, box_collider((0.3, 0.45, 0.3), (1.3, 0.9, 1.3))),
    "LightTower": (light_tower, box_collider((0, 5.0, 0), (0.3, 10.0, 0.3))),
    "Portacabin": (portacabin, box_collider((0, 1.35, 0), (6.0, 2.7, 2.5))),
    "StorageTank": (tank, box_collider((0, 5.0, 0), (4.0, 10.0, 4.0))),
    "Pillar": (pillar, box_collider((0, 2.1, 0), (0.8, 4.2, 0.8))),
    "Ramp": (ramp, None),
    "CeilingLight": (ceiling_light, None),
    "ExitSign": (exit_sign, None),
}

BUILT = {name: piece(name, build, collider) for name, (build, collider) in PIECES.items()}


def meshes():
    out = {}
    for _, files in BUILT.values():
        out.update(files())
    return out


ALL = {"props/" + name: template for name, (template, _) in BUILT.items()}
MESHES = [meshes]
