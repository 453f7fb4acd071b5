#!/usr/bin/env bash
# Fails on an include in src/ that goes against the layers of the code:
#
#   runtime  <-  textio  <-  state  <-  parameters, rings, structure, output  <-  library
#            <-  driver  <-  examine
#
# A folder includes its own headers and those of the layers below it; parameters, rings,
# structure and output are one layer (the phases) but stay apart from each other. Only the program's own
# headers ("folder/name.hpp") are checked. Usage: tools/check-layers.sh [SOURCE-DIR]
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"

allowed_for() {
  case "$1" in
    runtime) echo "runtime" ;;
    textio) echo "runtime textio" ;;
    state) echo "runtime textio state" ;;
    parameters | rings | structure | output) echo "runtime textio state $1" ;;
    library) echo "runtime textio state parameters rings structure output library" ;;
    driver) echo "runtime textio state parameters rings structure output library driver" ;;
    examine) echo "runtime textio state parameters rings structure output library driver examine" ;;
    *) return 1 ;;
  esac
}

status=0
for dir in "$src"/*/; do
  folder="$(basename "$dir")"
  if ! allowed="$(allowed_for "$folder")"; then
    echo "check-layers: src/$folder is in no layer; add it to tools/check-layers.sh" >&2
    status=1
    continue
  fi
  include='^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)/'
  while IFS= read -r hit; do
    [[ $hit =~ $include ]] || continue
    file="${BASH_REMATCH[1]}" line="${BASH_REMATCH[2]}" target="${BASH_REMATCH[3]}"
    case " $allowed " in
      *" $target "*) ;;
      *)
        echo "check-layers: ${file#"$src"/}:$line: src/$folder includes src/$target, which it must not (layers: runtime <- textio <- state <- parameters, rings, structure, output <- library <- driver <- examine)" >&2
        status=1
        ;;
    esac
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$dir" --include='*.hpp' --include='*.cpp' --include='*.in' || true)
done
exit "$status"
