"""The runtime entry table as far as the toolchain checks names against it.

Reads the checked-in list of entry rows (loader/entries.list: "Name RETURN
ARGS" a line, "?" as RETURN for a row still bound to a stub) so that convert
and inspect can tell a plain import name that no row carries, or one whose
routine is not implemented yet, before the runtime refuses it at start-up.

Invariants:
- Names are compared without regard to letter case, as the runtime binds them.
- A missing list disables the checks; it is never an error.
"""

import os

DEFAULT_LIST = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                             "..", "..", "loader", "entries.list"))


class EntryTable:
    def __init__(self, rows):
        self.rows = rows            # lower-case name -> implemented?

    @classmethod
    def load(cls, path=None):
        path = path or DEFAULT_LIST
        try:
            with open(path, "r", encoding="latin-1") as f:
                lines = f.readlines()
        except OSError:
            return None
        rows = {}
        for line in lines:
            fields = line.split()
            if not fields or fields[0].startswith("#"):
                continue
            rows[fields[0].lower()] = len(fields) > 1 and fields[1] != "?"
        return cls(rows)

    def describe(self, name):
        """None for a known, implemented routine; otherwise what is wrong with it."""
        text = name.decode("latin-1") if isinstance(name, bytes) else name
        if text.startswith("!"):
            return None
        implemented = self.rows.get(text.lower())
        if implemented is None:
            return "no runtime entry row carries this name"
        if not implemented:
            return "its routine is not implemented yet (the row's stub ends the program)"
        return None
