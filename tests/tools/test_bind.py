"""bind and resources: a runtime copy with the payload (and resource section)
appended and its PICKLE record patched, for ELF runtimes (a small i386
program that reads its own record and payload) and PE runtimes (a MinGW
program with a PICKLE resource, when the cross tools are installed)."""

import os
import shutil
import struct
import subprocess
import unittest

import zqtest
from test_convert import FIXTURE

RUNTIME_C = r"""
#include <stdio.h>
#include <string.h>
__attribute__((section(".pickle"), used)) static volatile unsigned char pickle[8] = "PICK";
int main(void) {
    unsigned char rec[8];
    for (int i = 0; i < 8; i++) rec[i] = pickle[i];
    if (memcmp(rec, "PICK", 4) == 0) { puts("unbound"); return 0; }
    unsigned int at, res, len;
    memcpy(&at, rec, 4);
    memcpy(&res, rec + 4, 4);
    FILE* f = fopen("/proc/self/exe", "rb");
    fseek(f, at, SEEK_SET);
    if (fread(&len, 4, 1, f) != 1) return 1;
    printf("bound at %u, resources %u, L1 %u\n", at, res, len);
    return 0;
}
"""

EMULATOR = os.environ.get("ZQ_EMULATOR", "").split()


class BindElfTest(zqtest.ToolTest):
    def setUp(self):
        super().setUp()
        src = self.write(self.path("rt.c"), RUNTIME_C.encode())
        self.runtime = self.path("zqruntime")
        subprocess.run(["gcc", "-m32", "-no-pie", "-O1", src, "-o", self.runtime], check=True)
        self.payload, self.b = self.convert(self.assemble(FIXTURE))

    def run_exe(self, path):
        return subprocess.run(EMULATOR + [path], capture_output=True, text=True, check=True).stdout

    def test_bind_and_run(self):
        with open(self.runtime, "rb") as f:
            original = f.read()
        self.assertEqual(self.run_exe(self.runtime), "unbound\n")
        res = self.tool_ok("resources", "-o", self.path("res"),
                           self.write(self.path("i1"), b"one"), self.write(self.path("i2"), b"two!"))
        app = self.path("app")
        self.tool_ok("bind", self.runtime, self.payload, "-o", app, "--resources", self.path("res"))
        with open(app, "rb") as f:
            bound = f.read()
        at = len(original)
        payload = b"".join(struct.pack("<I", len(self.b[n])) + self.b[n]
                           for n in ("code1", "code2", "data1", "data2"))
        resources = struct.pack(">3I", 2, 0, 3) + b"onetwo!"
        self.assertEqual(bound[at:], payload + resources)
        record = original.index(b"PICK\0\0\0\0")
        self.assertEqual(bound[record:record + 8], struct.pack("<II", at, at + len(payload)))
        self.assertEqual(bound[:record] + bound[record + 8:at], original[:record] + original[record + 8:])
        self.assertTrue(os.access(app, os.X_OK))
        self.assertEqual(self.run_exe(app), "bound at %d, resources %d, L1 %d\n"
                         % (at, at + len(payload), len(self.b["code1"])))
        report = self.tool_ok("inspect", app)
        self.assertIn("bound executable %s (payload at file offset 0x%x)" % (app, at), report)
        self.assertIn("resource section at file offset 0x%x: 2 items" % (at + len(payload)), report)
        self.assertIn("  item 2 at file offset 0x%x" % (at + len(payload) + 12 + 3), report)

    def test_without_resources_and_from_a_payload_file(self):
        pay = self.path("p.payload")
        self.convert(self.assemble(FIXTURE), args=("--payload", pay))
        app = self.path("app")
        self.tool_ok("bind", self.runtime, pay, "-o", app)
        self.assertEqual(self.run_exe(app), "bound at %d, resources %d, L1 %d\n"
                         % (os.path.getsize(self.runtime), 0xFFFFFFFF, len(self.b["code1"])))
        with open(app, "ab") as f:
            f.write(b"tail")
        self.assertIn("note: 0x4 bytes follow data2; the runtime ignores them",
                      self.tool_ok("inspect", app))

    def test_refusals(self):
        app = self.path("app")
        self.tool_ok("bind", self.runtime, self.payload, "-o", app)
        self.assertIn("already bound", self.tool_error("bind", app, self.payload, "-o", self.path("x")))
        plain = self.path("plain")
        subprocess.run(["gcc", "-m32", "-x", "c", "-", "-o", plain], input=b"int main(void){return 0;}",
                       check=True)
        self.assertIn("no PICKLE record", self.tool_error("bind", plain, self.payload, "-o", app))
        self.assertIn("not an ELF or PE executable",
                      self.tool_error("bind", self.write(self.path("t"), b"text"), self.payload,
                                      "-o", app))
        self.assertIn("unbound runtime", self.tool_error("inspect", self.runtime))
        self.assertFalse(os.path.exists(self.path("x")))


MINGW = shutil.which("i686-w64-mingw32-gcc")
WINDRES = shutil.which("i686-w64-mingw32-windres")


@unittest.skipUnless(MINGW and WINDRES, "MinGW cross tools not installed")
class BindPeTest(zqtest.ToolTest):
    def test_pe_resource_is_patched(self):
        self.write(self.path("pick.bin"), b"PICK\0\0\0\0")
        self.write(self.path("other.bin"), b"PICK\1\1\1\1")
        self.write(self.path("rt.rc"), b'101 PICKLE "pick.bin"\n101 OTHER "other.bin"\n'
                                       b'102 PICKLE "other.bin"\n')
        subprocess.run([WINDRES, "rt.rc", "-O", "coff", "-o", "rt.res"], cwd=self.dir, check=True)
        self.write(self.path("rt.c"), b"int main(void) { return 0; }\n")
        subprocess.run([MINGW, "rt.c", "rt.res", "-o", "rt.exe"], cwd=self.dir, check=True)
        with open(self.path("rt.exe"), "rb") as f:
            original = f.read()
        record = original.index(b"PICK\0\0\0\0")
        payload, b = self.convert(self.assemble(FIXTURE))
        app = self.path("app.exe")
        self.tool_ok("bind", self.path("rt.exe"), payload, "-o", app)
        with open(app, "rb") as f:
            bound = f.read()
        at = len(original)
        self.assertEqual(bound[record:record + 8], struct.pack("<II", at, 0xFFFFFFFF))
        self.assertEqual(bound.count(b"PICK\1\1\1\1"), original.count(b"PICK\1\1\1\1"))
        self.assertEqual(bound[at:at + 4], struct.pack("<I", len(b["code1"])))
        self.assertIn("0x%x" % at, self.tool_ok("inspect", app))
        self.assertIn("already bound", self.tool_error("bind", app, payload, "-o", self.path("x")))


if __name__ == "__main__":
    unittest.main()
