#!/usr/bin/env bash
# The main job on the bundled sample drawings: sets up, builds, runs `mdlx compare`, and
# shows the summary report of the job directory it made.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
out="$(build/bin/mdlx compare examples/plan-old.dxf examples/plan-new.dxf)"
printf '%s\n' "$out"
dir="$(printf '%s\n' "$out" | sed -n 's/^Job directory: //p')"
if [ -n "$dir" ] && [ -f "$dir/MDLX_SUM.TXT" ]; then
  echo
  tr -d '\r' < "$dir/MDLX_SUM.TXT"
fi
