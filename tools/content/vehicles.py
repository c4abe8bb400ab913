"""The 21 player vehicles, each recognisable by its shape and colour and tuned like what it is.

Engine torque comes from the pull a kind should have (its acceleration on the flat at low
speed), brake torque from a firm stop, so light cars feel quick and heavy machines slow.
"""

from parts import BLACK, CHROME, GLASS
from shapes import AXIS_X, AXIS_Z, box, cylinder, instance, node, sphere
from vehicle_builder import Vehicle


def torque(mass, accel, radius):
    """N·m on the powered wheels for `accel` m/s² of a vehicle of `mass` kg."""
    return int(round(mass * accel * radius, -1))


def make(kind, mass, top, accel, radius, stopping_drag=5.0, com_y=0.1, **tuning):
    return Vehicle(kind, mass, top, torque(mass, accel, radius), torque(mass, 7.0, radius),
                   stopping_drag, (0, com_y, 0), **tuning)


def headlights(v, z, y, x):
    for side, sx in (("L", -x), ("R", x)):
        v.add(instance("vehicles/parts/Headlight", name="Headlight" + side, position=(sx, y, z)))


def lights(v, front_z, back_z, y, x):
    headlights(v, front_z, y, x)
    for side, sx in (("L", -x), ("R", x)):
        v.add(instance("vehicles/parts/Taillight", name="Taillight" + side,
                       position=(sx, y, back_z), rotation=(0, 180, 0)))


def mirrors(v, x, y, z):
    v.add(instance("vehicles/parts/Mirror", name="MirrorR", position=(x, y, z)))
    v.add(instance("vehicles/parts/Mirror", name="MirrorL", position=(-x, y, z),
                   scale=(-1, 1, 1)))


def sedan(v, paint, length=4.3, width=1.8, cabin=2.2, trim=BLACK):
    half = length / 2
    v.add(box("Lower", (0, 0.27, 0), (width, 0.6, length), paint),
          box("Cabin", (0, 0.84, -0.15), (width - 0.16, 0.54, cabin), GLASS),
          box("Roof", (0, 1.13, -0.15), (width - 0.22, 0.06, cabin - 0.3), paint),
          box("FrontBumper", (0, 0.05, half + 0.03), (width, 0.18, 0.1), trim),
          box("RearBumper", (0, 0.05, -half - 0.03), (width, 0.18, 0.1), trim),
          box("Grille", (0, 0.3, half + 0.01), (0.8, 0.16, 0.02), trim))
    lights(v, half + 0.02, -half - 0.02, 0.36, width / 2 - 0.28)
    mirrors(v, width / 2, 0.68, 0.75)
    v.collider("Chassis", (0, 0.45, 0), (width, 1.0, length))
    v.axle("Front", 1.35, width / 2 - 0.04, 0.34, 0.24, steer=True)
    v.axle("Rear", -1.35, width / 2 - 0.04, 0.34, 0.24, power=True, handbrake=True)


def seated(name, position, active=True):
    return instance("vehicles/parts/Figure", name=name, position=position, active=active)


def marker(name, position):
    return node(name, position=position)


# --- cars ----------------------------------------------------------------------------------

def car():
    v = make("Car", 1200, 120, 3.6, 0.34, high_speed_steer_angle=10)
    sedan(v, "#2D6CDF")
    return v


def police_car():
    v = make("PoliceCar", 1400, 140, 4.0, 0.34, high_speed_steer_angle=9)
    sedan(v, "#F4F4F4", length=4.6, width=1.85, cabin=2.3)
    v.add(box("DoorPanelL", (-0.93, 0.3, -0.1), (0.02, 0.42, 2.0), "#111111"),
          box("DoorPanelR", (0.93, 0.3, -0.1), (0.02, 0.42, 2.0), "#111111"),
          box("Hood", (0, 0.58, 1.65), (1.7, 0.02, 1.1), "#111111"),
          instance("vehicles/parts/LightBar", name="LightBar", position=(0, 1.2, -0.1)))
    return v


def taxi():
    v = make("Taxi", 1250, 115, 3.4, 0.34)
    sedan(v, "#FFC61A", length=4.4)
    v.add(box("CheckerL", (-0.91, 0.42, -0.1), (0.02, 0.12, 2.6), "#111111"),
          box("CheckerR", (0.91, 0.42, -0.1), (0.02, 0.12, 2.6), "#111111"),
          box("RoofSign", (0, 1.28, -0.1), (0.62, 0.22, 0.26), "#FFF3B0", emission="#FFE680"),
          box("RoofSignBase", (0, 1.17, -0.1), (0.7, 0.04, 0.3), "#111111"))
    v.extra(seated("TaxiDriver", (-0.4, 0.15, 0.25)), "taxiDriver")
    v.extra(seated("TaxiPassenger", (0.4, 0.15, -0.75), active=False), "taxiPassenger")
    v.extra(marker("TaxiPassengerSittingPos1", (0.4, 0.15, -0.75)), "taxiPassengerSittingPos1")
    v.extra(marker("TaxiPassengerStandingPos1", (1.7, -0.25, -0.75)), "taxiPassengerStandingPos1")
    return v


def jeep():
    v = make("Jeep", 1700, 105, 3.0, 0.42, com_y=0.15, grip=2.3)
    olive, dark = "#5B6B2F", "#2E3318"
    v.add(box("Lower", (0, 0.42, 0), (1.85, 0.7, 3.9), olive),
          box("Hood", (0, 0.8, 1.25), (1.7, 0.08, 1.3), olive),
          box("Windshield", (0, 1.12, 0.55), (1.75, 0.6, 0.06), GLASS),
          box("RollBarL", (-0.82, 1.2, -0.9), (0.08, 0.9, 0.08), dark),
          box("RollBarR", (0.82, 1.2, -0.9), (0.08, 0.9, 0.08), dark),
          box("RollBarTop", (0, 1.63, -0.9), (1.72, 0.08, 0.08), dark),
          box("SeatF", (0, 0.9, 0.0), (1.5, 0.35, 0.5), dark),
          box("SeatR", (0, 0.9, -1.1), (1.5, 0.35, 0.5), dark),
          box("Grille", (0, 0.55, 1.96), (1.1, 0.4, 0.04), dark),
          box("Bumper", (0, 0.1, 2.0), (1.95, 0.16, 0.14), BLACK),
          instance("vehicles/parts/Wheel", name="SpareWheel", position=(0, 0.75, -2.12),
                   rotation=(0, 90, 0), scale=(0.3, 0.8, 0.8)))
    lights(v, 1.97, -1.97, 0.6, 0.65)
    mirrors(v, 0.92, 0.95, 0.5)
    v.collider("Chassis", (0, 0.55, 0), (1.85, 0.95, 3.9))
    v.axle("Front", 1.25, 0.82, 0.42, 0.32, steer=True, power=True)
    v.axle("Rear", -1.25, 0.82, 0.42, 0.32, power=True, handbrake=True)
    return v


def hilux_suv():
    v = make("HiluxSuv", 2000, 115, 3.0, 0.4, com_y=0.15)
    paint = "#C9CCD1"
    v.add(box("Lower", (0, 0.45, 0), (1.85, 0.65, 5.3), paint),
          box("Cab", (0, 1.05, 0.7), (1.8, 0.62, 2.0), GLASS),
          box("Roof", (0, 1.38, 0.7), (1.72, 0.06, 1.8), paint),
          box("BedFloor", (0, 0.8, -1.55), (1.7, 0.04, 2.1), "#3A3A3A"),
          box("BedSideL", (-0.9, 0.98, -1.55), (0.06, 0.36, 2.2), paint),
          box("BedSideR", (0.9, 0.98, -1.55), (0.06, 0.36, 2.2), paint),
          box("Tailgate", (0, 0.98, -2.62), (1.8, 0.36, 0.06), paint),
          box("Grille", (0, 0.55, 2.66), (1.2, 0.3, 0.02), BLACK),
          box("Bumper", (0, 0.15, 2.68), (1.9, 0.18, 0.1), CHROME))
    lights(v, 2.66, -2.66, 0.62, 0.68)
    mirrors(v, 0.92, 0.98, 1.45)
    v.collider("Chassis", (0, 0.55, 0), (1.85, 0.9, 5.3))
    v.axle("Front", 1.6, 0.8, 0.4, 0.28, steer=True)
    v.axle("Rear", -1.5, 0.8, 0.4, 0.28, power=True, handbrake=True)
    return v


def ambulance():
    v = make("Ambulance", 2600, 110, 2.8, 0.38, com_y=0.3)
    white, red = "#F7F7F7", "#D32F2F"
    v.add(box("Box", (0, 1.1, -0.55), (2.1, 2.1, 4.0), white),
          box("Cab", (0, 0.85, 2.05), (2.0, 1.6, 1.2), white),
          box("Windshield", (0, 1.3, 2.66), (1.8, 0.55, 0.02), GLASS),
          box("Stripe", (0, 0.95, -0.55), (2.12, 0.22, 4.02), red),
          box("CrossL1", (-1.06, 1.5, -0.8), (0.02, 0.7, 0.22), red),
          box("CrossL2", (-1.06, 1.5, -0.8), (0.02, 0.22, 0.7), red),
          box("CrossR1", (1.06, 1.5, -0.8), (0.02, 0.7, 0.22), red),
          box("CrossR2", (1.06, 1.5, -0.8), (0.02, 0.22, 0.7), red),
          box("RearDoors", (0, 1.1, -2.56), (1.9, 1.9, 0.02), "#E6E6E6"),
          instance("vehicles/parts/LightBar", name="LightBar", position=(0, 2.2, 1.2)))
    lights(v, 2.66, -2.57, 0.45, 0.75)
    mirrors(v, 1.0, 1.2, 2.2)
    v.collider("Chassis", (0, 1.1, 0.05), (2.1, 2.1, 5.2))
    v.axle("Front", 1.75, 0.86, 0.38, 0.26, steer=True)
    v.axle("Rear", -1.6, 0.86, 0.38, 0.26, power=True, handbrake=True)
    return v


def tuk_tuk():
    v = make("TukTuk", 350, 50, 2.2, 0.25, stopping_drag=4.0, com_y=0.2, steer_angle=40,
             high_speed_steer_angle=18, angular_drag=0.8)
    green, yellow = "#1B8A3A", "#FFD23F"
    v.add(box("Floor", (0, 0.2, 0), (1.3, 0.15, 2.4), green),
          box("Cowl", (0, 0.55, 0.95), (0.7, 0.7, 0.5), green),
          box("Windscreen", (0, 1.15, 0.85), (1.1, 0.5, 0.04), GLASS),
          box("Bench", (0, 0.45, -0.6), (1.2, 0.3, 0.6), yellow),
          box("BackPanel", (0, 0.9, -1.15), (1.3, 1.0, 0.08), green),
          box("Canopy", (0, 1.6, -0.1), (1.4, 0.08, 2.1), "#151515"),
          box("PostFL", (-0.62, 1.0, 0.8), (0.05, 1.2, 0.05), "#151515"),
          box("PostFR", (0.62, 1.0, 0.8), (0.05, 1.2, 0.05), "#151515"),
          box("PostRL", (-0.62, 1.0, -1.1), (0.05, 1.2, 0.05), "#151515"),
          box("PostRR", (0.62, 1.0, -1.1), (0.05, 1.2, 0.05), "#151515"),
          box("Handlebar", (0, 0.95, 0.65), (0.6, 0.04, 0.04), CHROME))
    v.add(instance("vehicles/parts/Headlight", name="Headlight", position=(0, 0.75, 1.21)))
    v.collider("Chassis", (0, 0.75, 0), (1.3, 1.3, 2.4))
    v.wheel("Front", (0, 0, 1.0), 0.25, 0.14, steer=True)
    v.wheel("RearL", (-0.6, 0, -0.6), 0.25, 0.16, power=True, handbrake=True)
    v.wheel("RearR", (0.6, 0, -0.6), 0.25, 0.16, power=True, handbrake=True)
    v.extra(seated("TukTukDriver", (0, 0.25, 0.3)), "tuktukDriver")
    v.extra(seated("TukTukPassenger", (0.25, 0.55, -0.6), active=False), "tuktukPassenger")
    v.extra(marker("TukTukPassengerSittingPos1", (0.25, 0.55, -0.6)), "tuktukPassengerSittingPos1")
    v.extra(marker("TukTukPassengerStandingPos1", (1.3, -0.16, -0.6)),
            "tuktukPassengerStandingPos1")
    v.extra(instance("vehicles/parts/ExhaustSmoke", name="TukTukSmoke",
                     position=(0.45, 0.15, -1.3)), "tuktukSmoke")
    return v


# --- buses and trucks ----------------------------------------------------------------------

def double_decker():
    v = make("DoubleDecker", 12000, 60, 1.3, 0.55, stopping_drag=6.0, com_y=0.55,
             steer_angle=38, high_speed_steer_angle=18, steer_speed=120, angular_drag=1.0)
    red, cream = "#C8102E", "#F3E9D2"
    v.add(box("LowerDeck", (0, 1.0, 0), (2.55, 1.9, 11.0), red),
          box("UpperDeck", (0, 3.0, 0), (2.55, 1.9, 11.0), red),
          box("Band", (0, 2.0, 0), (2.57, 0.14, 11.02), cream),
          box("Roof", (0, 3.97, 0), (2.45, 0.06, 10.9), "#B00C24"),
          box("WindowsLowL", (-1.28, 1.45, -0.3), (0.02, 0.75, 9.6), GLASS),
          box("WindowsLowR", (1.28, 1.45, -0.3), (0.02, 0.75, 9.6), GLASS),
          box("WindowsUpL", (-1.28, 3.15, 0), (0.02, 0.75, 10.4), GLASS),
          box("WindowsUpR", (1.28, 3.15, 0), (0.02, 0.75, 10.4), GLASS),
          box("WindscreenLow", (0, 1.35, 5.51), (2.3, 1.1, 0.02), GLASS),
          box("WindscreenUp", (0, 3.15, 5.51), (2.3, 0.75, 0.02), GLASS),
          box("Destination", (0, 2.3, 5.52), (1.6, 0.26, 0.02), "#101010", emission="#FFB000"),
          box("Door", (1.28, 1.0, 4.3), (0.03, 1.8, 1.1), "#8A0A1E"))
    lights(v, 5.51, -5.51, 0.45, 1.0)
    mirrors(v, 1.28, 1.9, 5.3)
    v.collider("Chassis", (0, 2.0, 0), (2.55, 3.9, 11.0))
    v.axle("Front", 3.6, 1.12, 0.55, 0.32, steer=True)
    v.axle("Rear", -2.6, 1.1, 0.55, 0.4, power=True, handbrake=True)
    v.extra(seated("BusDriver", (-0.7, 0.4, 4.6)), "busDriver")
    v.extra(seated("BusPassenger", (0.6, 0.4, 1.0), active=False), "busPassenger")
    seats = [(x, 0.4, z) for z in (2.0, 0.5, -1.0, -2.5) for x in (-0.6, 0.6)]
    positions = node("BusPassengerSittingPositions", children=[
        marker("Seat%d" % (i + 1), p) for i, p in enumerate(seats)])
    v.extra(positions)
    v.field("busPassengerSittingPos1", "./BusPassengerSittingPositions/Seat1")
    v.field("busPassengerSittingPositions",
            ["./BusPassengerSittingPositions/Seat%d" % (i + 1) for i in range(len(seats))])
    return v


def cab(v, paint, z, width=2.4, height=2.0, length=1.7, floor=0.45):
    """A truck cab over the front axle, its front face at z + length / 2."""
    front = z + length / 2
    v.add(box("Cab", (0, floor + height / 2, z), (width, height, length), paint),
          box("Windshield", (0, floor + height * 0.68, front + 0.01),
              (width - 0.2, height * 0.4, 0.02), GLASS),
          box("Grille", (0, floor + 0.4, front + 0.01), (width * 0.6, 0.5, 0.02), BLACK),
          box("Bumper", (0, floor - 0.05, front + 0.06), (width + 0.05, 0.25, 0.12), "#555555"))
    headlights(v, front + 0.02, floor + 0.25, width / 2 - 0.3)
    mirrors(v, width / 2, floor + height * 0.6, front - 0.2)
    v.collider("Cab", (0, floor + height / 2, z), (width, height, length))


def rear_lights(v, z, y, x):
    for side, sx in (("L", -x), ("R", x)):
        v.add(instance("vehicles/parts/Taillight", name="RearLight" + side,
                       position=(sx, y, z), rotation=(0, 180, 0)))


def truck():
    v = make("Truck", 5000, 90, 1.8, 0.5, com_y=0.4, steer_angle=38, high_speed_steer_angle=14)
    cab(v, "#E8731A", 2.6, width=2.3, length=1.6)
    v.add(box("Frame", (0, 0.3, 0), (1.2, 0.3, 6.6), "#333333"),
          box("CargoBox", (0, 1.8, -0.7), (2.4, 2.7, 4.8), "#F2F2F2"),
          box("CargoStripe", (0, 1.0, -0.7), (2.42, 0.2, 4.82), "#E8731A"))
    rear_lights(v, -3.11, 0.55, 0.9)
    v.collider("Cargo", (0, 1.8, -0.7), (2.4, 2.7, 4.8))
    v.axle("Front", 2.3, 1.0, 0.5, 0.3, steer=True)
    v.axle("Rear", -1.8, 1.0, 0.5, 0.4, power=True, handbrake=True)
    return v


def truck_container():
    v = make("TruckContainer", 7000, 85, 1.6, 0.5, com_y=0.45, steer_angle=36,
             high_speed_steer_angle=13)
    cab(v, "#2E7D32", 3.1, width=2.4, length=1.7)
    v.add(box("Frame", (0, 0.3, -0.4), (1.2, 0.3, 7.4), "#333333"),
          box("Deck", (0, 0.55, -1.0), (2.45, 0.2, 6.2), "#4A4A4A"))
    v.extra(node("Container", position=(0, 1.95, -1.0), children=[
        box("Shell", (0, 0, 0), (2.44, 2.6, 6.0), "#B3261E"),
        box("RibL", (-1.23, 0, 0), (0.02, 2.4, 5.8), "#8E1D17"),
        box("RibR", (1.23, 0, 0), (0.02, 2.4, 5.8), "#8E1D17"),
        box("Doors", (0, 0, -3.01), (2.3, 2.5, 0.02), "#8E1D17"),
    ]), "container")
    rear_lights(v, -4.11, 0.55, 0.9)
    v.collider("Load", (0, 1.95, -1.0), (2.44, 2.6, 6.0))
    v.axle("Front", 2.8, 1.0, 0.5, 0.3, steer=True)
    v.axle("Rear", -2.8, 1.0, 0.5, 0.4, power=True, handbrake=True)
    return v


def semi(v, cab_paint):
    """A tractor unit at the front and a trailer behind it on one frame, 13.5 m long."""
    cab(v, cab_paint, 4.7, width=2.5, height=2.4, length=1.9)
    v.add(box("Frame", (0, 0.35, -0.7), (1.2, 0.3, 12.6), "#333333"),
          box("FifthWheel", (0, 0.6, 2.6), (1.0, 0.2, 1.2), "#202020"))
    rear_lights(v, -6.76, 0.7, 1.0)
    v.axle("Front", 4.7, 1.05, 0.52, 0.3, steer=True)
    v.axle("Drive", 2.6, 1.05, 0.52, 0.4, power=True)
    v.axle("TrailerA", -4.9, 1.05, 0.52, 0.4, handbrake=True)
    v.axle("TrailerB", -6.0, 1.05, 0.52, 0.4, handbrake=True)


def container_truck():
    v = make("ContainerTruck", 15000, 80, 1.3, 0.52, stopping_drag=6.0, com_y=0.6,
             steer_angle=38, high_speed_steer_angle=14, steer_speed=120)
    semi(v, "#1F5FAF")
    v.add(box("Trailer", (0, 0.85, -1.7), (2.5, 0.3, 10.1), "#5A5A5A"))
    v.extra(node("Container", position=(0, 2.3, -1.7), children=[
        box("Shell", (0, 0, 0), (2.44, 2.6, 9.6), "#C0611F"),
        box("RibL", (-1.23, 0, 0), (0.02, 2.4, 9.4), "#9A4A15"),
        box("RibR", (1.23, 0, 0), (0.02, 2.4, 9.4), "#9A4A15"),
    ]), "container")
    v.collider("Load", (0, 1.8, -1.7), (2.5, 3.2, 10.1))
    return v


def car_trailer_truck():
    v = make("CarTrailerTruck", 14000, 80, 1.3, 0.52, stopping_drag=6.0, com_y=0.6,
             steer_angle=38, high_speed_steer_angle=14, steer_speed=120)
    semi(v, "#ECECEC")
    v.add(box("CabStripe", (0, 1.2, 4.7), (2.52, 0.2, 1.92), "#C62828"),
          box("LowerDeck", (0, 0.9, -1.7), (2.5, 0.12, 10.1), "#6D6D6D"),
          box("UpperDeck", (0, 2.5, -1.7), (2.5, 0.12, 10.1), "#6D6D6D"))
    for i, z in enumerate((-5.6, -3.0, -0.4, 2.2)):
        v.add(box("PostL%d" % i, (-1.2, 1.7, z), (0.1, 1.6, 0.1), "#8A8A8A"),
              box("PostR%d" % i, (1.2, 1.7, z), (0.1, 1.6, 0.1), "#8A8A8A"))
    for i, (y, z, paint) in enumerate(((1.3, -4.3, "#1E88E5"), (1.3, 0.6, "#43A047"),
                                       (2.9, -4.3, "#FDD835"), (2.9, 0.6, "#8E24AA"))):
        v.add(box("LoadCar%d" % i, (0, y, z), (1.7, 0.7, 4.0), paint),
              box("LoadCarCabin%d" % i, (0, y + 0.5, z - 0.2), (1.5, 0.35, 2.0), GLASS))
    v.collider("Load", (0, 2.0, -1.7), (2.5, 2.5, 10.1))
    return v


def dump_truck():
    v = make("DumpTruck", 9000, 70, 1.4, 0.6, stopping_drag=6.0, com_y=0.5, steer_angle=36,
             high_speed_steer_angle=14)
    cab(v, "#F2B705", 2.7, width=2.5, height=2.0, length=1.6, floor=0.55)
    v.add(box("Frame", (0, 0.35, -0.3), (1.3, 0.35, 7.0), "#333333"),
          box("BedFloor", (0, 0.95, -1.1), (2.5, 0.2, 4.6), "#6B6B6B"),
          box("BedSideL", (-1.22, 1.6, -1.1), (0.08, 1.3, 4.6), "#7A7A7A"),
          box("BedSideR", (1.22, 1.6, -1.1), (0.08, 1.3, 4.6), "#7A7A7A"),
          box("BedFront", (0, 1.8, 1.2), (2.5, 1.7, 0.1), "#7A7A7A"),
          box("BedTail", (0, 1.6, -3.38), (2.5, 1.3, 0.08), "#7A7A7A"),
          box("CabGuard", (0, 2.7, 1.8), (2.4, 0.1, 1.3), "#7A7A7A"))
    rear_lights(v, -3.5, 0.6, 1.0)
    v.collider("Bed", (0, 1.45, -1.1), (2.5, 1.8, 4.6))
    v.axle("Front", 2.7, 1.02, 0.6, 0.36, steer=True)
    v.axle("RearA", -1.3, 1.02, 0.6, 0.45, power=True, handbrake=True)
    v.axle("RearB", -2.6, 1.02, 0.6, 0.45, power=True, handbrake=True)
    return v


def oil_tanker():
    v = make("OilTanker", 9000, 80, 1.4, 0.52, stopping_drag=6.0, com_y=0.55, steer_angle=36,
             high_speed_steer_angle=14)
    cab(v, "#B71C1C", 3.3, width=2.4, height=2.0, length=1.7)
    v.add(box("Frame", (0, 0.35, -0.6), (1.2, 0.3, 7.8), "#333333"),
          box("Cradle", (0, 0.75, -1.2), (1.6, 0.4, 5.6), "#2A2A2A"))
    v.extra(node("OilTank", position=(0, 2.05, -1.2), children=[
        cylinder("Tank", (0, 0, 0), 2.3, 6.0, CHROME, AXIS_Z),
        sphere("CapFront", (0, 0, 3.0), (2.3, 2.3, 0.5), CHROME),
        sphere("CapBack", (0, 0, -3.0), (2.3, 2.3, 0.5), CHROME),
        box("Band", (0, 0, 0), (2.34, 0.3, 0.3), "#B71C1C"),
        box("Walkway", (0, 1.18, 0), (0.5, 0.06, 5.6), "#555555"),
        cylinder("Hatch", (0, 1.2, 1.5), 0.5, 0.12, "#777777"),
    ]), "oiltanker")
    rear_lights(v, -4.5, 0.55, 0.9)
    v.collider("Tank", (0, 2.05, -1.2), (2.3, 2.3, 6.5))
    v.axle("Front", 3.0, 1.0, 0.52, 0.3, steer=True)
    v.axle("RearA", -2.2, 1.0, 0.52, 0.4, power=True, handbrake=True)
    v.axle("RearB", -3.4, 1.0, 0.52, 0.4, power=True, handbrake=True)
    return v


def tow_truck():
    v = make("TowTruck", 4500, 95, 2.0, 0.46, com_y=0.35, steer_angle=38,
             high_speed_steer_angle=14)
    cab(v, "#F28C28", 2.2, width=2.3, height=1.9, length=1.7)
    v.add(box("Frame", (0, 0.3, -0.6), (1.2, 0.3, 6.0), "#333333"),
          box("Deck", (0, 0.75, -1.6), (2.3, 0.2, 3.6), "#3F3F3F"),
          box("Toolbox", (0, 1.2, 1.0), (2.3, 0.7, 0.6), "#555555"),
          instance("vehicles/parts/Beacon", name="Beacon", position=(0, 2.37, 2.2)))
    # The tow rig (boom, shaft, jaw, aiming ray) and its controller are a part of their own.
    v.extra(instance("vehicles/parts/TowRig", name="TowRig"))
    rear_lights(v, -3.45, 0.55, 0.9)
    v.collider("Deck", (0, 0.95, -1.6), (2.3, 0.6, 3.6))
    v.axle("Front", 2.2, 0.98, 0.46, 0.3, steer=True)
    v.axle("Rear", -1.6, 0.98, 0.46, 0.38, power=True, handbrake=True)
    return v


def fire_truck():
    v = make("FireTruck", 11000, 90, 1.5, 0.55, stopping_drag=6.0, com_y=0.5, steer_angle=36,
             high_speed_steer_angle=14)
    red, white = "#C62828", "#F5F5F5"
    cab(v, red, 3.0, width=2.5, height=2.2, length=1.8, floor=0.4)
    v.add(box("Body", (0, 1.5, -0.9), (2.5, 2.3, 5.8), red),
          box("Stripe", (0, 1.0, -0.9), (2.52, 0.18, 5.82), white),
          box("Lockers", (0, 1.6, -0.9), (2.53, 1.2, 5.0), "#B71C1C"),
          cylinder("HoseReel", (0, 1.2, -3.85), 0.8, 1.6, "#E0E0E0", AXIS_X),
          cylinder("Turntable", (0, 2.75, -2.6), 1.0, 0.2, "#9E9E9E"),
          instance("vehicles/parts/LightBar", name="LightBar", position=(0, 2.66, 3.1)))
    ladder = [box("RailL", (-0.35, 0, 0), (0.08, 0.1, 6.2), "#E0E0E0"),
              box("RailR", (0.35, 0, 0), (0.08, 0.1, 6.2), "#E0E0E0")]
    ladder += [box("Rung%d" % i, (0, 0, -2.9 + i * 0.5), (0.7, 0.05, 0.05), "#E0E0E0")
               for i in range(12)]
    v.extra(node("Ladder", position=(0, 2.95, -0.2), rotation=(-3, 0, 0), children=ladder))
    # The water jet's own sound; the fire-truck level loads the shower clip into it.
    v.extra(node("WaterAudioSource", position=(0, 1.2, -3.8), components=[
        {"type": "AudioSource", "loop": True}]), "specificAudioSource")
    rear_lights(v, -3.81, 0.6, 1.0)
    v.collider("Body", (0, 1.5, -0.9), (2.5, 2.3, 5.8))
    v.axle("Front", 3.0, 1.02, 0.55, 0.32, steer=True)
    v.axle("RearA", -1.6, 1.02, 0.55, 0.4, power=True, handbrake=True)
    v.axle("RearB", -2.8, 1.02, 0.55, 0.4, power=True, handbrake=True)
    return v


# --- machines ------------------------------------------------------------------------------

def bulldozer():
    v = make("Bulldozer", 15000, 18, 1.2, 0.45, stopping_drag=6.0, com_y=0.4, steer_angle=30,
             high_speed_steer_angle=25, steer_speed=90, angular_drag=1.5, grip=2.5)
    yellow, dark = "#F2B705", "#2B2B2B"
    v.add(box("TrackL", (-1.2, 0.05, 0), (0.64, 0.86, 4.0), dark),
          box("TrackR", (1.2, 0.05, 0), (0.64, 0.86, 4.0), dark),
          box("Engine", (0, 1.05, -0.3), (1.8, 1.2, 3.0), yellow),
          box("Cab", (0, 2.2, -0.9), (1.6, 1.1, 1.5), GLASS),
          box("CabRoof", (0, 2.8, -0.9), (1.7, 0.1, 1.6), yellow),
          cylinder("Exhaust", (0.6, 2.2, 0.7), 0.14, 1.0, dark),
          box("Blade", (0, 0.35, 2.55), (3.4, 1.25, 0.25), "#D89B00"),
          box("BladeEdge", (0, -0.22, 2.65), (3.4, 0.1, 0.2), "#5A5A5A"),
          box("ArmL", (-1.0, 0.55, 1.75), (0.16, 0.22, 1.5), yellow),
          box("ArmR", (1.0, 0.55, 1.75), (0.16, 0.22, 1.5), yellow),
          box("Ripper", (0, 0.2, -2.2), (0.2, 0.9, 0.2), dark))
    lights(v, 1.21, -1.81, 1.4, 0.6)
    v.collider("Chassis", (0, 0.9, 0), (3.0, 1.6, 4.0))
    v.collider("Blade", (0, 0.35, 2.55), (3.4, 1.25, 0.25))
    v.axle("Front", 1.4, 1.2, 0.45, 0.6, steer=True, power=True)
    v.axle("Middle", 0.0, 1.2, 0.45, 0.6, power=True)
    v.axle("Rear", -1.4, 1.2, 0.45, 0.6, power=True, handbrake=True)
    return v


def road_roller():
    v = make("RoadRoller", 10000, 15, 1.0, 0.75, stopping_drag=6.0, com_y=0.4, steer_angle=30,
             high_speed_steer_angle=25, steer_speed=90, angular_drag=1.5)
    yellow, dark = "#F2B705", "#2B2B2B"
    v.add(box("Frame", (0, 0.75, 0), (1.5, 0.8, 2.4), yellow),
          box("FrontFork", (0, 0.9, 1.55), (2.3, 0.3, 0.4), yellow),
          box("RearFork", (0, 0.9, -1.55), (2.3, 0.3, 0.4), yellow),
          box("Engine", (0, 1.4, -0.6), (1.5, 0.6, 1.4), yellow),
          box("Seat", (0, 1.55, 0.4), (0.6, 0.3, 0.5), dark),
          box("Roof", (0, 2.55, 0.1), (1.8, 0.08, 1.8), yellow),
          box("PostFL", (-0.8, 1.95, 0.9), (0.06, 1.2, 0.06), dark),
          box("PostFR", (0.8, 1.95, 0.9), (0.06, 1.2, 0.06), dark),
          box("PostRL", (-0.8, 1.95, -0.7), (0.06, 1.2, 0.06), dark),
          box("PostRR", (0.8, 1.95, -0.7), (0.06, 1.2, 0.06), dark),
          instance("vehicles/parts/Beacon", name="Beacon", position=(0, 2.6, 0.1)))
    v.collider("Chassis", (0, 1.1, 0), (1.6, 1.5, 2.6))
    for prefix, z, steer, power in (("Front", 1.55, True, False), ("Rear", -1.55, False, True)):
        for side, x in (("L", -0.5), ("R", 0.5)):
            v.wheel(prefix + "Drum" + side, (x, 0, z), 0.75, 1.0, steer=steer, power=power,
                    handbrake=power, template="vehicles/parts/RollerDrum")
    return v


def fork_lifter():
    v = make("ForkLifter", 3000, 18, 1.6, 0.32, stopping_drag=6.0, com_y=0.0, steer_angle=55,
             high_speed_steer_angle=35, steer_speed=160, rear_steering=True, angular_drag=1.0)
    orange, dark, grey = "#F57C00", "#2B2B2B", "#6E6E6E"
    v.add(box("Body", (0, 0.5, -0.2), (1.2, 0.8, 2.0), orange),
          box("Counterweight", (0, 0.7, -1.35), (1.2, 0.9, 0.5), dark),
          box("Seat", (0, 1.05, -0.45), (0.5, 0.35, 0.45), dark),
          box("GuardRoof", (0, 2.15, -0.3), (1.1, 0.06, 1.3), dark),
          box("GuardFL", (-0.52, 1.5, 0.3), (0.06, 1.3, 0.06), dark),
          box("GuardFR", (0.52, 1.5, 0.3), (0.06, 1.3, 0.06), dark),
          box("GuardRL", (-0.52, 1.5, -0.9), (0.06, 1.3, 0.06), dark),
          box("GuardRR", (0.52, 1.5, -0.9), (0.06, 1.3, 0.06), dark),
          box("Steering", (0, 1.35, 0.05), (0.3, 0.04, 0.3), dark))
    v.extra(node("Mast", position=(0, 0, 1.0), children=[
        box("RailL", (-0.35, 1.3, 0), (0.1, 2.9, 0.12), grey),
        box("RailR", (0.35, 1.3, 0), (0.1, 2.9, 0.12), grey),
        box("Crossbar", (0, 2.7, 0), (0.8, 0.1, 0.12), grey),
        node("Carriage", position=(0, 0.1, 0.12), children=[
            box("Plate", (0, 0.3, 0), (0.95, 0.55, 0.06), dark),
            box("ForkL", (-0.25, -0.03, 0.55), (0.12, 0.05, 1.1), grey),
            box("ForkR", (0.25, -0.03, 0.55), (0.12, 0.05, 1.1), grey),
        ]),
    ]))
    v.collider("Chassis", (0, 0.7, -0.3), (1.2, 1.2, 2.4))
    v.axle("Front", 0.7, 0.5, 0.32, 0.24, power=True)
    v.axle("Rear", -0.9, 0.52, 0.26, 0.18, steer=True, handbrake=True)
    for name in ("RearL", "RearR"):
        idx = [w[0] for w in v.wheels].index(name)
        wname, pos, *rest = v.wheels[idx]
        v.wheels[idx] = (wname, (pos[0], -0.06, pos[2]), *rest)
    return v


def mobile_crane():
    v = make("MobileCrane", 24000, 55, 1.1, 0.6, stopping_drag=6.0, com_y=0.5, steer_angle=34,
             high_speed_steer_angle=12, steer_speed=100, angular_drag=1.2)
    yellow, red, dark = "#F9A825", "#C62828", "#2B2B2B"
    v.add(box("Carrier", (0, 0.75, 0), (2.6, 0.8, 10.0), yellow),
          box("Cab", (-0.75, 1.75, 4.2), (1.0, 1.4, 1.4), yellow),
          box("CabGlass", (-0.75, 1.95, 4.91), (0.9, 0.7, 0.02), GLASS),
          box("OutriggerF", (0, 0.6, 3.0), (3.2, 0.3, 0.4), red),
          box("OutriggerR", (0, 0.6, -4.3), (3.2, 0.3, 0.4), red),
          cylinder("Turntable", (0, 1.4, -2.0), 2.2, 0.4, dark),
          box("Superstructure", (0, 2.05, -2.3), (2.2, 1.0, 2.6), yellow),
          box("OperatorCab", (1.05, 2.2, -1.4), (0.8, 1.2, 1.2), GLASS),
          box("Counterweight", (0, 2.0, -3.8), (2.3, 1.0, 0.7), dark))
    v.extra(node("Boom", position=(0, 2.6, -2.4), rotation=(-8, 0, 0), children=[
        box("Base", (0, 0, 2.0), (0.75, 0.75, 4.0), red),
        box("Mid", (0, 0, 5.5), (0.6, 0.6, 3.2), yellow),
        box("Tip", (0, 0, 7.6), (0.45, 0.45, 1.4), yellow),
        node("HookBlock", position=(0, 0, 8.2), rotation=(8, 0, 0), children=[
            box("Cable", (0, -0.6, 0), (0.04, 1.2, 0.04), "#222222"),
            box("Block", (0, -1.3, 0), (0.35, 0.3, 0.2), dark),
        ]),
    ]))
    lights(v, 5.01, -5.01, 0.75, 1.0)
    v.collider("Chassis", (0, 1.2, 0), (2.6, 1.7, 10.0))
    v.axle("Front", 3.4, 1.05, 0.6, 0.42, steer=True)
    v.axle("RearA", -1.4, 1.05, 0.6, 0.42, power=True, handbrake=True)
    v.axle("RearB", -2.9, 1.05, 0.6, 0.42, power=True, handbrake=True)
    return v


def plane():
    v = make("Plane", 1100, 70, 2.6, 0.33, com_y=0.9, steer_angle=30,
             high_speed_steer_angle=10, angular_drag=1.0)
    white, blue, dark = "#F5F7FA", "#1565C0", "#263238"
    v.add(cylinder("Fuselage", (0, 1.3, 0), 1.4, 7.0, white, AXIS_Z),
          sphere("Nose", (0, 1.3, 3.5), (1.4, 1.4, 1.2), white),
          sphere("Tail", (0, 1.45, -3.7), (0.7, 0.7, 1.6), white),
          box("Cockpit", (0, 1.95, 1.3), (0.9, 0.45, 1.3), GLASS),
          box("Wings", (0, 1.55, 0.4), (10.0, 0.12, 1.6), white),
          box("WingTipL", (-4.9, 1.55, 0.4), (0.2, 0.14, 1.6), blue),
          box("WingTipR", (4.9, 1.55, 0.4), (0.2, 0.14, 1.6), blue),
          box("Stripe", (0, 1.15, 0), (1.42, 0.16, 7.0), blue),
          box("Tailplane", (0, 1.6, -3.6), (3.4, 0.08, 0.9), white),
          box("Fin", (0, 2.3, -3.7), (0.08, 1.4, 1.0), blue),
          sphere("Spinner", (0, 1.3, 4.15), 0.3, dark),
          box("Propeller", (0, 1.3, 4.25), (0.12, 1.9, 0.06), dark),
          box("NoseStrut", (0, 0.35, 3.0), (0.06, 0.7, 0.06), "#9E9E9E"),
          box("MainStrutL", (-1.4, 0.45, -0.3), (0.06, 0.9, 0.06), "#9E9E9E"),
          box("MainStrutR", (1.4, 0.45, -0.3), (0.06, 0.9, 0.06), "#9E9E9E"))
    v.collider("Fuselage", (0, 1.3, -0.1), (1.4, 1.4, 8.4))
    v.collider("Wings", (0, 1.55, 0.4), (10.0, 0.14, 1.6))
    v.wheel("Nose", (0, -0.05, 3.0), 0.28, 0.14, steer=True)
    v.wheel("MainL", (-1.4, 0, -0.3), 0.33, 0.16, power=True, handbrake=True)
    v.wheel("MainR", (1.4, 0, -0.3), 0.33, 0.16, power=True, handbrake=True)
    return v


# Kind name -> builder, in the order of the level's starting-vehicle list.
ALL = {
    "Car": car, "Ambulance": ambulance, "PoliceCar": police_car, "Truck": truck,
    "TruckContainer": truck_container, "Taxi": taxi, "TukTuk": tuk_tuk, "Jeep": jeep,
    "HiluxSuv": hilux_suv, "DoubleDecker": double_decker, "ContainerTruck": container_truck,
    "CarTrailerTruck": car_trailer_truck, "DumpTruck": dump_truck, "OilTanker": oil_tanker,
    "Bulldozer": bulldozer, "RoadRoller": road_roller, "TowTruck": tow_truck,
    "FireTruck": fire_truck, "Plane": plane, "ForkLifter": fork_lifter,
    "MobileCrane": mobile_crane,
}
