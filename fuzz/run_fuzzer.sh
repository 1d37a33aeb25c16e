#!/usr/bin/env bash
# Builds a fuzz target (clang, libFuzzer, AddressSanitizer and UBSan) in build-fuzz/ and runs
# it for SECONDS (default 1800) on the corpus drawings beside the project. New inputs go to
# build-fuzz/found-TARGET, crashing ones to build-fuzz/crashes.
#
#   reader  the drawing reader and writer alone (default)
#   job     the whole compare job through the calc module
#
# usage: fuzz/run_fuzzer.sh [SECONDS] [reader|job]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-1800}"
target="${2:-reader}"
case "$target" in
  reader) binary=dxf_reader_fuzzer; limits=(-max_len=65536 -timeout=10) ;;
  job) binary=compare_job_fuzzer; limits=(-max_len=300000 -timeout=30) ;;
  *) echo "usage: fuzz/run_fuzzer.sh [SECONDS] [reader|job]" >&2; exit 2 ;;
esac
tools/install_packages.sh cmake make clang libclang-rt-dev
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DMDLX_FUZZ=ON -DMDLX_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-fuzz --target "$binary" -j"$(nproc)"
mkdir -p "build-fuzz/found-$target" build-fuzz/crashes
exec "build-fuzz/bin/$binary" -dict=fuzz/dxf.dict "${limits[@]}" -rss_limit_mb=3072 \
  -max_total_time="$seconds" -artifact_prefix=build-fuzz/crashes/ \
  "build-fuzz/found-$target" examples ../shared/corpus/dxf-binary ../shared/corpus/dxf
