"""The accident car the tow truck lifts: a saloon that has been in a crash — its nose
crumpled and sooted, a door stoved in, the windscreen shattered and a side window gone, the
front right wheel torn off so the car sags on that corner, smoke rising from under the bonnet.
"""

import math

import bodies as B
import meshes as M
from model import Model
from shapes import SPHERE, document, instance, node, shape

RADIUS = 0.33  # m, its wheels
TILT = (2.5, 0, -4.0)  # degrees: nose down and sagging onto the missing wheel's corner
PAINT = "#6F8396"
SOOT = (0.1, 0.1, 0.1)


def crumple(p):
    """The crash's shape: the nose pushed in and buckled, the right front door dented, the
    roof pressed down over the windscreen."""
    x, y, z = p
    if z > 1.3:
        depth = z - 1.3
        z = 1.3 + depth * 0.62
        y += 0.06 * math.sin(x * 9.0 + z * 5.0) * depth * 2.0
        if y > 0.3:
            y += 0.12 * depth * (1.0 - abs(x))
    if x > 0.7 and -0.9 < z < 0.7 and y < 0.65:
        falloff = math.cos((z + 0.1) / 0.8 * math.pi / 2) * (1.0 - max(0.0, y - 0.1) / 0.55)
        x -= 0.22 * max(0.0, falloff)
    if y > 0.95 and z > -0.2:
        y -= 0.06 * (1.0 - abs(x) / 0.9)
    return (x, y, z)


def sooted(p, c):
    """Soot and scorching over the nose, fading back along the bonnet."""
    x, y, z = p
    t = max(0.0, min(1.0, (z - 0.6) / 0.9))
    t *= 0.75 + 0.25 * math.sin(x * 11.0 + y * 7.0)
    return tuple(c[i] * (1 - t) + SOOT[i] * t for i in range(3))


def shattered(model, a, b, half_width):
    """A windscreen crazed white from an impact point, a hole punched through it."""
    (za, ya), (zb, yb) = a, b
    centre = (0.35, ya + (yb - ya) * 0.45, za + (zb - za) * 0.45)
    B.sloped_glass(model, a, b, half_width, 0.08, "#3C4B5A")
    for k in range(9):
        ang = math.radians(k * 40 + 10)
        length = 0.25 + 0.12 * ((k * 7) % 3)
        end = (centre[0] + math.cos(ang) * length, centre[1] + math.sin(ang) * length * 0.5,
               centre[2] - math.sin(ang) * length * 0.6)
        model.add("Glass", M.tube(centre, end, 0.008, "#E8EEF2", 3, caps=False))
    model.add("Trim", M.sphere(centre, (0.16, 0.1, 0.1), "#101214", 8, 4))


def model():
    m = Model("vehicles/AccidentCar")
    shape = B.CarShape(4.2, 1.9, 2.6, RADIUS)
    body = B.scratch()
    B.shell(body, PAINT, shape.lower(), 0.95, 0.06)
    B.shell(body, PAINT, shape.glasshouse(), 0.83, 0.07)
    B.wheel_wells(body, shape.arches, 0.65)
    B.side_windows(body, shape.daylight(), 0.83, [(-0.28, -0.36)])
    B.bumper(body, -2.12, shape.bottom + 0.14, 1.86)
    B.taillights(body, -2.13, shape.deck - 0.15, 0.7)
    B.door_seams(body, 0.95, shape.bottom + 0.12, shape.belt, (0.83, -0.32, -1.4))
    # The front bumper hangs off on one side; the grille is pushed in.
    body.add("Trim", M.box((0.1, shape.bottom + 0.05, 2.0), (1.7, 0.16, 0.14), B.DARK, 0.03)
             .turned((0, 8, -9)))
    body.add("Trim", M.box((0, shape.bonnet - 0.16, 1.95), (0.6, 0.12, 0.04), B.BLACK))
    shattered(body, (shape.screen_base, shape.belt), (shape.roof_front, shape.roof), 0.8)
    # Rust and scrapes down the left flank.
    for x, z, y, w, h in ((-1, -1.2, 0.15, 0.7, 0.18), (-1, 0.3, 0.05, 0.5, 0.12),
                          (-1, -0.4, 0.4, 0.9, 0.05), (1, -0.1, 0.2, 1.2, 0.06),
                          (1, -1.3, 0.1, 0.5, 0.14)):
        body.add("Matte", M.side_panel(x * 0.954, B.band(z - w / 2, z + w / 2, y, y + h),
                                      "#6B3F24", x))
    for surface, mesh in body.surfaces.items():
        mesh = mesh.bent(crumple)
        if surface in ("Paint", "Trim"):
            mesh = mesh.shaded(sooted)
        m.add(surface, mesh)
    # The gone side window: a dark hole with shards left in its frame.
    hole = B.between(shape.daylight(), -0.36, 1.0)
    m.add("Matte", M.side_panel(0.836, hole, "#0E0F10", 1).bent(crumple))
    for k, (z, y) in enumerate(((0.55, 0.7), (0.2, 0.66), (-0.15, 0.72))):
        shard = [(z, y), (z + 0.12, y), (z + 0.05, y + 0.14 + 0.05 * k)]
        m.add("Glass", M.side_panel(0.84, shard, "#8FA4B8", 1).bent(crumple))
    m.add("Paint", M.dented_patch(0.957, -0.75, 0.55, 0.0, 0.5, "#66798B", 1, 0.35))
    m.add("Metal", M.cylinder_x((0.7, 0.0, 1.3), 0.42, 0.06, "#6A5A50", 14))
    m.add("Trim", M.cylinder_x((0.75, 0.0, 1.3), 0.16, 0.2, B.DARK, 8))
    for surface in list(m.surfaces):
        m.surfaces[surface] = m.surfaces[surface].turned(TILT).moved((0, RADIUS, 0))
    return m


def accident_car():
    tilt = M.rotation(TILT)
    wheels = []
    for name, (x, z) in (("WheelFL", (-0.87, 1.3)), ("WheelRL", (-0.87, -1.3)),
                         ("WheelRR", (0.87, -1.3))):
        pos = M.add(M.apply(tilt, (x, 0.0, z)), (0, RADIUS, 0))
        wheels.append(instance("vehicles/parts/Wheel", name=name, position=pos, rotation=TILT,
                               scale=(0.22, 2 * RADIUS, 2 * RADIUS)))
    puffs = [((0, 0.0, 0), 0.32, "#5A5A5A"), ((0.12, 0.3, -0.1), 0.42, "#6E6E6E"),
             ((-0.08, 0.65, -0.25), 0.55, "#888888"), ((0.1, 1.05, -0.45), 0.7, "#A0A0A0")]
    smoke = node("Smoke", position=(0.1, 1.0, 1.55), children=[
        shape("Puff%d" % (i + 1), SPHERE, p, (d, d * 0.8, d), c, material="smoke")
        for i, (p, d, c) in enumerate(puffs)])
    looks = model()
    return document(node("AccidentCar", tag="AccidentedCar", components=[
        {"type": "BoxCollider", "center": [0, 0.75, 0], "size": [1.9, 1.4, 4.2]}],
        children=[node("Body", children=looks.nodes())] + wheels + [smoke]))


def meshes():
    return model().files()


ALL = {"vehicles/parts/AccidentCar": accident_car}
MESHES = [meshes]
