"""Opens the results folder of `mdlx compare` with an independent DXF reader (ezdxf).

Runs the whole comparison as a person at the host would (Compare dialog, comparison, open
results, reports) on the bundled sample drawings, on a pair made here with ezdxf that holds
what the markup painting must reach (block definitions with attributes, a dimension, a
leader, a tolerance, a multileader, a multiline, MText with inline colours and a background
mask, a locked layer, a nested external reference), and on corpus pairs. In each results
folder:
- every result drawing loads and ezdxf's audit finds no error;
- it holds exactly the markup blocks of its kinds whose difference drawings exist (those the
  summary report counts entities for), each an ordinary block with one reference, in model
  space;
- each markup block holds as many entities as the summary report counts for its kind, and
  every one of them, with everything it draws through (nested blocks, attributes, dimension
  blocks, leader and tolerance dimension colours, multileader lines, multiline styles, MText
  inline colours), is in its kind's colour;
- the legend names each kind present;
- summary.txt is the job's summary report.

usage: test_ezdxf_results.py MDLX CORPUS_DIR   (exits non-zero on any failure)
"""
import os
import re
import struct
import subprocess
import sys
import tempfile

import ezdxf
import ezdxf.math
import ezdxf.render.mleader

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "examples")

# The colours of a fresh registry, by markup kind.
COLORS = {"OUN": 252, "OCH": 6, "ODL": 1, "NUN": 254, "NCH": 2, "NAD": 3}
LABELS = {"OUN": "Unchanged (old)", "OCH": "Changed (old)", "ODL": "Erased",
          "NUN": "Unchanged (new)", "NCH": "Changed (new)", "NAD": "Added"}
RESULTS = {"old.dxf": ("OUN", "OCH", "ODL"), "new.dxf": ("NUN", "NCH", "NAD"),
           "combined.dxf": ("NUN", "OCH", "NCH", "ODL", "NAD")}
# Corpus pairs (old, new) of the pair list: a revision with blocks added and references
# replaced, a revision by a writer that renumbers its tables, a drawing of leaders saved by
# two releases.
CORPUS_PAIRS = [
    ("pairs/acadsharp-sample_AC1032/1_6ea2679_sample_AC1032_ascii.dxf",
     "pairs/acadsharp-sample_AC1032/2_533bc8a_sample_AC1032_ascii.dxf"),
    ("pairs/qcad-flange/1_221e47a_flange.dxf", "pairs/qcad-flange/2_b75ba05_flange.dxf"),
    ("dxf/libredwg-2007_Leader.dxf", "dxf/libredwg-2010_Leader.dxf"),
]


def bound_markup_block(doc, block_name, where, failures):
    """The markup block `block_name` of a result drawing, or None when it is missing; notes in
    `failures` (prefixed by `where`) a block still external or not referenced exactly once,
    in model space."""
    block = doc.blocks.get(block_name)
    if block is None:
        return None
    if block.block_record.is_xref or block.block.dxf.get("flags", 0) & 12:
        failures.append(f"{where} {block_name} is still an external reference")
    refs = [e for layout in doc.layouts_and_blocks() for e in layout.query("INSERT")
            if e.dxf.name == block_name]
    in_msp = [e for e in refs if e.dxf.owner == doc.modelspace().block_record_handle]
    if len(refs) != 1 or len(in_msp) != 1:
        failures.append(f"{where} {block_name} has {len(refs)} references, "
                        f"{len(in_msp)} in model space")
    return block


def summary_counts(text):
    """Entities by markup kind, from the Total row of the summary report's entity section,
    without the references to external drawings (the "Xref" row), which the comparison
    counts but puts in no difference drawing."""
    def row(label):
        m = re.search(r"^" + label + r" +(\S+) +(\S+) +(\S+) +(\S+) +(\S+) +(\S+)", text, re.M)
        return [0 if v == "." else int(v) for v in m.groups()] if m else None
    total, xref = row("Total"), row("Xref") or [0] * 6
    if total is None:
        return None
    _, erased, added, changed, unchanged, _ = (t - x for t, x in zip(total, xref))
    return {"OUN": unchanged, "OCH": changed, "ODL": erased,
            "NUN": unchanged, "NCH": changed, "NAD": added}


def run_compare(mdlx, old, new, tmp, support=None):
    """Runs the comparison with a fresh registry; (results folder or None, the run)."""
    env = dict(os.environ, TMPDIR=tmp)
    folder = os.path.join(tmp, "results")
    args = [mdlx, "--registry", os.path.join(tmp, "reg.ini")]
    if support:
        args += ["--support", support]
    run = subprocess.run(args + ["compare", old, new, "-o", folder],
                         capture_output=True, text=True, env=env, cwd=tmp)
    return (folder if run.returncode == 0 else None), run


def shape_stand_ins(paths, folder):
    """Empty stand-ins for the shape files the drawings' styles name (they are not shipped)."""
    os.makedirs(folder, exist_ok=True)
    for path in paths:
        with open(path, "rb") as f:
            for line in f.read().decode("latin-1").splitlines():
                value = line.strip()
                if value.lower().endswith(".shx"):
                    open(os.path.join(folder, os.path.basename(value.replace("\\", "/"))), "wb").close()


def color_of(entity):
    """The colour index (62) of an entity; 256 (by layer) when it has none. Entities ezdxf
    keeps only as tags (ACAD_TABLE, proxies) are read from their AcDbEntity subclass."""
    if entity.dxf.is_supported("color"):
        return entity.dxf.get("color", 256)
    xtags = getattr(entity, "xtags", None)
    if xtags is not None:
        for subclass in xtags.subclasses:
            for tag in subclass:
                if tag.code == 62:
                    return tag.value
    return 256


def dstyle_colors(entity):
    """DIMCLRD (176) and DIMCLRT (178) of an entity's dimension-style overrides."""
    found = {}
    if entity.has_xdata("ACAD"):
        tags = list(entity.get_xdata("ACAD"))
        for i, tag in enumerate(tags[:-1]):
            if tag.code == 1070 and tag.value in (176, 178) and tags[i + 1].code == 1070:
                found[tag.value] = tags[i + 1].value
    return found


class ColorWalk:
    """Everything a markup block draws through, and the colour each piece has."""

    def __init__(self, doc, color):
        self.doc, self.color, self.wrong, self.seen_blocks = doc, color, [], set()

    def bad(self, what):
        if len(self.wrong) < 5:
            self.wrong.append(what)

    def entity(self, e):
        kind = e.dxftype()
        if color_of(e) != self.color:
            self.bad(f"{kind} {e.dxf.handle} colour {color_of(e)}")
        if kind == "INSERT":
            for attrib in e.attribs:
                if color_of(attrib) != self.color:
                    self.bad(f"ATTRIB {attrib.dxf.handle} colour {color_of(attrib)}")
            self.block(e.dxf.name)
        elif kind == "DIMENSION" and e.dxf.hasattr("geometry"):
            self.block(e.dxf.geometry)
        elif kind in ("LEADER", "TOLERANCE"):
            colors = dstyle_colors(e)
            if colors.get(176) != self.color or colors.get(178) != self.color:
                self.bad(f"{kind} {e.dxf.handle} dimension colours {colors}")
        elif kind == "MULTILEADER":
            raw = e.dxf.get("leader_line_color", None)
            if raw is None or ezdxf.colors.decode_raw_color(raw)[1] != self.color:
                self.bad(f"MULTILEADER {e.dxf.handle} leader colour {raw}")
        elif kind == "MTEXT":
            if "\\C" in e.text:
                self.bad(f"MTEXT {e.dxf.handle} keeps an inline colour: {e.text!r}")
            if e.dxf.get("bg_fill", 0) & 1:
                self.bad(f"MTEXT {e.dxf.handle} keeps its background mask")
        elif kind == "MLINE":
            style = self.doc.mline_styles.get(e.dxf.style_name)
            if style is not None:
                colors = {el.color for el in style.elements}
                if colors != {self.color} or style.dxf.get("fill_color", self.color) != self.color:
                    self.bad(f"MLINE style {style.dxf.name} colours {colors}")

    def block(self, name):
        if name in self.seen_blocks:
            return
        self.seen_blocks.add(name)
        block = self.doc.blocks.get(name)
        if block is None:
            self.bad(f"block {name} missing")
            return
        for e in block:
            self.entity(e)


def check_results(name, folder, failures):
    """The results folder of one comparison."""
    with open(os.path.join(folder, "summary.txt"), encoding="latin-1") as f:
        counts = summary_counts(f.read())
    if counts is None:
        failures.append(f"{name}: summary.txt has no entity totals")
        return
    if not os.path.exists(os.path.join(folder, "tables.txt")):
        failures.append(f"{name}: tables.txt missing")
    for file, kinds in RESULTS.items():
        expected = {k for k in kinds if counts[k] > 0}
        path = os.path.join(folder, file)
        if not expected:
            if os.path.exists(path):
                failures.append(f"{name}: {file} written though it has no markups")
            continue
        if not os.path.exists(path):
            failures.append(f"{name}: {file} missing")
            continue
        try:
            doc = ezdxf.readfile(path)
        except Exception as e:  # noqa: BLE001 - any failure to load is the finding
            failures.append(f"{name}: {file} does not load: {e}")
            continue
        errors = doc.audit().errors
        if errors:
            failures.append(f"{name}: {file} audit: {[(e.code, e.message) for e in errors[:3]]}")
        markups = {b.name for b in doc.blocks if b.name.upper().startswith("MDLX_") and
                   b.name.upper()[5:] in COLORS}
        if markups != {"MDLX_" + k for k in expected}:
            failures.append(f"{name}: {file} markup blocks {sorted(markups)}, "
                            f"expected {sorted('MDLX_' + k for k in expected)}")
        msp = doc.modelspace()
        texts = {t.dxf.text for t in msp.query("TEXT") if t.dxf.layer == "MDLX_LEGEND"}
        for kind in sorted(expected):
            block_name = "MDLX_" + kind
            block = bound_markup_block(doc, block_name, f"{name}: {file}", failures)
            if block is None:
                continue
            want = counts[kind]
            if len(block) != want:
                failures.append(f"{name}: {file} {block_name} holds {len(block)} entities, "
                                f"the summary counts {want}")
            walk = ColorWalk(doc, COLORS[kind])
            walk.block(block_name)
            for wrong in walk.wrong:
                failures.append(f"{name}: {file} {block_name}: {wrong}")
            if LABELS[kind] not in texts:
                failures.append(f"{name}: {file} legend lacks {LABELS[kind]!r}")


def make_special_pair(folder):
    """An old and a new drawing (same handles) whose every kind holds the entities the
    painting must reach, and a reference to an external drawing (which the comparison
    counts but leaves out); answers (old, new)."""
    nested = os.path.join(folder, "nested.dxf")
    other = ezdxf.new("R2018")
    other.modelspace().add_circle((0, 0), 1)
    other.saveas(nested)

    doc = ezdxf.new("R2018", setup=True)
    msp = doc.modelspace()
    doc.layers.add("LOCKED").lock()
    door = doc.blocks.new("DOOR")
    door.add_line((0, 0), (1, 0))
    door.add_text("D", dxfattribs={"height": 0.2})
    inner = doc.blocks.new("KNOB")
    inner.add_circle((0, 0), 0.1)
    door.add_blockref("KNOB", (0.8, 0.5))
    door.add_attdef("TAG", (0, 0.5), dxfattribs={"height": 0.2})
    ref = msp.add_blockref("DOOR", (10, 0))
    ref.add_auto_attribs({"TAG": "front"})
    msp.add_line((0, 0), (5, 0), dxfattribs={"layer": "LOCKED"})
    msp.add_linear_dim(base=(0, 3), p1=(0, 0), p2=(5, 0)).render()
    msp.add_leader([(0, 5), (2, 7), (4, 7)])
    tol = msp.new_entity("TOLERANCE", {"insert": (6, 6), "content": "{\\Fgdt;j}%%v0.1"})
    mleader = msp.add_multileader_mtext("Standard")
    mleader.set_content("note")
    mleader.add_leader_line(ezdxf.render.mleader.ConnectionSide.left, [ezdxf.math.Vec2(8, 8)])
    mleader.build(insert=ezdxf.math.Vec2(10, 10))
    msp.add_mline([(0, 10), (5, 10), (5, 15)])
    text = msp.add_mtext("\\C1;red \\C5;blue \\c255;true", dxfattribs={"insert": (0, 20)})
    text.set_bg_color(2, scale=1.5)
    doc.add_xref_def(nested, "NESTED")
    msp.add_blockref("NESTED", (20, 20))
    erased = msp.add_circle((30, 30), 2)
    changed = msp.add_line((30, 0), (35, 0))
    old = os.path.join(folder, "special-old.dxf")
    doc.saveas(old)

    erased.destroy()
    changed.dxf.end = (36, 1)
    msp.add_circle((40, 40), 3)
    new = os.path.join(folder, "special-new.dxf")
    doc.saveas(new)
    return old, new


def check_locked_layers(name, folder, failures):
    """The layer locked in the special pair is locked again in every markup block's copy."""
    for file, kinds in RESULTS.items():
        doc = ezdxf.readfile(os.path.join(folder, file))
        for kind in kinds[:1]:  # the unchanged kinds hold the line on the locked layer
            layer = doc.layers.get(f"MDLX_{kind}$0$LOCKED")
            if layer is None or not layer.is_locked():
                failures.append(f"{name}: {file} layer MDLX_{kind}$0$LOCKED is not locked")


def make_nested_job(folder):
    """A job directory made by hand whose unchanged-old difference drawing references
    another drawing (the comparison never writes one; the overlay must drop it) and holds
    MText with inline colours; answers its path."""
    job = os.path.join(folder, "nested.CMP")
    os.mkdir(job)
    other = ezdxf.new("R2018")
    other.modelspace().add_line((0, 0), (9, 9))
    other.saveas(os.path.join(folder, "elsewhere.dxf"))
    doc = ezdxf.new("R2018")
    msp = doc.modelspace()
    msp.add_circle((0, 0), 2)
    msp.add_mtext("\\C3;green \\C4;cyan", dxfattribs={"insert": (0, 5)})
    doc.add_xref_def(os.path.join(folder, "elsewhere.dxf"), "ELSEWHERE")
    msp.add_blockref("ELSEWHERE", (5, 5))
    doc.saveas(os.path.join(job, "MDLX_OUN.DWG"))
    with open(os.path.join(job, "MDLX_EXT.DAT"), "wb") as f:
        f.write(struct.pack("<6d", -2, -2, 0, 14, 14, 0))
    return job


def check_nested_job(mdlx, failures):
    with tempfile.TemporaryDirectory() as tmp:
        job = make_nested_job(tmp)
        out = os.path.join(tmp, "out")
        run = subprocess.run([mdlx, "--registry", os.path.join(tmp, "reg.ini"), "command",
                              "MDLX_UI_OPENOPEN", "--dir", job, "-o", out],
                             capture_output=True, text=True, env=dict(os.environ, TMPDIR=tmp))
        if run.returncode != 0:
            failures.append(f"nested: reopening failed: {run.stdout[-300:]} {run.stderr}")
            return
        doc = ezdxf.readfile(os.path.join(out, "old.dxf"))
        block = doc.blocks.get("MDLX_OUN")
        kinds = sorted(e.dxftype() for e in block) if block else None
        if kinds != ["CIRCLE", "MTEXT"]:
            failures.append(f"nested: MDLX_OUN holds {kinds}, not the circle and the MText")
        xrefs = [b.name for b in doc.blocks if b.block_record.is_xref or "ELSEWHERE" in b.name]
        if xrefs:
            failures.append(f"nested: external references left: {xrefs}")
        walk = ColorWalk(doc, COLORS["OUN"])
        walk.block("MDLX_OUN")
        failures += [f"nested: {w}" for w in walk.wrong]
        if doc.audit().errors:
            failures.append("nested: audit errors")


def main():
    mdlx, corpus = sys.argv[1], sys.argv[2]
    failures = []
    cases = [("samples", os.path.join(EXAMPLES, "plan-old.dxf"),
              os.path.join(EXAMPLES, "plan-new.dxf"))]
    cases += [(os.path.basename(o) + " -> " + os.path.basename(n),
               os.path.join(corpus, o), os.path.join(corpus, n)) for o, n in CORPUS_PAIRS]
    with tempfile.TemporaryDirectory() as made:
        old, new = make_special_pair(made)
        cases.append(("special", old, new))
        for name, old, new in cases:
            if not (os.path.exists(old) and os.path.exists(new)):
                failures.append(f"{name}: drawing missing")
                continue
            with tempfile.TemporaryDirectory() as tmp:
                support = os.path.join(tmp, "support")
                shape_stand_ins((old, new), support)
                folder, run = run_compare(mdlx, old, new, tmp, support)
                if folder is None:
                    failures.append(f"{name}: mdlx compare failed ({run.returncode}): "
                                    f"{run.stdout.strip()} {run.stderr.strip()}")
                    continue
                if f"Results folder: {folder}" not in run.stdout:
                    failures.append(f"{name}: the results folder is not printed: {run.stdout!r}")
                check_results(name, folder, failures)
                if name == "special":
                    check_locked_layers(name, folder, failures)
    check_nested_job(mdlx, failures)
    cases.append(("nested", None, None))
    for f in failures:
        print("FAIL", f)
    failed = {f.split(":")[0] for f in failures}
    print(f"{len(cases) - len(failed)} passed, {len(failed)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
