"""The semi-trailers a tractor unit couples: the oil tanker and the container trailer, each
twice — the truck's own trailer model, pulled on a body of its own behind the truck once it is
coupled (its wheels, a joint at the kingpin that lets it swing about the fifth wheel, the hitch
that keeps it with its truck), and the parked trailer standing on its landing legs in a level,
waiting for the truck to reverse under it.

Trailer frame: x right, y up, z forward, in metres; the origin is the kingpin, at the truck's
axle height, so the trailer's wheel centres sit at y = 0 like the truck's. On the truck the
trailer stands at KINGPIN_Z in the truck's frame.
"""

from parts import CHROME
from shapes import AXIS_Z, box, cylinder, instance, node, sphere

KINGPIN_Z = -2.0  # m, the fifth wheel in the tractor's frame
FIFTH_WHEEL_Y = 0.75  # m, the plate the trailer's nose rests on
AXLES = (-8.6, -9.9)  # m along the trailer
WHEEL_RADIUS, WHEEL_WIDTH, HALF_TRACK = 0.52, 0.4, 1.05
GROUND_Y = -WHEEL_RADIUS
NOSE, TAIL = 1.3, -11.7  # m: the trailer's front and rear ends
LEGS_Z = -2.2  # m: the landing legs, clear behind the tractor's frame when coupled
SUSPENSION = 0.3  # m, mount to wheel centre at rest
REST_COMPRESSION = 0.09  # m

DARK, GREY, STEEL = "#2B2B2B", "#6E6E6E", "#9EA3A8"

KINDS = {
    # name, field on the truck, mass (kg), colour, towing torque (N·m)
    "oilTanker": ("OilTankTrailer", "oiltanker", 8000, "#D32F2F", 7800),
    "container": ("ContainerTrailer", "container", 7000, "#1E6FB8", 7300),
}


def frame_parts():
    """The trailer's frame: two rails, cross members, the rear bumper with its lamps, the
    mudguards over the wheels."""
    length = NOSE - TAIL
    mid = (NOSE + TAIL) / 2
    out = [box("RailL", (-0.5, 0.85, mid), (0.16, 0.24, length), DARK),
           box("RailR", (0.5, 0.85, mid), (0.16, 0.24, length), DARK),
           box("Bumper", (0, 0.3, TAIL + 0.15), (2.3, 0.16, 0.12), "#F2B705"),
           box("BumperPostL", (-0.6, 0.55, TAIL + 0.2), (0.1, 0.5, 0.1), DARK),
           box("BumperPostR", (0.6, 0.55, TAIL + 0.2), (0.1, 0.5, 0.1), DARK),
           box("LampL", (-1.0, 0.72, TAIL - 0.02), (0.35, 0.14, 0.06), "#D50000",
               emission="#5A0000"),
           box("LampR", (1.0, 0.72, TAIL - 0.02), (0.35, 0.14, 0.06), "#D50000",
               emission="#5A0000")]
    for i, z in enumerate((0.5, -3.0, -6.5, TAIL + 0.6)):
        out.append(box("Cross%d" % i, (0, 0.85, z), (1.2, 0.18, 0.14), DARK))
    for side, s in (("L", -1), ("R", 1)):
        out.append(box("Guard" + side, (s * HALF_TRACK, 0.62, sum(AXLES) / 2),
                       (0.5, 0.06, 3.0), DARK))
        out.append(box("SideRail" + side, (s * 1.15, 0.5, -5.2), (0.06, 0.14, 5.0), GREY))
    return out


def legs(parked):
    """The landing legs: wound up on a coupled trailer, standing on the ground on a parked one."""
    bottom = GROUND_Y if parked else 0.25
    height = 0.85 - bottom
    out = []
    for side, s in (("L", -1), ("R", 1)):
        out.append(box("Leg" + side, (s * 0.85, bottom + height / 2, LEGS_Z),
                       (0.16, height, 0.16), GREY))
        out.append(box("Foot" + side, (s * 0.85, bottom + 0.03, LEGS_Z), (0.4, 0.06, 0.4),
                       DARK))
    out.append(box("LegBrace", (0, 0.55, LEGS_Z), (1.7, 0.08, 0.08), GREY))
    return out


def tanker_parts(paint):
    """A polished tank on the frame with a coloured band, a walkway and hatches on top."""
    length = NOSE - TAIL - 1.0
    mid = (NOSE + TAIL) / 2
    out = [cylinder("Tank", (0, 2.05, mid), 2.2, length, CHROME, AXIS_Z),
           sphere("CapFront", (0, 2.05, mid + length / 2), (2.2, 2.2, 0.7), CHROME),
           sphere("CapBack", (0, 2.05, mid - length / 2), (2.2, 2.2, 0.7), CHROME),
           box("Walkway", (0, 3.17, mid), (0.5, 0.05, length - 1.0), "#555555"),
           box("Saddle", (0, 1.0, mid), (1.5, 0.2, length - 0.4), DARK)]
    for i, z in enumerate((mid - 4.0, mid, mid + 4.0)):
        out.append(box("Band%d" % i, (0, 2.05, z), (2.24, 2.24, 0.35), paint))
        out.append(cylinder("Hatch%d" % i, (0, 3.2, z + 1.0), 0.55, 0.12, "#777777"))
    out.append(box("Placard", (0, 2.05, mid - length / 2 - 0.36), (0.5, 0.5, 0.02), "#FF8F00"))
    return out


def container_parts(paint):
    """A 40-foot box on a skeletal frame: ribbed sides, doors with their lock bars."""
    length = 12.2
    mid = NOSE - 0.1 - length / 2
    rib = "#17568F" if paint == "#1E6FB8" else "#8E1D17"
    out = [box("Shell", (0, 2.4, mid), (2.44, 2.6, length), paint),
           box("Doors", (0, 2.4, mid - length / 2 - 0.01), (2.3, 2.5, 0.02), rib),
           box("Logo", (1.225, 2.6, mid), (0.02, 0.7, 4.0), "#F2F2F2"),
           box("LogoL", (-1.225, 2.6, mid), (0.02, 0.7, 4.0), "#F2F2F2")]
    for i in range(9):
        z = mid - length / 2 + 0.6 + i * (length - 1.2) / 8
        for side, s in (("L", -1), ("R", 1)):
            out.append(box("Rib%s%d" % (side, i), (s * 1.23, 2.4, z), (0.03, 2.45, 0.12), rib))
    for i, x in enumerate((-0.8, -0.3, 0.3, 0.8)):
        out.append(box("LockBar%d" % i, (x, 2.4, mid - length / 2 - 0.04), (0.05, 2.4, 0.03),
                       STEEL))
    return out


def body_parts(kind):
    _, _, _, paint, _ = KINDS[kind]
    load = tanker_parts(paint) if kind == "oilTanker" else container_parts(paint)
    return frame_parts() + load


def collider(kind):
    """One box round the load and the frame (centre, size)."""
    top = 3.25 if kind == "oilTanker" else 3.7
    return (0, (0.75 + top) / 2, (NOSE + TAIL) / 2), (2.5, top - 0.75, NOSE - TAIL)


def wheel_positions():
    return [("%s%d" % (side, i), (s * HALF_TRACK, 0, z))
            for i, z in enumerate(AXLES) for side, s in (("L", -1), ("R", 1))]


def wheels_node(name="Wheels"):
    return node(name, children=[
        instance("vehicles/parts/Wheel", name=n, position=p,
                 scale=(WHEEL_WIDTH, 2 * WHEEL_RADIUS, 2 * WHEEL_RADIUS))
        for n, p in wheel_positions()])


def axle_share(mass):
    """kg of the trailer the wheels carry; the rest rests on the fifth wheel."""
    com_z = (NOSE + TAIL) / 2
    return mass * com_z / (sum(AXLES) / len(AXLES))


def wheel_settings(mass):
    per_wheel = axle_share(mass) / 4
    spring = round(per_wheel * 9.81 / REST_COMPRESSION, -2)
    damper = round(0.6 * 2 * (spring * per_wheel) ** 0.5, -1)
    return [{"visual": "./Wheels/" + n, "position": [p[0], SUSPENSION, p[2]],
             "radius": WHEEL_RADIUS, "suspensionDistance": SUSPENSION, "suspensionTravel": 0.2,
             "spring": spring, "damper": damper, "grip": 2.0, "handbrake": True, "axle": "Rear"}
            for n, p in wheel_positions()]


def drive_trailer(kind):
    """The truck's own trailer model, hidden until the truck couples it."""
    name, _, mass, _, torque = KINDS[kind]
    centre, size = collider(kind)
    kingpin = [0, FIFTH_WHEEL_Y, 0]
    components = [
        {"type": "Rigidbody", "mass": mass, "drag": 0.01, "angularDrag": 0.5,
         "centerOfMass": [0, 1.4, round((NOSE + TAIL) / 2, 2)], "interpolation": "Interpolate"},
        {"type": "BoxCollider", "center": list(centre), "size": list(size)},
        {"type": "VehicleController", "wheels": wheel_settings(mass), "maximumSpeed": 200,
         "maximumReverseSpeed": 200, "engineTorque": 0, "brakeTorque": round(mass * 7 * 0.52, -2),
         "handbrakeForce": round(mass * 5, -2), "steerAngle": 0, "highSpeedSteerAngle": 0,
         "engineAudio": "Off"},
        {"type": "CharacterJoint", "connectedBody": "..", "anchor": kingpin, "axis": [0, 1, 0],
         "swingAxis": [1, 0, 0], "lowTwistLimit": -80, "highTwistLimit": 80,
         "swing1Limit": 12, "swing2Limit": 4},
        {"type": "TrailerHitch", "truck": "..", "kingpin": kingpin, "towingTorque": torque},
    ]
    return node(name, position=(0, 0, KINGPIN_Z), active=False, components=components,
                children=[node("Body", children=body_parts(kind) + legs(False)), wheels_node()])


def parked_trailer(kind):
    """The trailer standing in a level on its legs, solid, waiting to be coupled."""
    name, _, _, _, _ = KINDS[kind]
    centre, size = collider(kind)
    leg_collider = node("LegsCollider", position=(0, (GROUND_Y + 0.85) / 2, LEGS_Z), components=[
        {"type": "BoxCollider", "size": [2.0, 0.85 - GROUND_Y, 0.4]}])
    return {"objects": [node("Parked" + name, components=[
        {"type": "BoxCollider", "center": list(centre), "size": list(size)}],
        children=[node("Body", children=body_parts(kind) + legs(True)), wheels_node(),
                  leg_collider])]}


ALL = {
    "props/ParkedOilTankTrailer": lambda: parked_trailer("oilTanker"),
    "props/ParkedContainerTrailer": lambda: parked_trailer("container"),
}
