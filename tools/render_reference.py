#!/usr/bin/env python3
"""Compares our pictures of drawings with those of an independent renderer.

For each DXF given, both pictures are made as PDF (ours with `mdlx render`, the reference
with Debian's librecad under a virtual X server, given the drawing without its paper-space
entities, which it would draw over model space), turned into grey pixels by pdftoppm,
each cut to the box of its ink and scaled to one square grid, so that both are framed
alike whatever the page (the outermost 0.2 % of the ink on each side is left out of the box,
so that a stray dot does not decide it). The agreement is the share of inked pixels of one picture that lie
within a few pixels of ink of the other, both ways.

usage: tools/render_reference.py MDLX [options] DRAWING.dxf...
       tools/render_reference.py MDLX [options] --corpus CORPUS
  --corpus DIR   every drawing of DIR/dxf, DIR/dxf-binary and DIR/pairs, and the result
                 drawings (old, new, combined) of `mdlx compare` on the first two files of
                 each pair that DIR/pairs/PAIRS.tsv lists
  --results-only with --corpus, only the result drawings of the pairs (not the corpus's own)
  --pair OLD NEW  also the result drawings of `mdlx compare OLD NEW` (results/OLD_vs_NEW/...);
                 may be given more than once (the sample comparison: examples/plan-old.dxf
                 examples/plan-new.dxf)
  --jobs N       drawings compared at once (default 2)
  --timeout S    time limit of each program on one drawing, in seconds (default 240); a
                 drawing whose picture is not made in time is reported and the run goes on
  --cache DIR    keeps the reference pictures by the content of their drawing, so that a
                 second run only makes our pictures again
  --keep DIR     keeps both pictures of each drawing, cut to their ink, as PNG
  --markdown F   writes the table as Markdown to F (names relative to the corpus)
  --grid N, --near R   grid size (default 400) and nearness in grid cells (default 4)
Needs: tools/install_packages.sh librecad xvfb xauth poppler-utils
"""
import concurrent.futures
import csv
import hashlib
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import zlib


# A grey level below this is ink: thin lines in light colours (yellow is 226 at full
# strength) come out lighter still where they are smoothed.
INK = 250


def model_space_only(data):
    """The text of an ASCII DXF without the entities of paper space (group 67 = 1) in its
    ENTITIES section: the reference draws those over model space, we draw model space. The
    bytes unchanged when there are none, or when the drawing is binary."""
    if data.startswith(b"AutoCAD Binary DXF"):
        return data
    lines = data.decode("latin-1").splitlines(keepends=True)
    out, entity, in_entities, dropped = [], [], False, False

    def flush():
        nonlocal dropped
        pairs = list(zip(entity[0::2], entity[1::2]))
        if in_entities and any(c.strip() == "67" and v.strip() == "1" for c, v in pairs):
            dropped = True
        else:
            out.extend(entity)
        entity.clear()

    for i in range(0, len(lines) - 1, 2):
        code, value = lines[i], lines[i + 1]
        if code.strip() == "0":
            flush()
            if value.strip() == "ENDSEC":
                in_entities = False
        entity += [code, value]
        if code.strip() == "2" and value.strip() == "ENTITIES":
            in_entities = True
    flush()
    out.extend(lines[len(lines) - len(lines) % 2:])
    return "".join(out).encode("latin-1") if dropped else data


def a4_landscape_in_mm(data):
    """The text of an ASCII DXF whose header sets the paper to 297 x 210 millimetres: the
    reference takes its page from $PLIMMIN/$PLIMMAX in the drawing's units ($INSUNITS), or
    an A4 sheet in those units when they are missing (210 x 297 inches for a drawing in
    inches, 12 x 9 metres for one in metres), and its `-p` takes no value. The units change
    no geometry; the picture is fitted to the page (`-a`). Binary drawings unchanged."""
    if data.startswith(b"AutoCAD Binary DXF"):
        return data
    lines = data.decode("latin-1").splitlines(keepends=True)
    nl = "\r\n" if lines and lines[0].endswith("\r\n") else "\n"
    wanted = {"$INSUNITS": [("70", "4")], "$PLIMMIN": [("10", "0.0"), ("20", "0.0")],
              "$PLIMMAX": [("10", "297.0"), ("20", "210.0")]}
    out, i, in_header, seen = [], 0, False, set()
    while i + 1 < len(lines):
        code, value = lines[i].strip(), lines[i + 1].strip()
        if code == "2" and value == "HEADER":
            in_header = True
        elif in_header and code == "0" and value == "ENDSEC":
            for name in wanted.keys() - seen:
                out += [f"  9{nl}", name + nl] + [f"{c:>3}{nl}{v}{nl}" for c, v in wanted[name]]
            in_header = False
        elif in_header and code == "9" and value in wanted:
            seen.add(value)
            out += [lines[i], lines[i + 1]] + [f"{c:>3}{nl}{v}{nl}" for c, v in wanted[value]]
            i += 2
            # The variable's own values are replaced: skip up to the next variable.
            while i + 1 < len(lines) and lines[i].strip() not in ("9", "0"):
                i += 2
            continue
        out += [lines[i], lines[i + 1]]
        i += 2
    out.extend(lines[i:])
    return "".join(out).encode("latin-1")


# The reference sometimes ignores the page size it is given and sets a page the size of the
# drawing's extents (tens of thousands of pixels a side); such a picture is reported, not read.
MAX_PIXELS = 30_000_000


def pgm_size(path):
    """The width and height in the header of a PGM."""
    with open(path, "rb") as f:
        head = f.read(64).split()
    return int(head[1]), int(head[2])


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    # P5 header: magic, width, height, maxval, each after whitespace (no comments here).
    parts, pos = [], 0
    while len(parts) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        parts.append(data[start:pos])
    pos += 1
    width, height = int(parts[1]), int(parts[2])
    return width, height, data[pos:pos + width * height]


def ink_box(width, pixels, trim=0.002):
    """The box of the inked pixels, leaving out the outermost `trim` share on each side (a
    stray dot far from the drawing would otherwise decide the framing), and the pixels."""
    inked = [i for i, v in enumerate(pixels) if v < INK]
    if not inked:
        return None, []
    xs = sorted(i % width for i in inked)
    ys = sorted(i // width for i in inked)
    k = int(len(inked) * trim)
    box = (xs[k], ys[k], xs[-1 - k], ys[-1 - k])
    return box, [(i % width, i // width) for i in inked]


def ink_grid(path, grid):
    """The inked pixels of a grey picture, cut to their box and scaled to grid x grid: one
    bit mask per row of the grid."""
    width, height, pixels = read_pgm(path)
    box, points = ink_box(width, pixels)
    rows = [0] * grid
    if box is None:
        return rows
    x0, y0, x1, y1 = box
    # One scale for both axes, so that the drawing keeps its shape in the grid.
    span = max(x1 - x0, y1 - y0, 1)
    for x, y in points:
        if x0 <= x <= x1 and y0 <= y <= y1:
            rows[min(grid - 1, (y - y0) * grid // span)] |= 1 << min(grid - 1, (x - x0) * grid // span)
    return rows


def write_png(path, width, height, rows):
    """A grey PNG of `rows` (one bytes object per row)."""
    raw = b"".join(b"\0" + r for r in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def keep_cropped(pgm, png):
    """`pgm` cut to its ink (with a small margin), written as `png`."""
    width, height, pixels = read_pgm(pgm)
    box, _ = ink_box(width, pixels)
    if box is None:
        box = (0, 0, width - 1, height - 1)
    x0, y0 = max(0, box[0] - 4), max(0, box[1] - 4)
    x1, y1 = min(width - 1, box[2] + 4), min(height - 1, box[3] + 4)
    rows = [pixels[y * width + x0:y * width + x1 + 1] for y in range(y0, y1 + 1)]
    write_png(png, x1 - x0 + 1, y1 - y0 + 1, rows)


def near_share(a, b, r):
    """Share of the inked cells of a (row masks) with an inked cell of b within r (in the
    square metric)."""
    total = sum(bin(m).count("1") for m in a)
    if total == 0:
        return 1.0 if not any(b) else 0.0
    # b grown by r cells: each row spread sideways, then over the rows around it.
    wide = []
    for m in b:
        w = m
        for d in range(1, r + 1):
            w |= (m << d) | (m >> d)
        wide.append(w)
    near = 0
    for y, m in enumerate(a):
        if not m:
            continue
        grown = 0
        for yy in range(max(0, y - r), min(len(wide), y + r + 1)):
            grown |= wide[yy]
        near += bin(m & grown).count("1")
    return near / total


def run_limited(argv, timeout, cwd=None):
    """Runs `argv` in a session of its own, so that a timeout ends every process it started
    (the X server and the program too, not only a wrapper script). None on timeout."""
    p = subprocess.Popen(argv, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE,
                         start_new_session=True)
    try:
        out, err = p.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGKILL)
        p.communicate()
        return None
    return p.returncode, out, err


def to_pgm(pdf, stem, dpi, timeout):
    r = run_limited(["pdftoppm", "-gray", "-r", str(dpi), "-singlefile", pdf, stem], timeout)
    if r is None or r[0] != 0 or not os.path.exists(stem + ".pgm"):
        return None
    return stem + ".pgm"


def reference_pgm(drawing, tmp, opts):
    """The reference picture of `drawing` as a grey picture, or a reason it has none."""
    with open(drawing, "rb") as f:
        data = a4_landscape_in_mm(model_space_only(f.read()))
    digest = None
    if opts["cache"]:
        digest = hashlib.sha256(data).hexdigest()
        cached = os.path.join(opts["cache"], digest + ".pgm")
        if os.path.exists(cached):
            return cached, None
        failed = os.path.join(opts["cache"], digest + ".failed")
        if os.path.exists(failed):
            with open(failed) as f:
                return None, f.read().strip()
        # A drawing that took too long is tried again only with more time.
        slow = os.path.join(opts["cache"], digest + ".timeout")
        if os.path.exists(slow):
            with open(slow) as f:
                if opts["timeout"] <= int(f.read().strip() or 0):
                    return None, "reference timed out"
    with open(os.path.join(tmp, "ref.dxf"), "wb") as f:
        f.write(data)
    r = run_limited(["xvfb-run", "-a", "librecad", "dxf2pdf", "-a", "-f", "0,0,0,0", "ref.dxf"],
                    opts["timeout"], cwd=tmp)
    # It writes the PDF beside the drawing, named after it.
    pdf = os.path.join(tmp, "ref.pdf")
    why = None
    if r is None:
        why = "reference timed out"
    elif not os.path.exists(pdf):
        why = "reference made no picture"
    pgm = None if why else to_pgm(pdf, os.path.join(tmp, "ref"), 100, opts["timeout"])
    if why is None and pgm is None:
        why = "reference picture unreadable"
    if digest:
        if pgm:
            shutil.copy(pgm, os.path.join(opts["cache"], digest + ".pgm"))
        elif why == "reference timed out":
            with open(os.path.join(opts["cache"], digest + ".timeout"), "w") as f:
                f.write(f"{opts['timeout']}\n")
        else:
            with open(os.path.join(opts["cache"], digest + ".failed"), "w") as f:
                f.write(why + "\n")
    return pgm, why


def compare(mdlx, drawing, name, opts):
    """(name, ours near ref, ref near ours, note) for one drawing."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "d.dxf")
        shutil.copy(drawing, src)
        ours_pdf = os.path.join(tmp, "ours.pdf")
        r = run_limited([mdlx, "render", src, ours_pdf, "--size", "842x595"], opts["timeout"])
        if r is None:
            return name, None, None, "ours timed out"
        if r[0] != 0:
            return name, None, None, "ours failed: " + r[2].decode(errors="replace").strip()
        ref_pgm, why = reference_pgm(drawing, tmp, opts)
        if ref_pgm is None:
            return name, None, None, why
        w, h = pgm_size(ref_pgm)
        if w * h > MAX_PIXELS:
            return name, None, None, f"the reference page is {w} x {h} pixels at 100 dpi"
        ours_pgm = to_pgm(ours_pdf, os.path.join(tmp, "ours"), 100, opts["timeout"])
        if ours_pgm is None:
            return name, None, None, "our picture unreadable"
        if opts["keep"]:
            stem = os.path.join(opts["keep"], name.replace("/", "__"))
            keep_cropped(ours_pgm, stem + ".ours.png")
            keep_cropped(ref_pgm, stem + ".ref.png")
        ours = ink_grid(ours_pgm, opts["grid"])
        ref = ink_grid(ref_pgm, opts["grid"])
        note = ("both empty" if not any(ours) and not any(ref) else
                "the reference draws nothing" if not any(ref) else
                "ours draws nothing" if not any(ours) else "")
        return (name, near_share(ours, ref, opts["near"]), near_share(ref, ours, opts["near"]),
                note)


def corpus_drawings(corpus):
    """(path, name) of each drawing in the corpus folders, the name relative to the corpus."""
    out = []
    for folder in ("dxf", "dxf-binary", "pairs"):
        for root, _, files in os.walk(os.path.join(corpus, folder)):
            for f in sorted(files):
                if f.lower().endswith(".dxf"):
                    p = os.path.join(root, f)
                    out.append((p, os.path.relpath(p, corpus)))
    return sorted(out, key=lambda t: t[1])


def corpus_pairs(corpus):
    """(name, old, new) of the first two files of each pair that PAIRS.tsv lists."""
    with open(os.path.join(corpus, "pairs", "PAIRS.tsv"), newline="") as f:
        rows = list(csv.DictReader(f, delimiter="\t"))
    out = []
    for row in rows:
        files = [os.path.join(corpus, p) for p in row["files"].split(";")]
        out.append((row["pair"], files[0], files[1]))
    return out


def shape_stand_ins(drawings, folder):
    """Empty files in `folder` named after every shape file (.shx) the drawings name: the
    comparison stops on a shape file it cannot find, and the corpus does not hold them (a
    stand-in holds no shapes; only the entities that use one draw differently)."""
    os.makedirs(folder, exist_ok=True)
    for d in drawings:
        with open(d, "rb") as f:
            data = f.read()
        for m in re.finditer(rb"[^\s\\/:\x00]+\.shx", data, re.IGNORECASE):
            open(os.path.join(folder, m.group(0).decode("latin-1")), "wb").close()


def result_drawings(mdlx, pairs, work, timeout):
    """The result drawings of `mdlx compare` on each (name, old, new) of `pairs`, made in
    `work`: (path, name) of each, and the notes of the comparisons that failed (with the
    first line of what the comparison said)."""
    out, notes = [], []
    for name, old, new in pairs:
        results = os.path.join(work, name)
        if not os.path.isdir(results):
            support = os.path.join(work, name + ".support")
            shape_stand_ins([old, new], support)
            r = run_limited([mdlx, "--support", support, "compare", old, new, "-o", results],
                            timeout)
            if r is None or r[0] != 0:
                said = "" if r is None else (r[2] or r[1]).decode(errors="replace").strip()
                said = said.splitlines()[-1] if said else ""
                notes.append((f"results/{name}", None, None,
                              "comparison timed out" if r is None else
                              f"comparison failed (status {r[0]}): {said}"))
                continue
        kept = [k for k in ("old", "new", "combined")
                if os.path.exists(os.path.join(results, k + ".dxf"))]
        if not kept:
            notes.append((f"results/{name}", None, None,
                          "no result drawings (the comparison found no differences)"))
        for kind in kept:
            out.append((os.path.join(results, kind + ".dxf"), f"results/{name}/{kind}.dxf"))
    return out, notes


def fmt(v):
    return "-" if v is None else f"{v:.2f}"


def main(argv):
    opts = {"grid": 400, "near": 4, "jobs": 2, "timeout": 240, "cache": None, "keep": None}
    markdown, corpus, args, pairs, results_only = None, None, [], [], False
    valued = {"--grid": int, "--near": int, "--jobs": int, "--timeout": int, "--cache": str,
              "--keep": str}
    i = 0
    while i < len(argv):
        a = argv[i]
        if a in valued and i + 1 < len(argv):
            opts[a[2:]] = valued[a](argv[i + 1])
            i += 2
        elif a == "--markdown" and i + 1 < len(argv):
            markdown = argv[i + 1]
            i += 2
        elif a == "--results-only":
            results_only = True
            i += 1
        elif a == "--pair" and i + 2 < len(argv):
            old, new = argv[i + 1], argv[i + 2]
            stem = lambda p: os.path.splitext(os.path.basename(p))[0]
            pairs.append((f"{stem(old)}_vs_{stem(new)}", old, new))
            i += 3
        elif a == "--corpus" and i + 1 < len(argv):
            corpus = argv[i + 1]
            i += 2
        else:
            args.append(a)
            i += 1
    if not args or (len(args) < 2 and corpus is None and not pairs):
        print(__doc__, file=sys.stderr)
        return 2
    mdlx = os.path.abspath(args[0])
    for d in (opts["cache"], opts["keep"]):
        if d:
            os.makedirs(d, exist_ok=True)
    # The folder too, as result drawings share their names.
    drawings = [(d, os.path.join(os.path.basename(os.path.dirname(d)), os.path.basename(d)))
                for d in args[1:]]
    rows = []
    with tempfile.TemporaryDirectory() as work:
        if corpus:
            if not results_only:
                drawings += corpus_drawings(corpus)
            pairs = corpus_pairs(corpus) + pairs
        if pairs:
            made, failed = result_drawings(mdlx, pairs, work, opts["timeout"])
            drawings += made
            rows += failed
        print(f"{'drawing':60} {'ours near ref':>13} {'ref near ours':>13}", flush=True)
        lock = threading.Lock()
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, opts["jobs"])) as pool:
            futures = [pool.submit(compare, mdlx, d, n, opts) for d, n in drawings]
            for fut in concurrent.futures.as_completed(futures):
                row = fut.result()
                with lock:
                    rows.append(row)
                    print(f"{row[0]:60} {fmt(row[1]):>13} {fmt(row[2]):>13} {row[3]}", flush=True)
    rows.sort(key=lambda r: r[0])
    if markdown:
        with open(markdown, "w") as f:
            f.write("| drawing | ours near reference | reference near ours | note |\n")
            f.write("|---|---:|---:|---|\n")
            for name, a, b, note in rows:
                f.write(f"| {name} | {fmt(a)} | {fmt(b)} | {note} |\n")
    both = [r for r in rows if r[1] is not None]
    good = sum(1 for r in both if r[1] >= 0.9 and r[2] >= 0.9)
    print(f"{len(rows)} drawings, {len(both)} compared, {good} agree to 0.9 or more both ways")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
