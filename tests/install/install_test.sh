#!/bin/sh
# `cmake --install` into a fresh prefix, then a comparison run through the installed program
# from a folder that has nothing to do with the build: the program, its modules and its
# libraries must be found through relative run paths only.
# usage: install_test.sh BUILD_DIR EXAMPLES_DIR
set -eu
build=$1
examples=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in bin/mdlx lib/mdlx/mdlx lib/mdlx/mdlx2018_calc.arx lib/mdlx/mdlx2018_ui.arx \
         lib/mdlx/libmdlxplatform.so lib/mdlx/variables.txt lib/mdlx/viewers/notepad \
         lib/mdlx/dwg2dxf/dwg2dxf.mjs lib/mdlx/dwg2dxf/package.json \
         lib/mdlx/dwg2dxf/package-lock.json \
         share/doc/mdlx/LICENSE share/doc/mdlx/THIRD_PARTY.md; do
  [ -e "$work/prefix/$f" ] || fail "$f was not installed"
done
for f in mdlx mdlx2018_calc.arx mdlx2018_ui.arx libmdlxplatform.so; do
  paths=$(readelf -d "$work/prefix/lib/mdlx/$f" | sed -n 's/.*R\(UN\)\{0,1\}PATH.*\[\(.*\)\]/\2/p')
  [ -z "$paths" ] || [ "$paths" = '$ORIGIN' ] || fail "$f has the run path $paths"
done

# The prefix moved: nothing may point back at where it was installed or built.
mv "$work/prefix" "$work/moved"
mkdir "$work/elsewhere"
cd "$work/elsewhere"
cp "$examples/plan-old.dxf" "$examples/plan-new.dxf" .
TMPDIR="$work" "$work/moved/bin/mdlx" --registry "$work/registry.ini" \
  compare plan-old.dxf plan-new.dxf -o results </dev/null >"$work/out" 2>"$work/err" ||
  fail "the comparison failed: $(cat "$work/err")"
grep -q "^Results folder: results$" "$work/out" || fail "unexpected output: $(cat "$work/out")"
grep -q "^Total  *25  *2  *4  *6  *17  *27" results/summary.txt ||
  fail "summary.txt lacks the totals"
[ -s results/combined.dxf ] || fail "no combined drawing"
"$work/moved/bin/mdlx" --version | grep -q '^mdlx ' || fail "--version"
echo "install test: passed"
