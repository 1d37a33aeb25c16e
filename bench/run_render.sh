#!/usr/bin/env bash
# Builds the benchmarks (Release) in build-bench/, generates a drawing pair of ENTITIES
# entities per drawing (default 200000), runs the whole compare job on it (time and memory
# of the job), keeps its result drawings with `mdlx command MDLX_UI_OPENOPEN`, and renders
# the combined result drawing to PNG and to SVG in a process of its own, timed with
# /usr/bin/time beside the job's process, then times the whole `mdlx compare` with its
# results folder and pictures. Prints the three sets of figures, then the render process and
# the whole `mdlx compare` against the job process in wall and CPU time and peak memory (the
# targets: rendering under 1, the whole compare at most 2 times the job).
#
# usage: bench/run_render.sh [ENTITIES]
set -euo pipefail
cd "$(dirname "$0")/.."
n="${1:-200000}"
tools/install_packages.sh cmake make g++ libdxflib-dev libcairo2-dev libpng-dev time
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DMDLX_BENCH=ON -DMDLX_TESTS=OFF >/dev/null
# (the UI module too: without it `mdlx compare` runs the job only, and the whole compare
# below would be timed without its results folder)
cmake --build build-bench --target mdlx mdlx_bench_generate mdlx_bench_compare \
  mdlx_bench_render mdlx2018_calc mdlx2018_ui -j"$(nproc)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/job" "$dir/pictures"
build-bench/bin/mdlx_bench_generate "$dir" "$n"
# Each timed process leaves "wall user system peak" as the last line of a file of its own
# for the ratios at the end (a missed target's exit status is told on the line before).
timed() {  # NAME LABEL COMMAND...
  local name="$1" label="$2"
  shift 2
  /usr/bin/time -o "$dir/$name.log" -f "%e %U %S %M" "$@" || true
  tail -n 1 "$dir/$name.log" >"$dir/$name.time"
  read -r wall user sys peak <"$dir/$name.time"
  echo "$label: $wall s wall, $user s user + $sys s system CPU, $peak KB peak resident"
}
echo "== the compare job"
# The job alone: without MDLX_BENCH_JOB_ONLY the process would parse both files with dxflib
# too, and the ratios below would be taken against more than the job.
timed job "job process" env MDLX_BENCH_JOB_ONLY=1 \
  build-bench/bin/mdlx_bench_compare "$dir/plan_a.dxf" "$dir/plan_b.dxf" "$dir/job"
build-bench/bin/mdlx command MDLX_UI_OPENOPEN --dir "$dir/job/plan_a.CMP" -o "$dir/results" \
  >/dev/null
echo "== rendering the combined result drawing"
timed render "render process" \
  build-bench/bin/mdlx_bench_render "$dir/results/combined.dxf" "$dir/pictures"
echo "== the whole mdlx compare with results folder and pictures"
# (its listing of the folder is not shown; the folder is, below)
timed whole "mdlx compare" sh -c 'exec "$0" "$@" >/dev/null' \
  build-bench/bin/mdlx --registry "$dir/registry.ini" compare "$dir/plan_a.dxf" "$dir/plan_b.dxf" \
  -o "$dir/folder"
ls -l "$dir/folder"
echo "== against the job process (wall, CPU, peak memory)"
for name in render whole; do
  awk -v name="$name" 'NR == FNR { jw = $1; jc = $2 + $3; jm = $4; next }
    { printf "%s / job: %.2f wall, %.2f CPU, %.2f peak memory\n", name, $1 / jw, ($2 + $3) / jc, $4 / jm }' \
    "$dir/job.time" "$dir/$name.time"
done
