#!/usr/bin/env bash
# Guards speed work against changed results: builds the compare bench of BASE (a commit, by
# default the merge base with main) and of the working tree, runs the whole compare job of
# each on the same generated pair of ENTITIES (default 20000) entities per drawing, and
# compares the two job directories byte for byte (reports, difference drawings, extents
# file), with the summary report's date line masked. Exits 1 when they differ. With
# BASE_BUILD set to a build folder of BASE already made (as below), BASE is not built again.
#
# usage: [BASE_BUILD=DIR] bench/run_same_results.sh [BASE] [ENTITIES]
set -euo pipefail
cd "$(dirname "$0")/.."
base="${1:-$(git merge-base HEAD main)}"
count="${2:-20000}"
tools/install_packages.sh cmake make g++ libdxflib-dev
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

build() {  # SOURCE BUILD
    cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DMDLX_BENCH=ON -DMDLX_TESTS=OFF \
        -DCMAKE_CXX_COMPILER_LAUNCHER="$(command -v ccache || true)" >/dev/null
    cmake --build "$2" --target mdlx_bench_generate mdlx_bench_compare mdlx2018_calc -j2 \
        >/dev/null
}

base_build="${BASE_BUILD:-}"
if [ -z "$base_build" ]; then
    mkdir "$work/base-src"
    git archive "$base" | tar -x -C "$work/base-src"
    base_build="$work/base-build"
    build "$work/base-src" "$base_build"
fi
build . build-bench

build-bench/bin/mdlx_bench_generate "$work" "$count" >/dev/null
status=0
for side in base now; do
    bin="build-bench/bin"
    [ "$side" = base ] && bin="$base_build/bin"
    # Both jobs run in the same folder, so the paths the reports name agree. A missed speed
    # target (exit status 1) does not matter here; a failed job (2) does.
    rm -rf "$work/out" && mkdir "$work/out"
    MDLX_BENCH_JOB_ONLY=1 "$bin/mdlx_bench_compare" "$work/plan_a.dxf" "$work/plan_b.dxf" \
        "$work/out" >/dev/null || [ $? -eq 1 ]
    sed -i 's/^Report date .*/Report date (masked)/' "$work/out/plan_a.CMP/MDLX_SUM.TXT"
    mv "$work/out/plan_a.CMP" "$work/job-$side"
done
if diff -r "$work/job-base" "$work/job-now"; then
    echo "same results: the job directories of $(git rev-parse --short "$base") and the working" \
        "tree agree ($count entities per drawing, $(ls "$work/job-now" | wc -l) files)"
else
    echo "DIFFERENT results from $(git rev-parse --short "$base")" >&2
    status=1
fi
exit $status
