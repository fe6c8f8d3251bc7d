"""The inspector: a readable report of a payload, with precise errors.

Accepts a folder of .dat files, a single payload file, or a bound executable
(found through its PICKLE record).

Invariants:
- Every structural fault the runtime would trip over is an error (ToolError):
  blocks cut off by the end of the file, truncated link records, chains that
  leave code1, loop or share a site, relocation records outside code1, a
  relocation stream of odd length or with a command leaving data1, data1
  shorter than its entry word.  Bytes the runtime merely skips are reported
  as notes.
- The report goes to the given writer line by line, so the part read before
  an error has been printed when the error is raised.
"""

import os
import struct

from . import linkrec, payload, relocstream, resources
from . import pickle_record as pickle
from .errors import ToolError


def load_any(path):
    """(Blocks, description, resource info or None, notes) for any accepted input."""
    if os.path.isdir(path):
        res_info = None
        data3 = os.path.join(path, "data3.dat")
        if os.path.exists(data3):
            with open(data3, "rb") as f:
                res_info = (0, resources.decode(f.read(), 0, data3))
        return payload.read_folder(path), "folder %s" % path, res_info, []
    try:
        with open(path, "rb") as f:
            buf = f.read()
    except OSError as e:
        raise ToolError("%s: cannot read: %s" % (path, e.strerror or e))
    if buf[:4] == b"\x7fELF" or buf[:2] == b"MZ":
        record = pickle.locate(path, buf)
        if pickle.is_unbound(buf, record):
            raise ToolError("%s: an unbound runtime (its PICKLE record reads \"PICK\"); "
                            "it carries no payload" % path)
        at, res = pickle.read(buf, record)
        if at == 0:
            raise ToolError("%s: the PICKLE record's payload offset is 0 (unbound)" % path)
        blocks, end = payload.parse(buf, at, path)
        res_info, notes = None, []
        if res != pickle.NO_RESOURCES:
            res_info = (res, resources.decode(buf, res, path))
            if res != end:
                notes.append("the resource section (0x%x) does not follow data2 (ends at 0x%x)"
                             % (res, end))
        elif end != len(buf):
            notes.append("0x%x bytes follow data2; the runtime ignores them" % (len(buf) - end))
        return (blocks, "bound executable %s (payload at file offset 0x%x)" % (path, at),
                res_info, notes)
    return payload.load(path), "payload file %s" % path, None, []


class Inspector:
    def __init__(self, write, entry_table=None):
        self.write = write
        self.entry_table = entry_table

    def report(self, path):
        blocks, what, res_info, notes = load_any(path)
        w = self.write
        w(what)
        for note in notes:
            w("note: " + note)
        for name, block in blocks.items():
            w("  %-5s %8d bytes (0x%x)" % (name, len(block), len(block)))
        if res_info:
            at, items = res_info
            w("resource section at %s offset 0x%x: %d items"
              % ("data3.dat" if what.startswith("folder") else "file", at, len(items)))
            for i, pos in enumerate(items, 1):
                w("  item %d at file offset 0x%x" % (i, pos))
        self.link_records(blocks.code1, blocks.code2)
        self.stream(blocks.data1, blocks.data2)
        self.data_words(blocks)

    def link_records(self, code1, code2):
        w = self.write
        records = linkrec.decode(code2)
        imports = [r for r in records if isinstance(r, linkrec.ImportRecord)]
        relocs = [r for r in records if isinstance(r, linkrec.RelocRecord)]
        unknown = [r for r in records if isinstance(r, linkrec.UnknownByte)]
        owner = {}
        w("imports: %d" % len(imports))
        for r in imports:
            name = r.name.decode("latin-1")
            label = "code2+0x%x: import '%s'" % (r.offset, name)
            sites = linkrec.walk_chain(code1, r.head, label)
            for s in sites:
                if s in owner:
                    raise ToolError("%s: the site at code1+0x%x is also in the chain of '%s'"
                                    % (label, s, owner[s]))
                owner[s] = name
            ops = [self.site_kind(code1, s) for s in sites]
            w("  %-32s %3d site%s  %s" % (name, len(sites), "" if len(sites) == 1 else "s",
                                          linkrec.name_form(r.name)))
            if sites:
                w("      sites: " + ", ".join("0x%x%s" % (s, op) for s, op in zip(sites, ops)))
            problem = self.entry_table.describe(r.name) if self.entry_table else None
            if problem:
                w("      note: %s" % problem)
        w("relocation records: %d" % len(relocs))
        for r in relocs:
            if r.target + 4 > len(code1):
                raise ToolError("code2+0x%x: relocation record names code1+0x%x, outside code1 "
                                "(0x%x bytes)" % (r.offset, r.target, len(code1)))
            if any(r.target < s + 4 and s < r.target + 4 for s in owner):
                raise ToolError("code2+0x%x: relocation record at code1+0x%x overlaps a call site"
                                % (r.offset, r.target))
            (v,) = struct.unpack_from("<I", code1, r.target)
            w("  code1+0x%x -> data1+0x%x" % (r.target, v))
        for r in unknown:
            w("  note: code2+0x%x: byte 0x%02x is no record kind; the runtime skips it"
              % (r.offset, r.value))

    @staticmethod
    def site_kind(code1, site):
        op = code1[site - 1] if site >= 1 else None
        return {0xE8: " (call)", 0xE9: " (jmp)"}.get(op, " (not a call or jmp!)")

    def stream(self, data1, data2):
        w = self.write
        commands = relocstream.decode(data2, len(data1))
        w("data relocation stream: %d words" % len(commands))
        for c in commands:
            if c.op == "skip":
                w("  [%3d] 0x%04x  skip %d bytes: data1+0x%x -> 0x%x"
                  % (c.index, c.word, c.count, c.position, c.position + c.count))
            elif c.op == "ignored":
                w("  [%3d] 0x%04x  ignored (no command) at data1+0x%x"
                  % (c.index, c.word, c.position))
            else:
                w("  [%3d] 0x%04x  %s run of %d word%s at data1+0x%x"
                  % (c.index, c.word, c.op, c.count, "" if c.count == 1 else "s", c.position))
        self.relocated = dict(relocstream.relocated_words(commands))

    def data_words(self, blocks):
        w = self.write
        data1 = blocks.data1
        if len(data1) < 4:
            raise ToolError("data1: %d bytes; it must hold at least the entry routine's word"
                            % len(data1))
        (entry,) = struct.unpack_from("<I", data1, 0)
        kind = self.relocated.get(0)
        w("data1 word 0 (entry routine): 0x%x%s" % (entry, {
            "code": " = code1+0x%x" % entry, "data": " (relocated as DATA!)"}.get(
                kind, " (not relocated!)")))
        if kind == "code" and entry >= len(blocks.code1):
            raise ToolError("data1: the entry routine at code1+0x%x lies outside code1 "
                            "(0x%x bytes)" % (entry, len(blocks.code1)))
        if len(data1) >= 8:
            (table,) = struct.unpack_from("<I", data1, 4)
            kind = self.relocated.get(4)
            text = ("data1+0x%x" % table if kind == "data" else
                    "none" if table == 0 and kind is None else
                    "0x%x (relocated as %s)" % (table, kind or "nothing"))
            w("data1 word 1 (project class table): %s" % text)
        words = [struct.unpack_from("<I", data1, i)[0] for i in range(8, min(len(data1), 40) - 3, 4)]
        if words:
            w("data1 words 2..: " + " ".join("%08x" % x for x in words))
