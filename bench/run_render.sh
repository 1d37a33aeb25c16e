#!/usr/bin/env bash
# Builds the benchmarks (Release) in build-bench/, generates a drawing pair of ENTITIES
# entities per drawing (default 200000), runs the whole compare job on it (time and memory
# of the job), keeps its result drawings with `mdlx command MDLX_UI_OPENOPEN`, and renders
# the combined result drawing to PNG and to SVG in a process of its own, timed with
# /usr/bin/time beside the job's process, then times the whole `mdlx compare` with its
# results folder and pictures. Prints the three sets of figures.
#
# usage: bench/run_render.sh [ENTITIES]
set -euo pipefail
cd "$(dirname "$0")/.."
n="${1:-200000}"
tools/install_packages.sh cmake make g++ libdxflib-dev libcairo2-dev libpng-dev time
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DMDLX_BENCH=ON -DMDLX_TESTS=OFF >/dev/null
cmake --build build-bench --target mdlx mdlx_bench_generate mdlx_bench_compare \
  mdlx_bench_render mdlx2018_calc -j"$(nproc)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/job" "$dir/pictures"
build-bench/bin/mdlx_bench_generate "$dir" "$n"
echo "== the compare job"
/usr/bin/time -f "job process: %e s wall, %U s user + %S s system CPU, %M KB peak resident" \
  build-bench/bin/mdlx_bench_compare "$dir/plan_a.dxf" "$dir/plan_b.dxf" "$dir/job" || true
build-bench/bin/mdlx command MDLX_UI_OPENOPEN --dir "$dir/job/plan_a.CMP" -o "$dir/results" \
  >/dev/null
echo "== rendering the combined result drawing"
/usr/bin/time -f "render process: %e s wall, %U s user + %S s system CPU, %M KB peak resident" \
  build-bench/bin/mdlx_bench_render "$dir/results/combined.dxf" "$dir/pictures"
echo "== the whole mdlx compare with results folder and pictures"
/usr/bin/time -f "mdlx compare: %e s wall, %U s user + %S s system CPU, %M KB peak resident" \
  build-bench/bin/mdlx --registry "$dir/registry.ini" compare "$dir/plan_a.dxf" "$dir/plan_b.dxf" \
  -o "$dir/folder" >/dev/null
ls -l "$dir/folder"
