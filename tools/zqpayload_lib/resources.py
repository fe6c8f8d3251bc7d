"""The resource section: big-endian N, N item offsets counted from the end of
the offset table, then the items' bytes back to back.

Invariants:
- build() lays items out in the given order without gaps; item i (1-based)
  starts at 4 + 4*N + offset(i).
- decode() checks every offset against the section's size.
"""

import struct

from .errors import ToolError


def build(items):
    out = bytearray(struct.pack(">I", len(items)))
    offset = 0
    for item in items:
        out += struct.pack(">I", offset)
        offset += len(item)
    if offset > 0xFFFFFFFF:
        raise ToolError("resource items exceed 4 GiB")
    for item in items:
        out += item
    return bytes(out)


def decode(buf, start, label):
    """Item offsets (absolute in buf) of the resource section at buf[start]."""
    if start + 4 > len(buf):
        raise ToolError("%s: resource section at 0x%x is cut off by the end of the file"
                        % (label, start))
    (n,) = struct.unpack_from(">I", buf, start)
    table_end = start + 4 + 4 * n
    if table_end > len(buf):
        raise ToolError("%s: resource section at 0x%x claims %d items; its table runs past "
                        "the end of the file" % (label, start, n))
    items = []
    for i in range(n):
        (d,) = struct.unpack_from(">I", buf, start + 4 + 4 * i)
        if table_end + d > len(buf):
            raise ToolError("%s: resource item %d starts at 0x%x, past the end of the file"
                            % (label, i + 1, table_end + d))
        items.append(table_end + d)
    return items
