/*
 * Turns a one-based item number into an open file handle and an absolute position. The section
 * starts with a big-endian count, then one four-byte offset per item, then the data.
 * locate_resource_item keeps the handle and its single opening attempt in g_locator, and read_be32
 * seeks and reads the table words through it.
 */
#include "loader/resource_items.h"

#include "loader/program.h"

namespace zq {

namespace {

struct LocatorState {
  bool tried = false;
  HFILE file = HFILE_ERROR;
};
LocatorState g_locator;

bool read_be32(HFILE f, uint32_t pos, uint32_t& out) {
  uint8_t b[4];
  if (pos > 0x7FFFFFFFu || _llseek(f, static_cast<LONG>(pos), FILE_BEGIN) != static_cast<LONG>(pos)) return false;
  if (_lread(f, b, 4) != 4) return false;
  out = static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 | static_cast<uint32_t>(b[2]) << 8 | b[3];
  return true;
}

}  // namespace

std::optional<ResourceItem> locate_resource_item(int32_t n) {
  if (n <= 0) return std::nullopt;
  const uint32_t s = loaded_program().resource_offset;
  if (!g_locator.tried) {
    g_locator.tried = true;
    if (s == 0) {
      g_locator.file = _lopen("data3.dat", OF_READ);
    } else {
      char path[1024];
      DWORD len = GetModuleFileNameA(nullptr, path, sizeof path);
      if (len > 0 && len < sizeof path) g_locator.file = _lopen(path, OF_READ);
    }
  }
  if (g_locator.file == HFILE_ERROR) return std::nullopt;
  uint32_t count, offset;
  if (!read_be32(g_locator.file, s, count) || count < static_cast<uint32_t>(n)) return std::nullopt;
  if (!read_be32(g_locator.file, s + 4 * static_cast<uint32_t>(n), offset)) return std::nullopt;
  // Offsets count from the end of the table: with s 100, count 3 and offset 20 the item lies at
  // 100 + 4 + 12 + 20 = 136.
  uint64_t pos = uint64_t{s} + 4 + 4 * uint64_t{count} + offset;
  if (pos > 0xFFFFFFFFu) return std::nullopt;
  return ResourceItem{g_locator.file, static_cast<uint32_t>(pos)};
}

void reset_resource_locator_for_tests() {
  if (g_locator.file != HFILE_ERROR) _lclose(g_locator.file);
  g_locator = LocatorState{};
}

}  // namespace zq
