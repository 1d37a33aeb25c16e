"""An entity's groups with the spellings of its file taken out, for checks that judge two
files' entities the way the comparison does: the same data written by another release or
program must read the same.

This is the checks' own statement of "the same data", made from ezdxf and the file's groups,
not from the code under test:
  - a group holding the default that ezdxf's DXF attribute definitions give for its subclass
    and code is dropped (an explicit default and an absent group are alike);
  - proxy graphics (92 or 160 with their 310 chunks) are dropped;
  - extended data that a release used for data of the entity itself is read as that data:
    ACAD_MLEADERVER is a multileader's version, AcDbAttr an attribute's lock flag,
    ACAD_OBJECT_CHANGE_GUID a solid's change identifier, the ACAD chunks of MText columns are
    the columns (read by ezdxf), AcDbSavedByObjectVersion is dropped;
  - an MText's text is the text of all its columns joined, its columns the settings ezdxf
    reads from either spelling;
  - modeller data is one empty text (the comparison does not look into it).
"""
import importlib
import pkgutil

import ezdxf.entities
from ezdxf.lldxf.attributes import DefSubclass

# Defaults of the groups of a multileader's bracketed blocks, which ezdxf keeps in classes of
# its own (LeaderData, LeaderLine) rather than in subclass definitions.
BLOCK_DEFAULTS = {
    "LEADER{": {271: [0]},
    "CONTEXT_DATA{": {272: [9], 273: [9]},
    "LEADER_LINE{": {92: [-1056964608]},
}
NULL_GUID = "{00000000-0000-0000-0000-000000000000}"
MODELLER_TYPES = ("3DSOLID", "REGION", "BODY")


def _subclass_defaults():
    """Subclass marker -> code -> the defaults of the attributes with that code."""
    table = {}
    for info in pkgutil.iter_modules(ezdxf.entities.__path__):
        module = importlib.import_module("ezdxf.entities." + info.name)
        for value in vars(module).values():
            if not isinstance(value, DefSubclass) or not value.name:
                continue
            items = value.attribs.items() if isinstance(value.attribs, dict) else value.attribs
            codes = table.setdefault(value.name, {})
            for _, attrib in items:
                codes.setdefault(attrib.code, []).append(attrib.default)
    return table


DEFAULTS = _subclass_defaults()
# Groups that release 2010 added, which ezdxf defines without a default: the value a file of
# an older release stands for.
DEFAULTS["AcDbDimension"].update({73: [0], 74: [0], 75: [0]})


def _text(value):
    return str(value).strip()


def _same_value(value, default):
    if default is None:
        return False
    if isinstance(default, (int, float)) and not isinstance(default, bool):
        try:
            return float(_text(value)) == float(default)
        except ValueError:
            return False
    if hasattr(default, "x"):  # a Vec3; `value` is the tuple of a joined point
        try:
            return tuple(float(v) for v in value) == (default.x, default.y, default.z)[:len(value)]
        except (TypeError, ValueError):
            return False
    return _text(value).upper() == str(default).upper()


def _is_default(code, value, defaults, doc):
    if code == 347:  # a material reference standing for ByLayer
        material = doc.entitydb.get(_text(value)) if doc is not None else None
        return material is not None and material.dxf.get("name", "").upper() == "BYLAYER"
    choices = defaults.get(code)
    return bool(choices) and all(_same_value(value, d) for d in choices)


def _opens(code, value):
    return (code == 102 or 300 <= code <= 309) and len(_text(value)) > 1 and _text(value).endswith("{")


def _closes(code, value):
    return (code == 102 or 300 <= code <= 309) and _text(value) == "}"


def drop_defaults(groups, defaults, doc):
    """The groups of one section (or block) without the ones holding their default; points are
    judged whole, bracketed blocks by their own defaults."""
    out = []
    i = 0
    while i < len(groups):
        code, value = groups[i]
        if _opens(code, value):
            depth, j = 0, i
            while j < len(groups):
                if _opens(*groups[j]):
                    depth += 1
                if _closes(*groups[j]):
                    depth -= 1
                    if depth == 0:
                        break
                j += 1
            if j < len(groups):
                inner = drop_defaults(groups[i + 1:j], BLOCK_DEFAULTS.get(_text(value), {}), doc)
                out += [groups[i]] + inner + [groups[j]]
                i = j + 1
                continue
        if (10 <= code <= 18 or 110 <= code <= 112 or 210 <= code <= 213) and i + 1 < len(groups) \
                and groups[i + 1][0] == code + 10:
            n = 3 if i + 2 < len(groups) and groups[i + 2][0] == code + 20 else 2
            point = tuple(_text(v) for _, v in groups[i:i + n])
            if not _is_default(code, point, defaults, doc):
                out += groups[i:i + n]
            i += n
            continue
        if not _is_default(code, value, defaults, doc):
            out.append(groups[i])
        i += 1
    return out


def _split(groups):
    """head, [(marker, groups)], [(application, groups)] of an entity's groups."""
    head, sections, xdata = [], [], []
    for code, value in groups:
        if code == 1001:
            xdata.append((_text(value), []))
        elif xdata:
            xdata[-1][1].append((code, value))
        elif code == 100:
            sections.append((_text(value), []))
        elif sections:
            sections[-1][1].append((code, value))
        else:
            head.append((code, value))
    return head, sections, xdata


def _take_chunk(groups, name):
    """Removes the 1000 NAME_BEGIN .. NAME_END chunk (or NAMEBEGIN .. NAMEEND) of `groups`."""
    for begin_name, end_name in ((name + "_BEGIN", name + "_END"), (name + "BEGIN", name + "END")):
        begin = next((k for k, (c, v) in enumerate(groups)
                      if c == 1000 and _text(v) == begin_name), None)
        if begin is None:
            continue
        end = next((k for k in range(begin, len(groups))
                    if groups[k][0] == 1000 and _text(groups[k][1]) == end_name), None)
        if end is not None:
            del groups[begin:end + 1]
            return True
    return False


def _guid(values):
    """The change identifier of ACAD_OBJECT_CHANGE_GUID extended data, as group 2 writes it."""
    v = [int(float(_text(x))) for _, x in values]
    if len(v) != 12:
        return None
    tail = "".join("%02x" % (b & 0xFF) for b in v[6:12])
    return "{%08x-%04x-%04x-%02x%02x-%s}" % (v[1] & 0xFFFFFFFF, v[2] & 0xFFFF, v[3] & 0xFFFF,
                                             v[4] & 0xFF, v[5] & 0xFF, tail)


def _mtext_columns(entity):
    """The MText's column settings and defined height as ezdxf reads them from either
    spelling, as groups."""
    if entity is None or not entity.has_columns:
        return []
    c = entity.columns
    count = 0 if int(c.column_type) == 2 and c.auto_height else c.count
    groups = [(75, int(c.column_type)), (79, int(c.auto_height)), (76, count),
              (78, int(c.reversed_column_flow)), (48, c.width), (49, c.gutter_width)]
    return groups + [(50, h) for h in c.heights]


def canonical(kind, groups, doc, entity=None):
    """`groups` (code, value) of one entity as its file has them, the 0 group first; `entity`
    is ezdxf's reading of it. Objects without an AcDbEntity section come back unchanged."""
    head, sections, xdata = _split(groups)
    if not sections or sections[0][0] != "AcDbEntity":
        return list(groups)
    apps = dict(xdata)
    extra = {}  # marker -> groups to add at the end of that section
    acad = apps.get("ACAD")
    if acad is not None:
        for k, (c, v) in enumerate(acad):
            if c == 1000 and _text(v) == "AcDbSavedByObjectVersion":
                del acad[k:k + 2 if k + 1 < len(acad) and acad[k + 1][0] == 1070 else k + 1]
                break
        if kind == "MTEXT":
            for chunk in ("ACAD_MTEXT_COLUMN_INFO", "ACAD_MTEXT_DEFINED_HEIGHT",
                          "ACAD_MTEXT_COLUMNS", "MTEXT"):
                _take_chunk(acad, chunk)
    # A multileader's version; on any other entity the application's data is its own.
    version = apps.pop("ACAD_MLEADERVER", None) if kind in ("MULTILEADER", "MLEADER") else None
    if version:
        extra["AcDbMLeader<"] = [(270, version[0][1])]
    lock = apps.get("AcDbAttr")
    if lock is not None and len(lock) == 2 and int(float(_text(lock[0][1]))) == 0:
        del apps["AcDbAttr"]
        extra["AcDbAttribute" if kind == "ATTRIB" else "AcDbAttributeDefinition"] = [(280, lock[1][1])]
    guid = apps.pop("ACAD_OBJECT_CHANGE_GUID", None)
    out = list(head)
    for marker, own in sections:
        own = list(own)
        if marker == "AcDbEntity":
            for k, (c, _) in enumerate(own):
                if c in (92, 160):
                    end = k + 1
                    while end < len(own) and own[end][0] == 310:
                        end += 1
                    del own[k:end]
                    break
        if marker == "AcDbModelerGeometry":
            ids = [_text(v) for c, v in own if c == 2]
            own = [(c, v) for c, v in own if c not in (1, 3, 2, 290)] + [(1, "")]
            ident = ids[0] if ids else (_guid(guid) if guid else None)
            if ident and ident != NULL_GUID:
                own.append((2, ident))
        if marker == "AcDbMText" and kind == "MTEXT":
            cut = next((k for k, (c, _) in enumerate(own) if c == 101), len(own))
            own = [(c, v) for c, v in own[:cut] if c not in (1, 3, 46)]
            text = entity.all_columns_raw_content() if entity is not None else ""
            height = entity.dxf.get("defined_height", 0.0) if entity is not None else 0.0
            if entity is not None and entity.has_columns and entity.columns.defined_height:
                height = entity.columns.defined_height
            own += [(1, text), (46, height)] + _mtext_columns(entity)
        if marker + "<" in extra:
            own = extra[marker + "<"] + own
        own += extra.get(marker, [])
        out.append((100, marker))
        out += drop_defaults(own, DEFAULTS.get(marker, {}), doc)
    if kind == "3DSOLID" and not any(m == "AcDb3dSolid" for m, _ in sections):
        out.append((100, "AcDb3dSolid"))
    for app, own in apps.items():
        if own:  # an application whose data was all the entity's own is gone
            out.append((1001, app))
            out += own
    return out
