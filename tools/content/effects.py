"""Scene effects that levels place: the light aeroplane that crosses the sky over the market
when the tuk-tuk's last passenger is set down, and the clip it flies.

The aeroplane's root stays where the level puts it (ahead of the drop, over the rooftops) and
holds the animator; the clip moves and shows its "Plane" child only for the flight, so before
and after it nothing is seen.
"""

from shapes import AXIS_Z, box, cylinder, document, node, rounded

FLIGHT_SECONDS = 7.0
# (time, position, rotation): from the left over the street's end, banking gently to the right
# while it climbs away.
FLIGHT = [(0.0, (-60, 0, 0), (0, 90, -4)),
          (1.8, (0, 1, 0), (0, 90, 0)),
          (FLIGHT_SECONDS, (150, 18, -12), (0, 96, 6))]


def aeroplane():
    white, red, blue = "#F2F2F0", "#D32F2F", "#2E4A62"
    plane = node("Plane", active=False, children=[
        cylinder("Fuselage", (0, 0, 0), 1.5, 9.0, white, axis=AXIS_Z),
        cylinder("Stripe", (0, 0, 0.4), 1.56, 6.0, red, axis=AXIS_Z),
        box("Cockpit", (0, 0.55, 2.6), (1.1, 0.5, 1.6), blue),
        box("Nose", (0, 0, 4.8), (0.9, 0.9, 0.8), "#B8BCC2"),
        box("Propeller", (0, 0, 5.3), (2.6, 0.18, 0.08), "#1C1C1E"),
        box("Wing", (0, 0.45, 1.0), (12.0, 0.22, 1.8), white),
        box("WingTipL", (-5.9, 0.45, 1.0), (0.25, 0.26, 1.82), red),
        box("WingTipR", (5.9, 0.45, 1.0), (0.25, 0.26, 1.82), red),
        box("Tailplane", (0, 0.3, -4.1), (4.2, 0.16, 1.0), white),
        box("Fin", (0, 1.2, -4.2), (0.16, 1.9, 1.2), red),
    ])
    return document(node("Aeroplane", components=[
        {"type": "Animator", "clips": ["AeroplaneAnimation"]}], children=[plane]))


def aeroplane_clip():
    times = [t for t, _, _ in FLIGHT]
    return {"name": "AeroplaneAnimation", "loop": False, "tracks": [
        {"target": "Plane", "property": "position",
         "keys": [{"time": t, "value": rounded(p)} for t, p, _ in FLIGHT]},
        {"target": "Plane", "property": "rotation",
         "keys": [{"time": t, "value": rounded(r)} for t, _, r in FLIGHT]},
        {"target": "Plane", "property": "active",
         "keys": [{"time": times[0], "value": True}, {"time": times[-1], "value": False}]}]}


ALL = {
    "props/Aeroplane": aeroplane,
    "animation/AeroplaneAnimation": aeroplane_clip,
}
