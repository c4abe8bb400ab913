"""Body pieces the vehicle models are built from, each adding its meshes to a vehicle's
model by surface: a car's shell with its wheel arches and glasshouse, a truck cab, a chassis
with its tanks and guards, lamps, bumpers, mirrors, door seams, plates, liveries.

A newcomer builds a vehicle from these: its proportions are numbers in vehicles.py, its look
is the pieces it calls. Vehicle frame: x right, y up, z forward, metres, origin at axle height.
"""

import math

import meshes as M
from model import Model

BLACK = "#1E1F22"
DARK = "#2C2E32"
GREY = "#5B5F66"
CHROME = "#D4D8DD"
GLASS = "#27384A"
GLASS_LIGHT = "#3A5068"
HEAD = "#FFF6E0"
TAIL = "#E0262E"
AMBER = "#FF9A1F"
PLATE = "#F2F2EE"
CLEAR = "#FFFFFF"  # clear glass: the material gives its tint


def clip(poly, keep):
    """Sutherland-Hodgman: the part of a (z, y) polygon where keep(point) >= 0, with keep
    linear (a half plane)."""
    out = []
    for i, a in enumerate(poly):
        b = poly[(i + 1) % len(poly)]
        fa, fb = keep(a), keep(b)
        if fa >= 0:
            out.append(a)
        if (fa >= 0) != (fb >= 0):
            t = fa / (fa - fb)
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    return out


def between(poly, z0, z1):
    """The part of a (z, y) polygon between z0 and z1."""
    return clip(clip(poly, lambda p: p[0] - z0), lambda p: z1 - p[0])


# --- shells --------------------------------------------------------------------------------

def arch_bottom(z_from, z_to, bottom, arches, steps=6):
    """The underside of a side profile from z_from to z_to (z_from > z_to: walking rearward),
    cut up round each wheel: arches are (z, radius) of the cut-outs."""
    pts = [(z_from, bottom)]
    for z, r in sorted(arches, reverse=True):
        lift = max(0.0, min(1.0, -bottom / r))
        a = math.degrees(math.asin(lift)) if lift < 1 else 90.0
        # From the front end of the arch over the top to its rear end (angles from +z).
        pts += M.arc(z, 0.0, r, -a, 180 + a, steps * 2)
    pts.append((z_to, bottom))
    return pts


def shell(model, paint, profile, half_width, chamfer=0.05):
    """A body side profile ((z, y) points) extruded across the vehicle, in paint."""
    model.add("Paint", M.extrude(profile, -half_width, half_width, paint, chamfer))


def wheel_wells(model, arches, half_inner, top_pad=0.0):
    """Dark wells inside the arch cut-outs, between the wheels, so the arch does not look
    through the car: arches are (z, radius)."""
    for z, r in arches:
        model.add("Trim", M.box((0, r * 0.45, z), (2 * half_inner, r * 0.9 + top_pad, 2 * r * 0.95),
                                DARK))


def side_windows(model, dlo, x, pillars, glass=GLASS):
    """Side glass on both flanks at |x|: the daylight opening `dlo` ((z, y) polygon) split
    by the pillars ((z_front, z_rear) gaps)."""
    pieces = [dlo]
    for z_front, z_rear in pillars:
        cut = []
        for p in pieces:
            cut.append(clip(p, lambda q, z=z_front: z - q[0]))
            cut.append(clip(p, lambda q, z=z_rear: q[0] - z))
        pieces = [c for c in cut if len(c) >= 3]
    for p in pieces:
        model.add("Glass", M.side_panel(x + 0.004, p, glass, 1), M.side_panel(-x - 0.004, p, glass, -1))


def sloped_glass(model, a, b, half_width, inset=0.06, glass=GLASS, lift=0.006):
    """A windscreen or rear window on the sloped face from a to b ((z, y) points), across
    the width less the pillars."""
    sloped_glass_at(model, a, b, -half_width, half_width, inset, glass, lift)


def sloped_glass_at(model, a, b, x0, x1, inset=0.06, glass=GLASS, lift=0.006):
    """A window on the sloped face from a to b ((z, y) points) between x0 and x1, inset
    from its edges, facing up and out (a windscreen, a rear window)."""
    (za, ya), (zb, yb) = a, b
    dz, dy = zb - za, yb - ya
    length = math.hypot(dz, dy)
    uz, uy = dz / length, dy / length
    a2 = (za + uz * inset, ya + uy * inset)
    b2 = (zb - uz * inset, yb - uy * inset)
    xa, xb = x0 + inset, x1 - inset
    pts = [(xa, a2[1], a2[0]), (xb, a2[1], a2[0]), (xb, b2[1], b2[0]), (xa, b2[1], b2[0])]
    facing = M.outward(a, b)
    if facing[1] < 0:
        facing = M.mul(facing, -1.0)
    model.add("Glass", M.Mesh().polygon([M.add(p, M.mul(facing, lift)) for p in pts], glass,
                                        facing))


def flat_glass(model, z, y0, y1, half_width, facing, glass=GLASS):
    """A window on a vertical face across x at z, facing +z (1) or -z (-1)."""
    pts = [(-half_width, y0, z), (half_width, y0, z), (half_width, y1, z), (-half_width, y1, z)]
    model.add("Glass", M.panel(pts, glass, 0.006) if facing > 0 else
              M.panel(list(reversed(pts)), glass, 0.006))


# --- lamps, bumpers, trim ------------------------------------------------------------------

LENS = {"Lamps": HEAD, "RedLamps": TAIL, "AmberLamps": AMBER}


def lamp_pair(model, surface, z, y, x, size, facing=1, chamfer=0.02):
    """Two lamps at +-x, their lenses facing +z (1) or -z (-1)."""
    for sx in (-x, x):
        model.add(surface, M.box((sx, y, z), size, LENS[surface], chamfer))
        model.add("Trim", M.box((sx, y, z - facing * 0.02), (size[0] + 0.05, size[1] + 0.05,
                                                               size[2]), BLACK))


def headlights(model, z, y, x, size=(0.34, 0.13, 0.06)):
    lamp_pair(model, "Lamps", z, y, x, size, 1)


def taillights(model, z, y, x, size=(0.3, 0.14, 0.05)):
    lamp_pair(model, "RedLamps", z, y, x, size, -1)


def indicators(model, z, y, x, facing=1):
    for sx in (-x, x):
        model.add("AmberLamps", M.box((sx, y, z), (0.1, 0.06, 0.04), AMBER))


def bumper(model, z, y, width, height=0.2, depth=0.16, color=DARK, surface="Trim"):
    model.add(surface, M.box((0, y, z), (width, height, depth), color, 0.04))


def plate(model, z, y, facing=1, color=PLATE):
    model.add("Trim", M.box((0, y, z + facing * 0.01), (0.52, 0.12, 0.02), color))
    model.add("Trim", M.box((0, y, z + facing * 0.018), (0.4, 0.04, 0.004), "#2A2A2A"))


def grille(model, z, y, width, height, color=BLACK, slats=3, frame=CHROME):
    model.add("Trim", M.box((0, y, z), (width, height, 0.04), color))
    for i in range(slats):
        sy = y - height / 2 + height * (i + 1) / (slats + 1)
        model.add("Metal", M.box((0, sy, z + 0.02), (width * 0.94, 0.018, 0.02), frame))
    model.add("Metal", M.box((0, y + height / 2, z + 0.01), (width + 0.02, 0.025, 0.05), frame))


def mirror_pair(model, x, y, z, color=BLACK, size=(0.1, 0.16, 0.22), arm=0.14):
    """Door mirrors on short arms sticking out from the body sides at |x|."""
    for s in (-1, 1):
        model.add("Trim", M.box((s * (x + arm / 2), y - 0.03, z), (arm, 0.03, 0.04), BLACK))
        model.add("Paint", M.box((s * (x + arm + size[0] / 2 - 0.02), y, z), size, color, 0.02))
        model.add("Glass", M.box((s * (x + arm + size[0] / 2 - 0.02), y, z - size[2] / 2 - 0.003),
                                 (size[0] * 0.8, size[1] * 0.8, 0.01), "#8FA9BF"))


def truck_mirrors(model, x, y, z, height=0.42):
    """The tall mirrors of a truck cab on their arms."""
    for s in (-1, 1):
        model.add("Trim", M.tube((s * x, y + 0.1, z), (s * (x + 0.3), y + 0.1, z), 0.02, BLACK, 6))
        model.add("Trim", M.tube((s * x, y - height + 0.1, z), (s * (x + 0.3), y - height + 0.1, z),
                                 0.02, BLACK, 6))
        model.add("Trim", M.box((s * (x + 0.34), y - height / 2 + 0.1, z), (0.08, height, 0.2),
                                BLACK, 0.02))
        model.add("Glass", M.box((s * (x + 0.34), y - height / 2 + 0.1, z - 0.104),
                                 (0.06, height - 0.05, 0.006), "#8FA9BF"))


def door_seams(model, x, y0, y1, zs, color=DARK):
    """Thin panel gaps on both flanks: a door's front and rear edges."""
    for z in zs:
        for s in (-1, 1):
            model.add("Trim", M.box((s * (x + 0.002), (y0 + y1) / 2, z), (0.006, y1 - y0, 0.012),
                                    color))


def handles(model, x, y, zs):
    for z in zs:
        for s in (-1, 1):
            model.add("Metal", M.box((s * (x + 0.01), y, z), (0.02, 0.035, 0.16), CHROME))


def stripe(model, x, profile, color, surface="Paint"):
    """A livery band on both flanks at |x|: `profile` a (z, y) polygon."""
    model.add(surface, M.side_panel(x + 0.003, profile, color, 1),
              M.side_panel(-x - 0.003, profile, color, -1))


def band(z0, z1, y0, y1):
    return [(z0, y0), (z1, y0), (z1, y1), (z0, y1)]


# --- cars ----------------------------------------------------------------------------------

class CarShape:
    """The proportions of a car's shell, metres in the vehicle frame."""

    def __init__(self, length, width, wheelbase, radius, bottom=-0.17, bonnet=0.45,
                 belt=0.57, roof=1.06, screen_base=0.95, roof_front=0.18, roof_rear=-0.85,
                 rear_screen=-1.55, deck=0.57, tumblehome=0.12, bed=None):
        self.length, self.width = length, width
        self.wheelbase, self.radius = wheelbase, radius
        self.bottom, self.bonnet, self.belt, self.roof = bottom, bonnet, belt, roof
        self.screen_base, self.roof_front, self.roof_rear = screen_base, roof_front, roof_rear
        self.rear_screen, self.deck = rear_screen, deck
        self.tumblehome = tumblehome
        self.bed = bed  # a pickup's open bed: (front z, rear z, floor y)

    @property
    def arches(self):
        r = self.radius + 0.07
        return [(self.wheelbase / 2, r), (-self.wheelbase / 2, r)]

    def lower(self):
        """The side profile below the glasshouse: nose, bonnet, belt, boot, tail."""
        f, b = self.length / 2, -self.length / 2
        pts = arch_bottom(f - 0.2, b + 0.18, self.bottom, self.arches)
        if self.bed:
            front, _, floor = self.bed
            pts += [(b + 0.02, self.bottom + 0.1), (b, floor), (front, floor),
                    (front, self.belt)]
        else:
            pts += [(b + 0.02, self.bottom + 0.1), (b - 0.02, self.bottom + 0.35),
                    (b + 0.02, self.deck - 0.08), (b + 0.15, self.deck),
                    (self.rear_screen - 0.05, self.belt + 0.01)]
        pts += [(self.screen_base, self.belt), (f - 0.25, self.bonnet + 0.02),
                (f - 0.04, self.bonnet - 0.06), (f + 0.02, self.bonnet - 0.25),
                (f, self.bottom + 0.12), (f - 0.08, self.bottom + 0.02)]
        return pts

    def glasshouse(self):
        return [(self.rear_screen - 0.05, self.belt - 0.04), (self.screen_base + 0.05, self.belt - 0.04),
                (self.screen_base, self.belt), (self.roof_front, self.roof),
                (self.roof_rear, self.roof + 0.01), (self.rear_screen, self.belt + 0.03)]

    def daylight(self):
        """The side window opening, inside the glasshouse's pillars."""
        return [(self.screen_base - 0.16, self.belt + 0.05), (self.roof_front - 0.02, self.roof - 0.07),
                (self.roof_rear + 0.02, self.roof - 0.06), (self.rear_screen + 0.2, self.belt + 0.05)]


def car_shell(model, shape, paint, trim=DARK, hollow=False):
    """A car's painted shell with its wheel arches, glasshouse, glass, wells and underbody.
    A hollow glasshouse (pillars, roof and clear glass round a cabin with seats) lets the
    people inside be seen."""
    hw = shape.width / 2
    shell(model, paint, shape.lower(), hw, 0.06)
    cabin_hw = hw - shape.tumblehome
    if hollow:
        open_glasshouse(model, shape, paint, cabin_hw)
    else:
        shell(model, paint, shape.glasshouse(), cabin_hw, 0.07)
        side_windows(model, shape.daylight(), cabin_hw, [(-0.28, -0.36)])
        sloped_glass(model, (shape.screen_base, shape.belt), (shape.roof_front, shape.roof),
                     cabin_hw - 0.02)
        sloped_glass(model, (shape.roof_rear, shape.roof + 0.01),
                     (shape.rear_screen, shape.belt + 0.03), cabin_hw - 0.02)
    if shape.bed:
        bed_walls(model, shape, paint)
    wheel_wells(model, shape.arches, hw - 0.3)
    model.add("Trim", M.box((0, shape.bottom + 0.05, 0), (shape.width - 0.3, 0.1,
                                                         shape.length - 0.6), trim))


def bed_walls(model, shape, paint):
    """The side walls and tailgate round a pickup's open bed."""
    front, rear, floor = shape.bed
    hw = shape.width / 2
    wall = band(rear, front, floor - 0.05, shape.belt)
    for s in (-1, 1):
        model.add("Paint", M.extrude(wall, s * hw - 0.07 if s > 0 else -hw,
                                     hw if s > 0 else -hw + 0.07, paint, 0.02))
    model.add("Paint", M.box((0, (floor + shape.belt) / 2, rear + 0.04),
                             (shape.width, shape.belt - floor, 0.08), paint, 0.02))


def scratch():
    """A model of its own to build a piece in before it is placed in another."""
    return Model("scratch")


def open_glasshouse(model, shape, paint, hw):
    """Roof, pillars and clear glass over a cabin with two rows of seats."""
    belt, roof = shape.belt, shape.roof
    a_foot, a_top = (shape.screen_base, belt), (shape.roof_front, roof)
    c_top, c_foot = (shape.roof_rear, roof + 0.01), (shape.rear_screen, belt + 0.03)
    # Roof panel and the pillars at each corner, and the B-pillars between the doors.
    model.add("Paint", M.extrude([(a_top[0] + 0.04, roof - 0.07), (a_top[0], roof + 0.01),
                                  (c_top[0], roof + 0.02), (c_top[0] - 0.04, roof - 0.06)],
                                 -hw, hw, paint, 0.025))
    for foot, top in ((a_foot, a_top), (c_foot, c_top)):
        for s in (-1, 1):
            model.add("Paint", M.tube((s * (hw - 0.04), foot[1], foot[0]),
                                      (s * (hw - 0.04), top[1], top[0]), 0.045, paint, 6))
    for s in (-1, 1):
        model.add("Paint", M.box((s * (hw - 0.04), (belt + roof) / 2, -0.32),
                                 (0.07, roof - belt, 0.09), paint))
    # The cabin floor and seats, seen through the glass.
    model.add("Trim", M.box((0, belt - 0.03, (a_foot[0] + c_foot[0]) / 2),
                            (2 * hw - 0.1, 0.04, a_foot[0] - c_foot[0]), "#3B3B3B"))
    for z in (0.15, -0.6):
        for x in (-0.4, 0.4):
            model.add("Trim", M.box((x, belt + 0.12, z - 0.22), (0.48, 0.34, 0.1), "#4A3B32", 0.03))
    model.add("Trim", M.box((0, belt + 0.1, a_foot[0] - 0.12), (2 * hw - 0.12, 0.16, 0.3),
                            "#26282B", 0.03))
    clear = [(-hw + 0.05, a_foot[1], a_foot[0]), (hw - 0.05, a_foot[1], a_foot[0]),
             (hw - 0.05, a_top[1], a_top[0]), (-hw + 0.05, a_top[1], a_top[0])]
    model.add("ClearGlass", M.panel(clear, CLEAR, 0.0))
    rear = [(hw - 0.05, c_foot[1], c_foot[0]), (-hw + 0.05, c_foot[1], c_foot[0]),
            (-hw + 0.05, c_top[1], c_top[0]), (hw - 0.05, c_top[1], c_top[0])]
    model.add("ClearGlass", M.panel(rear, CLEAR, 0.0))
    side = [a_foot, a_top, c_top, c_foot]
    for s in (-1, 1):
        model.add("ClearGlass", M.side_panel(s * (hw - 0.04), side, CLEAR, s))


# --- trucks ----------------------------------------------------------------------------------

def cab_profile(z, length, floor, height, rake=0.12, visor=0.0):
    """The side profile of a cab-over truck cab whose front face is at z + length / 2: a
    raked windscreen, a rounded roof edge and an optional roof fairing."""
    f, b = z + length / 2, z - length / 2
    top = floor + height
    pts = [(b, floor), (f - 0.02, floor), (f + 0.03, floor + 0.1), (f + 0.03, floor + height * 0.45),
           (f, floor + height * 0.55), (f - rake, top - 0.12), (f - rake - 0.1, top),
           (b + 0.05, top), (b, top - 0.05)]
    if visor:
        pts = pts[:6] + [(f - rake - 0.05, top + 0.02), (f - rake - 0.2, top + visor),
                         (b + 0.25, top + visor + 0.05), (b + 0.05, top + visor),
                         (b, top - 0.05)]
    return pts


def truck_cab(model, paint, z, width=2.4, height=2.0, length=1.7, floor=0.45, rake=0.12,
              visor=0.0, trim=DARK, stripe_color=None):
    """A cab-over truck cab: shell, windscreen and door glass, grille, bumper with lamps,
    steps, mirrors, door seams and handles, wipers. Returns the front face's z."""
    f, b = z + length / 2, z - length / 2
    hw = width / 2
    top = floor + height
    model.add("Paint", M.extrude(cab_profile(z, length, floor, height, rake, visor), -hw, hw,
                                 paint, 0.08))
    # Windscreen on the raked upper front, door windows on the flanks.
    sloped_glass(model, (f, floor + height * 0.55), (f - rake, top - 0.12), hw, 0.1)
    door = [(f - 0.15, floor + height * 0.5), (f - rake - 0.05, top - 0.15),
            (b + length * 0.35, top - 0.15), (b + length * 0.35, floor + height * 0.5)]
    side_windows(model, door, hw, [])
    grille(model, f + 0.04, floor + height * 0.3, width * 0.55, height * 0.26, BLACK, 4)
    model.add("Trim", M.box((0, floor - 0.05, f + 0.08), (width + 0.04, 0.3, 0.18), trim, 0.05))
    headlights(model, f + 0.17, floor - 0.04, hw - 0.32, (0.34, 0.16, 0.04))
    indicators(model, f + 0.17, floor - 0.04, hw - 0.08)
    plate(model, f + 0.17, floor - 0.1)
    if stripe_color:
        stripe(model, hw, band(b + 0.05, f - 0.05, floor + height * 0.22, floor + height * 0.3),
               stripe_color)
        model.add("Paint", M.box((0, floor + height * 0.26, f + 0.04),
                                 (width * 0.98, height * 0.08, 0.02), stripe_color))
    # Steps below the doors, door seams, handles, wipers and the mirrors.
    for s in (-1, 1):
        model.add("Trim", M.box((s * (hw - 0.12), floor - 0.02, b + 0.22), (0.26, 0.05, 0.4),
                                GREY))
    door_seams(model, hw, floor + 0.05, top - 0.1, (f - 0.1, b + length * 0.3))
    handles(model, hw, floor + height * 0.45, (b + length * 0.38,))
    for x in (-0.45, 0.45):
        model.add("Trim", M.box((x, floor + height * 0.57, f + 0.01), (0.6, 0.03, 0.03), BLACK))
    truck_mirrors(model, hw, top - 0.25, f - 0.2)
    return f


def chassis(model, z_front, z_rear, y, width=1.0, color=DARK):
    """Two frame rails with cross members and the rear under-run bar."""
    for x in (-width / 2, width / 2):
        model.add("Trim", M.box((x, y, (z_front + z_rear) / 2), (0.14, 0.26, z_front - z_rear),
                                color))
    for k in range(int((z_front - z_rear) / 1.5) + 1):
        model.add("Trim", M.box((0, y, z_rear + 0.2 + k * 1.5), (width, 0.12, 0.1), color))
    model.add("Trim", M.box((0, y - 0.25, z_rear - 0.05), (width + 1.0, 0.12, 0.1), GREY))


def fuel_tank(model, z, y, x, length=1.1, diameter=0.55):
    model.add("Metal", M.cylinder_z((x, y, z), diameter, length, CHROME, 12))
    for dz in (-length / 3, length / 3):
        model.add("Trim", M.cylinder_z((x, y, z + dz), diameter + 0.03, 0.05, BLACK, 12))


def mudguards(model, z, radius, x, width, color=BLACK, wrap=170):
    """Black guards over the wheels at +-x: a thin arc round the tyre's top."""
    r0, r1 = radius + 0.06, radius + 0.1
    a0, a1 = 90 - wrap / 2, 90 + wrap / 2
    ring = M.arc(z, 0.0, r1, a0, a1, 8) + list(reversed(M.arc(z, 0.0, r0, a0, a1, 8)))
    for s in (-1, 1):
        model.add("Trim", M.extrude(ring, s * x - width / 2, s * x + width / 2, color, 0.0))


def side_guard(model, z0, z1, y, x):
    """The side under-run rails between the axles."""
    for s in (-1, 1):
        for dy in (0.0, 0.22):
            model.add("Trim", M.box((s * x, y + dy, (z0 + z1) / 2), (0.05, 0.08, z0 - z1), GREY))


def rear_lamps(model, z, y, x):
    """The rear lamp clusters of a truck on a light bar, with reflectors."""
    model.add("Trim", M.box((0, y, z), (2 * x + 0.45, 0.12, 0.08), DARK))
    for sx in (-x, x):
        model.add("RedLamps", M.box((sx, y + 0.02, z - 0.05), (0.34, 0.14, 0.04), TAIL))
        model.add("AmberLamps", M.box((sx - 0.24 if sx < 0 else sx + 0.24, y + 0.02, z - 0.05),
                                      (0.1, 0.12, 0.04), AMBER))


def cargo_box(model, z0, z1, y0, height, width, color, post=GREY, roof_color=None):
    """A box body from z0 (front) to z1 (rear) standing on y0: panels, corner posts, a roof
    rim, rear doors with their lock bars and hinges."""
    hw = width / 2
    zc, length = (z0 + z1) / 2, z0 - z1
    model.add("Paint", M.box((0, y0 + height / 2, zc), (width, height, length), color, 0.03))
    for sz in (z0 - 0.04, z1 + 0.04):
        for sx in (-hw, hw):
            model.add("Metal", M.box((sx, y0 + height / 2, sz), (0.09, height + 0.02, 0.09), post))
    for sx in (-hw, hw):
        model.add("Metal", M.box((sx, y0 + height - 0.04, zc), (0.07, 0.08, length), post))
        model.add("Metal", M.box((sx, y0 + 0.04, zc), (0.07, 0.08, length), post))
    if roof_color:
        model.add("Paint", M.box((0, y0 + height + 0.01, zc), (width - 0.1, 0.02, length - 0.1),
                                 roof_color))
    # Rear doors: the seam, two lock bars each and the hinges.
    model.add("Trim", M.box((0, y0 + height / 2, z1 - 0.005), (0.02, height - 0.1, 0.01), DARK))
    for x in (-hw * 0.55, -hw * 0.12, hw * 0.12, hw * 0.55):
        model.add("Metal", M.tube((x, y0 + 0.1, z1 - 0.03), (x, y0 + height - 0.1, z1 - 0.03),
                                  0.022, CHROME, 6))
    for x in (-hw + 0.05, hw - 0.05):
        for y in (0.25, 0.5, 0.75):
            model.add("Trim", M.box((x, y0 + height * y, z1 - 0.02), (0.08, 0.1, 0.04), DARK))


# --- buses and machines ------------------------------------------------------------------

def bus_shell(model, paint, band_color, length, width, height, floor, arches):
    """A double-decker's body: the skirt with its arches, two decks of clear windows
    between pillars with seats behind them, the cream band, the rounded roof, the front's
    windscreens, destination board, lamps and door."""
    f, b, hw = length / 2, -length / 2, width / 2
    sill, mid0, mid1, top = 0.85, 1.85, 2.3, 3.2
    skirt = arch_bottom(f - 0.1, b + 0.1, floor, arches) + [
        (b, floor + 0.1), (b, sill), (f, sill), (f, floor + 0.1)]
    shell(model, paint, skirt, hw, 0.08)
    wheel_wells(model, arches, hw - 0.4)
    model.add("Paint", M.box((0, (mid0 + mid1) / 2, 0), (width, mid1 - mid0, length), paint, 0.06))
    roof = [(b, top), (f, top), (f, height - 0.3), (f - 0.25, height), (b + 0.25, height),
            (b, height - 0.3)]
    shell(model, paint, roof, hw, 0.2)
    stripe(model, hw, band(b + 0.1, f - 0.1, 1.98, 2.18), band_color)
    model.add("Paint", M.box((0, 2.08, f + 0.005), (width - 0.2, 0.2, 0.01), band_color))
    # Pillars and clear glass of both decks; seats behind the glass.
    for y0, y1 in ((sill, mid0), (mid1, top)):
        zs = [f - 0.05 - k * (length - 0.1) / 7 for k in range(8)]
        for z in zs:
            for s in (-1, 1):
                model.add("Paint", M.box((s * (hw - 0.04), (y0 + y1) / 2, z),
                                         (0.08, y1 - y0, 0.14), paint))
        for s in (-1, 1):
            model.add("ClearGlass", M.side_panel(s * (hw - 0.04), band(b + 0.05, f - 0.05, y0, y1),
                                                 CLEAR, s))
        for z in (f - 0.05, b + 0.05):
            for x in (-hw, hw):
                model.add("Paint", M.box((x * 0.97, (y0 + y1) / 2, z), (0.1, y1 - y0, 0.1), paint))
        floor_y = y0 - 0.02
        model.add("Trim", M.box((0, floor_y, 0), (width - 0.12, 0.04, length - 0.2), "#3E3A36"))
        for z in (2.0, 0.5, -1.0, -2.5, -4.0):
            for x in (-0.6, 0.6):
                model.add("Trim", M.box((x, y0 + 0.25, z - 0.3), (0.9, 0.5, 0.1), "#7A1423", 0.03))
    front_glass = [(-hw + 0.1, sill + 0.05, f), (hw - 0.1, sill + 0.05, f),
                   (hw - 0.1, mid0 - 0.05, f), (-hw + 0.1, mid0 - 0.05, f)]
    model.add("ClearGlass", M.panel(front_glass, CLEAR, 0.0))
    upper = [(-hw + 0.1, mid1 + 0.05, f), (hw - 0.1, mid1 + 0.05, f), (hw - 0.1, top - 0.05, f),
             (-hw + 0.1, top - 0.05, f)]
    model.add("ClearGlass", M.panel(upper, CLEAR, 0.0))
    for y0, y1 in ((sill, mid0), (mid1, top)):
        rear = [(hw - 0.1, y0 + 0.05, b), (-hw + 0.1, y0 + 0.05, b), (-hw + 0.1, y1 - 0.05, b),
                (hw - 0.1, y1 - 0.05, b)]
        model.add("ClearGlass", M.panel(rear, CLEAR, 0.0))
    model.add("AmberLamps", M.box((0, mid0 + 0.22, f + 0.01), (1.6, 0.24, 0.02), AMBER))
    model.add("Trim", M.box((0, mid0 + 0.22, f + 0.005), (1.7, 0.32, 0.02), BLACK))
    headlights(model, f + 0.02, floor + 0.55, hw - 0.3)
    indicators(model, f + 0.02, floor + 0.55, hw - 0.08)
    taillights(model, b - 0.02, floor + 0.55, hw - 0.2)
    bumper(model, f + 0.04, floor + 0.18, width - 0.05, 0.26, 0.12)
    bumper(model, b - 0.04, floor + 0.18, width - 0.05, 0.26, 0.12)
    grille(model, f + 0.01, floor + 0.55, 1.0, 0.3)
    plate(model, f + 0.11, floor + 0.18)
    plate(model, b - 0.11, floor + 0.45, -1)
    for s in (-1, 1):
        model.add("Trim", M.box((s * (hw + 0.005), (floor + sill) / 2 + 0.05, f - 1.2),
                                (0.01, sill - floor - 0.1, 1.1), "#7A0A1A"))
    truck_mirrors(model, hw, mid0, f - 0.25, 0.36)


def tracks(model, x, width, length, radius, y):
    """A crawler's two tracks at +-x: the rubber belt round its wheels, the road wheels and
    the drive sprocket on the outer faces."""
    h = length / 2 - radius
    stadium = M.arc(h, y, radius, -90, 90, 6) + M.arc(-h, y, radius, 90, 270, 6)
    for s in (-1, 1):
        model.add("Rubber", M.extrude(stadium, s * x - width / 2, s * x + width / 2, "#3A3A3A",
                                      0.03))
        face = s * (x + width / 2)
        for k in range(5):
            z = -h + k * (2 * h) / 4
            model.add("Metal", M.cylinder_x((face, y - 0.05, z), 0.42, 0.04, "#6E7378", 12))
        model.add("Metal", M.cylinder_x((face, y + 0.05, h), 0.7, 0.05, "#55595E", 12))
        for k in range(int(length / 0.25)):
            z = -length / 2 + 0.12 + k * 0.25
            model.add("Trim", M.box((s * x, y + radius + 0.02, z), (width, 0.04, 0.08), "#2A2A2A"))


def rops_cab(model, z, floor, height, length, half_width, color):
    """A machine's cab: four posts, a roof and tinted glass on every side."""
    top = floor + height
    f, b = z + length / 2, z - length / 2
    for x in (-half_width, half_width):
        for zz in (f, b):
            model.add("Paint", M.box((x, floor + height / 2, zz), (0.1, height, 0.1), color))
    model.add("Paint", M.box((0, top + 0.05, z), (2 * half_width + 0.25, 0.1, length + 0.25),
                             color, 0.03))
    model.add("Glass", M.box((0, floor + height / 2, z), (2 * half_width - 0.04, height - 0.05,
                                                        length - 0.04), GLASS_LIGHT))


def beacon(model, position, color=AMBER):
    """An amber rotating beacon on its base."""
    x, y, z = position
    model.add("Trim", M.cylinder_y((x, y, z), 0.22, 0.06, BLACK, 10))
    model.add("AmberLamps", M.cylinder_y((x, y + 0.1, z), 0.17, 0.15, color, 10))
