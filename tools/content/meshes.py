"""Modelled meshes the generator writes as OBJ files: flat-shaded polygons, chamfered
extrusions of a side profile, chamfered boxes, lathed (turned) shapes and tubes, each vertex
carrying its colour, so one mesh draws a whole livery in one batch.

Frame: x right, y up, z forward, in metres. Faces wind counter-clockwise seen from outside
(their outward normal is (b - a) x (c - a)), as the renderer's primitives do.
"""

import math


def rgb(color):
    """'#RRGGBB' -> (r, g, b) in 0..1."""
    c = color.lstrip("#")
    return tuple(int(c[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def normalize(a):
    n = math.sqrt(dot(a, a))
    return (a[0] / n, a[1] / n, a[2] / n) if n > 1e-12 else (0.0, 1.0, 0.0)


def newell(points):
    """The normal of a planar polygon (any winding, any convexity)."""
    n = [0.0, 0.0, 0.0]
    for i, p in enumerate(points):
        q = points[(i + 1) % len(points)]
        n[0] += (p[1] - q[1]) * (p[2] + q[2])
        n[1] += (p[2] - q[2]) * (p[0] + q[0])
        n[2] += (p[0] - q[0]) * (p[1] + q[1])
    return normalize(n)


def rotation(degrees_xyz):
    """3x3 matrix of Euler angles in degrees, as the engine reads a node's rotation: about z,
    then x, then y."""
    ax, ay, az = (math.radians(a) for a in degrees_xyz)
    cx, sx, cy, sy, cz, sz = (math.cos(ax), math.sin(ax), math.cos(ay), math.sin(ay),
                              math.cos(az), math.sin(az))
    rx = ((1, 0, 0), (0, cx, -sx), (0, sx, cx))
    ry = ((cy, 0, sy), (0, 1, 0), (-sy, 0, cy))
    rz = ((cz, -sz, 0), (sz, cz, 0), (0, 0, 1))
    return matmul(ry, matmul(rx, rz))


def matmul(a, b):
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3))
                 for i in range(3))


def apply(m, v):
    return (dot(m[0], v), dot(m[1], v), dot(m[2], v))


def basis_x_to(direction):
    """A rotation taking +x onto `direction`."""
    x = normalize(direction)
    helper = (0.0, 1.0, 0.0) if abs(x[1]) < 0.9 else (0.0, 0.0, 1.0)
    z = normalize(cross(x, helper))
    y = cross(z, x)
    return ((x[0], y[0], z[0]), (x[1], y[1], z[1]), (x[2], y[2], z[2]))


# --- 2D helpers ----------------------------------------------------------------------------

def area2(poly):
    """Twice the signed area of a 2D polygon (positive counter-clockwise)."""
    return sum(poly[i][0] * poly[(i + 1) % len(poly)][1] -
               poly[(i + 1) % len(poly)][0] * poly[i][1] for i in range(len(poly)))


def ccw(poly):
    return list(poly) if area2(poly) > 0 else list(reversed(poly))


def _inside(p, a, b, c):
    def side(u, v, w):
        return (v[0] - u[0]) * (w[1] - u[1]) - (v[1] - u[1]) * (w[0] - u[0])
    return side(a, b, p) >= 0 and side(b, c, p) >= 0 and side(c, a, p) >= 0


def triangulate(poly):
    """Ear clipping of a simple counter-clockwise 2D polygon: index triples."""
    idx = list(range(len(poly)))
    out = []
    guard = 0
    while len(idx) > 3 and guard < 10000:
        guard += 1
        for k in range(len(idx)):
            i0, i1, i2 = idx[k - 1], idx[k], idx[(k + 1) % len(idx)]
            a, b, c = poly[i0], poly[i1], poly[i2]
            if (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]) <= 1e-12:
                continue  # reflex or flat corner
            if any(_inside(poly[j], a, b, c) for j in idx if j not in (i0, i1, i2)):
                continue
            out.append((i0, i1, i2))
            del idx[k]
            break
        else:
            break  # degenerate input: fan what is left
    for k in range(1, len(idx) - 1):
        out.append((idx[0], idx[k], idx[k + 1]))
    return out


def offset(poly, d):
    """A counter-clockwise polygon moved `d` metres inward along each edge (mitred, with the
    mitre capped so sharp corners do not spike)."""
    n = len(poly)
    lines = []
    for i in range(n):
        a, b = poly[i], poly[(i + 1) % n]
        ex, ey = b[0] - a[0], b[1] - a[1]
        length = math.hypot(ex, ey) or 1.0
        nx, ny = -ey / length, ex / length  # left of the edge: inward for ccw
        lines.append(((a[0] + nx * d, a[1] + ny * d), (ex / length, ey / length), (nx, ny)))
    out = []
    for i in range(n):
        (p1, d1, n1), (p2, d2, n2) = lines[i - 1], lines[i]
        den = d1[0] * d2[1] - d1[1] * d2[0]
        if abs(den) < 1e-6:
            out.append(p2)
            continue
        t = ((p2[0] - p1[0]) * d2[1] - (p2[1] - p1[1]) * d2[0]) / den
        q = (p1[0] + d1[0] * t, p1[1] + d1[1] * t)
        corner = poly[i]
        if math.hypot(q[0] - corner[0], q[1] - corner[1]) > 3 * abs(d):
            bis = normalize((n1[0] + n2[0], n1[1] + n2[1], 0.0))
            q = (corner[0] + bis[0] * d, corner[1] + bis[1] * d)
        out.append(q)
    return out


def arc(cx, cy, r, a0, a1, steps):
    """Points on a circle from angle a0 to a1 degrees (inclusive), counter-clockwise for
    a1 > a0."""
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps)))
            for i in range(steps + 1)]


def rounded_rect(w, h, r, steps=2, cx=0.0, cy=0.0):
    """A counter-clockwise rectangle with rounded (chamfered when steps is 1) corners."""
    hw, hh = w / 2, h / 2
    r = min(r, hw * 0.99, hh * 0.99)
    pts = []
    for (x, y, a) in ((hw - r, -hh + r, -90), (hw - r, hh - r, 0), (-hw + r, hh - r, 90),
                      (-hw + r, -hh + r, 180)):
        pts += arc(cx + x, cy + y, r, a, a + 90, steps)
    return pts


# --- meshes --------------------------------------------------------------------------------

class Mesh:
    """Triangles with a position, normal, uv and colour per vertex."""

    def __init__(self):
        self.v = []  # (position, normal, uv, colour)
        self.t = []  # index triples

    def __iadd__(self, other):
        base = len(self.v)
        self.v += other.v
        self.t += [(a + base, b + base, c + base) for a, b, c in other.t]
        return self

    def __add__(self, other):
        m = Mesh()
        m += self
        m += other
        return m

    def vertex(self, p, n, uv, c):
        self.v.append((p, n, uv, c))
        return len(self.v) - 1

    def triangle(self, a, b, c, normal):
        """Adds a triangle of vertex indices, wound to face `normal`."""
        pa, pb, pc = self.v[a][0], self.v[b][0], self.v[c][0]
        if dot(cross(sub(pb, pa), sub(pc, pa)), normal) < 0:
            b, c = c, b
        self.t.append((a, b, c))

    def polygon(self, points, color, normal=None, uv_scale=1.0):
        """A flat polygon (planar, simple; convex or not) facing `normal` (taken from the
        winding when left out), with uvs projected on its plane in metres."""
        n = normal or newell(points)
        u = normalize(cross((0.0, 1.0, 0.0) if abs(n[1]) < 0.9 else (1.0, 0.0, 0.0), n))
        w = cross(n, u)
        flat = ccw([(dot(p, u), dot(p, w)) for p in points])
        if area2([(dot(p, u), dot(p, w)) for p in points]) < 0:
            points = list(reversed(points))
        c = rgb(color) if isinstance(color, str) else color
        base = len(self.v)
        for p, (x, y) in zip(points, flat):
            self.vertex(p, n, (x * uv_scale, y * uv_scale), c)
        for i, j, k in triangulate(flat):
            self.triangle(base + i, base + j, base + k, n)
        return self

    def quad_strip(self, ring_a, ring_b, normals_a, normals_b, color, closed, uv_a=0.0,
                   uv_b=1.0):
        """Smooth band between two rings of points with their own normals."""
        c = rgb(color) if isinstance(color, str) else color
        count = len(ring_a)
        base = len(self.v)
        for i in range(count):
            u = i / (count - (0 if closed else 1))
            self.vertex(ring_a[i], normals_a[i], (u, uv_a), c)
            self.vertex(ring_b[i], normals_b[i], (u, uv_b), c)
        last = count if closed else count - 1
        for i in range(last):
            j = (i + 1) % count
            a, b, cc, d = base + 2 * i, base + 2 * j, base + 2 * j + 1, base + 2 * i + 1
            avg = normalize(add(add(normals_a[i], normals_a[j]), add(normals_b[i], normals_b[j])))
            for tri in ((a, b, cc), (a, cc, d)):
                pa, pb, pc = (self.v[k][0] for k in tri)
                if dot(cross(sub(pb, pa), sub(pc, pa)), cross(sub(pb, pa), sub(pc, pa))) < 1e-14:
                    continue  # collapsed at an axis
                self.triangle(tri[0], tri[1], tri[2], avg)
        return self

    def mapped(self, point, direction):
        """A copy with every position through `point` and normal through `direction`."""
        m = Mesh()
        m.v = [(point(p), normalize(direction(n)), uv, c) for p, n, uv, c in self.v]
        m.t = list(self.t)
        return m

    def moved(self, by):
        return self.mapped(lambda p: add(p, by), lambda n: n)

    def turned(self, degrees_xyz):
        m = rotation(degrees_xyz)
        return self.mapped(lambda p: apply(m, p), lambda n: apply(m, n))

    def through(self, matrix):
        return self.mapped(lambda p: apply(matrix, p), lambda n: apply(matrix, n))

    def scaled(self, s):
        """Scaled on each axis; a negative scale mirrors and keeps the faces outward."""
        sx, sy, sz = s if isinstance(s, (list, tuple)) else (s, s, s)
        m = self.mapped(lambda p: (p[0] * sx, p[1] * sy, p[2] * sz),
                        lambda n: (n[0] / sx, n[1] / sy, n[2] / sz))
        if sx * sy * sz < 0:
            m.t = [(a, c, b) for a, b, c in m.t]
        return m

    def mirrored_x(self):
        return self.scaled((-1, 1, 1))

    def recolored(self, color):
        c = rgb(color)
        m = Mesh()
        m.v = [(p, n, uv, c) for p, n, uv, _ in self.v]
        m.t = list(self.t)
        return m

    def shaded(self, fn):
        """A copy whose colours are fn(position, colour) (soot, dirt, fades)."""
        m = Mesh()
        m.v = [(p, n, uv, fn(p, c)) for p, n, uv, c in self.v]
        m.t = list(self.t)
        return m

    def bent(self, fn):
        """A copy with positions through fn (dents, crumples); flat normals are recomputed
        per triangle so a bent face shades as bent."""
        m = Mesh()
        for a, b, c in self.t:
            pa, pb, pc = (fn(self.v[k][0]) for k in (a, b, c))
            n = normalize(cross(sub(pb, pa), sub(pc, pa)))
            base = len(m.v)
            for k, p in zip((a, b, c), (pa, pb, pc)):
                m.v.append((p, n, self.v[k][2], self.v[k][3]))
            m.t.append((base, base + 1, base + 2))
        return m

    def triangles(self):
        return len(self.t)

    def obj(self, header, uvs=True):
        """The OBJ text: shared positions (with colours), normals and (for textured
        surfaces) uvs."""
        def key(values, digits):
            return tuple(round(x, digits) + 0.0 for x in values)

        pos, nrm, tex = {}, {}, {}
        lines = ["# " + header]
        faces = []
        vidx = []
        for p, n, uv, c in self.v:
            pk = key(p, 3) + key(c, 3)
            nk = key(n, 3)
            tk = key(uv, 3) if uvs else ()
            for table, k in ((pos, pk), (nrm, nk), (tex, tk)):
                if k not in table:
                    table[k] = len(table) + 1
            vidx.append("%d/%d/%d" % (pos[pk], tex[tk], nrm[nk]) if uvs else
                        "%d//%d" % (pos[pk], nrm[nk]))
        for a, b, c in self.t:
            faces.append("f " + " ".join(vidx[k] for k in (a, b, c)))
        def num(x):
            s = ("%.3f" % x).rstrip("0").rstrip(".")
            return "0" if s in ("-0", "") else s
        lines += ["v " + " ".join(num(x) for x in k) for k in pos]
        lines += ["vt " + " ".join(num(x) for x in k) for k in tex if k]
        lines += ["vn " + " ".join(num(x) for x in k) for k in nrm]
        lines += faces
        return "\n".join(lines) + "\n"


# --- shapes --------------------------------------------------------------------------------

def extrude(profile, x0, x1, color, chamfer=0.04, side_color=None, uv_scale=1.0):
    """A side profile (points (z, y), any winding) extruded across x from x0 to x1, its
    side edges chamfered by `chamfer` metres: the body of a vehicle, a cab, a bumper."""
    outer = ccw(profile)
    inner = offset(outer, chamfer) if chamfer > 0 else outer
    m = Mesh()
    xa, xb = x0 + chamfer, x1 - chamfer
    ring = lambda poly, x: [(x, y, z) for z, y in poly]
    sides = side_color or color
    m.polygon(ring(inner, x1), sides, (1.0, 0.0, 0.0), uv_scale)
    m.polygon(ring(inner, x0), sides, (-1.0, 0.0, 0.0), uv_scale)
    count = len(outer)
    for i in range(count):
        j = (i + 1) % count
        oa, ob = outer[i], outer[j]
        ia, ib = inner[i], inner[j]
        band = [(xa, oa[1], oa[0]), (xb, oa[1], oa[0]), (xb, ob[1], ob[0]), (xa, ob[1], ob[0])]
        if math.hypot(ob[0] - oa[0], ob[1] - oa[1]) < 1e-6:
            continue
        m.polygon(band, color, outward(oa, ob), uv_scale)
        if chamfer > 0:
            for x_out, x_in, sign in ((xb, x1, 1.0), (xa, x0, -1.0)):
                strip = [(x_out, oa[1], oa[0]), (x_out, ob[1], ob[0]), (x_in, ib[1], ib[0]),
                         (x_in, ia[1], ia[0])]
                e = outward(oa, ob)
                m.polygon(strip, color, normalize((sign, e[1], e[2])), uv_scale)
    return m


def outward(a, b):
    """The outward normal (x = 0) of the edge a -> b of a counter-clockwise (z, y) polygon."""
    dz, dy = b[0] - a[0], b[1] - a[1]
    # Counter-clockwise in (z, y): the outside is to the right of the edge.
    return normalize((0.0, -dz, dy))


def box(center, size, color, chamfer=0.0, uv_scale=1.0):
    """A box of `size` metres at `center`, its edges chamfered by `chamfer` metres."""
    sx, sy, sz = size
    c = min(chamfer, sx / 2.5, sy / 2.5, sz / 2.5)
    if c > 0:
        profile = rounded_rect(sz, sy, c, steps=1)
    else:
        profile = [(-sz / 2, -sy / 2), (sz / 2, -sy / 2), (sz / 2, sy / 2), (-sz / 2, sy / 2)]
    m = extrude(profile, -sx / 2, sx / 2, color, c, uv_scale=uv_scale)
    return m.moved(center)


def lathe(profile, color, segments=16, uv_repeat=1.0):
    """A shape turned about the x axis: `profile` is a list of (x, radius) points; each
    profile edge becomes a band, smooth round the axis and faceted along it."""
    m = Mesh()
    count = len(profile)
    length = 0.0
    for i in range(count - 1):
        (xa, ra), (xb, rb) = profile[i], profile[i + 1]
        dx, dr = xb - xa, rb - ra
        seg = math.hypot(dx, dr)
        if seg < 1e-9:
            continue
        # The edge's normal in the (x, r) plane: profiles run with the solid on their
        # right, so a band walked toward +x faces away from the axis.
        nx, nr = -dr / seg, dx / seg
        ring_a, ring_b, norm_a, norm_b = [], [], [], []
        for s in range(segments):
            a = 2 * math.pi * s / segments
            ca, sa = math.cos(a), math.sin(a)
            ring_a.append((xa, ra * ca, ra * sa))
            ring_b.append((xb, rb * ca, rb * sa))
            n = (nx, nr * ca, nr * sa)
            norm_a.append(n)
            norm_b.append(n)
        m.quad_strip(ring_a, ring_b, norm_a, norm_b, color, True, length * uv_repeat,
                     (length + seg) * uv_repeat)
        length += seg
    return m


def tube(a, b, radius, color, segments=10, caps=True):
    """A round bar from point a to point b (pipes, rams, rails, axles)."""
    length = math.sqrt(dot(sub(b, a), sub(b, a)))
    prof = [(0.0, 0.0), (0.0, radius), (length, radius), (length, 0.0)] if caps else \
        [(0.0, radius), (length, radius)]
    m = lathe(prof, color, segments)
    return m.through(basis_x_to(sub(b, a))).moved(a)


def cylinder_x(center, diameter, width, color, segments=16):
    """A capped cylinder across x (a drum, a hub) centred at `center`."""
    r, h = diameter / 2, width / 2
    return lathe([(-h, 0.0), (-h, r), (h, r), (h, 0.0)], color, segments).moved(center)


def cylinder_y(center, diameter, height, color, segments=16):
    r, h = diameter / 2, height / 2
    m = lathe([(-h, 0.0), (-h, r), (h, r), (h, 0.0)], color, segments)
    return m.through(basis_x_to((0.0, 1.0, 0.0))).moved(center)


def cylinder_z(center, diameter, length, color, segments=16):
    r, h = diameter / 2, length / 2
    m = lathe([(-h, 0.0), (-h, r), (h, r), (h, 0.0)], color, segments)
    return m.through(basis_x_to((0.0, 0.0, 1.0))).moved(center)


def sphere(center, size, color, segments=12, rings=6):
    """An ellipsoid of `size` (x, y, z diameters)."""
    prof = [(-math.cos(math.pi * i / rings) * 0.5, math.sin(math.pi * i / rings) * 0.5)
            for i in range(rings + 1)]
    m = lathe(prof, color, segments)
    return m.scaled(size).moved(center)


def panel(points, color, lift=0.004):
    """A flat decal (a window, a stripe, a badge) just off the surface it lies on, facing
    the way its points wind."""
    n = newell(points)
    return Mesh().polygon([add(p, mul(n, lift)) for p in points], color, n)


def dented_patch(x, z0, z1, y0, y1, color, facing, depth, steps=8):
    """A flat patch on the plane x = const shaded as if pushed in `depth` metres at its
    middle (the normals bend, the surface stays put): a dent in a door."""
    m = Mesh()
    c = rgb(color)
    zc, yc = (z0 + z1) / 2, (y0 + y1) / 2
    hz, hy = (z1 - z0) / 2, (y1 - y0) / 2

    def normal(z, y):
        u, v = (z - zc) / hz, (y - yc) / hy
        if u * u + v * v >= 1:
            return (float(facing), 0.0, 0.0)
        # The dent's surface is depth * (1 - u^2 - v^2): its slope tilts the normal.
        dz, dy = 2 * depth * u / hz, 2 * depth * v / hy
        return normalize((float(facing), dy, dz))

    grid = {}
    for i in range(steps + 1):
        for j in range(steps + 1):
            z, y = z0 + (z1 - z0) * i / steps, y0 + (y1 - y0) * j / steps
            grid[i, j] = m.vertex((x, y, z), normal(z, y), (0.0, 0.0), c)
    for i in range(steps):
        for j in range(steps):
            a, b, cc, d = grid[i, j], grid[i + 1, j], grid[i + 1, j + 1], grid[i, j + 1]
            m.triangle(a, b, cc, (float(facing), 0.0, 0.0))
            m.triangle(a, cc, d, (float(facing), 0.0, 0.0))
    return m


def side_panel(x, profile, color, facing):
    """A flat polygon on the plane x = const, its points given as (z, y): a side window or a
    stripe on a vehicle's flank; `facing` +1 or -1 along x."""
    pts = [(x, y, z) for z, y in profile]
    return Mesh().polygon(pts, color, (float(facing), 0.0, 0.0))
