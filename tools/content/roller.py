"""The road roller's work: its rig (the wide front drum that copies the rotation of the front
wheel under it, the pressing volume under the drums and the dust it raises while it presses),
and the desert highway where it presses a freshly laid stretch of road.

Vehicle frame as in vehicle_builder.py: the drums' centres at y = 0, the ground one drum
radius below them. Level frame as in levels.py: the road runs along +z, centred on x = 0.
"""

import random

import places
from par import par_time
import roadworks
from shapes import AXIS_X, box, cylinder, document, instance, node, sphere

DRUM_RADIUS = 0.75  # m
DRUM_Z = 1.55  # m, front axle (the rear is at -DRUM_Z)
DRUM_WIDTH = 2.0  # m, both halves of the front drum's wheels together
SAND_DUST = {"type": "ParticleSystem", "preset": "smoke", "rate": 45,
             "startColor": [0.78, 0.64, 0.44, 0.85], "endColor": [0.88, 0.79, 0.62, 0.0],
             "lifetime": [1.4, 2.6], "speed": [0.6, 1.6], "startSize": 0.6, "endSize": 2.6,
             "shapeRadius": 1.0, "gravity": [0, 0.2, 0], "maxParticles": 110}


def drum_hub():
    """The front wheels' own look: nothing but their axle ends, as the wide drum the rig turns
    with them stands over both (the vehicle controller still rolls and steers these)."""
    return document(node("DrumHub", children=[
        cylinder("AxleEnd", (0, 0, 0), 0.22, 1.08, "#2B2B2B", AXIS_X)]))


def roller_rig():
    """The roller's working parts, a child of the vehicle: the front drum the controller turns
    with the front-left wheel, and the pressing volume (tagged "Roller", what the sand heaps
    flatten under) just over and under the ground beneath both drums, with its dust."""
    ground = -DRUM_RADIUS
    dust = node("Dust", position=(0, 0.25, DRUM_Z), active=False, children=[
        node("Front", components=[dict(SAND_DUST)]),
        node("Rear", position=(0, 0, -2 * DRUM_Z), components=[dict(SAND_DUST, rate=16)])])
    press = node("PressVolume", tag="Roller", position=(0, ground, 0), components=[
        {"type": "BoxCollider", "isTrigger": True, "size": [DRUM_WIDTH, 0.5, 2 * DRUM_Z + 1.2]},
        # A body of its own, carried along: what the volume touches is told to the Roller
        # alone, not to the vehicle's mission dispatcher as well.
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "Roller", "dustParticles": "./Dust"}], children=[dust])
    front = instance("vehicles/parts/RollerDrum", name="FrontDrum", position=(0, 0, DRUM_Z),
                     scale=(DRUM_WIDTH, 2 * DRUM_RADIUS, 2 * DRUM_RADIUS))
    return node("RollerRig", components=[
        {"type": "RoadRollerController", "rollerGO": "./FrontDrum",
         "rotationReference": "../Wheels/FrontDrumL"}], children=[front, press])


# --- the desert highway ---------------------------------------------------------------------

SEGMENTS = 10  # 4 m each: the fresh stretch runs from z = 0 to z = 40
FRESH_END = SEGMENTS * roadworks.SEGMENT_LENGTH
LAID = -22.9  # local height the dumper left the segments at: laid, not yet pressed
START_Z = -3.0  # the roller's start volume, just short of the fresh stretch
MARKERS_Z = (6.0, 18.0, 30.0)
HEAPS_Z = (FRESH_END + 5.0, FRESH_END + 10.0)
FINISH_Z = FRESH_END + 19.0
OLD_ROAD = (-60.0, 0.0)  # z from, to: the highway the new stretch joins
AREA = (0.0, 10.0, 36.0, 116.0)  # centre x, z, size x, z


def start_pad():
    """Where the roller job starts: an amber pad across the road with an arrow over it."""
    return node("StartRoller", tag="StartRollerTrigger", position=(0, 0, START_Z), components=[
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0], "size": [8, 3, 2]}],
        children=[box("Pad", (0, 0.03, 0), (7.0, 0.01, 2.0), "#FFB300", emission="#7A5200"),
                  instance("props/ArrowMarker", name="Arrow", position=(0, 3.0, 0))])


def finish_zone():
    """The parking spot past the sand bed; it shows once the whole stretch is pressed."""
    return instance("props/MissionCompleteZone", name="Finish", position=(0, 0, FINISH_Z),
                    active=False)


def road_works():
    """Cones along both edges of the fresh stretch, barriers closing the far end of the sand
    bed, the site's cabin, light towers, a parked bulldozer and stockpiles of sand."""
    out = []
    for i, z in enumerate(range(2, int(FRESH_END) + 12, 5)):
        for s, x in (("L", -4.3), ("R", 4.3)):
            out.append(instance("props/TrafficCone", name="Cone%s%02d" % (s, i + 1),
                                position=(x, 0, z)))
    out += places.barriers("SiteEnd", -7, 7, FINISH_Z + 6)
    out += [instance("props/Portacabin", name="SiteOffice", position=(12, 0, 8),
                     rotation=(0, 90, 0)),
            instance("props/LightTower", name="TowerA", position=(-7, 0, 14)),
            instance("props/LightTower", name="TowerB", position=(7, 0, 34)),
            instance("vehicles/Bulldozer", name="Bulldozer", position=(-10, 0.9, 28),
                     rotation=(0, -30, 0), override={"": {
                         "VehicleController": {"enabled": False},
                         "Rigidbody": {"isKinematic": True}}})]
    for i, (x, z, size) in enumerate(((-11, 44, 4.5), (-13, 50, 3.5), (11, 52, 5.0))):
        out.append(sphere("Stockpile%d" % (i + 1), (x, 0, z), (size, size * 0.45, size),
                          roadworks.SAND))
    return out


def sand_bed():
    """Past the fresh stretch the road is still a bed of graded sand with heaps on it."""
    length = FINISH_Z + 4 - FRESH_END
    out = [box("SandBed", (0, 0.012, FRESH_END + length / 2), (7.0, 0.02, length), "#E0C48E",
               material="sand", tiling=[2, length / 4])]
    out += [instance("props/SandHeap", name="Heap%d" % (i + 1), position=(0, 0, z))
            for i, z in enumerate(HEAPS_Z)]
    return out


def desert_dressing(seed=17):
    """Cacti, rocks and scrub scattered clear of the road and the site, telegraph poles along
    the highway, mesas on the horizon over a sand floor that runs out to them."""
    rng = random.Random(seed)
    out = [box("FarSand", (0, -0.04, 40), (900, 0.02, 900), roadworks.SAND, material="sand",
               tiling=[160, 160]),
           instance("props/Mesas", name="Mesas", position=(0, -0.05, 40), scale=(380, 380, 380))]
    spots = []
    while len(spots) < 60:
        x, z = rng.uniform(-60, 60), rng.uniform(-70, 140)
        if abs(x) < 15 or any((x - a) ** 2 + (z - b) ** 2 < 30 for a, b, _ in spots):
            continue
        spots.append((x, z, rng.choice(("props/Cactus", "props/DesertRock", "props/Scrub",
                                        "props/Scrub"))))
    for i, (x, z, template) in enumerate(spots):
        out.append(instance(template, name="Desert%02d" % (i + 1), position=(x, 0, z),
                            rotation=(0, rng.uniform(0, 360), 0)))
    out += [instance("props/TelegraphPole", name="Pole%d" % (i + 1), position=(15.5, 0, z))
            for i, z in enumerate(range(-60, 150, 30))]
    return out


def desert_place():
    out = desert_dressing() + road_works()
    return document(node("DesertHighwayScenery", components=[places.play_area([AREA])],
                         children=out))


def old_highway():
    """The highway the fresh stretch joins, 20 m tiles up to its start."""
    z0, z1 = OLD_ROAD
    tiles = [instance("props/RoadStraight", name="Old%03d" % int(-z), position=(0, 0, z))
             for z in [z0 + 10 + 20 * k for k in range(int((z1 - z0) / 20))]]
    tiles += places.barriers("OldEnd", -7, 7, z0 - 0.5)
    return node("Highway", children=tiles)


DESERT_ROUTE = [
    "drive_to @Mission/StartRoller until MissionCollider.OnEnteredStartRollerTrigger timeout 60",
    "wait 2.5  # the camera swings to the front view; the driving controls come back",
    "press_road @Road timeout 150",
    "drive_to @Mission/Finish until MissionCollider.OnMissionCompleted timeout 90",
]


def desert_highway():
    mission = node("Mission", children=[start_pad(), finish_zone()] + [
        instance("props/GreenMarker", name="Green%d" % (i + 1), position=(0, 0, z))
        for i, z in enumerate(MARKERS_Z)])
    root = node("DesertHighway", components=[
        {"type": "LevelControl", "levelStartingVehicle": "RoadRoller", "startInReverse": "No",
         "giveLookAtTarget": "Yes", "playerSpawnPoint": "./SpawnPoint",
         "objectiveText": "Press the fresh asphalt flat with the roller!",
         "menuCamera": "./MenuCamera", "parTime": par_time("DesertHighway")},
        {"type": "SkyLook", "sky": "desert"},
        {"type": "RoadPressLevel", "road": "./Road", "finish": "./Mission/Finish",
         "pressedObjective": "The road is pressed! Park the roller past the sand."},
        {"type": "AutopilotRoute", "steps": DESERT_ROUTE}],
        children=[
            node("SpawnPoint", position=(0, 0.9, -20)),
            node("MenuCamera", position=(7.0, 3.0, -12.0), active=False, components=[
                {"type": "LookAtConstraint", "constraintActive": True},
                {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3,
                 "farClipPlane": 900}]),
            instance("props/DesertGround", name="Ground", position=(0, 0, 40),
                     scale=(300, 1, 400)),
            instance("props/places/DesertHighway", name="Scenery"),
            old_highway(),
            roadworks.laying_line("Road", (0, 0), 0, SEGMENTS, height=LAID),
            node("SandBed", children=sand_bed()),
            mission])
    return {"objects": [root]}


ALL = {
    "vehicles/parts/DrumHub": drum_hub,
    "props/places/DesertHighway": desert_place,
    "levels/DesertHighway": desert_highway,
}
