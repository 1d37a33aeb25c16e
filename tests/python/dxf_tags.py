"""Reading a DXF file's groups with ezdxf's own tag readers, as the file holds them: the
checks compare our reading and writing with this independent one."""
import io

from ezdxf.lldxf.tagger import ascii_tags_loader, binary_tags_loader
from ezdxf.lldxf.validator import is_binary_dxf_file
from ezdxf.tools.codepage import toencoding

MAIN_SECTIONS = {"TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}


def raw_tags(path):
    """(code, value text) of every group, text decoded as the file's release says."""
    if is_binary_dxf_file(path):
        with open(path, "rb") as f:
            data = f.read()
        for tag in binary_tags_loader(data):
            value = tag.value
            if isinstance(value, (bytes, bytearray)):
                value = value.hex().upper()
            elif isinstance(value, str):
                value = "".join("^" + chr(ord(c) + 64) if ord(c) < 32 and c != "\t" else c
                                for c in value)
            yield tag.code, value
        return
    with open(path, "rb") as f:
        data = f.read()
    head = data[:1 << 16].decode("latin-1").splitlines()
    version, codepage = "AC1009", "ANSI_1252"
    for i in range(len(head) - 2):
        if head[i].strip() == "$ACADVER":
            version = head[i + 2].strip()
        elif head[i].strip() == "$DWGCODEPAGE":
            codepage = head[i + 2].strip()
    encoding = "utf8" if version >= "AC1021" else toencoding(codepage)
    text = data.decode(encoding, errors="surrogateescape")
    for tag in ascii_tags_loader(io.StringIO(text, newline=None), skip_comments=False):
        yield tag.code, tag.value


def objects_by_handle(path):
    """Objects of the handled sections by handle, and the file's $ACADVER."""
    objects = {}
    version = "AC1009"
    var = None
    section = None
    current = None
    expect_name = False
    for code, value in raw_tags(path):
        if code == 9:
            var = value.strip()
        elif var == "$ACADVER" and code == 1:
            version = value.strip()
            var = None
        if code == 0:
            v = value.strip()
            if current:
                typ = current[0][1].strip()
                hcode = 105 if typ == "DIMSTYLE" else 5
                for c, val in current:
                    if c == hcode:
                        objects[val.strip().upper()] = current
                        break
                    if c == 100:
                        break
            current = None
            if v == "SECTION":
                expect_name = True
                continue
            if v == "ENDSEC":
                section = None
                continue
            if section in MAIN_SECTIONS:
                current = [(code, value)]
            continue
        if expect_name and code == 2:
            section = value.strip()
            expect_name = False
            continue
        if current is not None:
            current.append((code, value))
    return objects, version
