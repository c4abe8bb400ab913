"""The level templates: the placeholder that stands at entry 0 of the level list, and the
first level, "TownStreets": a main street through a small town, from the start line past three
checkpoints, a coin, a loose traffic cone and a fenced construction pit, through the signalled
junction with the side street, to the garage, with people on the pavements.

Level frame: the main road runs along +z, centred on x = 0; the player starts in the right
lane (x = +2.5) heading +z.
"""

from par import par_time
from props import ROAD_WIDTH, TILE, goal_arrow
from shapes import instance, node
from traffic import cross_traffic, pavement_walkers

LANE_X = 2.5  # m, centre of the right lane
ROAD_START, ROAD_END = -50.0, 250.0  # m along z
CROSSING_Z = 120.0  # m, the side street
CHECKPOINT_Z = (50.0, 100.0, 170.0)
COIN_Z = 75.0
CONE_Z = 140.0
PIT = (-16.0, 96.0)  # x, z of the construction pit (left of the road)
COMPLETE_Z = 238.0
GARAGE_Z = 250.0


def placeholder():
    """Entry 0 of the level list: never built by the game's flows."""
    return {"objects": [node("Placeholder")]}


def road():
    tiles = []
    z = ROAD_START + TILE / 2
    while z < ROAD_END:
        if abs(z - CROSSING_Z) >= TILE / 2:
            tiles.append(instance("props/RoadStraight", name="Main%03d" % int(z),
                                  position=(0, 0, z)))
        z += TILE
    tiles.append(instance("props/RoadCrossing", name="Crossing", position=(0, 0, CROSSING_Z)))
    # The tiles either side of the crossing leave 5 m of main road on each side of it.
    for name, z in (("CrossingApproachS", CROSSING_Z - 7.5), ("CrossingApproachN", CROSSING_Z + 7.5)):
        tiles.append(instance("props/RoadStraight", name=name, position=(0, 0, z),
                              scale=(1, 1, 0.25)))
    for side, sign in (("W", -1), ("E", 1)):
        for i in range(3):
            x = sign * (ROAD_WIDTH / 2 + TILE / 2 + i * TILE)
            tiles.append(instance("props/RoadStraight", name="Side%s%d" % (side, i + 1),
                                  position=(x, 0, CROSSING_Z), rotation=(0, 90, 0)))
    return node("Road", children=tiles)


def sidewalks():
    walks = []
    z = ROAD_START + TILE / 2
    while z < ROAD_END:
        if abs(z - CROSSING_Z) >= TILE / 2:
            for side, x in (("L", -7.0), ("R", 7.0)):
                walks.append(instance("props/Sidewalk", name="Walk%s%03d" % (side, int(z)),
                                      position=(x, 0, z)))
        z += TILE
    return node("Sidewalks", children=walks)


def buildings():
    right = [("props/ShopYellow", 20), ("props/HouseRed", 40), ("props/OfficeTower", 62),
             ("props/HouseCream", 86), ("props/ShopBlue", 150), ("props/HouseRed", 172),
             ("props/OfficeTower", 196), ("props/HouseCream", 222)]
    right = [("props/HouseCream", -38), ("props/ShopBlue", -14)] + right
    left = [("props/ShopYellow", -36), ("props/HouseRed", -12), ("props/HouseCream", 15), ("props/ShopBlue", 36), ("props/HouseRed", 58),
            ("props/ShopYellow", 150), ("props/OfficeTower", 178), ("props/HouseRed", 204),
            ("props/HouseCream", 226)]
    out = []
    # Fronts face the road: the templates' window side is -x.
    for template, z in right:
        out.append(instance(template, name="R%03d" % z, position=(16, 0, z)))
    for template, z in left:
        out.append(instance(template, name="L%03d" % z, position=(-16, 0, z),
                            rotation=(0, 180, 0)))
    out.append(instance("props/Garage", name="Garage", position=(0, 0, GARAGE_Z + 5)))
    return node("Buildings", children=out)


def street_furniture():
    out = []
    for i, z in enumerate(range(20, 240, 40)):
        if abs(z - CROSSING_Z) < 10:
            continue
        out.append(instance("props/StreetLamp", name="LampR%d" % (i + 1), position=(8.6, 0, z),
                            rotation=(0, 180, 0)))
        out.append(instance("props/StreetLamp", name="LampL%d" % (i + 1),
                            position=(-8.6, 0, z + 20)))
    for i, (x, z) in enumerate(((12, 132), (13.5, 140), (12.5, 147), (-12, 145), (-12.5, 188),
                                (12, 207))):
        out.append(instance("props/Tree", name="Tree%d" % (i + 1), position=(x, 0, z)))
    out.append(instance("props/Bench", name="Bench1", position=(9.6, 0, 30)))
    for i, x in enumerate((-3.5, 0.0, 3.5)):
        out.append(instance("props/StreetBarrier", name="RoadEnd%d" % (i + 1),
                            position=(x, 0, ROAD_START + 1.0)))
    out.append(instance("props/Bench", name="Bench2", position=(-9.6, 0, 160),
                        rotation=(0, 180, 0)))
    for i, (x, z) in enumerate(((5.4, 66), (-5.4, 132), (5.4, 204))):
        out.append(instance("props/SignPole", name="SignPole%d" % (i + 1), position=(x, 0, z)))
    for i, z in enumerate((82, 110)):
        out.append(instance("props/Crate", name="SiteCrate%d" % (i + 1),
                            position=(PIT[0] - 5, 0, z)))
    return node("Props", children=out)


STOP_Z = 110.0  # m: where the autopilot waits for green, short of the stop line


def junction():
    """The side street's signal, facing the main street's drivers from the far right corner,
    the stop line they wait at, and a light cross traffic that the signal holds on green. A
    beginner who runs the red and bumps a car stops it; it is cleared once they drive on."""
    stop_line = CROSSING_Z - ROAD_WIDTH / 2 - 2.0
    return node("Junction", children=[
        instance("props/TrafficSignal", name="Signal", position=(6.4, 0, CROSSING_Z + 6.0)),
        instance("props/StopLine", name="StopLine", position=(LANE_X, 0, stop_line)),
        node("WaitPoint", position=(LANE_X, 0, STOP_Z)),
        cross_traffic("Cross", (0, CROSSING_Z), 55, 3, "../../../Signal")])


def pedestrians():
    """People walking the pavements, clear of the road, the lamp posts and the way into the
    construction pit."""
    return node("Pedestrians", children=[
        pavement_walkers("EastSouth", 5.8, 7.4, 12, 58, 2),
        pavement_walkers("EastNorth", 5.8, 7.4, 136, 196, 2, first=2),
        pavement_walkers("WestSouth", -5.8, -7.4, -44, -4, 2, first=1),
        pavement_walkers("WestNorth", -5.8, -7.4, 150, 210, 1, first=3)])


def mission_volumes():
    out = [instance("props/CheckpointGate", name="Checkpoint%d" % (i + 1), position=(0, 0, z))
           for i, z in enumerate(CHECKPOINT_Z)]
    out.append(instance("props/Coin", name="Coin", position=(LANE_X, 1.0, COIN_Z)))
    out.append(instance("props/TrafficCone", name="TrafficCone", position=(LANE_X, 0, CONE_Z)))
    out.append(instance("props/ConstructionPit", name="ConstructionPit",
                        position=(PIT[0], 0, PIT[1])))
    out.append(instance("props/MissionCompleteZone", name="GarageParking",
                        position=(0, 0, COMPLETE_Z)))
    arrows = (30.0, 80.0, 150.0, 210.0)  # before each gate, then the garage
    out += [goal_arrow("Arrow%d" % (i + 1), (LANE_X, 3.0, z), active=None if i == 0 else False,
                       then="Arrow%d" % (i + 2) if i + 1 < len(arrows) else None)
            for i, z in enumerate(arrows)]
    return node("Mission", children=out)


# How the autopilot plays the level: through each gate in turn, collecting the coin, waiting at
# the junction for the start of green and for the cross traffic to clear, knocking the cone on the way, then into the garage.
AUTOPILOT = [
    "drive_to @Mission/Checkpoint1 until MissionCollider.OnEnteredFirstCheckpoint timeout 60",
    "wait 1",
    "drive_to @Mission/Coin @Mission/Checkpoint2 until MissionCollider.OnEnteredSecondCheckpoint"
    " timeout 60",
    "wait 1",
    "drive_to @Junction/WaitPoint timeout 30",
    "wait_field @Junction/Signal SignalController.isRed 1 timeout 40  # the side street's turn",
    "wait_field @Junction/Signal SignalController.isGreen 1 timeout 40",
    "wait 1.5  # what crossed on yellow clears the junction",
    "drive_to @Mission/TrafficCone @Mission/Checkpoint3"
    " until MissionCollider.OnEnteredThirdCheckpoint timeout 60",
    "wait 1",
    "drive_to @Mission/GarageParking until MissionCollider.OnMissionCompleted timeout 60",
]


def town_streets():
    spawn = node("SpawnPoint", position=(LANE_X, 0.6, 0))
    menu_camera = node("MenuCamera", position=(9, 3.2, 12), active=False, components=[
        {"type": "LookAtConstraint", "constraintActive": True},
        {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3, "farClipPlane": 600}])
    ground = instance("props/Ground", name="Ground", position=(0, 0, 120), scale=(240, 1, 420))
    root = node("TownStreets", components=[{
        "type": "LevelControl",
        "levelStartingVehicle": "Car",
        "startInReverse": "No",
        "giveLookAtTarget": "Yes",
        "playerSpawnPoint": "./SpawnPoint",
        "objectiveText": "Drive through the three checkpoints to the garage!",
        "menuCamera": "./MenuCamera",
        "parTime": par_time("TownStreets"),
    }, {"type": "SkyLook", "sky": "city"}, {"type": "AutopilotRoute", "steps": AUTOPILOT}],
        children=[spawn, menu_camera, ground,
                  instance("props/places/TownStreets", name="Scenery"), road(), sidewalks(),
                  buildings(), street_furniture(), mission_volumes(), junction(), pedestrians()])
    return {"objects": [root]}



ALL = {
    "levels/Placeholder": placeholder,
    "levels/TownStreets": town_streets,
}
