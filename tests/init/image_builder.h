// A data1-like block for tests, laid down the way the compiler lays down
// its tables: 32-bit little-endian words, absolute pointers, literal string
// records, code pointers that are functions of the test binary.
//
// The block is never freed: class records keep pointers to its names and
// method tables for the life of the process, as they do with data1.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "loader/project_image.h"

namespace zq::image_fixture {

inline uint32_t addr_of(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

class Image {
 public:
  explicit Image(uint32_t capacity = 1 << 16) : buf_(new uint8_t[capacity]()), cap_(capacity) {}

  uint32_t base() const { return addr_of(buf_); }
  uint32_t here() const { return base() + size_; }
  ProgramImage image() const { return ProgramImage{buf_, size_, nullptr, 0}; }

  uint32_t word(uint32_t v) {
    uint32_t at = here();
    std::memcpy(buf_ + size_, &v, 4);
    size_ += 4;
    return at;
  }
  uint32_t words(std::initializer_list<uint32_t> vs) {
    uint32_t at = here();
    for (uint32_t v : vs) word(v);
    return at;
  }
  uint32_t code(const void* fn) { return word(addr_of(fn)); }
  uint32_t bytes(const std::vector<uint8_t>& b) {
    uint32_t at = here();
    std::memcpy(buf_ + size_, b.data(), b.size());
    size_ += static_cast<uint32_t>(b.size());
    align();
    return at;
  }
  // A literal string record (0 for the empty string).
  uint32_t literal(std::string_view text) {
    if (text.empty()) return 0;
    uint32_t chars = here();
    buf_[size_++] = static_cast<uint8_t>(text.size() > 255 ? 255 : text.size());
    std::memcpy(buf_ + size_, text.data(), text.size());
    size_ += static_cast<uint32_t>(text.size()) + 1;
    align();
    uint32_t len = static_cast<uint32_t>(text.size());
    return words({1, chars, len, len});
  }
  void patch(uint32_t address, uint32_t v) { std::memcpy(reinterpret_cast<void*>(static_cast<uintptr_t>(address)), &v, 4); }
  uint32_t read(uint32_t address) const {
    uint32_t v;
    std::memcpy(&v, reinterpret_cast<const void*>(static_cast<uintptr_t>(address)), 4);
    return v;
  }

 private:
  void align() {
    while (size_ % 4) buf_[size_++] = 0;
  }
  uint8_t* buf_;
  uint32_t cap_;
  uint32_t size_ = 0;
};

// One kind-0 class entry.
struct ClassEntry {
  int32_t size = 24;
  std::string_view name;
  int32_t super = -1;
  const void* ctor = nullptr;
  const void* dtor = nullptr;
  bool has_init = false;
  bool is_interface = false;
  std::vector<int32_t> interfaces;
  std::vector<std::pair<std::string_view, const void*>> methods;  // code ignored for interfaces
  struct Handler {
    std::string_view event;
    const void* code;
    int32_t key;
  };
  std::vector<Handler> handlers;
  std::vector<std::pair<std::string_view, const void*>> menu_handlers;
  std::vector<const void*> vtable;
};

inline uint32_t builtin_entry(Image& im, std::string_view name) {
  uint32_t n = im.literal(name);
  return im.words({1, n});
}

inline uint32_t class_entry(Image& im, const ClassEntry& e) {
  std::vector<uint32_t> names;
  uint32_t name = im.literal(e.name);
  std::vector<uint32_t> method_names, handler_names, menu_names;
  for (auto& m : e.methods) method_names.push_back(im.literal(m.first));
  for (auto& h : e.handlers) handler_names.push_back(im.literal(h.event));
  for (auto& m : e.menu_handlers) menu_names.push_back(im.literal(m.first));
  uint32_t at = im.words({0, static_cast<uint32_t>(e.size), name, static_cast<uint32_t>(e.super), e.has_init ? 1u : 0u});
  if (e.has_init) {
    im.code(e.ctor);
    im.code(e.dtor);
  }
  im.word(e.is_interface ? 1 : 0);
  im.word(static_cast<uint32_t>(e.interfaces.size()));
  for (int32_t i : e.interfaces) im.word(static_cast<uint32_t>(i));
  im.word(static_cast<uint32_t>(e.methods.size()));
  for (size_t i = 0; i < e.methods.size(); ++i) {
    im.word(method_names[i]);
    if (!e.is_interface) im.code(e.methods[i].second);
  }
  im.word(static_cast<uint32_t>(e.handlers.size()));
  for (size_t i = 0; i < e.handlers.size(); ++i) {
    im.word(handler_names[i]);
    im.code(e.handlers[i].code);
    im.word(static_cast<uint32_t>(e.handlers[i].key));
  }
  im.word(static_cast<uint32_t>(e.menu_handlers.size()));
  for (size_t i = 0; i < e.menu_handlers.size(); ++i) {
    im.word(menu_names[i]);
    im.code(e.menu_handlers[i].second);
  }
  im.word(static_cast<uint32_t>(e.vtable.size()));
  for (const void* v : e.vtable) im.code(v);
  return at;
}

// The project class table: class entries, then project object entries.
inline uint32_t class_table(Image& im, const std::vector<uint32_t>& classes, const std::vector<uint32_t>& objects) {
  uint32_t at = im.word(static_cast<uint32_t>(classes.size()));
  for (uint32_t c : classes) im.word(c);
  im.word(static_cast<uint32_t>(objects.size()));
  for (uint32_t o : objects) im.word(o);
  return at;
}

// A settings stream: appearance, unused, script code, file types, texts,
// MDI flag and caption.
inline std::vector<uint8_t> settings_stream(uint8_t appearance, int32_t script, bool mdi, std::string_view caption,
                                            bool with_file_type = false) {
  std::vector<uint8_t> s{appearance, 0, 0, 0, 0};
  for (int sh = 24; sh >= 0; sh -= 8) s.push_back(static_cast<uint8_t>(script >> sh));
  auto text = [&](std::string_view t) {
    s.push_back(static_cast<uint8_t>(t.size()));  // lengths below 64 take one byte
    s.insert(s.end(), t.begin(), t.end());
  };
  if (with_file_type) {
    s.push_back(1);
    text("Text");
    text("TEXT");
    text("ttxt");
    text(".txt;.text");
  } else {
    s.push_back(0);
  }
  s.push_back(1);  // one text the runtime reads past
  text("ignored");
  s.push_back(mdi ? 1 : 0);
  text(caption);
  return s;
}

}  // namespace zq::image_fixture
