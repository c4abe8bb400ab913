"""The passenger routes: the tuk-tuk's market street, the taxi's ride across town and the
double-decker's route through two signalled junctions. Each is a town of towns.py with the
route's stops, the passengers waiting at them and an autopilot route that stops at every
stop, waits at red and for the groups crossing the road.

A stop is a volume in the right lane, tagged "PassengerTrigger" and hidden until the route
arms it, with its PassengerPickDropTrigger and the markers it names below it: where each
vehicle kind parks for a boarding, where the vehicle stands for an alighting, where the
alighting passengers appear and the paths they walk away along. Markers and paths are given
relative to the stop.
"""

import places
from par import par_time
from shapes import box, document, instance, node
from towns import LANE_X, Town, bus_shelter, path_node

# m above the ground of a vehicle's origin (its axle height) at rest, where the scripts park it.
REST_HEIGHT = {"tuktuk": 0.25, "taxi": 0.34, "bus": 0.55}
PARKING_X = 3.1  # m: the vehicle pulls in toward the kerb at a stop
STOP_SCENE_SECONDS = {"boarding": 6.5, "dropOnly": 3.5}


def stop_pad():
    """What an armed stop shows: a glowing bay with an arrow over it."""
    return document(node("StopPad", children=[
        box("Bay", (0, 0.03, 0), (4.0, 0.01, 5.0), "#FFC107", emission="#FFB300"),
        box("EdgeN", (0, 0.04, 2.5), (4.0, 0.01, 0.2), "#FFFFFF"),
        box("EdgeS", (0, 0.04, -2.5), (4.0, 0.01, 0.2), "#FFFFFF"),
        instance("props/ArrowMarker", name="Arrow", position=(0, 3.5, 0))]))


def stop(name, z, pick_or_drop, kind, text="", parking=None, vehicle=None, riders=(),
         walks=()):
    """A stop at `z`. `parking` and `vehicle` are z offsets of the boarding spot and of where
    the vehicle stands for an alighting; `riders` the (x, z offset, yaw) where alighting
    passengers appear; `walks` their paths, as lists of (x, z offset) points."""
    y = REST_HEIGHT[kind]
    markers = []
    record = {"type": "PassengerPickDropTrigger", "nextObjectiveText": text,
              "pickOrDrop": pick_or_drop, "vehicleType": kind}
    if parking is not None:
        field = {"tuktuk": "tuktukPos", "taxi": "taxiPos", "bus": "busPos"}[kind]
        markers.append(node("ParkingSpot", position=(PARKING_X - LANE_X, y, parking)))
        record[field] = "./Markers/ParkingSpot"
    if vehicle is not None:
        markers.append(node("VehiclePos", position=(PARKING_X - LANE_X, y, vehicle)))
        record["vehiclePos"] = "./Markers/VehiclePos"
    for i, (x, dz, yaw) in enumerate(riders):
        markers.append(node("Rider%d" % (i + 1), position=(x - LANE_X, 0, dz),
                            rotation=(0, yaw, 0)))
    record["passengersPositions"] = ["./Markers/Rider%d" % (i + 1) for i in range(len(riders))]
    for i, points in enumerate(walks):
        markers.append(path_node("Walk%d" % (i + 1),
                                 [(x - LANE_X, 0, dz) for x, dz in points]))
    record["paths"] = ["./Markers/Walk%d" % (i + 1) for i in range(len(walks))]
    return node(name, tag="PassengerTrigger", active=False, position=(LANE_X, 0, z), components=[
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.5, 0], "size": [4.5, 3.0, 3.0]},
        record], children=[instance("props/StopPad", name="Pad"), node("Markers", children=markers)])


def waiting(template, name, x, z, scale=None, yaw=-90):
    """A passenger standing on the pavement, facing the road."""
    return instance(template, name=name, position=(x, 0, z), rotation=(0, yaw, 0), scale=scale)


def menu_camera(position):
    return node("MenuCamera", position=position, active=False, components=[
        {"type": "LookAtConstraint", "constraintActive": True},
        {"type": "Camera", "fieldOfView": 50, "nearClipPlane": 0.3, "farClipPlane": 700}])


def level(name, vehicle, spawn_y, objective, script, route, town, children):
    root = node(name, components=[
        {"type": "LevelControl", "levelStartingVehicle": vehicle, "startInReverse": "No",
         "giveLookAtTarget": "Yes", "playerSpawnPoint": "./SpawnPoint",
         "objectiveText": objective, "menuCamera": "./MenuCamera", "parTime": par_time(name)},
        script,
        {"type": "SkyLook", "sky": "city"},
        {"type": "AutopilotRoute", "steps": route}],
        children=[node("SpawnPoint", position=(LANE_X, spawn_y, 0)),
                  menu_camera((9, 3.2, 12))] + town.streets() + children)
    return {"objects": [root]}


def at_stop(stop_path, seconds):
    return ["drive_to @%s until MissionCollider.OnEnteredPassengerTrigger timeout 120" % stop_path,
            "wait %s  # the stop's scene" % seconds]


def through_signal(junction, wait_point="WaitPoint", clear=1.5, exit_point=True):
    steps = ["drive_to @%s/%s timeout 120" % (junction, wait_point),
             "wait_field @%s/Signal SignalController.isRed 1 timeout 40  # the cross traffic's turn"
             % junction,
             "wait_field @%s/Signal SignalController.isGreen 1 timeout 40" % junction,
             "wait %s  # what crossed on yellow clears the junction" % clear]
    if exit_point:  # straight across in the lane
        steps.append("drive_to @%s/ExitPoint timeout 60" % junction)
    return steps


# --- the tuk-tuk's market street -----------------------------------------------------------

MARKET_CROSSING_Z = 175.0
MARKET_GATE_Z = 244.0  # m, the arch past the last stop, between two blocks


def market_stall(colour):
    """A stall at the back of the pavement: awning, counter and crates of goods."""
    return document(node("MarketStall", components=[
        {"type": "BoxCollider", "center": [0, 1.1, 0], "size": [2.2, 2.2, 3.2]}],
        children=[box("Counter", (0, 0.5, 0), (1.4, 1.0, 3.0), "#8D6E63"),
                  box("Awning", (-0.3, 2.3, 0), (2.2, 0.08, 3.4), colour,
                      rotation=(0, 0, -8)),
                  box("PostA", (0.6, 1.2, 1.55), (0.08, 2.4, 0.08), "#5D4037"),
                  box("PostB", (0.6, 1.2, -1.55), (0.08, 2.4, 0.08), "#5D4037"),
                  box("Oranges", (-0.2, 1.1, -0.9), (0.8, 0.2, 0.8), "#FB8C00"),
                  box("Greens", (-0.2, 1.1, 0.0), (0.8, 0.2, 0.8), "#7CB342"),
                  box("Tomatoes", (-0.2, 1.1, 0.9), (0.8, 0.2, 0.8), "#E53935")]))


def market_gate(z):
    """The arch over the street at the market's end, its posts behind the stalls' line so the
    walkers on the pavements pass inside them."""
    return node("MarketGate", children=[
        node("PostW", position=(-12.4, 3.4, z), components=[
            {"type": "BoxCollider", "size": [0.6, 6.8, 0.6]}],
            children=[box("Post", (0, 0, 0), (0.6, 6.8, 0.6), "#8D6E63")]),
        node("PostE", position=(12.4, 3.4, z), components=[
            {"type": "BoxCollider", "size": [0.6, 6.8, 0.6]}],
            children=[box("Post", (0, 0, 0), (0.6, 6.8, 0.6), "#8D6E63")]),
        box("Beam", (0, 6.9, z), (25.6, 0.5, 0.6), "#6D4C41"),
        places.sign("Sign", (0, 6.0, z - 0.4), "MARKET", 7.0, 1.3, board="#C62828")])


def hotel_front(z):
    """The hotel's entrance on the right pavement: a canopy out to the kerb on two posts and
    a blade sign high on its front, read up the street."""
    return node("Hotel", children=[
        box("Canopy", (10.6, 3.2, z), (3.2, 0.2, 4.0), "#7B1FA2"),
        box("PostA", (9.2, 1.6, z - 1.8), (0.1, 3.2, 0.1), "#D4AF37"),
        box("PostB", (9.2, 1.6, z + 1.8), (0.1, 3.2, 0.1), "#D4AF37"),
        box("Carpet", (10.8, 0.05, z), (2.6, 0.02, 2.0), "#B71C1C"),
        places.sign("Sign", (9.0, 4.1, z - 2.1), "HOTEL", 3.0, 1.1, board="#4A148C",
                    lettering="#FFD54F")])


def bus_station(z):
    """The bus station at the route's end: its name on a board over the right pavement."""
    return node("BusStation", children=[
        box("Pole", (9.6, 3.0, z), (0.2, 6.0, 0.2), "#37474F"),
        places.sign("Sign", (8.6, 5.6, z), "BUS STATION", 4.6, 0.9, board="#0D47A1")])


def market_street():
    town = Town("MarketStreet", -40, 260, [])
    town.quiet = [(52, 72), (122, 142), (MARKET_CROSSING_Z - 12, MARKET_CROSSING_Z + 12),
                  (217, 237)]
    stalls = []
    for i, z in enumerate(range(20, 250, 14)):
        if abs(z - MARKET_CROSSING_Z) < 12:
            continue
        for side, x, yaw in (("R", 10.6, 0), ("L", -10.6, 180)):
            colour = ("Red", "Blue", "Green")[(i + (side == "L")) % 3]
            stalls.append(instance("props/MarketStall" + colour, name="Stall%s%03d" % (side, z),
                                   position=(x, 0, z), rotation=(0, yaw, 0)))
    crossing = node("Crossing", children=[
        instance("props/TrafficSignal", name="Signal", position=(6.4, 0, MARKET_CROSSING_Z + 4)),
        instance("props/StopLine", name="StopLine", position=(LANE_X, 0, MARKET_CROSSING_Z - 3)),
        node("WaitPoint", position=(LANE_X, 0, MARKET_CROSSING_Z - 7)),
        town.crossing(MARKET_CROSSING_Z)])
    stops = node("Stops", children=[
        stop("Stop1", 60, "dropOnly", "tuktuk", "Pick up the shopper at the fruit stall!",
             vehicle=2, riders=[(5.4, 2, 90)], walks=[[(7.0, 3), (9.2, 6), (9.2, 20)]]),
        stop("Stop2", 130, "pickOnly", "tuktuk", "Take your passenger to the market gate!",
             parking=2),
        stop("Stop3", 225, "dropEnd", "tuktuk", vehicle=2, riders=[(5.4, 2, 90)],
             walks=[[(7.0, 3), (9.2, 7), (9.2, 22)]])])
    passengers = node("Passengers", children=[
        waiting("people/TukTukPassenger", "Shopper", 6.0, 132, scale=0.8)])
    script = {"type": "PassengerPickDropLevel", "vehicleType": "tuktuk",
              "firstTask": "dropPassenger",
              "triggers": ["./Stops/Stop%d" % i for i in (1, 2, 3)],
              "passengers": ["./Passengers/Shopper"]}
    route = (at_stop("Stops/Stop1", STOP_SCENE_SECONDS["dropOnly"]) +
             at_stop("Stops/Stop2", STOP_SCENE_SECONDS["boarding"]) +
             through_signal("Crossing", clear=0.5, exit_point=False) +
             ["drive_to @Stops/Stop3 until MissionCollider.OnEnteredPassengerTrigger timeout 120"])
    # Over the rooftops ahead of the last stop: it crosses the sky as the shopper steps off.
    fly_over = node("FlyOver", components=[
        {"type": "PlayPlaneAnimation", "aeroplane": "./Aeroplane"}],
        children=[instance("props/Aeroplane", name="Aeroplane", position=(0, 6, 320))])
    return level("MarketStreet", "TukTuk", 0.5,
                 "Drop your passenger at the first stop of the market!", script, route, town,
                 [node("Stalls", children=stalls), crossing, stops, passengers,
                  market_gate(MARKET_GATE_Z), town.walkers(2), fly_over])


# --- the taxi across town --------------------------------------------------------------------

def taxi_across_town():
    town = Town("TaxiAcrossTown", -40, 340, [110, 230])
    town.quiet = [(32, 52), (292, 312)]
    stops = node("Stops", children=[
        stop("Stop1", 40, "pickOnly", "taxi", "Take your passenger across town to the hotel!",
             parking=2),
        stop("Stop2", 300, "dropEnd", "taxi", vehicle=2, riders=[(5.3, 2, 90)],
             walks=[[(7.0, 3), (9.5, 5), (13.5, 5)]])])
    passengers = node("Passengers", children=[
        waiting("people/TaxiPassenger", "Rider", 6.2, 42, scale=0.5),
        bus_shelter("Shelter", 42)])
    script = {"type": "PassengerPickDropLevel", "vehicleType": "taxi",
              "firstTask": "pickPassenger", "triggers": ["./Stops/Stop1", "./Stops/Stop2"],
              "passengers": ["./Passengers/Rider"]}
    route = (at_stop("Stops/Stop1", STOP_SCENE_SECONDS["boarding"]) +
             through_signal("Junction1") + through_signal("Junction2") +
             ["drive_to @Stops/Stop2 until MissionCollider.OnEnteredPassengerTrigger timeout 120"])
    return level("TaxiAcrossTown", "Taxi", 0.6,
                 "Pick up your passenger at the shelter on the right!", script, route, town,
                 [town.junction(0, 4, crossing=True), town.junction(1, 4), stops, passengers,
                  hotel_front(306), town.walkers(2)])


# --- the double-decker's route ---------------------------------------------------------------

def double_decker_route():
    """The busiest town: two junctions with two signal heads each, ten cars on each side
    street and thirty people on the pavements."""
    town = Town("DoubleDeckerRoute", -50, 420, [140, 270])
    town.quiet = [(40, 62), (362, 384)]
    stops = node("Stops", children=[
        stop("Stop1", 44, "pickOnly", "bus", "Drive the bus through town to the station!",
             parking=6),
        stop("Stop2", 366, "dropEnd", "bus", vehicle=6,
             riders=[(5.2, 10, 90), (5.4, 7, 90)],
             walks=[[(7.0, 11), (9.5, 14), (13.5, 14)], [(7.0, 7), (9.5, 4), (13.5, 4)]])])
    passengers = node("Passengers", children=[
        waiting("people/BusPassengerA", "RiderA", 6.2, 52),
        waiting("people/BusPassengerB", "RiderB", 6.4, 55.5),
        bus_shelter("Shelter", 54)])
    script = {"type": "PassengerPickDropLevel", "vehicleType": "bus",
              "firstTask": "pickPassenger", "triggers": ["./Stops/Stop1", "./Stops/Stop2"],
              "passengers": ["./Passengers/RiderA", "./Passengers/RiderB"]}
    route = (at_stop("Stops/Stop1", STOP_SCENE_SECONDS["boarding"]) +
             through_signal("Junction1", "BusWaitPoint", clear=2.0) +
             through_signal("Junction2", "BusWaitPoint", clear=2.0) +
             ["drive_to @Stops/Stop2 until MissionCollider.OnEnteredPassengerTrigger timeout 120"])
    return level("DoubleDeckerRoute", "DoubleDecker", 0.9,
                 "Drive to the bus stop and pick up the passengers!", script, route, town,
                 [town.junction(0, 10, crossing=True), town.junction(1, 10), stops, passengers,
                  bus_station(382), town.walkers(3)])


STALL_COLOURS = {"Red": "#C62828", "Blue": "#1565C0", "Green": "#2E7D32"}

ALL = {
    "props/StopPad": stop_pad,
    "levels/MarketStreet": market_street,
    "levels/TaxiAcrossTown": taxi_across_town,
    "levels/DoubleDeckerRoute": double_decker_route,
}
ALL.update({"props/MarketStall" + k: (lambda c=c: market_stall(c))
            for k, c in STALL_COLOURS.items()})
