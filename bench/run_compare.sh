#!/usr/bin/env bash
# Builds the benchmarks (Release) in build-bench/ and runs the whole compare job on a
# generated drawing pair for each ENTITIES count given (default 20000 200000 2000000), each
# pair in a temporary folder. Exits non-zero when a target is missed.
#
# usage: bench/run_compare.sh [ENTITIES...]
set -euo pipefail
cd "$(dirname "$0")/.."
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(20000 200000 2000000)
tools/install_packages.sh cmake make g++ libdxflib-dev
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DMDLX_BENCH=ON -DMDLX_TESTS=OFF >/dev/null
cmake --build build-bench --target mdlx_bench_generate mdlx_bench_compare mdlx2018_calc \
  -j"$(nproc)"
status=0
for n in "${counts[@]}"; do
  dir="$(mktemp -d)"
  mkdir "$dir/out"
  echo "== $n entities per drawing"
  build-bench/bin/mdlx_bench_generate "$dir" "$n"
  build-bench/bin/mdlx_bench_compare "$dir/plan_a.dxf" "$dir/plan_b.dxf" "$dir/out" || status=1
  rm -rf "$dir"
done
exit $status
