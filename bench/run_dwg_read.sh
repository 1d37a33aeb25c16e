#!/usr/bin/env bash
# Builds the benchmarks (Release) in build-bench/ and times reading the largest DWG drawings
# of the corpus (through the converter) beside reading their DXF twins. Needs Node.js 20 and
# the converter's package (tools/install_dwg_converter.sh installs them).
#
# usage: bench/run_dwg_read.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-3}"
corpus="../shared/corpus"
tools/install_packages.sh cmake make g++ libdxflib-dev
bash tools/install_dwg_converter.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DMDLX_BENCH=ON -DMDLX_TESTS=OFF >/dev/null
cmake --build build-bench --target mdlx_bench_dwg_read -j2
build-bench/bin/mdlx_bench_dwg_read -n "$runs" \
  "$corpus/dwg/sample_AC1018.dwg" "$corpus/dxf/sample_AC1018_ascii.dxf" \
  "$corpus/dwg/sample_AC1032.dwg" "$corpus/dxf/sample_AC1032_ascii.dxf" \
  "$corpus/dwg/example_2000.dwg" "$corpus/dxf/example_2000.dxf"
