"""Opens what `mdlx compare` writes with an independent DXF reader (ezdxf).

Runs the detailed comparison on the bundled sample drawings and on the corpus pair list,
then opens every difference drawing with ezdxf and audits it: a difference
drawing must load, and its audit must not report an error that its source drawing's audit
does not report. The model spaces of the six drawings together must hold what the two
sources hold (unchanged and changed on both sides, erased in the old, added in the new), and
each entity must be in the drawings of its class as ezdxf's own reading of the two sources
decides it: an entity whose handle the other model space holds with the same class is
unchanged or changed, any other is erased (old) or added (new).
Each drawing must hold its polylines and attributed references whole, and no object whose
owner it does not hold (complex_entities.py).

usage: test_ezdxf_compare.py MDLX CORPUS_DIR   (exits non-zero on any failure)
"""
import glob
import os
import subprocess
import sys
import tempfile

import ezdxf
from ezdxf import recover
from ezdxf.lldxf.validator import is_binary_dxf_file

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from canonical_tags import DEFAULTS, canonical, drop_defaults  # noqa: E402
from dxf_tags import objects_by_handle  # noqa: E402
from complex_entities import complex_entity_failures  # noqa: E402

PRECISION = 1e-5  # the default of the comparison precision, which a fresh registry has
# Consecutive pairs the corpus pair list holds by the MANIFEST: a shorter list (a thinned or
# missing corpus) fails the check instead of passing on what is left.
MANIFEST_PAIRS = 38


def audit_errors(path):
    if is_binary_dxf_file(path):  # the recovering loader reads text DXF only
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


def value_kind(code):
    """How a group of a file compares: "real" (within the precision; each coordinate of a
    point on its own), "int", "text" (without regard to case; handles too), None (not
    compared)."""
    if code == 1071:
        return "int"
    if code == 1004:
        return None
    if code >= 1000:
        code %= 1000
    if code < 0 or 310 <= code <= 319:
        return None
    if 10 <= code <= 59 or 110 <= code <= 149 or 210 <= code <= 239 or 460 <= code <= 469:
        return "real"
    if (60 <= code <= 99 or 160 <= code <= 179 or 270 <= code <= 299 or 370 <= code <= 389
            or 400 <= code <= 409 or 420 <= code <= 429 or 440 <= code <= 459):
        return "int"
    return "text"


def ascii_lower(text):
    return "".join(c.lower() if c < "\x80" else c for c in str(text))


BLOCK_REFERENCES = ("INSERT", "ACAD_TABLE")
MODELLER_DATA = ("3DSOLID", "BODY", "REGION")
DIMENSIONS = ("DIMENSION", "ARC_DIMENSION", "LARGE_RADIAL_DIMENSION")


def same_groups(kind, old, new):
    """The job's rule for two entities of one class, group by group, from the files' groups:
    the exempt groups (an MTEXT's 42 and 43, a dimension's block name, an anonymous block
    name of a block reference, modeller data, the leader's hook line), the rest by kind."""
    if len(old) != len(new):
        return False
    hook_differs = False
    for (c1, v1), (c2, v2) in zip(old, new):
        if c1 != c2:
            return False
        if kind == "LEADER" and c1 == 74 and str(v1).strip() != str(v2).strip():
            hook_differs = True
            continue
        if kind == "LEADER" and c1 == 75 and hook_differs:
            if int(v1) != 0 or int(v2) != 0:
                return False
            continue
        if kind == "MTEXT" and c1 in (42, 43):
            continue
        if c1 == 2 and (kind in DIMENSIONS or (kind in BLOCK_REFERENCES and str(v1).startswith("*"))):
            continue
        if kind in MODELLER_DATA and c1 in (1, 3):
            continue
        how = value_kind(c1)
        if how == "real":
            if abs(float(v1) - float(v2)) > PRECISION:
                return False
        elif how == "int":
            if int(float(v1)) != int(float(v2)):
                return False
        elif how == "text" and ascii_lower(v1).rstrip("\r\n") != ascii_lower(v2).rstrip("\r\n"):
            return False
    return True


def sub_entities(doc, handle):
    """The handles of an entity's vertices or attributes, in order."""
    e = doc.entitydb.get(handle)
    if e is None:
        return []
    if e.dxftype() == "POLYLINE":
        return [v.dxf.handle for v in e.vertices]
    if e.dxftype() == "INSERT":
        return [a.dxf.handle for a in e.attribs]
    return []


def has_layout(groups):
    return any(c == 100 for c, _ in groups)


def without_layout(groups):
    """An entity's groups without what a release 12 file cannot spell: subclass markers and
    the owner (outside 102 groups; reactors and an extension dictionary are data of the
    entity that release 12 cannot hold, and stay)."""
    out, depth = [], 0
    for code, value in groups:
        if code == 102:
            text = str(value).strip()
            depth += 1 if text.startswith("{") else -1 if text == "}" and depth > 0 else 0
        elif depth == 0 and code in (100, 330):
            continue
        out.append((code, value))
    return out


def in_layout_of(flat, marked):
    """The groups of a release 12 entity (`flat`) in the subclass sections of the same entity
    of a later file (`marked`): each group where the later one has its code (a point's y and
    z with its x), the rest in the entity's common section; extended data last."""
    sections, current = [], None
    for code, value in marked:
        if code >= 1000:
            break
        if code == 100:
            current = []
            sections.append((str(value).strip(), current))
        elif current is not None:
            current.append(code)
    head, xdata, placed = [flat[0]], [], [[] for _ in sections]
    last = 0
    for code, value in flat[1:]:
        if code >= 1000 or xdata:
            xdata.append((code, value))
            continue
        if code == 5:
            head.append((code, value))
            continue
        base = code - 10 if 20 <= code <= 28 or 220 <= code <= 229 else \
            code - 20 if 30 <= code <= 37 or 230 <= code <= 239 else code
        at = next((k for k, (_, codes) in enumerate(sections) if base in codes), None)
        if at is None:
            at = last if base != code else 0
        last = at
        placed[at].append((code, value))
    out = list(head)
    for (marker, _), own in zip(sections, placed):
        out.append((100, marker))
        out += own
    return out + xdata


def same_entity(handle, old_doc, new_doc, old_groups, new_groups, new_handle=None):
    new_handle = new_handle or handle
    og, ng = old_groups.get(handle.upper()), new_groups.get(new_handle.upper())
    if og is None or ng is None:
        return None  # not where the groups were read: no verdict
    kind = str(og[0][1]).strip()
    raw_old, raw_new = og, ng
    # The same data spelled by another release or program reads the same (canonical_tags).
    og = canonical(kind, og, old_doc, old_doc.entitydb.get(handle.upper()))
    ng = canonical(kind, ng, new_doc, new_doc.entitydb.get(new_handle.upper()))
    # A release 12 entity against a later one: its groups sorted into the subclasses of the
    # later one (each where the later one has its code) and read the same way; then the data
    # both can hold (the owner of each is its drawing's model space).
    if has_layout(og) != has_layout(ng):
        if has_layout(og):
            ng = canonical(kind, in_layout_of(raw_new, raw_old), new_doc,
                           new_doc.entitydb.get(new_handle.upper()))
        else:
            og = canonical(kind, in_layout_of(raw_old, raw_new), old_doc,
                           old_doc.entitydb.get(handle.upper()))
        og, ng = without_layout(og), without_layout(ng)
    if not same_groups(kind, og[1:], ng[1:]):
        return False
    old_subs, new_subs = sub_entities(old_doc, handle), sub_entities(new_doc, new_handle)
    if len(old_subs) != len(new_subs):
        return False
    for a, b in zip(old_subs, new_subs):
        if a.upper() != b.upper():
            return False
        if not same_entity(a, old_doc, new_doc, old_groups, new_groups):
            return False
    return True


def check_changes(name, old, new, old_doc, new_doc, drawings, failures):
    """Each entity paired by handle and class is unchanged or changed as the job's rules,
    applied to ezdxf's reading of the two files, decide (at the default precision, with
    extended data compared)."""
    old_groups, _ = objects_by_handle(old)
    new_groups, _ = objects_by_handle(new)
    old_classes, new_classes = classes(old_doc), classes(new_doc)
    for handle, key in new_classes.items():
        if old_classes.get(handle) != key:
            continue
        verdict = same_entity(handle, old_doc, new_doc, old_groups, new_groups)
        if verdict is None:
            continue
        expected = "NUN" if verdict else "NCH"
        placed = handle in drawings.get(expected, ()) if drawings else verdict
        if not placed:
            failures.append(f"{name}: {key[0]} {handle} should be in {expected}")
            return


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
        # The job directory is kept (AutoDelFile 0) and printed; the results go to tmp.
        registry = os.path.join(tmp, "reg.ini")
        subprocess.run([mdlx, "--registry", registry, "settings", "AutoDelFile", "0"],
                       capture_output=True, env=env, check=True)
        run = subprocess.run([mdlx, "--registry", registry, "--support", support,
                              "compare", old, new, "-o", os.path.join(tmp, "results")],
                             capture_output=True, text=True, env=env)
        name = os.path.basename(old) + " -> " + os.path.basename(new)
        # The job's drawings are checked here; a result drawing the host could not bind
        # (custom entities) fails the run but leaves the job directory.
        jobs = [line for line in run.stdout.splitlines() if line.startswith("Job directory: ")]
        if not jobs:
            failures.append(f"{name}: mdlx compare failed: {run.stderr.strip()}")
            return
        job = jobs[0].split(": ", 1)[1]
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
            source = old if side == "O" else new
            paired = has_handles(source)
            failures += complex_entity_failures(f"{name}: {os.path.basename(path)}", path, doc,
                                                source if paired else None,
                                                sources[side][0] if paired else None)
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
            check_changes(name, old, new, sources["O"][0], sources["N"][0], drawings, failures)


def main():
    mdlx, corpus = sys.argv[1], sys.argv[2]
    pairs = [(os.path.join(HERE, "..", "..", "examples", "plan-old.dxf"),
              os.path.join(HERE, "..", "..", "examples", "plan-new.dxf"))]
    # Every consecutive pair of the corpus pair list (revisions, variants, re-saves, twins).
    listing = os.path.join(corpus, "pairs", "PAIRS.tsv")
    lines = []
    if os.path.exists(listing):
        with open(listing, encoding="utf-8") as f:
            lines = f.read().splitlines()[1:]
    for line in lines:
        cells = line.split("\t")
        if len(cells) < 3:
            continue
        files = [os.path.join(corpus, f) for f in cells[2].split(";")]
        pairs += list(zip(files, files[1:]))
    failures = []
    if len(pairs) - 1 < MANIFEST_PAIRS:
        failures.append(f"corpus: the pair list holds {len(pairs) - 1} pairs, the manifest {MANIFEST_PAIRS}")
    for old, new in pairs:
        check_pair(mdlx, old, new, failures)
    for f in failures:
        print("FAIL", f)
    failed = {f.split(":")[0] for f in failures}
    print(f"{len(pairs) - len(failed - {'corpus'})} passed, {len(failed)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
