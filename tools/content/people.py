"""People: articulated characters (hips, torso, head, arms, thighs and shins) and the keyframe
clips their animators play by state name — "Walking", "Standing Idle" and "SittingIdle".

Two kinds share one rig:
- passengers, who stand at a stop, walk to the vehicle and sit in it. Their rig sits under a
  "Rig" node whose scale makes up for the scale the passenger scripts give the whole figure
  for each vehicle kind (a tuk-tuk seats its passenger at 0.8, a taxi at 0.5, a bus leaves the
  scale alone), so every passenger looks the same size wherever it is;
- pedestrians, who walk the pavements and fall as ragdolls when a vehicle strikes them. Each
  limb carries a kinematic rigid body, a collider that is off while the animator plays and a
  joint limited as a body's is; the root carries the trigger volume tagged "NPCRagdoll".

Character frame: the root stands at the feet, facing +z, y up; a standing figure is 1.85 m
tall. Limb objects sit at their joints (hip, knee, shoulder, neck) and hang along -y.
"""

from shapes import box, cylinder, document, node, sphere

HIPS_Y = 0.93  # m, the hip joint above the feet while walking
TORSO_Y = 0.1  # m above the hips
NECK_Y = 0.58  # m above the torso's base
SHOULDER = (0.27, 0.47)  # m: x either side, y above the torso's base
HIP_X = 0.11  # m either side of the centre
THIGH = 0.45  # m, hip to knee
SHIN = 0.44  # m, knee to sole
ARM = 0.64  # m, shoulder to fingertips

# Clothes, skin and hair of the people of the town.
LOOKS = {
    "A": {"shirt": "#D84315", "trousers": "#37474F", "skin": "#E0AC7E", "hair": "#2B1B10"},
    "B": {"shirt": "#1E88E5", "trousers": "#5D4037", "skin": "#C68642", "hair": "#101010"},
    "C": {"shirt": "#7CB342", "trousers": "#263238", "skin": "#F1C27D", "hair": "#A1662F"},
    "D": {"shirt": "#8E24AA", "trousers": "#424242", "skin": "#8D5524", "hair": "#1A1A1A"},
    "E": {"shirt": "#FDD835", "trousers": "#1A237E", "skin": "#FFDBAC", "hair": "#6D4C41"},
}
SHOES = "#212121"

# Ragdoll parts: mass (kg), collider, and the joint to the part above (axis along the limb or
# about the hinge, swing axis, twist low/high and the two swing limits, degrees).
PARTS = {
    "Hips": (12, {"type": "BoxCollider", "size": [0.32, 0.2, 0.2]}, None),
    "Torso": (20, {"type": "BoxCollider", "center": [0, 0.26, 0], "size": [0.42, 0.5, 0.25]},
              ("..", [0, 1, 0], [1, 0, 0], -20, 20, 30, 20)),
    "Head": (5, {"type": "SphereCollider", "center": [0, 0.13, 0], "radius": 0.15},
             ("..", [0, 1, 0], [1, 0, 0], -40, 40, 30, 20)),
    "Arm": (4, {"type": "CapsuleCollider", "center": [0, -0.3, 0], "radius": 0.055,
                "height": 0.66}, ("..", [0, -1, 0], [1, 0, 0], -30, 30, 70, 80)),
    "Thigh": (8, {"type": "CapsuleCollider", "center": [0, -0.22, 0], "radius": 0.075,
                  "height": 0.47}, ("..", [0, -1, 0], [1, 0, 0], -15, 15, 60, 25)),
    "Shin": (5, {"type": "CapsuleCollider", "center": [0, -0.2, 0], "radius": 0.065,
                 "height": 0.42}, ("..", [1, 0, 0], [0, 1, 0], -5, 100, 5, 5)),
}


def ragdoll_components(part):
    """The rigid body, collider and joint of one ragdoll part (kinematic, collider off)."""
    mass, collider, joint = PARTS[part]
    out = [{"type": "Rigidbody", "mass": mass, "isKinematic": True, "drag": 0.05,
            "angularDrag": 0.5}, dict(collider, enabled=False)]
    if joint:
        connected, axis, swing, low, high, swing1, swing2 = joint
        out.append({"type": "CharacterJoint", "connectedBody": connected, "axis": axis,
                    "swingAxis": swing, "lowTwistLimit": low, "highTwistLimit": high,
                    "swing1Limit": swing1, "swing2Limit": swing2})
    return out


def limb(name, part, position, shapes, ragdoll, children=None):
    components = ragdoll_components(part) if ragdoll else None
    return node(name, position=position, components=components,
                children=[node("Shape", children=shapes)] + (children or []))


def arm(side, sign, look, ragdoll):
    shapes = [sphere("Shoulder", (0, -0.02, 0), 0.17, look["shirt"]),
              cylinder("Sleeve", (0, -0.16, 0), 0.15, 0.32, look["shirt"]),
              cylinder("Forearm", (0, -0.45, 0), 0.12, 0.3, look["skin"]),
              sphere("Hand", (0, -ARM + 0.05, 0), 0.13, look["skin"])]
    return limb("Arm" + side, "Arm", (sign * SHOULDER[0], SHOULDER[1], 0), shapes, ragdoll)


def leg(side, sign, look, ragdoll):
    shin = limb("Shin" + side, "Shin", (0, -THIGH, 0), [
        cylinder("Calf", (0, -0.2, 0), 0.16, 0.4, look["trousers"]),
        box("Shoe", (0, -SHIN + 0.045, 0.05), (0.14, 0.09, 0.28), SHOES)], ragdoll)
    return limb("Thigh" + side, "Thigh", (sign * HIP_X, -0.05, 0), [
        cylinder("Trouser", (0, -0.22, 0), 0.19, THIGH, look["trousers"])], ragdoll,
        children=[shin])


def rig(look, ragdoll):
    """The hips and everything on them, at the walking pose's hip height."""
    head = limb("Head", "Head", (0, NECK_Y, 0), [
        cylinder("Neck", (0, 0.0, 0), 0.12, 0.1, look["skin"]),
        sphere("Face", (0, 0.14, 0), 0.3, look["skin"]),
        sphere("Hair", (0, 0.19, -0.03), (0.31, 0.24, 0.3), look["hair"]),
        box("Nose", (0, 0.13, 0.15), (0.05, 0.06, 0.04), look["skin"])], ragdoll)
    torso = limb("Torso", "Torso", (0, TORSO_Y, 0), [
        box("Shirt", (0, 0.26, 0), (0.42, 0.5, 0.25), look["shirt"]),
        box("Chest", (0, 0.34, 0.01), (0.44, 0.3, 0.26), look["shirt"]),
        box("Collar", (0, 0.51, 0.02), (0.22, 0.04, 0.18), look["skin"])], ragdoll,
        children=[head, arm("L", -1, look, ragdoll), arm("R", 1, look, ragdoll)])
    return limb("Hips", "Hips", (0, HIPS_Y, 0), [
        box("Belt", (0, 0, 0), (0.42, 0.22, 0.25), look["trousers"]),
        box("Buckle", (0, 0.07, 0.126), (0.08, 0.05, 0.01), "#BDBDBD")], ragdoll,
        children=[torso, leg("L", -1, look, ragdoll), leg("R", 1, look, ragdoll)])


def smoke():
    """The puff a passenger vanishes in as it gets into a vehicle."""
    return node("Smoke", active=False, children=[
        sphere("Puff1", (0, 0.9, 0), 0.9, "#ECEFF1"),
        sphere("Puff2", (0.35, 1.3, 0.1), 0.7, "#CFD8DC"),
        sphere("Puff3", (-0.3, 1.2, -0.15), 0.75, "#E0E0E0"),
        sphere("Puff4", (0.05, 1.7, 0), 0.55, "#F5F5F5")])


ANIMATOR_CLIPS = ["Walking", "StandingIdle", "SittingIdle"]


def passenger(look, scale):
    """A passenger of the vehicle kind that seats it at `scale`."""
    return document(node("Passenger", components=[
        {"type": "Animator", "clips": ANIMATOR_CLIPS, "defaultState": "Standing Idle"},
        # Enabling the follower starts a walk; the passenger scripts give it the path.
        {"type": "PathFollower", "enabled": False, "speed": 1.4, "turnSpeed": 540},
        {"type": "PassengerComponents", "passengeSmoke": "./Smoke"}],
        children=[node("Rig", scale=round(1.0 / scale, 3), children=[rig(look, False)]),
                  smoke()]))


def pedestrian(look):
    """A pedestrian walking a path of the level (given by the instance), who falls as a
    ragdoll when struck."""
    return document(node("Pedestrian", tag="NPCRagdoll", components=[
        {"type": "Rigidbody", "isKinematic": True},
        # Clear of the ground, so that it only ever meets what comes along the pavement.
        {"type": "CapsuleCollider", "isTrigger": True, "center": [0, 1.05, 0], "radius": 0.45,
         "height": 1.7},
        {"type": "Animator", "clips": ANIMATOR_CLIPS, "defaultState": "Walking"},
        {"type": "PathFollower", "speed": 1.4, "loop": True, "turnSpeed": 270},
        {"type": "Ragdoll"},
        {"type": "RagdollRemover", "rbDrag": 1}],
        children=[rig(look, True)]))


# --- clips -----------------------------------------------------------------------------------

def track(target, prop, keys):
    """A track of (time, value) keys; rotations are Euler degrees."""
    return {"target": target, "property": prop,
            "keys": [{"time": t, "value": list(v)} for t, v in keys]}


def turns(target, times, degrees, axis=0):
    """Rotation keys about one local axis (0 = x: forward and back)."""
    keys = []
    for t, d in zip(times, degrees):
        v = [0, 0, 0]
        v[axis] = d
        keys.append((t, v))
    return track(target, "rotation", keys)


STEP_TIMES = (0, 0.25, 0.5, 0.75, 1.0)


def walking():
    """A one-second stride at about 1.4 m/s. It starts at a heel strike (left foot ahead,
    knees nearly straight), the pose the ragdoll's joint limits count from."""
    t = STEP_TIMES
    return {"name": "Walking", "length": 1.0, "loop": True, "tracks": [
        track("Hips", "position", [(s, (0, y, 0)) for s, y in
                                   zip(t, (HIPS_Y, HIPS_Y + 0.03, HIPS_Y, HIPS_Y + 0.03,
                                           HIPS_Y))]),
        turns("ThighL", t, (-20, 0, 20, 0, -20)),
        turns("ThighR", t, (20, 0, -20, 0, 20)),
        turns("ShinL", t, (5, 5, 10, 45, 5)),
        turns("ShinR", t, (10, 45, 5, 5, 10)),
        turns("ArmL", t, (15, 0, -15, 0, 15)),
        turns("ArmR", t, (-15, 0, 15, 0, -15)),
        turns("Torso", t, (0, 3, 0, -3, 0), axis=1),
        turns("Head", (0,), (0,)),
    ]}


def standing_idle():
    """Standing at ease, breathing and shifting a little, a three-second loop."""
    t = (0, 1.5, 3.0)
    return {"name": "Standing Idle", "length": 3.0, "loop": True, "tracks": [
        track("Hips", "position", [(0, (0, HIPS_Y + 0.02, 0)), (1.5, (0.01, HIPS_Y + 0.015, 0)),
                                   (3.0, (0, HIPS_Y + 0.02, 0))]),
        turns("ThighL", (0,), (0,)), turns("ThighR", (0,), (0,)),
        turns("ShinL", (0,), (0,)), turns("ShinR", (0,), (0,)),
        turns("Torso", t, (0, 2, 0)),
        turns("Head", t, (0, -3, 0), axis=1),
        track("ArmL", "rotation", [(0, (0, 0, -4)), (1.5, (2, 0, -6)), (3.0, (0, 0, -4))]),
        track("ArmR", "rotation", [(0, (0, 0, 4)), (1.5, (2, 0, 6)), (3.0, (0, 0, 4))]),
    ]}


def sitting_idle():
    """Seated with the hips on the figure's origin (the seat), thighs forward, shins down and
    hands on the knees, looking about now and then; a four-second loop."""
    t = (0, 2.0, 4.0)
    return {"name": "SittingIdle", "length": 4.0, "loop": True, "tracks": [
        track("Hips", "position", [(0, (0, 0.1, 0))]),
        turns("ThighL", (0,), (-90,)), turns("ThighR", (0,), (-90,)),
        turns("ShinL", (0,), (90,)), turns("ShinR", (0,), (90,)),
        turns("ArmL", (0,), (-35,)), turns("ArmR", (0,), (-35,)),
        turns("Torso", (0,), (-4,)),
        turns("Head", t, (0, 12, 0), axis=1),
    ]}


ALL = {
    "animation/Walking": walking,
    "animation/StandingIdle": standing_idle,
    "animation/SittingIdle": sitting_idle,
    # Passengers as each vehicle kind seats them.
    "people/TukTukPassenger": lambda: passenger(LOOKS["A"], 0.8),
    "people/TaxiPassenger": lambda: passenger(LOOKS["E"], 0.5),
    "people/BusPassengerA": lambda: passenger(LOOKS["B"], 1.0),
    "people/BusPassengerB": lambda: passenger(LOOKS["C"], 1.0),
    "people/BusPassengerC": lambda: passenger(LOOKS["D"], 1.0),
}
ALL.update({"people/Pedestrian%s" % k: (lambda k=k: pedestrian(LOOKS[k])) for k in LOOKS})
