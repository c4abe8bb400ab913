"""Assembles one player-vehicle template: body shapes, colliders, wheels, the vehicle
controller's tuning, the CarComponents record, the mission trigger dispatcher, the objective
banner and the sound sources.

Vehicle frame: x right, y up, z forward, in metres; the origin is at axle height, so a wheel
centre sits at y = 0 and the ground about one wheel radius below it.
"""

import math

from model import Model
from shapes import instance, node, rounded

GRAVITY = 9.81  # m/s²
REST_COMPRESSION = 0.09  # m the springs sink under the vehicle's weight
DAMPING_RATIO = 0.6  # of the critical damping of each wheel's share of the mass
SUSPENSION = 0.3  # m from mount to wheel centre at rest
CHASE_MARGIN = 4.5  # m from the vehicle's rear to the chase camera
CHASE_PER_LENGTH = 0.25  # m farther back per metre of the vehicle's length
CHASE_OVER_ROOF = 1.8  # m the chase camera stands above the vehicle's top
GUIDE_MIDDLE, GUIDE_END = 5.0, 12.0  # m ahead of the front wheels: the guide curve's points
GUIDE_BEND_MIDDLE, GUIDE_BEND_END = 1.2, 4.5  # m they swing aside at full lock
GUIDE_RISE = 0.015  # m the guide rises per metre ahead


def paint(shape):
    """Body panels of plain plastic become car paint (the glossy one)."""
    for c in shape.get("components", []):
        if c.get("type") == "MeshRenderer" and c.get("material") == "plastic":
            c["material"] = "car_paint"


class Vehicle:
    def __init__(self, kind, mass, top_speed, engine_torque, brake_torque, stopping_drag,
                 centre_of_mass, steer_angle=35, high_speed_steer_angle=12, reverse_speed=None,
                 rear_steering=False, steer_speed=180, angular_drag=0.5, grip=2.0,
                 suspension_travel=0.2, laden_mass=None):
        self.kind = kind
        self.mass = mass  # kg
        # kg the springs are sized for: a vehicle that takes on a load rides stiffer empty
        self.laden_mass = laden_mass or mass
        self.top_speed = top_speed  # km/h
        self.engine_torque = engine_torque  # N·m
        self.brake_torque = brake_torque  # N·m
        self.stopping_drag = stopping_drag  # 1/s
        self.centre_of_mass = centre_of_mass  # m, vehicle frame
        self.steer_angle = steer_angle  # degrees
        self.high_speed_steer_angle = high_speed_steer_angle  # degrees
        self.reverse_speed = reverse_speed if reverse_speed else max(10, top_speed // 4)
        self.rear_steering = rear_steering
        self.steer_speed = steer_speed  # degrees per second
        self.angular_drag = angular_drag
        self.grip = grip
        self.suspension_travel = suspension_travel
        self.model = Model("vehicles/" + kind)  # the modelled body, merged per surface
        self.body = []  # shapes under "Body" kept as objects of their own (tool parts)
        self.colliders = []  # (name, centre, size)
        self.wheels = []  # (name, position, radius, width, steer, power, handbrake, template)
        self.extras = []  # other children (figures, loads, markers)
        self.record = {}  # CarComponents fields beyond the common ones
        self.carries_tool = False  # a work tool: the vehicle carries its tool-input record
        self.chase = None  # (distance, height, angle) of the chase camera, if not worked out
        # (middle, end, middle's bend, end's bend) of the guide curve, m
        self.guide = (GUIDE_MIDDLE, GUIDE_END, GUIDE_BEND_MIDDLE, GUIDE_BEND_END)

    # --- shapes ------------------------------------------------------------------------
    def add(self, *shapes):
        self.body.extend(shapes)
        return self

    def collider(self, name, centre, size):
        self.colliders.append((name, centre, size))
        return self

    def wheel(self, name, position, radius, width, steer=False, power=False, handbrake=False,
              template="vehicles/parts/Wheel"):
        self.wheels.append((name, position, radius, width, steer, power, handbrake, template))
        return self

    def axle(self, prefix, z, half_track, radius, width, steer=False, power=False,
             handbrake=False):
        """A pair of wheels at `z`, `half_track` metres each side of the centre line."""
        self.wheel(prefix + "L", (-half_track, 0, z), radius, width, steer, power, handbrake)
        self.wheel(prefix + "R", (half_track, 0, z), radius, width, steer, power, handbrake)
        return self

    def tool(self, rig):
        """The vehicle's work tool, a part of its own, and the record its controls write."""
        self.carries_tool = True
        return self.extra(rig)

    def extra(self, child, field=None):
        self.extras.append(child)
        if field:
            self.record[field] = "./" + child.get("name", "")
        return self

    def field(self, name, value):
        self.record[name] = value
        return self

    def camera(self, distance, height, angle):
        """Frames the chase camera by hand where the worked-out framing does not suit."""
        self.chase = (distance, height, angle)
        return self

    # --- template ----------------------------------------------------------------------
    def spring(self):
        """N/m per wheel so the vehicle sinks REST_COMPRESSION under its (laden) weight."""
        return round(self.laden_mass * GRAVITY / (len(self.wheels) * REST_COMPRESSION), -2)

    def damper(self):
        per_wheel = self.laden_mass / len(self.wheels)
        return round(DAMPING_RATIO * 2 * math.sqrt(self.spring() * per_wheel), -1)

    def wheel_settings(self):
        out = []
        for name, pos, radius, _, steer, power, handbrake, _ in self.wheels:
            mount = (pos[0], pos[1] + SUSPENSION, pos[2])
            w = {"visual": "./Wheels/" + name, "position": rounded(mount), "radius": radius,
                 "suspensionDistance": SUSPENSION, "suspensionTravel": self.suspension_travel,
                 "spring": self.spring(), "damper": self.damper(), "grip": self.grip}
            if steer:
                w["steer"] = True
            if power:
                w["power"] = True
            if handbrake:
                w["handbrake"] = True
            w["axle"] = "Front" if pos[2] >= 0 else "Rear"
            out.append(w)
        return out

    def controller(self):
        return {
            "type": "VehicleController",
            "wheels": self.wheel_settings(),
            "maximumSpeed": self.top_speed,
            "maximumReverseSpeed": self.reverse_speed,
            "engineTorque": self.engine_torque,
            "brakeTorque": self.brake_torque,
            "handbrakeForce": round(self.mass * 5, -2),
            "steerAngle": self.steer_angle,
            "highSpeedSteerAngle": self.high_speed_steer_angle,
            "steerSpeed": self.steer_speed,
            "rearSteering": self.rear_steering,
            "engineIdleClip": "engine_idle",
            "engineLowClip": "engine_low",
            "engineHighClip": "engine_high",
            "skidClip": "skid",
        }

    def car_components(self):
        record = {
            "type": "CarComponents",
            "objectivePopup": "./ObjectiveCanvas/ObjectivePopup",
            "objectiveText": "./ObjectiveCanvas/ObjectivePopup/ObjectiveText",
            "stoppingDrag": self.stopping_drag,
            "pathCurve": "./PathCurve",
            "missionCollider": ".",
        }
        record.update(self.record)
        return record

    def chase_view(self):
        """How the chase camera frames the vehicle (its modelled body and its colliders): far
        enough behind its rear and high enough over its roof that the road ahead shows above
        it, pitched down to keep it in the lower half of the view."""
        if self.chase:
            distance, height, angle = self.chase
        else:
            rear = max(size[2] / 2 - centre[2] for _, centre, size in self.colliders)
            front = max(centre[2] + size[2] / 2 for _, centre, size in self.colliders)
            top = max(centre[1] + size[1] / 2 for _, centre, size in self.colliders)
            modelled = self.model.bounds()
            if modelled:
                low, high = modelled
                rear, front, top = max(rear, -low[2]), max(front, high[2]), max(top, high[1])
            distance = rear + CHASE_MARGIN + CHASE_PER_LENGTH * (rear + front)
            height = top + CHASE_OVER_ROOF
            angle = min(max(math.degrees(math.atan2(height, distance + 8)) + 3, 10), 16)
        return {"type": "ChaseView", "distance": round(distance, 1), "height": round(height, 1),
                "angle": round(angle, 1)}

    def components(self):
        first, *others = self.colliders
        _, centre, size = first
        return [
            {"type": "Rigidbody", "mass": self.mass, "drag": 0.01,
             "angularDrag": self.angular_drag, "centerOfMass": rounded(self.centre_of_mass),
             "interpolation": "Interpolate"},
            {"type": "BoxCollider", "center": rounded(centre), "size": rounded(size)},
            self.controller(),
            self.car_components(),
            {"type": "MissionCollider"},
            self.chase_view(),
            {"type": "PoleFall"},
        ] + ([{"type": "ToolInputs"}] if self.carries_tool else [])

    def collider_children(self):
        others = self.colliders[1:]
        if not others:
            return []
        return [node("Colliders", children=[
            node(name, position=centre, components=[{"type": "BoxCollider",
                                                     "size": rounded(size)}])
            for name, centre, size in others])]

    def wheel_children(self):
        return [node("Wheels", children=[
            instance(template, name=name, position=pos, scale=(width, 2 * radius, 2 * radius))
            for name, pos, radius, width, _, _, _, template in self.wheels])]

    def path_curve(self):
        """The guide curve on the ground ahead of the vehicle; hidden until a level shows it.
        Its frame is turned a quarter about the forward axis so that its local y points to
        the vehicle's right: steering bends the far points along it."""
        front = max(w[1][2] for w in self.wheels) + 1.0
        # Above the road even where a heavy vehicle sinks deeper than the design ride height.
        ground = -max(w[2] for w in self.wheels) + REST_COMPRESSION + 0.2
        middle, end, bend_middle, bend_end = self.guide
        # The far points rise a little (the frame's -x is up), so a body pitched down on its
        # springs does not sink the far end of a long guide into the road.
        points = [node(name, position=(-GUIDE_RISE * z, 0, z)) for name, z in
                  (("Position1", 0), ("Position2", middle), ("Position3", end),
                   ("Pos2Original", middle), ("Pos3Original", end))]
        return node("PathCurve", position=(0, ground, front), rotation=(0, 0, -90),
                    active=False, components=[
                        {"type": "LineRenderer", "width": 0.5, "color": "#69F0AEDD"},
                        {"type": "BezierCurveCar", "lineRenderer": ".",
                         "position1": "./Position1", "position2": "./Position2",
                         "position3": "./Position3", "pos2Original": "./Pos2Original",
                         "pos3Original": "./Pos3Original", "curvelenght3": bend_end,
                         "curvelenght2": bend_middle, "positioncounts": 24,
                         "speed": 20, "smoothtime": 8}],
                    children=points)

    def meshes(self):
        """The OBJ files of the modelled body: content name -> text."""
        return self.model.files()

    def template(self):
        for shape in self.body:
            paint(shape)
        children = [node("Body", children=self.model.nodes() + self.body)]
        children += self.collider_children()
        children += self.wheel_children()
        children += self.extras
        children.append(self.path_curve())
        children.append(instance("vehicles/parts/ObjectiveBanner"))
        children.append(instance("vehicles/parts/AllAudioSources"))
        root = node(self.kind, tag="Player", components=self.components(), children=children)
        return {"objects": [root]}
