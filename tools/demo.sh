#!/usr/bin/env bash
# The main job on the bundled sample drawings: sets up, builds, and runs `mdlx`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
build/bin/mdlx compare examples/plan-old.dxf examples/plan-new.dxf
