// Random link records and relocation streams over small blocks: whatever
// the bytes, the linker and the relocator stay inside code1 and data1
// (AddressSanitizer watches the exact block bounds) and either succeed or
// report an error.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "loader/linker.h"

namespace {

// Exactly-sized heap blocks, so that any access past the end is caught.
std::unique_ptr<uint8_t[]> block(size_t n, std::mt19937& rng) {
  auto b = std::make_unique<uint8_t[]>(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(rng());
  return b;
}

}  // namespace

TEST(LinkerFuzz, RandomRecordsNeverLeaveTheirBlocks) {
  std::mt19937 rng(20261215);
  const char* names[] = {"RuntimeMsgBox", "runtimeinit", "!MWidget!Go", "!GGone", "NoSuchName", "!X"};
  int linked = 0, refused = 0;
  for (int iter = 0; iter < 20000; ++iter) {
    zq::reset_link_state_for_tests();
    const uint32_t code_size = 1 + rng() % 96, data_size = rng() % 64, code2_size = rng() % 48;
    auto code = block(code_size, rng);
    auto data = block(data_size ? data_size : 1, rng);
    // Chain fields that mostly point inside the block, sometimes anywhere.
    for (uint32_t off = 0; off + 4 <= code_size; off += 4) {
      uint32_t v = rng() % 4 == 0 ? 0 : (rng() % 8 == 0 ? rng() : rng() % code_size);
      std::memcpy(&code[off], &v, 4);
    }
    std::vector<uint8_t> code2;
    while (code2.size() < code2_size) {
      uint8_t kind = static_cast<uint8_t>(rng() % 4);
      code2.push_back(kind);
      if (kind == 1 || kind == 2) {
        uint32_t off = rng() % 3 == 0 ? rng() : rng() % (code_size + 8);
        for (int i = 0; i < 4; ++i) code2.push_back(static_cast<uint8_t>(off >> (8 * i)));
      }
      if (kind == 1) {
        const char* n = names[rng() % 6];
        size_t len = std::strlen(n);
        code2.push_back(static_cast<uint8_t>(rng() % 5 == 0 ? len + 7 : len));  // sometimes a lying length
        code2.insert(code2.end(), n, n + len);
      }
    }
    if (rng() % 3 == 0 && !code2.empty()) code2.resize(rng() % code2.size());  // cut short
    auto code2_exact = std::make_unique<uint8_t[]>(code2.size() + 1);
    if (!code2.empty()) std::memcpy(code2_exact.get(), code2.data(), code2.size());

    zq::LinkTarget t{code.get(), code_size, data.get(), data_size};
    auto s = zq::link_code(t, code2_exact.get(), static_cast<uint32_t>(code2.size()));
    (s ? linked : refused)++;

    const uint32_t data2_size = rng() % 24;
    auto data2 = block(data2_size ? data2_size : 1, rng);
    for (uint32_t i = 1; i < data2_size; i += 2) data2[i] = static_cast<uint8_t>(0x40 | (rng() % 3 == 0 ? 0x80 : 0) | (rng() % 3 == 0 ? 0x02 : 0));
    (void)zq::relocate_data(t, data2.get(), data2_size);
  }
  EXPECT_GT(linked, 0);
  EXPECT_GT(refused, 0);
}
