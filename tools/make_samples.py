#!/usr/bin/python3
"""Makes the bundled sample drawings: a small floor plan and its revision.

examples/plan-old.dxf is the floor plan; examples/plan-new.dxf is the same drawing after a
round of edits that keep every handle (added, erased, changed and moved entities, on locked
and unlocked layers, with blocks and attributes, dimensions, hatches and texts). Uses the
system's python3-ezdxf:  /usr/bin/python3 tools/make_samples.py
"""
import os
import sys

import ezdxf
from ezdxf.enums import TextEntityAlignment

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "examples")


def layers(doc):
    for name, color, locked in [
        ("WALLS", 7, False), ("DOORS", 3, False), ("WINDOWS", 5, False), ("TEXT", 2, False),
        ("DIMS", 1, False), ("HATCH", 8, False), ("FURNITURE", 6, True), ("GRID", 9, True),
    ]:
        layer = doc.layers.add(name, color=color)
        if locked:
            layer.lock()


def blocks(doc):
    door = doc.blocks.new("DOOR")
    door.add_line((0, 0), (0, 900))
    door.add_arc((0, 0), 900, 0, 90)
    door.add_attdef("NUMBER", (100, 100), dxfattribs={"height": 120})
    door.add_attdef("WIDTH", (100, -150), dxfattribs={"height": 80})
    table = doc.blocks.new("TABLE")
    table.add_lwpolyline([(0, 0), (1200, 0), (1200, 800), (0, 800)], close=True)
    table.add_circle((600, 400), 150)


def old_plan():
    doc = ezdxf.new("R2018", setup=True)
    doc.header["$INSUNITS"] = 4  # millimetres
    layers(doc)
    blocks(doc)
    msp = doc.modelspace()
    # Outer walls and two rooms.
    msp.add_lwpolyline([(0, 0), (12000, 0), (12000, 8000), (0, 8000)], close=True,
                       dxfattribs={"layer": "WALLS", "const_width": 200})
    msp.add_line((6000, 0), (6000, 8000), dxfattribs={"layer": "WALLS"})
    msp.add_line((0, 4500), (6000, 4500), dxfattribs={"layer": "WALLS"})
    msp.add_polyline2d([(6000, 5000), (9000, 5000), (9000, 8000)], dxfattribs={"layer": "WALLS"})
    # Windows.
    for x in (1500, 3500, 8000, 10000):
        msp.add_line((x, 0), (x + 1200, 0), dxfattribs={"layer": "WINDOWS"})
    msp.add_line((12000, 2000), (12000, 3500), dxfattribs={"layer": "WINDOWS"})
    # Doors with attributes.
    for number, (x, y), rot in [("D1", (6000, 1000), 0), ("D2", (2500, 4500), 90), ("D3", (9000, 6000), 0)]:
        ref = msp.add_blockref("DOOR", (x, y), dxfattribs={"layer": "DOORS", "rotation": rot})
        ref.add_auto_attribs({"NUMBER": number, "WIDTH": "900"})
    # Room names and a note.
    msp.add_text("LIVING", height=250, dxfattribs={"layer": "TEXT"}).set_placement(
        (2000, 2000), align=TextEntityAlignment.LEFT)
    msp.add_text("KITCHEN", height=250, dxfattribs={"layer": "TEXT"}).set_placement(
        (2000, 6000), align=TextEntityAlignment.LEFT)
    msp.add_text("OFFICE", height=250, dxfattribs={"layer": "TEXT"}).set_placement(
        (8500, 2500), align=TextEntityAlignment.LEFT)
    msp.add_mtext("All dimensions in mm.\\PCheck on site.", dxfattribs={
        "layer": "TEXT", "char_height": 150, "insert": (500, -1500)})
    # Dimensions.
    dim = msp.add_linear_dim(base=(0, -700), p1=(0, 0), p2=(12000, 0), dxfattribs={"layer": "DIMS"})
    dim.render()
    dim = msp.add_linear_dim(base=(-700, 0), p1=(0, 0), p2=(0, 8000), angle=90, dxfattribs={"layer": "DIMS"})
    dim.render()
    # Floor hatch in the kitchen.
    hatch = msp.add_hatch(color=8, dxfattribs={"layer": "HATCH"})
    hatch.set_pattern_fill("ANSI31", scale=20)
    hatch.paths.add_polyline_path([(0, 4500), (6000, 4500), (6000, 8000), (0, 8000)], is_closed=True)
    # Furniture on a locked layer, a grid on another.
    msp.add_blockref("TABLE", (2000, 1000), dxfattribs={"layer": "FURNITURE"})
    msp.add_blockref("TABLE", (8000, 1000), dxfattribs={"layer": "FURNITURE"})
    msp.add_circle((4500, 6500), 300, dxfattribs={"layer": "FURNITURE"})
    for x in range(0, 12001, 6000):
        msp.add_line((x, -300), (x, 8300), dxfattribs={"layer": "GRID", "linetype": "DASHED"})
    return doc


def by_text(msp, kind, text):
    for e in msp.query(kind):
        if e.dxf.text == text:
            return e
    raise LookupError(text)


def revise(doc):
    msp = doc.modelspace()
    # Changed: a text renamed, a window line recoloured, a wall polyline with a new vertex.
    by_text(msp, "TEXT", "OFFICE").dxf.text = "STUDY"
    windows = list(msp.query('LINE[layer=="WINDOWS"]'))
    windows[1].dxf.color = 4
    poly = msp.query("POLYLINE")[0]
    poly.append_vertex((9000, 8000))
    poly.vertices[1].dxf.location = (9000, 5200)
    # Moved: door D3 and a table on the locked furniture layer.
    for ref in msp.query("INSERT[name=='DOOR']"):
        number = ref.get_attrib("NUMBER")
        if number.dxf.text == "D3":
            ref.dxf.insert = (9000, 6500)
            for att in ref.attribs:
                att.dxf.insert = (att.dxf.insert[0], att.dxf.insert[1] + 500)
        if number.dxf.text == "D2":
            ref.get_attrib("WIDTH").dxf.text = "1000"  # only an attribute value changed
    tables = list(msp.query("INSERT[name=='TABLE']"))
    tables[1].dxf.insert = (8500, 1200)
    # Erased: a window and the round table.
    msp.delete_entity(windows[3])
    msp.delete_entity(msp.query('CIRCLE[layer=="FURNITURE"]')[0])
    # Tables: the grid layer recoloured, a new layer for the partition.
    doc.layers.get("GRID").color = 252
    doc.layers.add("PARTITIONS", color=2)
    # Added: a partition wall, a new door, a room name and a note.
    msp.add_line((9000, 0), (9000, 5000), dxfattribs={"layer": "PARTITIONS"})
    ref = msp.add_blockref("DOOR", (9000, 2500), dxfattribs={"layer": "DOORS", "rotation": 90})
    ref.add_auto_attribs({"NUMBER": "D4", "WIDTH": "800"})
    msp.add_text("STORE", height=250, dxfattribs={"layer": "TEXT"}).set_placement(
        (10000, 2500), align=TextEntityAlignment.LEFT)
    msp.add_mtext("Revision B: partition added.", dxfattribs={
        "layer": "TEXT", "char_height": 150, "insert": (500, -2000)})
    return doc


def main():
    os.makedirs(OUT, exist_ok=True)
    old = old_plan()
    old_path = os.path.join(OUT, "plan-old.dxf")
    old.saveas(old_path)
    new = revise(ezdxf.readfile(old_path))
    new.saveas(os.path.join(OUT, "plan-new.dxf"))
    print("wrote", old_path, "and plan-new.dxf")


if __name__ == "__main__":
    sys.exit(main())
