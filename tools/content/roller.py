"""The road roller's work: its rig (the wide front drum that copies the rotation of the front
wheel under it, the pressing volume under the drums and the dust it raises while it presses).

Vehicle frame as in vehicle_builder.py: the drums' centres at y = 0, the ground one drum
radius below them.
"""

from shapes import AXIS_X, cylinder, document, instance, node

DRUM_RADIUS = 0.75  # m
DRUM_Z = 1.55  # m, front axle (the rear is at -DRUM_Z)
DRUM_WIDTH = 2.0  # m, both halves of the front drum's wheels together
SAND_DUST = {"type": "ParticleSystem", "preset": "smoke", "rate": 28,
             "startColor": [0.74, 0.62, 0.44, 0.55], "endColor": [0.86, 0.78, 0.62, 0.0],
             "lifetime": [1.2, 2.2], "speed": [0.5, 1.4], "startSize": 0.35, "endSize": 1.8,
             "shapeRadius": 0.9, "gravity": [0, 0.15, 0], "maxParticles": 70}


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


ALL = {
    "vehicles/parts/DrumHub": drum_hub,
}
