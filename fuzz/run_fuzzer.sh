#!/usr/bin/env bash
# Builds the reader's fuzzer (clang, libFuzzer, AddressSanitizer and UBSan) in build-fuzz/ and
# runs it for SECONDS (default 1800) on the corpus drawings beside the project. New inputs
# go to build-fuzz/found, crashing ones to build-fuzz/crashes.
#
# usage: fuzz/run_fuzzer.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-1800}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DMDLX_FUZZ=ON -DMDLX_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-fuzz --target dxf_reader_fuzzer -j"$(nproc)"
mkdir -p build-fuzz/found build-fuzz/crashes
exec build-fuzz/bin/dxf_reader_fuzzer -dict=fuzz/dxf.dict -max_len=65536 -timeout=10 \
  -rss_limit_mb=2048 -max_total_time="$seconds" -artifact_prefix=build-fuzz/crashes/ \
  build-fuzz/found ../shared/corpus/dxf-binary ../shared/corpus/dxf
