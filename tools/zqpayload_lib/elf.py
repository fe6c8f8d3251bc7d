"""A reader for the parts of ELF files the toolchain needs.

ElfFile parses the section header table of ELF32 and ELF64 little-endian
files (enough to find a named section in an executable) and, for i386
relocatable objects, their symbol tables and REL relocation sections.

Invariants:
- Every offset and size read from the file is checked against the file's
  length before use; a file that lies about them raises ToolError naming it.
- Sections are kept in header order with their index; symbols in table order
  with their index, as relocations refer to both by index.
"""

import struct
from dataclasses import dataclass, field

from .errors import ToolError

SHT_PROGBITS = 1
SHT_SYMTAB = 2
SHT_STRTAB = 3
SHT_RELA = 4
SHT_NOBITS = 8
SHT_REL = 9
SHT_GROUP = 17

SHF_WRITE = 0x1
SHF_ALLOC = 0x2
SHF_EXECINSTR = 0x4
SHF_TLS = 0x400

SHN_UNDEF = 0
SHN_ABS = 0xFFF1
SHN_COMMON = 0xFFF2
SHN_LORESERVE = 0xFF00

STB_LOCAL = 0
STB_GLOBAL = 1
STB_WEAK = 2

STT_SECTION = 3
STT_FILE = 4

ET_REL = 1
EM_386 = 3

R_386_NONE = 0
R_386_32 = 1
R_386_PC32 = 2
R_386_PLT32 = 4

RELOC_NAMES = {
    0: "R_386_NONE", 1: "R_386_32", 2: "R_386_PC32", 3: "R_386_GOT32",
    4: "R_386_PLT32", 5: "R_386_COPY", 6: "R_386_GLOB_DAT",
    7: "R_386_JMP_SLOT", 8: "R_386_RELATIVE", 9: "R_386_GOTOFF",
    10: "R_386_GOTPC", 20: "R_386_16", 21: "R_386_PC16", 22: "R_386_8",
    23: "R_386_PC8", 43: "R_386_GOT32X",
}


def reloc_name(rtype):
    return RELOC_NAMES.get(rtype, "relocation type %d" % rtype)


@dataclass
class Section:
    index: int
    name: str
    type: int
    flags: int
    offset: int
    size: int
    link: int
    info: int
    align: int
    entsize: int

    @property
    def is_alloc(self):
        return bool(self.flags & SHF_ALLOC)

    @property
    def is_exec(self):
        return bool(self.flags & SHF_EXECINSTR)


@dataclass
class Symbol:
    index: int
    name: str
    value: int
    size: int
    bind: int
    type: int
    shndx: int


@dataclass
class Relocation:
    offset: int
    type: int
    symbol: int


@dataclass
class ElfFile:
    path: str
    data: bytes
    is64: bool = False
    etype: int = 0
    machine: int = 0
    sections: list = field(default_factory=list)

    # -- construction -----------------------------------------------------
    @classmethod
    def parse(cls, path, data):
        elf = cls(path, data)
        elf._parse_headers()
        return elf

    def _fail(self, what):
        raise ToolError("%s: %s" % (self.path, what))

    def _unpack(self, fmt, offset):
        size = struct.calcsize(fmt)
        if offset < 0 or offset + size > len(self.data):
            self._fail("truncated ELF file (need %d bytes at offset 0x%x, file has %d)"
                       % (size, offset, len(self.data)))
        return struct.unpack_from(fmt, self.data, offset)

    def _parse_headers(self):
        if self.data[:4] != b"\x7fELF":
            self._fail("not an ELF file")
        if len(self.data) < 6 or self.data[4] not in (1, 2) or self.data[5] != 1:
            self._fail("unsupported ELF file (only little-endian ELF32/ELF64)")
        self.is64 = self.data[4] == 2
        if self.is64:
            (self.etype, self.machine, _v, _e, _ph, shoff, _fl, _eh, _phes, _phn,
             shentsize, shnum, shstrndx) = self._unpack("<HHIQQQIHHHHHH", 16)
        else:
            (self.etype, self.machine, _v, _e, _ph, shoff, _fl, _eh, _phes, _phn,
             shentsize, shnum, shstrndx) = self._unpack("<HHIIIIIHHHHHH", 16)
        fmt = "<IIQQQQIIQQ" if self.is64 else "<IIIIIIIIII"
        if shnum and shentsize < struct.calcsize(fmt):
            self._fail("bad section header size %d" % shentsize)
        raw = []
        for i in range(shnum):
            raw.append(self._unpack(fmt, shoff + i * shentsize))
        names = None
        if shnum and shstrndx < shnum:
            h = raw[shstrndx]
            names = (h[4], h[5])
        for i, h in enumerate(raw):
            name_off, stype, flags, _addr, offset, size, link, info, align, entsize = h
            if stype != SHT_NOBITS and size and offset + size > len(self.data):
                self._fail("section %d lies past the end of the file" % i)
            name = self._string(names, name_off) if names else ""
            self.sections.append(Section(i, name, stype, flags, offset, size, link,
                                         info, max(align, 1), entsize))

    def _string(self, table, offset):
        base, size = table
        if offset >= size or base + offset >= len(self.data):
            self._fail("string offset 0x%x outside its table" % offset)
        end = self.data.find(b"\0", base + offset, base + size)
        if end < 0:
            end = base + size
        return self.data[base + offset:end].decode("latin-1")

    # -- queries ----------------------------------------------------------
    def section_by_name(self, name):
        for s in self.sections:
            if s.name == name:
                return s
        return None

    def section_bytes(self, section):
        if section.type == SHT_NOBITS:
            return bytes(section.size)
        return self.data[section.offset:section.offset + section.size]

    def require_i386_object(self):
        if self.is64 or self.etype != ET_REL or self.machine != EM_386:
            self._fail("not an i386 relocatable object (compile with gcc -m32 -c or as --32)")

    def symbols(self):
        """Symbols of the (single) symbol table, in index order."""
        tabs = [s for s in self.sections if s.type == SHT_SYMTAB]
        if not tabs:
            return []
        tab = tabs[0]
        if tab.link >= len(self.sections):
            self._fail("symbol table names a bad string table")
        strtab = self.sections[tab.link]
        table = (strtab.offset, strtab.size)
        result = []
        for i in range(tab.size // 16):
            name, value, size, info, _other, shndx = self._unpack("<IIIBBH", tab.offset + i * 16)
            result.append(Symbol(i, self._string(table, name) if name else "", value, size,
                                 info >> 4, info & 0xF, shndx))
        return result

    def relocations(self, rel_section):
        if rel_section.type == SHT_RELA:
            self._fail("section %s: RELA relocations are not i386 output" % rel_section.name)
        result = []
        for i in range(rel_section.size // 8):
            offset, info = self._unpack("<II", rel_section.offset + i * 8)
            result.append(Relocation(offset, info & 0xFF, info >> 8))
        return result
