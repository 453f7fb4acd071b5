#!/usr/bin/env bash
# Measures korvane2-inspect --hdf5 against the run that builds the file: builds a one-ring
# structure of N3 bodies (the parameter file of bench/parameter_file.sh) with korvane2,
# then exports its initial-data file as HDF5 initial conditions (with its ring summary
# and parameter file), and, as the baseline, writes it with --csv, which also prints the
# inspector's summary and checks. Prints the median wall and processor times of RUNS runs of
# each, the file sizes and the ratio of the export to the build in wall time.
#
#   bash bench/hdf5_export_time.sh [N3] [RUNS]   (default 100000 5; needs /usr/bin/time)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
n="${1:-100000}"
runs="${2:-5}"
source "$root/bench/timing.sh"

cd "$scratch"
parameter_file "$n" >Korvane2.dat
build=$(measure "$korvane2")
export=$(measure "$inspect" --hdf5 ic.hdf5 --rings rngtbout.dat ring.ini)
csv=$(measure "$inspect" --csv bodies.csv --rings rngtbout.dat ring.ini)
echo "bodies $((n + 1)): initial-data file $(stat -c %s ring.ini) bytes, HDF5 file $(stat -c %s ic.hdf5) bytes"
printf '%-42s %10s %10s\n' "" "wall (s)" "CPU (s)"
printf '%-42s %10s %10s\n' "korvane2 (builds ring.ini)" $build "korvane2-inspect --hdf5" $export \
  "korvane2-inspect --csv (with the summary)" $csv
awk -v e="${export% *}" -v b="${build% *}" 'BEGIN {printf "export / build, wall time: %.2f\n", e / b}'
