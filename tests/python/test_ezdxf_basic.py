"""Opens the results folder of `mdlx compare --basic` with an independent DXF reader (ezdxf).

Runs the basic comparison as a person at the host would (Compare dialog with the basic kind,
then the command of the basic comparison) on the bundled sample drawings and on a pair made
here with ezdxf that holds what the markup painting must reach (see test_ezdxf_results.py).
In the results folder, basic.dxf:
- loads, and ezdxf's audit finds no error;
- holds the two markup blocks MDLX_ODL (the old drawing) and MDLX_NAD (the new drawing),
  each an ordinary block with one reference, in model space;
- each holds as many entities as its drawing's model space, every one of them (with what it
  draws through) in its colour: the erased colour for the old drawing, the added colour for
  the new;
- the legend names both drawings.

usage: test_ezdxf_basic.py MDLX CORPUS_DIR   (exits non-zero on any failure)
"""
import os
import subprocess
import sys
import tempfile

import ezdxf

from test_ezdxf_results import (EXAMPLES, ColorWalk, bound_markup_block, make_special_pair,
                                shape_stand_ins)

# The erased and the added colour of a fresh registry.
KINDS = {"MDLX_ODL": ("old", 1, "Old drawing"), "MDLX_NAD": ("new", 3, "New drawing")}


def entities_of(path):
    """Model-space entities of a drawing, without references to external drawings (the
    markup painting removes those)."""
    doc = ezdxf.readfile(path)
    xrefs = {b.name for b in doc.blocks if b.block_record.is_xref}
    return [e for e in doc.modelspace()
            if not (e.dxftype() == "INSERT" and e.dxf.name in xrefs)]


def check_basic(name, old, new, mdlx, failures):
    with tempfile.TemporaryDirectory() as tmp:
        support = os.path.join(tmp, "support")
        shape_stand_ins((old, new), support)
        folder = os.path.join(tmp, "results")
        run = subprocess.run([mdlx, "--registry", os.path.join(tmp, "reg.ini"), "--support",
                              support, "compare", "--basic", old, new, "-o", folder],
                             capture_output=True, text=True, env=dict(os.environ, TMPDIR=tmp),
                             cwd=tmp)
        if run.returncode != 0:
            failures.append(f"{name}: mdlx compare --basic failed ({run.returncode}): "
                            f"{run.stdout.strip()} {run.stderr.strip()}")
            return
        if sorted(os.listdir(folder)) != ["basic.dxf", "basic.png", "basic.svg", "index.html"]:
            failures.append(f"{name}: the results folder holds {sorted(os.listdir(folder))}")
        else:
            # The picture keeps each markup block as a group of its own.
            with open(os.path.join(folder, "basic.svg"), encoding="utf-8") as f:
                svg = f.read()
            for block_name in KINDS:
                if f'data-kind="{block_name}"' not in svg:
                    failures.append(f"{name}: basic.svg has no group for {block_name}")
        path = os.path.join(folder, "basic.dxf")
        try:
            doc = ezdxf.readfile(path)
        except Exception as e:  # noqa: BLE001 - any failure to load is the finding
            failures.append(f"{name}: basic.dxf does not load: {e}")
            return
        errors = doc.audit().errors
        if errors:
            failures.append(f"{name}: audit: {[(e.code, e.message) for e in errors[:3]]}")
        markups = {b.name for b in doc.blocks if b.name.upper().startswith("MDLX_") and
                   len(b.name) == 8}
        if markups != set(KINDS):
            failures.append(f"{name}: markup blocks {sorted(markups)}")
        msp = doc.modelspace()
        texts = {t.dxf.text for t in msp.query("TEXT") if t.dxf.layer == "MDLX_LEGEND"}
        drawings = {"old": old, "new": new}
        for block_name, (side, color, label) in KINDS.items():
            block = bound_markup_block(doc, block_name, f"{name}:", failures)
            if block is None:
                continue
            want = len(entities_of(drawings[side]))
            if len(block) != want:
                failures.append(f"{name}: {block_name} holds {len(block)} entities, "
                                f"the {side} drawing {want}")
            walk = ColorWalk(doc, color)
            walk.block(block_name)
            for wrong in walk.wrong:
                failures.append(f"{name}: {block_name}: {wrong}")
            if label not in texts:
                failures.append(f"{name}: the legend lacks {label!r}")


def main():
    mdlx = os.path.abspath(sys.argv[1])
    failures = []
    cases = [("samples", os.path.join(EXAMPLES, "plan-old.dxf"),
              os.path.join(EXAMPLES, "plan-new.dxf"))]
    with tempfile.TemporaryDirectory() as made:
        old, new = make_special_pair(made)
        cases.append(("special", old, new))
        for name, old, new in cases:
            check_basic(name, old, new, mdlx, failures)
    for f in failures:
        print("FAIL", f)
    failed = {f.split(":")[0] for f in failures}
    print(f"{len(cases) - len(failed)} passed, {len(failed)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
