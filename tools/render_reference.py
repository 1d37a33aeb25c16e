#!/usr/bin/env python3
"""Compares our pictures of drawings with those of an independent renderer.

For each DXF given, both pictures are made as PDF (ours with `mdlx render`, the reference
with Debian's librecad under a virtual X server), turned into grey pixels by pdftoppm,
each cut to the box of its ink and scaled to one square grid, so that both are framed
alike whatever the page. The agreement is the share of inked pixels of one picture that lie
within a few pixels of ink of the other, both ways.

usage: tools/render_reference.py MDLX DRAWING.dxf... [--grid N] [--near R]
Needs: tools/install_packages.sh librecad xvfb xauth poppler-utils
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile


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


def ink_grid(path, grid):
    """The inked pixels of a grey picture, cut to their box and scaled to grid x grid."""
    width, height, pixels = read_pgm(path)
    inked = [i for i, v in enumerate(pixels) if v < 235]
    if not inked:
        return set()
    xs = [i % width for i in inked]
    ys = [i // width for i in inked]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    # One scale for both axes, so that the drawing keeps its shape in the grid.
    span = max(x1 - x0, y1 - y0, 1)
    out = set()
    for x, y in zip(xs, ys):
        out.add((min(grid - 1, (x - x0) * grid // span), min(grid - 1, (y - y0) * grid // span)))
    return out


def near_share(a, b, r):
    """Share of the points of a with a point of b within r (in the square metric)."""
    if not a:
        return 1.0 if not b else 0.0
    grown = set()
    for x, y in b:
        for dx in range(-r, r + 1):
            for dy in range(-r, r + 1):
                grown.add((x + dx, y + dy))
    return sum(1 for p in a if p in grown) / len(a)


def to_pgm(pdf, stem, dpi):
    subprocess.run(["pdftoppm", "-gray", "-r", str(dpi), "-singlefile", pdf, stem],
                   check=True, capture_output=True, timeout=300)
    return stem + ".pgm"


def main(argv):
    grid, near = 400, 4
    args = []
    i = 0
    while i < len(argv):
        if argv[i] == "--grid":
            grid = int(argv[i + 1])
            i += 2
        elif argv[i] == "--near":
            near = int(argv[i + 1])
            i += 2
        else:
            args.append(argv[i])
            i += 1
    if len(args) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    mdlx, drawings = args[0], args[1:]
    print(f"{'drawing':44} {'ours near ref':>13} {'ref near ours':>13}")
    for drawing in drawings:
        # The folder too, as result drawings share their names.
        name = os.path.join(os.path.basename(os.path.dirname(drawing)), os.path.basename(drawing))
        with tempfile.TemporaryDirectory() as tmp:
            src = os.path.join(tmp, "d.dxf")
            shutil.copy(drawing, src)
            ours_pdf = os.path.join(tmp, "ours.pdf")
            r = subprocess.run([mdlx, "render", src, ours_pdf, "--size", "842x595"],
                               capture_output=True, timeout=600)
            if r.returncode != 0:
                print(f"{name:44} ours failed: {r.stderr.decode(errors='replace').strip()}")
                continue
            # In a session of its own, so that a timeout ends the X server and the
            # program too, not only the wrapper script.
            ref = subprocess.Popen(["xvfb-run", "-a", "librecad", "dxf2pdf", "-a", "-p",
                                    "297x210", "-f", "0,0,0,0", "d.dxf"], cwd=tmp,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   start_new_session=True)
            try:
                ref.wait(timeout=300)
            except subprocess.TimeoutExpired:
                os.killpg(ref.pid, signal.SIGKILL)
                ref.wait()
                print(f"{name:44} reference timed out")
                continue
            # It writes the PDF beside the drawing, named after it.
            ref_pdf = os.path.join(tmp, "d.pdf")
            if not os.path.exists(ref_pdf):
                print(f"{name:44} reference made no picture")
                continue
            ours = ink_grid(to_pgm(ours_pdf, os.path.join(tmp, "ours"), 100), grid)
            ref = ink_grid(to_pgm(ref_pdf, os.path.join(tmp, "ref"), 100), grid)
            a, b = near_share(ours, ref, near), near_share(ref, ours, near)
            print(f"{name:44} {a:13.2f} {b:13.2f}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
