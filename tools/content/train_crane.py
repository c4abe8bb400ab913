"""The train-and-crane levels: the player drives a freight train along its track to a stop,
then the mobile-crane truck to its working spot, where a loading crane lifts a cargo car onto
the train's flat wagon. Two places: a dry port among container stacks and gantry cranes, and
a rail yard with sidings, sheds and a water tower.

Every level is built by `level()` from one `Site`: the track's control points, where the
train stops, where the crane works and where the cargo car stands. The loading crane's pick
and drop poses are worked out here from the crane's geometry, so the car hangs right under
the magnet and lands on the wagon's deck wherever a site puts them.
"""

import math

import places
from par import par_time
from shapes import AXIS_X, AXIS_Z, box, cylinder, document, instance, node, rounded, sphere

RAIL_GAUGE = 1.5  # m between the rails
SLEEPER_STEP = 1.6  # m between sleepers
WAGON_LENGTH = 10.0  # m, locomotive and wagons alike
WAGON_GAP = 1.0  # m between them
DECK_TOP = 1.3  # m, top of the flat wagon's deck above the rails' foot
CAR_HEIGHT = 1.5  # m, the cargo car's roof
START_DISTANCE = 2 * (WAGON_LENGTH + WAGON_GAP) + 8  # m along the track: the engine at the start

# The loading crane, in its own frame (origin on the axle line, +z forward). Its root stands
# 0.655 m above the ground, as the level script places it.
CRANE_ROOT_Y = 0.655
UPPER_AT = (0.0, 1.9, -1.5)  # turntable centre: the upper body's pivot
BOOM_AT = (0.0, 0.8, 0.6)  # boom pivot on the turntable
BOOM_PITCH = 25.0  # degrees above the horizon
ARM_LENGTH = 8.0  # m from the sliding arm's root to its head
ARM_MIN, ARM_MAX = -1.0, 6.0  # m, the arm's local z limits
PICK_ARM_Z = 0.197  # m, the arm's reach while it picks the car
PICK_WIRE = 4.926669  # m of wire let down to the car's roof
REST_WIRE = 1.0  # m of wire while the crane aims
MAGNET_DEPTH = 0.35  # m from the magnet's top (its origin) to its face


def crane_head(arm_z):
    """Radius from the pivot and height above the ground of the arm's head at `arm_z`."""
    reach = arm_z + ARM_LENGTH
    pitch = math.radians(BOOM_PITCH)
    pivot_y = CRANE_ROOT_Y + UPPER_AT[1] + BOOM_AT[1]
    return BOOM_AT[2] + reach * math.cos(pitch), pivot_y + reach * math.sin(pitch)


def yaw_towards(dx, dz):
    """Degrees about +y that turn +z toward (dx, dz): +90 faces +x."""
    return math.degrees(math.atan2(dx, dz))


def look(position, target):
    """Euler angles (pitch down positive, yaw) of a camera at `position` looking at `target`."""
    dx, dy, dz = (t - p for p, t in zip(position, target))
    return (math.degrees(math.atan2(-dy, math.hypot(dx, dz))), yaw_towards(dx, dz), 0)


def marker(name, position, target):
    return node(name, position=position, rotation=look(position, target))


def catmull_rom(points, samples=12):
    """The open uniform Catmull-Rom curve through `points`, as the game's spline draws it."""
    n = len(points)

    def at(k):
        if k < 0:
            return tuple(2 * a - b for a, b in zip(points[0], points[1]))
        if k >= n:
            return tuple(2 * a - b for a, b in zip(points[-1], points[-2]))
        return points[k]

    out = []
    for i in range(n - 1):
        p0, p1, p2, p3 = at(i - 1), at(i), at(i + 1), at(i + 2)
        for s in range(samples):
            t = s / samples
            out.append(tuple(0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t * t +
                                    (-a + 3 * b - 3 * c + d) * t ** 3)
                             for a, b, c, d in zip(p0, p1, p2, p3)))
    out.append(points[-1])
    return out


def even_points(curve, step):
    """(position, yaw) every `step` metres along a polyline."""
    out, carried = [], 0.0
    for a, b in zip(curve, curve[1:]):
        seg = math.dist(a, b)
        if seg == 0:
            continue
        yaw = yaw_towards(b[0] - a[0], b[2] - a[2])
        d = carried
        while d < seg:
            f = d / seg
            out.append((tuple(p + (q - p) * f for p, q in zip(a, b)), yaw))
            d += step
        carried = d - seg
    return out


# --- the pieces ---------------------------------------------------------------------------


def train_start(points):
    """Where the engine stands when the level opens, and its heading in degrees."""
    along = START_DISTANCE
    curve = catmull_rom(points)
    for a, b in zip(curve, curve[1:]):
        seg = math.dist(a, b)
        if along <= seg:
            f = along / seg
            return (tuple(p + (q - p) * f for p, q in zip(a, b)),
                    yaw_towards(b[0] - a[0], b[2] - a[2]))
        along -= seg
    return curve[-1], 0.0


def track(points):
    """The rails and sleepers along the curve, and the curve the train follows."""
    curve = catmull_rom(points)
    sleepers = [box("Sleeper%03d" % i, (p[0], 0.08, p[2]), (2.6, 0.16, 0.28), "#5B4632",
                    rotation=(0, yaw, 0))
                for i, (p, yaw) in enumerate(even_points(curve, SLEEPER_STEP))]
    rails = []
    for i, (a, b) in enumerate(zip(curve, curve[1:])):
        mid = tuple((p + q) / 2 for p, q in zip(a, b))
        yaw = yaw_towards(b[0] - a[0], b[2] - a[2])
        length = math.dist(a, b) + 0.05
        for side, sign in (("L", -1), ("R", 1)):
            dx = sign * RAIL_GAUGE / 2 * math.cos(math.radians(yaw))
            dz = -sign * RAIL_GAUGE / 2 * math.sin(math.radians(yaw))
            rails.append(box("Rail%s%03d" % (side, i), (mid[0] + dx, 0.24, mid[2] + dz),
                             (0.12, 0.16, length), "#B8BCC2", rotation=(0, yaw, 0)))
    ballast = [box("Ballast%03d" % i, ((a[0] + b[0]) / 2, 0.02, (a[2] + b[2]) / 2),
                   (3.4, 0.04, math.dist(a, b) + 0.1), "#8A8F96", material="concrete",
                   rotation=(0, yaw_towards(b[0] - a[0], b[2] - a[2]), 0))
               for i, (a, b) in enumerate(zip(curve[::6], curve[6::6] + [curve[-1]]))
               if math.dist(a, b) > 0]
    spline = node("Spline", components=[{"type": "SplinePath"}],
                  children=[node("P%d" % (i + 1), position=p) for i, p in enumerate(points)])
    return node("Track", children=[spline, node("Ballast", children=ballast),
                                   node("Sleepers", children=sleepers),
                                   node("Rails", children=rails)])


def bogies(prefix, z_offsets):
    out = []
    for i, z in enumerate(z_offsets):
        for side, x in (("L", -0.75), ("R", 0.75)):
            for j, dz in enumerate((-0.8, 0.8)):
                out.append(cylinder("%sWheel%d%s%d" % (prefix, i + 1, side, j + 1),
                                    (x, 0.45, z + dz), 0.9, 0.14, "#2B2B2B", AXIS_X))
        out.append(box("%sBogie%d" % (prefix, i + 1), (0, 0.55, z), (1.9, 0.3, 2.6), "#333333"))
    return out


def locomotive(level):
    """The engine: a diesel in red and cream with its cab at the front, the train's throttle,
    engine sounds and track follower, and the camera that rides behind it."""
    red, cream, dark = "#B71C1C", "#EFE6D2", "#263238"
    body = [box("Frame", (0, 0.9, 0), (2.8, 0.35, WAGON_LENGTH), dark),
            box("Hood", (0, 2.0, -1.2), (2.4, 1.9, 7.2), red),
            box("Stripe", (0, 1.55, -1.2), (2.44, 0.22, 7.22), cream),
            box("Cab", (0, 2.35, 3.6), (2.8, 2.6, 2.4), red),
            box("CabRoof", (0, 3.72, 3.6), (2.9, 0.14, 2.6), dark),
            box("Windscreen", (0, 2.9, 4.81), (2.3, 0.9, 0.02), "#2E4A62"),
            box("SideWindowL", (-1.41, 2.9, 3.6), (0.02, 0.8, 1.6), "#2E4A62"),
            box("SideWindowR", (1.41, 2.9, 3.6), (0.02, 0.8, 1.6), "#2E4A62"),
            box("Grille", (0, 2.0, -4.81), (1.6, 1.0, 0.02), "#444444"),
            cylinder("Exhaust", (0, 3.1, -2.0), 0.3, 0.4, dark),
            box("Headlight", (0, 3.4, 4.82), (0.5, 0.3, 0.04), "#FFF59D", emission="#FFF59D"),
            box("BufferF", (0, 0.95, 5.15), (2.2, 0.3, 0.3), "#222222"),
            box("BufferR", (0, 0.95, -5.15), (2.2, 0.3, 0.3), "#222222")]
    body += bogies("Loco", (-3.2, 3.2))
    camera = node("TrainCamera", position=(9, 10, -16), rotation=(24, -24, 0), active=False,
                  components=[{"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.3,
                               "farClipPlane": 900}])
    return node("Locomotive", tag="Player", components=[
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "BoxCollider", "center": [0, 2.0, 0], "size": [2.8, 3.6, WAGON_LENGTH]},
        {"type": "SplineFollower", "spline": level + "/Track/Spline", "speed": 0,
         "distance": START_DISTANCE,
         "followers": [level + "/Train/FlatWagon", level + "/Train/BoxWagon"]},
        {"type": "ToolInputs", "throttleRate": 0.25},
        {"type": "TrainManager", "controls": "ui/tools/TrainControls",
         "follower": "./", "CarSize": WAGON_LENGTH, "CarGap": WAGON_GAP, "maxSpeed": 14},
        {"type": "AudioSource", "clip": "train_idle", "loop": True, "volume": 0.8},
        {"type": "TrainComponents", "audioSource": "./", "trainIdle": "train_idle",
         "trainSlow": "train_slow", "trainFast": "train_fast", "trainHorn": "train_horn",
         "trainBrake": "train_brake"},
    ], children=body + [camera])


def flat_wagon(level):
    """The wagon the car is loaded onto: a flat deck with stakes, its loading highlight and
    the drop target the crane's ray finds (both shown once the car hangs on the magnet)."""
    deck = [box("Frame", (0, 0.9, 0), (2.6, 0.3, WAGON_LENGTH), "#37474F"),
            box("Deck", (0, DECK_TOP - 0.1, 0), (2.8, 0.2, WAGON_LENGTH - 0.4), "#6D4C2F",
                material="dirt")]
    for i, z in enumerate((-4.2, -1.4, 1.4, 4.2)):
        for side, x in (("L", -1.35), ("R", 1.35)):
            deck.append(box("Stake%d%s" % (i + 1, side), (x, DECK_TOP + 0.3, z),
                            (0.12, 0.6, 0.12), "#F9A825"))
    deck += bogies("Flat", (-3.4, 3.4))
    green = node("TrainGreen", active=False, children=[
        box("Pad", (0, DECK_TOP + 0.02, 0), (2.6, 0.02, 5.2), "#00E676", emission="#00E676"),
        instance("props/ArrowMarker", name="Arrow", position=(0, DECK_TOP + 4.5, 0),
                 rotation=(90, 0, 0))])
    target = node("CarDropTrigger", active=False, children=[
        node("LoadingTarget", tag="CarDropTrain", position=(0, DECK_TOP + 0.5, 0), components=[
            {"type": "BoxCollider", "isTrigger": True, "size": [2.6, 1.0, 5.0]}])])
    return node("FlatWagon", children=deck + [green, target])


def box_wagon():
    colours = ("#1565C0", "#2E7D32")
    shapes = [box("Frame", (0, 0.9, 0), (2.6, 0.3, WAGON_LENGTH), "#37474F")]
    for i, z in enumerate((-2.5, 2.5)):
        shapes.append(box("Container%d" % (i + 1), (0, 2.35, z), (2.6, 2.6, 4.8), colours[i],
                          material="metal"))
    return node("BoxWagon", children=shapes + bogies("Box", (-3.4, 3.4)))


def train(level):
    return node("Train", children=[locomotive(level), flat_wagon(level), box_wagon()])


def train_stop(position, yaw):
    """The stop at the platform: the volume the engine drives into and its green beacon."""
    beacon = node("GreenParticles", children=[
        box("Ring", (0, 0.05, 0), (4.0, 0.02, 3.0), "#00E676", emission="#00E676"),
        instance("props/ArrowMarker", name="Arrow", position=(0, 6.0, 0),
                 rotation=(90, 0, 0))])
    return node("TrainStop", position=position, rotation=(0, yaw, 0), components=[
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 2.0, 0], "size": [4, 4, 2]},
        {"type": "TrainStopTrigger", "greenParticles": "./GreenParticles"}],
        children=[beacon, box("SignPost", (2.6, 1.6, 0), (0.2, 3.2, 0.2), "#ECEFF1"),
                  box("Sign", (2.6, 3.3, 0), (0.1, 0.8, 1.2), "#00C853",
                      emission="#00C853")])


def crane_spot(position):
    """Where the crane truck parks to work: its tagged volume and the green pad."""
    return node("CraneSpot", tag="CraneCarPickTrigger", position=position, components=[
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0], "size": [5, 3, 4]}],
        children=[box("Pad", (0, 0.03, -6.5), (4, 0.01, 10), "#00C853", emission="#00C853"),
                  instance("props/ArrowMarker", name="Arrow", position=(0, 4, -6.5),
                           rotation=(90, 0, 0))])


def cargo_car(position, yaw, paint):
    """The car to load: a holder on the ground (what the magnet carries) with the car, its
    centre marker and the highlight shown while the crane looks for it."""
    car = node("CargoCar", tag="AccidentedCar", components=[
        {"type": "BoxCollider", "center": [0, 0.75, 0], "size": [1.9, 1.5, 4.3]}],
        children=[box("Lower", (0, 0.5, 0), (1.8, 0.6, 4.3), paint, material="car_paint"),
                  box("Cabin", (0, 1.1, -0.2), (1.64, 0.6, 2.2), "#2E4A62"),
                  box("Roof", (0, 1.43, -0.2), (1.58, 0.07, 1.9), paint, material="car_paint"),
                  box("Bumper", (0, 0.3, 2.18), (1.8, 0.18, 0.1), "#1C1C1E")] +
        [cylinder("Wheel%s%s" % (s, e), (x, 0.34, z), 0.68, 0.24, "#1C1C1E", AXIS_X)
         for s, x in (("L", -0.86), ("R", 0.86)) for e, z in (("F", 1.35), ("R", -1.35))])
    green = node("CarPickGreen", active=False, children=[
        box("Pad", (0, 0.02, 0), (3.0, 0.02, 5.2), "#00E676", emission="#00E676"),
        instance("props/ArrowMarker", name="Arrow", position=(0, 4.5, 0),
                 rotation=(90, 0, 0))])
    centre = node("CenterCube", position=(0, 0.75, 0))
    return node("CargoHolder", position=position, rotation=(0, yaw, 0),
                children=[car, centre, green])


def loading_crane():
    """The crane that loads the car, a template of its own: the carrier with outriggers that
    set it on its platform, the turning upper body, the boom with its sliding arm, the wire
    and the magnet, the aiming ray and its marker. A level names the car, the highlights
    and the drop pose that fits its wagon (`crane_in`)."""
    yellow, red, dark = "#F9A825", "#C62828", "#2B2B2B"
    carrier = [box("Carrier", (0, 0.1, 0), (2.6, 0.8, 10.0), yellow),
               box("Cab", (-0.75, 1.1, 4.2), (1.0, 1.4, 1.4), yellow),
               box("CabGlass", (-0.75, 1.3, 4.91), (0.9, 0.7, 0.02), "#2E4A62")]
    for i, z in enumerate((3.4, -1.4, -2.9)):
        for side, x in (("L", -1.05), ("R", 1.05)):
            carrier.append(cylinder("Wheel%d%s" % (i + 1, side), (x, -0.05, z), 1.2, 0.42,
                                    "#1C1C1E", AXIS_X))
    legs = []
    for i, z in enumerate((3.0, -4.3)):
        for side, sign in (("L", -1), ("R", 1)):
            legs.append(node("Leg%d%s" % (i + 1, side), position=(sign * 1.2, 0, z), children=[
                box("Beam", (sign * 0.5, 0, 0), (1.2, 0.3, 0.4), red),
                box("Jack", (sign * 1.0, -0.3, 0), (0.25, 0.7, 0.25), dark),
                box("Foot", (sign * 1.0, -0.65, 0), (0.6, 0.08, 0.6), dark)]))
    head = node("Head", position=(0, 0, ARM_LENGTH), rotation=(BOOM_PITCH, 0, 0), children=[
        box("Sheave", (0, 0, 0), (0.5, 0.5, 0.5), dark),
        node("WireParent", scale=(1, REST_WIRE, 1), children=[
            box("Wire", (0, -0.5, 0), (0.05, 1, 0.05), "#222222")]),
        node("Magnet", position=(0, -REST_WIRE, 0), children=[
            cylinder("Disc", (0, -0.2, 0), 1.6, 0.3, "#37474F"),
            box("Yoke", (0, -0.02, 0), (0.3, 0.1, 0.3), dark)]),
        node("RaycastObj", rotation=(90, 0, 0), components=[
            {"type": "LineRenderer", "width": 0.12, "color": "#FF3B30",
             "positions": [[0, 0, 0], [0, 0, 0]]}])])
    arm = node("ThirdArm", position=(0, 0, PICK_ARM_Z), children=[
        box("Section", (0, 0, ARM_LENGTH / 2 + 0.5), (0.45, 0.45, ARM_LENGTH - 1.0), yellow),
        head])
    boom = node("Boom", position=BOOM_AT, rotation=(-BOOM_PITCH, 0, 0), children=[
        box("Base", (0, 0, 3.2), (0.75, 0.75, 7.0), red), arm])
    upper = node("Upper", position=UPPER_AT, children=[
        cylinder("Turntable", (0, 0, 0), 2.2, 0.4, dark),
        box("Superstructure", (0, 0.6, -0.8), (2.2, 1.0, 2.6), yellow),
        box("OperatorCab", (1.05, 0.75, 0.4), (0.8, 1.2, 1.2), "#2E4A62"),
        box("Counterweight", (0, 0.6, -2.3), (2.3, 1.0, 0.7), dark), boom])
    marker = node("CircleInstance", active=False, children=[
        cylinder("Dot", (0, 0.05, 0), 0.9, 0.04, "#FF3B30", emission="#FF3B30")])
    path = "LoadingCrane"
    controller = {
        "type": "MobileCraneController", "controls": "ui/tools/CraneControls",
        "rotatingObj": path + "/Upper", "thirdArm": path + "/Upper/Boom/ThirdArm",
        "raycastObj": path + "/Upper/Boom/ThirdArm/Head/RaycastObj",
        "circleInstance": path + "/CircleInstance",
        "wireParent": path + "/Upper/Boom/ThirdArm/Head/WireParent",
        "magnet": path + "/Upper/Boom/ThirdArm/Head/Magnet",
        "rotationSpeed": 30, "movementSpeed": 1.6, "thirdArmMax": ARM_MAX,
        "thirdArmMin": ARM_MIN, "raycastDistance": 14, "layerMask": ["Default"],
        "greenSprite": "#33E65A", "squareWhite": "#FFFFFF", "squareGreen": "#00E676",
        "pickArmZ": PICK_ARM_Z, "pickWireYScale": PICK_WIRE,
        "pickText": "PICK  E", "dropText": "DROP  E"}
    return document(node("LoadingCrane", components=[
        {"type": "ToolInputs"}, controller,
        {"type": "Animator", "clips": ["CraneSetPlatform"]}],
        children=[node("Carrier", children=carrier), node("Outriggers", children=legs),
                  upper, marker]))


def crane_in(level, site, drop):
    """The loading crane at the level's crane spot, waiting for the truck."""
    return instance("vehicles/parts/LoadingCrane", name="LoadingCrane", active=False,
                    position=(site.crane[0], CRANE_ROOT_Y, site.crane[2]),
                    rotation=(0, site.crane_yaw, 0), override={"": {"MobileCraneController": {
                        "cargoCar": level + "/Cargo/CargoHolder/CargoCar",
                        "cargocarcenterCube": level + "/Cargo/CargoHolder/CenterCube",
                        "carPickGreen": level + "/Cargo/CargoHolder/CarPickGreen",
                        "trainGreen": level + "/Train/FlatWagon/TrainGreen",
                        "magnetYRot": drop["magnet"], "thirdArmZPos": drop["arm"],
                        "rotatingObjYRot": drop["upper"], "wireParentYScale": drop["wire"]}}})


def set_platform_clip():
    """The loading crane's set-up: the outriggers swing out and their jacks press down."""
    tracks = []
    for i, z in enumerate((3.0, -4.3)):
        for side, sign in (("L", -1), ("R", 1)):
            leg = "Outriggers/Leg%d%s" % (i + 1, side)
            tracks.append({"target": leg, "property": "position", "keys": [
                {"time": 0.0, "value": rounded((sign * 0.2, 0, z))},
                {"time": 1.5, "value": rounded((sign * 1.2, 0, z))}]})
            tracks.append({"target": leg + "/Jack", "property": "scale", "keys": [
                {"time": 1.5, "value": [1, 0.3, 1]}, {"time": 2.6, "value": [1, 1, 1]}]})
    return {"name": "CraneSetPlatform", "loop": False, "tracks": tracks}


# --- a level ------------------------------------------------------------------------------


class Site:
    """Where a level's pieces stand. Distances along the track are metres from its start."""

    def __init__(self, name, track, stop_z, crane, cargo_yaw, cargo_heading, spawn, sky,
                 objective, paint):
        self.name = name
        self.track = track  # control points; the last stretch runs straight along +z at x=0
        self.stop_z = stop_z  # z of the stop volume on that stretch
        self.crane = crane  # (x, 0, z) of the crane's root (the truck's working spot)
        self.crane_yaw = 0.0
        self.cargo_yaw = cargo_yaw  # degrees, the car's heading where it stands
        self.cargo_heading = cargo_heading  # degrees, from the crane's pivot to the car
        self.spawn = spawn  # the crane truck's start, heading +z
        self.sky = sky
        self.objective = objective
        self.paint = paint

    def pivot(self):
        return (self.crane[0] + UPPER_AT[0], self.crane[2] + UPPER_AT[2])

    def wagon_stop(self):
        """Where the flat wagon's centre comes to rest: the engine's nose enters the stop
        volume, the engine rolls on about 1.9 m, and the wagon runs one wagon behind."""
        loco = self.stop_z - 1.0 - WAGON_LENGTH / 2 + 1.9
        return (0.0, loco - (WAGON_LENGTH + WAGON_GAP))

    def cargo_position(self):
        radius, _ = crane_head(PICK_ARM_Z)
        px, pz = self.pivot()
        h = math.radians(self.cargo_heading)
        return (px + radius * math.sin(h), 0.0, pz + radius * math.cos(h))

    def drop_pose(self):
        """The crane's pose that sets the car on the stopped flat wagon."""
        px, pz = self.pivot()
        wx, wz = self.wagon_stop()
        upper = yaw_towards(wx - px, wz - pz) - self.crane_yaw
        radius = math.hypot(wx - px, wz - pz)
        arm = (radius - BOOM_AT[2]) / math.cos(math.radians(BOOM_PITCH)) - ARM_LENGTH
        assert ARM_MIN <= arm <= ARM_MAX, "the wagon is out of the crane's reach"
        _, head_y = crane_head(arm)
        wire = head_y - MAGNET_DEPTH - (DECK_TOP + CAR_HEIGHT + self.hang_gap())
        # The car keeps its heading relative to the magnet from the moment it is hung on it:
        # the magnet's yaw at the drop turns it in line with the track.
        magnet = -(self.crane_yaw + upper) - self.cargo_yaw + self.cargo_heading
        magnet = (magnet + 180.0) % 360.0 - 180.0
        return {"upper": round(upper, 3), "arm": round(arm, 3), "wire": round(wire, 3),
                "magnet": round(magnet, 3)}

    def hang_gap(self):
        """How far the magnet's face stays above the roof when the wire is let down."""
        _, head_y = crane_head(PICK_ARM_Z)
        return head_y - PICK_WIRE - MAGNET_DEPTH - CAR_HEIGHT


def level(site, scenery, autopilot):
    name = site.name
    px, pz = site.pivot()
    wx, wz = site.wagon_stop()
    drop = site.drop_pose()
    assert site.hang_gap() > 0, "the magnet would sink into the car's roof"
    cargo = site.cargo_position()
    # The truck's nose reaches the volume with the truck over the crane's spot.
    spot = (site.crane[0], 0, site.crane[2] + 6.5)
    # The menu shows the train where it waits at the start of its track.
    start, heading = train_start(site.track)
    side = math.radians(heading - 60)
    eye = (start[0] + 16 * math.sin(side), 7.0, start[2] + 16 * math.cos(side))
    menu = node("MenuCamera", position=eye, rotation=look(eye, (start[0], 1.5, start[2])),
                active=False, components=[
                    {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3,
                     "farClipPlane": 900}])
    markers = node("CameraMarkers", children=[
        marker("CraneCamPos", (site.spawn[0] + 3, 6.0, site.spawn[2] - 12),
               (site.spawn[0], 1.0, site.spawn[2] + 6)),
        marker("CutsceneCamPos", (px + 4, 14.0, pz - 20), (px + 3, 1.5, pz - 2)),
        marker("CutsceneCamPosCarDrop", (px + 10, 13.0, pz - 18), (wx, 2.0, wz)),
        marker("FinalCutsceneCamPos", (wx + 14, 8.0, wz + 34), (wx, 1.5, wz + 10)),
        node("MobileCraneStaticPos", position=site.crane, rotation=(0, site.crane_yaw, 0))])
    root = node(name, components=[
        {"type": "LevelControl", "levelStartingVehicle": "MobileCrane", "startInReverse": "No",
         "giveLookAtTarget": "Yes", "playerSpawnPoint": "./SpawnPoint",
         "objectiveText": "Drive the crane to the green spot by the train!",
         "menuCamera": "./MenuCamera", "parTime": par_time(name)},
        {"type": "TrainNCraneLevel", "train": "./Train/Locomotive",
         "trainCamera": "./Train/Locomotive/TrainCamera",
         "mobileCraneStatic": "./LoadingCrane", "carsPickPoint": "./Cargo",
         "trainTrailer": "./Train/FlatWagon", "menuCam": "./MenuCamera",
         "carDropTrigger": "./Train/FlatWagon/CarDropTrigger",
         "cutsceneCamPos": "./CameraMarkers/CutsceneCamPos",
         "craneCamPos": "./CameraMarkers/CraneCamPos",
         "mobileCraneStaticPos": "./CameraMarkers/MobileCraneStaticPos",
         "cutsceneCamPosCarDrop": "./CameraMarkers/CutsceneCamPosCarDrop",
         "finalCutsceneCamPos": "./CameraMarkers/FinalCutsceneCamPos",
         "craneSpot": "./CraneSpot",
         "trainObjective": site.objective,
         "craneObjective": "Swing the crane over the car and pick it up!",
         "dropObjective": "Set the car down on the train's flat wagon!"},
        {"type": "SkyLook", "sky": site.sky},
        {"type": "AutopilotRoute", "steps": autopilot}],
        children=[node("SpawnPoint", position=(site.spawn[0], 0.8, site.spawn[2])), menu,
                  markers, track(site.track), train(name),
                  train_stop((0, 0, site.stop_z), 0),
                  crane_spot(spot),
                  node("Cargo", active=False,
                       children=[cargo_car(cargo, site.cargo_yaw, site.paint)]),
                  crane_in(name, site, drop), scenery])
    return document(root)


# How the autopilot plays a train-and-crane level: the throttle up to the stop, the crane truck
# to its spot, then the crane's aim onto the car, pick, the aim onto the wagon, drop.
def autopilot(throttle_steps):
    controls = "HUD/ToolCanvas/CraneControls"
    return throttle_steps + [
        "wait 3",
        "drive_to @CraneSpot until MissionCollider.OnEnteredCraneCarPickTrigger timeout 120",
        "crane_aim @LoadingCrane until_active %s/PickDropButton timeout 90" % controls,
        "click %s/PickDropButton" % controls,
        "wait_event MobileCraneController.OnCargoCarPicked timeout 30",
        "crane_aim @LoadingCrane until_active %s/PickDropButton timeout 90" % controls,
        "click %s/PickDropButton" % controls,
        "wait_event MobileCraneController.OnCargoCarDropped timeout 30",
    ]


# --- the places -----------------------------------------------------------------------------


def road(name, start, end, width=8.0):
    """A straight service road of concrete slabs between two ground points."""
    (x0, z0), (x1, z1) = start, end
    length = math.hypot(x1 - x0, z1 - z0)
    return box(name, ((x0 + x1) / 2, 0.015, (z0 + z1) / 2), (width, 0.03, length), "#A9A59C",
               rotation=(0, yaw_towards(x1 - x0, z1 - z0), 0), material="concrete",
               tiling=[max(1, round(width / 4)), max(1, round(length / 4))])


def container_stack():
    """Shipping containers two high and three across, in the port's colours."""
    colours = ("#1565C0", "#C62828", "#2E7D32", "#EF6C00", "#6A1B9A", "#00838F")
    shapes = []
    for layer in range(2):
        for i in range(3):
            colour = colours[(i * 2 + layer * 3) % len(colours)]
            shapes.append(box("Box%d%d" % (layer + 1, i + 1), ((i - 1) * 2.5, 1.3 + layer * 2.6, 0),
                              (2.44, 2.59, 12.2), colour, material="metal"))
    return document(node("ContainerStack", components=[
        {"type": "BoxCollider", "center": [0, 2.6, 0], "size": [7.5, 5.2, 12.2]}],
        children=shapes))


def gantry():
    """A rail-mounted gantry crane straddling the container rows."""
    blue, dark = "#1E88E5", "#263238"
    shapes = []
    for side, x in (("L", -9.6), ("R", 9.6)):
        for end, z in (("N", 4), ("S", -4)):
            shapes.append(box("Leg%s%s" % (side, end), (x, 9, z), (0.8, 18, 0.8), blue))
        shapes.append(box("Sill%s" % side, (x, 0.6, 0), (1.2, 1.2, 10), dark))
    shapes += [box("BeamN", (0, 18.5, 4), (19, 1.2, 1.0), blue),
               box("BeamS", (0, 18.5, -4), (19, 1.2, 1.0), blue),
               box("Trolley", (3, 19.4, 0), (3, 1.2, 9), "#FDD835"),
               box("Spreader", (3, 12, 0), (2.6, 0.5, 12), "#FDD835"),
               box("RopeA", (3, 15.7, 2), (0.06, 6.6, 0.06), "#222222"),
               box("RopeB", (3, 15.7, -2), (0.06, 6.6, 0.06), "#222222")]
    return document(node("Gantry", children=shapes))


def warehouse():
    return document(node("Warehouse", components=[
        {"type": "BoxCollider", "center": [0, 5, 0], "size": [24, 10, 16]}], children=[
        box("Walls", (0, 5, 0), (24, 10, 16), "#B0BEC5", material="metal"),
        box("Roof", (0, 10.3, 0), (25, 0.6, 17), "#546E7A"),
        box("Door", (-12.01, 3.5, 0), (0.02, 7, 8), "#37474F"),
        box("Sign", (-12.02, 8.5, 0), (0.02, 1.2, 10), "#0D47A1", emission="#0D47A1")]))


def water_tower():
    return document(node("WaterTower", children=[
        box("LegA", (-1.8, 5, -1.8), (0.3, 10, 0.3), "#5D4037"),
        box("LegB", (1.8, 5, -1.8), (0.3, 10, 0.3), "#5D4037"),
        box("LegC", (-1.8, 5, 1.8), (0.3, 10, 0.3), "#5D4037"),
        box("LegD", (1.8, 5, 1.8), (0.3, 10, 0.3), "#5D4037"),
        cylinder("Tank", (0, 12.5, 0), 5.5, 5, "#8D6E63"),
        cylinder("Cap", (0, 15.3, 0), 5.9, 0.6, "#4E342E")]))


def signal_post():
    return document(node("SignalPost", children=[
        box("Mast", (0, 2.5, 0), (0.2, 5, 0.2), "#ECEFF1"),
        box("Head", (0, 5.2, 0.1), (0.6, 1.4, 0.3), "#212121"),
        sphere("Green", (0, 4.8, 0.27), 0.3, "#00E676", emission="#00E676"),
        sphere("Red", (0, 5.6, 0.27), 0.3, "#4A0000")]))


def siding(name, x, z0, z1):
    """A straight track beside the main line, for the look of the yard."""
    sleepers = [box("S%03d" % i, (x, 0.08, z0 + i * SLEEPER_STEP), (2.6, 0.16, 0.28), "#5B4632")
                for i in range(int((z1 - z0) / SLEEPER_STEP))]
    rails = [box("Rail" + s, (x + sx, 0.24, (z0 + z1) / 2), (0.12, 0.16, z1 - z0), "#B8BCC2")
             for s, sx in (("L", -RAIL_GAUGE / 2), ("R", RAIL_GAUGE / 2))]
    bed = box("Ballast", (x, 0.02, (z0 + z1) / 2), (3.4, 0.04, z1 - z0), "#8A8F96",
              material="concrete")
    return node(name, children=[bed] + rails + sleepers)


def ground(centre, size, template="props/Ground"):
    return instance(template, name="Ground", position=(centre[0], 0, centre[1]),
                    scale=(size[0], 1, size[1]))


def buffer_stop(name, position):
    """The buffers at the end of the line, solid to what runs into them."""
    x, _, z = position
    return node(name, position=(x, 0, z), components=[
        {"type": "BoxCollider", "center": [0, 0.6, 0], "size": [2.6, 1.2, 0.8]}], children=[
        box("Frame", (0, 0.55, 0), (2.4, 0.9, 0.5), "#37474F"),
        box("Beam", (0, 0.95, -0.3), (2.8, 0.35, 0.25), "#FFFFFF", material="hazard"),
        cylinder("BufferL", (-0.8, 0.95, -0.55), 0.35, 0.3, "#B0B4BA", AXIS_Z),
        cylinder("BufferR", (0.8, 0.95, -0.55), 0.35, 0.3, "#B0B4BA", AXIS_Z)])


def yard_edge(edge, gates=()):
    """The fence round a yard (x0, z0, x1, z1) and the play area inside it; `gates` are the
    (x, z0, z1) of roads that leave through the fence, closed by barriers just inside it."""
    x0, z0, x1, z1 = edge
    out = places.fenced(x0, z0, x1, z1)
    for i, (x, g0, g1) in enumerate(gates):
        out += places.cross_barriers("Gate%d_" % (i + 1), x, g0, g1)
    area = places.fenced_area(x0, z0, x1, z1)
    return area, out


DRY_PORT_EDGE = (-105.0, -168.0, 57.0, 258.0)  # the port's fence; the quay lies east of it
DRY_PORT = Site(
    "DryPort",
    track=[(-60, 0, -150), (-52, 0, -80), (-30, 0, -20), (-8, 0, 30), (0, 0, 80), (0, 0, 130),
           (0, 0, 190), (0, 0, 240)],
    stop_z=185.0, crane=(11.5, 0, 171.5), cargo_yaw=30.0, cargo_heading=120.0,
    spawn=(11.5, 0, 118.0), sky="city", objective="Drive the train to the dry port",
    paint="#1E88E5")


def dry_port_scenery():
    out = [ground((0, 40), (260, 460)),
           road("ServiceRoad", (11.5, 100), (11.5, 200)),
           road("QuayRoad", (11.5, 200), (60, 200)),
           box("Quay", (80, -0.5, 120), (40, 1.0, 300), "#1565C0", material="glass"),
           box("QuayEdge", (59.5, 0.3, 120), (1.0, 0.6, 300), "#FDD835", material="hazard"),
           box("Platform", (-4.2, 0.4, 180), (3.0, 0.8, 50), "#A9A59C", material="concrete")]
    stacks = [(30, 100), (30, 125), (30, 150), (40, 100), (40, 125), (40, 150), (30, 215),
              (40, 215), (-20, 150), (-20, 175), (-20, 200), (-30, 175), (-30, 200)]
    for i, (x, z) in enumerate(stacks):
        out.append(instance("props/ContainerStack", name="Stack%02d" % (i + 1),
                            position=(x, 0, z)))
    for i, z in enumerate((112, 150, 215)):
        out.append(instance("props/Gantry", name="Gantry%d" % (i + 1), position=(35, 0, z)))
    out.append(instance("props/Warehouse", name="Warehouse", position=(-28, 0, 110)))
    for i, z in enumerate((60, 140, 230)):
        out.append(instance("props/StreetLamp", name="Lamp%d" % (i + 1), position=(16.5, 0, z),
                            rotation=(0, 180, 0)))
    for i, (x, z) in enumerate(((-40, 20), (-70, -40), (25, 40), (-45, 60))):
        out.append(instance("props/Tree", name="Tree%d" % (i + 1), position=(x, 0, z)))
    area, edge = yard_edge(DRY_PORT_EDGE)
    out += edge + places.horizon(-24, 44, 300, 340)
    out.append(buffer_stop("BufferStop", (0, 0, 244)))
    # The port's far side: more stacks in rows, their own gantry, and the yard's lights.
    rows = [(-85, z) for z in (-120, -95, -70, -45)] + [(38, z) for z in (-45, -20, 5)]
    for i, (x, z) in enumerate(rows):
        out.append(instance("props/ContainerStack", name="Row%02d" % (i + 1), position=(x, 0, z)))
    out.append(instance("props/Gantry", name="GantryFar", position=(-85, 0, -82)))
    towers = [(20, 92), (-12, 140), (-12, 215), (24, 240), (-60, 130), (-45, -100), (30, -70),
              (-20, 40)]
    out += places.dotted("LightTower", "props/LightTower", towers)
    out.append(instance("props/Portacabin", name="SiteOffice", position=(19, 0, 84),
                        rotation=(0, 90, 0)))
    # Where the train sets off: the port's sheds and a stack waiting by the line.
    out += [instance("props/Shed", name="ShedS1", position=(-28, 0, -140), rotation=(0, -90, 0)),
            instance("props/Shed", name="ShedS2", position=(-20, 0, -105), rotation=(0, -90, 0)),
            instance("props/ContainerStack", name="StackS1", position=(-88, 0, -150)),
            instance("props/StorageTank", name="TankS1", position=(-30, 0, -75))]
    out += places.dotted("Pallets", "props/PalletStack", [(-10, 104), (-10, 106.5), (19, 206)])
    out += places.dotted("Drums", "props/Drums", [(-11, 122), (20, 210)])
    out += places.dotted("Bollard", "props/Bollard", [(55, z) for z in range(196, 206, 3)])
    out += places.dotted("Tree", "props/LeafyTree",
                         [(x, -160) for x in range(-100, 50, 16)] +
                         [(-98, z) for z in range(-150, 250, 22)])
    return node("Scenery", components=[area], children=out)


RAIL_YARD_EDGE = (-100.0, -145.0, 112.0, 240.0)
RAIL_YARD = Site(
    "RailYard",
    track=[(80, 0, -120), (70, 0, -60), (40, 0, -10), (10, 0, 30), (0, 0, 70), (0, 0, 120),
           (0, 0, 170), (0, 0, 220)],
    stop_z=150.0, crane=(-11.5, 0, 136.5), cargo_yaw=-20.0, cargo_heading=-110.0,
    spawn=(-11.5, 0, 80.0), sky="desert", objective="Drive the train to the rail yard",
    paint="#C62828")


def rail_yard_scenery():
    out = [ground((0, 40), (280, 440), "props/DesertGround"),
           road("YardRoad", (-11.5, 60), (-11.5, 180)),
           road("GateRoad", (-11.5, 180), (-60, 180)),
           siding("Siding1", 6, 60, 220), siding("Siding2", 11, 90, 210),
           box("Platform", (4.2, 0.4, 150), (3.0, 0.8, 40), "#A9A59C", material="concrete")]
    for i, (x, z) in enumerate(((24, 110), (24, 150), (24, 190))):
        out.append(instance("props/Warehouse", name="Shed%d" % (i + 1), position=(x + 12, 0, z),
                            rotation=(0, 180, 0)))
    out.append(instance("props/WaterTower", name="WaterTower", position=(-30, 0, 120)))
    for i, z in enumerate((40, 100, 175)):
        out.append(instance("props/SignalPost", name="Signal%d" % (i + 1), position=(-2.6, 0, z)))
    for i, z in enumerate((70, 95)):
        out.append(instance("props/ContainerStack", name="Stack%d" % (i + 1),
                            position=(-26, 0, z)))
    area, edge = yard_edge(RAIL_YARD_EDGE, gates=[(-62.0, 176.0, 184.0)])
    out += edge
    out.append(instance("props/Mesas", name="Mesas", position=(5, -0.05, 48),
                        scale=(300, 300, 330)))
    out.append(buffer_stop("BufferStop", (0, 0, 224)))
    out += [buffer_stop("SidingEnd%d" % (i + 1), (x, 0, z + 1)) for i, (x, z) in
            enumerate(((6, 220), (11, 210)))]
    # The yard's stock: wagons' wheelsets and drums by the sheds, a site office at the gate,
    # light towers over the tracks, and the desert beyond the fence.
    out.append(instance("props/Portacabin", name="SiteOffice", position=(-20, 0, 190)))
    # Where the train sets off: an engine shed and the yard's water tank by the line.
    out += [instance("props/Warehouse", name="EngineShed", position=(100, 0, -95),
                     rotation=(0, 90, 0)),
            instance("props/StorageTank", name="TankS1", position=(55, 0, -110))]
    out += places.dotted("LightTower", "props/LightTower",
                         [(-20, 140), (18, 80), (18, 200), (-20, 40), (40, -20), (-30, 210)])
    out += places.dotted("Pallets", "props/PalletStack", [(22, 128), (22, 130.5), (22, 170)])
    out += places.dotted("Drums", "props/Drums", [(21, 100), (-19, 160)])
    out += places.dotted("Cactus", "props/Cactus",
                         [(-40, 60), (-45, 150), (-35, 200), (40, 40), (60, 0), (-70, -60),
                          (-60, 20), (-80, 100), (60, 60), (80, -40), (70, 140), (-50, 230),
                          (90, 200)])
    out += places.dotted("Rock", "props/DesertRock",
                         [(-40, -100), (50, 120), (-85, 200), (95, 30), (-75, -130)])
    out += places.dotted("Scrub", "props/Scrub",
                         [(x, z) for x, z in ((-55, -20), (-35, 10), (45, 20), (65, -90),
                                              (-65, 160), (85, 110), (30, 230), (-90, 60))])
    out += places.dotted("Pole", "props/TelegraphPole", [(-96, z) for z in range(-130, 240, 30)])
    return node("Scenery", components=[area], children=out)


def dry_port():
    return level(DRY_PORT, dry_port_scenery(), autopilot([
        "train_throttle @Train/Locomotive 1 until TrainStopTrigger.OnEnteredTrainStop"
        " timeout 120"]))


def rail_yard():
    # Into the yard the driver eases off: full throttle, a touch of the handbrake, then on
    # at part throttle to the stop.
    return level(RAIL_YARD, rail_yard_scenery(), autopilot([
        "train_throttle @Train/Locomotive 1",
        "wait 12",
        "train_handbrake 1",
        "train_throttle @Train/Locomotive 0.6 until TrainStopTrigger.OnEnteredTrainStop"
        " timeout 120"]))


ALL = {
    "vehicles/parts/LoadingCrane": loading_crane,
    "props/ContainerStack": container_stack,
    "props/Gantry": gantry,
    "props/Warehouse": warehouse,
    "props/WaterTower": water_tower,
    "props/SignalPost": signal_post,
    "levels/DryPort": dry_port,
    "levels/RailYard": rail_yard,
    "animation/CraneSetPlatform": set_platform_clip,
}
