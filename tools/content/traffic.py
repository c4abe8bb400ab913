"""The street's traffic and hazards: the signal head with its countdown, the check volume that
holds cross traffic on green, traffic cars, a group of people that crosses the road, a zebra,
a stop line and a pole that topples when struck.

Traffic cars stand on the ground at their origin and face +z; the path they follow and the
signal they obey are given by the level's instance.
"""

from shapes import box, cylinder, document, instance, node, sphere
from vehicles import sedan
from model import Model
from vehicle_builder import Vehicle, paint

import people

SIGNAL_HEIGHT = 4.6  # m, the middle lamp above the ground
SIGNAL_REACH = 3.7  # m from the mast to the lamps over the lane
WHEEL_SPIN = 1300  # degrees per second: a 0.34 m wheel at the cars' 8 m/s
TRAFFIC_SPEED = 8.0  # m/s

SIGNAL_COLOURS = {"red": "#FF3B2A", "yellow": "#FFB020", "green": "#3CFF6A"}


def lamp(name, y, colour, material):
    """One lamp of the head: a dark lens always shown, and the lit lens its phase switches on."""
    return node(name + "Lamp", position=(0, y, -0.18), children=[
        cylinder("Lens", (0, 0, 0), 0.34, 0.04, "#262626", axis=(90, 0, 0)),
        node(name + "Light", active=False, children=[
            cylinder("Lit", (0, 0, -0.01), 0.35, 0.04, colour, axis=(90, 0, 0), emission=colour),
            node("Glow", position=(0, 0, -0.03), scale=[0.3, 0.3, 0.06], components=[
                {"type": "MeshRenderer", "mesh": "sphere", "material": material}])])])


def traffic_signal(reach=SIGNAL_REACH):
    """A signal on a mast at the kerb, facing -z (the traffic it holds comes along +z): the
    lamps hang over the lane on an arm reaching `reach` metres toward -x, and the countdown
    sits on the mast at a driver's eye level, big enough to read from the stop line."""
    head = node("Head", position=(-reach, SIGNAL_HEIGHT, 0 if reach > 0 else -0.3), children=[
        box("Housing", (0, 0, 0), (0.5, 1.4, 0.3), "#1B1B1B"),
        box("Backplate", (0, 0, 0.17), (0.8, 1.7, 0.03), "#F2B705"),
        lamp("Red", 0.44, SIGNAL_COLOURS["red"], "lamp_red"),
        lamp("Yellow", 0.0, SIGNAL_COLOURS["yellow"], "lamp_amber"),
        lamp("Green", -0.44, SIGNAL_COLOURS["green"], "lamp_green")])
    panel = node("Panel", position=(0, 2.4, -0.12), children=[
        box("Screen", (0, 0, 0), (0.7, 0.46, 0.12), "#111111"),
        # Text faces -z, the oncoming driver.
        node("Countdown", position=(0, 0, -0.07), components=[
            {"type": "TextMesh", "text": "10", "size": 0.42, "color": SIGNAL_COLOURS["red"],
             "anchor": "middleCenter"}])])
    return document(node("TrafficSignal", components=[
        {"type": "BoxCollider", "center": [0, 2.6, 0], "size": [0.25, 5.2, 0.25]},
        {"type": "SignalController", "redlight": "./Head/RedLamp/RedLight",
         "yellowlight": "./Head/YellowLamp/YellowLight", "greenlight": "./Head/GreenLamp/GreenLight",
         "_3dText": "./Panel/Countdown", "redcolor": SIGNAL_COLOURS["red"],
         "yellowcolor": SIGNAL_COLOURS["yellow"], "greencolor": SIGNAL_COLOURS["green"],
         "redTime": 10, "greenTime": 10, "yellowTime": 3}],
        children=[cylinder("Mast", (0, 2.75, 0), 0.18, 5.5, "#37474F"),
                  box("Foot", (0, 0.06, 0), (0.45, 0.12, 0.45), "#37474F"), panel, head] +
        ([box("Arm", (-reach / 2, SIGNAL_HEIGHT + 0.75, 0), (reach, 0.12, 0.12), "#37474F")]
         if reach > 0 else [])))


def signal_check():
    """Where cross traffic waits while its signal shows green: a volume across one lane, facing
    the way that lane drives (+z), with the stop line painted at its front."""
    return document(node("SignalCheck", tag="SignalCheckTrigger", components=[
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.0, 0], "size": [4.0, 2.0, 1.5]}],
        children=[box("StopLine", (0, 0.025, 0.9), (4.4, 0.01, 0.35), "#F2F2F2")]))


def stop_line():
    """A white line across a lane where the player waits for the signal."""
    return document(node("StopLine", children=[
        box("Paint", (0, 0.025, 0), (4.4, 0.01, 0.4), "#F2F2F2")]))


def zebra():
    """Zebra stripes across a two-lane road (along x), 3 m deep."""
    stripes = [box("Stripe%d" % (i + 1), (-4.4 + i * 1.1, 0.025, 0), (0.55, 0.01, 3.0), "#F2F2F2")
               for i in range(9)]
    return document(node("Zebra", children=stripes))


def traffic_car_shape(name):
    """The modelled sedan of the traffic car painted `name`, its meshes under
    models/props/TrafficCar<name>/."""
    shape = Vehicle("TrafficCar", 1200, 100, 0, 0, 5.0, (0, 0, 0))
    shape.model = Model("props/TrafficCar" + name)
    sedan(shape, TRAFFIC_PAINTS[name])
    for part in shape.body:
        paint(part)
    return shape


def traffic_car(name):
    """A town car driven along the level's traffic path: a kinematic body that the player bumps
    into, its own volume for what it meets, wheels that turn as it drives."""
    shape = traffic_car_shape(name)
    radius = 0.34  # m, the sedan's wheels: the model stands them on the ground
    wheels = [node(name, position=position, components=[
        {"type": "RotateTyres", "speed": WHEEL_SPIN, "ForwardX": True}],
        children=[instance(template, name="Wheel", scale=(width, 2 * r, 2 * r))])
        for name, position, r, width, _, _, _, template in shape.wheels]
    model = node("Model", position=(0, radius, 0),
                 children=[node("Body", children=shape.model.nodes() + shape.body),
                           node("Wheels", children=wheels)])
    _, centre, size = shape.colliders[0]
    centre = [centre[0], centre[1] + radius, centre[2]]
    sensor = [size[0] + 0.3, size[1] + 0.2, size[2] + 0.3]
    return document(node("TrafficCar", components=[
        {"type": "Rigidbody", "mass": 1200, "isKinematic": True},
        {"type": "BoxCollider", "center": centre, "size": list(size)},
        {"type": "PathFollower", "speed": TRAFFIC_SPEED, "loop": True, "turnSpeed": 120},
        {"type": "TrafficCarCollider"},
        {"type": "PoleFall"}],
        children=[model, node("Sensor", components=[
            {"type": "BoxCollider", "isTrigger": True, "center": centre, "size": sensor}])]))


def crossing_group():
    """Three people who cross the road together: one kinematic body the player can run into,
    walking while their path follower moves and standing while it waits for red."""
    looks = [people.LOOKS["C"], people.LOOKS["A"], people.LOOKS["D"]]
    walkers = []
    for i, (x, z) in enumerate(((-0.6, 0.2), (0.1, -0.3), (0.7, 0.25))):
        walkers.append(node("Walker%d" % (i + 1), position=(x, 0, z), components=[
            {"type": "Animator", "clips": people.ANIMATOR_CLIPS, "defaultState": "Walking"}],
            children=[people.rig(looks[i], False)]))
    return document(node("CrossingGroup", components=[
        {"type": "Rigidbody", "mass": 200, "isKinematic": True},
        {"type": "BoxCollider", "center": [0, 0.9, 0], "size": [2.0, 1.8, 1.2]},
        {"type": "PathFollower", "speed": 1.7, "loop": True, "turnSpeed": 360},
        {"type": "CrossingRoadController", "mySplineMove": "."},
        {"type": "WalkWithFollower"}], children=walkers))


def pole():
    """A sign pole at the kerb that a vehicle can knock over: a body held still until the first
    hit, then free, with its weight up its shaft so it topples."""
    return document(node("SignPole", tag="MovableProp", components=[
        {"type": "Rigidbody", "mass": 25, "useGravity": False, "constraints": "FreezeAll",
         "centerOfMass": [0, 1.3, 0]},
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.4, 0], "size": [0.3, 2.8, 0.3]}],
        children=[cylinder("Shaft", (0, 1.3, 0), 0.08, 2.6, "#9E9E9E"),
                  box("Sign", (0, 2.55, 0), (0.6, 0.6, 0.04), "#1565C0"),
                  box("SignFace", (0, 2.55, -0.025), (0.46, 0.46, 0.01), "#FFFFFF")]))


TRAFFIC_PAINTS = {"Red": "#C62828", "Silver": "#B0BEC5", "Green": "#2E7D32", "White": "#ECEFF1",
                  "Orange": "#EF6C00"}

ALL = {
    "props/TrafficSignal": traffic_signal,
    # The second head of a junction, on the far left corner: its lamps on the mast itself.
    "props/TrafficSignalPost": lambda: traffic_signal(reach=0),
    "props/SignalCheck": signal_check,
    "props/StopLine": stop_line,
    "props/Zebra": zebra,
    "props/CrossingGroup": crossing_group,
    "props/SignPole": pole,
}
ALL.update({"props/TrafficCar%s" % k: (lambda k=k: traffic_car(k)) for k in TRAFFIC_PAINTS})


def traffic_car_meshes():
    out = {}
    for name in TRAFFIC_PAINTS:
        out.update(traffic_car_shape(name).meshes())
    return out


MESHES = [traffic_car_meshes]


# --- placing traffic and people in a level ---------------------------------------------------

def polyline_length(points, closed=True):
    pairs = list(zip(points, points[1:] + (points[:1] if closed else [])))
    return sum(((b[0] - a[0]) ** 2 + (b[2] - a[2]) ** 2) ** 0.5 for a, b in pairs)


def point_along(points, distance):
    """Where `distance` metres along the closed loop lands, and the index of the next vertex."""
    for i, a in enumerate(points):
        b = points[(i + 1) % len(points)]
        seg = ((b[0] - a[0]) ** 2 + (b[2] - a[2]) ** 2) ** 0.5
        if distance <= seg and seg > 0:
            f = distance / seg
            return (a[0] + (b[0] - a[0]) * f, a[1], a[2] + (b[2] - a[2]) * f), (i + 1) % len(points)
        distance -= seg
    return points[0], 1 % len(points)


def heading(a, b):
    """Degrees about y that turn +z toward b from a."""
    import math
    return math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))


def path_node(name, points):
    return node(name, children=[node("P%02d" % i, position=p) for i, p in enumerate(points)])


def loop_followers(templates, loop, count, offset=0.0, override=None, name="Follower",
                   first=0):
    """`count` instances spread evenly along the closed `loop` (a list of points), each with a
    path of its own: the loop's vertices from the one ahead of it round to its own start, so
    every follower keeps to the loop from where it stands. Returns (instances, paths): the
    instances' followers name their paths as "../../Paths/<name><n>" (instances under a
    "Followers" node beside a "Paths" node)."""
    total = polyline_length(loop)
    instances, paths = [], []
    for k in range(count):
        start, ahead = point_along(loop, (offset + k * total / count) % total)
        points = [loop[(ahead + i) % len(loop)] for i in range(len(loop))] + [start]
        label = "%s%d" % (name, k + 1)
        paths.append(path_node(label, points))
        fields = {"PathFollower": {"path": "../../Paths/" + label}}
        for component, values in (override or {}).items():
            fields.setdefault(component, {}).update(values)
        instances.append(instance(templates[(first + k) % len(templates)], name=label,
                                  position=start,
                                  rotation=(0, heading(start, points[0]), 0),
                                  override={"": fields}))
    return instances, paths


def group(name, instances, paths, components=None, position=None):
    """Followers and their paths under one node (what loop_followers' paths expect)."""
    return node(name, position=position, components=components,
                children=[node("Followers", children=instances), node("Paths", children=paths)])


TRAFFIC_TEMPLATES = ["props/TrafficCar" + k for k in TRAFFIC_PAINTS]
PEDESTRIAN_TEMPLATES = ["people/Pedestrian" + k for k in people.LOOKS]


def cross_traffic(name, centre, reach, cars, signal, lane=2.5, check_distance=9.0):
    """A junction's cross traffic: cars going both ways along a street on x through `centre`
    (x, z), turning round `reach` metres either side, and the check volumes where they wait on
    green, one in each lane facing into the junction. `signal` is the path from the cars'
    instances (Junction/Cross/Followers/CarN) to the SignalController they obey."""
    cx, cz = centre
    loop = [(cx - reach, 0, cz - lane), (cx + reach, 0, cz - lane), (cx + reach + 3, 0, cz),
            (cx + reach, 0, cz + lane), (cx - reach, 0, cz + lane), (cx - reach - 3, 0, cz)]
    instances, paths = loop_followers(TRAFFIC_TEMPLATES, loop, cars, offset=7.0,
                                      override={"TrafficCarCollider": {"signal_": signal}},
                                      name="Car")
    checks = [instance("props/SignalCheck", name="CheckEast", position=(cx - check_distance, 0,
                                                                        cz - lane),
                       rotation=(0, 90, 0)),
              instance("props/SignalCheck", name="CheckWest", position=(cx + check_distance, 0,
                                                                        cz + lane),
                       rotation=(0, -90, 0))]
    traffic = group(name, instances, paths, components=[
        {"type": "TrafficController", "trafficPath1": "./Paths/Car1",
         "trafficPath2": "./Paths/Car%d" % min(2, cars),
         "trafficCars": ["./Followers/Car%d" % (k + 1) for k in range(cars)]},
        {"type": "TrafficSpacing"}])
    traffic["children"].append(node("Checks", children=checks))
    return traffic


def pavement_walkers(name, x_near, x_far, z_from, z_to, walkers, first=0):
    """People walking a pavement to and fro between `z_from` and `z_to`, one way along its
    road side (`x_near`) and back along its far side."""
    loop = [(x_near, 0, z_from), (x_near, 0, z_to), (x_far, 0, z_to), (x_far, 0, z_from)]
    instances, paths = loop_followers(PEDESTRIAN_TEMPLATES, loop, walkers, offset=1.0,
                                      name="Walker", first=first)
    return group(name, instances, paths)
