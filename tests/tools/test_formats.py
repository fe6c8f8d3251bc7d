"""Byte layouts of the payload formats, encoded and decoded without objects:
link records, call chains, the data relocation stream, the payload file and
the resource section."""

import struct
import unittest

import zqtest  # noqa: F401  (puts the tool on the import path)
from zqpayload_lib import linkrec, payload, relocstream, resources
from zqpayload_lib.errors import ToolError


def words(data2):
    return list(struct.unpack("<%dH" % (len(data2) // 2), data2))


class LinkRecordTest(unittest.TestCase):
    def test_import_record_example(self):
        example = bytes([0x01, 0x3F, 0x22, 0x00, 0x00, 0x0B]) + b"RuntimeInit"
        self.assertEqual(linkrec.encode_import("RuntimeInit", 0x223F), example)
        (rec,) = linkrec.decode(example)
        self.assertEqual((rec.head, rec.name), (0x223F, b"RuntimeInit"))

    def test_relocation_record_and_unknown_bytes(self):
        code2 = b"\x07" + linkrec.encode_reloc(0x1234) + b"\x00"
        recs = linkrec.decode(code2)
        self.assertEqual(recs[0], linkrec.UnknownByte(0, 7))
        self.assertEqual(recs[1], linkrec.RelocRecord(1, 0x1234))
        self.assertEqual(recs[2], linkrec.UnknownByte(6, 0))

    def test_name_lengths(self):
        self.assertEqual(len(linkrec.encode_import("a" * 255, 1)), 6 + 255)
        with self.assertRaisesRegex(ToolError, "256 bytes"):
            linkrec.encode_import("a" * 256, 1)

    def test_truncated_records(self):
        cases = [
            (b"\x01\x05\x00\x00", "import record at offset 0x0 is truncated"),
            (b"\x02\x00\x00\x00\x00\x01\x00\x00", "import record at offset 0x5 is truncated"),
            (linkrec.encode_import("Abc", 5)[:-1], "name of 3 bytes, 2 left"),
            (b"\x00\x02\x01\x00", "relocation record at offset 0x1 is truncated"),
        ]
        for code2, message in cases:
            with self.subTest(code2=code2):
                with self.assertRaisesRegex(ToolError, message):
                    linkrec.decode(code2)

    def test_chain_of_three_sites_round_trip(self):
        code1 = bytearray(b"\x90" * 32)
        sites = [0x15, 0x01, 0x0B]
        head, values = linkrec.chain_fields(sites)
        self.assertEqual(head, 0x01)
        self.assertEqual(values, {0x01: 0x0B, 0x0B: 0x15, 0x15: 0})
        for off, v in values.items():
            code1[off - 1] = 0xE8
            struct.pack_into("<I", code1, off, v)
        self.assertEqual(linkrec.walk_chain(bytes(code1), head), [0x01, 0x0B, 0x15])
        self.assertEqual(linkrec.walk_chain(bytes(code1), 0), [])

    def test_bad_chains(self):
        code1 = bytearray(16)
        struct.pack_into("<I", code1, 1, 9)
        struct.pack_into("<I", code1, 9, 1)          # 1 -> 9 -> 1
        with self.assertRaisesRegex(ToolError, "loops back to code1\\+0x1 after 2 sites"):
            linkrec.walk_chain(bytes(code1), 1)
        struct.pack_into("<I", code1, 9, 13)         # 13 + 4 > 16
        with self.assertRaisesRegex(ToolError, "field at code1\\+0x9 points at code1\\+0xd, outside"):
            linkrec.walk_chain(bytes(code1), 1)
        with self.assertRaisesRegex(ToolError, "head points at code1\\+0x40"):
            linkrec.walk_chain(bytes(code1), 0x40)

    def test_name_forms(self):
        cases = [
            (b"RuntimeInit", "runtime routine"),
            (b"!Xlibfoo.so!bar", "library 'libfoo.so', routine 'bar'"),
            (b"!Xbar", "library '', routine 'bar'"),
            (b"!MWidget!Go(x as integer)", "kind M: class 'Widget', member 'Go(x as integer)'"),
            (b"!GCount", "kind G: global member 'Count'"),
        ]
        for name, form in cases:
            with self.subTest(name=name):
                self.assertIn(form, linkrec.name_form(name))


class RelocationStreamTest(unittest.TestCase):
    def test_example_stream(self):
        data2 = struct.pack("<3H", 0x4000, 0x4200, 0x800B)
        cmds = relocstream.decode(data2, 20)
        self.assertEqual([(c.op, c.position, c.count) for c in cmds],
                         [("code", 0, 1), ("data", 4, 1), ("skip", 8, 12)])
        self.assertEqual(relocstream.encode([(0, "code"), (4, "data")], 20),
                         data2[:4])

    def test_encoding_table(self):
        cases = [
            ("empty", [], 8, []),
            ("adjacent words of one kind share a run",
             [(0, "code"), (4, "code"), (8, "data"), (12, "data")], 16, [0x4001, 0x4201]),
            ("gaps are skips; unaligned words are fine",
             [(0, "code"), (7, "data")], 16, [0x4000, 0x8002, 0x4200]),
            ("600 words split at 512",
             [(4 * i, "data") for i in range(600)], 2400, [0x43FF, 0x4257]),
            ("10000-byte gap split at 4096",
             [(0, "code"), (10004, "data")], 10008, [0x4000, 0x8FFF, 0x8FFF, 0x870F, 0x4200]),
            ("exactly 4096 bytes and 512 words",
             [(4096 + 4 * i, "code") for i in range(512)], 6144, [0x8FFF, 0x41FF]),
        ]
        for label, relocs, size, expected in cases:
            with self.subTest(label):
                data2 = relocstream.encode(relocs, size)
                self.assertEqual(words(data2), expected)
                decoded = relocstream.relocated_words(relocstream.decode(data2, size))
                self.assertEqual(sorted(decoded), sorted(relocs))

    def test_encode_refuses(self):
        with self.assertRaisesRegex(ToolError, "overlap at offset 0x2"):
            relocstream.encode([(0, "data"), (2, "data")], 8)
        with self.assertRaisesRegex(ToolError, "offset 0x6 lies outside data1"):
            relocstream.encode([(6, "data")], 8)

    def test_decode_checks(self):
        self.assertEqual(relocstream.decode(b"", 0), [])
        with self.assertRaisesRegex(ToolError, "odd length 3"):
            relocstream.decode(b"\x00\x40\x00", 8)
        with self.assertRaisesRegex(ToolError, "word 1 .offset 0x2, 0x4201. relocates 2 words at "
                                               "data1\\+0x4, past the end of data1 .0x8 bytes."):
            relocstream.decode(struct.pack("<2H", 0x4000, 0x4201), 8)
        with self.assertRaisesRegex(ToolError, "word 0 .* skips 9 bytes"):
            relocstream.decode(struct.pack("<H", 0x8008), 8)
        cmds = relocstream.decode(struct.pack("<3H", 0x1234, 0x4600, 0x8003), 8)
        self.assertEqual([(c.op, c.position) for c in cmds],
                         [("ignored", 0), ("code", 0), ("skip", 4)])


class PayloadFileTest(unittest.TestCase):
    def test_file_order_and_round_trip(self):
        blocks = payload.Blocks(b"\xC3", b"", b"\x00" * 8, b"\x00\x40")
        raw = blocks.serialise()
        self.assertEqual(raw, struct.pack("<I", 1) + b"\xC3" + struct.pack("<I", 0)
                         + struct.pack("<I", 8) + b"\x00" * 8 + struct.pack("<I", 2) + b"\x00\x40")
        parsed, end = payload.parse(raw)
        self.assertEqual((parsed, end), (blocks, len(raw)))

    def test_truncation(self):
        raw = payload.Blocks(b"\xC3" * 4, b"", b"\x00" * 8, b"").serialise()
        with self.assertRaisesRegex(ToolError, "data1 at file offset 0x10 claims 0x8 bytes but "
                                               "only 0x7 remain"):
            payload.parse(raw[:-5])
        with self.assertRaisesRegex(ToolError, "the length of data2 at file offset 0x18 is cut off"):
            payload.parse(raw[:-2])


class ResourceSectionTest(unittest.TestCase):
    def test_layout(self):
        section = resources.build([b"abc", b"", b"defg"])
        self.assertEqual(section, struct.pack(">4I", 3, 0, 3, 3) + b"abcdefg")
        self.assertEqual(resources.decode(section, 0, "x"), [16, 19, 19])
        self.assertEqual(resources.build([]), b"\0\0\0\0")

    def test_decode_bounds(self):
        with self.assertRaisesRegex(ToolError, "claims 5 items"):
            resources.decode(struct.pack(">I", 5), 0, "x")
        with self.assertRaisesRegex(ToolError, "item 1 starts at 0x19"):
            resources.decode(struct.pack(">II", 1, 17), 0, "x")


if __name__ == "__main__":
    unittest.main()
