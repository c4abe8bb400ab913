"""Small levels of the campaign built from one set of blocks: a route of straight road tiles
joined by crossings at its corners, checkpoint gates, coins, floating arrows that vanish once
a step is reached, the mission-complete pad or a parking bay between parked cars, and the
dressing of its place (suburb, harbour, forest, mountain, desert, airfield) out to hills on
the horizon. Each level is its own route and place; the autopilot drives the route's corners
and gates in order.

Level frame: a route is a list of (x, z) corners joined by axis-aligned straights; the player
starts at the first point heading to the second.
"""

import math
import random

from par import par_time
from props import ROAD_WIDTH, TILE, goal_arrow
from shapes import box, document, instance, node

ORDINALS = ("First", "Second", "Third")
CORNER = ROAD_WIDTH  # m, the crossing tile at a corner is a square of the road's width


def heading(a, b):
    """Degrees about y that turn +z towards the direction from a to b."""
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


def along(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def tiles(name, a, b, start_trim, end_trim):
    """Straight road from a to b, less `start_trim` and `end_trim` metres at its ends: whole
    20 m tiles and one shorter tile for the rest."""
    length = math.dist(a, b) - start_trim - end_trim
    yaw = heading(a, b)
    out = []
    done = 0.0
    k = 0
    while length - done > 0.05:
        piece = min(TILE, length - done)
        t = (start_trim + done + piece / 2) / math.dist(a, b)
        x, z = along(a, b, t)
        out.append(instance("props/RoadStraight", name="%s%02d" % (name, k), position=(x, 0, z),
                            rotation=(0, yaw, 0), scale=(1, 1, round(piece / TILE, 4))))
        done += piece
        k += 1
    return out


def road(route, closed_end=True):
    """The route's road; barriers close it behind the start and, unless it opens onto a lot,
    past its end."""
    out = []
    last = len(route) - 1
    for i in range(last):
        start_trim = CORNER / 2 if i > 0 else -12.0
        end_trim = CORNER / 2 if i + 1 < last else -14.0
        out += tiles("Leg%d_" % (i + 1), route[i], route[i + 1], start_trim, end_trim)
    for i, (x, z) in enumerate(route[1:-1]):
        out.append(instance("props/RoadCrossing", name="Corner%d" % (i + 1), position=(x, 0, z)))
    ends = [("Start", (route[1], route[0]), 13.0)]
    if closed_end:
        ends.append(("End", (route[-2], route[-1]), 15.0))
    for end, (a, b), beyond in ends:
        yaw = heading(a, b)
        x, z = along(a, b, 1 + beyond / math.dist(a, b))
        out.append(instance("props/StreetBarrier", name="Barrier" + end, position=(x, 0, z),
                            rotation=(0, yaw, 0)))
    return node("Road", children=out)


def play_area(route, margin):
    """The road's rectangles, `margin` metres either side, as the play area's areas."""
    areas = []
    for a, b in zip(route, route[1:]):
        cx, cz = along(a, b, 0.5)
        along_x = abs(b[0] - a[0]) > abs(b[1] - a[1])
        length = math.dist(a, b) + 40
        width = ROAD_WIDTH + 2 * margin
        areas.append([cx, cz, length if along_x else width, width if along_x else length])
    return {"type": "PlayArea", "areas": areas, "floor": -3.0}


def point_on(route, leg, t):
    """(x, z, yaw) of the fraction t along leg (from 1) of the route."""
    a, b = route[leg - 1], route[leg]
    x, z = along(a, b, t)
    return x, z, heading(a, b)


def arrow(name, x, z, yaw, active=None, then=None):
    """A goal arrow over the road (see props.goal_arrow)."""
    return goal_arrow(name, (x, 3.0, z), (0, yaw, 0), active, then)


def waypoints(route):
    return node("Route", children=[node("Corner%d" % (i + 1), position=(x, 0, z))
                                   for i, (x, z) in enumerate(route[1:-1])])


def corners_between(route, leg_from, leg_to):
    """The autopilot's corner waypoints passed from leg `leg_from` into leg `leg_to`."""
    return ["@Route/Corner%d" % k for k in range(leg_from, leg_to)]


def drive_steps(route, gates, finish_leg, finish_target, finish_event, leg=1):
    """drive_to steps from leg `leg` through each gate in turn (gates: (leg, t)), then to the
    finish."""
    steps = []
    for i, (gate_leg, _) in enumerate(gates):
        targets = corners_between(route, leg, gate_leg) + ["@Mission/Checkpoint%d" % (i + 1)]
        steps.append("drive_to %s until MissionCollider.OnEntered%sCheckpoint timeout 120"
                     % (" ".join(targets), ORDINALS[i]))
        steps.append("wait 0.5")
        leg = gate_leg
    targets = corners_between(route, leg, finish_leg) + [finish_target]
    steps.append("drive_to %s until %s timeout 120" % (" ".join(targets), finish_event))
    return steps


def spawn_point(spec):
    """(x, z, yaw) where the player starts: the route's first point, or the (leg, t) of
    `spawn` along it."""
    route = spec["route"]
    if "spawn" in spec:
        return point_on(route, *spec["spawn"])
    return route[0][0], route[0][1], heading(route[0], route[1])


def level_root(spec, children, extra_components=()):
    sx, sz, yaw = spawn_point(spec)
    sx, sz = round(sx, 2), round(sz, 2)
    spawn = node("SpawnPoint", position=(sx, 0.6, sz), rotation=(0, yaw, 0))
    back = math.radians(yaw)
    cam = (sx + 9 * math.cos(back) + 10 * math.sin(back), 3.4,
           sz - 9 * math.sin(back) + 10 * math.cos(back))
    menu_camera = node("MenuCamera", position=tuple(round(c, 2) for c in cam), active=False,
                       components=[{"type": "LookAtConstraint", "constraintActive": True},
                                   {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3,
                                    "farClipPlane": 600}])
    control = {
        "type": "LevelControl",
        "levelStartingVehicle": spec["vehicle"],
        "startInReverse": "No",
        "giveLookAtTarget": "Yes",
        "playerSpawnPoint": "./SpawnPoint",
        "objectiveText": spec["objective"],
        "menuCamera": "./MenuCamera",
        "parTime": par_time(spec["name"]),
    }
    components = [control, {"type": "ChangeSkybox", "skyboxRequired": spec["sky"]},
                  {"type": "SkyLook", "sky": spec["sky"]}]
    components += list(extra_components)
    components.append({"type": "AutopilotRoute", "steps": spec["autopilot"]})
    return {"objects": [node(spec["name"], components=components,
                             children=[spawn, menu_camera] + children)]}


# --- the places ----------------------------------------------------------------------------

def ground(cx, cz, size):
    return instance("props/Ground", name="Ground", position=(cx, 0, cz), scale=(size, 1, size))


def horizon(kind, cx, cz, radius, town):
    if kind == "desert":
        return [instance("props/Mesas", name="Mesas", position=(cx, -0.05, cz),
                         scale=(radius, radius, radius))]
    out = [instance("props/Hills", name="Hills", position=(cx, -0.05, cz),
                    scale=(radius, radius * (1.6 if kind == "mountain" else 1.0), radius))]
    if town:
        out.append(instance("props/Skyline", name="Skyline", position=(cx, -0.05, cz),
                            scale=(0.8 * radius, 0.8 * radius, 0.8 * radius)))
    return out


def beside(route, offset, step, seed, templates, skip_near=()):
    """Props every `step` metres along the route, `offset` metres to either side of the road,
    picked from `templates` (name, yaw jitter) by a seeded choice; none within 8 m of a point
    in `skip_near`."""
    rng = random.Random(seed)
    out = []
    k = 0
    for a, b in zip(route, route[1:]):
        length = math.dist(a, b)
        yaw = heading(a, b)
        nx, nz = (b[1] - a[1]) / length, -(b[0] - a[0]) / length
        d = 12.0
        while d < length - 12.0:
            x, z = along(a, b, d / length)
            for side in (-1, 1):
                px = x + side * nx * (offset + rng.random() * 3)
                pz = z + side * nz * (offset + rng.random() * 3)
                if any(math.dist((px, pz), p) < 8.0 for p in skip_near):
                    continue
                template = rng.choice(templates)
                k += 1
                out.append(instance(template, name="Dress%03d" % k,
                                    position=(round(px, 2), 0, round(pz, 2)),
                                    rotation=(0, round(yaw + (90 if side > 0 else -90)), 0)))
            d += step * (0.8 + rng.random() * 0.4)
    return out


def dress(spec):
    """The place of a level: its ground and horizon round `centre`, the rows of props beside
    its road (offset, step, seed, templates) and what else it has (`extras`)."""
    place = spec["place"]
    cx, cz = place["centre"]
    route = spec["route"]
    out = [ground(cx, cz, place["size"])]
    out += horizon(place.get("horizon", "grass"), cx, cz, place["radius"],
                   place.get("town", False))
    for offset, step, seed, templates in place["rows"]:
        out += beside(route, offset, step, seed, templates, skip_near=route)
    return out + spec.get("extras", lambda route: [])(route)


def blinking_lamps(name, points):
    """Warning lamps in two groups that blink in turn."""
    lamps = []
    for i, (x, z) in enumerate(points):
        lamps.append(node("Lamp%d" % (i + 1), position=(x, 0, z), children=[
            box("Post", (0, 0.6, 0), (0.15, 1.2, 0.15), "#37474F"),
            node("Light", children=[box("Glow", (0, 1.35, 0), (0.35, 0.3, 0.35), "#FFB300",
                                        emission="#FFB300")])]))
    group1 = ["./Lamp%d/Light" % (i + 1) for i in range(0, len(points), 2)]
    group2 = ["./Lamp%d/Light" % (i + 1) for i in range(1, len(points), 2)]
    return node(name, components=[{"type": "LightsBlinker", "lightsGroup1": group1,
                                   "lightsGroup2": group2, "blinkSpeed": 0.6}],
                children=lamps)


def parked_car(name, x, z, yaw, color):
    return node(name, position=(x, 0, z), rotation=(0, yaw, 0), components=[
        {"type": "BoxCollider", "center": [0, 0.7, 0], "size": [1.8, 1.4, 4.0]}],
        children=[box("Body", (0, 0.6, 0), (1.8, 0.8, 4.0), color, material="plastic"),
                  box("Roof", (0, 1.2, -0.2), (1.6, 0.5, 2.0), "#2B2B2B", material="plastic")])


# --- the drive levels ----------------------------------------------------------------------

def drive_level(spec):
    """A drive through up to three gates to the mission-complete pad at the route's end."""
    route = spec["route"]
    mission = []
    for i, (leg, t) in enumerate(spec["gates"]):
        x, z, yaw = point_on(route, leg, t)
        mission.append(instance("props/CheckpointGate", name="Checkpoint%d" % (i + 1),
                                position=(round(x, 2), 0, round(z, 2)), rotation=(0, yaw, 0)))
        ax, az, _ = point_on(route, leg, max(0.05, t - 0.12))
        last_gate = i + 1 == len(spec["gates"])
        mission.append(arrow("Arrow%d" % (i + 1), round(ax, 2), round(az, 2), yaw,
                             active=None if i == 0 else False,
                             then=None if last_gate else "Arrow%d" % (i + 2)))
    for i, (leg, t) in enumerate(spec["coins"]):
        x, z, yaw = point_on(route, leg, t)
        lane = spec.get("coin_lane", 2.5)
        rad = math.radians(yaw)
        mission.append(instance("props/Coin", name="Coin%d" % (i + 1),
                                position=(round(x + lane * math.cos(rad), 2), 1.0,
                                          round(z - lane * math.sin(rad), 2))))
    last = len(route) - 1
    fx, fz, fyaw = point_on(route, last, 1.0)
    mission.append(instance("props/MissionCompleteZone", name="Finish",
                            position=(fx, 0, fz), rotation=(0, fyaw, 0)))
    spec["autopilot"] = drive_steps(route, spec["gates"], last, "@Mission/Finish",
                                    "MissionCollider.OnMissionCompleted")
    children = [node("Mission", children=mission), waypoints(route), road(route),
                node("Scenery", components=[play_area(route, spec.get("margin", 14))],
                     children=dress(spec))]
    return level_root(spec, children)


def park_level(spec):
    """A drive to the lot's entrance gate, then into the bay that lights up between parked
    cars (ParkThenCompleteLevel)."""
    route = spec["route"]
    last = len(route) - 1
    gx, gz, gyaw = point_on(route, last, spec["gate_t"])
    bay = spec["bay"]  # (x, z, yaw) of the bay's centre
    ax, az, _ = point_on(route, last, max(0.05, spec["gate_t"] - 0.15))
    mission = [
        node("Checkpoint", tag="Checkpoint", position=(round(gx, 2), 0, round(gz, 2)),
             rotation=(0, gyaw, 0), components=[
                 {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0],
                  "size": [ROAD_WIDTH - 2, 3, 2]}],
             children=[box("Pad", (0, 0.03, 0), (ROAD_WIDTH - 2, 0.02, 2), "#1E88E5",
                           material="plastic")]),
        node("Bay", tag="MissionComplete", position=(bay[0], 0, bay[1]),
             rotation=(0, bay[2], 0), active=False, components=[
                 {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0],
                  "size": [2.6, 3, 4.6]}],
             children=[box("Pad", (0, 0.03, 0), (2.6, 0.02, 4.6), "#2E7D32",
                           material="plastic")]),
        arrow("Arrow1", round(ax, 2), round(az, 2), gyaw),
        arrow("Arrow2", bay[0], bay[1], bay[2], active=False),
    ]
    for i, (leg, t) in enumerate(spec["coins"]):
        x, z, _ = point_on(route, leg, t)
        mission.append(instance("props/Coin", name="Coin%d" % (i + 1),
                                position=(round(x, 2), 1.0, round(z, 2))))
    start_leg = spec.get("spawn", (1, 0))[0]
    steps = drive_steps(route, [(last, spec["gate_t"])], last, "", "", leg=start_leg)[:1]
    steps[0] = steps[0].replace("@Mission/Checkpoint1", "@Mission/Checkpoint")
    steps += ["wait 1", "drive_to @Mission/BayApproach @Mission/Bay until "
              "MissionCollider.OnMissionCompleted timeout 120"]
    spec["autopilot"] = steps
    area = play_area(route, spec.get("margin", 14))
    area["areas"] += spec["lot_area"]
    children = [node("Mission", children=mission), waypoints(route), road(route, False),
                node("Lot", children=spec["lot"]()),
                node("Scenery", components=[area], children=dress(spec))]
    park = {"type": "ParkThenCompleteLevel", "arrow1": "./Mission/Arrow1",
            "arrow2": "./Mission/Arrow2", "endpoint": "./Mission/Bay"}
    return level_root(spec, children, [park])


# --- the levels ----------------------------------------------------------------------------

HOUSES = ["props/HouseRed", "props/HouseCream"]
STREET = ["props/LeafyTree", "props/StreetLamp", "props/Planter"]
CONTAINERS = ["props/ContainerRed", "props/ContainerBlue", "props/ContainerGreen",
              "props/ContainerStack"]
WOODS = ["props/Tree", "props/LeafyTree", "props/DesertRock"]
TOWN = ["props/OfficeTower", "props/ShopBlue", "props/HouseCream", "props/ShopYellow"]


def harbour_extras(route):
    """The sea beside the quay, its water drifting along the shore, and the quay's lamps."""
    sea = box("Sea", (-70, -0.02, 100), (90, 0.02, 360), "#2C6E9B", material="water",
              tiling=[9, 36])
    sea["components"].append({"type": "ScrollingUVs", "objects": ["."], "scrollSpeed_X1": 0.01,
                              "scrollSpeed_Y1": 0.03})
    return [sea, box("Quay", (-24, 0.05, 100), (2, 0.1, 360), "#9E9E9E", material="concrete"),
            blinking_lamps("QuayLamps", [(-8, z) for z in range(20, 200, 30)])]


def hospital_extras(route):
    x, z = route[-1]
    return [instance("props/OfficeTower", name="Hospital", position=(x + 18, 0, z)),
            box("Cross", (x + 11.8, 9, z), (0.2, 3, 1), "#E53935", emission="#E53935"),
            box("CrossBar", (x + 11.8, 9, z), (0.2, 1, 3), "#E53935", emission="#E53935")]


SUBURB = {
    "name": "SuburbLoop", "vehicle": "Car", "sky": "city", "objective": "Drive round the block through both gates to the garage!",
    "route": [(0, 0), (0, 90), (70, 90), (70, 170)],
    "gates": [(1, 0.7), (2, 0.6)], "coins": [(2, 0.3)],
    "place": {"centre": (60, 60), "size": 320, "radius": 230, "town": True,
              "rows": [(16, 26, 11, HOUSES), (9, 22, 12, STREET)]},
}

HARBOUR = {
    "name": "HarbourRoad", "vehicle": "Taxi", "sky": "city", "objective": "Take the quay road past the container stacks to the ferry rank!",
    "route": [(0, 0), (0, 130), (60, 130), (60, 210)],
    "gates": [(1, 0.45), (2, 0.5), (3, 0.5)], "coins": [(1, 0.75), (3, 0.25)],
    "place": {"centre": (40, 100), "size": 360, "radius": 250, "town": True,
              "rows": [(18, 24, 21, CONTAINERS),
                       (8.5, 30, 22, ["props/Bollard", "props/LightTower", "props/Drums"])]},
    "extras": harbour_extras,
}

FOREST = {
    "name": "ForestTrail", "vehicle": "Jeep", "sky": "offroad", "objective": "Follow the forest trail through the three gates to the ranger's hut!",
    "route": [(0, 0), (0, 70), (-50, 70), (-50, 150), (30, 150)],
    "gates": [(1, 0.8), (3, 0.5), (4, 0.4)], "coins": [(2, 0.5)],
    "place": {"horizon": "forest", "centre": (80, 90), "size": 360, "radius": 240,
              "rows": [(9, 9, 31, ["props/Tree", "props/LeafyTree", "props/Tree"]),
                       (17, 11, 32, WOODS)]},
}

MOUNTAIN = {
    "name": "MountainPass", "vehicle": "HiluxSuv", "sky": "offroad", "objective": "Climb the switchbacks of the mountain pass to the lodge!",
    "route": [(0, 0), (0, 60), (60, 60), (60, 120), (0, 120), (0, 180), (60, 180)],
    "gates": [(2, 0.5), (4, 0.5), (6, 0.4)], "coins": [(3, 0.5), (5, 0.5)], "margin": 10,
    "place": {"horizon": "mountain", "centre": (40, 120), "size": 380, "radius": 220,
              "rows": [(8, 14, 41, ["props/DesertRock", "props/Tree", "props/JerseyBarrier"]),
                       (19, 16, 42, ["props/Tree", "props/LeafyTree", "props/DesertRock"])]},
    "extras": lambda route: [blinking_lamps("PassLamps", [(x + 6, z) for x, z in route[1:-1]])],
}

HOSPITAL = {
    "name": "HospitalRun", "vehicle": "Ambulance", "sky": "city", "objective": "Rush the ambulance across town to the hospital bay!",
    "route": [(0, 0), (0, 80), (-60, 80), (-60, 160), (0, 160), (0, 220)],
    "gates": [(1, 0.6), (3, 0.5), (5, 0.3)], "coins": [(2, 0.5)],
    "place": {"centre": (50, 80), "size": 340, "radius": 240, "town": True,
              "rows": [(17, 24, 51, TOWN),
                       (8.6, 20, 52, ["props/StreetLamp", "props/Bin", "props/Hydrant"])]},
    "extras": hospital_extras,
}


SPACING = 3.8  # m between bay lines


def lot_row(name, cx, z, count, gap, colours, flip=False):
    """A row of `count` bays centred on x = cx at z, cars nose to +z (or -z when flipped), bay
    `gap` left free (-1: none), with the bay lines between them."""
    out = []
    x0 = cx - (count - 1) * SPACING / 2
    for i in range(count):
        x = x0 + i * SPACING
        if i != gap:
            out.append(parked_car("%s%d" % (name, i), round(x, 2), z, 180 if flip else 0,
                                  colours[i % len(colours)]))
        out.append(box("%sLine%d" % (name, i), (round(x - SPACING / 2, 2), 0.025, z),
                       (0.12, 0.01, 5.0), "#F2F2F2"))
    out.append(box("%sLineEnd" % name, (round(x0 + (count - 0.5) * SPACING, 2), 0.025, z),
                   (0.12, 0.01, 5.0), "#F2F2F2"))
    return out


def bay_x(cx, count, gap):
    return round(cx - (count - 1) * SPACING / 2 + gap * SPACING, 2)


def supermarket_lot():
    out = [box("Tarmac", (30, 0.012, 86), (44, 0.02, 30), "#4A4D52", material="asphalt")]
    out += lot_row("RowA", 30, 82, 9, 5, ["#C62828", "#1565C0", "#F9A825", "#EEEEEE"])
    out += lot_row("RowB", 30, 88, 9, -1, ["#2E7D32", "#6D4C41", "#90A4AE"], flip=True)
    out.append(instance("props/ShopYellow", name="Supermarket", position=(30, 0, 110),
                        rotation=(0, 90, 0), scale=(2.2, 1, 1.2)))
    out += [instance("props/Planter", name="Planter%d" % i, position=(x, 0, 72))
            for i, x in enumerate((12, 48))]
    return out


# The parking levels start near their lot, on the road that leads to it: under the parking
# torque a car creeps, so the drive is a short one to the entrance and then into the bay.
SUPERMARKET = {
    "name": "SupermarketCarPark", "vehicle": "Car", "sky": "city", "objective": "Drive into the supermarket car park and take the free bay!",
    "route": [(0, 0), (0, 45), (30, 45), (30, 70)], "spawn": (3, 0.3), "gate_t": 0.8,
    "bay": (bay_x(30, 9, 5), 82, 0), "coins": [(3, 0.6)], "lot": supermarket_lot,
    "lot_area": [[30, 86, 50, 44]],
    "place": {"centre": (20, 60), "size": 300, "radius": 220, "town": True,
              "rows": [(9, 20, 61, STREET)]},
}


def desert_lot():
    out = [box("Hardpan", (0, 0.012, 76), (40, 0.02, 26), "#B99A6B", material="concrete")]
    out += lot_row("Trucks", 0, 74, 8, 3, ["#8D6E63", "#FBC02D", "#546E7A"])
    out.append(instance("props/Portacabin", name="Outpost", position=(-6, 0, 86)))
    out.append(instance("props/WaterTower", name="WaterTower", position=(14, 0, 88)))
    return out


DESERT = {
    "name": "DesertOutpost", "vehicle": "HiluxSuv", "sky": "desert", "objective": "Cross the desert to the outpost and park between the trucks!",
    "route": [(0, 0), (0, 62)], "spawn": (1, 0.78), "gate_t": 0.97,
    "bay": (bay_x(0, 8, 3), 74, 0), "coins": [(1, 0.88)], "lot": desert_lot,
    "lot_area": [[0, 78, 44, 36]],
    "place": {"horizon": "desert", "centre": (0, 60), "size": 420, "radius": 260,
              "rows": [(10, 12, 71, ["props/Cactus", "props/Scrub", "props/DesertRock"]),
                       (7.5, 24, 72, ["props/TelegraphPole"])]},
    "extras": lambda route: [box("Sand", (0, 0.004, 60), (420, 0.01, 420), "#D9B77E",
                                 material="sand", tiling=[40, 40])],
}


def airfield_lot():
    out = [box("Apron", (-30, 0.012, 82), (60, 0.02, 36), "#8C8F94", material="concrete")]
    out += lot_row("Row", -30, 78, 10, 3, ["#F5F5F5", "#1E88E5", "#E53935"])
    out.append(instance("props/Shed", name="HangarA", position=(-44, 0, 104), scale=(2, 1.6, 1.2)))
    out.append(instance("props/Shed", name="HangarB", position=(-14, 0, 104), scale=(2, 1.6, 1.2)))
    out.append(blinking_lamps("ApronLamps", [(x, 66) for x in range(-54, -5, 8)]))
    return out


def airfield_extras(route):
    out = [box("Runway", (40, 0.011, 60), (30, 0.02, 300), "#3F4246", material="asphalt")]
    out += [box("RunwayMark%d" % i, (40, 0.025, -60 + 24 * i), (1.0, 0.01, 10), "#F2F2F2")
            for i in range(11)]
    return out


AIRFIELD = {
    "name": "AirfieldApron", "vehicle": "PoliceCar", "sky": "offroad", "objective": "Drive along the airfield and park by the hangars!",
    "route": [(0, 0), (0, 40), (-30, 40), (-30, 64)], "spawn": (3, 0.35), "gate_t": 0.85,
    "bay": (bay_x(-30, 10, 3), 78, 0), "coins": [(3, 0.6)], "lot": airfield_lot,
    "lot_area": [[-30, 84, 64, 44]], "margin": 10,
    "place": {"centre": (-20, 60), "size": 400, "radius": 260,
              "rows": [(9, 22, 81, ["props/LightTower", "props/TrafficCone", "props/Bollard"])]},
    "extras": airfield_extras,
}


def with_bay_approach(build, spec):
    """A park level whose autopilot lines up 9 m in front of the bay first."""
    def make():
        doc = build(dict(spec))
        root = doc["objects"][0]
        mission = [c for c in root["children"] if c.get("name") == "Mission"][0]
        x, z, yaw = spec["bay"]
        rad = math.radians(yaw)
        mission["children"].append(node("BayApproach", position=(
            round(x - 10 * math.sin(rad), 2), 0, round(z - 10 * math.cos(rad), 2))))
        return doc
    return make


def quest_arrow():
    """The floating arrow of a goal, which grows, shrinks and is gone once a mission step is
    reached (TurnOffOnQuestComplete), with a glow under it."""
    glow = node("Glow", position=(0, -2.9, 0), children=[
        box("Disc", (0, 0, 0), (2.4, 0.02, 2.4), "#00E676", emission="#00E676")])
    return document(node("QuestArrow", components=[
        {"type": "TurnOffOnQuestComplete", "particles": "./Glow",
         "arrow": "./Arrow"}],
        children=[instance("props/ArrowMarker", name="Arrow"), glow]))


ALL = {
    "props/QuestArrow": quest_arrow,
    "levels/SuburbLoop": lambda: drive_level(dict(SUBURB)),
    "levels/HarbourRoad": lambda: drive_level(dict(HARBOUR)),
    "levels/ForestTrail": lambda: drive_level(dict(FOREST)),
    "levels/MountainPass": lambda: drive_level(dict(MOUNTAIN)),
    "levels/HospitalRun": lambda: drive_level(dict(HOSPITAL)),
    "levels/SupermarketCarPark": with_bay_approach(park_level, SUPERMARKET),
    "levels/DesertOutpost": with_bay_approach(park_level, DESERT),
    "levels/AirfieldApron": with_bay_approach(park_level, AIRFIELD),
}
