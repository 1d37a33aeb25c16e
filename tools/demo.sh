#!/usr/bin/env bash
# The main job on the bundled sample drawings: sets up, builds, runs `mdlx compare` (the
# comparison and the result drawings with their markups), and shows the summary report of
# the results folder it made.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
# The results folder is made in build/demo/ (plan-old_vs_plan-new, then _2, _3, ...).
mkdir -p build/demo
out="$(cd build/demo && ../bin/mdlx compare ../../examples/plan-old.dxf ../../examples/plan-new.dxf)"
printf '%s\n' "$out"
dir="$(printf '%s\n' "$out" | sed -n 's/^Results folder: //p')"
if [ -n "$dir" ] && [ -f "$dir/summary.txt" ]; then
  echo
  tr -d '\r' < "$dir/summary.txt"
fi
