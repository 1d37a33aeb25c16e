"""`mdlx compare` on DWG drawings, through the converter.

Compares two releases of one DWG drawing (example_2000 with example_2018, sample_AC1018 with
sample_AC1032) and a DWG with its own DXF twin: the comparison succeeds and adds or erases
only what the converter is known to lose. Bad input: a truncated DWG and one with a corrupt
section fail as a bad DXF does ("Reading old drawing failed.") with LibreDWG's reason on the
terminal; a DXF named .dwg and a DWG named .dxf are read by their content. No converted file
is left in the temporary folder or beside the drawings.

usage: test_dwg_compare.py MDLX CORPUS_DIR
Exits 77 (skipped) where Node.js 20 or the converter's package is missing, unless
MDLX_REQUIRE_DWG=1 says they must be there.
"""
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

# What each comparison may add or erase: the converter's known losses, by entity type as the
# summary names it, with how many. ACAD_TABLE is written without its data from 2010 on (and
# left out), so the 2000 side's table is "erased"; against the twin the table is "added".
PAIRS = [
    ("dwg/example_2000.dwg", "dwg/example_2018.dwg", {"erased": {"Table": 1}, "added": {}}),
    ("dwg/sample_AC1018.dwg", "dwg/sample_AC1032.dwg", None),
    ("dwg/example_2018.dwg", "dxf/example_2018.dxf", {"erased": {}, "added": {"Table": 1}}),
    ("dwg/sample_AC1032.dwg", "dxf/sample_AC1032_ascii.dxf", {"erased": {}, "added": {"Table": 2}}),
]
# The release 2004 DWG loses these (LibreDWG does not decode their classes in it); against
# the 2018 DWG they count as added, besides what the DXF pair itself shows.
LOST_IN_AC1018 = {"MLeader": 15, "Wipeout": 1, "RasterImage": 1, "SubDMesh": 2, "PdfReference": 1}


def missing_converter(mdlx):
    node = os.environ.get("MDLX_NODE") or shutil.which("node")
    if not node:
        return "Node.js 20 or later is not installed (no node on PATH)"
    out = subprocess.run([node, "--version"], capture_output=True, text=True).stdout.strip()
    m = re.match(r"v(\d+)\.", out)
    if not m or int(m.group(1)) < 20:
        return f"{node} is not Node.js 20 or later (it says {out!r})"
    wasm = os.path.join(os.path.dirname(mdlx), "dwg2dxf", "node_modules", "@mlightcad",
                        "libredwg-web", "wasm", "libredwg-web.wasm")
    if not os.path.exists(wasm):
        return "the converter's package is not installed: run npm ci in tools/dwg2dxf"
    return None


def shape_stand_ins(corpus, support):
    """Empty stand-ins for the shape files the drawings' styles name (the job only checks that
    they can be found); the names come from the DXF twins, which hold them as plain text."""
    os.makedirs(support, exist_ok=True)
    for path in glob.glob(os.path.join(corpus, "dxf", "*.dxf")):
        with open(path, "rb") as f:
            for line in f.read().decode("latin-1").splitlines():
                if line.strip().lower().endswith(".shx"):
                    name = os.path.basename(line.strip().replace("\\", "/"))
                    open(os.path.join(support, name), "wb").close()


class Runner:
    def __init__(self, mdlx, tmp):
        self.mdlx, self.tmp = mdlx, tmp
        self.temp = os.path.join(tmp, "temp")
        os.mkdir(self.temp)
        self.support = os.path.join(tmp, "support")
        self.env = dict(os.environ, TMPDIR=self.temp)
        self.registry = os.path.join(tmp, "reg.ini")
        self.count = 0

    def compare(self, old, new):
        self.count += 1
        out = os.path.join(self.tmp, f"results{self.count}")
        return subprocess.run([self.mdlx, "--registry", self.registry, "--support", self.support,
                               "compare", "--json", old, new, "-o", out],
                              capture_output=True, text=True, env=self.env, timeout=1200)

    def leftovers(self):
        return [n for n in os.listdir(self.temp) if n.startswith("mdlx-dwg-")]


def by_type(entries):
    counts = {}
    for e in entries:
        counts[e["type"]] = counts.get(e["type"], 0) + 1
    return counts


def main():
    mdlx, corpus = sys.argv[1], sys.argv[2]
    missing = missing_converter(mdlx)
    if missing:
        required = os.environ.get("MDLX_REQUIRE_DWG") == "1"
        print(("FAILED: " if required else "SKIPPED: ") + missing)
        return 1 if required else 77
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        run = Runner(mdlx, tmp)
        shape_stand_ins(corpus, run.support)
        summaries = {}
        for old, new, allowed in PAIRS + [("dxf/sample_AC1018_ascii.dxf",
                                           "dxf/sample_AC1032_ascii.dxf", None)]:
            name = f"{old} -> {new}"
            r = run.compare(os.path.join(corpus, old), os.path.join(corpus, new))
            if r.returncode != 0:
                failures.append(f"{name}: exit {r.returncode}: {r.stderr.strip()[-400:]}")
                continue
            s = json.loads(r.stdout)
            summaries[(old, new)] = s
            added, erased = by_type(s["added"]), by_type(s["erased"])
            changed = {e["type"]: e["changed"] for e in s["entities"] if e["changed"]}
            print(f"{name}: totals {s['entity_totals']}; added {added}; erased {erased}; "
                  f"changed {changed}")
            if allowed is not None and (added != allowed["added"] or erased != allowed["erased"]):
                failures.append(f"{name}: added {added}, erased {erased}; expected {allowed}")
        # The two 2004/2018 DWGs differ from the same pair as DXF only by the 2004 losses.
        dwg = summaries.get(("dwg/sample_AC1018.dwg", "dwg/sample_AC1032.dwg"))
        dxf = summaries.get(("dxf/sample_AC1018_ascii.dxf", "dxf/sample_AC1032_ascii.dxf"))
        if dwg and dxf:
            expected = by_type(dxf["added"])
            for t, n in LOST_IN_AC1018.items():
                expected[t] = expected.get(t, 0) + n
            if by_type(dwg["added"]) != expected or by_type(dwg["erased"]) != by_type(dxf["erased"]):
                failures.append(f"sample DWG pair: added {by_type(dwg['added'])}, erased "
                                f"{by_type(dwg['erased'])}; DXF pair plus the 2004 losses: "
                                f"added {expected}, erased {by_type(dxf['erased'])}")

        # Bad input. The files are made in a folder of their own, which must hold nothing
        # else afterwards.
        bad = os.path.join(tmp, "bad")
        os.mkdir(bad)
        good = os.path.join(corpus, "dwg", "example_2018.dwg")
        with open(good, "rb") as f:
            data = f.read()
        with open(os.path.join(bad, "truncated.dwg"), "wb") as f:
            f.write(data[:60000])
        corrupt = bytearray(data)
        at = len(data) // 10
        corrupt[at:at + 4096] = bytes((i * 37 + 11) % 256 for i in range(4096))
        with open(os.path.join(bad, "corrupt.dwg"), "wb") as f:
            f.write(corrupt)
        shutil.copy(os.path.join(corpus, "dxf", "example_2018.dxf"), os.path.join(bad, "dxf-named.dwg"))
        shutil.copy(good, os.path.join(bad, "dwg-named.dxf"))
        made = sorted(os.listdir(bad))
        cases = [
            ("truncated.dwg", "LibreDWG could not convert the DWG: not a readable DWG: LibreDWG error 256 (section not found)"),
            ("corrupt.dwg", "LibreDWG could not convert the DWG: not a readable DWG: LibreDWG error 2048 (invalid DWG)"),
            ("dxf-named.dwg", None),
            ("dwg-named.dxf", None),
        ]
        for file, reason in cases:
            path = os.path.join(bad, file)
            r = run.compare(path, good)
            if reason is None:
                if r.returncode != 0:
                    failures.append(f"{file}: exit {r.returncode}: {r.stderr.strip()[-400:]}")
                else:
                    s = json.loads(r.stdout)
                    print(f"{file} -> example_2018.dwg: totals {s['entity_totals']}")
                continue
            if r.returncode != 1:
                failures.append(f"{file}: exit {r.returncode}, expected 1")
            if "Reading old drawing failed." not in r.stderr:
                failures.append(f"{file}: no 'Reading old drawing failed.' on the terminal: {r.stderr[-400:]}")
            if f"{path}: {reason}" not in r.stderr:
                failures.append(f"{file}: the reason is not on the terminal: {r.stderr[-600:]}")
            else:
                print(f"{file}: {reason}")
        if sorted(os.listdir(bad)) != made:
            failures.append(f"files appeared beside the drawings: {sorted(set(os.listdir(bad)) - set(made))}")
        if run.leftovers():
            failures.append(f"converted files left in the temporary folder: {run.leftovers()}")

    for f in failures:
        print("FAIL:", f)
    print(f"{len(PAIRS) + 1 + 4 - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
