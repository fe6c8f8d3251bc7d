"""Errors of the payload toolchain.

ToolError is the one exception type that carries a user-facing message; any
other exception escaping a command is a fault of the tool itself.
"""


class ToolError(Exception):
    """A failure caused by the input: bad object, malformed payload, bad option."""
