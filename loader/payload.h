// Finding and reading the payload: the four blocks behind the executable
// image (bound runtime) or the four .dat files of the current folder
// (unbound runtime).
//
// Invariants:
// - Every open, seek and read is checked; a block length is accepted only if
//   that many bytes are really there. A payload that fails any check is
//   reported as an error value and nothing of it is used.
// - data1 holds at least its first word (the entry routine's address).
#pragma once
#include <cstdint>
#include <string>

#include "loader/block.h"
#include "loader/result.h"
#include "platform/win32.h"

namespace zq {

struct Payload {
  PageBlock code1;  // read-write-execute until the plugin imports are bound
  ByteBlock code2;
  PageBlock data1;
  ByteBlock data2;
};

struct PickleRecord {
  bool bound = false;
  uint32_t payload_offset = 0;
  uint32_t resource_offset = 0;  // 0 for an unbound runtime
};

// Reads the 8-byte PICKLE resource (id 101) of the module. "PICK" at its
// start, a missing resource or a payload offset of 0 mean unbound.
PickleRecord read_pickle_record(HMODULE module);

Result<Payload> read_bound_payload(const std::string& exe_path, uint32_t payload_offset);
Result<Payload> read_unbound_payload(const std::string& folder = "");

// The text shown when the payload cannot be used.
std::string damaged_payload_message(const std::string& detail);

}  // namespace zq
