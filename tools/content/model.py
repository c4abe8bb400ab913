"""A modelled object: its meshes gathered by surface (paint, trim, glass, metal, lamps ...),
each surface one OBJ file drawn by one renderer, so a whole vehicle or a whole skyline draws
in a handful of batches however many pieces it was built from.
"""

from shapes import node

# Surface -> (material preset, emission). Vertex colours carry each piece's own colour;
# the renderer's colour stays white. Only the textured presets need uvs in the file.
SURFACES = {
    "Paint": ("car_paint", None),
    "Trim": ("plastic", None),
    "Glass": ("window", None),
    "ClearGlass": ("glass", None),
    "Metal": ("metal", None),
    "Rubber": ("tyre", None),
    "Lamps": ("plastic", "#FFF1C8"),
    "RedLamps": ("plastic", "#B0141A"),
    "AmberLamps": ("plastic", "#E08A10"),
    "GreenLamps": ("plastic", "#20C050"),
    "Hazard": ("hazard", None),
    "Concrete": ("concrete", None),
    "Brick": ("brick", None),
    "Windows": ("building", None),
    "Grass": ("grass", None),
    "Asphalt": ("asphalt", None),
    "Dirt": ("dirt", None),
    "Matte": ("matte", None),
}


TEXTURED = {"metal", "tyre", "hazard", "concrete", "brick", "building", "grass", "asphalt",
            "dirt"}


class Model:
    """Meshes of one object, by surface. `folder` names where its OBJ files go under
    content/models/ (vehicles/Car -> models/vehicles/Car/paint.obj)."""

    def __init__(self, folder):
        self.folder = folder
        self.surfaces = {}

    def add(self, surface, *meshes):
        if surface not in SURFACES:
            raise ValueError("unknown surface " + surface)
        for m in meshes:
            if surface in self.surfaces:
                self.surfaces[surface] += m
            else:
                self.surfaces[surface] = m
        return self

    def path(self, surface):
        return "models/%s/%s.obj" % (self.folder, surface.lower())

    def bounds(self):
        """(lowest corner, highest corner) of every vertex, or None for an empty model."""
        points = [v[0] for m in self.surfaces.values() for v in m.v]
        if not points:
            return None
        return (tuple(min(p[i] for p in points) for i in range(3)),
                tuple(max(p[i] for p in points) for i in range(3)))

    def triangles(self):
        return sum(m.triangles() for m in self.surfaces.values())

    def files(self):
        """Content name (with its extension) -> OBJ text, for every surface."""
        return {self.path(s): m.obj("%s: %s, made by tools/content" % (self.folder, s.lower()),
                                    uvs=SURFACES[s][0] in TEXTURED)
                for s, m in self.surfaces.items() if m.triangles()}

    def nodes(self):
        """One object per surface, drawing its mesh with the surface's material."""
        out = []
        for surface in SURFACES:
            mesh = self.surfaces.get(surface)
            if not mesh or not mesh.triangles():
                continue
            material, emission = SURFACES[surface]
            r = {"type": "MeshRenderer", "mesh": self.path(surface), "material": material}
            if emission:
                r["emission"] = emission
            out.append(node(surface, components=[r]))
        return out
