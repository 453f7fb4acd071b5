#!/usr/bin/env bash
# Measures the checks of korvane2-inspect against the whole run of korvane2 that writes
# the file they check: a one-ring structure of N3 bodies (the parameter file of
# bench/parameter_file.sh), built by korvane2 and then inspected with its ring summary,
# in turns RUNS times, so that both see the same load. Prints the median wall and
# processor times of each and the ratio of the inspector's to the program's wall time.
#
#   bash bench/inspect_time.sh [N3] [RUNS]   (default 100000 5; needs /usr/bin/time)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
n="${1:-100000}"
runs="${2:-5}"
source "$root/bench/timing.sh"

cd "$scratch"
parameter_file "$n" >Korvane2.dat
: >build.times
: >inspect.times
for _ in $(seq "$runs"); do
  time_once build.times "$korvane2"
  time_once inspect.times "$inspect" --rings rngtbout.dat ring.ini
done
build=$(medians build.times)
checks=$(medians inspect.times)
echo "bodies $((n + 1)), $runs runs of each in turn, medians"
printf '%-46s %10s %10s\n' "" "wall (s)" "CPU (s)"
printf '%-46s %10s %10s\n' "korvane2 (builds ring.ini)" $build \
  "korvane2-inspect --rings rngtbout.dat ring.ini" $checks
awk -v c="${checks% *}" -v b="${build% *}" 'BEGIN {printf "inspector / program, wall time: %.2f\n", c / b}'
