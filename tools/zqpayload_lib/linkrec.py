"""Link records of code2: encoding, decoding and call chains.

Record kinds: 1 = import {u32 chain head, u8 name length, name bytes},
2 = relocation {u32 code1 offset}; any other byte is skipped by the runtime.
Numbers are little-endian and unaligned.

Invariants:
- encode_import refuses names of more than 255 bytes (the length is a byte).
- decode never reads past the block: a record cut off by the end of code2
  raises ToolError naming the record's code2 offset.
- A call chain threads the sites' displacement fields: each field holds the
  code1 offset of the next field, 0 ends it.  walk_chain refuses fields that
  leave code1 and chains that come back to a field they already visited.
"""

import struct
from dataclasses import dataclass

from .errors import ToolError

KIND_IMPORT = 1
KIND_RELOC = 2
MAX_NAME = 255


@dataclass
class ImportRecord:
    offset: int      # position of the kind byte in code2
    head: int
    name: bytes


@dataclass
class RelocRecord:
    offset: int
    target: int      # code1 offset of the word the data base is added to


@dataclass
class UnknownByte:
    offset: int
    value: int


def encode_import(name, head):
    if isinstance(name, str):
        name = name.encode("latin-1")
    if len(name) > MAX_NAME:
        raise ToolError("import name of %d bytes is longer than %d: %s..."
                        % (len(name), MAX_NAME, name[:40].decode("latin-1")))
    return struct.pack("<BIB", KIND_IMPORT, head, len(name)) + name


def encode_reloc(offset):
    return struct.pack("<BI", KIND_RELOC, offset)


def decode(code2):
    """Records of code2 in order: ImportRecord, RelocRecord or UnknownByte."""
    records = []
    pos = 0
    while pos < len(code2):
        kind = code2[pos]
        if kind == KIND_IMPORT:
            if pos + 6 > len(code2):
                raise ToolError("code2: import record at offset 0x%x is truncated "
                                "(needs 6 header bytes, %d left)" % (pos, len(code2) - pos))
            head, n = struct.unpack_from("<IB", code2, pos + 1)
            if pos + 6 + n > len(code2):
                raise ToolError("code2: import record at offset 0x%x is truncated "
                                "(name of %d bytes, %d left)" % (pos, n, len(code2) - pos - 6))
            records.append(ImportRecord(pos, head, bytes(code2[pos + 6:pos + 6 + n])))
            pos += 6 + n
        elif kind == KIND_RELOC:
            if pos + 5 > len(code2):
                raise ToolError("code2: relocation record at offset 0x%x is truncated "
                                "(needs 5 bytes, %d left)" % (pos, len(code2) - pos))
            (target,) = struct.unpack_from("<I", code2, pos + 1)
            records.append(RelocRecord(pos, target))
            pos += 5
        else:
            records.append(UnknownByte(pos, kind))
            pos += 1
    return records


def chain_fields(sites):
    """Field values for sites (ascending code1 offsets of displacement fields):
    a dict offset -> stored value, and the head."""
    ordered = sorted(sites)
    values = {}
    for i, off in enumerate(ordered):
        values[off] = ordered[i + 1] if i + 1 < len(ordered) else 0
    return (ordered[0] if ordered else 0), values


def walk_chain(code1, head, label="chain"):
    """The displacement-field offsets of a chain, in chain order."""
    sites = []
    seen = set()
    off = head
    while off != 0:
        if off + 4 > len(code1):
            where = "head" if not sites else "field at code1+0x%x" % sites[-1]
            raise ToolError("%s: %s points at code1+0x%x, outside code1 (0x%x bytes)"
                            % (label, where, off, len(code1)))
        if off in seen:
            raise ToolError("%s: loops back to code1+0x%x after %d sites"
                            % (label, off, len(sites)))
        seen.add(off)
        sites.append(off)
        (off,) = struct.unpack_from("<I", code1, off)
    return sites


def name_form(name):
    """A readable description of an import name's form."""
    text = name.decode("latin-1")
    if text.startswith("!X"):
        rest = text[2:]
        k = rest.find("!")
        lib = rest[:k] if k > 0 else ""
        routine = rest[k + 1:] if k >= 0 else rest
        return "library import: library '%s', routine '%s'" % (lib, routine)
    if text.startswith("!"):
        if len(text) < 2:
            return "plugin import without a kind letter"
        letter, ref = text[1], text[2:]
        k = text[1:].find("!")
        if k <= 0:
            return "plugin import, kind %s: global member '%s'" % (letter, ref)
        return "plugin import, kind %s: class '%s', member '%s'" % (
            letter, text[2:1 + k], text[2 + k:])
    return "runtime routine"
