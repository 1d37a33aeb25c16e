"""Opens what `mdlx compare` writes with an independent DXF reader (ezdxf).

Runs the detailed comparison on the bundled sample drawings and on the corpus pair list,
then opens every difference drawing with ezdxf and audits it: a difference
drawing must load, and its audit must not report an error that its source drawing's audit
does not report. The model spaces of the six drawings together must hold what the two
sources hold (unchanged and changed on both sides, erased in the old, added in the new), and
each entity must be in the drawings of its class as ezdxf's own reading of the two sources
decides it: an entity whose handle the other model space holds with the same class is
unchanged or changed, any other is erased (old) or added (new).

usage: test_ezdxf_compare.py MDLX CORPUS_DIR   (exits non-zero on any failure)
"""
import glob
import os
import subprocess
import sys
import tempfile

import ezdxf
from ezdxf import recover

HERE = os.path.dirname(os.path.abspath(__file__))


def audit_errors(path):
    with open(path, "rb") as f:
        binary = f.read(18) == b"AutoCAD Binary DXF"
    if binary:  # the recovering loader reads text DXF only
        doc = ezdxf.readfile(path)
        auditor = doc.audit()
    else:
        doc, auditor = recover.readfile(path)
    return doc, {(e.code, e.message) for e in auditor.errors}


def shape_files(path):
    """The bare names of the shape and font files a drawing names (any value ending in .shx;
    shape-file entries of the style table have no name and some readers skip them)."""
    names = set()
    with open(path, "rb") as f:
        for line in f.read().decode("latin-1").splitlines():
            value = line.strip()
            if value.lower().endswith(".shx"):
                names.add(os.path.basename(value.replace("\\", "/")))
    return names


def has_handles(path):
    with open(path, "rb") as f:
        data = f.read()
    return b"\n  5\r\n" in data or b"\n  5\n" in data or b"\n5\n" in data


def top_handles(doc):
    return {e.dxf.handle for e in doc.modelspace()}


def is_xref_insert(doc, e):
    if e.dxftype() != "INSERT":
        return False
    block = doc.blocks.get(e.dxf.name)
    return block is not None and bool(block.block.dxf.flags & 4)


def class_key(doc, e):
    """What decides an entity's runtime class beyond its DXF type: the kind of an old-style
    polyline, the kind of a dimension, rows or columns of a block reference."""
    kind = e.dxftype()
    if kind == "POLYLINE":
        return kind, e.dxf.flags & (8 | 16 | 64)
    if kind == "DIMENSION":
        return kind, e.dxf.dimtype & 0x0F
    if kind == "INSERT":
        multiple = e.dxf.get("row_count", 1) > 1 or e.dxf.get("column_count", 1) > 1
        return kind, multiple, is_xref_insert(doc, e)
    return (kind,)


def classes(doc):
    """Handle -> class key of the model space entities the job sorts into classes (viewports,
    proxies and references to other drawings are kept or dropped, not sorted)."""
    out = {}
    for e in doc.modelspace():
        if e.dxftype() in ("VIEWPORT", "ACAD_PROXY_ENTITY") or is_xref_insert(doc, e):
            continue
        out[e.dxf.handle] = class_key(doc, e)
    return out


def check_classes(name, old_doc, new_doc, drawings, failures):
    """drawings: code (OUN, OCH, ODL, NUN, NCH, NAD) -> model space handles, for those written."""
    old, new = classes(old_doc), classes(new_doc)
    for side, mine, other, alone, paired in (("old", old, new, "ODL", ("OUN", "OCH")),
                                             ("new", new, old, "NAD", ("NUN", "NCH"))):
        written = [code for code in (alone,) + paired if code in drawings]
        if not written:
            continue  # no difference drawing of this side: nothing to place entities in
        for handle, key in mine.items():
            expected = paired if other.get(handle) == key else (alone,)
            if not any(handle in drawings.get(code, ()) for code in expected):
                failures.append(f"{name}: {side} entity {handle} {key[0]} not in {'/'.join(expected)}")
                return


def check_pair(mdlx, old, new, failures):
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, TMPDIR=tmp)
        # The shape files the drawings' styles name are not shipped with them; empty stand-ins
        # on the support path let the job run (it only checks that they can be found).
        support = os.path.join(tmp, "support")
        os.mkdir(support)
        for shape in shape_files(old) | shape_files(new):
            open(os.path.join(support, shape), "wb").close()
        run = subprocess.run([mdlx, "--registry", os.path.join(tmp, "reg.ini"), "--support", support,
                              "compare", old, new],
                             capture_output=True, text=True, env=env)
        name = os.path.basename(old) + " -> " + os.path.basename(new)
        if run.returncode != 0:
            failures.append(f"{name}: mdlx compare failed: {run.stderr.strip()}")
            return
        job = run.stdout.splitlines()[0].split(": ", 1)[1]
        sources = {"O": audit_errors(old), "N": audit_errors(new)}
        seen = {"O": set(), "N": set()}
        drawings = {}
        for path in sorted(glob.glob(os.path.join(job, "MDLX_*.DWG"))):
            side = os.path.basename(path)[5]
            try:
                doc, errors = audit_errors(path)
            except Exception as e:  # noqa: BLE001 - any failure to load is the finding
                failures.append(f"{name}: {os.path.basename(path)} does not load: {e}")
                continue
            extra = errors - sources[side][1]
            if extra:
                failures.append(f"{name}: {os.path.basename(path)} audit: {sorted(extra)[:3]}")
            seen[side] |= top_handles(doc)
            drawings[os.path.basename(path)[5:8]] = top_handles(doc)
        for side, source in (("O", old), ("N", new)):
            if not has_handles(source):
                continue  # ezdxf numbers a drawing without handles its own way
            missing = top_handles(sources[side][0]) - seen[side]
            if missing and glob.glob(os.path.join(job, f"MDLX_{side}*.DWG")):
                failures.append(f"{name}: entities of {side} in no difference drawing: {sorted(missing)[:5]}")
        if has_handles(old) and has_handles(new):
            check_classes(name, sources["O"][0], sources["N"][0], drawings, failures)


def main():
    mdlx, corpus = sys.argv[1], sys.argv[2]
    pairs = [(os.path.join(HERE, "..", "..", "examples", "plan-old.dxf"),
              os.path.join(HERE, "..", "..", "examples", "plan-new.dxf"))]
    # Every consecutive pair of the corpus pair list (revisions, variants, re-saves, twins).
    with open(os.path.join(corpus, "pairs", "PAIRS.tsv"), encoding="utf-8") as listing:
        for line in listing.read().splitlines()[1:]:
            cells = line.split("\t")
            if len(cells) < 3:
                continue
            files = [os.path.join(corpus, f) for f in cells[2].split(";")]
            pairs += list(zip(files, files[1:]))
    failures = []
    for old, new in pairs:
        check_pair(mdlx, old, new, failures)
    for f in failures:
        print("FAIL", f)
    print(f"{len(pairs) - len({f.split(':')[0] for f in failures})} passed, "
          f"{len({f.split(':')[0] for f in failures})} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
