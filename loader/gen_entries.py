#!/usr/bin/env python3
"""Generate the runtime entry table from loader/entries.list.

Outputs (into the given directory):
  entry_decls.h   declarations of the implemented routines (namespace zq::entry)
  entry_table.cpp the descriptors, the 1050-row table and the per-row facts
  entry_stubs.S   one stub per routine: mov $desc, %eax; jmp zq_common_thunk

  gen_entries.py --report entries.list   prints implemented and stub counts.
"""
import sys, os

TABLE_ROWS = 1050
USED_ROWS = 866
ARG_TYPES = {"i32": ("int32_t", 1), "u32": ("uint32_t", 1), "bool": ("zq::Bool32", 1),
             "f64": ("double", 2), "str": ("zq::StringRecord*", 1),
             "obj": ("zq::Object*", 1), "ptr": ("void*", 1)}
RET_TYPES = {"void": "void", "i32": "int32_t", "u32": "uint32_t", "bool": "bool",
             "f64": "double", "str": "zq::StringRecord*", "obj": "zq::Object*",
             "ptr": "void*"}
RET_KIND = {"void": "None", "i32": "Word", "u32": "Word", "bool": "Boolean",
            "f64": "Double", "str": "Word", "obj": "Word", "ptr": "Word", "?": "Unknown"}


class Row:
    def __init__(self, name, ret, args, line, fast=False):
        self.name, self.ret, self.args, self.line, self.fast = name, ret, args, line, fast

    def routine_symbol(self, index):
        """What the table row points at: a hand-written fast entry or the stub."""
        return f"zq_fast_{self.name}" if self.fast else f"zq_entry_stub_{index}"


def parse(path):
    rows = []
    for no, raw in enumerate(open(path), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        parts = line.split()
        if len(parts) == 2 and parts[1] == "?":
            rows.append(Row(parts[0], "?", [], no))
            continue
        fast = len(parts) == 4 and parts[3] == "fast"
        if len(parts) != 3 and not fast:
            sys.exit(f"{path}:{no}: expected 'Name RETURN ARGS [fast]' or 'Name ?'")
        name, ret, args = parts[:3]
        if ret not in RET_TYPES:
            sys.exit(f"{path}:{no}: unknown return kind {ret}")
        arglist = [] if args == "-" else args.split(",")
        for a in arglist:
            if a not in ARG_TYPES:
                sys.exit(f"{path}:{no}: unknown argument type {a}")
        rows.append(Row(name, ret, arglist, no, fast))
    if len(rows) != USED_ROWS:
        sys.exit(f"{path}: {len(rows)} rows, expected {USED_ROWS}")
    return rows


def routines(rows):
    """Distinct routines in first-appearance order; duplicates must agree."""
    seen, order = {}, []
    for r in rows:
        if r.name in seen:
            first = seen[r.name]
            if (first.ret, first.args, first.fast) != (r.ret, r.args, r.fast):
                sys.exit(f"line {r.line}: {r.name} listed twice with different signatures")
            continue
        seen[r.name] = r
        order.append(r)
    return order


def words(r):
    return sum(ARG_TYPES[a][1] for a in r.args)


def gen(rows, outdir):
    rts = routines(rows)
    index = {r.name: i for i, r in enumerate(rts)}
    impl = [r for r in rts if r.ret != "?"]

    h = ["// Generated from loader/entries.list by loader/gen_entries.py. Do not edit.",
         "// Every implemented entry routine; its definition must include this header,",
         "// so a signature that differs from the list does not compile.",
         "#pragma once", "#include <cstdint>", '#include "base/abi/abi_types.h"', "",
         "namespace zq::entry {"]
    for r in impl:
        params = ", ".join(ARG_TYPES[a][0] for a in r.args)
        h.append(f"{RET_TYPES[r.ret]} {r.name}({params});")
    h += ["}  // namespace zq::entry", ""]

    c = ["// Generated from loader/entries.list by loader/gen_entries.py. Do not edit.",
         '#include "entry_decls.h"', '#include "base/abi/boundary.h"',
         '#include "loader/entry_table.h"', "", "namespace zq {", "",
         "namespace {", "template <int K> void trap() { entry_not_implemented(K); }", "}", "",
         f'extern "C" const abi::EntryDesc zq_entry_descs[{len(rts)}] = {{']
    for i, r in enumerate(rts):
        if r.ret == "?":
            c.append(f"  {{reinterpret_cast<const void*>(&trap<{i}>), 0}},  // {r.name}")
        else:
            c.append(f"  abi::desc_of<&entry::{r.name}>(),")
    c.append("};")
    for r in impl:
        c.append(f"static_assert(abi::Wrap<&entry::{r.name}>::kWords == {words(r)}, \"{r.name}\");")
    c.append("")
    c.append('extern "C" {')
    for i, r in enumerate(rts):
        c.append(f"extern char zq_entry_stub_{i}[];")
        if r.fast:
            c.append(f"extern char zq_fast_{r.name}[];  // base/abi/fast_entries.S")
    c.append("}")
    c.append("")
    c.append(f"const EntryRow kEntryTable[kEntryTableRows] = {{")
    for r in rows:
        c.append(f'  {{"{r.name}", {r.routine_symbol(index[r.name])}, 0, 0}},')
    c.append("};")
    c.append("")
    c.append(f"const RoutineInfo kRoutines[kRoutineCount] = {{")
    for r in rts:
        c.append(f'  {{"{r.name}", RetKind::{RET_KIND[r.ret]}, {words(r)}, {"true" if r.ret != "?" else "false"}, {r.routine_symbol(index[r.name])}}},')
    c.append("};")
    c += ["", "}  // namespace zq", ""]

    s = ["/* Generated from loader/entries.list by loader/gen_entries.py. Do not edit. */",
         '#include "base/abi/asm.h"', "        .text"]
    for i, r in enumerate(rts):
        s += [f"        .p2align 4", f"FUNC(zq_entry_stub_{i})   /* {r.name} */",
              f"        mov  $SYM(zq_entry_descs)+{8 * i}, %eax",
              f"        jmp  SYM(zq_common_thunk)", f"END_FUNC(zq_entry_stub_{i})"]
    s += ["        NOTE_GNU_STACK", ""]

    hdr = "\n".join([f"#pragma once", f"namespace zq {{ constexpr int kRoutineCount = {len(rts)}; }}", ""])
    write(os.path.join(outdir, "entry_count.h"), hdr)
    write(os.path.join(outdir, "entry_decls.h"), "\n".join(h))
    write(os.path.join(outdir, "entry_table.cpp"), "\n".join(c))
    write(os.path.join(outdir, "entry_stubs.S"), "\n".join(s))


def write(path, text):
    # Leave unchanged files alone so the build does not recompile everything.
    if os.path.exists(path) and open(path).read() == text:
        return
    with open(path, "w") as f:
        f.write(text)


def report(rows):
    rts = routines(rows)
    impl = [r for r in rows if r.ret != "?"]
    stubs = [r for r in rows if r.ret == "?"]
    print(f"{len(impl)} of {len(rows)} rows implemented ({len(rts)} distinct routines), {len(stubs)} stubs")
    for r in stubs:
        print(f"  stub: {r.name}")


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--report":
        report(parse(sys.argv[2]))
    elif len(sys.argv) == 3:
        os.makedirs(sys.argv[2], exist_ok=True)
        gen(parse(sys.argv[1]), sys.argv[2])
    else:
        sys.exit(__doc__)
