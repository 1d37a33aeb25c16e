#!/usr/bin/env bash
# Builds the benchmarks (Release) in build-bench/ and runs the table comparison on drawing
# pairs with the given numbers of layers (default 10000 40000 100000), in a temporary
# folder. Exits non-zero when a target is missed.
#
# usage: bench/run_tables.sh [LAYERS...]
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_packages.sh cmake make g++ libdxflib-dev
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DMDLX_BENCH=ON -DMDLX_TESTS=OFF >/dev/null
cmake --build build-bench --target mdlx_bench_tables mdlx2018_calc -j"$(nproc)"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
build-bench/bin/mdlx_bench_tables "$dir" "$@"
