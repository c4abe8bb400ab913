"""The pieces of a road being built: the road segments that the dumper's asphalt raises into
place and the roller presses flat, the green ground markers along the laying line, and the
sand heaps the roller flattens.

A level's segments stand under one road parent (`laying_line`), the parent its
DumpAsphaltLevel record names. The game reads a segment's state from its local height under
that parent (src/roadworks/road_segment.h):

    HIDDEN_HEIGHT   below the ground, waiting for the asphalt
    LAID_HEIGHT     the dumper raises a segment while it is at or below this: laid, it
                    stands a fresh layer proud of the ground
    PRESSED_HEIGHT  the roller presses a segment while it is above this: pressed, it lies
                    flush with the ground

The parent is squashed to PARENT_SCALE_Y in height and raised to PARENT_Y, so those local
heights make centimetres in the world: laid, a segment's top stands LAID_TOP above the
ground; pressed, PRESSED_TOP; hidden, below it.
"""

from par import par_time
from shapes import box, cylinder, document, instance, node, sphere

HIDDEN_HEIGHT = -24.2
LAID_HEIGHT = -22.92
PRESSED_HEIGHT = -23.865
RISE_SPEED = 0.6  # local units per second under the asphalt
PRESS_SPEED = 0.5  # local units per second under the roller

PARENT_SCALE_Y = 0.1
PRESSED_TOP = 0.02  # m above the ground: a pressed segment's top
PARENT_Y = PRESSED_TOP - PRESSED_HEIGHT * PARENT_SCALE_Y

SEGMENT_LENGTH = 4.0  # m along the road
SEGMENT_WIDTH = 7.0  # m, a two-lane estate road
SEGMENT_DEPTH = 0.15  # m of asphalt in the world

FRESH_ASPHALT = "#2A2C2F"
# The banner's line when the dumper leaves a segment unlaid behind it.
GAP_OBJECTIVE = "A piece of the road is missing! Back up over the gap."
GREEN = "#00E676"
SAND = "#D8B878"



def lay_road_level(level, objective, goal, laid_objective):
    """The records a level where the player lays a road with the dumper starts with: its
    control (spawn, menu camera, objective, par), the dumper's asphalt on the level's road and
    the goal (`goal`, under ./Mission) that shows with `laid_objective` once the road is laid."""
    return [
        {"type": "LevelControl", "levelStartingVehicle": "DumpTruck", "startInReverse": "No",
         "giveLookAtTarget": "Yes", "playerSpawnPoint": "./SpawnPoint",
         "objectiveText": objective, "menuCamera": "./MenuCamera", "parTime": par_time(level)},
        {"type": "DumpAsphaltLevel", "asphaltRoadParent": "./AsphaltRoad"},
        {"type": "LayRoadLevel", "road": "./AsphaltRoad", "goal": "./Mission/" + goal,
         "laidObjective": laid_objective, "gapObjective": GAP_OBJECTIVE}]

def top_at(height):
    """m above the ground of the top of a segment at local `height`."""
    return PARENT_Y + height * PARENT_SCALE_Y


LAID_TOP = top_at(LAID_HEIGHT)


def road_segment():
    """One piece of road, 4 m long: its origin is its top face, so its local height is where
    its surface is. Solid: a laid or pressed segment is driven on."""
    depth = SEGMENT_DEPTH / PARENT_SCALE_Y  # local units, under the squashed parent
    size = [SEGMENT_WIDTH, depth, SEGMENT_LENGTH]
    return document(node("RoadSegment", tag="AsphaltRoad", components=[
        {"type": "BoxCollider", "center": [0, -depth / 2, 0], "size": size}], children=[
            box("Asphalt", (0, -depth / 2, 0), size, FRESH_ASPHALT, material="asphalt",
                tiling=[SEGMENT_WIDTH / 4, SEGMENT_LENGTH / 4]),
            box("EdgeL", (-SEGMENT_WIDTH / 2 + 0.3, 0.05, 0), (0.12, 0.06, SEGMENT_LENGTH),
                "#D9D9D9"),
            box("EdgeR", (SEGMENT_WIDTH / 2 - 0.3, 0.05, 0), (0.12, 0.06, SEGMENT_LENGTH),
                "#D9D9D9")]))


def green_marker():
    """A glowing green disc on the ground with sparkles rising from it; the volume a work
    vehicle passes through to pop it."""
    sparkles = {"type": "ParticleSystem", "preset": "sparks", "direction": [0, 1, 0],
                "spread": 25, "speed": [0.4, 0.9], "lifetime": [0.8, 1.4], "rate": 8,
                "startSize": 0.18, "endSize": 0.02, "gravity": [0, 0, 0], "maxParticles": 16,
                "startColor": [0.3, 1.0, 0.55, 0.9], "endColor": [0.0, 0.9, 0.45, 0.0],
                "additive": True}
    return document(node("GreenMarker", tag="GreenParticles", components=[
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.0, 0], "size": [2, 2, 2]},
        {"type": "GreenMarker"}], children=[
            cylinder("Disc", (0, 0.03, 0), 1.6, 0.02, GREEN, emission="#00C853"),
            cylinder("Ring", (0, 0.035, 0), 2.0, 0.01, "#B9F6CA", emission="#69F0AE"),
            node("Sparkles", position=(0, 0.1, 0), components=[sparkles])]))


HEAP_FLOOR = -0.68  # m, the heap's lowest local height
LAYER_TOP = 0.25  # m, the flattened layer rises while below this
LAYER_START = -0.29  # m: the layer reaches LAYER_TOP as the heap reaches its floor
LAYER_DROP = 0.22  # m from the layer's origin down to its top face


def sand_heap():
    """A mound of sand about 0.7 m high and 3 m across, with the flattened layer waiting under
    the ground; the volume the roller drives through. Not solid: the heap gives way."""
    heap = node("Heap", children=[
        sphere("Mound", (0, 0, 0), (3.0, 1.4, 3.0), SAND),
        sphere("Lump", (0.5, 0.05, -0.4), (1.5, 1.1, 1.4), "#CFAE6C"),
        sphere("Spill", (-0.7, -0.25, 0.6), (1.8, 0.8, 1.6), "#DCC08A")])
    layer = node("Flattened", position=(0, LAYER_START, 0), children=[
        box("Layer", (0, -LAYER_DROP, 0), (3.4, 0.04, 3.4), "#CBAA70", material="sand")])
    return document(node("SandHeap", components=[
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.0, 0],
         "size": [3.4, 2.0, 3.4]},
        {"type": "DescreaseSand"}], children=[heap, layer]))


def laying_line(name, position, heading, count, height=HIDDEN_HEIGHT):
    """The road parent of a level: `count` segments from `position` (x, z on the ground)
    along `heading` (degrees about y, 0 is +z), each at local `height` (HIDDEN_HEIGHT for
    a road still to be laid, a laid height for one still to be pressed)."""
    x, z = position
    segments = [instance("props/RoadSegment", name="Segment%02d" % (i + 1),
                         position=(0, height, (i + 0.5) * SEGMENT_LENGTH))
                for i in range(count)]
    return node(name, position=(x, PARENT_Y, z), rotation=(0, heading, 0),
                scale=(1, PARENT_SCALE_Y, 1), children=segments)


ALL = {
    "props/RoadSegment": road_segment,
    "props/GreenMarker": green_marker,
    "props/SandHeap": sand_heap,
}
