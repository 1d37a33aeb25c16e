"""The results page in a real browser: headless Chromium opens index.html of the sample
comparison from the file system, and screenshots taken after each state the page is put in
(through the commands its address takes after '#') show that
- switching the "added" markup kind off removes its colour from the picture;
- zooming changes the scale of the picture;
- dragging the old drawing side by side with the new one moves both alike;
- choosing a difference from the list brings it into view and marks it, in the combined
  drawing and in the old and the new drawing side by side;
- a drawing with a text far from the rest opens on the drawing, not on its extents.

Only the pictures are on the screenshots ('panes' hides the rest), so the pixels of a pane are
known: the whole window in the combined view, the left and the right half side by side.

usage: results_page_test.py MDLX   (exit 0 passed, 1 failed, 77 skipped: no Chromium or PIL)
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "examples")
SIZE = (1000, 500)
# Colours of a fresh registry: added entities in colour 3; the page's mark is its own yellow.
ADDED = (0, 255, 0)
MARK = (0xF0, 0xE4, 0x42)
SKIP = 77


def find_chromium():
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Page:
    def __init__(self, chromium, index, work):
        self.chromium, self.index, self.work, self.count = chromium, index, work, 0

    def shot(self, commands):
        """A screenshot of the page after `commands`, as a PIL image."""
        from PIL import Image
        self.count += 1
        out = os.path.join(self.work, "shot%d.png" % self.count)
        url = "file://" + self.index + "#panes&" + commands
        subprocess.run([self.chromium, "--headless", "--no-sandbox", "--disable-gpu",
                        "--hide-scrollbars", "--user-data-dir=" + os.path.join(self.work, "profile"),
                        "--window-size=%d,%d" % SIZE, "--virtual-time-budget=3000",
                        "--screenshot=" + out, url],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, check=True)
        return Image.open(out).convert("RGB")


def near(p, rgb, tolerance):
    return all(abs(a - b) <= tolerance for a, b in zip(p, rgb))


def count(img, rgb, box=None, tolerance=40):
    """Pixels of `img` (in `box`) near the colour `rgb`."""
    region = img.crop(box) if box else img
    return sum(1 for p in region.getdata() if near(p, rgb, tolerance))


def inked_box(img, box):
    """The bounding box (left, top, right, bottom) of the pixels in `box` that are not white,
    in the image's coordinates; None when there are none."""
    from PIL import ImageOps
    region = ImageOps.invert(img.crop(box)).convert("L").point(lambda v: 255 if v > 40 else 0)
    b = region.getbbox()
    return None if b is None else (b[0] + box[0], b[1] + box[1], b[2] + box[0], b[3] + box[1])


def centre_of(img, rgb, tolerance):
    pts = [(i % img.width, i // img.width) for i, p in enumerate(img.getdata())
           if near(p, rgb, tolerance)]
    if not pts:
        return None, 0
    return (sum(x for x, _ in pts) / len(pts), sum(y for _, y in pts) / len(pts)), len(pts)


def far_drawing(moved):
    """A DXF drawing of twenty lines over 0..100 (the last one `moved` to the right) and a
    text 50000 high a million units away."""
    out = ["0\nSECTION\n2\nENTITIES\n"]
    for i in range(20):
        x = i * 5 + (moved if i == 19 else 0)
        out.append("0\nLINE\n8\n0\n10\n%d\n20\n0\n11\n%d\n21\n100\n" % (x, x))
    out.append("0\nTEXT\n8\n0\n10\n1000000\n20\n1000000\n40\n50000\n1\nfar away\n")
    out.append("0\nENDSEC\n0\nEOF\n")
    return "".join(out)


def main():
    mdlx = sys.argv[1]
    chromium = find_chromium()
    if chromium is None:
        print("SKIPPED: no Chromium on this machine (Debian package chromium; .ci/run installs it)")
        return SKIP
    try:
        import PIL  # noqa: F401
    except ImportError:
        print("SKIPPED: no PIL for python3 (Debian package python3-pil; .ci/run installs it)")
        return SKIP
    failures = []

    def check(ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            failures.append(what)

    with tempfile.TemporaryDirectory() as work:
        results = os.path.join(work, "results")
        env = dict(os.environ, TMPDIR=work)
        run = subprocess.run([mdlx, "--registry", os.path.join(work, "registry.ini"), "compare",
                              os.path.join(EXAMPLES, "plan-old.dxf"),
                              os.path.join(EXAMPLES, "plan-new.dxf"), "-o", results],
                             env=env, capture_output=True, text=True, timeout=300)
        if run.returncode != 0:
            print(run.stdout, run.stderr)
            print("FAIL the comparison")
            return 1
        index = os.path.join(results, "index.html")
        html = open(index, encoding="utf-8").read()
        data = json.loads(re.search(r'<script type="application/json" id="page-data">(.*?)</script>',
                                    html, re.S).group(1))
        page = Page(chromium, index, work)
        whole = (0, 0) + SIZE

        # A markup kind switched off takes its colour out of the picture; the others stay.
        shown = page.shot("")
        hidden = page.shot("hide=MDLX_NAD")
        before, after = count(shown, ADDED, whole), count(hidden, ADDED, whole)
        # What stays green is the drawing's own legend, which is no markup.
        legend = page.shot("hide=MDLX_OUN,MDLX_OCH,MDLX_ODL,MDLX_NUN,MDLX_NCH,MDLX_NAD")
        check(before > 200, "the added entities show in their colour (%d pixels)" % before)
        check(after < before / 2 and after <= count(legend, ADDED, whole) + 5,
              "switched off, their colour is gone but for the legend (%d pixels, legend %d)"
              % (after, count(legend, ADDED, whole)))
        check(count(hidden, (255, 0, 0), whole) == count(shown, (255, 0, 0), whole),
              "the erased entities are untouched")

        # Zoom changes the scale: at half the scale the drawing takes half the width.
        fitted, half = inked_box(shown, whole), inked_box(page.shot("zoom=0.5"), whole)
        ratio = (half[2] - half[0]) / (fitted[2] - fitted[0])
        check(abs(ratio - 0.5) < 0.05, "zoom 0.5 halves the drawing's width (ratio %.3f)" % ratio)

        # Side by side, a drag in the old drawing moves the new one alike.
        left, right = (0, 0, SIZE[0] // 2, SIZE[1]), (SIZE[0] // 2, 0, SIZE[0], SIZE[1])
        still = page.shot("mode=side&zoom=0.5")
        moved = page.shot("mode=side&zoom=0.5&drag=old,60,-40")
        for name, box in (("old", left), ("new", right)):
            a, b = inked_box(still, box), inked_box(moved, box)
            shift = (b[0] - a[0], b[1] - a[1], b[2] - a[2], b[3] - a[3])
            check(all(abs(s - e) <= 2 for s, e in zip(shift, (60, -40, 60, -40))),
                  "the %s drawing moved by the drag (60, -40): %s" % (name, shift))

        # Choosing a difference brings it into view, marked, from a view far from it.
        added = [d for d in data["differences"] if d["kind"] == "MDLX_NAD"]
        check(len(added) == 4, "the list holds the four added entities")
        away = page.shot("zoom=8&drag=combined,3000,3000")
        check(count(away, MARK, whole, 12) == 0 and count(away, ADDED, whole) == 0,
              "zoomed away, neither the mark nor an added entity shows")
        for d in added[:2]:
            chosen = page.shot("zoom=8&drag=combined,3000,3000&select=" + d["handle"])
            centre, marked = centre_of(chosen, MARK, 12)
            check(marked > 100, "%s %s is marked (%d pixels)" % (d["type"], d["handle"], marked))
            check(centre is not None and abs(centre[0] - SIZE[0] / 2) < SIZE[0] * 0.05
                  and abs(centre[1] - SIZE[1] / 2) < SIZE[1] * 0.05,
                  "the mark is in the middle of the view (%s)" % (centre,))
            check(count(chosen, ADDED, whole) > 50, "the entity shows in its colour")
        # Side by side too (the list comes from the combined drawing, which is then hidden):
        # both drawings go to the place, marked; the new one shows the added entity.
        d = added[0]
        chosen = page.shot("mode=side&zoom=8&drag=old,3000,3000&select=" + d["handle"])
        for name, box in (("old", left), ("new", right)):
            centre, marked = centre_of(chosen.crop(box), MARK, 12)
            mid = ((box[2] - box[0]) / 2, (box[3] - box[1]) / 2)
            check(marked > 100 and abs(centre[0] - mid[0]) < 25 and abs(centre[1] - mid[1]) < 25,
                  "side by side, the %s drawing shows the mark in its middle (%s, %d pixels)"
                  % (name, centre, marked))
        check(count(chosen, ADDED, right) > 50 and count(chosen, ADDED, left) == 0,
              "the added entity shows in the new drawing only")

        # A drawing with a text a million units away: the page opens on the drawing, which
        # fills the view, and Extents shows it all, the drawing then a speck.
        far_results = os.path.join(work, "far")
        for name, moved in (("far-old.dxf", 0), ("far-new.dxf", 30)):
            with open(os.path.join(work, name), "w") as f:
                f.write(far_drawing(moved))
        run = subprocess.run([mdlx, "--registry", os.path.join(work, "registry.ini"), "compare",
                              os.path.join(work, "far-old.dxf"), os.path.join(work, "far-new.dxf"),
                              "-o", far_results], env=env, capture_output=True, text=True, timeout=300)
        check(run.returncode == 0, "the comparison of the drawing with a far text")
        if run.returncode == 0:
            far = Page(chromium, os.path.join(far_results, "index.html"), work)
            # The changed line alone ('safe' hides the legend drawn into the drawing).
            only = "safe&hide=MDLX_OUN,MDLX_NUN"
            opened = inked_box(far.shot(only), whole)
            everything = inked_box(far.shot("extents&" + only), whole)
            check(opened is not None and opened[3] - opened[1] > SIZE[1] * 0.6,
                  "the page opens on the drawing, which fills the view (%s)" % (opened,))
            # A speck below a pixel may leave no ink at all, depending on where it falls.
            check(everything is None or everything[3] - everything[1] < SIZE[1] * 0.05,
                  "at the extents the drawing is a speck (%s)" % (everything,))
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
