#!/usr/bin/env python3
"""Writes the generated content files: the vehicle templates and their shared parts, the
level props (the road-building pieces among them), the people and their animation clips, the traffic, the level templates (the passenger routes among them),
and the OBJ meshes they are modelled with.

    tools/content/generate.py            write every file under content/
    tools/content/generate.py --check    change nothing; list the files that differ from
                                         what would be written and exit 1 if any does
    tools/content/generate.py --root D   use D as the content folder

The files are committed; edit the generator and run it again rather than editing them.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import campaign  # noqa: E402
import desert  # noqa: E402
import dumper  # noqa: E402
import effects  # noqa: E402
import fire  # noqa: E402
import forklift  # noqa: E402
import levels  # noqa: E402
import loading_dock  # noqa: E402
import mountain  # noqa: E402
import parts  # noqa: E402
import passenger_levels  # noqa: E402
import people  # noqa: E402
import places  # noqa: E402
import props  # noqa: E402
import roadworks  # noqa: E402
import roller  # noqa: E402
import scenery  # noqa: E402
import showroom  # noqa: E402
import tow_rig  # noqa: E402
import traffic  # noqa: E402
import train_crane  # noqa: E402
import trailer_levels  # noqa: E402
import trailers  # noqa: E402
import vehicles  # noqa: E402
import wreck  # noqa: E402
from shapes import dump  # noqa: E402


MODULES = (parts, props, people, traffic, scenery, places, levels, passenger_levels, showroom, wreck, tow_rig,
           train_crane, fire, forklift, roadworks, desert, roller, trailers,
           trailer_levels, campaign, loading_dock, dumper, mountain, effects)


def files():
    """File name under content/ -> file text, for every generated file."""
    out = {}
    for module in MODULES:
        for name, build in module.ALL.items():
            out[name + ".json"] = dump(build())
        for build in getattr(module, "MESHES", ()):
            out.update(build())
    # Vehicles a module makes for its own levels sit beside the common ones.
    kinds = dict(vehicles.ALL)
    for module in MODULES:
        kinds.update(getattr(module, "VEHICLES", {}))
    for kind, build in kinds.items():
        vehicle = build()
        out["vehicles/" + kind + ".json"] = dump(vehicle.template())
        out.update(vehicle.meshes())
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--root", default=os.path.join(here, "..", "..", "content"))
    args = parser.parse_args()

    stale = []
    wanted = files()
    for name, text in sorted(wanted.items()):
        path = os.path.join(args.root, name)
        try:
            with open(path, encoding="utf-8") as f:
                current = f.read()
        except FileNotFoundError:
            current = None
        if current == text:
            continue
        stale.append(name)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)

    # content/models/ holds generated meshes only: one the generator no longer makes goes.
    models = os.path.join(args.root, "models")
    for folder, _, names in os.walk(models):
        for n in names:
            rel = os.path.relpath(os.path.join(folder, n), args.root).replace(os.sep, "/")
            if rel not in wanted:
                stale.append(rel)
                if not args.check:
                    os.remove(os.path.join(folder, n))

    if args.check:
        for name in stale:
            print("out of date: content/%s" % name)
        return 1 if stale else 0
    print("wrote %d file(s)" % len(stale))
    return 0


if __name__ == "__main__":
    sys.exit(main())
