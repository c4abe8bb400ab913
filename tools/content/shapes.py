"""Building blocks of the generated content: object nodes, primitive shapes with colours,
template instances and the JSON layout every generated file shares.

A shape is an object whose transform scales a unit primitive (box 1 m on each side,
cylinder 1 m tall and 1 m across along its local y, sphere 1 m across) to its size, with the
renderer component that draws it in one colour.
"""

import json

# Primitive shape names as the renderer knows them.
BOX, CYLINDER, SPHERE, PLANE = "box", "cylinder", "sphere", "plane"

# Euler rotations that turn a cylinder's axis (local y) onto x or z.
AXIS_X = (0, 0, 90)
AXIS_Z = (90, 0, 0)


def rounded(values):
    """Coordinates written with at most three decimals, so files stay readable and stable."""
    out = []
    for v in values:
        r = round(float(v), 3)
        out.append(int(r) if r == int(r) else r)
    return out


def node(name, position=None, rotation=None, scale=None, components=None, children=None,
         tag=None, active=None, layer=None):
    """One object of a content file; keys left out keep the engine's defaults."""
    n = {"name": name}
    if tag is not None:
        n["tag"] = tag
    if layer is not None:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    if position is not None and any(position):
        n["position"] = rounded(position)
    if rotation is not None and any(rotation):
        n["rotation"] = rounded(rotation)
    if scale is not None:
        n["scale"] = rounded(scale) if isinstance(scale, (list, tuple)) else scale
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def instance(template, name=None, position=None, rotation=None, scale=None, override=None,
             active=None):
    """An instance of another template, placed and optionally renamed or overridden."""
    n = {"template": template}
    if name is not None:
        n["name"] = name
    if active is not None:
        n["active"] = active
    if position is not None and any(position):
        n["position"] = rounded(position)
    if rotation is not None and any(rotation):
        n["rotation"] = rounded(rotation)
    if scale is not None:
        n["scale"] = rounded(scale) if isinstance(scale, (list, tuple)) else scale
    if override:
        n["override"] = override
    return n


# Colours whose surface is better told by a material preset of content/render/materials/.
MATERIAL_BY_COLOUR = {
    "#2E4A62": "glass",
    "#1C1C1E": "tyre",
    "#B8BCC2": "metal",
    "#D0D4D8": "metal",
    "#8A8F96": "metal",
    "#3B3E42": "asphalt",
    "#A9A59C": "concrete",
    "#5E8C3A": "grass",
    "#6D4C2F": "dirt",
}


def renderer(mesh, color, emission=None, material=None, tiling=None):
    """The renderer that draws a unit primitive in one colour over a material preset
    (plastic unless the colour names a better one)."""
    material = material or MATERIAL_BY_COLOUR.get(color, "plastic")
    r = {"type": "MeshRenderer", "mesh": mesh, "material": material}
    if material != "glass":
        r["color"] = color
    if emission:
        r["emission"] = emission
    if tiling:
        r["tiling"] = tiling
    return [r]


def shape(name, mesh, position, size, color, rotation=None, emission=None, children=None,
          material=None, tiling=None):
    """A primitive of `size` metres (x, y, z of the unit shape) at `position`."""
    return node(name, position=position, rotation=rotation, scale=size,
                components=renderer(mesh, color, emission, material, tiling), children=children)


def box(name, position, size, color, rotation=None, emission=None, material=None, tiling=None):
    return shape(name, BOX, position, size, color, rotation, emission, material=material,
                 tiling=tiling)


def cylinder(name, position, diameter, length, color, axis=None, emission=None):
    """A cylinder `length` metres long along its axis (y, or AXIS_X / AXIS_Z)."""
    return shape(name, CYLINDER, position, (diameter, length, diameter), color, axis, emission)


def sphere(name, position, diameter, color, emission=None):
    size = diameter if isinstance(diameter, (list, tuple)) else (diameter,) * 3
    return shape(name, SPHERE, position, size, color, None, emission)


def document(root):
    """A template file: exactly one root object."""
    return {"objects": [root]}


def dump(doc):
    return json.dumps(doc, indent=2, ensure_ascii=False) + "\n"
