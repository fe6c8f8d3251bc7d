#!/usr/bin/env python3
"""Generate the built-in modules' export tables from platform/exports.list.

Outputs (into the given directory):
  platform_exports.cpp  one sorted export table per module, the module list,
                        and a compile-time check of each row's argument words
                        against the implementing function's declaration
  gen_exports.py --missing exports.list HEADER_DIR
                        lists the WINAPI functions the layer's headers declare
                        that no row exports yet (to add after new ones land)

  platform_exports.S    one stub per routine (data exports are the variable's address): a plain frame, the stack aligned
                        to 16 for the C function, the argument words copied,
                        the call, and the return the convention asks for
                        (ret $n for stdcall, ret for cdecl and varargs)
"""
import os
import sys

MODULES = ["kernel32", "user32", "gdi32", "comctl32", "comdlg32", "shell32", "advapi32",
           "winmm", "wsock32", "ole32", "riched32", "msvcrt"]
CONVENTIONS = ("stdcall", "cdecl", "varargs", "data")


class Row:
    def __init__(self, dll, name, symbol, conv, words, line):
        self.dll, self.name, self.symbol, self.conv, self.words, self.line = dll, name, symbol, conv, words, line

    @property
    def stub(self):
        """What the table points at: the stub, or for data the variable itself."""
        return self.symbol if self.conv == "data" else f"zq_export_{self.dll}_{self.name}"

    @property
    def declared_here(self):
        """Declared in this layer's headers (the C library's own are not checked)."""
        return self.conv != "data" and (self.conv == "stdcall" or self.symbol.startswith("msvcrt_"))


def parse(path):
    rows, seen = [], set()
    for no, raw in enumerate(open(path), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        parts = line.split()
        if len(parts) != 5:
            sys.exit(f"{path}:{no}: expected 'dll export symbol convention words'")
        dll, name, symbol, conv, words = parts
        if dll not in MODULES:
            sys.exit(f"{path}:{no}: unknown module {dll}")
        if conv not in CONVENTIONS:
            sys.exit(f"{path}:{no}: unknown convention {conv}")
        if not words.isdigit() or int(words) > 64:
            sys.exit(f"{path}:{no}: bad word count {words}")
        if (dll, name) in seen:
            sys.exit(f"{path}:{no}: {dll}!{name} listed twice")
        seen.add((dll, name))
        rows.append(Row(dll, name, name if symbol == "-" else symbol, conv, int(words), no))
    return rows


def stub_asm(r):
    n = r.words + (1 if r.conv == "varargs" else 0)  # varargs: the va_list word
    out = ["        .p2align 4", f"        .globl {r.stub}", f"        .type {r.stub}, @function",
           f"{r.stub}:   /* {r.dll}!{r.name} */",
           "        push %ebp", "        mov  %esp, %ebp"]
    if n:
        out.append(f"        sub  ${4 * n}, %esp")
    out.append("        and  $-16, %esp")
    for i in range(r.words):
        out += [f"        mov  {8 + 4 * i}(%ebp), %eax", f"        mov  %eax, {4 * i}(%esp)"]
    if r.conv == "varargs":
        out += [f"        lea  {8 + 4 * r.words}(%ebp), %eax", f"        mov  %eax, {4 * r.words}(%esp)"]
    out += [f"        call {r.symbol}", "        leave",
            f"        ret  ${4 * r.words}" if r.conv == "stdcall" and r.words else "        ret",
            f"        .size {r.stub}, .-{r.stub}"]
    return out


def gen(rows, outdir):
    s = ["/* Generated from platform/exports.list by platform/gen_exports.py. Do not edit. */",
         "        .text"]
    for r in rows:
        if r.conv != "data":
            s += stub_asm(r)
    s += ['        .section .note.GNU-stack, "", @progbits', ""]

    c = ["// Generated from platform/exports.list by platform/gen_exports.py. Do not edit.",
         '#include "platform/win32.h"', '#include "platform/msvcrt/msvcrt.h"',
         '#include "platform/kernel32/builtin_modules.h"', "",
         "namespace {",
         "template <typename T> constexpr unsigned words_of() { return (sizeof(T) + 3) / 4; }",
         "template <typename R, typename... A> constexpr unsigned arg_words(R (*)(A...)) {",
         "  static_assert(!__is_class(R), \"a structure result changes the convention\");",
         "  return (0u + ... + words_of<A>());",
         "}",
         "}  // namespace", ""]
    for r in rows:
        if r.declared_here:
            extra = 1 if r.conv == "varargs" else 0
            c.append(f"static_assert(arg_words(&::{r.symbol}) == {r.words + extra}, "
                     f"\"exports.list line {r.line}: {r.dll}!{r.name} argument words\");")
    c += ["", 'extern "C" {'] + [f"extern char {r.stub}[];" for r in rows if r.conv != "data"] + ["}", "",
          "namespace platform {", "namespace {"]
    present = []
    for dll in MODULES:
        mine = sorted((r for r in rows if r.dll == dll), key=lambda r: r.name.encode())
        if not mine:
            continue
        present.append((dll, len(mine)))
        c.append(f"const BuiltinExport k_{dll}[] = {{")
        c += [f'  {{"{r.name}", reinterpret_cast<FARPROC>({r.stub})}},' for r in mine]
        c.append("};")
    c += ["}  // namespace", "",
          f"const BuiltinModule kBuiltinModules[kBuiltinModuleCount] = {{"]
    for dll in MODULES:
        entry = next((p for p in present if p[0] == dll), None)
        if entry:
            c.append(f'  {{"{dll}", k_{dll}, {entry[1]}}},')
        else:
            c.append(f'  {{"{dll}", nullptr, 0}},')
    c += ["};", "", "}  // namespace platform", ""]

    h = ["// Generated by platform/gen_exports.py. Do not edit.", "#pragma once",
         f"namespace platform {{ constexpr unsigned kBuiltinModuleCount = {len(MODULES)}; }}", ""]
    write(os.path.join(outdir, "platform_exports_count.h"), "\n".join(h))
    write(os.path.join(outdir, "platform_exports.cpp"), "\n".join(c))
    write(os.path.join(outdir, "platform_exports.S"), "\n".join(s))


def write(path, text):
    if os.path.exists(path) and open(path).read() == text:
        return
    with open(path, "w") as f:
        f.write(text)


def missing(rows, header_dir):
    import re
    listed = {r.symbol for r in rows}
    for name in sorted(os.listdir(header_dir)):
        if not name.endswith(".h"):
            continue
        text = open(os.path.join(header_dir, name)).read()
        for m in re.finditer(r"\bWINAPI\s+(\w+)\s*\(([^)]*)\)", text):
            fn, params = m.group(1), m.group(2).strip()
            if fn in listed or fn == "WinMain":
                continue
            words = 0 if params in ("", "void") else params.count(",") + 1
            print(f"{name}: {fn} ({words} parameters)")


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--missing":
        missing(parse(sys.argv[2]), sys.argv[3])
        sys.exit(0)
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    os.makedirs(sys.argv[2], exist_ok=True)
    gen(parse(sys.argv[1]), sys.argv[2])
