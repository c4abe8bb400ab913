"""The 21 player vehicles, each recognisable by its shape and colour and tuned like what it is.

Engine torque comes from the pull a kind should have (its acceleration on the flat at low
speed), brake torque from a firm stop, so light cars feel quick and heavy machines slow.
Bodies are modelled from the pieces of bodies.py; a tool's working parts (loads, booms,
forks, beds, ladders) stay objects of their own under the names their tools look for.
"""

import bodies as B
import fire
import roller
import meshes as M
import trailers as T
from parts import BLACK, CHROME, GLASS
from shapes import AXIS_X, AXIS_Z, box, cylinder, instance, node, sphere
from vehicle_builder import Vehicle


def torque(mass, accel, radius):
    """N·m on the powered wheels for `accel` m/s² of a vehicle of `mass` kg."""
    return int(round(mass * accel * radius, -1))


def make(kind, mass, top, accel, radius, stopping_drag=5.0, com_y=0.1, **tuning):
    return Vehicle(kind, mass, top, torque(mass, accel, radius), torque(mass, 7.0, radius),
                   stopping_drag, (0, com_y, 0), **tuning)


# m above the ground of the underside of a truck's solid cab: low enough that a road barrier
# (1.2 m tall) meets the cab instead of slipping under it between the front wheels and the body,
# high enough to clear kerbs and ramps.
CAB_CLEARANCE = 0.8


def solid_front(v, rear, front, width, top, radius):
    """A solid box over the front wheels, from where the body's collider ends (`rear`) to the
    bumper (`front`), up to `top`. It is a collider only: the vehicle's mass and centre of
    mass stay as they are."""
    bottom = CAB_CLEARANCE - radius
    v.collider("Cab", (0, (bottom + top) / 2, (rear + front) / 2),
               (width, top - bottom, front - rear))


def seated(name, position, active=True):
    return instance("vehicles/parts/Figure", name=name, position=position, active=active)


def marker(name, position, scale=None):
    return node(name, position=position, scale=scale)


def car_details(v, shape, paint, grille_width=0.7):
    """Lamps, bumpers, grille, plates, mirrors, door seams and handles of a car."""
    m = v.model
    f, b, hw = shape.length / 2, -shape.length / 2, shape.width / 2
    B.headlights(m, f - 0.02, shape.bonnet - 0.12, hw - 0.3)
    B.indicators(m, f - 0.05, shape.bonnet - 0.12, hw - 0.08)
    B.taillights(m, b - 0.03, shape.deck - 0.15, hw - 0.25)
    B.bumper(m, f + 0.02, shape.bottom + 0.12, shape.width - 0.04)
    B.bumper(m, b - 0.02, shape.bottom + 0.14, shape.width - 0.04)
    B.grille(m, f + 0.01, shape.bonnet - 0.14, grille_width, 0.14)
    B.plate(m, f + 0.1, shape.bottom + 0.12)
    B.plate(m, b - 0.1, shape.bottom + 0.3, -1)
    B.mirror_pair(m, hw - 0.12, shape.belt + 0.1, shape.screen_base - 0.18, paint, arm=0.1)
    B.door_seams(m, hw, shape.bottom + 0.12, shape.belt,
                 (shape.screen_base - 0.12, -0.32, shape.rear_screen + 0.15))
    B.handles(m, hw, shape.belt - 0.08, (0.05, -0.75))


def sedan(v, paint, length=4.3, width=1.8, wheelbase=2.7, radius=0.34, hollow=False):
    """A saloon car on four wheels, with its collider."""
    shape = B.CarShape(length, width, wheelbase, radius)
    B.car_shell(v.model, shape, paint, hollow=hollow)
    car_details(v, shape, paint)
    v.collider("Chassis", (0, 0.45, 0), (width, 1.0, length))
    v.axle("Front", wheelbase / 2, width / 2 - 0.04, radius, 0.24, steer=True)
    v.axle("Rear", -wheelbase / 2, width / 2 - 0.04, radius, 0.24, power=True, handbrake=True)
    return shape


# --- cars ----------------------------------------------------------------------------------

def car():
    v = make("Car", 1200, 120, 3.6, 0.34, high_speed_steer_angle=10)
    sedan(v, "#2D6CDF")
    return v


def police_car():
    v = make("PoliceCar", 1400, 140, 4.0, 0.34, high_speed_steer_angle=9)
    shape = sedan(v, "#F4F4F4", length=4.6, width=1.85, wheelbase=2.8)
    m, hw = v.model, 0.925
    # The black doors and bonnet of a patrol car, a blue band and the roof lights.
    B.stripe(m, hw, B.band(-1.3, 0.85, shape.bottom + 0.14, shape.belt - 0.02), "#15171C")
    B.stripe(m, hw, B.band(-2.1, 2.1, shape.belt - 0.2, shape.belt - 0.12), "#1F4FD8")
    m.add("Paint", M.box((0, shape.bonnet + 0.06, 1.7), (1.5, 0.02, 0.6), "#15171C"))
    m.add("Trim", M.box((0, shape.bottom + 0.2, 2.38), (1.2, 0.18, 0.1), "#15171C", 0.03))
    v.add(instance("vehicles/parts/LightBar", name="LightBar", position=(0, 1.1, -0.3)))
    return v


def taxi():
    v = make("Taxi", 1250, 115, 3.4, 0.34)
    shape = sedan(v, "#FFC61A", length=4.4, hollow=True)
    m, hw = v.model, 0.9
    squares = []
    for i in range(14):
        z = -1.5 + i * 0.2
        for row in (0, 1):
            if (i + row) % 2 == 0:
                squares.append(B.band(z, z + 0.2, 0.28 + row * 0.09, 0.37 + row * 0.09))
    for sq in squares:
        B.stripe(m, hw, sq, "#111111")
    m.add("Trim", M.box((0, shape.roof + 0.05, -0.35), (0.7, 0.04, 0.3), "#111111"))
    m.add("Lamps", M.box((0, shape.roof + 0.16, -0.35), (0.6, 0.18, 0.24), "#FFF3B0", 0.04))
    v.extra(seated("TaxiDriver", (-0.4, 0.15, 0.25)), "taxiDriver")
    v.extra(seated("TaxiPassenger", (0.4, 0.15, -0.75), active=False), "taxiPassenger")
    # A seated passenger takes the seat's scale: the taxi's passengers are modelled at half size.
    v.extra(marker("TaxiPassengerSittingPos1", (0.4, 0.15, -0.75), scale=0.5),
            "taxiPassengerSittingPos1")
    v.extra(marker("TaxiPassengerStandingPos1", (1.7, -0.25, -0.75)), "taxiPassengerStandingPos1")
    return v


def jeep():
    v = make("Jeep", 1700, 105, 3.0, 0.42, com_y=0.15, grip=2.3)
    olive, dark = "#5B6B2F", "#2E3318"
    m = v.model
    arches = [(1.25, 0.5), (-1.25, 0.5)]
    lower = B.arch_bottom(1.8, -1.8, -0.12, arches) + [
        (-1.95, 0.0), (-1.95, 0.72), (-1.8, 0.78), (0.45, 0.78), (0.6, 0.86), (1.9, 0.84),
        (1.98, 0.74), (1.98, 0.05)]
    B.shell(m, olive, lower, 0.92, 0.05)
    B.wheel_wells(m, arches, 0.55)
    # Flared black arches over the big tyres.
    B.mudguards(m, 1.25, 0.42, 0.93, 0.16, BLACK, 150)
    B.mudguards(m, -1.25, 0.42, 0.93, 0.16, BLACK, 150)
    # The seven-slot grille, the folding windscreen frame, the roll bar, the seats.
    m.add("Trim", M.box((0, 0.55, 1.99), (1.1, 0.42, 0.04), dark))
    for k in range(7):
        m.add("Trim", M.box((-0.42 + k * 0.14, 0.57, 2.0), (0.07, 0.3, 0.03), "#101010"))
    B.headlights(m, 2.0, 0.58, 0.7, (0.2, 0.2, 0.05))
    for s in (-1, 1):
        m.add("Trim", M.tube((s * 0.86, 0.86, 0.5), (s * 0.86, 1.45, 0.38), 0.035, dark, 6))
        m.add("Trim", M.tube((s * 0.82, 0.8, -0.9), (s * 0.82, 1.6, -0.9), 0.045, dark, 8))
    m.add("Trim", M.tube((-0.86, 1.45, 0.38), (0.86, 1.45, 0.38), 0.035, dark, 6))
    m.add("Trim", M.tube((-0.82, 1.6, -0.9), (0.82, 1.6, -0.9), 0.045, dark, 8))
    m.add("ClearGlass", M.panel([(-0.82, 0.9, 0.49), (0.82, 0.9, 0.49), (0.82, 1.4, 0.39),
                                 (-0.82, 1.4, 0.39)], B.CLEAR, 0.0))
    for z in (0.0, -1.1):
        m.add("Trim", M.box((0, 0.95, z), (1.5, 0.16, 0.5), "#3A2E22", 0.04))
        m.add("Trim", M.box((0, 1.25, z - 0.22), (1.5, 0.5, 0.1), "#3A2E22", 0.04))
    m.add("Trim", M.box((0, 0.1, 2.02), (1.95, 0.16, 0.14), BLACK, 0.03))
    m.add("Trim", M.box((0, 0.1, -2.0), (1.95, 0.16, 0.14), BLACK, 0.03))
    B.taillights(m, -1.97, 0.6, 0.72, (0.16, 0.2, 0.04))
    B.mirror_pair(m, 0.9, 0.95, 0.45, BLACK, (0.06, 0.14, 0.16), 0.08)
    v.add(instance("vehicles/parts/Wheel", name="SpareWheel", position=(0, 0.75, -2.12),
                   rotation=(0, 90, 0), scale=(0.3, 0.8, 0.8)))
    v.collider("Chassis", (0, 0.55, 0), (1.85, 0.95, 3.9))
    v.axle("Front", 1.25, 0.82, 0.42, 0.32, steer=True, power=True)
    v.axle("Rear", -1.25, 0.82, 0.42, 0.32, power=True, handbrake=True)
    return v


def hilux_suv():
    v = make("HiluxSuv", 2000, 115, 3.0, 0.4, com_y=0.15)
    paint = "#C9CCD1"
    shape = B.CarShape(5.3, 1.85, 3.1, 0.4, bottom=-0.14, bonnet=0.72, belt=0.82, roof=1.4,
                       screen_base=1.35, roof_front=0.7, roof_rear=-0.4, rear_screen=-0.45,
                       deck=0.82, tumblehome=0.08, bed=(-0.55, -2.6, 0.5))
    m = v.model
    B.car_shell(m, shape, paint)
    car_details(v, shape, paint, grille_width=1.1)
    # The pickup bed: its floor, the sides' top rails and the tailgate's handle.
    m.add("Trim", M.box((0, 0.52, -1.58), (1.62, 0.04, 2.0), "#2E2F31"))
    for s in (-1, 1):
        m.add("Trim", M.box((s * 0.88, 0.83, -1.58), (0.08, 0.03, 2.0), BLACK))
    m.add("Metal", M.box((0, 0.72, -2.66), (0.3, 0.05, 0.02), CHROME))
    m.add("Trim", M.box((0, shape.roof + 0.04, -0.05), (1.5, 0.04, 0.08), BLACK))
    m.add("Trim", M.box((0, shape.roof + 0.04, 0.55), (1.5, 0.04, 0.08), BLACK))
    v.collider("Chassis", (0, 0.55, 0), (1.85, 0.9, 5.3))
    v.axle("Front", 1.6, 0.8, 0.4, 0.28, steer=True)
    v.axle("Rear", -1.5, 0.8, 0.4, 0.28, power=True, handbrake=True)
    return v


def ambulance():
    v = make("Ambulance", 2600, 110, 2.8, 0.38, com_y=0.3)
    white, red = "#F7F7F7", "#D32F2F"
    m = v.model
    arches = [(1.75, 0.46), (-1.6, 0.46)]
    # A van's nose and cab, and the patient box behind it.
    nose = B.arch_bottom(2.45, 1.0, -0.2, arches[:1]) + [
        (1.0, 0.2), (1.0, 1.75), (1.55, 1.75), (2.25, 0.95), (2.62, 0.72), (2.68, 0.1),
        (2.62, -0.12)]
    B.shell(m, white, nose, 1.0, 0.06)
    box_profile = B.arch_bottom(1.0, -2.55, -0.2, arches[1:]) + [
        (-2.58, 0.0), (-2.58, 2.05), (-2.5, 2.14), (0.95, 2.14), (1.05, 2.05), (1.05, -0.2)]
    B.shell(m, white, box_profile, 1.05, 0.05)
    B.wheel_wells(m, arches, 0.6)
    B.sloped_glass(m, (2.25, 0.95), (1.55, 1.75), 0.98, 0.08)
    B.side_windows(m, [(2.1, 1.0), (1.62, 1.6), (1.12, 1.6), (1.12, 1.0)], 1.0, [])
    B.stripe(m, 1.05, B.band(-2.55, 1.0, 0.75, 0.98), red)
    B.stripe(m, 1.0, B.band(1.0, 2.5, 0.75, 0.9), red)
    for s in (-1, 1):
        x = s * 1.056
        B.stripe(m, 1.05, B.band(-0.95, -0.65, 1.2, 1.9), red)
        B.stripe(m, 1.05, B.band(-1.15, -0.45, 1.4, 1.7), red)
    m.add("Paint", M.box((0, 1.55, -2.59), (0.26, 0.7, 0.02), red),
          M.box((0, 1.55, -2.6), (0.7, 0.26, 0.02), red))
    m.add("Trim", M.box((0, 1.0, -2.585), (0.02, 1.8, 0.01), B.DARK))
    B.flat_glass(m, -2.59, 1.3, 1.8, 0.8, -1)
    B.bumper(m, 2.66, -0.08, 2.0)
    B.bumper(m, -2.6, -0.06, 2.05)
    B.headlights(m, 2.66, 0.45, 0.72, (0.32, 0.16, 0.05))
    B.grille(m, 2.69, 0.32, 0.9, 0.2)
    B.taillights(m, -2.6, 0.5, 0.85, (0.18, 0.5, 0.05))
    B.plate(m, 2.75, -0.08)
    B.mirror_pair(m, 1.0, 1.25, 2.1, BLACK)
    B.door_seams(m, 1.0, 0.0, 1.7, (2.15, 1.1))
    v.add(instance("vehicles/parts/LightBar", name="LightBar", position=(0, 2.2, 0.6)))
    v.collider("Chassis", (0, 1.1, 0.05), (2.1, 2.1, 5.2))
    v.axle("Front", 1.75, 0.86, 0.38, 0.26, steer=True)
    v.axle("Rear", -1.6, 0.86, 0.38, 0.26, power=True, handbrake=True)
    return v


def tuk_tuk():
    v = make("TukTuk", 350, 50, 2.2, 0.25, stopping_drag=4.0, com_y=0.2, steer_angle=40,
             high_speed_steer_angle=18, angular_drag=0.8)
    green, yellow, dark = "#1B8A3A", "#FFD23F", "#151515"
    m = v.model
    # A rounded cowl round the front wheel, the floor pan, the passengers' bench, the
    # canopy on its posts.
    cowl = [(0.7, 0.1), (1.25, 0.1), (1.3, 0.55), (1.15, 0.95), (0.8, 1.0), (0.62, 0.5)]
    m.add("Paint", M.extrude(cowl, -0.38, 0.38, green, 0.08))
    m.add("Paint", M.box((0, 0.17, -0.15), (1.3, 0.14, 2.0), green, 0.04))
    m.add("Paint", M.box((0, 0.45, -0.65), (1.3, 0.5, 0.9), green, 0.06))
    m.add("Trim", M.box((0, 0.75, -0.65), (1.2, 0.14, 0.6), yellow, 0.04))
    m.add("Trim", M.box((0, 1.02, -1.02), (1.2, 0.45, 0.1), yellow, 0.03))
    roof = [(-1.25, 1.55), (0.95, 1.55), (1.0, 1.62), (0.9, 1.7), (-1.2, 1.7)]
    m.add("Trim", M.extrude(roof, -0.72, 0.72, dark, 0.05))
    m.add("Paint", M.box((0, 1.58, -0.15), (1.46, 0.05, 2.18), yellow))
    for x, z in ((-0.66, 0.82), (0.66, 0.82), (-0.66, -1.15), (0.66, -1.15)):
        m.add("Trim", M.tube((x, 0.3, z), (x, 1.56, z), 0.025, dark, 6))
    m.add("ClearGlass", M.panel([(-0.55, 0.98, 0.9), (0.55, 0.98, 0.9), (0.55, 1.5, 0.86),
                                 (-0.55, 1.5, 0.86)], B.CLEAR, 0.0))
    m.add("Metal", M.tube((-0.35, 1.0, 0.62), (0.35, 1.0, 0.62), 0.02, CHROME, 6))
    m.add("Lamps", M.cylinder_z((0, 0.8, 1.24), 0.16, 0.06, B.HEAD, 10))
    B.taillights(m, -1.16, 0.55, 0.5, (0.12, 0.1, 0.04))
    B.mirror_pair(m, 0.36, 1.05, 0.65, BLACK, (0.06, 0.1, 0.12), 0.1)
    v.collider("Chassis", (0, 0.75, 0), (1.3, 1.3, 2.4))
    v.wheel("Front", (0, 0, 1.0), 0.25, 0.14, steer=True)
    v.wheel("RearL", (-0.6, 0, -0.6), 0.25, 0.16, power=True, handbrake=True)
    v.wheel("RearR", (0.6, 0, -0.6), 0.25, 0.16, power=True, handbrake=True)
    v.extra(seated("TukTukDriver", (0, 0.25, 0.3)), "tuktukDriver")
    v.extra(seated("TukTukPassenger", (0.25, 0.55, -0.6), active=False), "tuktukPassenger")
    v.extra(marker("TukTukPassengerSittingPos1", (0.25, 0.55, -0.6), scale=0.8),
            "tuktukPassengerSittingPos1")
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
    B.bus_shell(v.model, red, cream, length=11.0, width=2.55, height=4.0, floor=-0.15,
                arches=[(3.6, 0.64), (-2.6, 0.64)])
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


def rigid_truck(v, paint, cab_z, wheel_zs, radius, cab_width=2.4, cab_height=2.0,
                cab_length=1.7, floor=0.45, frame_to=None, stripe_color=None, visor=0.0):
    """A truck's cab, frame, tank and guards over its axles; the load is the caller's."""
    m = v.model
    B.truck_cab(m, paint, cab_z, cab_width, cab_height, cab_length, floor, visor=visor,
                stripe_color=stripe_color)
    rear = frame_to if frame_to is not None else min(wheel_zs) - 1.0
    B.chassis(m, cab_z + cab_length / 2 - 0.1, rear, 0.3)
    B.fuel_tank(m, cab_z - cab_length / 2 - 0.6, 0.05, 0.78)
    m.add("Trim", M.box((-0.8, 0.1, cab_z - cab_length / 2 - 0.6), (0.5, 0.45, 0.6), B.DARK))
    for z in wheel_zs:
        if z < cab_z - cab_length / 2:
            B.mudguards(m, z, radius, cab_width / 2 - 0.32, 0.5)
    B.rear_lamps(m, rear - 0.02, 0.05, 0.85)
    return m


def truck():
    v = make("Truck", 5000, 90, 1.8, 0.5, com_y=0.4, steer_angle=38, high_speed_steer_angle=14)
    orange = "#E8731A"
    m = rigid_truck(v, orange, 2.6, (2.3, -1.8), 0.5, 2.3, 2.0, 1.6, 0.45, frame_to=-3.1)
    B.cargo_box(m, 1.65, -3.1, 0.45, 2.7, 2.4, "#F2F2F2", roof_color="#E4E4E4")
    B.stripe(m, 1.2, B.band(-3.05, 1.6, 0.8, 1.05), orange)
    B.stripe(m, 1.2, B.band(-3.05, 1.6, 1.1, 1.16), "#23262B")
    v.collider("Cargo", (0, 1.8, -0.7), (2.4, 2.7, 4.8))
    solid_front(v, 1.7, 3.5, 2.3, 2.45, 0.5)
    v.axle("Front", 2.3, 1.0, 0.5, 0.3, steer=True)
    v.axle("Rear", -1.8, 1.0, 0.5, 0.4, power=True, handbrake=True)
    return v


def container(name, position, length, color, rib):
    """A shipping container as a load of its own (its tool lifts it by this name)."""
    return node(name, position=position, children=[
        box("Shell", (0, 0, 0), (2.44, 2.6, length), color),
        box("RibL", (-1.23, 0, 0), (0.02, 2.4, length - 0.2), rib),
        box("RibR", (1.23, 0, 0), (0.02, 2.4, length - 0.2), rib),
        box("Doors", (0, 0, -length / 2 - 0.01), (2.3, 2.5, 0.02), rib),
    ])


def truck_container():
    v = make("TruckContainer", 7000, 85, 1.6, 0.5, com_y=0.45, steer_angle=36,
             high_speed_steer_angle=13)
    m = rigid_truck(v, "#2E7D32", 3.1, (2.8, -2.8), 0.5, 2.4, 2.0, 1.7, 0.45, frame_to=-4.1,
                    stripe_color="#F2F2F2")
    m.add("Trim", M.box((0, 0.55, -1.0), (2.45, 0.2, 6.2), "#4A4A4A"))
    for z in (-3.9, 1.9):
        for s in (-1, 1):
            m.add("Metal", M.box((s * 1.15, 0.7, z), (0.14, 0.1, 0.2), B.GREY))
    v.extra(container("Container", (0, 1.95, -1.0), 6.0, "#B3261E", "#8E1D17"), "container")
    v.collider("Load", (0, 1.95, -1.0), (2.44, 2.6, 6.0))
    solid_front(v, 2.0, 4.05, 2.4, 2.45, 0.5)
    v.axle("Front", 2.8, 1.0, 0.5, 0.3, steer=True)
    v.axle("Rear", -2.8, 1.0, 0.5, 0.4, power=True, handbrake=True)
    return v


def semi(v, cab_paint, stripe_color=None):
    """A tractor unit at the front and a trailer behind it on one frame, 13.5 m long."""
    m = v.model
    B.truck_cab(m, cab_paint, 4.7, 2.5, 2.4, 1.9, 0.45, visor=0.45, stripe_color=stripe_color)
    B.chassis(m, 5.6, -6.75, 0.32, 1.0)
    B.fuel_tank(m, 3.2, 0.05, 0.85, 0.9, 0.6)
    m.add("Trim", M.box((0, 0.6, 2.6), (1.0, 0.14, 1.2), "#202020", 0.03))
    m.add("Metal", M.tube((0.95, 0.8, 3.55), (0.95, 3.2, 3.55), 0.07, CHROME, 10))
    for z in (2.6, -4.9, -6.0):
        B.mudguards(m, z, 0.52, 0.93, 0.55)
    B.side_guard(m, 1.9, -4.2, 0.2, 1.2)
    B.rear_lamps(m, -6.78, 0.6, 1.0)
    v.axle("Front", 4.7, 1.05, 0.52, 0.3, steer=True)
    v.axle("Drive", 2.6, 1.05, 0.52, 0.4, power=True)
    v.axle("TrailerA", -4.9, 1.05, 0.52, 0.4, handbrake=True)
    v.axle("TrailerB", -6.0, 1.05, 0.52, 0.4, handbrake=True)
    return m


def tractor_unit(kind, cab_paint, stripe_color):
    """A tractor unit with a sleeper cab over the front axle, two driven axles under the fifth
    wheel, and the two semi-trailers it can couple (trailers.py), hidden while it drives alone."""
    v = make(kind, 7000, 80, 1.4, 0.52, stopping_drag=6.0, com_y=0.45, steer_angle=38,
             high_speed_steer_angle=14, steer_speed=120)
    m = v.model
    B.truck_cab(m, cab_paint, 2.0, 2.5, 2.4, 1.9, 0.45, visor=0.45, stripe_color=stripe_color)
    B.chassis(m, 2.9, -3.6, 0.32, 1.0)
    B.fuel_tank(m, 0.3, 0.05, 0.85, 0.9, 0.6)
    m.add("Metal", M.tube((0.95, 0.8, 0.95), (0.95, 3.2, 0.95), 0.07, CHROME, 10))
    # The fifth wheel: a greased plate on its mount, open at the back for the kingpin.
    m.add("Trim", M.box((0, 0.6, T.KINGPIN_Z), (1.0, 0.16, 1.0), "#202020", 0.03))
    m.add("Metal", M.box((0, T.FIFTH_WHEEL_Y - 0.04, T.KINGPIN_Z + 0.1), (1.3, 0.08, 1.2),
                         "#3A3A3A", 0.03))
    for z in (-1.6, -2.9):
        B.mudguards(m, z, 0.52, 0.93, 0.55)
    B.rear_lamps(m, -3.62, 0.2, 1.0)
    v.collider("Chassis", (0, 1.5, 2.0), (2.5, 3.0, 1.9))
    v.collider("Frame", (0, 0.35, -0.8), (2.4, 0.7, 5.6))
    v.axle("Front", 2.0, 1.05, 0.52, 0.3, steer=True)
    v.axle("DriveA", -1.6, 1.05, 0.52, 0.4, power=True, handbrake=True)
    v.axle("DriveB", -2.9, 1.05, 0.52, 0.4, power=True, handbrake=True)
    for kind_name in ("oilTanker", "container"):
        _, field, _, _, _ = T.KINDS[kind_name]
        v.extra(T.drive_trailer(kind_name), field)
    # Seen from behind its trailer, the road shows only well ahead of the cab.
    v.guide = (12.0, 30.0, 3.0, 10.0)
    return v


def container_truck():
    return tractor_unit("ContainerTruck", "#1F5FAF", "#F2F2F2")


def car_trailer_truck():
    v = make("CarTrailerTruck", 14000, 80, 1.3, 0.52, stopping_drag=6.0, com_y=0.6,
             steer_angle=38, high_speed_steer_angle=14, steer_speed=120)
    m = semi(v, "#ECECEC", "#C62828")
    grey = "#7A7E84"
    m.add("Metal", M.box((0, 0.9, -1.7), (2.5, 0.12, 10.1), grey),
          M.box((0, 2.5, -1.7), (2.5, 0.12, 10.1), grey))
    for z in (-6.6, -4.3, -2.0, 0.3, 2.6):
        for s in (-1, 1):
            m.add("Metal", M.box((s * 1.2, 1.7, z), (0.12, 1.6, 0.12), grey))
    for s in (-1, 1):
        m.add("Metal", M.box((s * 1.22, 1.0, -1.7), (0.06, 0.08, 10.1), "#B0B4BA"),
              M.box((s * 1.22, 2.6, -1.7), (0.06, 0.08, 10.1), "#B0B4BA"))
    # Four cars riding on the decks.
    for y, z, paint in ((0.96, -4.3, "#1E88E5"), (0.96, 0.6, "#43A047"),
                        (2.56, -4.3, "#FDD835"), (2.56, 0.6, "#8E24AA")):
        load = B.CarShape(4.0, 1.7, 2.5, 0.3, bottom=-0.16, bonnet=0.32, belt=0.42, roof=0.85,
                          screen_base=0.75, roof_front=0.1, roof_rear=-0.75, rear_screen=-1.35,
                          deck=0.42)
        piece = B.scratch()
        B.car_shell(piece, load, paint)
        for surface, mesh in piece.surfaces.items():
            m.add(surface, mesh.moved((0, y + 0.3, z)))
        for dz in (1.25, -1.25):
            for s in (-1, 1):
                m.add("Rubber", M.cylinder_x((s * 0.75, y + 0.3, z + dz), 0.6, 0.2, "#3A3A3A", 12))
    v.collider("Load", (0, 2.0, -1.7), (2.5, 2.5, 10.1))
    solid_front(v, 3.35, 5.75, 2.5, 2.85, 0.52)
    return v


def dump_truck():
    # Laying asphalt the truck weighs 20 t (DumperTruckController): sprung for that.
    v = make("DumpTruck", 9000, 70, 1.4, 0.6, stopping_drag=6.0, com_y=0.5, steer_angle=36,
             high_speed_steer_angle=14, laden_mass=20000)
    m = rigid_truck(v, "#F2B705", 2.7, (2.7, -1.3, -2.6), 0.6, 2.5, 2.0, 1.6, 0.55,
                    frame_to=-3.5)
    m.add("Hazard", M.box((0, -0.2, -3.56), (2.2, 0.2, 0.04), "#FFFFFF"))
    v.add(box("CabGuard", (0, 2.7, 1.8), (2.4, 0.1, 1.3), "#7A7A7A"))
    # The tipping bed with its load, tailgate, pour and dropper, and its controller, are a
    # part of their own (dumper.py).
    v.tool(instance("vehicles/parts/DumperBed", name="DumperBed"))
    v.collider("Bed", (0, 1.45, -1.1), (2.5, 1.8, 4.6))
    # The cab and bumper are solid too, low enough that a road barrier cannot pass under the
    # cab between the front wheels and the bed.
    v.collider("Cab", (0, 1.3, 2.35), (2.5, 2.1, 2.3))
    v.axle("Front", 2.7, 1.02, 0.6, 0.36, steer=True)
    v.axle("RearA", -1.3, 1.02, 0.6, 0.45, power=True, handbrake=True)
    v.axle("RearB", -2.6, 1.02, 0.6, 0.45, power=True, handbrake=True)
    return v


def oil_tanker():
    return tractor_unit("OilTanker", "#B71C1C", "#F2F2F2")


def tow_truck():
    v = make("TowTruck", 4500, 95, 2.0, 0.46, com_y=0.35, steer_angle=38,
             high_speed_steer_angle=14)
    orange = "#F28C28"
    m = rigid_truck(v, orange, 2.2, (2.2, -1.6), 0.46, 2.3, 1.9, 1.7, 0.45, frame_to=-3.45)
    # The flat deck with its hazard-striped tail, the toolboxes behind the cab, the beacon
    # bar on the roof.
    m.add("Trim", M.box((0, 0.75, -1.6), (2.3, 0.2, 3.6), "#3F3F3F", 0.03))
    m.add("Hazard", M.box((0, 0.75, -3.41), (2.3, 0.2, 0.03), "#FFFFFF"))
    for s in (-1, 1):
        m.add("Paint", M.box((s * 0.82, 1.2, 1.0), (0.66, 0.7, 0.6), "#4A4D52", 0.04))
        m.add("Metal", M.box((s * 0.82, 1.3, 1.305), (0.3, 0.04, 0.02), CHROME))
    m.add("Metal", M.box((0, 1.12, 1.0), (0.9, 0.5, 0.5), "#8A8F96", 0.03))
    m.add("Trim", M.box((0, 2.37, 2.0), (1.5, 0.06, 0.2), B.BLACK))
    for x in (-0.6, 0.6):
        B.beacon(m, (x, 2.42, 2.0))
    B.stripe(m, 1.15, B.band(1.4, 3.0, 0.75, 0.85), "#1B1B1B")
    # The tow rig (boom, shaft, jaw, aiming ray) and its controller are a part of their own.
    v.tool(instance("vehicles/parts/TowRig", name="TowRig"))
    v.collider("Deck", (0, 0.95, -1.6), (2.3, 0.6, 3.6))
    solid_front(v, 0.2, 3.2, 2.3, 2.35, 0.46)
    v.axle("Front", 2.2, 0.98, 0.46, 0.3, steer=True)
    v.axle("Rear", -1.6, 0.98, 0.46, 0.38, power=True, handbrake=True)
    return v


def fire_truck():
    v = make("FireTruck", 11000, 90, 1.5, 0.55, stopping_drag=6.0, com_y=0.5, steer_angle=36,
             high_speed_steer_angle=14)
    red, white = "#C62828", "#F5F5F5"
    m = rigid_truck(v, red, 3.0, (3.0, -1.6, -2.8), 0.55, 2.5, 2.2, 1.8, 0.4, frame_to=-3.81,
                    stripe_color=white)
    # The equipment body: roller-shutter lockers, the white band, a hose bed on top.
    m.add("Paint", M.box((0, 1.5, -0.9), (2.5, 2.3, 5.8), red, 0.05))
    for k in range(4):
        z = 1.2 - k * 1.35
        for s in (-1, 1):
            m.add("Metal", M.box((s * 1.255, 1.65, z), (0.02, 1.2, 1.2), "#B0B4BA"))
            for r in range(6):
                m.add("Trim", M.box((s * 1.268, 1.1 + r * 0.2, z), (0.01, 0.015, 1.18), "#7E838A"))
    B.stripe(m, 1.25, B.band(-3.75, 1.95, 0.78, 0.92), white)
    m.add("Trim", M.box((0, 2.7, -2.0), (2.3, 0.12, 3.2), "#3C3C3C"))
    B.rear_lamps(m, -3.83, 0.7, 1.0)
    # The nozzle's working parts: the hose reel, the turntable and the ladder above it.
    v.add(cylinder("HoseReel", (0, 1.2, -3.85), 0.8, 1.6, "#E0E0E0", AXIS_X),
          cylinder("Turntable", (0, 2.75, -2.6), 1.0, 0.2, "#9E9E9E"),
          instance("vehicles/parts/LightBar", name="LightBar", position=(0, 2.66, 3.1)))
    ladder = [box("RailL", (-0.35, 0, 0), (0.08, 0.1, 6.2), "#E0E0E0"),
              box("RailR", (0.35, 0, 0), (0.08, 0.1, 6.2), "#E0E0E0")]
    ladder += [box("Rung%d" % i, (0, 0, -2.9 + i * 0.5), (0.7, 0.05, 0.05), "#E0E0E0")
               for i in range(12)]
    v.extra(node("Ladder", position=(0, 2.95, -0.2), rotation=(-3, 0, 0), children=ladder))
    # The water nozzle (mount, nozzle, jet and water volume) and its controller, in fire.py.
    v.tool(instance("vehicles/parts/FireNozzle", name="FireNozzle", position=(0, 2.85, -2.6)))
    v.field("fireTruckWaterTrigger", fire.WATER_VOLUME)
    # The water jet's own sound; the fire-truck level loads the shower clip into it.
    v.extra(node("WaterAudioSource", position=(0, 1.2, -3.8), components=[
        {"type": "AudioSource", "loop": True}]), "specificAudioSource")
    v.collider("Body", (0, 1.5, -0.9), (2.5, 2.3, 5.8))
    solid_front(v, 2.0, 4.0, 2.5, 2.6, 0.55)
    v.axle("Front", 3.0, 1.02, 0.55, 0.32, steer=True)
    v.axle("RearA", -1.6, 1.02, 0.55, 0.4, power=True, handbrake=True)
    v.axle("RearB", -2.8, 1.02, 0.55, 0.4, power=True, handbrake=True)
    return v


# --- machines ------------------------------------------------------------------------------

def bulldozer():
    v = make("Bulldozer", 15000, 18, 1.2, 0.45, stopping_drag=6.0, com_y=0.4, steer_angle=30,
             high_speed_steer_angle=25, steer_speed=90, angular_drag=1.5, grip=2.5)
    yellow, dark = "#F2B705", "#2B2B2B"
    m = v.model
    B.tracks(m, 1.2, 0.64, 4.1, 0.45, -0.45)
    hood = [(-1.8, 0.45), (1.2, 0.45), (1.25, 1.45), (0.9, 1.62), (-1.7, 1.62), (-1.8, 1.5)]
    m.add("Paint", M.extrude(hood, -0.9, 0.9, yellow, 0.08))
    for k in range(6):
        m.add("Trim", M.box((0, 1.0 + k * 0.08, 1.24), (1.2, 0.03, 0.02), "#1A1A1A"))
    for s in (-1, 1):
        m.add("Paint", M.box((s * 1.2, 0.5, -0.2), (0.66, 0.06, 4.0), yellow))
    B.rops_cab(m, -0.9, 1.62, 1.7, 1.5, 1.15, yellow)
    m.add("Trim", M.tube((0.55, 1.6, 0.7), (0.55, 2.6, 0.7), 0.07, dark, 8))
    m.add("Trim", M.cylinder_y((0.55, 2.62, 0.7), 0.18, 0.06, dark, 8))
    blade = [(2.45, -0.28), (2.7, -0.3), (2.65, 0.1), (2.72, 0.6), (2.85, 0.95), (2.72, 1.0),
             (2.5, 0.6), (2.45, 0.1)]
    m.add("Paint", M.extrude(blade, -1.7, 1.7, "#D89B00", 0.04))
    m.add("Metal", M.box((0, -0.3, 2.62), (3.4, 0.08, 0.22), "#5A5A5A"))
    for s in (-1, 1):
        m.add("Paint", M.box((s * 1.0, 0.45, 1.75), (0.18, 0.24, 1.5), yellow, 0.03))
        m.add("Metal", M.tube((s * 0.6, 1.2, 1.25), (s * 0.6, 0.75, 2.45), 0.06, CHROME, 8))
    m.add("Trim", M.box((0, 0.2, -2.2), (0.2, 0.9, 0.2), dark))
    B.headlights(m, 1.27, 1.3, 0.6, (0.2, 0.14, 0.05))
    B.taillights(m, -1.82, 1.4, 0.6, (0.12, 0.12, 0.04))
    v.collider("Chassis", (0, 0.9, 0), (3.0, 1.6, 4.0))
    v.collider("Blade", (0, 0.35, 2.55), (3.4, 1.25, 0.25))
    v.axle("Front", 1.4, 1.2, 0.45, 0.6, steer=True, power=True)
    v.axle("Middle", 0.0, 1.2, 0.45, 0.6, power=True)
    v.axle("Rear", -1.4, 1.2, 0.45, 0.6, power=True, handbrake=True)
    return v


def road_roller():
    # Pull enough to hold its crawl at the job's 5 km/h against the heavy drag it works under.
    v = make("RoadRoller", 10000, 15, 8.0, 0.75, stopping_drag=6.0, com_y=0.4, steer_angle=30,
             high_speed_steer_angle=25, steer_speed=90, angular_drag=1.5)
    yellow, dark = "#F2B705", "#2B2B2B"
    m = v.model
    body = [(-0.95, 0.35), (0.95, 0.35), (1.05, 0.8), (0.9, 1.2), (-1.0, 1.2), (-1.1, 0.8)]
    m.add("Paint", M.extrude(body, -0.75, 0.75, yellow, 0.08))
    engine = [(-1.35, 1.2), (0.05, 1.2), (0.05, 1.75), (-0.1, 1.85), (-1.25, 1.85), (-1.35, 1.7)]
    m.add("Paint", M.extrude(engine, -0.72, 0.72, yellow, 0.08))
    for k in range(5):
        m.add("Trim", M.box((0.73, 1.45, -1.15 + k * 0.22), (0.02, 0.3, 0.08), "#1A1A1A"))
        m.add("Trim", M.box((-0.73, 1.45, -1.15 + k * 0.22), (0.02, 0.3, 0.08), "#1A1A1A"))
    for z in (1.55, -1.55):
        m.add("Paint", M.box((0, 1.0, z), (2.3, 0.3, 0.4), yellow, 0.04))
        for s in (-1, 1):
            m.add("Paint", M.box((s * 1.12, 0.55, z), (0.1, 0.9, 0.4), yellow))
        m.add("Hazard", M.box((0, 1.0, z + (0.21 if z > 0 else -0.21)), (2.2, 0.26, 0.02),
                              "#FFFFFF"))
    m.add("Trim", M.box((0, 1.5, 0.45), (0.55, 0.12, 0.5), dark, 0.03),
          M.box((0, 1.75, 0.2), (0.55, 0.45, 0.1), dark, 0.03))
    m.add("Trim", M.tube((0, 1.25, 0.85), (0, 1.7, 0.7), 0.04, dark, 6))
    m.add("Trim", M.cylinder_y((0, 1.72, 0.69), 0.35, 0.04, dark, 12))
    for x, z in ((-0.8, 0.9), (0.8, 0.9), (-0.8, -0.7), (0.8, -0.7)):
        m.add("Trim", M.tube((x, 1.2, z), (x, 2.52, z), 0.035, dark, 6))
    roof = [(-0.85, 2.5), (1.05, 2.5), (1.0, 2.6), (-0.8, 2.6)]
    m.add("Paint", M.extrude(roof, -0.95, 0.95, yellow, 0.03))
    B.beacon(m, (0, 2.62, 0.1))
    B.headlights(m, 1.07, 1.05, 0.5, (0.18, 0.12, 0.04))
    v.collider("Chassis", (0, 1.1, 0), (1.6, 1.5, 2.6))
    # The drums are wheels to the physics; their frames are solid, so a barrier stops the
    # roller at its drum instead of passing under the frame.
    drum_end = roller.DRUM_Z + roller.DRUM_RADIUS
    bottom, top = CAB_CLEARANCE - roller.DRUM_RADIUS, 1.15
    for name, sign in (("FrontDrum", 1), ("RearDrum", -1)):
        v.collider(name, (0, (bottom + top) / 2, sign * (drum_end + 1.3) / 2),
                   (2.3, top - bottom, drum_end - 1.3))
    # The front wheels show only their axle ends: the rig's one wide drum turns with them.
    for prefix, z, steer, power, look in (
            ("Front", roller.DRUM_Z, True, False, "vehicles/parts/DrumHub"),
            ("Rear", -roller.DRUM_Z, False, True, "vehicles/parts/RollerDrum")):
        for side, x in (("L", -0.5), ("R", 0.5)):
            v.wheel(prefix + "Drum" + side, (x, 0, z), roller.DRUM_RADIUS, 1.0, steer=steer,
                    power=power, handbrake=power, template=look)
    v.extra(roller.roller_rig())
    return v


def fork_lifter():
    v = make("ForkLifter", 3000, 18, 1.6, 0.32, stopping_drag=6.0, com_y=0.0, steer_angle=55,
             high_speed_steer_angle=35, steer_speed=160, rear_steering=True, angular_drag=1.0)
    orange, dark, grey = "#F57C00", "#2B2B2B", "#6E6E6E"
    m = v.model
    body = B.arch_bottom(0.95, -1.05, -0.12, [(0.7, 0.4), (-0.9, 0.34)]) + [
        (-1.25, -0.05), (-1.25, 0.6), (-1.0, 0.78), (0.85, 0.78), (0.95, 0.6), (0.95, -0.12)]
    m.add("Paint", M.extrude(body, -0.6, 0.6, orange, 0.06))
    counter = [(-1.65, -0.1), (-1.05, -0.1), (-1.05, 1.15), (-1.2, 1.2), (-1.6, 1.1), (-1.68, 0.5)]
    m.add("Trim", M.extrude(counter, -0.6, 0.6, dark, 0.1))
    B.wheel_wells(m, [(0.7, 0.4), (-0.9, 0.34)], 0.3)
    m.add("Trim", M.box((0, 1.0, -0.45), (0.5, 0.16, 0.45), "#1F1F1F", 0.04),
          M.box((0, 1.3, -0.68), (0.5, 0.5, 0.1), "#1F1F1F", 0.04))
    m.add("Trim", M.tube((0, 0.8, 0.3), (0, 1.3, 0.05), 0.03, dark, 6))
    m.add("Trim", M.cylinder_y((0, 1.32, 0.04), 0.32, 0.04, dark, 12))
    for x, z0, z1 in ((-0.52, 0.35, 0.25), (0.52, 0.35, 0.25), (-0.52, -1.0, -0.95),
                      (0.52, -1.0, -0.95)):
        m.add("Trim", M.tube((x, 0.75, z0), (x, 2.15, z1), 0.035, dark, 6))
    m.add("Trim", M.box((0, 2.17, -0.35), (1.1, 0.06, 1.35), dark, 0.02))
    for k in range(4):
        m.add("Trim", M.box((0, 2.21, 0.12 - k * 0.3), (1.04, 0.03, 0.05), "#444444"))
    B.beacon(m, (0, 2.22, -0.9))
    B.headlights(m, 0.96, 0.6, 0.42, (0.14, 0.1, 0.04))
    B.taillights(m, -1.69, 0.8, 0.42, (0.12, 0.1, 0.04))
    # The mast, its fork carriage and the lift controller are a part of their own (forklift.py).
    v.tool(instance("vehicles/parts/ForkMast", name="ForkMast", position=(0, 0, 1.0)))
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
    m = v.model
    arches = [(3.4, 0.7), (-1.4, 0.7), (-2.9, 0.7)]
    carrier = B.arch_bottom(4.9, -4.95, 0.2, arches) + [
        (-5.0, 0.35), (-5.0, 1.15), (-4.9, 1.2), (4.85, 1.2), (5.0, 1.05), (5.0, 0.35)]
    m.add("Paint", M.extrude(carrier, -1.3, 1.3, yellow, 0.06))
    B.wheel_wells(m, arches, 0.6)
    for z in (5.01, -5.01):
        m.add("Hazard", M.box((0, 0.75, z), (2.3, 0.3, 0.02), "#FFFFFF"))
    # The driver's cab at the front left, the outriggers, the boom rest.
    cab = [(3.5, 1.2), (4.9, 1.2), (4.95, 1.9), (4.75, 2.5), (3.55, 2.5)]
    m.add("Paint", M.extrude(cab, -1.25, -0.25, yellow, 0.06))
    B.sloped_glass_at(m, (4.95, 1.9), (4.75, 2.5), -1.25, -0.25)
    B.side_windows(m, [(4.7, 1.85), (4.6, 2.4), (3.7, 2.4), (3.7, 1.85)], 1.25, [])
    for z in (3.0, -4.3):
        m.add("Paint", M.box((0, 0.6, z), (3.2, 0.3, 0.4), red, 0.03))
        for s in (-1, 1):
            m.add("Metal", M.box((s * 1.55, 0.0, z), (0.12, 0.9, 0.12), B.GREY),
                  M.cylinder_y((s * 1.55, -0.45, z), 0.4, 0.08, dark, 10))
    m.add("Trim", M.box((0.6, 1.9, 3.6), (0.3, 1.4, 0.3), dark))
    B.headlights(m, 5.02, 0.75, 1.0, (0.3, 0.16, 0.05))
    B.taillights(m, -5.02, 0.75, 1.0, (0.3, 0.16, 0.05))
    B.beacon(m, (-0.75, 2.52, 4.2))
    B.truck_mirrors(m, 1.3, 2.2, 4.7)
    # The crane's upper works turn with its boom: objects of their own.
    v.add(cylinder("Turntable", (0, 1.4, -2.0), 2.2, 0.4, dark),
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
    v.collider("Chassis", (0, 1.2, 0), (2.6, 1.7, 10.0))
    v.axle("Front", 3.4, 1.05, 0.6, 0.42, steer=True)
    v.axle("RearA", -1.4, 1.05, 0.6, 0.42, power=True, handbrake=True)
    v.axle("RearB", -2.9, 1.05, 0.6, 0.42, power=True, handbrake=True)
    v.camera(14.0, 5.5, 14.0)  # the crane level's own framing of its truck
    return v


def plane():
    v = make("Plane", 1100, 70, 2.6, 0.33, com_y=0.9, steer_angle=30,
             high_speed_steer_angle=10, angular_drag=1.0)
    white, blue, dark = "#F5F7FA", "#1565C0", "#263238"
    m = v.model
    # A turned fuselage from spinner to tail cone, low wings, the tailplane and fin.
    fuselage = [(-4.3, 0.0), (-4.2, 0.12), (-3.0, 0.38), (-1.2, 0.66), (0.8, 0.72), (2.6, 0.68),
                (3.4, 0.55), (3.9, 0.3), (4.05, 0.0)]
    body = M.lathe(fuselage, white, 18).through(M.basis_x_to((0, 0, 1)))
    m.add("Paint", body.shaded(lambda p, c: M.rgb(blue) if -0.12 < p[1] < 0.06 else c)
          .moved((0, 1.35, 0)))
    m.add("Paint", M.lathe([(4.0, 0.0), (4.0, 0.16), (4.25, 0.1), (4.4, 0.0)], dark, 10)
          .through(M.basis_x_to((0, 0, 1))).moved((0, 1.35, 0)))
    m.add("Trim", M.box((0, 1.35, 4.36), (0.12, 1.9, 0.05), dark, 0.02))
    canopy = [(0.2, 1.85), (1.8, 1.85), (1.35, 2.15), (0.6, 2.2)]
    m.add("Glass", M.extrude(canopy, -0.42, 0.42, B.GLASS_LIGHT, 0.08))
    wing = [(-0.3, 1.0), (1.1, 1.0), (1.2, 1.08), (0.9, 1.14), (-0.3, 1.1)]
    m.add("Paint", M.extrude(wing, -5.0, 5.0, white, 0.04))
    for s in (-1, 1):
        m.add("Paint", M.box((s * 4.85, 1.06, 0.45), (0.3, 0.1, 1.5), blue, 0.02))
    tail = [(-4.15, 1.5), (-3.3, 1.5), (-3.25, 1.56), (-4.15, 1.56)]
    m.add("Paint", M.extrude(tail, -1.7, 1.7, white, 0.02))
    fin = [(-4.2, 1.5), (-3.2, 1.5), (-3.9, 2.6), (-4.3, 2.6)]
    m.add("Paint", M.extrude(fin, -0.05, 0.05, blue, 0.02))
    for x, z, h in ((0, 3.0, 0.9), (-1.4, -0.3, 0.9), (1.4, -0.3, 0.9)):
        m.add("Metal", M.tube((x, 0.0, z), (x * 0.7, h + 0.1, z), 0.04, "#9E9E9E", 6))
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
