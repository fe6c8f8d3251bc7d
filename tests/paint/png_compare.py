#!/usr/bin/env python3
"""Compares two PNG files pixel for pixel (8-bit RGB or RGBA, not
interlaced); prints the first differing pixels and exits 1 when they differ.

    png_compare.py GOT.png EXPECTED.png
"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(path + ": only 8-bit RGB/RGBA, not interlaced")
    bpp = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(idat), width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def main():
    got, want = read_png(sys.argv[1]), read_png(sys.argv[2])
    if got[:2] != want[:2]:
        print("size %dx%d, expected %dx%d" % (got[0], got[1], want[0], want[1]))
        return 1
    diffs = [(x, y, got[2][y][x], want[2][y][x]) for y in range(got[1]) for x in range(got[0])
             if got[2][y][x] != want[2][y][x]]
    for x, y, g, w in diffs[:10]:
        print("pixel (%d, %d) is %s, expected %s" % (x, y, g, w))
    if diffs:
        print("%d pixels differ" % len(diffs))
    return 1 if diffs else 0


if __name__ == "__main__":
    sys.exit(main())
