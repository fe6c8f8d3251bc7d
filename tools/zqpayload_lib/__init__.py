"""The payload toolchain: converts i386 relocatable objects into the four
payload blocks, binds them to a runtime executable, builds resource sections
and prints payloads readably.

Invariants shared by every module of the package:
- All failures the user can cause are raised as errors.ToolError with a
  message naming the file, block, section, symbol and offset concerned; the
  command line turns them into one line on stderr and exit status 1.
- Byte layouts are produced and read only through the encoder/decoder
  modules (linkrec, relocstream, payload, resources), so the converter, the
  binder and the inspector agree on every format.
"""
