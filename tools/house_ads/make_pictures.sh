#!/bin/sh
# Draws the picture of every level of the campaign the house ads show, with the game itself:
# each level offscreen from its own menu camera (level_picture.txt), shrunk to
# content/ui/house_ads/pictures/NAME.jpg. Run from the repository root after a release build;
# run it again when a level's look changes, and commit the pictures.
set -eu
rc=./build/release/roadcrew
here=tools/house_ads
out=content/ui/house_ads/pictures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -std=c++20 -O2 -w "$here/make_picture.cpp" -o "$work/make_picture" -lm
mkdir -p "$out"
levels=$(sed -n 's|^ *"levels/\([A-Za-z0-9]*\)",\{0,1\}$|\1|p' content/gameplay/world.json | grep -v '^Placeholder$')
for level in $levels; do
  "$rc" --offscreen --level "$level" --data-dir "$work/data_$level" \
    --script "$here/level_picture.txt" --screenshot-dir "$work/$level" >"$work/$level.log" 2>&1 ||
    { echo "$level: the picture run failed, see below" >&2; tail -5 "$work/$level.log" >&2; exit 1; }
  "$work/make_picture" "$work/$level/level.png" "$out/$level.jpg"
  echo "$out/$level.jpg"
done
