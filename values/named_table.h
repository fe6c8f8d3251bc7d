// Named table: (name, value) entries in 256 hash buckets plus insertion order.
//
// Invariants:
// - hash(name): start at 0; for each byte, taken as signed 8-bit with a-z
//   folded to A-Z, hash = (hash << 2) ^ byte in 32-bit arithmetic; the bucket
//   is hash & 0xFF.
// - A lookup compares the stored hash first, then the names by name
//   comparison (values/name_compare.h).
// - Inserting a name already present replaces that entry's value in place and
//   keeps its position in the insertion order; a new name goes to the head of
//   its bucket and to the end of the insertion order.
// Used by the entry name index, the class name index, a window's control
// table and the declaration lexer's keywords.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "values/name_compare.h"

namespace zq {

uint32_t named_table_hash(std::string_view name);

template <typename Value>
class NamedTable {
 public:
  static constexpr int kBuckets = 256;

  NamedTable() { buckets_.assign(kBuckets, kNone); }

  // Inserts or replaces; returns true when the name was new.
  bool insert(std::string_view name, Value value) {
    uint32_t h = named_table_hash(name);
    if (int32_t i = find_index(name, h); i != kNone) {
      entries_[i].value = std::move(value);
      return false;
    }
    int32_t b = static_cast<int32_t>(h & 0xFF);
    entries_.push_back(Entry{buckets_[b], h, std::string(name), std::move(value)});
    buckets_[b] = static_cast<int32_t>(entries_.size() - 1);
    return true;
  }

  const Value* find(std::string_view name) const {
    int32_t i = find_index(name, named_table_hash(name));
    return i == kNone ? nullptr : &entries_[i].value;
  }
  Value* find(std::string_view name) {
    int32_t i = find_index(name, named_table_hash(name));
    return i == kNone ? nullptr : &entries_[i].value;
  }

  size_t size() const { return entries_.size(); }

  // Visits entries in insertion order.
  template <typename F>
  void for_each(F&& f) const {
    for (const auto& e : entries_) f(std::string_view(e.name), e.value);
  }

 private:
  static constexpr int32_t kNone = -1;
  struct Entry {
    int32_t next_in_bucket;
    uint32_t hash;
    std::string name;
    Value value;
  };

  int32_t find_index(std::string_view name, uint32_t h) const {
    for (int32_t i = buckets_[h & 0xFF]; i != kNone; i = entries_[i].next_in_bucket) {
      if (entries_[i].hash == h && name_equal(entries_[i].name, name)) return i;
    }
    return kNone;
  }

  std::vector<int32_t> buckets_;
  std::vector<Entry> entries_;  // insertion order
};

}  // namespace zq
