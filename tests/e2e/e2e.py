#!/usr/bin/env python3
"""End-to-end cases: compiled programs run by the runtime executable.

Each case prepares a scratch folder (unbound .dat files or a bound
executable, possibly damaged on purpose), runs the runtime there and checks
the exit status and the message boxes it showed (headless, they are written
to standard error as "[MessageBox] caption: text").

    e2e.py CASE --runtime PATH --programs DIR [--emulator QEMU]
"""
import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

HELLO = ("ZQ App", "Hello from a compiled program.")
CANNOT = "The application could not be loaded because "


class Run:
    def __init__(self, proc):
        self.status = proc.returncode
        self.stderr = proc.stderr.decode("latin-1")
        self.boxes = [(m.group(1), m.group(2)) for m in
                      re.finditer(r"^\[MessageBox\] ([^:]*): (.*)$", self.stderr, re.M)]


class Case:
    def __init__(self, args):
        self.args = args
        self.dir = tempfile.mkdtemp(prefix="zqe2e")

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def program(self, name):
        return os.path.join(self.args.programs, name)

    def unbound(self, name):
        for f in ("code1.dat", "code2.dat", "data1.dat", "data2.dat"):
            shutil.copy(os.path.join(self.program(name), f), self.dir)

    def bound_copy(self, name, edit=None):
        data = open(os.path.join(self.program(name), name), "rb").read()
        if edit:
            data = edit(data)
        path = os.path.join(self.dir, name)
        open(path, "wb").write(data)
        os.chmod(path, 0o755)
        return path

    def block(self, f):
        return bytearray(open(os.path.join(self.dir, f), "rb").read())

    def put(self, f, data):
        open(os.path.join(self.dir, f), "wb").write(bytes(data))

    def run(self, exe=None):
        cmd = [exe or self.args.runtime]
        if self.args.emulator:
            cmd = [self.args.emulator] + cmd
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
        return Run(subprocess.run(cmd, cwd=self.dir, capture_output=True, timeout=120, env=env))


def expect(cond, what, run):
    if not cond:
        sys.exit(f"FAILED: {what}\nstatus {run.status}\nboxes {run.boxes}\nstderr:\n{run.stderr}")


def expect_ok(run, boxes):
    expect(run.status == 0, "exit status 0", run)
    expect(run.boxes == boxes, f"message boxes {boxes}", run)


def expect_load_failure(run, text=None, part=None):
    expect(run.status == 1, "exit status 1", run)
    expect(len(run.boxes) == 1, "exactly one message box, no program code run", run)
    caption, shown = run.boxes[0]
    expect(caption == "ZQ App", "caption ZQ App", run)
    if text is not None:
        expect(shown == text, f"message {text!r}", run)
    if part is not None:
        expect(part in shown, f"message containing {part!r}", run)


def first_import_head(code2):
    i = 0
    while i < len(code2):
        if code2[i] == 1:
            return struct.unpack_from("<I", code2, i + 1)[0]
        i += 5 if code2[i] == 2 else 1
    raise SystemExit("no import record in code2")


# ---- cases ----

def hello_unbound(c):
    c.unbound("e2e_hello")
    expect_ok(c.run(), [HELLO])


def hello_bound(c):
    expect_ok(c.run(c.bound_copy("e2e_hello")), [HELLO])


def bound_trailing_bytes(c):
    expect_ok(c.run(c.bound_copy("e2e_hello", lambda d: d + b"\xEE" * 37)), [HELLO])


def bound_truncated(c):
    expect_load_failure(c.run(c.bound_copy("e2e_hello", lambda d: d[:-3])), part="damaged")


def three_sites_case_insensitive(c):
    c.unbound("e2e_three_sites")
    expect_ok(c.run(), [("ZQ App", "one"), ("ZQ App", "two"), ("ZQ App", "three")])


def stub_ends_program(c):
    c.unbound("e2e_calls_stub")
    run = c.run()
    expect(run.status == 3, "exit status 3", run)
    expect(len(run.boxes) == 2 and run.boxes[0] == ("ZQ App", "before"), "before, then the stub's message", run)
    expect("openURLMovie" in run.boxes[1][1], "the message names the routine", run)


def library_call(c):
    c.unbound("e2e_library_call")
    expect_ok(c.run(), [("ZQ App", "ran"), ("ZQ App", "library result good")])


def missing_library(c):
    c.unbound("e2e_missing_library")
    expect_load_failure(c.run(), CANNOT + "a necessary shared library nosuchlib.so could not be found.")


def missing_library_routine(c):
    c.unbound("e2e_missing_lib_routine")
    expect_load_failure(c.run(), CANNOT + "the routine no_such_routine could not be found in the shared library libc.so.6.")


def unknown_plain_name(c):
    c.unbound("e2e_unknown_name")
    expect_load_failure(c.run(), CANNOT + "the routine NoSuchRuntimeRoutine could not be found in the runtime.")


def damaged_short_data1(c):
    c.unbound("e2e_hello")
    c.put("data1.dat", c.block("data1.dat")[:2])
    expect_load_failure(c.run(), part="data1 is shorter than its first word")


def damaged_chain_loop(c):
    c.unbound("e2e_hello")
    code1 = c.block("code1.dat")
    head = first_import_head(c.block("code2.dat"))
    struct.pack_into("<I", code1, head, head)
    c.put("code1.dat", code1)
    expect_load_failure(c.run(), part="loops at")


def damaged_chain_outside(c):
    c.unbound("e2e_hello")
    code1 = c.block("code1.dat")
    head = first_import_head(c.block("code2.dat"))
    struct.pack_into("<I", code1, head, len(code1) + 100)
    c.put("code1.dat", code1)
    expect_load_failure(c.run(), part="leaves the code block")


def damaged_run_past_data1(c):
    c.unbound("e2e_hello")
    c.put("data2.dat", c.block("data2.dat") + struct.pack("<H", 0x41FF))
    expect_load_failure(c.run(), part="leaves the data block")


def damaged_missing_file(c):
    c.unbound("e2e_hello")
    os.remove(os.path.join(c.dir, "data2.dat"))
    expect_load_failure(c.run(), CANNOT + "the file data2.dat could not be read.")


def damaged_entry_outside_code1(c):
    c.unbound("e2e_hello")
    data1 = c.block("data1.dat")
    struct.pack_into("<I", data1, 0, len(c.block("code1.dat")) + 16)
    c.put("data1.dat", data1)
    expect_load_failure(c.run(), part="the entry routine lies outside the code block")


def empty_code2_and_data2_still_need_entry(c):
    # Without the relocation stream, data1's first word stays an offset:
    # the runtime must refuse it rather than jump there.
    c.unbound("e2e_hello")
    c.put("code2.dat", b"")
    c.put("data2.dat", b"")
    expect_load_failure(c.run(), part="the entry routine lies outside the code block")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("case")
    ap.add_argument("--runtime", required=True)
    ap.add_argument("--programs", required=True)
    ap.add_argument("--emulator", default="")
    args = ap.parse_args()
    fn = globals().get(args.case)
    if not callable(fn):
        sys.exit(f"no case {args.case}")
    c = Case(args)
    try:
        fn(c)
    finally:
        c.close()
    print(f"{args.case}: ok")


if __name__ == "__main__":
    main()
