"""Opens what `mdlx compare` writes with an independent DXF reader (ezdxf).

Runs the detailed comparison on the bundled sample drawings and on the corpus pairs whose
files are DXF, then opens every difference drawing with ezdxf and audits it: a difference
drawing must load, and its audit must not report an error that its source drawing's audit
does not report. The model spaces of the six drawings together must hold what the two
sources hold (unchanged and changed on both sides, erased in the old, added in the new).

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
        for side, source in (("O", old), ("N", new)):
            if not has_handles(source):
                continue  # ezdxf numbers a drawing without handles its own way
            missing = top_handles(sources[side][0]) - seen[side]
            if missing and glob.glob(os.path.join(job, f"MDLX_{side}*.DWG")):
                failures.append(f"{name}: entities of {side} in no difference drawing: {sorted(missing)[:5]}")


def main():
    mdlx, corpus = sys.argv[1], sys.argv[2]
    pairs = [(os.path.join(HERE, "..", "..", "examples", "plan-old.dxf"),
              os.path.join(HERE, "..", "..", "examples", "plan-new.dxf"))]
    for folder in sorted(glob.glob(os.path.join(corpus, "pairs", "*"))):
        files = sorted(f for f in glob.glob(os.path.join(folder, "*")) if f.lower().endswith(".dxf"))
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
