"""Shared level pieces: road tiles, sidewalks, buildings, trees, lamps, cones and crates, arrow
markers, and the tagged mission volumes with what shows them."""

from shapes import AXIS_X, AXIS_Z, box, cylinder, document, instance, node, sphere

ASPHALT = "#3B3E42"
MARKING = "#F2F2F2"
PAVEMENT = "#A9A59C"
GRASS = "#5E8C3A"

ROAD_WIDTH = 10.0  # m, two lanes
TILE = 20.0  # m, length of one straight road tile


def road_straight():
    """20 m of two-lane road along z: the road texture's edge lines and dashed centre line,
    one dash and gap every 6 m."""
    return document(node("RoadStraight", children=[
        box("Asphalt", (0, 0.01, 0), (ROAD_WIDTH, 0.02, TILE), "#FFFFFF", material="road",
            tiling=[1, round(TILE / 6.0, 3)])]))


def road_crossing():
    """A 10 m square where two roads meet, with zebra crossings on the main road."""
    shapes = [box("Asphalt", (0, 0.01, 0), (ROAD_WIDTH, 0.02, ROAD_WIDTH), ASPHALT)]
    for side, z in (("S", -ROAD_WIDTH / 2 + 1.2), ("N", ROAD_WIDTH / 2 - 1.2)):
        for i in range(7):
            x = -ROAD_WIDTH / 2 + 1.0 + i * 1.35
            shapes.append(box("Zebra%s%d" % (side, i + 1), (x, 0.025, z), (0.6, 0.01, 2.0),
                              MARKING))
    return document(node("RoadCrossing", children=shapes))


def sidewalk():
    """A 4 m wide, 20 m long pavement beside the road, flush enough to drive onto."""
    return document(node("Sidewalk", children=[
        box("Slabs", (0, 0.02, 0), (4.0, 0.04, TILE), PAVEMENT, tiling=[2, 10])]))


def grass_field():
    """The town's ground: a static box whose top is the ground plane, shown as grass."""
    return document(node("Ground", components=[
        {"type": "BoxCollider", "center": [0, -0.5, 0], "size": [1, 1, 1]}],
        children=[box("Grass", (0, -0.005, 0), (1, 0.01, 1), GRASS, tiling=[48, 84])]))


def building(name, width, height, depth, wall, roof, window, floors, shop=None,
             material="brick"):
    """A block with window rows on its road side (-x of the template, turned by instances),
    standing on the ground and solid to vehicles."""
    shapes = [box("Walls", (0, height / 2, 0), (width, height, depth), wall, material=material),
              box("Roof", (0, height + 0.15, 0), (width + 0.3, 0.3, depth + 0.3), roof)]
    for f in range(floors):
        y = 2.2 + f * 3.0 if not shop else 4.6 + f * 3.0
        if y + 1.0 > height:
            break
        for i, z in enumerate((-depth / 3, 0, depth / 3)):
            shapes.append(box("Window%d_%d" % (f + 1, i + 1), (-width / 2 - 0.01, y, z),
                              (0.02, 1.3, depth / 5), window))
    if shop:
        shapes += [box("ShopWindow", (-width / 2 - 0.01, 1.5, 0), (0.02, 2.0, depth * 0.7),
                       "#9CC6E0"),
                   box("Awning", (-width / 2 - 0.6, 2.9, 0), (1.2, 0.12, depth * 0.8), shop),
                   box("Door", (-width / 2 - 0.01, 1.1, depth * 0.42), (0.02, 2.2, 1.0),
                       "#5D4037")]
    else:
        shapes.append(box("Door", (-width / 2 - 0.01, 1.1, 0), (0.02, 2.2, 1.1), "#5D4037"))
    return document(node(name, components=[
        {"type": "BoxCollider", "center": [0, height / 2, 0], "size": [width, height, depth]}],
        children=shapes))


def garage():
    """The workshop at the end of the road: an open front facing -z, solid walls."""
    w, h, d = 12.0, 6.0, 10.0
    shapes = [box("Back", (0, h / 2, d / 2), (w, h, 0.3), "#8D6E63"),
              box("SideL", (-w / 2, h / 2, 0), (0.3, h, d), "#8D6E63"),
              box("SideR", (w / 2, h / 2, 0), (0.3, h, d), "#8D6E63"),
              box("Roof", (0, h + 0.15, 0), (w + 0.4, 0.3, d + 0.4), "#4E342E"),
              box("Sign", (0, h - 0.6, -d / 2 - 0.05), (6.0, 1.0, 0.1), "#1565C0"),
              box("SignText", (0, h - 0.6, -d / 2 - 0.11), (4.6, 0.5, 0.02), "#FFFFFF",
                  emission="#FFFFFF"),
              box("Lintel", (0, h - 0.5, -d / 2), (w, 1.0, 0.3), "#8D6E63"),
              box("Floor", (0, 0.02, 0), (w, 0.04, d), "#6D6D6D")]
    colliders = [node("BackWall", position=(0, h / 2, d / 2),
                      components=[{"type": "BoxCollider", "size": [w, h, 0.3]}]),
                 node("LeftWall", position=(-w / 2, h / 2, 0),
                      components=[{"type": "BoxCollider", "size": [0.3, h, d]}]),
                 node("RightWall", position=(w / 2, h / 2, 0),
                      components=[{"type": "BoxCollider", "size": [0.3, h, d]}])]
    return document(node("Garage", children=[node("Shape", children=shapes),
                                             node("Walls", children=colliders)]))


def tree():
    return document(node("Tree", components=[
        {"type": "CapsuleCollider", "center": [0, 1.5, 0], "radius": 0.25, "height": 3.0}],
        children=[cylinder("Trunk", (0, 1.2, 0), 0.35, 2.4, "#6D4C41"),
                  sphere("Crown", (0, 3.2, 0), 2.6, "#2E7D32"),
                  sphere("CrownTop", (0.3, 4.1, -0.2), 1.6, "#388E3C")]))


def street_lamp():
    """A 5 m lamp post whose arm reaches over the road (+x of the template)."""
    return document(node("StreetLamp", components=[
        {"type": "BoxCollider", "center": [0, 2.5, 0], "size": [0.22, 5.0, 0.22]}],
        children=[cylinder("Pole", (0, 2.5, 0), 0.16, 5.0, "#37474F"),
                  box("Arm", (0.7, 4.95, 0), (1.4, 0.08, 0.08), "#37474F"),
                  box("Lamp", (1.35, 4.85, 0), (0.5, 0.14, 0.3), "#FFF8E1",
                      emission="#FFE9A8")]))


def traffic_cone():
    """A loose cone the vehicle knocks away: a trigger until the first hit, then a body."""
    return document(node("TrafficCone", tag="MovableProp", components=[
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.375, 0],
         "size": [0.5, 0.75, 0.5]}],
        children=[box("Base", (0, 0.02, 0), (0.5, 0.04, 0.5), "#202020"),
                  cylinder("Lower", (0, 0.2, 0), 0.38, 0.3, "#FF6D00"),
                  cylinder("Band", (0, 0.42, 0), 0.28, 0.14, "#FFFFFF"),
                  cylinder("Upper", (0, 0.6, 0), 0.18, 0.26, "#FF6D00")]))


def crate():
    return document(node("Crate", tag="MovableProp", components=[
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.4, 0],
         "size": [0.8, 0.8, 0.8]}],
        children=[box("Box", (0, 0.4, 0), (0.8, 0.8, 0.8), "#A1887F"),
                  box("SlatA", (0, 0.4, -0.41), (0.82, 0.12, 0.02), "#6D4C41"),
                  box("SlatB", (0, 0.4, 0.41), (0.82, 0.12, 0.02), "#6D4C41")]))


# Markers over the road fade out as the camera comes close, so one passing the camera never
# fills the view.
FADE_NEAR_CAMERA = {"type": "FadeNearCamera", "near": 4.0, "far": 9.0}


def faded(shape):
    shape.setdefault("components", []).append(dict(FADE_NEAR_CAMERA))
    return shape


def arrow_marker():
    """A glowing arrow pointing along +z, floating where the player should go."""
    return document(node("ArrowMarker", components=[FADE_NEAR_CAMERA], children=[
        box("Shaft", (0, 0, -0.4), (0.35, 0.1, 1.2), "#00E676", emission="#00E676"),
        box("HeadL", (-0.25, 0, 0.3), (0.18, 0.1, 0.8), "#00E676", rotation=(0, 40, 0),
            emission="#00E676"),
        box("HeadR", (0.25, 0, 0.3), (0.18, 0.1, 0.8), "#00E676", rotation=(0, -40, 0),
            emission="#00E676")]))


def goal_arrow(name, position, rotation=None, active=None, then=None):
    """A floating arrow over the next goal (props/QuestArrow) that vanishes with its glow once
    a mission step is reached; `then` names the sibling arrow it switches on as it goes, the
    marker of the step after."""
    out = instance("props/QuestArrow", name=name, position=position, rotation=rotation,
                   active=active)
    if then:
        out["components"] = [{"type": "TurnOnOffOnEnableDisable", "object_": "../" + then,
                              "useOnDisable": True, "onDisableState": True}]
    return out


def checkpoint_gate():
    """A gate across the road: the tagged volume between two posts and a banner above."""
    half = ROAD_WIDTH / 2 + 0.6
    return document(node("CheckpointGate", tag="Checkpoint", components=[
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 2.0, 0],
         "size": [ROAD_WIDTH, 4.0, 2.0]}],
        children=[box("PostL", (-half, 2.2, 0), (0.3, 4.4, 0.3), "#FFFFFF"),
                  box("PostR", (half, 2.2, 0), (0.3, 4.4, 0.3), "#FFFFFF"),
                  faded(box("Banner", (0, 4.5, 0), (2 * half + 0.3, 0.7, 0.15), "#1E88E5",
                            emission="#1E88E5")),
                  box("Line", (0, 0.03, 0), (ROAD_WIDTH, 0.01, 0.4), "#1E88E5")]))


def mission_complete_zone():
    """The parking spot that ends the mission."""
    return document(node("MissionCompleteZone", tag="MissionComplete", components=[
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0], "size": [8, 3, 6]}],
        children=[box("Pad", (0, 0.03, 0), (8, 0.01, 6), "#00C853", emission="#00C853"),
                  box("BorderN", (0, 0.04, 3), (8, 0.01, 0.2), "#FFFFFF"),
                  box("BorderS", (0, 0.04, -3), (8, 0.01, 0.2), "#FFFFFF"),
                  instance("props/ArrowMarker", name="Arrow", position=(0, 3.5, 0),
                           rotation=(0, 0, 0))]))


def construction_pit(width=14.0, depth=30.0):
    """A fenced construction site off the road; driving into it fails the mission."""
    shapes = [box("Pit", (0, 0.01, 0), (width, 0.02, depth), "#6D4C2F"),
              box("Gravel", (2, 0.3, 5), (4, 0.6, 6), "#8D8D8D"),
              box("Digger", (-3, 0.9, -6), (2.2, 1.8, 3.2), "#F2B705")]
    for i in range(6):
        z = -depth / 2 + 2.5 + i * (depth - 5) / 5
        shapes.append(box("BarrierE%d" % (i + 1), (width / 2, 0.5, z), (0.2, 1.0, 2.4),
                          "#FFFFFF", material="hazard"))
    return document(node("ConstructionPit", tag="MissionFail", components=[
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0],
         "size": [width, 3.0, depth]}], children=shapes))


def coin():
    """A gold coin the vehicle collects by driving through it. The disc spins, bobs and
    pulses under its pick-up mesh, which the pick-up animation lifts and shrinks."""
    disc = node("Spinner", components=[
        {"type": "PickupAnimation", "spinSpeed": 180, "bobHeight": 0.15, "bobPeriod": 1.6,
         "pulseScale": 0.08, "pulsePeriod": 0.9}],
        children=[cylinder("Disc", (0, 0, 0), 0.9, 0.12, "#FFC107", AXIS_Z,
                           emission="#8A6500"),
                  cylinder("Face", (0, 0, 0), 0.6, 0.14, "#FFD54F", AXIS_Z)])
    return document(node("Coin", tag="Coin", components=[
        {"type": "SphereCollider", "isTrigger": True, "radius": 0.9},
        {"type": "CoinComponents", "coinMesh": "./CoinMesh", "height": 1.5}],
        children=[node("CoinMesh", children=[disc])]))


def street_barrier():
    """A striped barrier closing a road end, 3 m wide."""
    return document(node("StreetBarrier", components=[
        {"type": "BoxCollider", "center": [0, 0.6, 0], "size": [3.0, 1.2, 0.3]}],
        children=[box("Board", (0, 0.85, 0), (3.0, 0.4, 0.1), "#FFFFFF", material="hazard"),
                  box("LegL", (-1.3, 0.4, 0), (0.1, 0.8, 0.1), "#37474F"),
                  box("LegR", (1.3, 0.4, 0), (0.1, 0.8, 0.1), "#37474F")]))


def bench():
    return document(node("Bench", components=[
        {"type": "BoxCollider", "center": [0, 0.45, 0], "size": [0.6, 0.9, 1.8]}],
        children=[box("Seat", (0, 0.45, 0), (0.5, 0.06, 1.8), "#8D6E63"),
                  box("Back", (0.22, 0.75, 0), (0.06, 0.5, 1.8), "#8D6E63"),
                  box("LegA", (0, 0.22, -0.75), (0.45, 0.44, 0.06), "#37474F"),
                  box("LegB", (0, 0.22, 0.75), (0.45, 0.44, 0.06), "#37474F")]))



ALL = {
    "props/RoadStraight": road_straight,
    "props/RoadCrossing": road_crossing,
    "props/Sidewalk": sidewalk,
    "props/Ground": grass_field,
    "props/HouseRed": lambda: building("HouseRed", 8, 7, 9, "#C0543C", "#5D2E1F", "#CFE8F5", 2),
    "props/HouseCream": lambda: building("HouseCream", 9, 7, 10, "#E8DCC0", "#7B4B2A",
                                         "#CFE8F5", 2),
    "props/ShopYellow": lambda: building("ShopYellow", 10, 6.5, 12, "#F3D36B", "#8A6D1F",
                                         "#CFE8F5", 1, shop="#D32F2F", material="concrete"),
    "props/ShopBlue": lambda: building("ShopBlue", 10, 6.5, 11, "#7FA7D8", "#2B4A73",
                                       "#E3F2FD", 1, shop="#00897B", material="concrete"),
    "props/OfficeTower": lambda: building("OfficeTower", 12, 20, 12, "#90A4AE", "#455A64",
                                          "#B3E5FC", 6, material="building"),
    "props/Garage": garage,
    "props/Tree": tree,
    "props/StreetLamp": street_lamp,
    "props/TrafficCone": traffic_cone,
    "props/Crate": crate,
    "props/ArrowMarker": arrow_marker,
    "props/CheckpointGate": checkpoint_gate,
    "props/MissionCompleteZone": mission_complete_zone,
    "props/ConstructionPit": construction_pit,
    "props/Coin": coin,
    "props/Bench": bench,
    "props/StreetBarrier": street_barrier,
}
