"""inspect: the readable report of a payload and its precise errors for
malformed payloads (never a traceback, always exit status 1)."""

import os
import struct
import unittest

import zqtest
from test_convert import FIXTURE


class InspectTest(zqtest.ToolTest):
    def setUp(self):
        super().setUp()
        self.good, self.b = self.convert(self.assemble(FIXTURE), args=("--class-table", "table"))

    def variant(self, **changes):
        folder = self.fresh(".bad")
        os.makedirs(folder)
        for name, block in self.b.items():
            self.write(os.path.join(folder, name + ".dat"), changes.get(name, block))
        return folder

    def test_report(self):
        report = self.tool_ok("inspect", self.good)
        for line in [
            "  code1       26 bytes (0x1a)",
            "  code2       24 bytes (0x18)",
            "imports: 1",
            "      sites: 0x9 (call), 0x13 (call)",
            "relocation records: 1",
            "  code1+0x4 -> data1+0x8",
            "data relocation stream: 6 words",
            "  [  1] 0x4200  data run of 1 word at data1+0x4",
            "  [  2] 0x8003  skip 4 bytes: data1+0x8 -> 0xc",
            "data1 word 0 (entry routine): 0x0 = code1+0x0",
            "data1 word 1 (project class table): data1+0xc",
        ]:
            self.assertIn(line + "\n", report)
        self.assertRegex(report, r"RuntimeMsgBox +2 sites +runtime routine")

    def test_payload_file_and_notes(self):
        pay = self.write(self.path("p"), b"".join(
            struct.pack("<I", len(self.b[n])) + self.b[n] for n in ("code1", "code2", "data1", "data2")))
        self.assertIn("payload file", self.tool_ok("inspect", pay))
        folder = self.variant()
        self.write(os.path.join(folder, "data3.dat"), struct.pack(">3I", 2, 0, 1) + b"ab")
        self.assertIn("resource section at data3.dat offset 0x0: 2 items\n  item 1 at file offset "
                      "0xc\n  item 2 at file offset 0xd\n", self.tool_ok("inspect", folder))
        report = self.tool_ok("inspect", self.variant(code2=self.b["code2"] + b"\x09",
                                                      data2=self.b["data2"] + b"\x34\x12"))
        self.assertIn("note: code2+0x18: byte 0x09 is no record kind; the runtime skips it", report)
        self.assertIn("0x1234  ignored (no command) at data1+0x18", report)

    def test_import_names_checked_against_the_entry_list(self):
        table = self.write(self.path("entries.list"),
                           b"# rows\nRuntimeMsgBox   void str\nRuntimeBeep   ?\n")
        obj = self.assemble(".text\nzq_main: call runtimemsgbox\ncall RuntimeBeep\n"
                            "call NoSuchRoutine\ncall lib\nret\n")
        out = self.path("out")
        proc = self.run_tool("convert", obj, "-o", out, "--entries", table, "--import", "lib=!Xl!f")
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assertEqual(proc.stderr.splitlines(), [
            "zqpayload: warning: import 'RuntimeBeep': its routine is not implemented yet "
            "(the row's stub ends the program)",
            "zqpayload: warning: import 'NoSuchRoutine': no runtime entry row carries this name"])
        report = self.tool_ok("inspect", out, "--entries", table)
        self.assertEqual(report.count("      note: "), 2)
        self.assertIn("      note: no runtime entry row carries this name\n", report)

    def test_malformed_payloads(self):
        code1 = self.b["code1"]
        loop = bytearray(code1)
        struct.pack_into("<I", loop, 0x13, 0x09)
        away = bytearray(code1)
        struct.pack_into("<I", away, 0x13, 0x100)
        pay = b"".join(struct.pack("<I", len(self.b[n])) + self.b[n]
                       for n in ("code1", "code2", "data1", "data2"))
        cases = [
            ("truncated payload file", self.write(self.path("cut"), pay[:-3]),
             "data2 at file offset 0x%x claims 0xc bytes but only 0x9 remain" % (len(pay) - 12)),
            ("chain leaves code1", self.variant(code1=bytes(away)),
             "import 'RuntimeMsgBox': field at code1+0x13 points at code1+0x100, outside code1"),
            ("chain loops", self.variant(code1=bytes(loop)),
             "import 'RuntimeMsgBox': loops back to code1+0x9 after 2 sites"),
            ("two chains share a site",
             self.variant(code2=self.b["code2"] + b"\x01\x13\0\0\0\x03Dup"),
             "import 'Dup': the site at code1+0x13 is also in the chain of 'RuntimeMsgBox'"),
            ("relocation outside code1", self.variant(code2=self.b["code2"] + b"\x02\x17\0\0\0"),
             "relocation record names code1+0x17, outside code1 (0x1a bytes)"),
            ("relocation inside a call site", self.variant(code2=self.b["code2"] + b"\x02\x0b\0\0\0"),
             "relocation record at code1+0xb overlaps a call site"),
            ("truncated link record", self.variant(code2=self.b["code2"][:-1]),
             "code2: relocation record at offset 0x13 is truncated"),
            ("odd-length stream", self.variant(data2=self.b["data2"] + b"\0"),
             "data2: odd length 13"),
            ("run leaves data1", self.variant(data2=self.b["data2"] + b"\x00\x42"),
             "data2: word 6 (offset 0xc, 0x4200) relocates 1 words at data1+0x18, past the end"),
            ("skip leaves data1", self.variant(data2=b"\x00\x40\x20\x80"),
             "skips 33 bytes from data1+0x4, past the end of data1 (0x18 bytes)"),
            ("no entry word", self.variant(data1=b"\0\0", data2=b""),
             "data1: 2 bytes; it must hold at least the entry routine's word"),
            ("missing block file", self.variant(), "cannot read"),
        ]
        os.unlink(os.path.join(cases[-1][1], "data2.dat"))
        for label, path, message in cases:
            with self.subTest(label):
                self.assertIn(message, self.tool_error("inspect", path))


if __name__ == "__main__":
    unittest.main()
