#!/usr/bin/env bash
# The guide's sweep map: Ctilt and okf0 of one ring of 200 bodies (Korvane2.dat beside
# this script) swept with the Python module, the map written as OUT (default: sweep-map.svg
# beside this script). PYTHONPATH must reach the module (build/release/python).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/sweep-map.svg}"
/usr/bin/python3 -m korvane2 sweep "$here/Korvane2.dat" Ctilt=0:0.6:13 okf0=-0.5:1.5:9 \
  --csv /dev/null --map "$out"
