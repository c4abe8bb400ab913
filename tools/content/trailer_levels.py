"""The trailer levels: the player backs a tractor unit up to a parked semi-trailer, couples it
in a short cut-scene and pulls it along the road to where it is going. Two places: a fuel
depot whose oil tanker goes to a refinery, and a container yard whose box goes to a port gate.

Both are built by `level()` from one `Site`. Level frame: the truck starts at the origin
heading +z with the parked trailer behind it; the road leaves the yard along +z to a wide
corner and turns toward the destination along x (`side` +1 east, -1 west).
"""

import math

import trailers as T
from par import par_time
from places import fence_line, horizon, play_area
from props import goal_arrow
from shapes import box, cylinder, document, instance, node, sphere

TRUCK_Y = 0.55  # m, the truck's origin (its axle height) standing on the yard
COUPLED_Z = -18.0  # m, where the truck stands coupled
SET_Z = COUPLED_Z + 4.0  # m, where the cut-scene sets it before the slide
KINGPIN_Z = COUPLED_Z + T.KINGPIN_Z
FRAME_REAR = 3.6  # m, the tractor's frame behind its origin
YARD_END = 27.0  # m along z: the yard's concrete ends, the road begins
ROAD_TO = 140.0  # m along z: the road straight out of the yard, to the corner
CORNER_Z = 165.0
CORNER_SIZE = 36.0
DEST_X = 150.0  # m along x (times the side): the finish
APRON = (138.0, 205.0)  # m along x (times the side): the destination's concrete
CONCRETE = "#A9A69E"


class Site:
    def __init__(self, name, kind, side, objective, after, sky, yard, destination):
        self.name = name
        self.kind = kind  # "oilTanker" or "container"
        self.side = side
        self.objective = objective
        self.after = after
        self.sky = sky
        self.yard = yard  # the yard's dressing: a list of shapes
        self.destination = destination  # the destination's dressing


def look(position, target):
    dx, dy, dz = (t - p for p, t in zip(position, target))
    return (math.degrees(math.atan2(-dy, math.hypot(dx, dz))),
            math.degrees(math.atan2(dx, dz)), 0)


def paved(name, x, z, sx, sz, color=CONCRETE):
    return box(name, (x, 0.012, z), (sx, 0.02, sz), color, material="concrete",
               tiling=[sx / 4, sz / 4])


def road(site):
    s = site.side
    corner_from = CORNER_Z - CORNER_SIZE / 2
    out = [paved("Yard", 0, (YARD_END - 40) / 2, 40, YARD_END + 40),
           paved("Corner", 0, CORNER_Z, CORNER_SIZE, CORNER_SIZE)]
    # Road tiles end to end from the yard to the corner's concrete.
    z = YARD_END + 10
    while z < corner_from:
        out.append(instance("props/RoadStraight", name="North%03d" % int(z), position=(0, 0, z)))
        z += 20
    x = CORNER_SIZE / 2 + 10
    while x < APRON[0]:
        out.append(instance("props/RoadStraight", name="Along%03d" % int(x),
                            position=(s * x, 0, CORNER_Z), rotation=(0, 90, 0)))
        x += 20
    out.append(paved("Apron", s * sum(APRON) / 2, CORNER_Z, APRON[1] - APRON[0], 70))
    # The yard's bay lines and the coupling spot marked on the concrete.
    out += [box("BayLine%s" % n, (x, 0.03, KINGPIN_Z - 4), (0.15, 0.01, 26), "#F2F2F2")
            for n, x in (("L", -2.2), ("R", 2.2))]
    out.append(box("KingpinMark", (0, 0.03, COUPLED_Z + 1.5), (3.6, 0.01, 0.25), "#F2B705"))
    return node("Road", children=out)


def roadside(site):
    """Fences along the road, lamps, trees and the hills round it all."""
    s = site.side
    out = horizon(s * 70, 80, 330, 300, town=False)
    out += fence_line("YardW", -20, -40, -20, YARD_END) + fence_line("YardE", 20, -40, 20, YARD_END)
    out += fence_line("YardS", -20, -40, 20, -40)
    out += fence_line("RoadW", -8, YARD_END, -8, CORNER_Z - 18)
    out += fence_line("RoadE", 8, YARD_END, 8, CORNER_Z - 18)
    out += fence_line("YardNW", -20, YARD_END, -8, YARD_END)
    out += fence_line("YardNE", 8, YARD_END, 20, YARD_END)
    out += fence_line("CornerN", -18, CORNER_Z + 18, 18, CORNER_Z + 18)
    out += fence_line("CornerBack", -s * 18, CORNER_Z - 18, -s * 18, CORNER_Z + 18)
    out += fence_line("AlongS", s * 18, CORNER_Z - 8, s * (DEST_X - 5), CORNER_Z - 8)
    out += fence_line("AlongN", s * 18, CORNER_Z + 8, s * (DEST_X - 5), CORNER_Z + 8)
    for i, z in enumerate(range(30, 140, 25)):
        out.append(instance("props/StreetLamp", name="LampN%d" % i, position=(6.5, 0, z),
                            rotation=(0, 180, 0)))
    for i, x in enumerate(range(30, int(DEST_X), 25)):
        out.append(instance("props/StreetLamp", name="LampA%d" % i,
                            position=(s * x, 0, CORNER_Z + 6.5), rotation=(0, -90 * s, 0)))
    trees = [(x, z) for x in (-14, 14) for z in range(30, 140, 14)]
    trees += [(s * x, z) for x in range(30, int(DEST_X), 16) for z in (CORNER_Z - 14,
                                                                     CORNER_Z + 14)]
    out += [instance("props/LeafyTree", name="Tree%d" % i, position=(x, 0, z))
            for i, (x, z) in enumerate(trees)]
    return out


def mission(site):
    s = site.side
    finish_x = s * DEST_X
    coupled = (0, TRUCK_Y, COUPLED_Z)
    cam = (13.0, 4.5, COUPLED_Z - 6.0)
    return node("Mission", children=[
        node("AttachTrailer", tag="AttachTrailer",
             position=(0, 0, COUPLED_Z + FRAME_REAR + 0.6), components=[
                 {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0],
                  "size": [4.0, 3.0, 1.2]}]),
        node("TruckPosForTrailerAttachment", position=(0, TRUCK_Y, SET_Z)),
        node("TrailerLerpPos", position=coupled),
        node("CutsceneCamPos", position=cam, rotation=look(cam, (0, 1.5, KINGPIN_Z - 1.0))),
        # Where the autopilot backs to: the truck's origin over the coupling spot.
        node("CouplingPoint", position=(0, 0, COUPLED_Z)),
        goal_arrow("Arrow1", (0, 3.0, COUPLED_Z + 6), (0, 180, 0)),
        goal_arrow("Arrow2", (0, 3.0, 40), active=False),
        # Across the whole road, wherever in its lane the pair comes through the gate.
        instance("props/MissionCompleteZone", name="Finish", position=(finish_x, 0, CORNER_Z),
                 rotation=(0, 90 * s, 0), scale=(1.5, 1, 1)),
    ])


def route(site):
    s = site.side
    return node("Route", children=[
        node("Out", position=(0, 0, 60)),
        node("Bend", position=(0, 0, ROAD_TO)),
        node("Turn", position=(s * 4, 0, CORNER_Z - 2)),
        node("Along", position=(s * 40, 0, CORNER_Z)),
    ])


AUTOPILOT = [
    "wait 1",
    "reverse_to @Mission/CouplingPoint until MissionCollider.OnEnteredAttachTrailerTrigger"
    " timeout 90",
    "wait 3  # the coupling cut-scene",
    "drive_to @Route/Out @Route/Bend @Route/Turn @Route/Along @Mission/Finish"
    " until MissionCollider.OnMissionCompleted timeout 240",
]


def level(site):
    s = site.side
    name, _, _, _, _ = T.KINDS[site.kind]
    truck = "OilTanker" if site.kind == "oilTanker" else "ContainerTruck"
    corner_from = CORNER_Z - CORNER_SIZE / 2
    areas = [(0, (YARD_END - 40) / 2, 40, YARD_END + 40),
             (0, (YARD_END + corner_from) / 2, 16, corner_from - YARD_END + 2),
             (0, CORNER_Z, CORNER_SIZE, CORNER_SIZE),
             (s * (CORNER_SIZE / 2 + APRON[0]) / 2, CORNER_Z, APRON[0] - CORNER_SIZE / 2 + 2, 16),
             (s * sum(APRON) / 2, CORNER_Z, APRON[1] - APRON[0], 70)]
    menu = (9.0, 4.0, 12.0)
    root = node(site.name, components=[
        {"type": "LevelControl", "levelStartingVehicle": truck, "startInReverse": "Yes",
         "giveLookAtTarget": "Yes", "playerSpawnPoint": "./SpawnPoint",
         "objectiveText": site.objective, "menuCamera": "./MenuCamera",
         "parTime": par_time(site.name)},
        {"type": "TrailerAttachLevel", "trailerType": site.kind,
         "missionCompleteTrigger": "./Mission/Finish",
         "attachTrailerTrigger": "./Mission/AttachTrailer",
         "truckPosForTrailerAttachment": "./Mission/TruckPosForTrailerAttachment",
         "trailerLerpPos": "./Mission/TrailerLerpPos", "cutsceneCamPos": "./Mission/CutsceneCamPos",
         "containerNonDrive": "./ParkedTrailer", "arrow1": "./Mission/Arrow1",
         "arrow2": "./Mission/Arrow2", "afterAttachObjective": site.after},
        {"type": "SkyLook", "sky": site.sky},
        {"type": "AutopilotRoute", "steps": AUTOPILOT}],
        children=[
            node("SpawnPoint", position=(0, 0.6, 0)),
            node("MenuCamera", position=menu, active=False, components=[
                {"type": "LookAtConstraint", "constraintActive": True},
                {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3,
                 "farClipPlane": 900}]),
            instance("props/Ground", name="Ground", position=(s * 60, 0, 80),
                     scale=(420, 1, 400)),
            node("Scenery", components=[play_area(areas)],
                 children=roadside(site) + site.yard + site.destination),
            road(site),
            instance("props/Parked" + name, name="ParkedTrailer",
                     position=(0, TRUCK_Y, KINGPIN_Z)),
            mission(site), route(site)])
    return {"objects": [root]}


# --- the fuel depot and the refinery ----------------------------------------------------------

def depot_yard():
    out = [instance("props/Portacabin", name="DepotOffice", position=(14, 0, 8),
                    rotation=(0, 90, 0)),
           instance("props/Drums", name="Drums1", position=(-16, 0, -6)),
           instance("props/Drums", name="Drums2", position=(-15, 0, -2)),
           instance("props/LightTower", name="YardLight1", position=(-18, 0, -30)),
           instance("props/LightTower", name="YardLight2", position=(18, 0, 12))]
    # Three small fuel tanks behind the yard's fence, and the loading gantry over the filling
    # bay beside the tanker's, clear of the view behind the coupled pair.
    out += [instance("props/StorageTank", name="DepotTank%d" % i, position=(x, 0, -50),
                     scale=(1.6, 0.9, 1.6)) for i, x in enumerate((-12, 0, 12))]
    out += [box("GantryPost%d" % i, (x, 3.0, -12), (0.4, 6.0, 0.4), "#F2B705")
            for i, x in enumerate((5.8, 12.2))]
    out += [box("GantryBeam", (9, 6.1, -12), (7.0, 0.4, 0.6), "#F2B705"),
            cylinder("GantryArm", (10.2, 5.4, -12), 0.2, 2.4, "#777777"),
            box("PumpIsland", (9, 0.4, -12), (1.4, 0.8, 6), "#D0D0D0")]
    return out


def refinery():
    x0 = DEST_X + 10
    out = []
    # The gate: posts, a canopy over the road, the guard's cabin and raised barrier arms.
    for i, z in enumerate((CORNER_Z - 7, CORNER_Z + 7)):
        out.append(box("GatePost%d" % i, (DEST_X - 4, 3.0, z), (0.5, 6.0, 0.5), "#C62828"))
        out.append(box("Barrier%d" % i, (DEST_X - 4, 3.2, z - 2.2 if i == 0 else z + 2.2),
                       (0.15, 0.15, 4.0), "#F5F5F5", rotation=(60 if i == 0 else -60, 0, 0)))
    out += [box("GateCanopy", (DEST_X - 4, 6.2, CORNER_Z), (4.0, 0.5, 15.0), "#E0E0E0"),
            box("GateSign", (DEST_X - 6.1, 5.4, CORNER_Z), (0.1, 1.0, 8.0), "#1565C0",
                emission="#0D2F60"),
            instance("props/Portacabin", name="GuardHouse", position=(DEST_X - 8, 0, CORNER_Z - 12),
                     rotation=(0, 90, 0))]
    out += fence_line("RefineryW1", DEST_X - 4, CORNER_Z - 35, DEST_X - 4, CORNER_Z - 8)
    out += fence_line("RefineryW2", DEST_X - 4, CORNER_Z + 8, DEST_X - 4, CORNER_Z + 35)
    # Squat crude tanks, tall columns, pipe racks and the flare.
    for i, (x, z) in enumerate(((x0 + 40, CORNER_Z - 50), (x0 + 40, CORNER_Z + 50),
                                (x0 + 75, CORNER_Z - 50), (x0 + 75, CORNER_Z + 50))):
        out.append(instance("props/StorageTank", name="CrudeTank%d" % i, position=(x, 0, z),
                            scale=(5.0, 1.3, 5.0)))
    for i, (x, z, h) in enumerate(((x0 + 55, CORNER_Z - 20, 3.6), (x0 + 62, CORNER_Z - 14, 2.8),
                                   (x0 + 58, CORNER_Z + 18, 4.0))):
        out.append(instance("props/StorageTank", name="Column%d" % i, position=(x, 0, z),
                            scale=(0.9, h, 0.9)))
    for k in range(6):
        z = CORNER_Z - 30 + k * 12
        out.append(box("RackPost%d" % k, (x0 + 30, 3.0, z), (0.4, 6.0, 0.4), "#5F6368"))
    out += [box("RackBeam", (x0 + 30, 6.1, CORNER_Z), (1.6, 0.3, 62), "#5F6368")]
    for k, (dx, c) in enumerate(((-0.5, "#B0B4BA"), (0.0, "#F2B705"), (0.5, "#1E88E5"))):
        out.append(cylinder("Pipe%d" % k, (x0 + 30 + dx, 6.5, CORNER_Z), 0.35, 62, c,
                            (90, 0, 0)))
    out += [cylinder("FlareStack", (x0 + 90, 22.0, CORNER_Z), 1.4, 44.0, "#9E9E9E"),
            sphere("Flare", (x0 + 90, 45.0, CORNER_Z), (2.4, 4.0, 2.4), "#FF9100",
                   emission="#FF6D00")]
    out += [instance("props/LightTower", name="RefLight%d" % i, position=(x0 + 5, 0, z))
            for i, z in enumerate((CORNER_Z - 30, CORNER_Z + 30))]
    out += [instance("props/Shed", name="Workshop", position=(x0 + 20, 0, CORNER_Z - 25),
                     rotation=(0, 90, 0), )]
    return out


# --- the container yard and the port -----------------------------------------------------------

CONTAINERS = ("props/ContainerRed", "props/ContainerBlue", "props/ContainerGreen")


def stack(prefix, x, z, high, k0=0, turned=False):
    return [instance(CONTAINERS[(k0 + k) % 3], name="%s%d" % (prefix, k),
                     position=(x, 2.62 * k, z), rotation=(0, 90, 0) if turned else None)
            for k in range(high)]


def container_yard():
    out = []
    for i, z in enumerate(range(-34, 14, 7)):
        out += stack("YardW%d" % i, -16, z, 1 + (i % 3), i)
        out += stack("YardE%d" % i, 16, z, 1 + ((i + 1) % 3), i + 1)
    out += [instance("props/Portacabin", name="YardOffice", position=(-12, 0, 16)),
            instance("props/LightTower", name="YardLight1", position=(-19, 0, 17)),
            instance("props/LightTower", name="YardLight2", position=(19, 0, -38))]
    return out


def port():
    s = -1
    gate = -DEST_X + 4
    out = []
    # The port gate: booths on islands between the lanes, a canopy and the barrier arms.
    for i, z in enumerate((CORNER_Z - 7.5, CORNER_Z + 7.5)):
        out.append(box("BoothIsland%d" % i, (gate, 0.15, z), (6.0, 0.3, 1.6), "#BDBDBD"))
        out.append(box("Booth%d" % i, (gate, 1.5, z), (2.0, 2.6, 1.4), "#ECEFF1"))
        out.append(box("BoothGlass%d" % i, (gate, 1.8, z - s * 0.0), (2.04, 1.0, 1.44),
                       "#2E4A62"))
        out.append(box("Arm%d" % i, (gate - 1.5, 1.1, z + (-3.5 if i else 3.5) * 0.1),
                       (0.12, 0.12, 0.1), "#F5F5F5"))
    out += [box("Canopy", (gate, 6.5, CORNER_Z), (8.0, 0.5, 20.0), "#0D47A1"),
            box("CanopySign", (gate + 4.05, 6.5, CORNER_Z), (0.1, 0.45, 12.0), "#FFFFFF",
                emission="#6F7F99")]
    for i, z in enumerate((CORNER_Z - 9.5, CORNER_Z + 9.5)):
        out.append(box("CanopyPost%d" % i, (gate, 3.2, z), (0.5, 6.4, 0.5), "#0D47A1"))
    out += fence_line("PortFenceS", gate, CORNER_Z - 35, gate, CORNER_Z - 10)
    out += fence_line("PortFenceN", gate, CORNER_Z + 10, gate, CORNER_Z + 35)
    # Beyond the gate: rows of container stacks, the quay with its gantry cranes and a ship.
    for row, z in enumerate((CORNER_Z - 30, CORNER_Z - 22, CORNER_Z + 22, CORNER_Z + 30)):
        for col, x in enumerate(range(-170, -215, -8)):
            out += stack("Row%d_%d_" % (row, col), x, z, 1 + (row + col) % 4, row + col, True)
    quay = -DEST_X - 80
    out += [box("Quay", (quay + 5, 0.02, CORNER_Z), (14, 0.04, 160), "#8D8D8D",
                material="concrete", tiling=[3, 40]),
            box("Water", (quay - 100, -0.6, CORNER_Z), (180, 0.1, 400), "#1E5F8C"),
            box("QuayEdge", (quay - 2, -0.2, CORNER_Z), (0.6, 0.8, 160), "#5F6368")]
    for i, z in enumerate((CORNER_Z - 40, CORNER_Z, CORNER_Z + 40)):
        for dz in (-6, 6):
            out.append(box("Crane%dLeg%d" % (i, dz > 0), (quay + 4, 12, z + dz), (1.0, 24, 1.0),
                           "#E65100"))
            out.append(box("Crane%dLegS%d" % (i, dz > 0), (quay + 14, 12, z + dz),
                           (1.0, 24, 1.0), "#E65100"))
        out.append(box("Crane%dBoom" % i, (quay - 12, 25, z), (60, 2.0, 2.0), "#E65100"))
        out.append(box("Crane%dHouse" % i, (quay + 2, 22.5, z), (4.0, 3.0, 4.0), "#FAFAFA"))
    ship = quay - 28
    out += [box("ShipHull", (ship, 3.0, CORNER_Z), (26, 8, 150), "#263238"),
            box("ShipBoot", (ship, -0.2, CORNER_Z), (26.2, 1.6, 150.2), "#B71C1C"),
            box("ShipBridge", (ship, 13, CORNER_Z + 60), (22, 12, 12), "#ECEFF1")]
    for k in range(10):
        out += stack("Deck%d_" % k, ship - 6 + (k % 2) * 12, CORNER_Z - 50 + (k // 2) * 20,
                     1 + k % 3, k)
    return out


SITES = [
    Site("TankerToRefinery", "oilTanker", 1, "Reverse under the oil tanker to couple it!",
         "Drive towards the refinery!", "desert", depot_yard(), refinery()),
    Site("ContainerToPort", "container", -1, "Reverse under the container trailer to couple it!",
         "Drive towards the port gate!", "city", container_yard(), port()),
]

ALL = {"levels/" + site.name: (lambda site=site: level(site)) for site in SITES}
