"""Towns for the passenger routes: an avenue along +z with side streets at signalled junctions,
pavements with people on them, buildings, lamps and trees to the horizon, cross traffic held by
the signals, groups that cross the road at red, and the stops of the route.

Level frame: the avenue runs along +z, centred on x = 0; the player drives its right lane
(x = +2.5) heading +z. A junction at z = j has its side street along x, the cross traffic's
lanes at z = j - 2.5 (heading +x) and j + 2.5 (heading -x).
"""

import places
from props import ROAD_WIDTH, TILE
from shapes import box, instance, node
from traffic import cross_traffic, group, loop_followers, path_node, pavement_walkers

LANE_X = 2.5  # m, the right lane's centre
KERB_X = ROAD_WIDTH / 2  # m
WALK_X = 7.0  # m, the pavement's centre
BUILDING_X = 16.0  # m, the building fronts' centre line
SIDE_TILES = 3  # straight tiles of each side street, each side of the avenue
EDGE_X = 100.0  # m, the fence either side of the avenue
EDGE_BEYOND = 25.0  # m from the avenue's ends to the fence across it
BACK_X = 38.0  # m, the second row of buildings behind the avenue's own
PARK_X = (60.0, 72.0)  # m, the rows of trees in the parkland behind them
JUNCTION_CLEAR = 16.0  # m either side of a junction kept free of buildings and walkers
BUILDINGS = ["props/ShopYellow", "props/HouseRed", "props/OfficeTower", "props/HouseCream",
             "props/ShopBlue", "props/HouseRed", "props/HouseCream", "props/OfficeTower"]
CROSSING_SECONDS = 15.0  # s a crossing group moves each signal cycle (red and the yellow after)


def tiles(template, prefix, x, z_from, z_to):
    """Tiles of `template` (TILE long, along z) covering z_from..z_to at `x`, the last one
    shortened to fit."""
    out, z = [], z_from
    while z < z_to - 0.01:
        length = min(TILE, z_to - z)
        scale = (1, 1, round(length / TILE, 4)) if length < TILE else None
        out.append(instance(template, name="%s%02d" % (prefix, len(out) + 1),
                            position=(x, 0, z + length / 2), scale=scale))
        z += length
    return out


class Town:
    """One avenue from `start` to `end` (m along z) with junctions at `junctions`."""

    def __init__(self, name, start, end, junctions):
        self.name = name
        self.start, self.end = start, end
        self.junctions = list(junctions)
        self.quiet = []  # (z_from, z_to): stretches kept free of walkers (the stops)

    # --- the streets ----------------------------------------------------------------------
    def stretches(self, margin):
        """The stretches of the avenue between junctions, `margin` metres clear of each."""
        edges = [self.start] + [e for j in self.junctions for e in (j - margin, j + margin)]
        edges.append(self.end)
        return [(edges[i], edges[i + 1]) for i in range(0, len(edges), 2)]

    def road(self):
        out = []
        for i, (a, b) in enumerate(self.stretches(ROAD_WIDTH / 2)):
            out += tiles("props/RoadStraight", "Avenue%d_" % (i + 1), 0, a, b)
        for k, j in enumerate(self.junctions):
            out.append(instance("props/RoadCrossing", name="Junction%d" % (k + 1),
                                position=(0, 0, j)))
            for side, sign in (("W", -1), ("E", 1)):
                for i in range(SIDE_TILES):
                    x = sign * (KERB_X + TILE / 2 + i * TILE)
                    out.append(instance("props/RoadStraight",
                                        name="Side%d%s%d" % (k + 1, side, i + 1),
                                        position=(x, 0, j), rotation=(0, 90, 0)))
        for i, x in enumerate((-3.5, 0.0, 3.5)):
            out.append(instance("props/StreetBarrier", name="StartBarrier%d" % (i + 1),
                                position=(x, 0, self.start + 1.0)))
            out.append(instance("props/StreetBarrier", name="EndBarrier%d" % (i + 1),
                                position=(x, 0, self.end - 1.0)))
        return node("Road", children=out)

    def pavements(self):
        out = []
        for i, (a, b) in enumerate(self.stretches(ROAD_WIDTH / 2)):
            for side, x in (("L", -WALK_X), ("R", WALK_X)):
                out += tiles("props/Sidewalk", "Walk%s%d_" % (side, i + 1), x, a, b)
        return node("Pavements", children=out)

    def buildings(self):
        out, n = [], 0
        for a, b in self.stretches(JUNCTION_CLEAR):
            z = a + 8
            while z < b - 6:
                for side, x, yaw in (("R", BUILDING_X, 0), ("L", -BUILDING_X, 180)):
                    template = BUILDINGS[n % len(BUILDINGS)]
                    out.append(instance(template, name="%s%03d" % (side, int(z)),
                                        position=(x, 0, z), rotation=(0, yaw, 0)))
                    n += 3
                z += 24
        # The side streets' corners, fronts to the side street.
        for k, j in enumerate(self.junctions):
            for i, (x, dz, yaw) in enumerate(((30, -14, 90), (-30, 14, 270), (52, 14, 270),
                                               (-52, -14, 90))):
                out.append(instance(BUILDINGS[(k + i) % len(BUILDINGS)],
                                    name="Corner%d_%d" % (k + 1, i + 1),
                                    position=(x, 0, j + dz), rotation=(0, yaw, 0)))
        return node("Buildings", children=out)

    def furniture(self):
        out = []
        for a, b in self.stretches(JUNCTION_CLEAR - 4):
            z = a + 10
            while z < b - 4:
                out.append(instance("props/StreetLamp", name="LampR%03d" % int(z),
                                    position=(8.6, 0, z), rotation=(0, 180, 0)))
                out.append(instance("props/StreetLamp", name="LampL%03d" % int(z + 20),
                                    position=(-8.6, 0, z + 20)))
                z += 40
        for a, b in self.stretches(JUNCTION_CLEAR):
            for i, z in enumerate(range(int(a) + 18, int(b) - 6, 33)):
                x = 12.0 if i % 2 else -12.5
                out.append(instance("props/Tree", name="Tree%03d" % z, position=(x, 0, z)))
        return node("Furniture", children=out)

    def ground(self):
        length = self.end - self.start + 160
        return instance("props/Ground", name="Ground",
                        position=(0, 0, (self.start + self.end) / 2), scale=(300, 1, length))

    def streets(self):
        return [self.ground(), self.road(), self.pavements(), self.buildings(), self.furniture(),
                self.outskirts()]

    def near_junction(self, z, margin):
        return any(abs(z - j) < margin for j in self.junctions)

    def outskirts(self):
        """Kerbs along the avenue, a second row of buildings and parkland behind the avenue's
        own, the side streets closed short of the fence round the town, the hills and a
        skyline beyond the fence, and the play area inside it."""
        x0, x1 = -EDGE_X, EDGE_X
        z0, z1 = self.start - EDGE_BEYOND, self.end + EDGE_BEYOND
        mid, half = (z0 + z1) / 2, (z1 - z0) / 2
        out = places.horizon(0, mid, 320, half + 160) + places.fenced(x0, z0, x1, z1)
        for a, b in self.stretches(ROAD_WIDTH):
            out += places.kerbs(a, b)
        for k, j in enumerate(self.junctions):
            for side, x in (("W", -(SIDE_TILES * TILE + KERB_X + 2.0)),
                            ("E", SIDE_TILES * TILE + KERB_X + 2.0)):
                out += places.cross_barriers("SideEnd%d%s" % (k + 1, side), x, j - 6, j + 6)
            # The side street's other corners, across from those the avenue's blocks turn.
            for i, (x, dz, yaw) in enumerate(((52, -14, 90), (30, 14, 270), (-30, -14, 90),
                                               (-52, 14, 270))):
                out.append(instance(BUILDINGS[(k + i + 2) % len(BUILDINGS)],
                                    name="SideCorner%d_%d" % (k + 1, i + 1),
                                    position=(x, 0, j + dz), rotation=(0, yaw, 0)))
        n = 0
        for z in range(int(self.start) + 10, int(self.end) - 5, 26):
            if self.near_junction(z, 34):
                continue
            for side, x, yaw, dz in (("R", BACK_X, 0, 0), ("L", -BACK_X, 180, 12)):
                out.append(instance(BUILDINGS[(n + 5) % len(BUILDINGS)],
                                    name="Back%s%03d" % (side, z - int(self.start)),
                                    position=(x, 0, z + dz), rotation=(0, yaw, 0)))
                n += 1
        trees = [(x, z) for x in (-PARK_X[1], -PARK_X[0], PARK_X[0], PARK_X[1])
                 for z in range(int(z0) + 8, int(z1) - 4, 21) if not self.near_junction(z, 24)]
        out += places.dotted("Park", "props/LeafyTree", trees)
        street = [(template, x, z) for template, x, z in self.street_furniture_spots()
                  if not self.near_junction(z, JUNCTION_CLEAR) and
                  not any(qa - 6 <= z <= qb + 6 for qa, qb in self.quiet)]
        for i, (template, x, z) in enumerate(street):
            out.append(instance(template, name="Street%d" % (i + 1), position=(x, 0, z)))
        area = places.fenced_area(x0, z0, x1, z1)
        return node("Outskirts", components=[area], children=out)

    def street_furniture_spots(self):
        """(template, x, z) of bins, hydrants and bollards at the back of the pavements, every
        31 m so they fall between the lamps (every 40 m on each side)."""
        templates = ("props/Bin", "props/Hydrant", "props/Bin", "props/Bollard")
        return [(templates[k % len(templates)], 8.9 if k % 2 else -8.9, z)
                for k, z in enumerate(range(int(self.start) + 23, int(self.end) - 8, 31))]

    # --- what lives in them ---------------------------------------------------------------
    def junction(self, k, cars, crossing=False, heads=2):
        """Junction k's signal heads (the first one rules), the player's stop line, where the
        autopilot waits short of it (a car, a bus), the cross traffic and, with `crossing`, a
        group that crosses the avenue north of it at red."""
        j = self.junctions[k]
        children = [instance("props/TrafficSignal", name="Signal", position=(6.4, 0, j + 6.5))]
        if heads > 1:
            children.append(instance("props/TrafficSignalPost", name="SignalLeft",
                                     position=(-6.4, 0, j + 6.5)))
        children += [instance("props/StopLine", name="StopLine",
                              position=(LANE_X, 0, j - KERB_X - 2.0)),
                     node("WaitPoint", position=(LANE_X, 0, j - KERB_X - 6.0)),
                     node("BusWaitPoint", position=(LANE_X, 0, j - KERB_X - 10.0)),
                     # Straight on in the lane past the junction, where a route heads after green.
                     node("ExitPoint", position=(LANE_X, 0, j + KERB_X + 24.0)),
                     cross_traffic("Cross", (0, j), 60, cars, "../../../Signal")]
        if crossing:
            children.append(self.crossing(j + KERB_X + 9.0))
        return node("Junction%d" % (k + 1), children=children)

    @staticmethod
    def crossing(z):
        """A zebra across the avenue at `z` and a group that walks it to and fro while the
        signal shows red, timed to be back on the west pavement when green comes."""
        loop = [(-WALK_X, 0, z - 0.7), (WALK_X, 0, z - 0.7), (WALK_X, 0, z + 0.7),
                (-WALK_X, 0, z + 0.7)]
        length = 2 * (2 * WALK_X) + 2 * 1.4
        instances, paths = loop_followers(["props/CrossingGroup"], loop, 1, name="Group",
                                          override={"PathFollower": {
                                              "speed": round(length / CROSSING_SECONDS, 3)},
                                              "CrossingRoadController": {
                                                  "signalController": "../../../Signal"}})
        crossing = group("Crossing", instances, paths)
        crossing["children"].append(instance("props/Zebra", name="Zebra", position=(0, 0, z)))
        return crossing

    def walkers(self, per_stretch, first=0):
        """People on both pavements of every stretch, clear of the junctions and the stops, and
        far enough from the kerb that a bus in its lane passes them."""
        out, n = [], first
        for i, (a, b) in enumerate(self.stretches(JUNCTION_CLEAR)):
            for a2, b2 in self.minus_quiet(a + 2, b - 2):
                if b2 - a2 < 16:
                    continue
                for side, near, far in (("E", 6.4, 7.8), ("W", -6.4, -7.8)):
                    out.append(pavement_walkers("%s%d_%d" % (side, i + 1, int(a2)), near, far,
                                                a2, b2, per_stretch, first=n))
                    n += per_stretch
        return node("Pedestrians", children=out)

    def minus_quiet(self, a, b):
        pieces = [(a, b)]
        for qa, qb in self.quiet:
            nxt = []
            for pa, pb in pieces:
                if qb <= pa or qa >= pb:
                    nxt.append((pa, pb))
                    continue
                if qa > pa:
                    nxt.append((pa, qa))
                if qb < pb:
                    nxt.append((qb, pb))
            pieces = nxt
        return pieces


def bus_shelter(name, z):
    """A shelter on the right pavement at `z`, its open side to the road."""
    return node(name, position=(8.3, 0, z), children=[
        box("Roof", (0, 2.5, 0), (1.4, 0.08, 3.6), "#1565C0"),
        box("Back", (0.65, 1.25, 0), (0.06, 2.5, 3.6), "#90CAF9"),
        box("PostN", (-0.6, 1.25, 1.75), (0.08, 2.5, 0.08), "#37474F"),
        box("PostS", (-0.6, 1.25, -1.75), (0.08, 2.5, 0.08), "#37474F"),
        box("Bench", (0.3, 0.45, 0), (0.45, 0.08, 2.4), "#8D6E63"),
        box("Sign", (-0.6, 2.9, 1.75), (0.08, 0.6, 0.6), "#FDD835")])


__all__ = ["Town", "bus_shelter", "path_node", "LANE_X", "WALK_X"]
