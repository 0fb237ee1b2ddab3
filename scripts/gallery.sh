#!/usr/bin/env bash
# Plays the demo walk headless beside the local publisher service and writes a small
# picture of every scene and panel it shows into docs/gallery/ (or the folder given),
# replacing the pictures there.
# Usage: scripts/gallery.sh [OUT_DIR] [BUILD_DIR]
# With a BUILD_DIR nothing is built: its player and lark_thumbnail are used as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/gallery}"
build="${2:-}"
if [[ -z "$build" ]]; then
    bash scripts/setup.sh
    cmake --preset default >/dev/null
    cmake --build --preset default --target lark_player lark_thumbnail
    build=build
fi
source scripts/lib/service.sh
start_publisher_service
work="$service_scratch"
# The demo writes its screenshots below the data folder it is given.
status=0
"$build/player/lark_player" --headless --data "$work" --service "$publisher_service" \
    >"$work/run.jsonl" 2>"$work/run.log" || status=$?
if [[ "$status" -ne 0 ]]; then
    echo "gallery: the demo walk failed:" >&2
    tail -n 20 "$work/run.log" >&2
    exit 1
fi
mkdir -p "$out"
rm -f "$out"/*.png
count=0
for shot in "$work"/demo-screenshots/*.png; do
    [[ -e "$shot" ]] || continue
    "$build/lark_thumbnail" "$shot" "$out/$(basename "$shot")" 192
    count=$((count + 1))
done
# The photo the walk saves from the show scene, as the Java side's gallery got it.
saved=("$work"/demo-screenshots/pictures/*.png)
if [[ -e "${saved[0]}" ]]; then
    "$build/lark_thumbnail" "${saved[0]}" "$out/17-saved-photo.png" 192
    count=$((count + 1))
fi
if [[ "$count" -eq 0 ]]; then
    echo "gallery: the demo walk wrote no screenshot" >&2
    exit 1
fi
echo "gallery: $count pictures in $out"
