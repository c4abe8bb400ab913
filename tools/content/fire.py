"""The fire truck's work: its water nozzle, the fires it puts out, the burnt car, and the fire
levels.

The nozzle stands on the truck's turntable; its water leaves the tip at JET_SPEED and arcs
under gravity, and lands where the jet's own code follows the arc into the world, carrying the
water volume that sinks the fires. A fire is a spot whose flames (particles, smoke and the
collider tagged "Fire") sink while the water lands on them and go out at FIRE_DOWN_VALUE.

Level frame as in levels.py: the main road runs along +z, centred on x = 0; the player starts
in the right lane (x = +2.5) heading +z.
"""

import math

import places
from par import par_time
from props import ROAD_WIDTH, TILE
from shapes import AXIS_Z, box, cylinder, document, instance, node, sphere
from traffic import cross_traffic

JET_SPEED = 16.0  # m/s, the water leaving the nozzle
FIRE_DOWN_VALUE = -1.2  # m, the flames' local height at which a fire is out
FIRE_DOWN_SPEED = 0.4  # m per second of water on a fire
NOZZLE_PATH = "./FireNozzle"
WATER_VOLUME = NOZZLE_PATH + "/Mount/Nozzle/Water/Volume"

CHARRED, SOOT, RUST, ASH = "#242221", "#121111", "#6B3A22", "#5A5752"


# --- the nozzle ------------------------------------------------------------------------------

def fire_nozzle():
    """The turret on the fire truck's roof: the mount turns, the nozzle tilts, the water jet
    (inactive until a fire level turns it on) arcs from the tip."""
    stream = {"type": "ParticleSystem", "preset": "water", "direction": [0, 0, 1],
              "speed": [JET_SPEED - 0.4, JET_SPEED + 0.4], "spread": 1.5, "rate": 110,
              "lifetime": [1.0, 1.3], "startSize": 0.22, "endSize": 0.5, "maxParticles": 160,
              "startColor": [0.78, 0.9, 1.0, 0.95], "endColor": [0.92, 0.97, 1.0, 0.25]}
    splash = node("Splash", components=[
        {"type": "ParticleSystem", "preset": "water", "direction": [0, 1, 0], "spread": 70,
         "speed": [1.5, 3.5], "lifetime": [0.4, 0.8], "rate": 50, "startSize": 0.35,
         "endSize": 0.8, "maxParticles": 50}])
    volume = node("Volume", components=[
        {"type": "SphereCollider", "isTrigger": True, "radius": 1.1},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "FireTruckWaterTrigger"}])
    water = node("Water", position=(0, 0, 1.2), active=False, components=[
        stream, {"type": "WaterJet", "volume": "./Volume", "splash": "./Splash",
                 "speed": JET_SPEED}], children=[splash, volume])
    nozzle = node("Nozzle", position=(0, 0.85, 0), children=[
        sphere("Joint", (0, 0, 0), 0.34, "#B71C1C"),
        cylinder("Barrel", (0, 0, 0.55), 0.2, 1.1, "#D0D4D8", AXIS_Z),
        cylinder("Tip", (0, 0, 1.12), 0.13, 0.14, "#FFC107", AXIS_Z),
        water])
    mount = node("Mount", children=[
        cylinder("Base", (0, 0.1, 0), 0.9, 0.2, "#616161"),
        cylinder("Pedestal", (0, 0.45, 0), 0.3, 0.7, "#C62828"),
        nozzle,
        node("NozzleCamTarget", position=(0, 0.9, 4.0))])
    return document(node("FireNozzle", components=[{
        "type": "FireTruckController",
        "controls": "ui/tools/FireTruckControls",
        "rotatingObj": "./Mount",
        "movingObj": "./Mount/Nozzle",
        "water": "./Mount/Nozzle/Water",
        "nozzleCamTarget": "./Mount/NozzleCamTarget",
        "firetruckWaterTrigger": "./Mount/Nozzle/Water/Volume",
        "rotationSpeed": 30,
        "movementSpeed": 0.5,
        "minRotation": -10,
        "maxRotation": 5}], children=[mount]))


# --- fires and the burnt car -------------------------------------------------------------------

def fire():
    """One fire: flames and smoke over a flickering glow, the "Fire" collider the water sinks,
    and the steam that rises while it is doused and after it is out."""
    flames = node("Flames", children=[
        node("Fire", components=[{"type": "ParticleSystem", "preset": "fire", "rate": 45,
                                  "startSize": 0.75, "maxParticles": 45}]),
        node("Smoke", position=(0, 1.4, 0), components=[
            {"type": "ParticleSystem", "preset": "smoke", "rate": 6,
             "startColor": [0.16, 0.15, 0.14, 0.6], "endColor": [0.35, 0.34, 0.33, 0.0],
             "lifetime": [2.5, 3.5], "speed": [1.2, 2.0], "endSize": 1.6,
             "maxParticles": 24}]),
        node("Heat", tag="Fire", components=[
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.8, 0],
             "size": [1.4, 1.6, 1.4]}])])
    glow = cylinder("Glow", (0, 0.02, 0), 1.5, 0.02, "#3A2416", emission="#FF7A1A")
    steam = node("Steam", position=(0, 0.3, 0), components=[
        {"type": "ParticleSystem", "preset": "steam", "playOnAwake": False}])
    return document(node("Fire", components=[
        {"type": "FireSpot", "flames": "./Flames", "glow": "./Glow", "steam": "./Steam"}],
        children=[flames, glow, steam]))


def burnt_car():
    """The car the fire gutted: a blackened shell on bare rims, glass gone, rust on the panels.
    Its solid box is what the water lands on and what the tow rig aims at ("AccidentedCar")."""
    shapes = [
        box("Body", (0, 0.55, 0), (1.9, 0.7, 4.2), CHARRED),
        box("Cabin", (0, 1.15, -0.2), (1.7, 0.6, 2.0), SOOT),
        box("Roof", (0, 1.47, -0.2), (1.6, 0.05, 1.8), RUST),
        box("BonnetScorch", (0, 0.91, 1.4), (1.7, 0.02, 1.2), RUST),
        box("BootScorch", (0.2, 0.91, -1.65), (1.2, 0.02, 0.7), ASH),
        box("WindowHoleL", (-0.86, 1.2, -0.2), (0.02, 0.4, 1.7), "#050505"),
        box("WindowHoleR", (0.86, 1.2, -0.2), (0.02, 0.4, 1.7), "#050505"),
        box("Windscreen", (0, 1.15, 0.81), (1.5, 0.45, 0.02), "#050505"),
        box("BumperF", (0, 0.28, 2.12), (1.9, 0.2, 0.1), ASH, rotation=(0, 0, 6)),
        box("BumperR", (0, 0.28, -2.12), (1.9, 0.2, 0.1), ASH),
        box("AshL", (-0.96, 0.6, 0.6), (0.02, 0.5, 1.6), ASH),
        box("RustR", (0.96, 0.55, -0.9), (0.02, 0.45, 1.4), RUST),
    ]
    for name, x, z in (("WheelFL", -0.95, 1.3), ("WheelFR", 0.95, 1.3), ("WheelRL", -0.95, -1.3),
                       ("WheelRR", 0.95, -1.3)):
        shapes.append(cylinder(name, (x, 0.3, z), 0.56, 0.2, "#3C3A38", (0, 0, 90)))
    return document(node("BurntCar", tag="AccidentedCar", components=[
        {"type": "BoxCollider", "center": [0, 0.75, 0], "size": [1.9, 1.4, 4.2]}],
        children=shapes))


# --- level pieces ------------------------------------------------------------------------------

def look_rotation(at, target):
    """Euler angles (pitch, yaw, 0) in degrees for a camera at `at` looking at `target`."""
    dx, dy, dz = (target[i] - at[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return (pitch, yaw, 0)


def volume(name, tag, position, size, color, active=None):
    """A tagged trigger volume with a pad on the ground that shows where it is."""
    return node(name, tag=tag, position=position, active=active, components=[
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0],
         "size": [size[0], 3, size[1]]}],
        children=[box("Pad", (0, 0.03, 0), (size[0], 0.02, size[1]), color, emission=color)])


def menu_camera(position):
    return node("MenuCamera", position=position, active=False, components=[
        {"type": "LookAtConstraint", "constraintActive": True},
        {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3, "farClipPlane": 600}])


def nozzle_camera():
    """The camera behind the nozzle while spraying; it swings in slowly, then follows tight."""
    return node("NozzleCamera", active=False, components=[
        {"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.3, "farClipPlane": 600},
        {"type": "SmoothFollow", "distance": 8.0, "height": 3.4, "heightDamping": 2,
         "rotationDamping": 2}])


def parked(template, name, position, yaw=0.0, rig="TowRig", controller="TowTruckController"):
    """A work vehicle standing in the level for the player: its controller and tool off, its
    body held where it stands until it is handed over."""
    return instance(template, name=name, position=position, rotation=(0, yaw, 0), override={
        "": {"VehicleController": {"enabled": False}, "Rigidbody": {"isKinematic": True}},
        rig: {controller: {"enabled": False}}})


def road_tiles(z_from, z_to, skip=(), x=0.0, prefix="Main"):
    tiles = []
    z = z_from + TILE / 2
    while z < z_to:
        if not any(abs(z - s) < TILE / 2 for s in skip):
            tiles.append(instance("props/RoadStraight", name="%s%03d" % (prefix, int(z)),
                                  position=(x, 0, z)))
        z += TILE
    return tiles


def fires(spots):
    return node("Fires", children=[instance("props/Fire", name="Fire%d" % (i + 1), position=p)
                                   for i, p in enumerate(spots)])


# --- the town-junction fire (the fire truck, then the tow truck) ------------------------------

JUNCTION_Z = 100.0  # m, the cross street
CAR = (-4.2, 0.0, 76.0)  # the burnt car, at the kerb before the junction
CAR_YAW = 12.0
FIRE_STOP_Z = 66.0  # m, where the fire truck stops at the fire (its cab reaches it)
WORKSHOP_Z = 175.0


def junction_road():
    tiles = road_tiles(-40, 200, skip=(JUNCTION_Z,))
    tiles.append(instance("props/RoadCrossing", name="Junction", position=(0, 0, JUNCTION_Z)))
    for name, z in (("JunctionApproachS", JUNCTION_Z - 7.5), ("JunctionApproachN", JUNCTION_Z + 7.5)):
        tiles.append(instance("props/RoadStraight", name=name, position=(0, 0, z),
                              scale=(1, 1, 0.25)))
    for side, sign in (("W", -1), ("E", 1)):
        for i in range(4):
            x = sign * (ROAD_WIDTH / 2 + TILE / 2 + i * TILE)
            tiles.append(instance("props/RoadStraight", name="Cross%s%d" % (side, i + 1),
                                  position=(x, 0, JUNCTION_Z), rotation=(0, 90, 0)))
    walks = []
    for z in range(-30, 200, 20):
        if abs(z - JUNCTION_Z) < TILE / 2:
            continue
        for side, x in (("L", -7.0), ("R", 7.0)):
            walks.append(instance("props/Sidewalk", name="Walk%s%03d" % (side, z),
                                  position=(x, 0, z)))
    return [node("Road", children=tiles), node("Sidewalks", children=walks)]


def junction_buildings():
    right = [("props/ShopYellow", -20), ("props/HouseRed", 2), ("props/HouseCream", 24),
             ("props/OfficeTower", 48), ("props/ShopBlue", 74), ("props/HouseRed", 124),
             ("props/OfficeTower", 148), ("props/HouseCream", 196)]
    left = [("props/HouseCream", -18), ("props/ShopBlue", 6), ("props/HouseRed", 30),
            ("props/ShopYellow", 54), ("props/HouseCream", 80), ("props/ShopBlue", 126),
            ("props/HouseRed", 150), ("props/ShopYellow", 198)]
    out = [instance(t, name="R%03d" % z, position=(16, 0, z)) for t, z in right]
    out += [instance(t, name="L%03d" % z, position=(-16, 0, z), rotation=(0, 180, 0))
            for t, z in left]
    # The corners of the cross street.
    for name, template, x, z, yaw in (("CornerNE", "props/OfficeTower", 30, 118, 90),
                                      ("CornerNW", "props/HouseRed", -30, 118, 90),
                                      ("CornerSE", "props/ShopBlue", 30, 82, -90),
                                      ("CornerSW", "props/HouseCream", -30, 82, -90)):
        out.append(instance(template, name=name, position=(x, 0, z), rotation=(0, yaw, 0)))
    out.append(instance("props/Garage", name="Workshop", position=(0, 0, WORKSHOP_Z + 12)))
    props = [instance("props/StreetLamp", name="Lamp%d" % i, position=(8.6, 0, z),
                      rotation=(0, 180, 0)) for i, z in enumerate((10, 50, 130, 170))]
    props += [instance("props/Tree", name="Tree%d" % i, position=p)
              for i, p in enumerate(((12, 0, 60), (-12, 0, 40), (-12, 0, 140), (12, 0, 160), (-12, 0, 64)))]
    props += [instance("props/TrafficCone", name="Cone%d" % i, position=p)
              for i, p in enumerate(((-6.0, 0, 70.0), (-6.2, 0, 82.0)))]
    props += [instance("props/StreetBarrier", name="RoadEnd%d" % i, position=(x, 0, -39.0))
              for i, x in enumerate((-3.5, 0.0, 3.5))]
    return [node("Buildings", children=out), node("Props", children=props)]


# --- the town both fire levels stand in ---------------------------------------------------------

TOWN_EDGE = (-100.0, -50.0, 100.0, 215.0)  # x0, z0, x1, z1 of the fence round the town


def outskirts(name, workshop_z, quiet_right=(), cross_street=None):
    """What rings a fire level's main road: kerbs, second rows of houses and parkland behind
    the street's own, street furniture, the fence round the town with the hills and a skyline
    beyond it, and the play area inside that fence. `quiet_right` is the stretch of z kept
    free on the right for what the level builds there; `cross_street` the z of a side street
    along x, closed by barriers short of the fence; `workshop_z` where the workshop's door
    is, whose name goes up over it."""
    x0, z0, x1, z1 = TOWN_EDGE
    out = places.horizon(0, 80, 300, 340) + places.fenced(x0, z0, x1, z1)

    def clear_right(z, margin=0.0):
        return not quiet_right or not quiet_right[0] - margin <= z <= quiet_right[1] + margin

    stretches = [(-40, 200)] if cross_street is None else [(-40, cross_street - 10),
                                                            (cross_street + 10, 200)]
    for a, b in stretches:
        out += places.kerbs(a, b, xs=(-5.1,))
        out += [k for k in places.kerbs(a, b, xs=(5.1,)) if clear_right(k["position"][2], 10)]
    quiet = [] if cross_street is None else [(cross_street - 30, cross_street + 30)]
    behind = ["props/HouseRed", "props/OfficeTower", "props/HouseCream", "props/ShopBlue",
              "props/HouseRed", "props/HouseCream", "props/OfficeTower", "props/ShopYellow"]
    for i, z in enumerate(range(-30, 200, 26)):
        if any(a <= z <= b for a, b in quiet):
            continue
        if clear_right(z, 16):
            out.append(instance(behind[i % len(behind)], name="BackR%03d" % (z + 40),
                                position=(38, 0, z)))
        out.append(instance(behind[(i + 3) % len(behind)], name="BackL%03d" % (z + 40),
                            position=(-38, 0, z + 12), rotation=(0, 180, 0)))
    trees = [(x, z) for x in (-60, -72, 60, 72) for z in range(-40, 212, 21)
             if not any(a <= z <= b for a, b in quiet)]
    out += places.dotted("Park", "props/LeafyTree", trees)
    furniture = [("Bin", "props/Bin", [(-8.6, 14), (-8.6, 118), (8.6, 140)]),
                 ("Hydrant", "props/Hydrant", [(-8.3, 20), (8.3, 36), (-8.3, 160)]),
                 ("Bollard", "props/Bollard", [(-8.0, 90), (-8.0, 93), (8.0, 190), (-8.0, 190)])]
    for prefix, template, points in furniture:
        out += places.dotted(prefix, template,
                             [p for p in points if p[0] < 0 or clear_right(p[1], 12)])
    if cross_street is not None:
        out += places.cross_barriers("SideEndW", -86.5, cross_street - 6, cross_street + 6)
        out += places.cross_barriers("SideEndE", 86.5, cross_street - 6, cross_street + 6)
        # Blocks along the cross street beyond its corners, their fronts to it.
        side = ["props/ShopYellow", "props/HouseRed", "props/OfficeTower", "props/HouseCream"]
        for i, x in enumerate((-76, -54, 54, 76)):
            for j, (dz, yaw) in enumerate(((-18, -90), (18, 90))):
                out.append(instance(side[(i + j) % len(side)], name="Side%d_%d" % (i + 1, j + 1),
                                    position=(x, 0, cross_street + dz), rotation=(0, yaw, 0)))
    out += places.barriers("RoadEndN", -7, 7, 201)
    out.append(places.sign("WorkshopSign", (0, 5.4, workshop_z + 6.8), "WORKSHOP", 5.8, 0.9))
    area = places.fenced_area(x0, z0, x1, z1)
    return node(name, components=[area], children=out)


LANE_X = 2.5  # m, the right lane's centre
CROSS_CARS = 4


def junction():
    """The cross street's signal facing the main road's drivers, with a post on the left
    corner, the stop line and where the tow truck with its load waits short of it, and the
    cross traffic the signal holds on green. A driver who runs the red and bumps a car stops
    it; it is cleared once they drive on."""
    stop_z = JUNCTION_Z - ROAD_WIDTH / 2 - 2.0
    return node("Junction", children=[
        instance("props/TrafficSignal", name="Signal", position=(6.4, 0, JUNCTION_Z + 6.5)),
        instance("props/TrafficSignalPost", name="SignalLeft",
                 position=(-6.4, 0, JUNCTION_Z + 6.5)),
        instance("props/StopLine", name="StopLine", position=(LANE_X, 0, stop_z)),
        node("WaitPoint", position=(LANE_X - 0.5, 0, stop_z - 7.0)),
        cross_traffic("Cross", (0, JUNCTION_Z), 60, CROSS_CARS, "../../../Signal")])


# How the autopilot plays it: to the fire, the water on each fire, then the tow truck round the
# parked fire truck to the burnt car, the pick, up to the junction's stop line, across on green
# once what crossed on yellow is clear, and up the road into the workshop.
JUNCTION_ROUTE = [
    "drive_to @Mission/FireStart until MissionCollider.OnEnteredStartFireTruckTrigger timeout 120",
    "fire_aim HUD/ToolCanvas/FireTruckControls/Joystick"
    " until FireTruckWaterTrigger.OnFireExtinguished timeout 120",
    "wait 4.5  # the camera moves to the tow truck and hands it over",
    "drive_to @Mission/TowApproach @Mission/PickArea"
    " until MissionCollider.OnEnteredAccidentCarPickTrigger timeout 240",
    "tow_aim HUD/ToolCanvas/TowTruckControls/Joystick"
    " until_active HUD/ToolCanvas/TowTruckControls/PickDropButton timeout 90",
    "click HUD/ToolCanvas/TowTruckControls/PickDropButton",
    "wait_event TowTruckController.OnAccidentedCarPicked timeout 30",
    "drive_to @Junction/WaitPoint timeout 60",
    "wait_field @Junction/Signal SignalController.isRed 1 timeout 40  # the cross street's turn",
    "wait_field @Junction/Signal SignalController.isGreen 1 timeout 40",
    "wait 1.5  # what crossed on yellow clears the junction",
    "drive_to @Mission/ToWorkshop @Mission/Workshop until MissionCollider.OnMissionCompleted"
    " timeout 240",
]


def town_junction_fire():
    tow_at = (-2.0, 0.37, 38.0)
    cam_at = (4.0, 5.5, 26.0)
    car_x, _, car_z = CAR
    spots = [(car_x + 0.2, 0.92, car_z + 1.3), (car_x - 0.1, 1.5, car_z - 0.4),
             (car_x + 1.4, 0.0, car_z - 3.2)]
    mission = node("Mission", children=[
        volume("FireStart", "FireTruckStart", (2.5, 0, FIRE_STOP_Z), (5, 3), "#E53935"),
        volume("PickArea", "AccidentCarPick", (-0.7, 0, car_z + 3.5), (4, 3), "#FB8C00",
               active=False),
        volume("Workshop", "MissionComplete", (0, 0, WORKSHOP_Z), (6, 6), "#2E7D32",
               active=False),
        node("TowApproach", position=(-1.2, 0, 56.0)),
        node("ToWorkshop", position=(0, 0, 130.0))])
    root = node("TownJunctionFire", components=[
        {"type": "LevelControl", "levelStartingVehicle": "FireTruck", "startInReverse": "No",
         "giveLookAtTarget": "Yes", "playerSpawnPoint": "./SpawnPoint",
         "objectiveText": "A car is on fire at the junction: drive to it!",
         "menuCamera": "./MenuCamera", "parTime": par_time("TownJunctionFire")},
        {"type": "SkyLook", "sky": "city"},
        {"type": "AccidentCar", "accidentCar": "./BurntCar"},
        {"type": "FireTruckThenTowLevel", "waterNozzleCamera": "./NozzleCamera",
         "towTruck": "./TowTruck", "burnedCar": "./BurntCar",
         "burnedCarPickTrigger": "./Mission/PickArea", "camPosTowTruck": "./CamPosTowTruck",
         "endpoint": "./Mission/Workshop", "numOfFireObjects": len(spots),
         "fireDownValue": FIRE_DOWN_VALUE, "firedownSpeed": FIRE_DOWN_SPEED},
        {"type": "AutopilotRoute", "steps": JUNCTION_ROUTE}],
        children=[
            node("SpawnPoint", position=(2.5, 0.6, 0)),
            menu_camera((-4.5, 3.4, -11)),
            nozzle_camera(),
            node("CamPosTowTruck", position=cam_at, rotation=look_rotation(cam_at, tow_at)),
            instance("props/Ground", name="Ground", position=(0, 0, 80), scale=(260, 1, 320)),
            *junction_road(), *junction_buildings(),
            outskirts("Outskirts", WORKSHOP_Z, cross_street=JUNCTION_Z), junction(),
            parked("vehicles/TowTruck", "TowTruck", tow_at),
            instance("vehicles/parts/BurntCar", name="BurntCar", position=CAR,
                     rotation=(0, CAR_YAW, 0)),
            fires(spots), mission])
    return {"objects": [root]}


# --- the fuel-station fire (the fire truck alone) ---------------------------------------------

STATION_Z = 80.0  # m, the middle of the forecourt
STATION_CAR = (10.6, 0.0, 78.0)  # the burning car at the pump island by the road
STATION_STOP_Z = 71.0
STATION_WORKSHOP_Z = 165.0


def solid(name, position, size, color, emission=None):
    """A box that stands in the way."""
    shape = box(name, position, size, color, emission=emission)
    shape["components"].append({"type": "BoxCollider"})
    return shape


def fuel_station():
    """A forecourt beside the road: a lit canopy on four columns over two pump islands, the
    shop behind, and the price sign at the kerb."""
    x0, z0 = 18.0, STATION_Z
    parts = [box("Forecourt", (x0, 0.015, z0), (20, 0.03, 30), "#9E9E9E", material="concrete"),
             box("CanopyRoof", (x0, 5.6, z0), (14, 0.6, 20), "#F5F5F5"),
             box("CanopyBand", (x0, 5.6, z0), (14.1, 0.35, 20.1), "#2E7D32", emission="#43A047"),
             box("CanopyLight", (x0, 5.28, z0), (12, 0.04, 18), "#FFFDE7", emission="#FFF9C4")]
    for i, (dx, dz) in enumerate(((-6, -9), (6, -9), (-6, 9), (6, 9))):
        parts.append(solid("Column%d" % (i + 1), (x0 + dx, 2.65, z0 + dz), (0.5, 5.3, 0.5),
                           "#E0E0E0"))
    for i, dx in enumerate((-3.5, 3.5)):
        island = (x0 + dx, 0.1, z0)
        parts.append(box("Island%d" % (i + 1), island, (1.4, 0.2, 10), "#FDD835"))
        for j, dz in enumerate((-3, 3)):
            at = (x0 + dx, 0.95, z0 + dz)
            parts.append(solid("Pump%d%d" % (i + 1, j + 1), at, (0.8, 1.7, 1.0), "#C62828"))
            parts.append(box("PumpScreen%d%d" % (i + 1, j + 1), (at[0] - 0.41, 1.35, at[2]),
                             (0.02, 0.4, 0.6), "#102027", emission="#4FC3F7"))
    parts += [solid("Shop", (x0 + 7, 2.0, z0 + 18), (12, 4.0, 8), "#ECEFF1"),
              box("ShopWindow", (x0 + 7, 1.6, z0 + 13.98), (9, 1.8, 0.04), "#2E4A62"),
              box("ShopSign", (x0 + 7, 3.5, z0 + 13.95), (7, 0.7, 0.08), "#2E7D32",
                  emission="#66BB6A"),
              solid("SignPole", (9.5, 3.0, z0 - 16), (0.3, 6.0, 0.3), "#9E9E9E"),
              box("SignPanel", (9.5, 6.2, z0 - 16), (0.3, 2.4, 1.8), "#2E7D32",
                  emission="#388E3C"),
              box("SignPrices", (9.33, 6.0, z0 - 16), (0.04, 1.4, 1.4), "#111111",
                  emission="#FFCA28")]
    return node("FuelStation", children=parts)


def station_surroundings():
    out = [instance(t, name="L%03d" % z, position=(-16, 0, z), rotation=(0, 180, 0))
           for t, z in (("props/HouseCream", -10), ("props/HouseRed", 20), ("props/ShopBlue", 50),
                        ("props/HouseRed", 80), ("props/ShopYellow", 110),
                        ("props/HouseCream", 140), ("props/HouseRed", 190))]
    out += [instance(t, name="R%03d" % z, position=(16, 0, z))
            for t, z in (("props/HouseRed", -10), ("props/ShopYellow", 20), ("props/HouseCream", 44),
                         ("props/ShopBlue", 122), ("props/OfficeTower", 146),
                         ("props/HouseCream", 194))]
    out.append(instance("props/Garage", name="Workshop",
                        position=(0, 0, STATION_WORKSHOP_Z + 12)))
    props = [instance("props/Tree", name="Tree%d" % i, position=p)
             for i, p in enumerate(((12, 0, 56), (12, 0, 104), (-12, 0, 66), (-12, 0, 96)))]
    props += [instance("props/StreetLamp", name="Lamp%d" % i, position=(-8.6, 0, z))
              for i, z in enumerate((30, 70, 110, 150))]
    props += [instance("props/StreetBarrier", name="RoadEnd%d" % i, position=(x, 0, -39.0))
              for i, x in enumerate((-3.5, 0.0, 3.5))]
    return [node("Buildings", children=out), node("Props", children=props)]


STATION_ROUTE = [
    "drive_to @Mission/FireStart until MissionCollider.OnEnteredStartFireTruckTrigger timeout 120",
    "fire_aim HUD/ToolCanvas/FireTruckControls/Joystick"
    " until FireTruckWaterTrigger.OnFireExtinguished timeout 120",
    "wait 3.5  # the water stops, the camera comes back and the truck glides off the forecourt",
    "drive_to @Mission/ToWorkshop @Mission/Workshop until MissionCollider.OnMissionCompleted"
    " timeout 240",
]


def fuel_station_fire():
    car_x, _, car_z = STATION_CAR
    spots = [(car_x - 0.2, 0.92, car_z - 1.3), (car_x, 1.5, car_z + 0.3),
             (car_x - 2.0, 0.0, car_z - 2.6)]
    mission = node("Mission", children=[
        volume("FireStart", "FireTruckStart", (2.5, 0, STATION_STOP_Z), (5, 3), "#E53935"),
        volume("Workshop", "MissionComplete", (0, 0, STATION_WORKSHOP_Z), (6, 6), "#2E7D32",
               active=False),
        node("ToWorkshop", position=(1.5, 0, 130.0))])
    root = node("FuelStationFire", components=[
        {"type": "LevelControl", "levelStartingVehicle": "FireTruck", "startInReverse": "No",
         "giveLookAtTarget": "Yes", "playerSpawnPoint": "./SpawnPoint",
         "objectiveText": "A car is burning at the fuel station: drive there!",
         "menuCamera": "./MenuCamera", "parTime": par_time("FuelStationFire")},
        {"type": "SkyLook", "sky": "city"},
        {"type": "FireTruckLevel", "waterNozzleCamera": "./NozzleCamera",
         "burnedCar": "./BurntCar", "endpoint": "./Mission/Workshop",
         "numOfFireObjects": len(spots), "fireDownValue": FIRE_DOWN_VALUE,
         "firedownSpeed": FIRE_DOWN_SPEED, "firetruckPos": "./FireTruckPos"},
        {"type": "AutopilotRoute", "steps": STATION_ROUTE}],
        children=[
            node("SpawnPoint", position=(2.5, 0.6, 0)),
            menu_camera((-4.5, 3.4, -11)),
            nozzle_camera(),
            node("FireTruckPos", position=(2.5, 0.6, STATION_STOP_Z + 16)),
            instance("props/Ground", name="Ground", position=(0, 0, 80), scale=(260, 1, 320)),
            node("Road", children=road_tiles(-40, 200)),
            node("Sidewalks", children=[
                instance("props/Sidewalk", name="Walk%s%03d" % (side, z), position=(x, 0, z))
                for z in range(-30, 200, 20) for side, x in (("L", -7.0), ("R", 7.0))
                if side == "L" or abs(z - STATION_Z) > 20]),
            fuel_station(), *station_surroundings(),
            outskirts("Outskirts", STATION_WORKSHOP_Z,
                      quiet_right=(STATION_Z - 15, STATION_Z + 22)),
            instance("vehicles/parts/BurntCar", name="BurntCar", position=STATION_CAR),
            fires(spots), mission])
    return {"objects": [root]}


ALL = {
    "vehicles/parts/FireNozzle": fire_nozzle,
    "vehicles/parts/BurntCar": burnt_car,
    "props/Fire": fire,
    "levels/TownJunctionFire": town_junction_fire,
    "levels/FuelStationFire": fuel_station_fire,
}
