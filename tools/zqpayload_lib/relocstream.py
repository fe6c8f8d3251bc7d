"""The data relocation stream of data2.

16-bit little-endian words over a byte position p in data1, starting at 0:
0x8000|(n-1) skips n bytes (1..4096); 0x4000|(n-1) adds the code base to n
words (1..512) at p, 0x4200|(n-1) the data base, 0x4600|(n-1) is a second
code form; p moves past a run.  Any other word is ignored by the runtime.

Invariants:
- encode() emits exactly the given relocated words: no run covers a word that
  was not asked for, every asked word is covered once, runs never exceed 512
  words nor skips 4096 bytes, adjacent words of one kind share a run.
- encode() refuses overlapping words and words outside data1.
- decode() refuses an odd-length stream and any command that leaves data1,
  naming the word's index and byte offset in data2.
"""

import struct
from dataclasses import dataclass

from .errors import ToolError

CODE = "code"
DATA = "data"
MAX_RUN = 512
MAX_SKIP = 4096


@dataclass
class Command:
    index: int        # word index in data2
    word: int
    op: str           # "skip", "code", "data", "ignored"
    position: int     # p before the command
    count: int        # bytes for skip, words for runs


def encode(relocs, data1_size):
    """relocs: iterable of (data1 offset, CODE|DATA). Returns data2 bytes."""
    items = sorted(relocs)
    words = []
    p = 0
    prev_end = 0
    for off, kind in items:
        if off < prev_end:
            raise ToolError("data1: relocated words overlap at offset 0x%x" % off)
        if off + 4 > data1_size:
            raise ToolError("data1: relocated word at offset 0x%x lies outside data1 "
                            "(0x%x bytes)" % (off, data1_size))
        prev_end = off + 4
    i = 0
    while i < len(items):
        off, kind = items[i]
        gap = off - p
        while gap > 0:
            n = min(gap, MAX_SKIP)
            words.append(0x8000 | (n - 1))
            gap -= n
        p = off
        n = 1
        while (i + n < len(items) and n < MAX_RUN and items[i + n][1] == kind
               and items[i + n][0] == off + 4 * n):
            n += 1
        words.append((0x4000 if kind == CODE else 0x4200) | (n - 1))
        p += 4 * n
        i += n
    return struct.pack("<%dH" % len(words), *words)


def decode(data2, data1_size):
    """Commands of the stream, each checked against data1's size."""
    if len(data2) % 2:
        raise ToolError("data2: odd length %d (the stream is 16-bit words)" % len(data2))
    commands = []
    p = 0
    for index in range(len(data2) // 2):
        (w,) = struct.unpack_from("<H", data2, 2 * index)
        if w & 0xF000 == 0x8000:
            n = (w & 0x0FFF) + 1
            cmd = Command(index, w, "skip", p, n)
            if p + n > data1_size:
                raise ToolError("data2: word %d (offset 0x%x, 0x%04x) skips %d bytes from "
                                "data1+0x%x, past the end of data1 (0x%x bytes)"
                                % (index, 2 * index, w, n, p, data1_size))
            p += n
        elif w & 0xFE00 in (0x4000, 0x4200, 0x4600):
            n = (w & 0x01FF) + 1
            cmd = Command(index, w, DATA if w & 0xFE00 == 0x4200 else CODE, p, n)
            if p + 4 * n > data1_size:
                raise ToolError("data2: word %d (offset 0x%x, 0x%04x) relocates %d words at "
                                "data1+0x%x, past the end of data1 (0x%x bytes)"
                                % (index, 2 * index, w, n, p, data1_size))
            p += 4 * n
        else:
            cmd = Command(index, w, "ignored", p, 0)
        commands.append(cmd)
    return commands


def relocated_words(commands):
    """(data1 offset, kind) of every word the commands relocate."""
    out = []
    for c in commands:
        if c.op in (CODE, DATA):
            out.extend((c.position + 4 * k, c.op) for k in range(c.count))
    return out
