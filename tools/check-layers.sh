#!/usr/bin/env bash
# Fails on an include in src/ that goes against the layers of the code:
#
#   runtime  <-  textio  <-  state  <-  parameters, rings, structure, output  <-  library
#            <-  driver
#   runtime  <-  geometry (the pair searches along an axis, on runtime alone)
#            <-  the phases, library, driver and every part of the inspector
#
# and the inspector, src/inspect, whose four parts are layers of their own:
#
#   inspect/judge     runtime, textio, state, geometry only: it judges a written file by the shared
#                     readers and formats, never by the phases that wrote it
#   inspect/dry_run   the phases and library, and inspect/judge
#   inspect/exports   the phases, library and driver, and inspect/judge
#   inspect/command   all of the above
#
# A folder includes its own headers and those of the layers below it; parameters, rings,
# structure and output are one layer (the phases) but stay apart from each other. Only the
# program's own headers ("folder/name.hpp", "inspect/part/name.hpp") are checked.
# Usage: tools/check-layers.sh [SOURCE-DIR]
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"
layers='runtime <- textio <- state <- parameters, rings, structure, output <- library <- driver; runtime <- geometry <- the phases, library, driver, inspect/*; inspect/judge (runtime, textio, state, geometry) <- inspect/dry_run, inspect/exports <- inspect/command'

allowed_for() {
  local phases="runtime textio state geometry parameters rings structure output library"
  case "$1" in
    runtime) echo "runtime" ;;
    textio) echo "runtime textio" ;;
    state) echo "runtime textio state" ;;
    geometry) echo "runtime geometry" ;;
    parameters | rings | structure | output) echo "runtime textio state geometry $1" ;;
    library) echo "$phases" ;;
    driver) echo "$phases driver" ;;
    inspect/judge) echo "runtime textio state geometry inspect/judge" ;;
    inspect/dry_run) echo "$phases inspect/judge inspect/dry_run" ;;
    inspect/exports) echo "$phases driver inspect/judge inspect/exports" ;;
    inspect/command) echo "$phases driver inspect/judge inspect/dry_run inspect/exports inspect/command" ;;
    *) return 1 ;;
  esac
}

# The folders that are layers: every folder of src/, and each part of src/inspect.
layer_folders() {
  local dir
  for dir in "$src"/*/; do
    if [[ $(basename "$dir") == inspect ]]; then
      for part in "$dir"*/; do echo "inspect/$(basename "$part")"; done
    else
      basename "$dir"
    fi
  done
}

status=0
include='^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"((inspect/[^/"]+)|([^/"]+))/'
while IFS= read -r folder; do
  if ! allowed="$(allowed_for "$folder")"; then
    echo "check-layers: src/$folder is in no layer; add it to tools/check-layers.sh" >&2
    status=1
    continue
  fi
  while IFS= read -r hit; do
    [[ $hit =~ $include ]] || continue
    file="${BASH_REMATCH[1]}" line="${BASH_REMATCH[2]}" target="${BASH_REMATCH[3]}"
    case " $allowed " in
      *" $target "*) ;;
      *)
        echo "check-layers: ${file#"$src"/}:$line: src/$folder includes src/$target, which it must not (layers: $layers)" >&2
        status=1
        ;;
    esac
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+/' "$src/$folder" --include='*.hpp' --include='*.cpp' --include='*.in' || true)
done < <(layer_folders)
exit "$status"
