"""Command line of zqpayload: convert, bind, inspect, resources.

Invariants:
- A ToolError becomes one line "zqpayload: error: ..." on stderr and exit
  status 1; usage errors exit with status 2 (argparse); success exits 0.
- Outputs are written only after the whole input has been checked.
"""

import argparse
import os
import sys

from . import bind as bind_mod
from . import convert as convert_mod
from . import entries, inspect_payload, payload, resources
from .errors import ToolError


def _read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError as e:
        raise ToolError("%s: cannot read: %s" % (path, e.strerror or e))


def _write(path, data):
    try:
        with open(path, "wb") as f:
            f.write(data)
    except OSError as e:
        raise ToolError("%s: cannot write: %s" % (path, e.strerror or e))


def cmd_convert(args):
    names = {}
    for f in args.imports or []:
        names.update(convert_mod.read_imports_file(f))
    for text in args.import_ or []:
        sym, name = convert_mod.parse_import_option(text, "--import")
        names[sym] = name
    conv = convert_mod.Converter(args.entry, args.class_table, names)
    for path in args.objects:
        conv.add_object(path, _read(path))
    result = conv.run()
    for sym in result.unused_mappings:
        print("zqpayload: warning: --import %s: no call of an undefined symbol '%s' in the objects"
              % (sym, sym), file=sys.stderr)
    table = entries.EntryTable.load(args.entries)
    for name, _sites in result.imports if table else []:
        problem = table.describe(name)
        if problem:
            print("zqpayload: warning: import '%s': %s" % (name, problem), file=sys.stderr)
    try:
        result.blocks.write_folder(args.output)
    except OSError as e:
        raise ToolError("%s: cannot write: %s" % (args.output, e.strerror or e))
    if args.payload:
        _write(args.payload, result.blocks.serialise())
    if args.map:
        lines = ["%s1+0x%06x %s" % (kind, off, name) for kind, off, name in result.symbols]
        lines += ["import %s: %d site(s) at %s" % (name, len(sites), " ".join("0x%x" % s for s in sites))
                  for name, sites in result.imports]
        _write(args.map, ("\n".join(lines) + "\n").encode("latin-1"))
    return 0


def cmd_bind(args):
    blocks = payload.load(args.payload)
    res = _read(args.resources) if args.resources else None
    at, res_at = bind_mod.bind(args.runtime, blocks.serialise(), res, args.output)
    if args.verbose:
        print("payload at file offset 0x%x, resource section %s" % (
            at, "none" if res is None else "at file offset 0x%x" % res_at))
    return 0


def cmd_inspect(args):
    inspect_payload.Inspector(print, entries.EntryTable.load(args.entries)).report(args.input)
    return 0


def cmd_resources(args):
    _write(args.output, resources.build([_read(p) for p in args.items]))
    return 0


def parser():
    p = argparse.ArgumentParser(prog="zqpayload", description="Payload toolchain.")
    sub = p.add_subparsers(dest="command", required=True)

    c = sub.add_parser("convert", help="i386 ELF objects -> code1/code2/data1/data2.dat")
    c.add_argument("objects", nargs="+", help="relocatable objects (gcc -m32 -c, as --32)")
    c.add_argument("-o", "--output", required=True, help="folder for the four .dat files")
    c.add_argument("--payload", help="also write the blocks as one payload file")
    c.add_argument("--entry", default="zq_main", help="entry routine symbol (default zq_main)")
    c.add_argument("--class-table", help="project class table symbol (data1 word 1)")
    c.add_argument("--import", dest="import_", action="append", metavar="SYMBOL=NAME",
                   help="import SYMBOL's call sites under NAME (repeatable)")
    c.add_argument("--imports", action="append", metavar="FILE",
                   help="file of SYMBOL=NAME lines")
    c.add_argument("--map", help="write symbol positions and import sites to FILE")
    c.add_argument("--entries", metavar="FILE",
                   help="runtime entry list to check import names against "
                        "(default: loader/entries.list of this source tree, when present)")
    c.set_defaults(run=cmd_convert)

    b = sub.add_parser("bind", help="runtime + payload -> standalone executable")
    b.add_argument("runtime", help="unbound runtime executable (ELF or PE)")
    b.add_argument("payload", help="folder of .dat files or payload file")
    b.add_argument("-o", "--output", required=True)
    b.add_argument("--resources", help="resource section file to append")
    b.add_argument("-v", "--verbose", action="store_true")
    b.set_defaults(run=cmd_bind)

    i = sub.add_parser("inspect", help="print a payload readably")
    i.add_argument("input", help="folder of .dat files, payload file or bound executable")
    i.add_argument("--entries", metavar="FILE", help="runtime entry list to check import names against")
    i.set_defaults(run=cmd_inspect)

    r = sub.add_parser("resources", help="build a resource section from item files")
    r.add_argument("items", nargs="*")
    r.add_argument("-o", "--output", required=True)
    r.set_defaults(run=cmd_resources)
    return p


def main(argv=None):
    args = parser().parse_args(argv)
    try:
        return args.run(args)
    except ToolError as e:
        sys.stdout.flush()
        print("zqpayload: error: %s" % e, file=sys.stderr)
        return 1
