#!/usr/bin/env bash
# Builds the benchmarks (Release) in build-bench/, generates a drawing pair of ENTITIES
# (default 200000) model-space entities each in a temporary folder, and runs the read/save
# benchmark on it. Exits non-zero when a target is missed.
#
# usage: bench/run_read_save.sh [ENTITIES]
set -euo pipefail
cd "$(dirname "$0")/.."
entities="${1:-200000}"
tools/install_packages.sh cmake make g++ libdxflib-dev
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DMDLX_BENCH=ON -DMDLX_TESTS=OFF >/dev/null
cmake --build build-bench --target mdlx_bench_generate mdlx_bench_read_save -j"$(nproc)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/out"
build-bench/bin/mdlx_bench_generate "$dir" "$entities"
build-bench/bin/mdlx_bench_read_save "$dir/plan_a.dxf" "$dir/plan_b.dxf" "$dir/out"
