"""`mdlx compare --json` on the bundled sample drawings, checked from outside:
- standard output is one JSON document and nothing else, the same as summary.json in the
  results folder;
- it is valid against schemas/summary.schema.json;
- its counts are the summary report's, row by row, and its tables those of the report;
- it lists as many added, erased and changed entities as the report counts, each by a
  handle that an independent reader (ezdxf) finds in model space of the drawing it belongs
  to (the new one for added and changed, the old one for erased), on the same layer;
- the table changes are the table report's;
- a comparison that fails prints no document and exits non-zero.

usage: test_json_summary.py MDLX CORPUS_DIR   (exits non-zero on any failure)
"""
import json
import os
import re
import subprocess
import sys
import tempfile

import ezdxf
import jsonschema

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
EXAMPLES = os.path.join(ROOT, "examples")
COLUMNS = ["old", "erased", "added", "changed", "unchanged", "new"]
TABLE_COLUMNS = ["old", "deleted", "added", "changed", "unchanged", "new"]


def report_rows(text, heading):
    """The rows of the count table under `heading` of the summary report, and its Total."""
    lines = text.replace("\r", "").split("\n")
    start = next(i for i, line in enumerate(lines) if line.startswith(heading)) + 2
    rows, total = [], None
    for i in range(start, len(lines)):
        if lines[i].startswith("---"):
            m = re.match(r"^Total +" + r" +".join([r"(\S+)"] * 6), lines[i + 1])
            total = [0 if v == "." else int(v) for v in m.groups()] if m else None
            break
        m = re.match(r"^(.*?) +" + r" +".join([r"(\S+)"] * 6) + r"$", lines[i])
        if m:
            rows.append((m.group(1), [0 if v == "." else int(v) for v in m.groups()[1:]]))
    return rows, total


def main():
    mdlx = sys.argv[1]
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    with open(os.path.join(ROOT, "schemas", "summary.schema.json")) as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, TMPDIR=tmp)
        base = [mdlx, "--registry", os.path.join(tmp, "registry.ini")]
        old = os.path.join(EXAMPLES, "plan-old.dxf")
        new = os.path.join(EXAMPLES, "plan-new.dxf")
        results = os.path.join(tmp, "results")
        run = subprocess.run(base + ["compare", "--json", old, new, "-o", results], env=env,
                             stdin=subprocess.DEVNULL, capture_output=True, text=True)
        if run.returncode != 0:
            print("compare --json failed:", run.stderr, file=sys.stderr)
            return 1
        doc = json.loads(run.stdout)  # the whole output: one document
        with open(os.path.join(results, "summary.json")) as f:
            check(json.load(f) == doc, "summary.json differs from standard output")
        errors = sorted(jsonschema.Draft202012Validator(schema).iter_errors(doc), key=str)
        for e in errors:
            failures.append("schema: " + e.message)

        with open(os.path.join(results, "summary.txt"), newline="") as f:
            summary = f.read()
        rows, total = report_rows(summary, "Entities in Modelspace")
        check([(r["type"], [r[c] for c in COLUMNS]) for r in doc["entities"]] == rows,
              "entity rows differ from the summary report")
        check([doc["entity_totals"][c] for c in COLUMNS] == total, "entity totals differ")
        trows, _ = report_rows(summary, "Tables ")
        check([(r["table"], [r[c] for c in TABLE_COLUMNS]) for r in doc["tables"]] == trows,
              "table rows differ from the summary report")
        for kind in ("added", "erased", "changed"):
            check(len(doc[kind]) == doc["entity_totals"][kind],
                  "%s: %d entities listed, %d counted" % (kind, len(doc[kind]),
                                                          doc["entity_totals"][kind]))
        check(doc["precision"] == 1e-05, "precision %r" % doc["precision"])
        check(os.path.samefile(doc["old"]["path"], old), "old path")
        check(os.path.samefile(doc["results_folder"], results), "results folder")

        # Every handle names an entity of model space of its drawing, on the same layer.
        drawings = {"old": ezdxf.readfile(old), "new": ezdxf.readfile(new)}
        for kind, side in (("added", "new"), ("erased", "old"), ("changed", "new")):
            msp = {e.dxf.handle.upper(): e for e in drawings[side].modelspace()}
            for item in doc[kind]:
                e = msp.get(item["handle"])
                check(e is not None, "%s %s not in model space of the %s drawing"
                      % (kind, item["handle"], side))
                if e is not None:
                    check(e.dxf.layer == item["layer"], "%s %s: layer %s, not %s"
                          % (kind, item["handle"], e.dxf.layer, item["layer"]))
        handles = {k: {i["handle"] for i in doc[k]} for k in ("added", "erased", "changed")}
        check(not handles["added"] & handles["changed"], "an entity both added and changed")

        with open(os.path.join(results, "tables.txt")) as f:
            listed = re.findall(r"^(\w[^=\n]*)=(ADDED|DELETED|CHANGED)\s*$", f.read(), re.M)
        check(sorted((c["name"], c["change"]) for c in doc["table_changes"]) == sorted(listed),
              "table changes differ from the table report")
        check({"table": "LAYERS", "name": "GRID", "change": "CHANGED"} in doc["table_changes"],
              "the recoloured grid layer is missing")

        bad = subprocess.run(base + ["compare", "--json", os.path.join(tmp, "none.dxf"), new,
                                     "-o", os.path.join(tmp, "r2")], env=env,
                             stdin=subprocess.DEVNULL, capture_output=True, text=True)
        check(bad.returncode == 1 and bad.stdout == "",
              "a failed comparison: status %d, output %r" % (bad.returncode, bad.stdout))

    for f in failures:
        print("FAIL:", f, file=sys.stderr)
    print("json summary: %d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
