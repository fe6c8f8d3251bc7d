"""The payload: four blocks code1, code2, data1, data2.

On disk either as a folder of code1.dat, code2.dat, data1.dat, data2.dat
(the unbound form) or as one byte string in file order, each block preceded
by its 32-bit little-endian length: L1 code1 L2 code2 L3 data1 L4 data2.

Invariants:
- parse() never reads past the buffer: a length field or a block cut off by
  the end raises ToolError naming the block and the offsets involved.
- serialise(parse(x)) == x for any well-formed payload without trailing bytes.
"""

import os
import struct
from dataclasses import dataclass

from .errors import ToolError

BLOCK_NAMES = ("code1", "code2", "data1", "data2")


@dataclass
class Blocks:
    code1: bytes = b""
    code2: bytes = b""
    data1: bytes = b""
    data2: bytes = b""

    def items(self):
        return [(n, getattr(self, n)) for n in BLOCK_NAMES]

    def serialise(self):
        out = bytearray()
        for _name, block in self.items():
            out += struct.pack("<I", len(block)) + block
        return bytes(out)

    def write_folder(self, folder):
        os.makedirs(folder, exist_ok=True)
        for name, block in self.items():
            with open(os.path.join(folder, name + ".dat"), "wb") as f:
                f.write(block)


def parse(buf, start=0, label="payload"):
    """Blocks of a payload beginning at buf[start]; returns (Blocks, end)."""
    pos = start
    blocks = {}
    for name in BLOCK_NAMES:
        if pos + 4 > len(buf):
            raise ToolError("%s: truncated: the length of %s at file offset 0x%x is cut off "
                            "by the end of the file (0x%x bytes)" % (label, name, pos, len(buf)))
        (n,) = struct.unpack_from("<I", buf, pos)
        if pos + 4 + n > len(buf):
            raise ToolError("%s: truncated: %s at file offset 0x%x claims 0x%x bytes but only "
                            "0x%x remain" % (label, name, pos + 4, n, len(buf) - pos - 4))
        blocks[name] = bytes(buf[pos + 4:pos + 4 + n])
        pos += 4 + n
    return Blocks(**blocks), pos


def read_folder(folder):
    blocks = {}
    for name in BLOCK_NAMES:
        path = os.path.join(folder, name + ".dat")
        try:
            with open(path, "rb") as f:
                blocks[name] = f.read()
        except OSError as e:
            raise ToolError("%s: cannot read: %s" % (path, e.strerror or e))
    return Blocks(**blocks)


def load(path):
    """Blocks from a folder of .dat files or a single payload file."""
    if os.path.isdir(path):
        return read_folder(path)
    try:
        with open(path, "rb") as f:
            buf = f.read()
    except OSError as e:
        raise ToolError("%s: cannot read: %s" % (path, e.strerror or e))
    blocks, end = parse(buf, 0, path)
    if end != len(buf):
        raise ToolError("%s: 0x%x bytes follow data2; not a payload file" % (path, len(buf) - end))
    return blocks
