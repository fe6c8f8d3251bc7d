"""Binding: runtime executable + payload (+ resource section) -> application.

The output is the runtime's bytes, then the payload, then the resource
section if any, with the PICKLE record patched to (payload offset, resource
section offset or 0xFFFFFFFF).

Invariants:
- The runtime file is never modified; the output is written to a temporary
  name and renamed into place, so a failed bind leaves no half-written file.
- A runtime whose record is not the unbound "PICK" form is refused.
- A PE checksum that was set is recomputed over the output.
"""

import os
import stat
import struct
import tempfile

from . import pickle_record as pickle
from .errors import ToolError


def bind(runtime_path, payload_bytes, resources, output_path):
    try:
        with open(runtime_path, "rb") as f:
            runtime = f.read()
    except OSError as e:
        raise ToolError("%s: cannot read: %s" % (runtime_path, e.strerror or e))
    record = pickle.locate(runtime_path, runtime)
    if not pickle.is_unbound(runtime, record):
        payload_at, _res = pickle.read(runtime, record)
        raise ToolError("%s: the runtime is already bound (its PICKLE record points at a payload "
                        "at file offset 0x%x); bind a fresh runtime" % (runtime_path, payload_at))
    out = bytearray(runtime)
    payload_at = len(out)
    out += payload_bytes
    res_at = pickle.NO_RESOURCES
    if resources is not None:
        res_at = len(out)
        out += resources
    if len(out) >= pickle.NO_RESOURCES:
        raise ToolError("%s: the bound executable would exceed 4 GiB" % output_path)
    struct.pack_into("<II", out, record, payload_at, res_at)
    if out[:2] == b"MZ":
        _update_pe_checksum(out)
    _write_executable(output_path, bytes(out), os.stat(runtime_path).st_mode)
    return payload_at, res_at


def _update_pe_checksum(buf):
    (lfanew,) = struct.unpack_from("<I", buf, 0x3C)
    field = lfanew + 24 + 64
    (old,) = struct.unpack_from("<I", buf, field)
    if old == 0:
        return
    struct.pack_into("<I", buf, field, 0)
    padded = bytes(buf) + b"\0" * (len(buf) % 2)
    total = 0
    for (w,) in struct.iter_unpack("<H", padded):
        total += w
        total = (total & 0xFFFF) + (total >> 16)
    total = (total & 0xFFFF) + (total >> 16)
    struct.pack_into("<I", buf, field, (total + len(buf)) & 0xFFFFFFFF)


def _write_executable(path, data, mode):
    folder = os.path.dirname(os.path.abspath(path))
    try:
        fd, tmp = tempfile.mkstemp(prefix=".zqbind-", dir=folder)
        try:
            with os.fdopen(fd, "wb") as f:
                f.write(data)
            os.chmod(tmp, stat.S_IMODE(mode) | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH
                     | stat.S_IRUSR)
            os.replace(tmp, path)
        except BaseException:
            if os.path.exists(tmp):
                os.unlink(tmp)
            raise
    except OSError as e:
        raise ToolError("%s: cannot write: %s" % (path, e.strerror or e))
