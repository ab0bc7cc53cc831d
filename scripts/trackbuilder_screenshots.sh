#!/usr/bin/env bash
# Renders the track builder's pictures in docs/: the editor with saved layouts, a layout running and the
# station panel over it. Usage: scripts/trackbuilder_screenshots.sh [build dir]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build/default}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/tracks"
for pair in "small_loop:Small loop" "station_and_crossing:Station and crossing" "junction_yard:Junction yard"; do
  cp "$here/assets/layouts/${pair%%:*}.txt" "$data/tracks/RailAndRoad_${pair#*:}"
done
# The list follows the directory's order: find where the junction yard stands.
printf 'load createTrackScenePlayMode\nframes 3\n' > "$data/names.scenario"
for k in 0 1 2; do
  echo "get /GameController/Canvas/ScrollViewCreatedDataView/ListViewport/ContentCreatedassetDataRoot/#$k/TextAssetName:Text.text" >> "$data/names.scenario"
done
yard=$("$build/src/trackwright" run --data-dir "$data" "$data/names.scenario" |
  grep -E -x "Small loop|Station and crossing|Junction yard" | grep -n -x "Junction yard" | cut -d: -f1)
sed "s|@DOCS@|$here/docs|g; s|@YARD@|$((yard - 1))|g" "$here/scripts/trackbuilder_screenshots.scenario" > "$data/shots.scenario"
"$build/src/trackwright" run --data-dir "$data" "$data/shots.scenario"
