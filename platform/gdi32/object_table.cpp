// The GDI object table: handles for every GDI object and DC.
//
// Invariants: a handle is (generation << 16) | slot with slot in 1..0xFFFF
// and generation in 1..0x7FFF, so it is at least 0x10000 and never looks
// like a system colour brush. A slot's generation changes each time it is
// freed, so a deleted object's handle stays dead.
#include <vector>

#include "gdi_internal.h"

namespace zq::gdi {
namespace {

struct Slot {
  std::shared_ptr<GdiObject> object;
  uint32_t generation = 1;
};

struct Table {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is never used
  std::vector<uint32_t> free;
};

Table& table() {
  static Table* t = new Table;  // lives as long as the process: objects may be used at exit
  return *t;
}

bool decode(HGDIOBJ handle, uint32_t* slot, uint32_t* generation) {
  uintptr_t v = reinterpret_cast<uintptr_t>(handle);
  *slot = static_cast<uint32_t>(v & 0xFFFF);
  *generation = static_cast<uint32_t>(v >> 16);
  return *slot != 0 && *generation != 0 && *slot < table().slots.size();
}

}  // namespace

std::recursive_mutex& gdi_lock() {
  static std::recursive_mutex* m = new std::recursive_mutex;
  return *m;
}

HGDIOBJ add_object(std::shared_ptr<GdiObject> object) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  Table& t = table();
  uint32_t slot;
  if (!t.free.empty()) {
    slot = t.free.back();
    t.free.pop_back();
  } else {
    if (t.slots.size() > 0xFFFF) return nullptr;
    slot = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  Slot& s = t.slots[slot];
  s.object = std::move(object);
  HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>((s.generation << 16) | slot));
  s.object->handle = handle;
  return handle;
}

std::shared_ptr<GdiObject> find_object(HGDIOBJ handle) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  uint32_t slot, generation;
  if (!decode(handle, &slot, &generation)) return nullptr;
  Slot& s = table().slots[slot];
  if (s.generation != generation) return nullptr;
  return s.object;
}

bool remove_object(HGDIOBJ handle) {
  std::lock_guard<std::recursive_mutex> g(gdi_lock());
  uint32_t slot, generation;
  if (!decode(handle, &slot, &generation)) return false;
  Slot& s = table().slots[slot];
  if (s.generation != generation || !s.object) return false;
  std::shared_ptr<GdiObject> dying = std::move(s.object);
  s.object = nullptr;
  s.generation = s.generation % 0x7FFF + 1;
  table().free.push_back(slot);
  dying->handle = nullptr;
  return true;
}

std::shared_ptr<DC> find_dc(HDC dc) {
  std::shared_ptr<GdiObject> o = find_object(dc);
  if (!o || (o->kind != OBJ_DC && o->kind != OBJ_MEMDC)) return nullptr;
  return std::static_pointer_cast<DC>(o);
}

}  // namespace zq::gdi
