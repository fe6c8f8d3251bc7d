"""Shared fixtures of the toolchain tests: running zqpayload, assembling and
compiling small i386 objects in a temporary folder.

Invariants: every helper works inside the TestCase's own temporary folder,
which is removed after the test; tool failures are returned, not raised, so
tests can check the exit status and messages.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
TOOL = os.path.join(ROOT, "tools", "zqpayload")
INCLUDE = os.path.join(ROOT, "tools", "include")
sys.path.insert(0, os.path.join(ROOT, "tools"))

PAYLOAD_CFLAGS = ["-m32", "-fno-pic", "-fno-pie", "-fno-stack-protector", "-fno-omit-frame-pointer",
                  "-fno-optimize-sibling-calls", "-fno-asynchronous-unwind-tables",
                  "-fcf-protection=none", "-mpreferred-stack-boundary=2", "-ffreestanding",
                  "-fno-builtin", "-O1", "-Wall", "-Wextra", "-Werror", "-Wno-unused-parameter"]


class ToolTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="zqtools-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.counter = 0

    def path(self, *names):
        return os.path.join(self.dir, *names)

    def fresh(self, suffix):
        self.counter += 1
        return self.path("f%d%s" % (self.counter, suffix))

    def run_tool(self, *args):
        proc = subprocess.run([sys.executable, TOOL] + [str(a) for a in args],
                              capture_output=True, text=True)
        self.assertNotIn("Traceback", proc.stderr)
        return proc

    def tool_ok(self, *args):
        proc = self.run_tool(*args)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        return proc.stdout

    def tool_error(self, *args):
        proc = self.run_tool(*args)
        self.assertEqual(proc.returncode, 1, proc.stdout + proc.stderr)
        self.assertTrue(proc.stderr.startswith("zqpayload: error: "), proc.stderr)
        return proc.stderr

    def assemble(self, source):
        src, obj = self.fresh(".s"), self.fresh(".o")
        with open(src, "w") as f:
            f.write(source)
        subprocess.run(["as", "--32", "-I", INCLUDE, src, "-o", obj], check=True)
        return obj

    def compile_c(self, source, flags=PAYLOAD_CFLAGS, suffix=".c"):
        src, obj = self.fresh(suffix), self.fresh(".o")
        with open(src, "w") as f:
            f.write(source)
        subprocess.run(["gcc", "-c", "-I", INCLUDE] + list(flags) + [src, "-o", obj], check=True)
        return obj

    def convert(self, *objects, args=()):
        out = self.fresh(".out")
        self.tool_ok("convert", *objects, "-o", out, *args)
        return out, self.blocks(out)

    @staticmethod
    def blocks(folder):
        result = {}
        for name in ("code1", "code2", "data1", "data2"):
            with open(os.path.join(folder, name + ".dat"), "rb") as f:
                result[name] = f.read()
        return result

    @staticmethod
    def write(path, data):
        with open(path, "wb") as f:
            f.write(data)
        return path
