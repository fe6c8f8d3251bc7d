#!/usr/bin/env python3
"""Runs a conformance script through zqdb and compares the transcript.

A script is a series of sessions, each a run of zqdb on one database file
(fresh at the start of the script), separated by lines '-- session' or
'-- session: SQL' (then the SQL is given as the argument instead of stdin).
The transcript holds, per session, the rows printed, the error lines and
'-- status N'.
"""
import os
import subprocess
import sys
import tempfile


def main():
    script, expected, zqdb = sys.argv[1:4]
    emulator = sys.argv[4] if len(sys.argv) > 4 and sys.argv[4] else None
    sessions = []
    current = None
    with open(script, encoding="latin-1") as f:
        for line in f:
            if line.startswith("-- session"):
                arg = line[len("-- session"):].strip()
                current = {"arg": arg[1:].strip() if arg.startswith(":") else None, "stdin": ""}
                sessions.append(current)
            elif current is not None:
                current["stdin"] += line
    out = []
    with tempfile.TemporaryDirectory() as d:
        db = os.path.join(d, "test.db")
        for s in sessions:
            cmd = ([emulator] if emulator else []) + [zqdb, db] + ([s["arg"]] if s["arg"] is not None else [])
            env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
            r = subprocess.run(cmd, input=s["stdin"].encode("latin-1"), capture_output=True, env=env, timeout=300)
            out.append(r.stdout.decode("latin-1") + r.stderr.decode("latin-1") + "-- status %d\n" % r.returncode)
    got = "".join(out)
    with open(expected, encoding="latin-1") as f:
        want = f.read()
    if got != want:
        sys.stdout.write("transcript differs from %s\n--- got:\n%s" % (expected, got))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
