#!/usr/bin/env bash
# Builds the benchmarks (Release) in build-bench/ and runs the whole compare job on a
# generated drawing pair for each ENTITIES count given (default 20000 200000 2000000), each
# pair in a temporary folder. Exits non-zero when a target is missed. With MDLX_BENCH_PAIRS=DIR
# the pair of N entities is DIR/N/plan_a.dxf and plan_b.dxf: generated there when missing and
# kept, so repeated runs on the large pairs skip generating them (minutes at 2,000,000).
#
# usage: [MDLX_BENCH_PAIRS=DIR] bench/run_compare.sh [ENTITIES...]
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
  pair="$dir"
  [ -z "${MDLX_BENCH_PAIRS:-}" ] || pair="$MDLX_BENCH_PAIRS/$n"
  echo "== $n entities per drawing"
  if [ ! -f "$pair/plan_a.dxf" ] || [ ! -f "$pair/plan_b.dxf" ]; then
    mkdir -p "$pair"
    build-bench/bin/mdlx_bench_generate "$pair" "$n"
  fi
  build-bench/bin/mdlx_bench_compare "$pair/plan_a.dxf" "$pair/plan_b.dxf" "$dir/out" || status=1
  rm -rf "$dir"
done
exit $status
