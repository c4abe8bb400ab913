#!/usr/bin/env python3
"""Writes the generated content files: the 21 vehicle templates and their shared parts, the
level props and the level templates.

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

import levels  # noqa: E402
import parts  # noqa: E402
import props  # noqa: E402
import vehicles  # noqa: E402
from shapes import dump  # noqa: E402


def files():
    """Content name -> file text, for every generated file."""
    out = {}
    for table in (parts.ALL, props.ALL, levels.ALL):
        for name, build in table.items():
            out[name] = dump(build())
    for kind, build in vehicles.ALL.items():
        out["vehicles/" + kind] = dump(build().template())
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--root", default=os.path.join(here, "..", "..", "content"))
    args = parser.parse_args()

    stale = []
    for name, text in sorted(files().items()):
        path = os.path.join(args.root, name + ".json")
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

    if args.check:
        for name in stale:
            print("out of date: content/%s.json" % name)
        return 1 if stale else 0
    print("wrote %d file(s)" % len(stale))
    return 0


if __name__ == "__main__":
    sys.exit(main())
