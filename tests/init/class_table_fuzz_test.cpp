// Damaged project class tables in an exactly-sized data1: a well-formed
// table with a few words changed, or cut short, never makes the class
// builder read outside data1 (AddressSanitizer watches the bounds); it
// either builds the classes or reports the damage.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "loader/project_class_table.h"

namespace {

// Lays down words and literal string records; pointers are data1 offsets
// until placed, then made absolute.
class TableWriter {
 public:
  uint32_t here() const { return static_cast<uint32_t>(bytes_.size()); }
  void word(uint32_t w) { append(&w, 4); }
  void pointer(uint32_t offset) { fixups_.push_back(here()); word(offset); }
  void str(const std::string& s) { strings_.push_back({here(), s}); word(0); }

  // Places everything into an exact block; returns the table's address.
  std::unique_ptr<uint8_t[]> place(uint32_t& size, uint32_t& base) {
    for (auto& [at, text] : strings_) {  // literal records after the tables
      while (here() % 4) bytes_.push_back(0);
      uint32_t chars = here();
      bytes_.push_back(static_cast<uint8_t>(text.size()));
      bytes_.insert(bytes_.end(), text.begin(), text.end());
      bytes_.push_back(0);
      while (here() % 4) bytes_.push_back(0);
      uint32_t record = here();
      word(1);
      pointer(chars);
      word(static_cast<uint32_t>(text.size()));
      word(static_cast<uint32_t>(text.size()));
      std::memcpy(&bytes_[at], &record, 4);
      fixups_.push_back(at);
    }
    size = here();
    auto block = std::make_unique<uint8_t[]>(size);
    std::memcpy(block.get(), bytes_.data(), size);
    base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block.get()));
    for (uint32_t at : fixups_) {
      uint32_t v;
      std::memcpy(&v, &block[at], 4);
      v += base;
      std::memcpy(&block[at], &v, 4);
    }
    return block;
  }

 private:
  void append(const void* p, size_t n) {
    auto* b = static_cast<const uint8_t*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
  }
  std::vector<uint8_t> bytes_;
  std::vector<uint32_t> fixups_;
  std::vector<std::pair<uint32_t, std::string>> strings_;
};

// Four classes: Application (kind 1), an application class with a method,
// an Open handler and a menu handler, an interface, and a class that
// implements it with a method table.
// Returns the data1 offsets of the four entries; the header's pointers are
// filled in once the block is placed.
std::vector<uint32_t> write_table(TableWriter& w) {
  const uint32_t n = 4;
  std::vector<uint32_t> starts;
  w.word(n);
  for (uint32_t i = 0; i < n; ++i) w.word(0);
  w.word(0);  // no project objects
  starts.push_back(w.here());
  w.word(1), w.str("Application");
  starts.push_back(w.here());
  w.word(0), w.word(40), w.str("MyApp"), w.word(0), w.word(0), w.word(0), w.word(0);
  w.word(1), w.str("Run"), w.word(0);
  w.word(1), w.str("Open"), w.word(0), w.word(0);
  w.word(1), w.str("aboutbox"), w.word(0);
  w.word(1), w.word(0);
  starts.push_back(w.here());
  w.word(0), w.word(24), w.str("IThing"), w.word(static_cast<uint32_t>(-1)), w.word(0), w.word(1), w.word(0);
  w.word(1), w.str("Do");
  w.word(0), w.word(0), w.word(0);
  starts.push_back(w.here());
  w.word(0), w.word(32), w.str("Thing"), w.word(static_cast<uint32_t>(-1)), w.word(0), w.word(0);
  w.word(1), w.word(2);
  w.word(1), w.str("Do"), w.word(0);
  w.word(0), w.word(0), w.word(2), w.word(0), w.word(0);
  return starts;
}

}  // namespace

TEST(ClassTableFuzz, DamagedTablesStayInsideData1) {
  std::mt19937 rng(1215);
  int built = 0, refused = 0;
  for (int iter = 0; iter < 3000; ++iter) {
    TableWriter w;
    const std::vector<uint32_t> starts = write_table(w);
    uint32_t size, base;
    auto data = w.place(size, base);
    for (uint32_t i = 0; i < 4; ++i) {  // the entry pointers
      uint32_t v = base + starts[i];
      std::memcpy(&data[4 + 4 * i], &v, 4);
    }
    if (iter > 0) {  // iteration 0 is the intact table
      int changes = 1 + static_cast<int>(rng() % 3);
      for (int c = 0; c < changes; ++c) {
        uint32_t off = (rng() % (size / 4)) * 4, v;
        switch (rng() % 6) {
          case 0: v = rng() % 6; break;
          case 1: v = static_cast<uint32_t>(-1 - static_cast<int>(rng() % 3)); break;
          case 2: v = base + rng() % (size + 8); break;
          case 3: v = 0x7FFFFFFF; break;
          default: v = rng(); break;
        }
        std::memcpy(&data[off], &v, 4);
      }
      if (rng() % 4 == 0) size = 4 + rng() % size;  // cut short: the rest lies outside
    }
    zq::ProgramImage image{data.get(), size, nullptr, 0};
    auto r = zq::build_program_classes(image, base);
    if (iter == 0) ASSERT_TRUE(r) << r.error();
    (r ? built : refused)++;
  }
  EXPECT_GT(built, 1);
  EXPECT_GT(refused, 1);
  std::printf("class table fuzz: %d built, %d refused\n", built, refused);
}
