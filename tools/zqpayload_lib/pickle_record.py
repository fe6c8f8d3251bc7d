"""Finding the 8-byte PICKLE record of a runtime executable.

Linux ELF runtimes carry it as the contents of the section ".pickle";
Windows PE runtimes as the resource of type name "PICKLE", id 101 (any
language) in their resource directory.  The record holds the payload offset
and the resource section offset (both LE32); an unbound runtime holds "PICK".

Invariants:
- locate() returns the file offset of the record's 8 bytes, checked to lie
  inside the file, or raises ToolError saying why the executable has none.
- Walking the PE resource tree is bounded by the file and by a visited set.
"""

import struct

from . import elf
from .errors import ToolError

UNBOUND_MAGIC = b"PICK"
NO_RESOURCES = 0xFFFFFFFF
RESOURCE_ID = 101
RESOURCE_TYPE = "PICKLE"


def locate(path, data):
    if data[:4] == b"\x7fELF":
        return _locate_elf(path, data)
    if data[:2] == b"MZ":
        return _locate_pe(path, data)
    raise ToolError("%s: not an ELF or PE executable" % path)


def read(data, offset):
    return struct.unpack_from("<II", data, offset)


def is_unbound(data, offset):
    return data[offset:offset + 4] == UNBOUND_MAGIC


def _locate_elf(path, data):
    f = elf.ElfFile.parse(path, data)
    sec = f.section_by_name(".pickle")
    if sec is None:
        raise ToolError("%s: no PICKLE record (the executable has no .pickle section)" % path)
    if sec.type == elf.SHT_NOBITS or sec.size < 8:
        raise ToolError("%s: the .pickle section holds %d bytes of file data, not 8"
                        % (path, 0 if sec.type == elf.SHT_NOBITS else sec.size))
    return sec.offset


class _Pe:
    def __init__(self, path, data):
        self.path = path
        self.data = data

    def fail(self, what):
        raise ToolError("%s: %s" % (self.path, what))

    def unpack(self, fmt, offset):
        if offset < 0 or offset + struct.calcsize(fmt) > len(self.data):
            self.fail("truncated PE file (reading 0x%x)" % offset)
        return struct.unpack_from(fmt, self.data, offset)

    def parse(self):
        (lfanew,) = self.unpack("<I", 0x3C)
        if self.data[lfanew:lfanew + 4] != b"PE\0\0":
            self.fail("not a PE executable (no PE signature)")
        _machine, nsections, _t, _p, _n, optsize, _c = self.unpack("<HHIIIHH", lfanew + 4)
        opt = lfanew + 24
        (magic,) = self.unpack("<H", opt)
        if magic == 0x10B:
            dirs = opt + 96
        elif magic == 0x20B:
            dirs = opt + 112
        else:
            self.fail("unknown optional header magic 0x%x" % magic)
        (ndirs,) = self.unpack("<I", dirs - 4)
        self.rsrc_rva, self.rsrc_size = self.unpack("<II", dirs + 16) if ndirs > 2 else (0, 0)
        self.sections = []
        table = opt + optsize
        for i in range(nsections):
            _name, vsize, va, rawsize, rawptr = self.unpack("<8sIIII", table + 40 * i)
            self.sections.append((va, max(vsize, rawsize), rawsize, rawptr))

    def file_offset(self, rva, size):
        for va, vsize, rawsize, rawptr in self.sections:
            if va <= rva and rva + size <= va + min(vsize, rawsize):
                return rawptr + (rva - va)
        self.fail("resource data at RVA 0x%x is not backed by file data" % rva)

    def locate(self):
        self.parse()
        if not self.rsrc_rva:
            self.fail("no PICKLE record (the executable has no resources)")
        root = self.file_offset(self.rsrc_rva, 16)
        self.seen = set()
        type_dir = self.find_entry(root, root, name=RESOURCE_TYPE)
        if type_dir is None:
            self.fail("no PICKLE record (no resource of type PICKLE)")
        id_dir = self.find_entry(root, type_dir, ident=RESOURCE_ID)
        if id_dir is None:
            self.fail("no PICKLE record (no PICKLE resource with id %d)" % RESOURCE_ID)
        lang = self.first_entry(root, id_dir)
        if lang is None:
            self.fail("no PICKLE record (resource 101 has no language entry)")
        rva, size, _cp, _res = self.unpack("<IIII", lang)
        if size < 8:
            self.fail("the PICKLE resource holds %d bytes, not 8" % size)
        return self.file_offset(rva, 8)

    def entries(self, root, directory):
        if directory in self.seen:
            self.fail("resource directory loops")
        self.seen.add(directory)
        _ch, _ts, _maj, _min, named, ids = self.unpack("<IIHHHH", directory)
        for i in range(named + ids):
            name, target = self.unpack("<II", directory + 16 + 8 * i)
            yield name, target

    def find_entry(self, root, directory, name=None, ident=None):
        for entry_name, target in self.entries(root, directory):
            if name is not None and entry_name & 0x80000000:
                off = root + (entry_name & 0x7FFFFFFF)
                (n,) = self.unpack("<H", off)
                raw = self.data[off + 2:off + 2 + 2 * n]
                if raw.decode("utf-16-le", "replace").upper() != name:
                    continue
            elif ident is not None and not entry_name & 0x80000000:
                if entry_name != ident:
                    continue
            else:
                continue
            return self.child(root, target)
        return None

    def first_entry(self, root, directory):
        for _name, target in self.entries(root, directory):
            return self.child(root, target)
        return None

    def child(self, root, target):
        return root + (target & 0x7FFFFFFF)


def _locate_pe(path, data):
    return _Pe(path, data).locate()
