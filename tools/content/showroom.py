"""The showroom: every player vehicle and the wreck on stands in a row under a city sky, each
stand with a camera spot that frames it from ahead and to its right, for the pictures a person
looks at to judge the models (tests/showroom)."""

import vehicles
from shapes import box, instance, node

SPACING = 36.0  # m between stands along x


def stand(name, template, x, height, length):
    """A vehicle resting at `height` (its axle height) with its camera spot."""
    spot = node("CameraSpot", position=(0.55 * length + 2.4, 0.22 * length + 1.2,
                                        0.95 * length + 2.6))
    return node(name, position=(x, 0, 0), children=[
        instance(template, name="Vehicle", position=(0, height + 0.03, 0)), spot])


def showroom():
    stands = []
    for i, (kind, build) in enumerate(vehicles.ALL.items()):
        v = build()
        height = max(w[2] - w[1][1] for w in v.wheels)
        length = (max(c[1][2] + c[2][2] / 2 for c in v.colliders) -
                  min(c[1][2] - c[2][2] / 2 for c in v.colliders))
        stands.append(stand(kind, "vehicles/" + kind, i * SPACING, height, length))
    stands.append(stand("Wreck", "vehicles/parts/AccidentCar", len(stands) * SPACING, 0.0, 4.4))
    width = len(stands) * SPACING + 60
    floor = instance("props/Ground", name="Floor", position=(width / 2 - 40, 0, 0),
                     scale=(width, 1, 120))
    pad = box("Pad", (width / 2 - 40, 0.005, 0), (width, 0.01, 14), "#9C9A94",
              material="concrete", tiling=[width / 4, 3])
    sun = node("Sun", rotation=(42, -38, 0), components=[
        {"type": "Light", "color": "#FFF1DC", "intensity": 1.05, "shadows": True}])
    camera = node("Camera", components=[
        {"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.3, "farClipPlane": 400}])
    root = node("Showroom", components=[{"type": "SkyLook", "sky": "city"}],
                children=[sun, camera, floor, pad, node("Stands", children=stands)])
    return {"objects": [root]}


ALL = {"render/showroom": showroom}
