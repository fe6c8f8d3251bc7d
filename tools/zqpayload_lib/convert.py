"""Converter: i386 relocatable objects -> the four payload blocks.

Layout: code1 is every executable allocated section, in object and section
order, each at its alignment (gaps filled with int3).  data1 starts with two
words (entry routine, project class table), then the other allocated
sections with contents, then the zero-filled ones (.bss, common symbols), each
at its alignment counted from data1's start.

Invariants:
- Every relocation of a placed section is either resolved into the blocks or
  expressed by exactly one link record / relocation stream word; anything
  the payload formats cannot express raises ToolError naming the object,
  section, offset and symbol.  No relocation is ever silently dropped.
- Import call sites are chained in ascending code1 order, one import record
  per distinct name; an import's fields hold only chain links.
- data2 relocates exactly the words that hold code or data addresses, word 0
  (the entry routine) being the first code word.
"""

import struct
from dataclasses import dataclass, field

from . import elf, linkrec, relocstream
from .errors import ToolError
from .payload import Blocks

CODE = "code"
DATA = "data"
ABS = "abs"
UNDEF = "undef"

HEADER_SIZE = 8
DROPPED_PREFIXES = (".eh_frame", ".comment", ".note", ".debug", ".zdebug", ".stab")
GRP_COMDAT = 1
CODE_FILL = 0xCC
MAX_BLOCK = 0x10000000      # 256 MiB: far beyond any program, well inside the 32-bit lengths


def _align(value, alignment):
    return (value + alignment - 1) // alignment * alignment


def _is_dropped(section):
    return section.type == elf.SHT_GROUP or section.name.startswith(DROPPED_PREFIXES)


@dataclass
class ObjectInput:
    elf: elf.ElfFile
    symbols: list
    placement: dict = field(default_factory=dict)   # section index -> (block, offset)
    discarded: set = field(default_factory=set)     # sections of repeated COMDAT groups


@dataclass
class Result:
    blocks: Blocks
    symbols: list          # (block, offset, name) of named symbols
    imports: list          # (name, [sites])
    unused_mappings: list  # --import symbols that no import call uses


@dataclass
class _Fixups:
    """What the relocations leave for the loader, and every patched field."""
    imports: dict = field(default_factory=dict)        # name -> [code1 field offsets]
    code_relocs: list = field(default_factory=list)    # code1 offsets of kind-2 records
    data_relocs: list = field(default_factory=list)    # (data1 offset, CODE|DATA)
    fields: dict = field(default_factory=lambda: {CODE: [], DATA: []})

    def check_overlaps(self):
        for block, items in self.fields.items():
            items.sort()
            for (a, wa), (b, wb) in zip(items, items[1:]):
                if b < a + 4:
                    raise ToolError("overlapping relocations in %s1: %s and %s" % (block, wa, wb))


class Converter:
    def __init__(self, entry="zq_main", class_table=None, import_names=None):
        self.entry = entry
        self.class_table = class_table
        self.import_names = dict(import_names or {})
        self.objects = []
        self.globals = {}          # name -> (object, symbol)
        self.commons = {}          # name -> (size, align)
        self.common_offset = {}
        self.code = bytearray()
        self.data = bytearray(HEADER_SIZE)
        self.mapped_used = set()     # symbols whose calls became imports
        self.comdat_seen = set()     # signatures of the COMDAT groups kept

    # -- input ------------------------------------------------------------
    def add_object(self, path, data):
        obj = elf.ElfFile.parse(path, data)
        obj.require_i386_object()
        o = ObjectInput(obj, obj.symbols())
        self._discard_repeated_groups(o)
        self.objects.append(o)

    def _discard_repeated_groups(self, o):
        """A COMDAT group (inline code, compiler helpers) is kept from its first object only."""
        for g in o.elf.sections:
            if g.type != elf.SHT_GROUP or g.size < 4:
                continue
            words = struct.unpack_from("<%dI" % (g.size // 4), o.elf.data, g.offset)
            if not words[0] & GRP_COMDAT or g.info >= len(o.symbols):
                continue
            signature = o.symbols[g.info].name
            if signature in self.comdat_seen:
                o.discarded.update(words[1:])
            else:
                self.comdat_seen.add(signature)

    # -- symbols ----------------------------------------------------------
    def _collect_globals(self):
        for o in self.objects:
            for s in o.symbols:
                if (s.bind not in (elf.STB_GLOBAL, elf.STB_WEAK) or s.shndx == elf.SHN_UNDEF
                        or s.shndx in o.discarded):
                    continue
                if s.shndx == elf.SHN_COMMON:
                    size, align = self.commons.get(s.name, (0, 1))
                    self.commons[s.name] = (max(size, s.size), max(align, s.value, 1))
                    continue
                have = self.globals.get(s.name)
                if have is None or (have[1].bind == elf.STB_WEAK and s.bind == elf.STB_GLOBAL):
                    self.globals[s.name] = (o, s)
                elif s.bind == elf.STB_GLOBAL and have[1].bind == elf.STB_GLOBAL:
                    raise ToolError("symbol '%s' is defined in both %s and %s"
                                    % (s.name, have[0].elf.path, o.elf.path))
        for name in list(self.commons):
            if name in self.globals:
                del self.commons[name]

    def _symbol_location(self, o, s):
        """(kind, value) of a defined symbol, kind CODE, DATA or ABS."""
        if s.shndx == elf.SHN_ABS:
            return ABS, s.value
        if s.shndx == elf.SHN_COMMON:
            return DATA, self.common_offset[s.name]
        if s.shndx >= elf.SHN_LORESERVE or s.shndx >= len(o.elf.sections):
            raise ToolError("%s: symbol '%s' has unsupported section index 0x%x"
                            % (o.elf.path, s.name, s.shndx))
        place = o.placement.get(s.shndx)
        if place is None:
            sec = o.elf.sections[s.shndx]
            raise ToolError("%s: symbol '%s' lies in section %s, which is not part of the "
                            "payload" % (o.elf.path, s.name or sec.name, sec.name))
        return place[0], place[1] + s.value

    def _resolve(self, o, symindex):
        if symindex >= len(o.symbols):
            raise ToolError("%s: relocation names symbol %d, which does not exist"
                            % (o.elf.path, symindex))
        s = o.symbols[symindex]
        if s.shndx in o.discarded and s.name in self.globals:
            return self._symbol_location(*self.globals[s.name])
        if s.shndx == elf.SHN_UNDEF:
            if s.name in self.globals:
                go, gs = self.globals[s.name]
                return self._symbol_location(go, gs)
            if s.name in self.common_offset:
                return DATA, self.common_offset[s.name]
            return UNDEF, s.name
        if s.shndx == elf.SHN_COMMON and s.name in self.globals:
            go, gs = self.globals[s.name]
            return self._symbol_location(go, gs)
        return self._symbol_location(o, s)

    def _describe(self, o, symindex, addend=0, pc_relative=False):
        """The relocation's target for messages; a section symbol (what the assembler
        leaves for local labels) is named by the label at the target if there is one."""
        s = o.symbols[symindex] if symindex < len(o.symbols) else None
        if s is None:
            return "symbol %d" % symindex
        if s.type == elf.STT_SECTION and s.shndx < len(o.elf.sections):
            name = o.elf.sections[s.shndx].name
            # a call's field holds target - 4; a data word's the target itself
            for target in ([addend + 4, addend] if pc_relative else [addend]):
                for t in o.symbols:
                    if (t.shndx == s.shndx and t.value == target and t.name
                            and t.type not in (elf.STT_SECTION, elf.STT_FILE)):
                        return "'%s' (section %s+0x%x)" % (t.name, name, target)
            return "section %s, addend %d" % (name, addend)
        return "'%s'" % s.name

    def _find_defined(self, name, what):
        if name in self.globals:
            return self._symbol_location(*self.globals[name])
        locals_ = [(o, s) for o in self.objects for s in o.symbols
                   if s.name == name and s.shndx != elf.SHN_UNDEF and s.type != elf.STT_FILE]
        if len(locals_) == 1:
            return self._symbol_location(*locals_[0])
        if len(locals_) > 1:
            raise ToolError("%s symbol '%s' is defined as a local symbol in several objects"
                            % (what, name))
        raise ToolError("%s symbol '%s' is not defined in any object" % (what, name))

    # -- layout -----------------------------------------------------------
    def _layout(self):
        with_contents, zero_filled = [], []
        for o in self.objects:
            for sec in o.elf.sections:
                if not sec.is_alloc or _is_dropped(sec) or sec.index in o.discarded:
                    continue
                where = "%s: section %s" % (o.elf.path, sec.name)
                if sec.flags & elf.SHF_TLS:
                    raise ToolError("%s: thread-local data cannot be part of a payload" % where)
                if sec.type not in (elf.SHT_PROGBITS, elf.SHT_NOBITS):
                    raise ToolError("%s: section type %d cannot be part of a payload "
                                    "(constructor tables and the like are not supported)"
                                    % (where, sec.type))
                if sec.is_exec:
                    if sec.type == elf.SHT_NOBITS:
                        raise ToolError("%s: executable section without contents" % where)
                    start = _align(len(self.code), sec.align)
                    self._check_size("code1", where, start + sec.size)
                    self.code += bytes([CODE_FILL]) * (start - len(self.code))
                    self.code += o.elf.section_bytes(sec)
                    o.placement[sec.index] = (CODE, start)
                elif sec.type == elf.SHT_NOBITS:
                    zero_filled.append((o, sec))
                else:
                    with_contents.append((o, sec))
        for o, sec in with_contents + zero_filled:
            start = _align(len(self.data), sec.align)
            self._check_size("data1", "%s: section %s" % (o.elf.path, sec.name), start + sec.size)
            self.data += bytes(start - len(self.data))
            self.data += o.elf.section_bytes(sec)
            o.placement[sec.index] = (DATA, start)
        for name, (size, align) in sorted(self.commons.items()):
            start = _align(len(self.data), align)
            self._check_size("data1", "common symbol '%s'" % name, start + size)
            self.data += bytes(start - len(self.data) + size)
            self.common_offset[name] = start

    @staticmethod
    def _check_size(block, where, end):
        if end > MAX_BLOCK:
            raise ToolError("%s: %s would grow to 0x%x bytes (limit 0x%x)"
                            % (where, block, end, MAX_BLOCK))

    # -- relocations ------------------------------------------------------
    def _relocate(self):
        out = _Fixups()
        for o in self.objects:
            for rs in o.elf.sections:
                if rs.type in (elf.SHT_REL, elf.SHT_RELA) and rs.info in o.placement:
                    for r in o.elf.relocations(rs):
                        if r.type != elf.R_386_NONE:
                            self._apply(o, o.elf.sections[rs.info], r, out)
        out.check_overlaps()
        return out

    def _apply(self, o, target, r, out):
        """Resolve one relocation into the blocks and record what the loader must do."""
        block, base = o.placement[target.index]
        buf = self.code if block == CODE else self.data
        where = "%s: section %s offset 0x%x" % (o.elf.path, target.name, r.offset)
        if r.type not in (elf.R_386_32, elf.R_386_PC32, elf.R_386_PLT32):
            raise ToolError("%s: %s to %s cannot be expressed in a payload (only 32-bit "
                            "absolute and call-relative relocations)"
                            % (where, elf.reloc_name(r.type), self._describe(o, r.symbol)))
        if r.offset + 4 > target.size:
            raise ToolError("%s: relocation field runs past the end of the section" % where)
        pos = base + r.offset
        out.fields[block].append((pos, where))
        (addend,) = struct.unpack_from("<i", buf, pos)
        pc_relative = r.type != elf.R_386_32
        sym = self._describe(o, r.symbol, addend, pc_relative)
        kind, value = self._resolve(o, r.symbol)
        if block == CODE and pc_relative:
            if kind == UNDEF:
                if pos < 1 or self.code[pos - 1] not in (0xE8, 0xE9):
                    raise ToolError("%s: reference to undefined symbol %s is not the operand of "
                                    "a call or jmp instruction" % (where, sym))
                if addend != -4:
                    raise ToolError("%s: call to undefined symbol %s with offset %d cannot be "
                                    "linked" % (where, sym, addend + 4))
                self.mapped_used.add(value)
                out.imports.setdefault(self.import_names.get(value, value), []).append(pos)
                return
            if kind != CODE:
                raise ToolError("%s: %s from code to %s symbol %s cannot be expressed (code1 "
                                "and data1 are placed apart)" % (
                                    where, elf.reloc_name(r.type),
                                    "data" if kind == DATA else "absolute", sym))
            result = value + addend - pos
        elif pc_relative:
            raise ToolError("%s: %s in data to %s cannot be expressed (data1 holds only absolute "
                            "addresses)" % (where, elf.reloc_name(r.type), sym))
        elif kind == UNDEF:
            raise ToolError("%s: undefined symbol %s is referenced by address; only calls can "
                            "reach imported routines" % (where, sym))
        elif block == CODE and kind == CODE:
            raise ToolError("%s: R_386_32 from code to code symbol %s cannot be expressed (no "
                            "link record adds the code base to code; keep code addresses in "
                            "data tables)" % (where, sym))
        else:
            result = value + addend
            if kind != ABS:
                if block == CODE:
                    out.code_relocs.append(pos)
                else:
                    out.data_relocs.append((pos, kind))
        struct.pack_into("<I", buf, pos, result & 0xFFFFFFFF)

    # -- driver -----------------------------------------------------------
    def run(self):
        if not self.objects:
            raise ToolError("no objects to convert")
        self._collect_globals()
        self._layout()
        fixups = self._relocate()
        import_sites, code_relocs, data_relocs = (fixups.imports, fixups.code_relocs,
                                                  fixups.data_relocs)

        kind, entry = self._find_defined(self.entry, "entry")
        if kind != CODE:
            raise ToolError("entry symbol '%s' is not in an executable section" % self.entry)
        struct.pack_into("<I", self.data, 0, entry)
        data_relocs.append((0, CODE))
        if self.class_table:
            kind, table = self._find_defined(self.class_table, "class table")
            if kind != DATA:
                raise ToolError("class table symbol '%s' is not in a data section"
                                % self.class_table)
            struct.pack_into("<I", self.data, 4, table)
            data_relocs.append((4, DATA))

        code2 = bytearray()
        imports = sorted(import_sites.items(), key=lambda kv: min(kv[1]))
        for name, sites in imports:
            head, values = linkrec.chain_fields(sites)
            for off, v in values.items():
                struct.pack_into("<I", self.code, off, v)
            code2 += linkrec.encode_import(name, head)
        for off in sorted(code_relocs):
            code2 += linkrec.encode_reloc(off)
        data2 = relocstream.encode(data_relocs, len(self.data))
        return Result(Blocks(bytes(self.code), bytes(code2), bytes(self.data), data2),
                      self._symbol_map(), [(n, sorted(s)) for n, s in imports],
                      sorted(set(self.import_names) - self.mapped_used))

    def _symbol_map(self):
        out = []
        for o in self.objects:
            for s in o.symbols:
                if (not s.name or s.type in (elf.STT_SECTION, elf.STT_FILE)
                        or s.shndx == elf.SHN_UNDEF):
                    continue
                if s.bind == elf.STB_LOCAL and (s.name.startswith(".L")
                                                or s.shndx == elf.SHN_ABS):
                    continue
                if s.shndx == elf.SHN_COMMON and s.name not in self.common_offset:
                    continue
                if s.shndx < elf.SHN_LORESERVE and s.shndx not in o.placement:
                    continue
                kind, value = self._symbol_location(o, s)
                out.append((kind, value, s.name))
        out.sort()
        return out


def parse_import_option(text, origin):
    sym, eq, name = text.partition("=")
    sym, name = sym.strip(), name.strip()
    if not eq or not sym or not name:
        raise ToolError("%s: expected SYMBOL=NAME, got '%s'" % (origin, text))
    return sym, name


def read_imports_file(path):
    pairs = []
    try:
        with open(path, "r", encoding="latin-1") as f:
            lines = f.readlines()
    except OSError as e:
        raise ToolError("%s: cannot read: %s" % (path, e.strerror or e))
    for number, line in enumerate(lines, 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        pairs.append(parse_import_option(line, "%s:%d" % (path, number)))
    return pairs
