"""Checks what `mdlx resave` writes with an independent DXF reader (ezdxf).

For every drawing of the corpus (dxf/ and dxf-binary/): resave it to 2018 DXF, open the
result with ezdxf, and run ezdxf's audit on both; the saved drawing must not have an audit
error the original did not have, and must load with ezdxf's recovering loader (which checks
the structure of every object) when the original does. For drawings of release 2000 and later, ezdxf's own tag
reader must also find every object of the original in the saved file (matched by handle)
with the same groups in the same order, numbers equal by value.

usage: test_ezdxf_resave.py MDLX CORPUS_DIR   (exits non-zero on any failure)
"""
import collections
import os
import subprocess
import sys
import tempfile


def ensure_ezdxf():
    """Re-runs this script with a python3 of the PATH that has ezdxf when this one has not."""
    try:
        import ezdxf  # noqa: F401
        return
    except ImportError:
        pass
    if os.environ.get("MDLX_EZDXF_REEXEC"):
        print("ezdxf is not installed (Debian package python3-ezdxf)")
        sys.exit(2)
    env = dict(os.environ, MDLX_EZDXF_REEXEC="1")
    for folder in os.environ.get("PATH", "").split(os.pathsep):
        candidate = os.path.join(folder, "python3")
        if not os.access(candidate, os.X_OK):
            continue
        if os.path.realpath(candidate) == os.path.realpath(sys.executable):
            continue
        probe = subprocess.run([candidate, "-c", "import ezdxf"], capture_output=True)
        if probe.returncode == 0:
            os.execve(candidate, [candidate] + sys.argv, env)
    print("ezdxf is not installed (Debian package python3-ezdxf)")
    sys.exit(2)


ensure_ezdxf()

import ezdxf  # noqa: E402
from ezdxf import recover  # noqa: E402
from ezdxf.lldxf.types import BINARY_DATA, POINT_CODES, TYPE_TABLE  # noqa: E402
from ezdxf.lldxf.validator import is_binary_dxf_file  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dxf_tags import objects_by_handle  # noqa: E402

# What the corpus MANIFEST lists in dxf/ and dxf-binary/: a corpus with fewer drawings (thinned
# out, moved or missing) fails the check instead of passing on what is left.
MANIFEST_DRAWINGS = 69 + 7

# Binary files whose writer put some 32-bit groups as 16 bits: ezdxf's tag reader loses its
# way in them, so their groups cannot be compared through it (the C++ round-trip test
# compares them); they are still opened and audited.
NO_GROUP_COMPARE = {"screw2012binary.dxf"}


def same(code, a, b):
    if a == b:
        return True
    kind = TYPE_TABLE.get(code, str)
    try:
        if kind is float or code in POINT_CODES:
            x, y = float(a), float(b)
            return x == y or (x != x and y != y)
        if kind is int:
            return int(float(a)) == int(float(b))
    except ValueError:
        return False
    if code in BINARY_DATA:
        return a.upper() == b.upper()
    return False


def compare_groups(original, saved):
    missing = 0
    first = None
    for handle, groups in original.items():
        other = saved.get(handle)
        if other is None:
            missing += 1
            first = first or f"object {handle} ({groups[0][1]}) is missing"
            continue
        if len(groups) != len(other):
            missing += 1
            first = first or f"object {handle}: {len(groups)} groups became {len(other)}"
            continue
        for (c1, v1), (c2, v2) in zip(groups, other):
            if c1 != c2 or not same(c1, v1, v2):
                missing += 1
                first = first or f"object {handle}: {c1} {v1!r} became {c2} {v2!r}"
                break
    return missing, first


def audit_errors(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    return doc, collections.Counter(e.code for e in auditor.errors)


def structure_error(path):
    """What ezdxf's recovering loader, which checks each object's group structure (extended
    data last, and so on), finds wrong with a text DXF; None when it loads."""
    try:
        recover.readfile(path)
        return None
    except Exception as e:  # noqa: BLE001 - any refusal is the finding
        return str(e)


def check(mdlx, path, out_dir):
    out = os.path.join(out_dir, os.path.basename(path) + ".resaved.dxf")
    run = subprocess.run([mdlx, "resave", path, out], capture_output=True, text=True)
    if run.returncode != 0:
        return f"mdlx resave failed: {run.stderr.strip()}"
    _, before = audit_errors(path)
    doc, after = audit_errors(out)
    if doc.dxfversion != "AC1032":
        return f"saved as {doc.dxfversion}, not AC1032"
    new = after - before
    if new:
        return f"audit errors the original did not have: {dict(new)}"
    broken = structure_error(out)
    if broken and (is_binary_dxf_file(path) or structure_error(path) is None):
        return f"the saved file's structure: {broken}"
    if os.path.basename(path) in NO_GROUP_COMPARE:
        return None
    original, version = objects_by_handle(path)
    if version >= "AC1015":
        saved, _ = objects_by_handle(out)
        bad, first = compare_groups(original, saved)
        if bad:
            return f"{bad} objects differ; first: {first}"
    return None


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    mdlx, corpus = sys.argv[1], sys.argv[2]
    files = []
    for folder in ("dxf", "dxf-binary"):
        d = os.path.join(corpus, folder)
        if os.path.isdir(d):
            files += sorted(os.path.join(d, f) for f in os.listdir(d) if f.lower().endswith(".dxf"))
    passed = failed = 0
    if len(files) < MANIFEST_DRAWINGS:
        failed += 1
        print(f"FAIL the corpus holds {len(files)} drawings, the manifest {MANIFEST_DRAWINGS}")
    with tempfile.TemporaryDirectory() as out_dir:
        for path in files:
            try:
                problem = check(mdlx, path, out_dir)
            except Exception as e:  # a crash of the checker on one file is that file's failure
                problem = f"{type(e).__name__}: {e}"
            name = os.path.relpath(path, corpus)
            if problem:
                failed += 1
                print(f"FAIL {name}: {problem}")
            else:
                passed += 1
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
