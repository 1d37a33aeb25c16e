#!/bin/sh
# `mdlx compare` as git's diff tool for drawings: a repository of one drawing in two commits,
# `git difftool -x` and a [difftool "mdlx"] entry, each handing mdlx the temporary files git
# makes (outside the work tree, named as git likes) from the work tree's folder.
# usage: difftool_test.sh MDLX EXAMPLES_DIR
set -eu
mdlx=$1
examples=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() { echo "difftool test: $*" >&2; exit 1; }
export TMPDIR="$work" GIT_CONFIG_NOSYSTEM=1 HOME="$work"
git config --global user.name tester
git config --global user.email tester@example.com
git config --global init.defaultBranch main

mkdir "$work/repo" && cd "$work/repo"
git init -q .
cp "$examples/plan-old.dxf" plan.dxf && git add plan.dxf && git commit -qm old
cp "$examples/plan-new.dxf" plan.dxf && git commit -qam new

# The two commits, both sides temporary files.
git difftool -y -x "'$mdlx' --registry '$work/registry.ini' compare -o '$work/by-x'" \
  HEAD~1 HEAD -- plan.dxf >"$work/out" 2>"$work/err" || fail "difftool -x: $(cat "$work/err")"
grep -q "^Total  *25  *2  *4  *6  *17  *27" "$work/by-x/summary.txt" ||
  fail "difftool -x: no summary: $(cat "$work/out" "$work/err")"

# The entry the README shows, against the work tree's changed file.
git config difftool.mdlx.cmd "'$mdlx' --registry '$work/registry.ini' compare \"\$LOCAL\" \"\$REMOTE\""
cp "$examples/plan-old.dxf" plan.dxf
git difftool -y -t mdlx HEAD -- plan.dxf >"$work/out2" 2>"$work/err2" ||
  fail "difftool -t mdlx: $(cat "$work/err2")"
folder=$(sed -n 's/^Results folder: //p' "$work/out2")
[ -n "$folder" ] || fail "difftool -t mdlx printed no results folder: $(cat "$work/out2")"
# Old is the commit, new the work tree: what was added in the commit is now erased.
grep -q "^Total  *27  *4  *2  *6  *17  *25" "$folder/summary.txt" ||
  fail "difftool -t mdlx: unexpected summary"

# A read-only temporary file without the drawing's extension.
cp "$examples/plan-old.dxf" "$work/abc123" && chmod 0444 "$work/abc123"
"$mdlx" --registry "$work/registry.ini" compare "$work/abc123" "$examples/plan-new.dxf" \
  -o "$work/bare" >/dev/null 2>"$work/err3" || fail "read-only bare name: $(cat "$work/err3")"
echo "difftool test: passed"
