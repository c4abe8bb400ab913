"""The mountain road: a new stretch of road on a shelf cut into the mountainside, laid by the
dumper and then pressed by the road roller. A rock face rises on the left, a guard rail runs
along the drop on the right, pines stand on the slopes and snow-capped peaks ring the valley.

Level frame as in levels.py: the road runs along +z, centred on x = 0; the player starts in
the right lane heading +z.
"""

import math

import roadworks as R
from fire import parked
from props import ROAD_WIDTH, TILE
from shapes import box, cylinder, document, instance, node, sphere

OLD_END = 30.0  # m: the finished road ends here
LINE_START = 32.0
SEGMENTS = 16
LINE_END = LINE_START + SEGMENTS * R.SEGMENT_LENGTH
DROP_Z = 37.0
START_ROLLER_Z = 29.0  # just short of the first segment
ROLLER_AT = (-2.2, 0.9, 16.0)  # the roller waits in the old road's left lane, short of the start
LAY_BY = (9.5, LINE_END + 12.0)  # where the dumper pulls in once the road is laid
FINISH_Z = LINE_END + 14.0
HEAPS_Z = (LINE_END + 4.0, LINE_END + 8.5)
HEAPS_X = -1.0  # on the roller's way from the road's end to the finish
SHELF = (-7.5, -16.0, 14.5, FINISH_Z + 10.0)  # x0, z0, x1, z1 of the drivable shelf

ROCK, ROCK_DARK, SNOW = "#7D7468", "#5E574E", "#F4F6F8"
PINE, PINE_DARK = "#2F5A34", "#23452A"


def pine_tree():
    """A conifer 7 m tall: a trunk and three tiers of needles, solid at the trunk."""
    tiers = [sphere("Tier%d" % (i + 1), (0, y, 0), (d, h, d), PINE if i % 2 else PINE_DARK)
             for i, (y, d, h) in enumerate(((2.6, 3.2, 2.6), (4.2, 2.4, 2.2), (5.7, 1.4, 1.9)))]
    return document(node("PineTree", components=[
        {"type": "CapsuleCollider", "center": [0, 1.5, 0], "radius": 0.3, "height": 3.0}],
        children=[cylinder("Trunk", (0, 1.0, 0), 0.4, 2.0, "#5D4037")] + tiers))


def rock_face():
    """The mountainside on the left of the road: stepped blocks of rock, solid."""
    x0, z0, _, z1 = SHELF
    out = []
    z = z0
    i = 0
    while z < z1:
        length = 9.0 + (i * 7) % 5
        height = 9.0 + (i * 5) % 7
        lean = (i * 3) % 4 * 0.8
        out.append(node("Rock%02d" % (i + 1), position=(x0 - 2.5 - lean, height / 2, z + length / 2),
                        rotation=(0, (i * 11) % 9 - 4, 0), components=[
                            {"type": "MeshRenderer", "mesh": "box", "material": "concrete",
                             "color": ROCK if i % 2 else ROCK_DARK, "size": [5.0, height, length],
                             "tiling": [2, height / 4]},
                            {"type": "BoxCollider", "size": [5.0, height, length]}]))
        out.append(box("Ledge%02d" % (i + 1), (x0 - 1.2 - lean, 0.4, z + length / 2),
                       (2.0, 0.8, length * 0.8), ROCK_DARK, material="concrete"))
        z += length
        i += 1
    return out


def guard_rail():
    """Posts and a steel rail along the drop on the right, solid to vehicles."""
    _, z0, x1, z1 = SHELF
    x = x1 - 0.5
    out = [node("RailBarrier", position=(x, 0.5, (z0 + z1) / 2), components=[
        {"type": "BoxCollider", "size": [0.3, 1.0, z1 - z0]}])]
    out.append(box("Rail", (x, 0.7, (z0 + z1) / 2), (0.1, 0.3, z1 - z0), "#B8BCC2"))
    for k, z in enumerate(range(int(z0) + 1, int(z1), 4)):
        out.append(box("Post%02d" % (k + 1), (x, 0.4, z), (0.15, 0.8, 0.15), "#8A8F96"))
    return out


def valley():
    """Below the drop: the valley floor far down, pines on the slope, peaks round about."""
    out = [box("ValleyFloor", (120, -40, 60), (400, 0.2, 600), "#4F7B37", material="grass",
               tiling=[60, 90]),
           box("Slope", (40, -20, 60), (70, 0.5, 400), "#5B6B3A", rotation=(0, 0, -33),
               material="grass", tiling=[12, 60])]
    for i, (x, z) in enumerate(((24, 10), (30, 40), (27, 70), (36, 100), (33, 20), (42, 55),
                                (48, 85), (26, 118))):
        depth = -(x - 15) * math.tan(math.radians(33))
        out.append(instance("props/PineTree", name="SlopePine%d" % (i + 1),
                            position=(x, depth, z)))
    peaks = [(-120, 80, 90, 110), (-60, 220, 70, 90), (60, 260, 80, 120), (200, 140, 110, 95),
             (180, -60, 70, 80), (-90, -80, 60, 70), (260, 30, 90, 100)]
    for i, (x, z, r, h) in enumerate(peaks):
        out.append(sphere("Peak%d" % (i + 1), (x, -10, z), (2 * r, 2 * h, 2 * r), ROCK_DARK))
        out.append(sphere("Snow%d" % (i + 1), (x, -10 + h * 0.72, z), (r * 0.75, h * 0.6, r * 0.75),
                          SNOW))
    return out


def shelf_road():
    """The finished road up to the new stretch, and the new stretch's gravel bed beyond."""
    x0, z0, x1, z1 = SHELF
    tiles = [instance("props/RoadStraight", name="Old%03d" % (k + 1), position=(0, 0, z),
                      scale=(R.SEGMENT_WIDTH / ROAD_WIDTH, 1, 1))
             for k, z in enumerate(range(int(z0) + 10, int(OLD_END), int(TILE)))]
    length = FINISH_Z + 6 - OLD_END
    size = [x1 - x0 + 4, 1.0, z1 - z0 + 40]
    out = [node("Shelf", position=((x0 + x1) / 2, -0.5, (z0 + z1) / 2), components=[
               {"type": "MeshRenderer", "mesh": "box", "material": "dirt", "color": "#8D8069",
                "size": size, "tiling": [4, size[2] / 4]},
               {"type": "BoxCollider", "size": size}]),
           box("Gravel", (0, 0.006, OLD_END + length / 2), (R.SEGMENT_WIDTH + 1.0, 0.012, length),
               "#6D4C2F", material="dirt", tiling=[2, length / 4]),
           box("LayByPad", (LAY_BY[0], 0.008, LAY_BY[1]), (6.0, 0.016, 12.0), "#6D6D6D",
               material="concrete")]
    return node("ShelfRoad", children=tiles + out)


def mountain_scenery():
    x0, z0, x1, z1 = SHELF
    out = rock_face() + guard_rail() + valley()
    out += [instance("props/TrafficCone", name="Cone%d" % (i + 1), position=(x, 0, z))
            for i, (x, z) in enumerate(((-4.6, 40), (-4.6, 60), (-4.6, 80), (4.6, 50), (4.6, 70)))]
    out += [instance("props/StreetBarrier", name="RoadEnd%d" % (i + 1), position=(x, 0, z1 - 1.0))
            for i, x in enumerate((-4.0, 0.0, 4.0))]
    out += [instance("props/Portacabin", name="SiteCabin", position=(11.5, 0, 30.0),
                     rotation=(0, -90, 0)),
            instance("props/Drums", name="Drums", position=(12.0, 0, 40.0))]
    area = {"type": "PlayArea", "areas": [[(x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0]],
            "floor": -3.0}
    return node("Scenery", components=[area], children=out)


MOUNTAIN_ROUTE = [
    "drive_to @Mission/DropArea until MissionCollider.OnEnteredDropAsphaltTrigger timeout 90",
    "dump HUD/ToolCanvas/DumperControls/PickDropButton timeout 20",
    "wait_active HUD/DriveCanvas timeout 20  # the bed is open and the camera round",
    "lay_asphalt @Mission/LineMid @Mission/LineEnd @Mission/LayBy"
    " until MissionCollider.OnEnteredFirstCheckpoint timeout 150",
    "wait_event LayThenPressLevel.OnRollerHandedOver timeout 20",
    "drive_to @Mission/StartRoller until MissionCollider.OnEnteredStartRollerTrigger timeout 60",
    "wait 2.5  # the camera swings to the front view; the driving controls come back",
    "press_road @AsphaltRoad timeout 150",
    "drive_to @Mission/Finish until MissionCollider.OnMissionCompleted timeout 90",
]


def mountain_road():
    markers = [instance("props/GreenMarker", name="Marker%d" % (i + 1), position=(0, 0, z))
               for i, z in enumerate(range(int(LINE_START) + 6, int(LINE_END), 14))]
    start_roller = node("StartRoller", tag="StartRollerTrigger", position=(0, 0, START_ROLLER_Z),
                        active=False, components=[
                            {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0],
                             "size": [8, 3, 2]}],
                        children=[box("Pad", (0, 0.03, 0), (7.0, 0.01, 2.0), "#FFB300",
                                      emission="#7A5200"),
                                  instance("props/ArrowMarker", name="Arrow",
                                           position=(0, 3.0, 0))])
    heaps = [instance("props/SandHeap", name="Heap%d" % (i + 1), position=(HEAPS_X, 0, z))
             for i, z in enumerate(HEAPS_Z)]
    mission = node("Mission", children=[
        node("DropArea", tag="DropAsphalt", position=(0, 0, DROP_Z), components=[
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0],
             "size": [R.SEGMENT_WIDTH, 3.0, 3.0]}],
            children=[instance("props/ArrowMarker", name="Arrow", position=(0, 3.5, 0))]),
        node("LineMid", position=(0, 0, (LINE_START + LINE_END) / 2)),
        node("LineEnd", position=(0, 0, LINE_END + 2.0)),
        node("LayBy", tag="Checkpoint", position=(LAY_BY[0], 0, LAY_BY[1]), active=False,
             components=[
                 {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0],
                  "size": [6.0, 3.0, 8.0]}],
             children=[box("Pad", (0, 0.03, 0), (6.0, 0.01, 8.0), "#1E88E5", emission="#0D47A1"),
                       instance("props/ArrowMarker", name="Arrow", position=(0, 3.0, 0))]),
        start_roller,
        instance("props/MissionCompleteZone", name="Finish", position=(0, 0, FINISH_Z),
                 active=False),
        node("RollerCamera", position=(4.0, 4.5, 6.0), rotation=(16, -32, 0))]
        + markers + heaps)
    root = node("MountainRoad", components=[
        *R.lay_road_level("MountainRoad", "Lay the road, then pull into the lay-by!",
                          "LayBy", "The road is laid! Pull into the lay-by on the right."),
        {"type": "LayThenPressLevel", "roller": "./Roller", "cutsceneCamPos": "./Mission/RollerCamera",
         "startRoller": "./Mission/StartRoller",
         "rollerObjective": "Now press the new road flat with the roller!"},
        {"type": "RoadPressLevel", "enabled": False, "road": "./AsphaltRoad",
         "finish": "./Mission/Finish",
         "pressedObjective": "The road is pressed! Park the roller at the end."},
        {"type": "SkyLook", "sky": "offroad"},
        {"type": "AutopilotRoute", "steps": MOUNTAIN_ROUTE}],
        children=[
            node("SpawnPoint", position=(1.8, 1.0, 0)),
            node("MenuCamera", position=(-4.0, 4.0, 14.0), active=False, components=[
                {"type": "LookAtConstraint", "constraintActive": True},
                {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3,
                 "farClipPlane": 900}]),
            mountain_scenery(), shelf_road(),
            parked("vehicles/RoadRoller", "Roller", ROLLER_AT, rig="RollerRig",
                   controller="RoadRollerController"),
            R.laying_line("AsphaltRoad", (0, LINE_START), 0, SEGMENTS),
            mission])
    return {"objects": [root]}


ALL = {
    "props/PineTree": pine_tree,
    "levels/MountainRoad": mountain_road,
}
