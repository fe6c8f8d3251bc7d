"""The payload built by zq_add_payload (fixtures/hello.c, hello_eh.S): the
build's flags produce a convertible program whose data1 holds the project
class table, literal records and settings as the runtime reads them, and
whose code1 holds the descriptor and trailer bytes of the assembler macros."""

import os
import struct
import unittest

from zqtest import ToolTest
from zqpayload_lib import linkrec, payload, relocstream

FOLDER = os.environ.get("ZQ_PAYLOAD_DIR")


@unittest.skipUnless(FOLDER and os.path.isdir(FOLDER or ""), "run through ctest after a build")
class CMakePayloadTest(ToolTest):
    def setUp(self):
        super().setUp()
        self.b = payload.read_folder(FOLDER)
        # load the blocks as the runtime would, with bases 0x10000000 / 0x20000000
        self.code_base, self.data_base = 0x10000000, 0x20000000
        data = bytearray(self.b.data1)
        for off, kind in relocstream.relocated_words(
                relocstream.decode(self.b.data2, len(data))):
            (v,) = struct.unpack_from("<I", data, off)
            base = self.code_base if kind == "code" else self.data_base
            struct.pack_into("<I", data, off, v + base)
        self.data = bytes(data)

    def word(self, address):
        return struct.unpack_from("<I", self.data, address - self.data_base)[0]

    def string(self, address):
        count, chars, capacity, length = struct.unpack_from("<4I", self.data, address - self.data_base)
        self.assertEqual((count, capacity), (1, length))
        at = chars - self.data_base
        self.assertEqual(self.data[at], min(length, 255))
        self.assertEqual(self.data[at + 1 + length], 0)
        return self.data[at + 1:at + 1 + length].decode()

    def test_project_class_table(self):
        table = self.word(self.data_base + 4)
        self.assertEqual(self.word(table), 3)
        entries = [self.word(table + 4 + 4 * i) for i in range(3)]
        self.assertEqual([self.word(e) for e in entries], [1, 1, 0])
        self.assertEqual(self.string(self.word(entries[0] + 4)), "Application")
        self.assertEqual(self.string(self.word(entries[1] + 4)), "NilObjectException")
        app = [self.word(entries[2] + 4 * i) for i in range(12)]
        # kind, size, name, super, no initialisers, not interface, 0 interfaces, 0 methods,
        # 1 handler: (name, code, key), 0 menu handlers
        self.assertEqual(app[:2] + app[3:9], [0, 28, 0, 0, 0, 0, 0, 1])
        self.assertEqual(self.string(app[2]), "MyApp")
        self.assertEqual(self.string(app[9]), "Open")
        self.assertTrue(self.code_base <= app[10] < self.code_base + len(self.b.code1))
        objects = table + 16
        self.assertEqual(self.word(objects), 1)
        settings = self.word(objects + 4)
        self.assertEqual([self.word(settings + 4 * i) for i in range(3)], [4, 0, 18])
        stream = self.data[settings - self.data_base + 12:][:18]
        self.assertEqual(stream, bytes(11) + b"\x00\x05Hello")
        self.assertEqual(self.word(self.data_base) - self.code_base,
                         self.symbol("zq_main"))

    def symbol(self, name):
        with open(os.path.join(FOLDER, "hello_payload.map")) as f:
            for line in f:
                parts = line.split()
                if parts[-1] == name and parts[0].startswith(("code1+", "data1+")):
                    return int(parts[0].split("+")[1], 16)
        self.fail("no symbol " + name)

    def test_imports_and_exception_tables(self):
        names = {r.name: linkrec.walk_chain(self.b.code1, r.head)
                 for r in linkrec.decode(self.b.code2) if isinstance(r, linkrec.ImportRecord)}
        self.assertEqual(set(names), {b"RuntimeMsgBox", b"Win32InstallPlugins", b"RuntimeInit",
                                      b"RuntimeNilObject"})
        (site,) = names[b"RuntimeNilObject"]
        code = self.b.code1
        self.assertEqual(code[site + 4:site + 10], bytes([0xEB, 0x04, 0x2F, 1, 0, 0]))
        trailer = code.index(b"\xC9\xC3\x2F", site)
        ops = code[trailer + 3:trailer + 3 + 11]
        self.assertEqual(ops[:4], bytes([5, 0xFF, 0xF8, 4]))
        self.assertEqual(ops[4:6], b"\x00\x01")
        (disp,) = struct.unpack(">i", ops[6:10])
        handler = trailer + 3 + 6 + disp
        self.assertEqual(code[handler:handler + 3], b"\x8D\x65\xF8")   # lea -8(%ebp), %esp
        self.assertEqual(ops[10], 0)

    def test_bound_program_if_runtime_exists(self):
        app = os.path.join(FOLDER, "hello_payload")
        if not os.path.exists(app):
            self.skipTest("no zqruntime target to bind to")
        self.assertIn("bound executable", self.tool_ok("inspect", app))


if __name__ == "__main__":
    unittest.main()
