"""Pieces shared by the vehicle templates: wheels, light bars, seated figures, exhaust
smoke, the objective banner and the engine and skid sound sources."""

import meshes as M
from shapes import AXIS_X, box, cylinder, document, node, sphere

GLASS = "#2E4A62"
CHROME = "#D0D4D8"
BLACK = "#202124"


TYRE_MESH = "models/parts/tyre.obj"
RIM_MESH = "models/parts/rim.obj"


def tyre_mesh():
    """A unit tyre (1 m across, 1 m wide, on x): rounded shoulders and a tread band, the
    bead at 0.62 m across where the rim sits."""
    prof = [(-0.5, 0.31), (-0.5, 0.42), (-0.47, 0.475), (-0.4, 0.5), (0.4, 0.5), (0.47, 0.475),
            (0.5, 0.42), (0.5, 0.31)]
    return M.lathe(prof, "#FFFFFF", segments=18, uv_repeat=1.0)


def rim_mesh():
    """A unit rim to sit in the tyre: the outer face a dish with five spokes and a hub cap,
    the inner face closed."""
    face = [(-0.47, 0.0), (-0.47, 0.31), (0.4, 0.31), (0.43, 0.29), (0.38, 0.27), (0.3, 0.27),
            (0.3, 0.0)]
    m = M.lathe(face, "#C9CDD2", segments=16)
    for k in range(5):
        m += M.box((0.36, 0.15, 0), (0.1, 0.24, 0.07), "#E2E5E8").turned((360.0 * k / 5, 0, 0))
    m += M.lathe([(0.3, 0.0), (0.3, 0.085), (0.42, 0.075), (0.45, 0.0)], "#8E949B", segments=8)
    return m


def wheel():
    """A unit wheel (1 m across, 1 m wide) on its axle along x; instances scale it to
    (width, diameter, diameter). The vehicle turns and rolls the instance's root. Every wheel
    of every vehicle draws these two meshes, in two batches."""
    return document(node("Wheel", children=[
        node("Tyre", components=[{"type": "MeshRenderer", "mesh": TYRE_MESH,
                                  "material": "tyre", "color": "#5A5A5C"}]),
        node("Rim", components=[{"type": "MeshRenderer", "mesh": RIM_MESH,
                                 "material": "metal"}]),
    ]))


def wheel_meshes():
    return {TYRE_MESH: tyre_mesh().obj("a unit tyre, made by tools/content"),
            RIM_MESH: rim_mesh().obj("a unit rim, made by tools/content")}


def drum():
    """Half of a roller's steel drum, 1 m across and 1 m wide along x."""
    return document(node("Drum", children=[
        cylinder("Steel", (0, 0, 0), 1.0, 1.0, "#8A8F96", AXIS_X),
        cylinder("Cap", (0, 0, 0), 0.3, 1.04, "#F2B705", AXIS_X),
    ]))


def light_bar():
    """The red and blue roof lights of emergency vehicles, 1.2 m wide."""
    return document(node("LightBar", children=[
        box("Base", (0, 0, 0), (1.2, 0.08, 0.3), BLACK),
        box("Red", (-0.32, 0.1, 0), (0.5, 0.14, 0.26), "#E02020", emission="#FF3030"),
        box("Blue", (0.32, 0.1, 0), (0.5, 0.14, 0.26), "#1F4FE0", emission="#3A6BFF"),
    ]))


def figure():
    """A seated person: torso, head and cap, 0.9 m tall."""
    return document(node("Figure", children=[
        box("Torso", (0, 0.3, 0), (0.42, 0.5, 0.26), "#3A6EA5"),
        sphere("Head", (0, 0.72, 0), 0.24, "#E0AC7E"),
        box("Hair", (0, 0.83, -0.02), (0.24, 0.06, 0.24), "#2B1B10"),
    ]))


def exhaust_smoke():
    """A few grey puffs behind an exhaust (shown while the engine runs)."""
    return document(node("ExhaustSmoke", children=[
        sphere("Puff1", (0, 0, -0.15), 0.18, "#9A9A9A"),
        sphere("Puff2", (0.05, 0.08, -0.35), 0.26, "#B0B0B0"),
        sphere("Puff3", (-0.04, 0.18, -0.6), 0.34, "#C8C8C8"),
    ]))


def objective_banner():
    """The objective banner the level writes its objectives on: a ribbon at the top of the
    screen, hidden until a level shows it."""
    rect = lambda amin, amax, pivot, pos, size: {
        "type": "RectTransform", "anchorMin": amin, "anchorMax": amax, "pivot": pivot,
        "anchoredPosition": pos, "sizeDelta": size}
    text = {"type": "Text", "text": "", "fontSize": 40, "color": "#FFFFFF",
            "alignment": "MiddleCenter", "fontStyle": "Bold", "raycastTarget": False,
            "resizeTextForBestFit": True, "resizeTextMinSize": 20, "resizeTextMaxSize": 40,
            "effect": "Outline", "effectColor": "#1B2A44E0", "effectDistance": [2.5, -2.5]}
    popup = node("ObjectivePopup", active=False, components=[
        # Across the top between the coin and gate counts and the pause button, so a narrow
        # screen shrinks it rather than covering them.
        rect([0, 1], [1, 1], [0.5, 1], [0, -150], [-760, 110]),
        {"type": "Image", "imageType": "Sliced", "sprite": "ribbon", "raycastTarget": False},
    ], children=[
        node("ObjectiveText", components=[
            rect([0, 0], [1, 1], [0.5, 0.5], [0, 6], [-140, -30]), text]),
    ])
    return document(node("ObjectiveCanvas", components=[
        {"type": "Canvas", "sortingOrder": 20},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
         "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
    ], children=[popup]))


ENGINE_SOURCES = (
    ("Engine Idle AudioSource", "engine_idle"),
    ("Engine Low AudioSource", "engine_low"),
    ("Engine High AudioSource", "engine_high"),
    ("Skid Sound AudioSource", "skid"),
)


def audio_sources():
    """The group the vehicle controller plays its engine and skid sounds through."""
    children = [node(name, components=[{"type": "AudioSource", "clip": clip, "loop": True,
                                        "volume": 0}])
                for name, clip in ENGINE_SOURCES]
    return document(node("All Audio Sources", children=children))


MESHES = [wheel_meshes]

ALL = {
    "vehicles/parts/Wheel": wheel,
    "vehicles/parts/RollerDrum": drum,
    "vehicles/parts/LightBar": light_bar,
    "vehicles/parts/Figure": figure,
    "vehicles/parts/ExhaustSmoke": exhaust_smoke,
    "vehicles/parts/ObjectiveBanner": objective_banner,
    "vehicles/parts/AllAudioSources": audio_sources,
}
