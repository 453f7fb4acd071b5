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
(cd "$root" && cmake --preset release >/dev/null &&
  cmake --build --preset release --target korvane2 korvane2-inspect >/dev/null)
korvane2="$root/build/release/src/korvane2"
inspect="$root/build/release/src/inspect/korvane2-inspect"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/korvane2-hdf5.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
source "$root/bench/parameter_file.sh"

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# "WALL CPU": the medians of the wall time and of the processor time (user and system) of
# RUNS runs of a command; status 1 (a failed check) and 4 (bodies that overlap) are
# outcomes of the structure, not failures of the run.
measure() {
  : >"$scratch/times"
  for _ in $(seq "$runs"); do
    status=0
    /usr/bin/time -f '%e %U %S' -o "$scratch/time" "$@" >/dev/null 2>&1 || status=$?
    case $status in
      0 | 1 | 4) tail -1 "$scratch/time" >>"$scratch/times" ;;
      *) echo "$* ended with status $status" >&2 && exit 1 ;;
    esac
  done
  echo "$(awk '{print $1}' "$scratch/times" | median) $(awk '{print $2 + $3}' "$scratch/times" | median)"
}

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
