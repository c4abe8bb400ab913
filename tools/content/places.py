"""What dresses each place of the levels to its horizon: the fences and barriers at its edges
and the play area inside them, street furniture and trees, what stands beyond the road (yard
sheds, container stacks, a skyline), and hills ringing it all. One template per place; the
level instantiates it at its origin.

A place's play area is the union of rectangles (centre x, centre z, size x, size z) the
player's vehicle must stay in; leaving it, falling below `floor` or lying on its side brings
the vehicle back to the road (PlayArea).
"""

import math

from props import TILE
from shapes import box, document, instance, node


def play_area(areas, floor=-3.0):
    return {"type": "PlayArea", "areas": [list(a) for a in areas], "floor": floor}


def fenced_area(x0, z0, x1, z1):
    """The play area of a place fenced round from (x0, z0) to (x1, z1): the fence's rectangle
    and a metre beyond it, so a vehicle stopped against the fence is still inside and only
    one that got past it is brought back."""
    return play_area([((x0 + x1) / 2, (z0 + z1) / 2, x1 - x0 + 2, z1 - z0 + 2)])


def horizon(cx, cz, rx, rz, town=True):
    """Hills ringing the place at radii rx, rz round (cx, cz), a far meadow under them and,
    for a town, a skyline in front of the hills."""
    out = [box("FarGround", (cx, -0.04, cz), (2.2 * rx, 0.02, 2.2 * rz), "#4F7B37",
               material="grass", tiling=[rx / 4, rz / 4]),
           instance("props/Hills", name="Hills", position=(cx, -0.05, cz), scale=(rx, rx, rz))]
    if town:
        out.append(instance("props/Skyline", name="Skyline", position=(cx, -0.05, cz),
                            scale=(0.8 * rx, 0.8 * rx, 0.8 * rz)))
    return out


def fence_line(name, x0, z0, x1, z1):
    """Fence sections of 20 m from (x0, z0) to (x1, z1), along x or along z."""
    out = []
    along_x = abs(x1 - x0) >= abs(z1 - z0)
    length = abs(x1 - x0) if along_x else abs(z1 - z0)
    count = max(1, int(round(length / 20.0)))
    for k in range(count):
        t = (k + 0.5) / count
        x, z = x0 + (x1 - x0) * t, z0 + (z1 - z0) * t
        out.append(instance("props/Fence", name="%s%d" % (name, k + 1), position=(x, 0, z),
                            rotation=(0, 0 if along_x else 90, 0),
                            scale=(length / count / 20.0, 1, 1)))
    return out


def fenced(x0, z0, x1, z1):
    """A fence round the rectangle from (x0, z0) to (x1, z1)."""
    return (fence_line("FenceS", x0, z0, x1, z0) + fence_line("FenceN", x0, z1, x1, z1) +
            fence_line("FenceW", x0, z0, x0, z1) + fence_line("FenceE", x1, z0, x1, z1))


def barriers(name, x0, x1, z):
    """Concrete barriers closing a road from x0 to x1 at z."""
    count = max(1, int(round(abs(x1 - x0) / 6.0)))
    return [instance("props/JerseyBarrier", name="%s%d" % (name, k + 1),
                     position=(x0 + (x1 - x0) * (k + 0.5) / count, 0, z))
            for k in range(count)]


def cross_barriers(name, x, z0, z1):
    """Concrete barriers closing a road that runs along x, from z0 to z1 at x."""
    count = max(1, int(round(abs(z1 - z0) / 6.0)))
    return [instance("props/JerseyBarrier", name="%s%d" % (name, k + 1),
                     position=(x, 0, z0 + (z1 - z0) * (k + 0.5) / count), rotation=(0, 90, 0))
            for k in range(count)]


def kerbs(z0, z1, xs=(-5.1, 5.1)):
    """Kerb stones along both road edges from z0 to z1 (tiles of 20 m)."""
    out = []
    z = z0 + TILE / 2
    while z < z1:
        for x in xs:
            out.append(instance("props/Kerb", name="Kerb%s%03d" % ("L" if x < 0 else "R", int(z)),
                                position=(x, 0, z)))
        z += TILE
    return out


def sign(name, position, text, width, height, board="#1565C0", lettering="#FFFFFF", yaw=0):
    """A board with its name in lit letters on the face toward -z (read by a driver coming
    along +z), centred on `position`."""
    size = round(height * 0.62, 3)
    return node(name, position=position, rotation=(0, yaw, 0), children=[
        box("Board", (0, 0, 0), (width, height, 0.15), board),
        node("Lettering", position=(0, 0, -0.09), components=[
            {"type": "TextMesh", "text": text, "size": size, "color": lettering,
             "anchor": "middleCenter"}])])


def dotted(prefix, template, points, y=0.0):
    return [instance(template, name="%s%d" % (prefix, i + 1), position=(x, y, z))
            for i, (x, z) in enumerate(points)]


# --- the town streets (level 1) ------------------------------------------------------------

def town_streets():
    out = horizon(0, 120, 300, 360)
    out += fenced(-118, -88, 118, 328)
    out += kerbs(-50, 110) + kerbs(130, 250)
    out += [instance("props/JerseyBarrier", name="SideEnd%s%d" % (s, k + 1),
                     position=(x, 0, 114 + 6 * k), rotation=(0, 90, 0))
            for s, x in (("W", -66.0), ("E", 66.0)) for k in range(3)]
    # Second rows of houses behind the street's, and parkland with trees beyond them.
    behind = [("props/HouseCream", 0), ("props/OfficeTower", 40), ("props/HouseRed", 70),
              ("props/ShopBlue", 165), ("props/OfficeTower", 200), ("props/HouseRed", 236)]
    for template, z in behind:
        out.append(instance(template, name="BackR%03d" % z, position=(36, 0, z)))
        out.append(instance(template, name="BackL%03d" % z, position=(-36, 0, z + 12),
                            rotation=(0, 180, 0)))
    trees = [(x, z) for x in (-58, -52, 52, 58) for z in range(-70, 320, 24)]
    out += dotted("Park", "props/LeafyTree", trees)
    out += dotted("Bin", "props/Bin", [(8.6, 25), (-8.6, 64), (8.6, 150), (-8.6, 205)])
    out += dotted("Hydrant", "props/Hydrant", [(8.3, 55), (-8.3, 140), (8.3, 190)])
    out += [instance("props/BusStop", name="BusStop", position=(8.0, 0, 88))]
    out += [instance("props/TrafficLight", name="SignalN", position=(-6.0, 0, 128),
                     rotation=(0, 180, 0)),
            instance("props/TrafficLight", name="SignalS", position=(6.0, 0, 112))]
    out += dotted("Planter", "props/Planter", [(-8.4, 230), (8.4, 230)])
    # Behind the start line's barriers the street leaves the town: that is off the map.
    area = play_area([(0, 137, 232, 378)])
    return document(node("TownStreetsScenery", components=[area], children=out))


# --- the town delivery (level 2) -----------------------------------------------------------

def town_delivery():
    out = horizon(0, 60, 260, 280)
    out += fenced(-98, -48, 98, 168)
    out += kerbs(-10, 130)
    out += barriers("RoadStart", -7, 7, -10.5) + barriers("RoadEnd", -7, 7, 130.5)
    behind = [("props/OfficeTower", 5), ("props/HouseCream", 38), ("props/ShopYellow", 64),
              ("props/HouseRed", 96), ("props/OfficeTower", 122)]
    for template, z in behind:
        out.append(instance(template, name="BackR%03d" % z, position=(36, 0, z)))
        out.append(instance(template, name="BackL%03d" % z, position=(-36, 0, z + 10),
                            rotation=(0, 180, 0)))
    out += [instance("props/HouseCream", name="FrontR100", position=(16, 0, 100)),
            instance("props/ShopBlue", name="FrontL110", position=(-16, 0, 110),
                     rotation=(0, 180, 0)),
            instance("props/HouseRed", name="FrontL005", position=(-16, 0, 5),
                     rotation=(0, 180, 0))]
    trees = [(x, z) for x in (-56, 56) for z in range(-40, 170, 22)]
    trees += [(x, z) for x in (-10.2, 10.2) for z in (8, 36, 58, 92, 118)]
    out += dotted("Tree", "props/LeafyTree", trees)
    out += [instance("props/StreetLamp", name="LampR%d" % (i + 1), position=(8.6, 0, z),
                     rotation=(0, 180, 0)) for i, z in enumerate((10, 50, 90, 125))]
    out += [instance("props/StreetLamp", name="LampL%d" % (i + 1), position=(-8.6, 0, z))
            for i, z in enumerate((30, 70, 110))]
    out += dotted("Bin", "props/Bin", [(8.6, 32), (-8.6, 48), (8.6, 76)])
    out += [instance("props/BusStop", name="BusStop", position=(8.0, 0, 62))]
    out += dotted("Cone", "props/TrafficCone", [(-4.6, 58), (-4.6, 75)])
    area = play_area([(0, 80, 196, 184)])
    return document(node("TownDeliveryScenery", components=[area], children=out))


# --- the industrial yard (level 3) ---------------------------------------------------------

def industrial_yard():
    out = horizon(0, 40, 230, 230, town=False)
    out += [instance("props/Skyline", name="DistantTown", position=(0, -0.05, 40),
                     scale=(170, 110, 170))]
    out += fence_line("FenceW", -14, -12, -14, 96) + fence_line("FenceE", 14, -12, 14, 96)
    out += fence_line("FenceN", -14, 96, 14, 96)
    out += barriers("Gate", -12, 12, -12)
    # Yellow lane lines down the yard and a hatched loading bay.
    out += [box("LaneL", (-4.0, 0.025, 40), (0.15, 0.01, 96), "#F2B705"),
            box("LaneR", (6.5, 0.025, 40), (0.15, 0.01, 96), "#F2B705"),
            box("Bay", (9.5, 0.025, 12), (5.0, 0.01, 8.0), "#FFFFFF", material="hazard",
                tiling=[3, 5])]
    # Inside the fence: a portacabin, pallets and drums along the walls, light towers.
    out += [instance("props/Portacabin", name="Office", position=(10.5, 0, 4), rotation=(0, 90, 0))]
    out += dotted("Pallets", "props/PalletStack", [(-12, 45), (-12, 48), (12, 44), (12.2, 70)])
    out += dotted("Drums", "props/Drums", [(-12.3, 60), (11.8, 22), (-12, 74)])
    out += dotted("Tower", "props/LightTower", [(-13, 10), (13, 50), (-13, 90)])
    # Beyond the fence: sheds, container stacks and tanks.
    out += [instance("props/Shed", name="ShedW1", position=(-30, 0, 20), rotation=(0, 90, 0)),
            instance("props/Shed", name="ShedW2", position=(-30, 0, 62), rotation=(0, 90, 0)),
            instance("props/Shed", name="ShedE1", position=(32, 0, 78), rotation=(0, -90, 0))]
    stacks = [("props/ContainerRed", 22, 8), ("props/ContainerBlue", 22, 16),
              ("props/ContainerGreen", 25, 24), ("props/ContainerBlue", 25, 32),
              ("props/ContainerRed", 22, 40)]
    for i, (template, x, z) in enumerate(stacks):
        out.append(instance(template, name="Stack%d" % (i + 1), position=(x, 0, z)))
        if i % 2 == 0:
            upper = "props/ContainerGreen" if i % 4 == 0 else "props/ContainerRed"
            out.append(instance(upper, name="StackTop%d" % (i + 1), position=(x, 2.62, z)))
    out += dotted("Tank", "props/StorageTank", [(-28, 100), (-21, 106), (28, 110)])
    out += dotted("Tree", "props/LeafyTree", [(x, -30) for x in range(-60, 70, 14)])
    area = play_area([(0, 42, 28, 108)])
    return document(node("IndustrialYardScenery", components=[area], children=out))


# --- the parking lot (level 4) -------------------------------------------------------------

def parking_lot():
    out = horizon(0, 20, 210, 210)
    out += fenced(-17, -12, 17, 52)
    out += [box("LotEdge%s" % s, (x, 0.06, 20), (0.25, 0.12, 60), "#C8C4BC", material="concrete")
            for s, x in (("W", -15.1), ("E", 15.1))]
    out += [box("EntryArrow", (0, 0.025, 2), (0.5, 0.01, 2.5), "#F2F2F2"),
            box("EntryArrowHead", (0, 0.025, 3.6), (1.3, 0.01, 0.5), "#F2F2F2")]
    out += dotted("Tree", "props/LeafyTree", [(x, z) for x in (-22, 22) for z in range(-8, 56, 10)])
    out += dotted("Planter", "props/Planter", [(-3.5, 46), (3.5, 46)])
    out += [instance("props/StreetLamp", name="LampW", position=(-14, 0, 24)),
            instance("props/StreetLamp", name="LampE", position=(14, 0, 14), rotation=(0, 180, 0))]
    out += [instance("props/HouseCream", name="HouseN", position=(8, 0, 64), rotation=(0, 90, 0)),
            instance("props/ShopYellow", name="ShopN", position=(-12, 0, 64), rotation=(0, 90, 0)),
            instance("props/HouseRed", name="HouseS", position=(-6, 0, -24), rotation=(0, -90, 0))]
    area = play_area([(0, 20, 32, 62)])
    return document(node("ParkingLotScenery", components=[area], children=out))


# --- the parking garage (level 5) ----------------------------------------------------------

GARAGE = (-8.0, -4.0, 16.0, 36.0)  # x0, z0, x1, z1 of the deck
RAMP_X, RAMP_Z, RAMP_LENGTH = -2.0, 13.0, 14.0


def garage_roof():
    """The deck above, with an opening where the ramp comes up through it."""
    x0, _, x1, _ = GARAGE
    hole0, hole1 = RAMP_X - 1.9, RAMP_X + 1.9
    z0, z1 = 12.0, 32.0
    top = RAMP_Z + RAMP_LENGTH
    slabs = [("RoofW", (x0 + hole0) / 2, (z0 + z1) / 2, hole0 - x0, z1 - z0),
             ("RoofE", (hole1 + x1) / 2, (z0 + z1) / 2, x1 - hole1, z1 - z0),
             ("RoofN", RAMP_X, (top + z1) / 2, hole1 - hole0, z1 - top)]
    out = []
    for name, x, z, sx, sz in slabs:
        out.append(box(name, (x, 4.2, z), (sx, 0.3, sz), "#BDBDBD", material="concrete",
                       tiling=[sx / 4, sz / 4]))
    out += [box("Parapet%s" % s, (x, 4.85, 22), (0.25, 1.0, 20), "#A8A6A0", material="concrete")
            for s, x in (("W", x0 + 0.1), ("E", x1 - 0.1))]
    out.append(box("ParapetN", (4, 4.85, 31.9), (24, 1.0, 0.25), "#A8A6A0", material="concrete"))
    return out


def garage_walls():
    x0, z0, x1, z1 = GARAGE
    walls = [("WallW", (x0 - 0.5, 2.1, (z0 + z1) / 2), (0.4, 4.2, z1 - z0 + 1)),
             ("WallE", (x1 + 0.5, 2.1, (z0 + z1) / 2), (0.4, 4.2, z1 - z0 + 1)),
             ("WallN", ((x0 + x1) / 2, 2.1, z1 + 0.5), (x1 - x0 + 1.4, 4.2, 0.4)),
             ("WallS", ((x0 + x1) / 2, 0.6, z0 - 1.5), (x1 - x0 + 1.4, 1.2, 0.4))]
    out = []
    for name, centre, size in walls:
        out.append(node(name, position=centre, components=[
            {"type": "MeshRenderer", "mesh": "box", "size": list(size), "material": "concrete",
             "color": "#B3B0A8", "tiling": [size[2] / 4 + size[0] / 4, size[1] / 4]},
            {"type": "BoxCollider", "size": list(size)}]))
    return out


def garage_ramp():
    """The ramp up to the deck above, beside the entrance marker, solid to drive on."""
    angle = math.degrees(math.atan2(4.2, RAMP_LENGTH))
    slab = math.hypot(4.2, RAMP_LENGTH)
    deck = node("RampDeck", position=(0, 2.1, RAMP_LENGTH / 2), rotation=(-angle, 0, 0),
                components=[{"type": "BoxCollider", "center": [0, -0.15, 0],
                             "size": [3.6, 0.3, slab]}])
    return node("Ramp", position=(RAMP_X, 0, RAMP_Z), children=[
        instance("props/Ramp", name="Looks"), deck])


def parking_garage():
    x0, z0, x1, z1 = GARAGE
    out = horizon(4, 16, 200, 200)
    out += garage_roof() + garage_walls() + [garage_ramp()]
    pillars = [(x, z) for x in (-4.0, 4.0, 12.0) for z in (14.0, 26.0)]
    out += dotted("Pillar", "props/Pillar", [p for p in pillars if abs(p[0] - RAMP_X) > 2.5])
    bays = []
    for i in range(6):
        z = 14.0 + i * 3.2 - 1.6
        bays.append(box("BayLineW%d" % (i + 1), (-6.0, 0.025, z), (4.2, 0.01, 0.12), "#F2F2F2"))
        bays.append(box("BayLineE%d" % (i + 1), (14.0, 0.025, z), (4.2, 0.01, 0.12), "#F2F2F2"))
    bays.append(box("BayEdgeGreen", (6, 0.026, 20), (5.2, 0.01, 5.2), "#FFFFFF"))
    bays.append(box("LaneCentre", (1.5, 0.025, 4), (0.15, 0.01, 12), "#F2B705"))
    out += bays
    out += dotted("Light", "props/CeilingLight",
                  [(x, z) for x in (-4.0, 4.0, 12.0) for z in (16.0, 22.0, 29.0)], y=4.0)
    out += [instance("props/ExitSign", name="ExitSign", position=(4, 3.6, 35.7),
                     rotation=(0, 180, 0))]
    out += dotted("Bollard", "props/Bollard", [(-1.0, 11.0), (-3.0, 11.0), (8.5, 17.0)])
    out += [instance("props/OfficeTower", name="TowerE", position=(34, 0, 20)),
            instance("props/HouseCream", name="HouseW", position=(-24, 0, 10), rotation=(0, 180, 0))]
    out += dotted("Tree", "props/LeafyTree", [(x, -14) for x in range(-20, 30, 8)])
    area = play_area([((x0 + x1) / 2, (z0 - 1.5 + z1) / 2, x1 - x0 + 1, z1 - z0 + 2.5)])
    return document(node("ParkingGarageScenery", components=[area], children=out))


ALL = {
    "props/places/TownStreets": town_streets,
    "props/places/TownDelivery": town_delivery,
    "props/places/IndustrialYard": industrial_yard,
    "props/places/ParkingLot": parking_lot,
    "props/places/ParkingGarage": parking_garage,
}
