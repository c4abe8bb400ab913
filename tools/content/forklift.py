"""The forklift's work: its mast (the fork carriage, the arm on the forks that takes a load and
the drop marker), the box on its pallet that it lifts, and the warehouse level.

The mast stands at the forklift's nose; the carriage moves along the mast's local y between
CARRIAGE_MIN and CARRIAGE_MAX (the forks' lowest setting clears the floor by a few
centimetres). A load is any object with a child volume tagged "LifterPickTrigger": when the
arm at the fork tips enters it, the load rides on the forks.

Level frame as in levels.py: the player starts at the origin heading +z.
"""

import places
from par import par_time
from shapes import box, document, instance, node

CARRIAGE_MIN = -0.2  # m, the carriage's local y with the forks just above the floor
CARRIAGE_MAX = 1.6  # m, the forks about two metres up
CARRIAGE_START = -0.12
CARRIAGE_SPEED = 0.6  # m/s while a lift button is held
PICK_TAG = "LifterPickTrigger"
OUTLINE = {"enabled": True, "color": "#FFC107", "width": 3}

GREY, DARK, STEEL = "#6E6E6E", "#2B2B2B", "#9EA3A8"
PALLET_WOOD, CARDBOARD, TAPE = "#B08A5A", "#C49A6C", "#E8D9B5"


# --- the mast -------------------------------------------------------------------------------

def fork_mast():
    """The mast with its carriage, the forks' arm and the drop marker on the floor ahead."""
    arm = node("Arm", position=(0, -0.03, 1.05), components=[
        {"type": "BoxCollider", "isTrigger": True, "size": [0.7, 0.12, 0.2]},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "LifterArm"}])
    carriage = node("Carriage", position=(0, CARRIAGE_START, 0.12), children=[
        box("Plate", (0, 0.3, 0), (0.95, 0.55, 0.06), DARK),
        box("Guard", (0, 0.85, 0), (0.95, 0.5, 0.03), GREY),
        box("ForkL", (-0.25, -0.03, 0.55), (0.12, 0.05, 1.1), STEEL),
        box("ForkR", (0.25, -0.03, 0.55), (0.12, 0.05, 1.1), STEEL),
        arm])
    marker = node("DropMarker", position=(0, -0.3, 0.7), active=False, children=[
        box("Sprite", (0, 0, 0), (1.3, 0.02, 1.2), "#FFC107", emission="#7A5A00")])
    return document(node("ForkMast", components=[{
        "type": "ForklifterController",
        "controls": "ui/tools/ForklifterControls",
        "lifterLeg": "./Carriage",
        "sprite": "./DropMarker",
        "speed": CARRIAGE_SPEED,
        "maxYLim": CARRIAGE_MAX,
        "minYLim": CARRIAGE_MIN}], children=[
            box("RailL", (-0.35, 1.3, 0), (0.1, 2.9, 0.12), GREY),
            box("RailR", (0.35, 1.3, 0), (0.1, 2.9, 0.12), GREY),
            box("Crossbar", (0, 2.7, 0), (0.8, 0.1, 0.12), GREY),
            carriage, marker]))


# --- the load -------------------------------------------------------------------------------

def outlined(shape):
    for component in shape["components"]:
        if component["type"] == "MeshRenderer":
            component["outline"] = dict(OUTLINE)
    return shape


def pallet(prefix=""):
    """A wooden pallet, 1.2 m by 1.0 m and 0.14 m high, with openings for the forks."""
    out = [box(prefix + "Deck", (0, 0.13, 0), (1.2, 0.03, 1.0), PALLET_WOOD)]
    out += [box(prefix + "Block%d" % i, (x, 0.06, 0), (0.14, 0.1, 1.0), "#8D6E4A")
            for i, x in enumerate((-0.5, 0.0, 0.5))]
    out.append(box(prefix + "Base", (0, 0.005, 0), (1.2, 0.01, 1.0), "#8D6E4A"))
    return out


def pallet_box():
    """The box the forklift lifts: a taped carton on a pallet, outlined, with the volume the
    fork tips reach once the forks are under the pallet."""
    carton = [outlined(box("Carton", (0, 0.6, 0), (1.1, 0.9, 0.9), CARDBOARD)),
              box("Tape", (0, 1.055, 0), (0.12, 0.01, 0.92), TAPE),
              box("Label", (0, 0.75, -0.455), (0.3, 0.2, 0.01), "#FFFFFF")]
    volume = node("PickVolume", tag=PICK_TAG, position=(0, 0.25, 0.2), components=[
        {"type": "BoxCollider", "isTrigger": True, "size": [1.0, 0.5, 0.3]}])
    return document(node("PalletBox", children=pallet() + carton + [volume]))


# --- the warehouse --------------------------------------------------------------------------

HALL = (-14.0, -6.0, 14.0, 34.0)  # x0, z0, x1, z1 inside the walls
BOX_AT = (0.0, 0.0, 12.0)
DROP_AT = (-7.0, 0.0, 3.0)


def solid(name, position, size, color, material=None):
    shape = box(name, position, size, color, material=material)
    shape["components"].append({"type": "BoxCollider"})
    return shape


def rack(name, x, z0, bays, facing):
    """Pallet racking along a wall: orange uprights, blue beams, a stocked pallet on each
    level of each bay; one collider for the whole run."""
    depth, bay, levels = 1.2, 2.8, (0.0, 1.7, 3.4)
    length = bays * bay
    parts = []
    for i in range(bays + 1):
        z = i * bay - length / 2
        for dx in (-depth / 2, depth / 2):
            parts.append(box("Upright%d%s" % (i, "F" if dx * facing > 0 else "B"),
                             (dx, 2.6, z), (0.09, 5.2, 0.09), "#F57C00"))
    for level in levels[1:]:
        for dx in (-depth / 2, depth / 2):
            parts.append(box("Beam%d%s" % (int(level * 10), "F" if dx * facing > 0 else "B"),
                             (dx, level - 0.06, 0), (0.06, 0.12, length), "#1565C0"))
    colours = ("#C49A6C", "#8FA3B8", "#B5C99A", "#D7B377")
    for i in range(bays):
        z = (i + 0.5) * bay - length / 2
        for j, level in enumerate(levels):
            for k, dz in enumerate((-0.65, 0.65)):
                tag = "%d%d%d" % (i, j, k)
                parts.append(box("Pallet" + tag, (0, level + 0.07, z + dz), (1.0, 0.14, 1.2),
                                 PALLET_WOOD))
                if (i + j + k) % 4 != 3:
                    parts.append(box("Goods" + tag, (0, level + 0.55, z + dz), (0.9, 0.8, 1.05),
                                     colours[(i + 2 * j + k) % 4]))
    return node(name, position=(x, 0, z0), components=[
        {"type": "BoxCollider", "center": [0, 2.6, 0], "size": [depth + 0.2, 5.2, length]}],
        children=parts)


def floor_stacks():
    """Loose pallets and stacks standing about the floor, solid to bump into."""
    spots = [("StackA", (9.0, 0, 24.0), 2), ("StackB", (-9.0, 0, 26.0), 3),
             ("StackC", (8.5, 0, -2.0), 1), ("StackD", (-4.0, 0, 28.0), 2)]
    out = []
    for name, (x, _, z), high in spots:
        parts = pallet()
        for k in range(high):
            parts.append(box("Goods%d" % k, (0, 0.55 + k * 0.85, 0), (1.1, 0.8, 0.9),
                             ("#C49A6C", "#8FA3B8", "#B5C99A")[k % 3]))
        out.append(node(name, position=(x, 0, z), components=[
            {"type": "BoxCollider", "center": [0, 0.1 + high * 0.43, 0],
             "size": [1.2, 0.2 + high * 0.85, 1.0]}], children=parts))
    return out


def hall_dressing():
    """What makes the hall a working warehouse: a window band high on the long walls, hazard
    bands along their feet, the foreman's office and the battery-charging bay in the corners by
    the entrance, yellow bollards guarding the racks' ends, drums and pallets in the corners,
    and the town's hills and skyline over the walls."""
    x0, z0, x1, z1 = HALL
    cz, d = (z0 + z1) / 2, z1 - z0
    out = []
    for name, x in (("West", x0 + 0.01), ("East", x1 - 0.01)):
        out.append(box("Windows" + name, (x, 5.6, cz), (0.03, 1.1, d - 4), "#9CC6E0",
                       emission="#3A5568"))
        out.append(box("Band" + name, (x, 0.35, cz), (0.03, 0.7, d), "#FFFFFF", material="hazard",
                       tiling=[d / 2, 1]))
    out.append(box("BandNorth", (0, 0.35, z1 - 0.01), (x1 - x0, 0.7, 0.03), "#FFFFFF",
                   material="hazard", tiling=[(x1 - x0) / 2, 1]))
    out.append(instance("props/Portacabin", name="Office", position=(11.5, 0, -2.2),
                        rotation=(0, 90, 0)))
    out += [box("ChargeBay", (-11.5, 0.025, -3.5), (4.0, 0.01, 4.5), "#FFFFFF",
                material="hazard", tiling=[3, 3]),
            solid("Charger", (-13.4, 0.8, -3.5), (0.6, 1.6, 1.2), "#2E7D32"),
            box("ChargerScreen", (-13.09, 1.2, -3.5), (0.02, 0.35, 0.6), "#102027",
                emission="#66BB6A")]
    rack_ends = [(x, z) for x in (x0 + 1.0, x1 - 1.0) for z in (4.8, 23.2)]
    out += places.dotted("Bollard", "props/Bollard", rack_ends)
    out += places.dotted("Drums", "props/Drums", [(12.3, 30.5), (-12.6, 30.0)])
    out += places.dotted("Pallets", "props/PalletStack", [(12.4, 27.2), (-12.4, 27.4),
                                                           (-12.4, 1.0)])
    out += places.horizon(0, 14, 180, 180)
    return out


def hall():
    x0, z0, x1, z1 = HALL
    w, d = x1 - x0, z1 - z0
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    out = [box("Floor", (cx, 0.01, cz), (w, 0.02, d), "#8C8A84", material="concrete",
               tiling=[w / 4, d / 4])]
    walls = [("WallW", (x0 - 0.2, 3.5, cz), (0.4, 7.0, d + 0.8)),
             ("WallE", (x1 + 0.2, 3.5, cz), (0.4, 7.0, d + 0.8)),
             ("WallN", (cx, 3.5, z1 + 0.2), (w, 7.0, 0.4)),
             ("WallS", (cx, 3.5, z0 - 0.2), (w, 7.0, 0.4))]
    out += [solid(n, c, s, "#B9B5AC", material="concrete") for n, c, s in walls]
    # The roof trusses and the lights hung from them; the hall is open above them.
    for i, z in enumerate(range(int(z0) + 4, int(z1), 8)):
        out.append(box("Truss%d" % i, (cx, 7.1, z), (w + 0.8, 0.3, 0.25), "#5F6368"))
        for j, x in enumerate((-7.0, 7.0)):
            out.append(box("Lamp%d%d" % (i, j), (x, 6.8, z), (1.6, 0.1, 0.4), "#FFFDE7",
                           emission="#FFF9C4"))
    # Yellow aisle lines and the hazard band along the racks.
    for name, x in (("AisleW", -10.8), ("AisleE", 10.8)):
        out.append(box(name, (x, 0.025, cz), (0.15, 0.01, d - 2), "#F2B705"))
    out.append(box("DockDoor", (cx, 2.5, z1 - 0.01), (6.0, 5.0, 0.05), "#455A64"))
    out += [rack("RackW", x0 + 1.0, 14.0, 6, 1), rack("RackE", x1 - 1.0, 14.0, 6, -1)]
    out += floor_stacks() + hall_dressing()
    return out


WAREHOUSE_ROUTE = [
    "drive_to @Mission/BoxSpot until LifterArm.onLoadOnForks timeout 120",
    "wait 0.5  # the forklift is held still",
    "hold T",
    "wait_event ForklifterController.onPropPicked timeout 10",
    "wait 1.5  # the box up off the floor",
    "release T",
    "drive_to @Mission/TurnA @Mission/TurnB @Mission/DropArea"
    " until MissionCollider.OnEnteredFirstCheckpoint timeout 180",
    "wait 1  # held still in the drop area",
    "hold G",
    "wait_event ForklifterController.onPropDropped timeout 20",
    "release G",
]


def warehouse():
    x0, z0, x1, z1 = HALL
    mission = node("Mission", children=[
        node("DropArea", tag="Checkpoint", position=DROP_AT, active=False, components=[
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0],
             "size": [3.5, 3, 3.5]}],
            children=[box("Pad", (0, 0.03, 0), (3.5, 0.02, 3.5), "#2E7D32",
                          emission="#2E7D32")]),
        node("BoxSpot", position=BOX_AT),
        node("TurnA", position=(-3.5, 0, 17.0)),
        node("TurnB", position=(-7.0, 0, 11.0))])
    root = node("Warehouse", components=[
        {"type": "LevelControl", "levelStartingVehicle": "ForkLifter", "startInReverse": "No",
         "giveLookAtTarget": "Yes", "playerSpawnPoint": "./SpawnPoint",
         "objectiveText": "Drive under the box and lift it!", "menuCamera": "./MenuCamera",
         "parTime": par_time("Warehouse")},
        {"type": "ForklifterLevel", "checkpoints": ["./Mission/DropArea"]},
        {"type": "AutopilotRoute", "steps": WAREHOUSE_ROUTE}],
        children=[
            node("SpawnPoint", position=(0, 0.6, 0)),
            node("MenuCamera", position=(5.0, 3.2, -5.0), active=False, components=[
                {"type": "LookAtConstraint", "constraintActive": True},
                {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3,
                 "farClipPlane": 600}]),
            instance("props/Ground", name="Ground", position=(0, 0, 14), scale=(120, 1, 120)),
            node("Hall", components=[
                {"type": "PlayArea", "areas": [[(x0 + x1) / 2, (z0 + z1) / 2, x1 - x0,
                                                z1 - z0]], "floor": -3.0}],
                children=hall()),
            instance("props/PalletBox", name="Box", position=BOX_AT),
            mission])
    return {"objects": [root]}


ALL = {
    "vehicles/parts/ForkMast": fork_mast,
    "props/PalletBox": pallet_box,
    "levels/Warehouse": warehouse,
}
