"""Complex entities and owners of a saved drawing as ezdxf reads it.

A polyline with its vertices and a block reference with its attributes, each closed by a
SEQEND, must be written whole or not at all. ezdxf links sub-entities to their parent by
file order and leaves a VERTEX, ATTRIB or SEQEND that follows no parent in the entity space
of its layout, where it shows as an entity of its own; it makes a SEQEND for a parent that
lacks one, so whether the file holds it is read from the file's own groups. Every owner an
object names (its 330 group outside 102 groups, before its first subclass marker) must be an
object of the file: an owner the job erased is not written, and neither may what it owns be.
"""
from dxf_tags import objects_by_handle

LINKED = ("VERTEX", "ATTRIB", "SEQEND")


def is_parent(e):
    if e.dxftype() == "POLYLINE":
        return True
    return e.dxftype() == "INSERT" and bool(e.attribs or e.dxf.get("attribs_follow", 0))


def sub_entities(e):
    """Handles of the vertices or attributes of a parent, in order (upper case)."""
    subs = e.vertices if e.dxftype() == "POLYLINE" else e.attribs
    return [s.dxf.handle.upper() for s in subs]


def owner_of(groups):
    """The owner handle of an object's groups, or None."""
    depth = 0
    for code, value in groups[1:]:
        if code == 100 or code == 1001:
            return None
        if code == 102:
            text = str(value).strip()
            if text.startswith("{"):
                depth += 1
            elif text == "}" and depth > 0:
                depth -= 1
            continue
        if code == 330 and depth == 0:
            return str(value).strip().upper()
    return None


def complex_entity_failures(label, path, doc, source_path=None, source_doc=None):
    """Failures of the drawing `path` (read as `doc`); with a source drawing that has handles,
    each parent must hold the sub-entities and SEQEND the source gives it."""
    failures = []
    groups, _ = objects_by_handle(path)
    source_groups = objects_by_handle(source_path)[0] if source_path else {}
    for layout in doc.blocks:
        for e in layout:
            kind = e.dxftype()
            if kind in LINKED:
                failures.append(f"{label}: {kind} {e.dxf.handle} in {layout.name} follows no parent")
                continue
            if not is_parent(e):
                continue
            handle = e.dxf.handle.upper()
            closed = e.seqend is not None and e.seqend.dxf.handle.upper() in groups
            if not closed:
                failures.append(f"{label}: {kind} {handle} is not closed by a SEQEND of the file")
            if source_doc is None:
                continue
            source = source_doc.entitydb.get(e.dxf.handle)
            if source is None or source.dxftype() != kind:
                continue
            if sub_entities(source) != sub_entities(e):
                failures.append(f"{label}: {kind} {handle} holds {sub_entities(e)}, "
                                f"its source {sub_entities(source)}")
            source_closed = source.seqend is not None and \
                source.seqend.dxf.handle.upper() in source_groups
            if source_closed and closed and source.seqend.dxf.handle.upper() != e.seqend.dxf.handle.upper():
                failures.append(f"{label}: {kind} {handle} is closed by another SEQEND than in its source")
    for handle, object_groups in groups.items():
        owner = owner_of(object_groups)
        if owner not in (None, "", "0") and owner not in groups:
            kind = str(object_groups[0][1]).strip()
            failures.append(f"{label}: {kind} {handle} names owner {owner}, which the file does not hold")
    return failures
