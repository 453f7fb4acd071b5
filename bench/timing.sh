# Sourced by the bench scripts that time the built programs, with `root` (the source
# folder) and `runs` set: builds korvane2 and korvane2-inspect optimised, makes a scratch
# folder removed at exit, and gives the parameter file of bench/parameter_file.sh and
# the timing helpers below (/usr/bin/time).
(cd "$root" && cmake --preset release >/dev/null &&
  cmake --build --preset release --target korvane2 korvane2-inspect >/dev/null)
korvane2="$root/build/release/src/korvane2"
inspect="$root/build/release/src/inspect/korvane2-inspect"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/korvane2-bench.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
source "$root/bench/parameter_file.sh"

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# Appends "WALL CPU" (CPU: user and system) of one run of a command to the file $1;
# status 1 (a failed check) and 4 (bodies that overlap) are outcomes of the structure,
# not failures of the run.
time_once() {
  local into="$1"
  shift
  local status=0
  /usr/bin/time -f '%e %U %S' -o "$scratch/time" "$@" >/dev/null 2>&1 || status=$?
  case $status in
    0 | 1 | 4) awk 'END {print $1, $2 + $3}' "$scratch/time" >>"$into" ;;
    *) echo "$* ended with status $status" >&2 && exit 1 ;;
  esac
}

# "WALL CPU": the medians of the times in the file $1.
medians() { echo "$(awk '{print $1}' "$1" | median) $(awk '{print $2}' "$1" | median)"; }

# "WALL CPU": the medians of `runs` runs of a command.
measure() {
  : >"$scratch/times"
  for _ in $(seq "$runs"); do time_once "$scratch/times" "$@"; done
  medians "$scratch/times"
}
