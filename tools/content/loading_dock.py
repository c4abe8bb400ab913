"""The loading dock: the forklift lifts a box in the yard and loads it onto a flatbed lorry
parked beside the dock platform; then the player drives the lorry out through the yard's gate.

The lorry is a rigid flatbed of its own (FlatbedLorry): cab-over cab, low dropsides and a
headboard round a timber deck. While the forklift loads, a parked copy of it stands in the
yard (ParkedFlatbed, its look and one collider, no controller); the box is set down on that
one, which then gives way to the drivable lorry standing in the same place.

Level frame as in levels.py: the player starts at the origin heading +z. The forklift is set
facing +x at the lorry's left side to load it, and backs off along -x.
"""

import bodies as B
import meshes as M
import vehicles
from forklift import CARRIAGE_START, pallet
from par import par_time
from places import dotted, fence_line, horizon, play_area
from shapes import box, document, instance, node

WHEEL = 0.5  # m, the lorry's wheel radius: its frame's origin stands this high
DECK_TOP = 0.62  # m over the lorry's axles: the top of its timber deck
DECK_FRONT, DECK_REAR = 1.0, -3.7  # m along the lorry, the deck behind the headboard
DECK_WIDTH = 2.44
DROPSIDE = 0.28  # m, the dropsides' height over the deck

YARD = (-16.0, -14.0, 13.5, 62.0)  # x0, z0, x1, z1: the yard, the dock platform at x1
PLATFORM_TOP = 1.2
BOX_AT = (0.0, 0.0, 10.0)
LORRY_AT = (11.2, WHEEL, 13.2)  # the lorry parked beside the platform, cab to the gate
LOAD_Z = LORRY_AT[2] + (DECK_FRONT + DECK_REAR) / 2  # the deck's middle
FORKS_AHEAD = 2.15  # m from the forklift's origin to the middle of the box on its forks
FORKLIFT_REST_Y = 0.23  # m, the forklift's origin over the ground on its wheels
# The box goes down a little to the near side of the deck's middle, the forklift's nose clear of
# the dropside.
LOAD_AT = (LORRY_AT[0] - 0.35 - FORKS_AHEAD, FORKLIFT_REST_Y, LOAD_Z)
DROP_AT = (LOAD_AT[0] - 2.6, 0.0, LOAD_Z)  # the green area the forklift drives into
GATE_Z = 54.0

# The forks' lowest setting while loading: the pallet, taken from the floor with the carriage
# at CARRIAGE_START by the forklift standing on its wheels as it is set at the lorry, rests on
# the deck. The drop marker (0.3 m under the mast's frame, on the
# floor when driving) lies on the deck.
DECK_OVER_GROUND = WHEEL + DECK_TOP
NEW_MIN_Y = round(DECK_OVER_GROUND + CARRIAGE_START + 0.01, 2)
SPRITE_HEIGHT = round(DECK_OVER_GROUND - FORKLIFT_REST_Y + 0.02, 2)

TIMBER, STEEL_BLUE = "#8D6E4A", "#1F4E8C"


# --- the lorry ------------------------------------------------------------------------------

def flatbed_body(m, paint):
    """The deck, its dropsides and headboard, on the frame behind the cab."""
    zc, length = (DECK_FRONT + DECK_REAR) / 2, DECK_FRONT - DECK_REAR
    hw = DECK_WIDTH / 2
    m.add("Trim", M.box((0, DECK_TOP - 0.05, zc), (DECK_WIDTH, 0.1, length), TIMBER))
    for k in range(6):
        m.add("Trim", M.box((0, DECK_TOP + 0.002, DECK_REAR + 0.4 + k * 0.8),
                            (DECK_WIDTH - 0.1, 0.004, 0.03), "#6D5337"))
    m.add("Metal", M.box((0, DECK_TOP - 0.16, zc), (DECK_WIDTH + 0.04, 0.12, length + 0.04),
                         B.GREY))
    side_y = DECK_TOP + DROPSIDE / 2
    for x in (-hw + 0.02, hw - 0.02):
        m.add("Paint", M.box((x, side_y, zc), (0.04, DROPSIDE, length), paint, 0.01))
    m.add("Paint", M.box((0, side_y, DECK_REAR + 0.02), (DECK_WIDTH, DROPSIDE, 0.04), paint,
                         0.01))
    # The headboard behind the cab, with its ladder of bars.
    m.add("Metal", M.box((0, DECK_TOP + 0.7, DECK_FRONT - 0.03), (DECK_WIDTH, 1.4, 0.06),
                         B.GREY, 0.01))
    for k in range(4):
        m.add("Trim", M.box((0, DECK_TOP + 0.25 + k * 0.32, DECK_FRONT - 0.07),
                            (DECK_WIDTH - 0.1, 0.05, 0.02), B.DARK))
    for z in (DECK_FRONT - 0.3, zc, DECK_REAR + 0.3):
        for x in (-hw, hw):
            m.add("Metal", M.box((x, side_y, z), (0.06, DROPSIDE + 0.02, 0.08), B.CHROME))


def lorry():
    v = vehicles.make("FlatbedLorry", 5500, 85, 1.7, WHEEL, com_y=0.35, steer_angle=38,
                      high_speed_steer_angle=14)
    m = vehicles.rigid_truck(v, STEEL_BLUE, 2.6, (2.3, -2.0), WHEEL, 2.4, 2.0, 1.6, 0.45,
                             frame_to=DECK_REAR, stripe_color="#F2F2F2")
    flatbed_body(m, STEEL_BLUE)
    v.collider("Deck", (0, 0.3, (DECK_FRONT + DECK_REAR) / 2),
               (DECK_WIDTH, 0.7, DECK_FRONT - DECK_REAR))
    v.collider("Cab", (0, 1.45, 2.6), (2.4, 2.0, 1.6))
    v.axle("Front", 2.3, 1.0, WHEEL, 0.3, steer=True)
    v.axle("Rear", -2.0, 1.0, WHEEL, 0.4, power=True, handbrake=True)
    return v


def parked_flatbed():
    """The lorry as it stands at the dock while it is loaded: its look and one collider."""
    v = lorry()
    return document(node("ParkedFlatbed", components=[
        {"type": "BoxCollider", "center": [0, 0.75, -0.4], "size": [2.5, 2.5, 7.6]}],
        children=[node("Body", children=v.model.nodes())] + v.wheel_children()))


# --- the dock -------------------------------------------------------------------------------

def platform():
    """The dock platform along the yard's east side: its concrete face with rubber bumpers and
    steel edge, the bays' shut doors in the building behind, and pallets waiting on top."""
    x1 = YARD[2]
    z0, z1 = YARD[1] + 4, YARD[3] - 4
    depth, length = 5.0, z1 - z0
    cx, cz = x1 + depth / 2, (z0 + z1) / 2
    out = [box("Deck", (cx, PLATFORM_TOP / 2, cz), (depth, PLATFORM_TOP, length), "#A9A59C",
               material="concrete", tiling=[2, length / 4]),
           box("Edge", (x1 + 0.05, PLATFORM_TOP - 0.04, cz), (0.1, 0.08, length), "#F2B705")]
    for i in range(int(length / 4)):
        z = z0 + 2 + i * 4
        out.append(box("Bumper%d" % i, (x1 - 0.08, PLATFORM_TOP - 0.35, z), (0.16, 0.4, 0.5),
                       "#1E1F22"))
    bays = (-6.0, 2.0, 28.0, 36.0, 44.0)
    for i, z in enumerate(bays):
        out.append(box("BayDoor%d" % i, (x1 + depth - 0.05, PLATFORM_TOP + 1.6, z),
                       (0.1, 3.2, 3.2), "#546E7A"))
        out.append(box("BayFrame%d" % i, (x1 + depth - 0.08, PLATFORM_TOP + 3.35, z),
                       (0.12, 0.3, 3.6), "#F2B705"))
        out.append(box("BayLamp%d" % i, (x1 + depth - 0.2, PLATFORM_TOP + 3.8, z),
                       (0.3, 0.15, 0.6), "#FFFDE7", emission="#FFF9C4"))
        out.append(box("BayNumber%d" % i, (x1 + depth - 0.11, PLATFORM_TOP + 4.3, z),
                       (0.02, 0.5, 0.5), "#FFFFFF"))
    for i, z in enumerate((-9.0, 6.0, 8.0, 24.0, 40.0)):
        out.append(node("WaitingPallet%d" % i, position=(x1 + 2.5, PLATFORM_TOP, z),
                        children=pallet() + [box("Goods", (0, 0.55, 0), (1.1, 0.8, 0.9),
                                                 ("#C49A6C", "#8FA3B8", "#B5C99A")[i % 3])]))
    return node("DockPlatform", components=[
        {"type": "BoxCollider", "center": [cx, PLATFORM_TOP / 2, cz],
         "size": [depth, PLATFORM_TOP, length]}], children=out)


def bay_lines():
    """White bay lines on the yard in front of the dock, and a hatched lane to the gate."""
    x1 = YARD[2]
    out = []
    for i, z in enumerate((-8.0, -4.0, 0.0, 4.0, 26.0, 30.0, 34.0, 38.0, 42.0, 46.0)):
        out.append(box("BayLine%d" % i, (x1 - 6.0, 0.025, z), (12.0, 0.01, 0.15), "#FFFFFF"))
    out.append(box("LoadingBox", (LORRY_AT[0], 0.025, LORRY_AT[2] - 0.4), (3.4, 0.01, 9.0),
                   "#F2B705", material="hazard", tiling=[2, 5]))
    out.append(box("Lane", (-6.0, 0.025, 24.0), (0.15, 0.01, 70.0), "#F2B705"))
    return out


def loading_dock_scenery():
    x0, z0, x1, z1 = YARD
    out = horizon(0, 30, 220, 220, town=False)
    out.append(box("Yard", ((x0 + x1) / 2, 0.01, (z0 + z1) / 2), (x1 - x0, 0.02, z1 - z0),
                   "#55585C", material="asphalt", tiling=[(x1 - x0) / 4, (z1 - z0) / 4]))
    out += bay_lines()
    out.append(platform())
    # The dock building behind the platform, and its neighbours.
    out += [instance("props/Warehouse", name="DockHall", position=(x1 + 13.0, 0, 6.0),
                     rotation=(0, 90, 0)),
            instance("props/Warehouse", name="DockHallNorth", position=(x1 + 13.0, 0, 32.0),
                     rotation=(0, 90, 0)),
            instance("props/Shed", name="Store", position=(x0 - 12.0, 0, 34.0),
                     rotation=(0, 90, 0))]
    out += fence_line("FenceW", x0, z0, x0, z1) + fence_line("FenceS", x0, z0, x1, z0)
    out += fence_line("FenceNW", x0, z1, x1 - 10.0, z1)
    out += [instance("props/Portacabin", name="GateOffice", position=(x0 + 4.0, 0, z1 - 3.0))]
    out += dotted("Pallets", "props/PalletStack",
                  [(x0 + 1.5, 4.0), (x0 + 1.5, 6.0), (x0 + 1.5, 20.0), (-9.0, -11.5),
                   (-7.0, -11.5), (x0 + 1.5, 44.0)])
    out += dotted("Drums", "props/Drums", [(x0 + 1.2, 30.0), (6.0, -12.0), (x0 + 1.2, 52.0)])
    out += dotted("Tower", "props/LightTower", [(x0 + 0.6, -12.0), (x0 + 0.6, 26.0),
                                                (x0 + 0.6, 58.0)])
    out += dotted("Cone", "props/TrafficCone", [(x1 - 10.5, z1 - 0.5), (x1 - 0.5, z1 - 0.5)])
    out += [instance("props/ContainerBlue", name="TrailerBay1", position=(x1 - 3.0, 0, -6.0),
                     rotation=(0, 90, 0)),
            instance("props/ContainerRed", name="TrailerBay2", position=(x1 - 3.0, 0, 2.0),
                     rotation=(0, 90, 0))]
    out += dotted("Tree", "props/LeafyTree", [(x, z1 + 14) for x in range(-50, 60, 12)])
    out.append(instance("props/Skyline", name="DistantTown", position=(0, -0.05, 60),
                        scale=(170, 90, 170)))
    # The lorry drives out through the gap in the north fence, into the road beyond.
    area = play_area([((x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0),
                      (x1 - 5.0, z1 + 6.0, 10.0, 12.0)])
    return document(node("LoadingDockScenery", components=[area], children=out))


# --- the level ------------------------------------------------------------------------------

ROUTE = [
    "drive_to @Mission/BoxSpot until LifterArm.onLoadOnForks timeout 120",
    "wait 0.5  # the forklift is held still",
    "hold T",
    "wait_event ForklifterController.onPropPicked timeout 10",
    "wait 2  # the box well up off the floor",
    "release T",
    "drive_to @Mission/Turn @Mission/DropArea"
    " until MissionCollider.OnEnteredFirstCheckpoint timeout 120",
    "wait 1.5  # the fade, the forklift set at the lorry",
    "hold G",
    "wait_event ForklifterController.onPropDropped timeout 20",
    "release G",
    "wait_event Forklifter_TruckTrailer_Level.onTruckTrailerHandedOver timeout 10",
    "drive_to @Mission/Gate @Mission/Finish until MissionCollider.OnMissionCompleted timeout 120",
]


def green_area(name, tag, position, size, active=False):
    w, d = size
    return node(name, tag=tag, position=position, active=active, components=[
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0], "size": [w, 3, d]}],
        children=[box("Pad", (0, 0.03, 0), (w, 0.02, d), "#2E7D32", emission="#2E7D32")])


def loading_dock():
    lorry_x, lorry_y, lorry_z = LORRY_AT
    mission = node("Mission", children=[
        green_area("DropArea", "Checkpoint", DROP_AT, (4.0, 5.0)),
        instance("props/MissionCompleteZone", name="Finish", position=(lorry_x - 1.5, 0, GATE_Z),
                 active=False),
        node("BoxSpot", position=BOX_AT),
        node("Turn", position=(2.0, 0, LOAD_Z - 1.0)),
        node("Gate", position=(lorry_x, 0, 34.0)),
        node("LoadingPlace", position=LOAD_AT, rotation=(0, 90, 0))])
    root = node("LoadingDock", components=[
        {"type": "LevelControl", "levelStartingVehicle": "ForkLifter", "startInReverse": "No",
         "giveLookAtTarget": "Yes", "playerSpawnPoint": "./SpawnPoint",
         "objectiveText": "Lift the box and load it onto the lorry!",
         "menuCamera": "./MenuCamera", "parTime": par_time("LoadingDock")},
        {"type": "SkyLook", "sky": "city"},
        {"type": "Forklifter_TruckTrailer_Level",
         "checkpoints": ["./Mission/DropArea", "./Mission/Finish"],
         "playerBoxDropPos": "./Mission/LoadingPlace", "newMinYLim": NEW_MIN_Y,
         "spriteHeight": SPRITE_HEIGHT, "box": "./Box",
         "driveTruckTrailer": "./FlatbedLorry", "staticTruckTrailer": "./ParkedFlatbed"},
        {"type": "AutopilotRoute", "steps": ROUTE}],
        children=[
            node("SpawnPoint", position=(0, 0.6, 0)),
            node("MenuCamera", position=(-6.0, 2.6, -4.0), active=False, components=[
                {"type": "LookAtConstraint", "constraintActive": True},
                {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3,
                 "farClipPlane": 600}]),
            instance("props/Ground", name="Ground", position=(0, 0, 24), scale=(160, 1, 160)),
            instance("props/places/LoadingDock", name="Scenery"),
            instance("props/PalletBox", name="Box", position=BOX_AT),
            instance("props/ParkedFlatbed", name="ParkedFlatbed", position=LORRY_AT),
            instance("vehicles/FlatbedLorry", name="FlatbedLorry", position=LORRY_AT,
                     active=False),
            mission])
    return {"objects": [root]}


ALL = {
    "props/ParkedFlatbed": parked_flatbed,
    "props/places/LoadingDock": loading_dock_scenery,
    "levels/LoadingDock": loading_dock,
}
VEHICLES = {"FlatbedLorry": lorry}
