#!/usr/bin/env bash
# Measures how fast the page of korvane2-inspect --html turns a large structure: builds a
# one-ring structure of N3 bodies (the parameter file of bench/parameter_file.sh), writes
# its page and opens it in headless chromium at #bench=FRAMES, which draws that many
# frames, each turned a little, and writes the mean time of one into the page's status.
# Prints the page's size and that time, plain and with the velocities and the ring order
# drawn. Chromium draws in software here (SwiftShader); the time is the page's own work
# per frame: projecting and rasterising the bodies, writing the pixels to the canvas and
# drawing the lines, until a pixel of the frame can be read back.
#
#   bash bench/html_frame_time.sh [N3] [FRAMES] [WIDTH,HEIGHT]   (default 100000 30 1280,800)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
n="${1:-100000}"
frames="${2:-30}"
window="${3:-1280,800}"
(cd "$root" && cmake --preset release >/dev/null &&
  cmake --build --preset release --target korvane2 korvane2-inspect >/dev/null)
scratch="$(mktemp -d "${TMPDIR:-/tmp}/korvane2-html.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
source "$root/bench/parameter_file.sh"

cd "$scratch"
parameter_file "$n" >Korvane2.dat
"$root/build/release/src/korvane2" >/dev/null 2>&1 || [ $? -eq 4 ]
"$root/build/release/src/inspect/korvane2-inspect" --rings rngtbout.dat --html page.html ring.ini >/dev/null ||
  [ $? -eq 1 ]
echo "bodies $((n + 1)), page $(stat -c %s page.html) bytes, window $window"
for shown in "" "&arrows=1&order=1"; do
  status=$(bash "$root/tools/headless-chromium.sh" "$scratch/profile" --window-size="$window" --dump-dom \
    "file://$scratch/page.html#bench=$frames$shown" 2>/dev/null | grep -o '<div id="status"[^>]*>')
  ms=$(sed -n 's/.*data-frame-ms="\([^"]*\)".*/\1/p' <<<"$status")
  canvas=$(sed -n 's/.*data-canvas="\([^"]*\)".*/\1/p' <<<"$status")
  errors=$(sed -n 's/.*data-errors="\([^"]*\)".*/\1/p' <<<"$status")
  echo "#bench=$frames$shown: ${ms:-?} ms per frame (canvas $canvas, script errors ${errors:-?})"
done
