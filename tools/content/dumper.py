"""The dumper's work: its tipping bed (the bed with its load, the tailgate, the asphalt pouring
out and the dropper volume that lays the road), and the housing-estate level where it lays a
new road.

Truck frame as in vehicles.py: y = 0 at the wheel centres, +z forward. The bed turns about
its rear bottom edge (BED_PIVOT); the tailgate hangs from a hinge along its top.

Level frame as in levels.py: the player starts at the origin heading +z.
"""

import roadworks as R
from places import horizon
from props import ROAD_WIDTH, TILE
from shapes import box, document, instance, node

BED_PIVOT = (0, 0.85, -3.4)
GATE_HINGE = (0, 1.4, 0.02)  # from the bed's pivot
LOAD_FULL = 6.56  # the load's height scale with nothing laid (DumperTruckController.minScale)
LOAD_HEIGHT = 1.0  # m of asphalt in the full bed
LAYING_SPEED = 7.0  # km/h while the road is laid
IGNORE_RAYCAST = 2  # layer: the dropper's volume is not what the asphalt's ray meets

BED_GREY, BED_DARK = "#7A7A7A", "#6B6B6B"
HOT_ASPHALT = "#1E1F21"


def bed():
    """The bed about its pivot, with the load in it and the tailgate at its back."""
    px, py, pz = BED_PIVOT
    gate = node("BackGate", position=GATE_HINGE, children=[
        box("Board", (0, -0.65, 0), (2.5, 1.3, 0.08), BED_GREY),
        box("Latch", (0, -1.22, -0.06), (1.8, 0.1, 0.06), "#4A4A4A")])
    load_unit = LOAD_HEIGHT / LOAD_FULL
    load = node("AsphaltLoad", position=(0, 0.2, 2.3), scale=(1, LOAD_FULL, 1), children=[
        box("Heap", (0, load_unit / 2, 0), (2.3, load_unit, 4.4), HOT_ASPHALT,
            material="asphalt"),
        box("Crown", (0, load_unit * 1.05, 0.3), (1.6, load_unit * 0.3, 3.2), HOT_ASPHALT,
            material="asphalt")])
    return node("BackBody", position=BED_PIVOT, children=[
        box("BedFloor", (0, 0.1, 2.3), (2.5, 0.2, 4.6), BED_DARK),
        box("BedSideL", (-1.22, 0.75, 2.3), (0.08, 1.3, 4.6), BED_GREY),
        box("BedSideR", (1.22, 0.75, 2.3), (0.08, 1.3, 4.6), BED_GREY),
        box("BedFront", (0, 0.95, 4.6), (2.5, 1.7, 0.1), BED_GREY),
        box("Ram", (0, -0.15, 3.6), (0.3, 0.3, 0.3), "#3A3A3A"),
        load, gate])


def pour():
    """The hot asphalt falling from the open tailgate: a glossy black curtain stretched down to
    the road (DumpTruckController) and black lumps tumbling off its edge, off until the bed is
    open. Hot mix does not smoke: no fumes."""
    # The lumps tumble off the curtain's back, a shade lighter than it where the light
    # catches them, so they read against it.
    lumps = node("Lumps", position=(0, -0.1, -0.35), components=[
        {"type": "ParticleSystem", "preset": "water", "direction": [0, -1, -0.5],
         "spread": 35, "speed": [0.8, 1.8], "rate": 90, "lifetime": [0.45, 0.75],
         "startSize": 0.34, "endSize": 0.28, "gravity": [0, -9.8, 0], "maxParticles": 100,
         "startColor": [0.2, 0.18, 0.16, 1.0], "endColor": [0.09, 0.08, 0.08, 1.0],
         "additive": False}])
    stream = node("Stream", rotation=(90, 0, 0), scale=(1, 1, 1.6), children=[
        box("Sheet", (0, 0, 0.5), (1.7, 0.45, 1.0), HOT_ASPHALT, material="asphalt",
            tiling=[1.7, 1.6])])
    return node("Pour", position=(0, 0.75, -3.6), active=False, components=[
        {"type": "DumpTruckController", "raycastObj": "./RayOrigin", "asphaltGO": "./Stream",
         "asphaltRenderer": "./Stream/Sheet", "raycastDistance": 6.0}],
        children=[node("RayOrigin", rotation=(90, 0, 0)), stream, lumps])


def dropper():
    """The volume behind the truck where the asphalt lands: from the ground well under the
    road's hidden segments up past its laid height, the road's width of the truck."""
    return node("AsphaltDropper", position=(0, -0.7, -4.85), active=False, layer=IGNORE_RAYCAST,
                components=[
                    {"type": "BoxCollider", "isTrigger": True, "size": [2.4, 1.8, 2.5]},
                    {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                    {"type": "AsphaltDropper"}])


def dumper_bed():
    return document(node("DumperBed", components=[{
        "type": "DumperTruckController",
        "controls": "ui/tools/DumperControls",
        "backBody": "./BackBody",
        "backGate": "./BackBody/BackGate",
        "dropParticles": "./Pour",
        "asphaltTruck": "./BackBody/AsphaltLoad",
        "asphaltDropper": "./AsphaltDropper",
        "minScale": LOAD_FULL,
        "maxScale": 3.0,
        "layingSpeed": LAYING_SPEED}], children=[bed(), pour(), dropper()]))


# --- the housing estate -----------------------------------------------------------------------

FINISHED_END = 40.0  # m: the estate's finished road ends here and the new one begins
LINE_START = 42.0  # m: the first segment's back edge
SEGMENTS = 20
LINE_END = LINE_START + SEGMENTS * R.SEGMENT_LENGTH
DROP_Z = 47.0  # the drop volume, where the dumper stops to tip its bed
FINISH_Z = LINE_END + 16.0  # the turning head at the new road's end
ESTATE = (-46.0, -24.0, 46.0, FINISH_Z + 26.0)  # x0, z0, x1, z1 of the fenced estate


def finished_road():
    tiles = [instance("props/RoadStraight", name="Road%03d" % int(z), position=(0, 0, z),
                      scale=(R.SEGMENT_WIDTH / ROAD_WIDTH, 1, 1))
             for z in range(-10, int(FINISHED_END), int(TILE))]
    walks = [instance("props/Sidewalk", name="Walk%s%03d" % (s, int(z)), position=(x, 0, z))
             for z in range(-10, int(FINISHED_END), int(TILE)) for s, x in (("L", -5.6), ("R", 5.6))]
    return node("FinishedRoad", children=tiles + walks)


def road_bed():
    """The new road's gravel bed, kerbed, from the finished road to the turning head."""
    length = FINISH_Z + 6 - FINISHED_END
    cz = FINISHED_END + length / 2
    out = [box("Gravel", (0, 0.006, cz), (R.SEGMENT_WIDTH + 1.0, 0.012, length), "#6D4C2F",
               material="dirt", tiling=[2, length / 4]),
           box("TurningHead", (0, 0.007, FINISH_Z), (16.0, 0.014, 12.0), "#3B3E42",
               tiling=[4, 3])]
    for side, x in (("L", -4.3), ("R", 4.3)):
        out.append(box("Kerb%s" % side, (x, 0.09, cz - 6), (0.3, 0.18, length - 12), "#C8C4BC",
                       material="concrete"))
    return node("RoadBed", children=out)


def markers():
    """Green markers down the middle of the new road, popped as the dumper lays over them."""
    zs = [LINE_START + 6.0 + 12.0 * k for k in range(int((LINE_END - LINE_START - 6.0) / 12.0) + 1)]
    return [instance("props/GreenMarker", name="Marker%d" % (i + 1), position=(0, 0, z))
            for i, z in enumerate(zs)]


def houses():
    """Finished houses along the old road, new ones going up along the new road: some done,
    some still frames on their plots."""
    out = []
    done = [("props/HouseRed", -14.0, 0.0), ("props/HouseCream", 14.0, 8.0),
            ("props/HouseCream", -14.0, 24.0), ("props/HouseRed", 14.0, 32.0),
            ("props/HouseRed", -15.0, 60.0), ("props/HouseCream", 15.0, 74.0),
            ("props/HouseCream", -15.0, 100.0)]
    for template, x, z in done:
        out.append(instance(template, name="House%s%03d" % ("L" if x < 0 else "R", int(z)),
                            position=(x, 0, z), rotation=(0, 0 if x > 0 else 180, 0)))
    for i, (x, z) in enumerate(((15.0, 50.0), (-15.0, 82.0), (15.0, 96.0))):
        out.append(house_frame("Frame%d" % (i + 1), x, z))
    # Gardens: a hedge and a lawn before each finished house on the old road.
    for x, z in ((-9.5, 0.0), (9.5, 8.0), (-9.5, 24.0), (9.5, 32.0)):
        out.append(box("Hedge%03d%s" % (int(z), "L" if x < 0 else "R"), (x, 0.45, z),
                       (0.8, 0.9, 8.0), "#2E6B2E"))
    return node("Houses", children=out)


def house_frame(name, x, z):
    """A house going up: a slab, block walls to first-floor height and scaffolding."""
    parts = [box("Slab", (0, 0.15, 0), (8.0, 0.3, 9.0), "#A9A59C", material="concrete")]
    for i, (px, pz, sx, sz) in enumerate(((0, -4.4, 8.0, 0.25), (0, 4.4, 8.0, 0.25),
                                           (-3.9, 0, 0.25, 9.0), (3.9, 0, 0.25, 9.0))):
        parts.append(box("Wall%d" % (i + 1), (px, 1.5, pz), (sx, 2.4, sz), "#C9B79C",
                         material="brick"))
    for i, (px, pz) in enumerate(((-4.3, -4.8), (4.3, -4.8), (-4.3, 4.8), (4.3, 4.8))):
        parts.append(box("Pole%d" % (i + 1), (px, 2.5, pz), (0.1, 5.0, 0.1), "#B0B4B8"))
    parts.append(box("Deck", (0, 3.2, -4.8), (8.8, 0.06, 0.8), "#8D6E4A"))
    return node(name, position=(x, 0, z), components=[
        {"type": "BoxCollider", "center": [0, 1.5, 0], "size": [8.2, 3.0, 9.2]}], children=parts)


def site():
    """The building site's kit: a cabin, pallets of blocks, cones along the new road's kerbs and
    the barriers closing the turning head."""
    out = [instance("props/Portacabin", name="SiteCabin", position=(-13.0, 0, 44.0),
                    rotation=(0, 90, 0)),
           instance("props/PalletStack", name="BlocksA", position=(9.0, 0, 58.0)),
           instance("props/PalletStack", name="BlocksB", position=(-9.5, 0, 90.0)),
           instance("props/Drums", name="Drums", position=(9.5, 0, 86.0))]
    out += [instance("props/TrafficCone", name="Cone%d" % (i + 1), position=(x, 0, z))
            for i, (x, z) in enumerate(((4.9, 52), (-4.9, 66), (4.9, 80), (-4.9, 94)))]
    out += [instance("props/StreetBarrier", name="HeadEnd%d" % (i + 1),
                     position=(x, 0, FINISH_Z + 6.5)) for i, x in enumerate((-4.0, 0.0, 4.0))]
    out += [instance("props/StreetLamp", name="Lamp%d" % (i + 1), position=(x, 0, z),
                     rotation=(0, 0 if x < 0 else 180, 0))
            for i, (x, z) in enumerate(((-7.0, 10.0), (7.0, 30.0)))]
    return node("Site", children=out)


def estate_scenery():
    x0, z0, x1, z1 = ESTATE
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    out = [instance("props/Ground", name="Ground", position=(cx, 0, cz),
                    scale=(x1 - x0 + 40, 1, z1 - z0 + 40))]
    out += [instance("props/Fence", name="FenceW%d" % (k + 1), position=(x0, 0, z0 + 10 + 20 * k),
                     rotation=(0, 90, 0)) for k in range(int((z1 - z0) / 20))]
    out += [instance("props/Fence", name="FenceE%d" % (k + 1), position=(x1, 0, z0 + 10 + 20 * k),
                     rotation=(0, 90, 0)) for k in range(int((z1 - z0) / 20))]
    out += [instance("props/Fence", name="FenceN%d" % (k + 1), position=(x0 + 10 + 20 * k, 0, z1))
            for k in range(int((x1 - x0) / 20))]
    out += [instance("props/Fence", name="FenceS%d" % (k + 1), position=(x0 + 10 + 20 * k, 0, z0))
            for k in range(int((x1 - x0) / 20))]
    trees = [(x, z) for x in (-30.0, 30.0) for z in range(-16, int(z1), 18)]
    out += [instance("props/LeafyTree", name="Tree%02d" % (i + 1), position=p)
            for i, p in enumerate((x, 0, z) for x, z in trees)]
    out += [instance("props/HouseRed", name="Beyond%d" % (i + 1), position=(x, 0, z),
                     rotation=(0, 90 if x < 0 else -90, 0))
            for i, (x, z) in enumerate(((-58, 10), (60, 40), (-60, 90), (58, 130)))]
    out += horizon(cx, cz, 240, 280)
    area = {"type": "PlayArea", "areas": [[cx, cz, x1 - x0 - 2, z1 - z0 - 2]], "floor": -3.0}
    return node("Scenery", components=[area], children=out)


HOUSING_ESTATE_ROUTE = [
    "drive_to @Mission/DropArea until MissionCollider.OnEnteredDropAsphaltTrigger timeout 90",
    "dump HUD/ToolCanvas/DumperControls/PickDropButton timeout 20",
    "wait_active HUD/DriveCanvas timeout 20  # the bed is open and the camera round",
    "lay_asphalt @Mission/LineMid @Mission/LineEnd @Mission/Finish"
    " until MissionCollider.OnMissionCompleted timeout 150",
]


def housing_estate():
    mission = node("Mission", children=[
        node("DropArea", tag="DropAsphalt", position=(0, 0, DROP_Z), components=[
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0],
             "size": [R.SEGMENT_WIDTH, 3.0, 3.0]}],
            children=[instance("props/ArrowMarker", name="Arrow", position=(0, 3.5, 0))]),
        node("LineMid", position=(0, 0, (LINE_START + LINE_END) / 2)),
        node("LineEnd", position=(0, 0, LINE_END + 2.0)),
        node("Finish", position=(0, 0, FINISH_Z)),
        instance("props/MissionCompleteZone", name="TurningHead", position=(0, 0, FINISH_Z + 1.0),
                 active=False)]
        + markers())
    root = node("HousingEstate", components=[
        *R.lay_road_level("HousingEstate", "Drive to the new road and lay its asphalt!",
                          "TurningHead", "The road is laid! Drive on to the turning head."),
        {"type": "SkyLook", "sky": "city"},
        {"type": "AutopilotRoute", "steps": HOUSING_ESTATE_ROUTE}],
        children=[
            node("SpawnPoint", position=(1.8, 1.0, 0)),
            node("MenuCamera", position=(9.0, 4.0, 12.0), active=False, components=[
                {"type": "LookAtConstraint", "constraintActive": True},
                {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3,
                 "farClipPlane": 600}]),
            estate_scenery(), finished_road(), road_bed(), houses(), site(),
            R.laying_line("AsphaltRoad", (0, LINE_START), 0, SEGMENTS),
            mission])
    return {"objects": [root]}


ALL = {
    "vehicles/parts/DumperBed": dumper_bed,
    "levels/HousingEstate": housing_estate,
}
