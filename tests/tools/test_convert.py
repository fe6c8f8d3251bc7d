"""convert: real i386 objects (as --32, gcc -m32 -c) into the four blocks,
checked byte for byte against hand-computed layouts, and the relocations the
payload formats cannot express refused with the place named."""

import os
import struct
import unittest

import zqtest
from zqpayload_lib import linkrec, relocstream

# code1 (hand-assembled):
#   0  55              push %ebp
#   1  89 e5           mov %esp,%ebp
#   3  68 <msg>        push $msg            -> relocation record, field = data1 offset 8
#   8  e8 <chain>      call RuntimeMsgBox   -> chain head 9, field = 0x13
#   d  e8 07 00 00 00  call helper          -> resolved: 0x19 - 0x12
#  12  e8 <chain>      call RuntimeMsgBox   -> chain end, field = 0
#  17  c9 c3           leave; ret
#  19  c3              helper: ret
FIXTURE = """
        .text
        .globl zq_main
zq_main:
        push %ebp
        mov %esp, %ebp
        push $msg
        call RuntimeMsgBox
        call helper
        call RuntimeMsgBox
        leave
        ret
helper: ret
        .data
        .balign 4
msg:    .long 7
table:  .long zq_main, msg, helper
"""

EXPECTED_CODE1 = bytes.fromhex("55 89e5 6808000000 e813000000 e807000000 e800000000 c9c3 c3")
EXPECTED_CODE2 = (bytes([1, 0x09, 0, 0, 0, 13]) + b"RuntimeMsgBox" + bytes([2, 0x03 + 1, 0, 0, 0]))
EXPECTED_DATA1 = struct.pack("<6I", 0, 0, 7, 0, 8, 0x19)


def words(data2):
    return list(struct.unpack("<%dH" % (len(data2) // 2), data2))


class ConvertLayoutTest(zqtest.ToolTest):
    def test_fixture_byte_for_byte(self):
        out, b = self.convert(self.assemble(FIXTURE))
        self.assertEqual(b["code1"], EXPECTED_CODE1)
        self.assertEqual(b["code2"], EXPECTED_CODE2)
        self.assertEqual(b["data1"], EXPECTED_DATA1)
        self.assertEqual(words(b["data2"]), [0x4000, 0x8007, 0x4000, 0x4200, 0x4000])

    def test_class_table_word_and_payload_file(self):
        obj = self.assemble(FIXTURE)
        pay = self.path("p.payload")
        out, b = self.convert(obj, args=("--class-table", "table", "--payload", pay))
        self.assertEqual(b["data1"][4:8], struct.pack("<I", 0x0C))
        self.assertEqual(words(b["data2"]), [0x4000, 0x4200, 0x8003, 0x4000, 0x4200, 0x4000])
        with open(pay, "rb") as f:
            raw = f.read()
        expected = b"".join(struct.pack("<I", len(b[n])) + b[n]
                            for n in ("code1", "code2", "data1", "data2"))
        self.assertEqual(raw, expected)

    def test_import_name_mapping(self):
        obj = self.assemble(FIXTURE.replace("RuntimeMsgBox", "lib_f").replace(
            "call helper", "call plugin_go"))
        names = self.write(self.path("names.txt"), b"# imports\nplugin_go = !MWidget!Go\n\n")
        out, b = self.convert(obj, args=("--import", "lib_f=!Xlibfoo.so!f", "--imports", names))
        recs = linkrec.decode(b["code2"])
        self.assertEqual([(r.name, r.head) for r in recs if isinstance(r, linkrec.ImportRecord)],
                         [(b"!Xlibfoo.so!f", 0x09), (b"!MWidget!Go", 0x0E)])

    def test_unused_mapping_is_warned(self):
        obj = self.assemble(FIXTURE)
        proc = self.run_tool("convert", obj, "-o", self.path("o"), "--import", "RuntimeMsgBox=X",
                             "--import", "helper=Y", "--import", "nothere=Z")
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assertIn("--import helper: no call of an undefined symbol 'helper'", proc.stderr)
        self.assertIn("--import nothere: no call", proc.stderr)
        self.assertNotIn("--import RuntimeMsgBox", proc.stderr)

    def test_long_runs_and_skips_from_objects(self):
        obj = self.assemble(FIXTURE + "        .rept 600\n        .long msg\n        .endr\n"
                                      "        .skip 10000\n        .long helper\n")
        out, b = self.convert(obj)
        # data1: header 8, msg 4, table 12 (ends at 0x18), 600 data words, 10000 zeros, 1 code word
        self.assertEqual(words(b["data2"]), [0x4000, 0x8007, 0x4000, 0x4200, 0x4000,
                                             0x43FF, 0x4257, 0x8FFF, 0x8FFF, 0x870F, 0x4000])
        self.assertEqual(len(b["data1"]), 0x18 + 2400 + 10000 + 4)

    def test_chain_of_three_sites(self):
        obj = self.assemble("""
            .text
            .globl zq_main
        zq_main:
            call RuntimeTicks
            nop
            call RuntimeBeep
            call RuntimeTicks
            jmp RuntimeTicks
        """)
        out, b = self.convert(obj)
        ticks = [r for r in linkrec.decode(b["code2"]) if r.name == b"RuntimeTicks"][0]
        self.assertEqual(linkrec.walk_chain(b["code1"], ticks.head), [0x1, 0xC, 0x11])
        self.assertEqual(b["code1"][0x11 - 1], 0xE9)
        report = self.tool_ok("inspect", out)
        self.assertIn("RuntimeTicks", report)
        self.assertRegex(report, r"RuntimeTicks\s+3 sites")
        self.assertIn("sites: 0x1 (call), 0xc (call), 0x11 (jmp)", report)

    def test_literal_string_records(self):
        obj = self.assemble('.include "zq_asm.inc"\n'
                            '        .text\n        .globl zq_main\nzq_main: ret\n'
                            '        ZQ_LITERAL short, "Hi"\n'
                            '        ZQ_LITERAL long, "%s"\n' % ("x" * 300))
        out, b = self.convert(obj)
        d = b["data1"]
        # "Hi": 02 'H' 'i' 00 at 8, record at 12 = {1, 8, 2, 2}
        self.assertEqual(d[8:12], b"\x02Hi\x00")
        self.assertEqual(d[12:28], struct.pack("<4I", 1, 8, 2, 2))
        # 300 bytes: length byte 255, text, NUL, 0-3 zero bytes, record 4-aligned
        self.assertEqual(d[28], 255)
        self.assertEqual(d[29:329], b"x" * 300)
        self.assertEqual(d[329:332], b"\0\0\0")
        self.assertEqual(d[332:348], struct.pack("<4I", 1, 28, 300, 300))
        relocated = relocstream.relocated_words(relocstream.decode(b["data2"], len(d)))
        self.assertEqual(relocated, [(0, "code"), (16, "data"), (336, "data")])

    def test_c_literals_match_the_assembler_macro(self):
        c_obj = self.compile_c('#include "zq_payload.h"\n'
                               'ZQ_LITERAL(hi, "Hi");\n'
                               'ZQ_LITERAL(big, "%s");\n'
                               'void zq_main(void) { RuntimeMsgBox(ZQ_STR(hi)); }\n' % ("y" * 300))
        out, b = self.convert(c_obj, args=("--map", self.path("map")))
        with open(self.path("map")) as f:
            syms = dict(reversed(line.split()) for line in f if line.startswith("data1"))
        for name, text in (("hi_zqlit", b"Hi"), ("big_zqlit", b"y" * 300)):
            at = int(syms[name].split("+")[1], 16)
            n = len(text)
            rec = (at + n + 2 + 3) // 4 * 4
            self.assertEqual(b["data1"][at], min(n, 255))
            self.assertEqual(b["data1"][at + 1:at + 2 + n], text + b"\0")
            self.assertEqual(b["data1"][rec:rec + 16], struct.pack("<4I", 1, at, n, n))
        self.assertEqual(b["code2"][5:], b"\x0dRuntimeMsgBox" + bytes([2]) + b["code2"][-4:])

    def test_project_object_entries(self):
        obj = self.compile_c(r"""
            #include "zq_payload.h"
            static unsigned char source_bytes[] = {1, 2, 3};
            zq_word app_slot;
            zq_word movie[] = { ZQ_OBJ_MOVIE(4) };
            zq_word instance[] = { ZQ_OBJ_INSTANCE(2, &app_slot) };
            zq_word cursor[] = { ZQ_OBJ_CURSOR(3) };
            zq_word db[] = { ZQ_OBJ_DATABASE("ZQDB", source_bytes, 3) };
            ZQ_OBJ_MENU_BAR(menus, "\x01\x02\x03");
            ZQ_OBJ_PICTURE(picture, 5, "BM");
            ZQ_OBJ_SETTINGS(settings, 1, 13, 1, "Frame");
            zq_word table[] = { ZQ_LIST(), ZQ_LIST(ZQ_W(movie), ZQ_W(&menus), 0) };
            int zq_main(void) { return (int)source_bytes[0]; }
        """)
        out, b = self.convert(obj, args=("--class-table", "table", "--map", self.path("map")))
        with open(self.path("map")) as f:
            at = {name: int(off.split("+")[1], 16) for off, name in (l.split() for l in f)
                  if off.startswith("data1+")}
        d = b["data1"]

        def words(name, n):
            return list(struct.unpack_from("<%dI" % n, d, at[name]))
        self.assertEqual(words("table", 5), [0, 3, at["movie"], at["menus"], 0])
        self.assertEqual(words("movie", 2), [3, 4])
        self.assertEqual(words("instance", 3), [5, 2, at["app_slot"]])
        self.assertEqual(words("cursor", 2), [9, 3])
        kind_text = words("db", 5)[2]
        self.assertEqual(words("db", 5), [10, 4, kind_text, at["source_bytes"], 3])
        self.assertEqual(d[kind_text:kind_text + 5], b"ZQDB\0")
        self.assertEqual(d[at["menus"]:at["menus"] + 11], struct.pack("<2I", 2, 3) + b"\1\2\3")
        self.assertEqual(d[at["picture"]:at["picture"] + 10], struct.pack("<2I", 1, 5) + b"BM")
        self.assertEqual(d[at["settings"]:at["settings"] + 12 + 18],
                         struct.pack("<3I", 4, 0, 18) + b"\1\0\0\0\0\0\0\0\x0d\0\0\1\x05Frame")

    def test_repeated_comdat_group_is_kept_once(self):
        unit = """
            .section .text.helper,"axG",@progbits,helper,comdat
            .globl helper
        helper: mov $%d, %%eax
            ret
            .text
            .globl %s
        %s: call helper
            ret
        """
        first = self.assemble(unit % (1, "zq_main", "zq_main"))
        second = self.assemble(unit % (2, "other", "other"))
        out, b = self.convert(first, second)
        code = b["code1"]
        self.assertEqual(code.count(b"\xB8"), 1)       # one mov $n, %eax: the first copy
        self.assertIn(b"\xB8\x01\x00\x00\x00\xC3", code)
        self.assertEqual(b["code2"], b"")               # both calls resolved to it

    def test_bss_common_multiple_objects_and_dropped_sections(self):
        main = self.compile_c("""
            extern int counter;
            int helper(int);
            int zeros[5];
            int zq_main(void) { zeros[1] = 2; return helper(counter); }
        """, flags=[f for f in zqtest.PAYLOAD_CFLAGS if f != "-fno-asynchronous-unwind-tables"])
        other = self.assemble("""
            .text
            .globl helper
            .balign 16
        helper: mov 4(%esp), %eax
            ret
            .comm counter, 4, 4
            .section .comment
            .ascii "dropped"
        """)
        out, b = self.convert(main, other, args=("--map", self.path("map")))
        self.assertEqual(b["code2"][:1], b"\x02")     # no imports: helper resolved
        self.assertNotIn(b"dropped", b["data1"] + b["code1"])
        with open(self.path("map")) as f:
            syms = {name: (kind, int(off, 16)) for kind, off, name in
                    (line.replace("+", " ").split() for line in f if line[:5] in ("code1", "data1"))}
        self.assertEqual(syms["helper"][0], "code1")
        self.assertEqual(syms["helper"][1] % 16, 0)
        # zeros (.bss, 20 bytes) and counter (common, 4) are explicit zero bytes in data1
        for name, size in (("zeros", 20), ("counter", 4)):
            kind, off = syms[name]
            self.assertEqual(kind, "data1")
            self.assertLessEqual(off + size, len(b["data1"]))
        self.assertEqual(b["data1"][syms["zeros"][1]:], bytes(len(b["data1"]) - syms["zeros"][1]))


ERROR_CASES = [
    ("code address in code", ".text\nzq_main: push $zq_main\nret\n",
     ["R_386_32 from code to code symbol 'zq_main'", "section .text offset 0x1"]),
    ("PC-relative in data", ".text\nzq_main: ret\n.data\n.long zq_main - .\n",
     ["section .data offset 0x0", "R_386_PC32 in data to 'zq_main'"]),
    ("GOT-relative", ".text\nzq_main: movl foo@GOT(%ebx), %eax\nret\n",
     ["section .text offset 0x2", "'foo'", "cannot be expressed"]),
    ("16-bit", ".text\nzq_main: ret\n.data\n.word thing\nthing: .long 0\n",
     ["R_386_16", "section .data offset 0x0"]),
    ("undefined symbol in data", ".text\nzq_main: ret\n.data\n.long RuntimeInit\n",
     ["section .data offset 0x0", "undefined symbol 'RuntimeInit' is referenced by address"]),
    ("undefined symbol by address in code", ".text\nzq_main: push $RuntimeInit\nret\n",
     ["section .text offset 0x1", "'RuntimeInit'"]),
    ("undefined symbol at a conditional jump", ".text\nzq_main: jne RuntimeInit\nret\n",
     ["section .text offset 0x2", "'RuntimeInit' is not the operand of a call or jmp"]),
    ("call with an offset", ".text\nzq_main: call RuntimeInit+4\nret\n",
     ["section .text offset 0x1", "'RuntimeInit' with offset 4"]),
    ("PC-relative from code to data", ".text\nzq_main: call thing\nret\n.data\nthing: .long 0\n",
     ["section .text offset 0x1", "data symbol 'thing'"]),
    ("overlapping relocations",
     ".text\nzq_main: ret\n.data\nthing: .long 0, 0\n.reloc 0, R_386_32, thing\n"
     ".reloc 2, R_386_32, thing\n",
     ["overlapping relocations in data1", "offset 0x0", "offset 0x2"]),
    ("thread-local data", ".text\nzq_main: ret\n.section .tbss,\"awT\",@nobits\n.long 0\n",
     ["section .tbss", "thread-local"]),
    ("missing entry", ".text\nmain: ret\n", ["entry symbol 'zq_main' is not defined"]),
    ("entry in data", ".text\nf: ret\n.data\nzq_main: .long 0\n",
     ["entry symbol 'zq_main' is not in an executable section"]),
]


class ConvertErrorTest(zqtest.ToolTest):
    def test_inexpressible_input_is_refused(self):
        for label, source, fragments in ERROR_CASES:
            with self.subTest(label):
                obj = self.assemble(source)
                message = self.tool_error("convert", obj, "-o", self.path("out"))
                for fragment in fragments:
                    self.assertIn(fragment, message)
                if any("offset" in f for f in fragments):
                    self.assertIn(os.path.basename(obj), message)

    def test_option_errors(self):
        obj = self.assemble(".text\nzq_main: call ext\nret\n.data\nt: .long 0\n")
        cases = [
            (("--import", "ext=" + "n" * 256), "import name of 256 bytes is longer than 255"),
            (("--import", "ext"), "expected SYMBOL=NAME"),
            (("--class-table", "zq_main"), "class table symbol 'zq_main' is not in a data section"),
            (("--class-table", "nothere"), "class table symbol 'nothere' is not defined"),
            (("--imports", self.path("none.txt")), "none.txt: cannot read"),
        ]
        for args, fragment in cases:
            with self.subTest(args=args):
                self.assertIn(fragment, self.tool_error("convert", obj, "-o", self.path("o"), *args))
        dup = self.assemble(".text\n.globl zq_main\nzq_main: ret\n")
        self.assertIn("defined in both", self.tool_error("convert", dup, dup, "-o", self.path("o")))
        self.assertIn("not an i386 relocatable object",
                      self.tool_error("convert", self.compile_c("int x;", flags=["-m64"]),
                                      "-o", self.path("o")))


if __name__ == "__main__":
    unittest.main()
