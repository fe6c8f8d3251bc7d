/*
 * Turns freshly loaded code1 and data1 blocks into runnable memory by filling in addresses known
 * only at load time. link_code reads the records of code2 in order: a relocation adds the data
 * address to one word of code1, and an import names a routine whose call sites form a chain inside
 * code1. Runtime and library routines are patched at once, while plugin imports wait in the shared
 * link state until bind_pending_plugin_imports resolves or traps them and then makes the code
 * read-only. relocate_data is independent of the records and adds base addresses to words of
 * data1. The code block must stay at its address between linking and the later binding.
 */
#include "loader/linker.h"

#include <cstring>

#include "base/abi/boundary.h"
#include "base/app_message.h"
#include "base/exit_status.h"
#include "loader/block.h"
#include "loader/entry_table.h"
#include "loader/le_bytes.h"
#include "loader/payload.h"
#include "loader/program.h"
#include "platform/win32.h"
#include "values/name_compare.h"

namespace zq {

namespace {

constexpr char kCannotLoad[] = "The application could not be loaded because ";

std::string hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%X", v);
  return b;
}

struct LoadedLibrary {
  std::string name;
  HMODULE module;
};

struct PendingImport {
  std::string text;  // after the "!"
  std::vector<uint32_t> sites;
};

// code and code_base are saved by link_code because the pending sites are offsets, and binding
// happens after the caller's LinkTarget is gone.
struct LinkState {
  std::vector<LoadedLibrary> libraries;  // never freed
  std::vector<PendingImport> pending;
  PluginImportResolver resolver = nullptr;
  uint32_t code_base = 0;
  uint8_t* code = nullptr;
  uint32_t code_size = 0;
};

LinkState& state() {
  static LinkState s;
  return s;
}

// Which bytes of code1 already belong to a chain site or relocation word.
class Claims {
 public:
  explicit Claims(uint32_t size) : mark_(size, 0) {}
  // 0 free, 1 taken by an earlier record, 2 taken by the chain being walked.
  uint8_t state(uint32_t off) const {
    // Tests all four bytes, so a partial overlap counts too: with a word taken at 8, offset 10 is
    // refused and 12 is free. The caller must have checked that off + 4 lies within the block.
    for (uint32_t i = 0; i < 4; ++i)
      if (mark_[off + i]) return mark_[off + i];
    return 0;
  }
  void take(uint32_t off, uint8_t how) { std::memset(&mark_[off], how, 4); }

 private:
  std::vector<uint8_t> mark_;
};

// Before patching, the word at a site holds the offset of the next site, and 0 ends the chain. A
// head of 0x20 whose word holds 0x80, whose word in turn holds 0, gives the sites 0x20 and 0x80.
// The whole list is collected first because patching overwrites these links.
Result<std::vector<uint32_t>> walk_chain(const LinkTarget& t, Claims& claims, uint32_t head,
                                         const std::string& name) {
  std::vector<uint32_t> sites;
  for (uint32_t off = head; off != 0; off = load_le32(t.code + off)) {
    // The size test comes first, since code_size - 4 would wrap to a huge limit for a block under
    // four bytes.
    if (t.code_size < 4 || off > t.code_size - 4)
      return Error{damaged_payload_message("the call chain of " + name + " leaves the code block at " + hex(off))};
    switch (claims.state(off)) {
      case 2: return Error{damaged_payload_message("the call chain of " + name + " loops at " + hex(off))};
      case 1:
        return Error{damaged_payload_message("the call chain of " + name + " overlaps another link record at " + hex(off))};
      default: break;
    }
    claims.take(off, 2);
    sites.push_back(off);
  }
  // The walk is over, so its marks become ordinary claims; left at 2, they would make a later
  // chain that meets them report a loop instead of an overlap.
  for (uint32_t off : sites) claims.take(off, 1);
  return sites;
}

// A site is the 32-bit operand of a relative call, counted from the byte after it. With code at
// 0x10000, site 0x20 and a routine at 0x20000, the word becomes 0x20000 - 0x10024 = 0xFFDC.
// Routines below the site work through unsigned wraparound.
void patch_sites(uint8_t* code, uint32_t code_base, const std::vector<uint32_t>& sites, uint32_t routine) {
  for (uint32_t off : sites) store_le32(code + off, routine - (code_base + off + 4));
}

// A failed load returns null and is not remembered, so the list holds loaded modules only.
HMODULE find_or_load_library(const std::string& name) {
  for (const LoadedLibrary& l : state().libraries)
    if (name_equal(l.name, name)) return l.module;
  HMODULE m = LoadLibraryA(name.c_str());
  if (m) state().libraries.push_back({name, m});
  return m;
}

// ---- traps for plugin imports that resolve to nothing ----

uint32_t g_trap_index;  // written by a trap stub just before it enters the runtime
std::vector<std::string>& trap_names() {
  static std::vector<std::string> names;
  return names;
}

void plugin_import_trap() {
  std::string text = "The plugin routine " + trap_names().at(g_trap_index) +
                     " could not be found. The application must shut down.";
  fatal_app_exit(text, kExitMissingRoutine);
}

const abi::EntryDesc kTrapDesc = abi::desc_of<&plugin_import_trap>();

// Stub: mov dword [g_trap_index], idx; mov eax, &kTrapDesc; jmp zq_common_thunk
uint32_t make_trap(const std::string& name) {
  static PageBlock page;
  static uint32_t used = 0;
  constexpr uint32_t kStub = 20;
  // A page holds 204 stubs of 20 bytes (4080 bytes); the 205th would end at 4100 and starts a new
  // page.
  if (!page.data() || used + kStub > 4096) {
    page.release();  // a full page stays mapped: earlier traps still point into it
    if (!page.allocate(4096, PAGE_EXECUTE_READWRITE)) return 0;
    used = 0;
  }
  // Taken before the push, so it is the index the new name receives. Names are never removed,
  // which keeps the index inside an existing stub valid.
  uint32_t idx = static_cast<uint32_t>(trap_names().size());
  trap_names().push_back(name);
  uint8_t* p = page.data() + used;
  uint32_t here = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
  p[0] = 0xC7; p[1] = 0x05;
  store_le32(p + 2, abi::word(&g_trap_index));
  store_le32(p + 6, idx);
  p[10] = 0xB8;
  store_le32(p + 11, abi::word(&kTrapDesc));
  p[15] = 0xE9;
  // The jump operand is its last four bytes, so the distance counts from here + 20, the end of the
  // stub.
  store_le32(p + 16, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&zq_common_thunk)) - (here + 20));
  used += kStub;
  return here;
}

}  // namespace

Status link_code(const LinkTarget& t, const uint8_t* code2, uint32_t n) {
  LinkState& s = state();
  s.code = t.code;
  s.code_size = t.code_size;
  s.code_base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(t.code));
  const uint32_t data_base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(t.data));
  Claims claims(t.code_size);
  uint32_t i = 0;
  while (i < n) {
    uint8_t kind = code2[i];
    if (kind == 2) {
      if (n - i < 5) return Error{damaged_payload_message("a relocation record is cut short at code2 offset " + hex(i))};
      uint32_t off = load_le32(code2 + i + 1);
      if (t.code_size < 4 || off > t.code_size - 4)
        return Error{damaged_payload_message("a relocation record points outside the code block at " + hex(off))};
      if (claims.state(off))
        return Error{damaged_payload_message("a relocation record overlaps another link record at " + hex(off))};
      claims.take(off, 1);
      // The word holds an offset into data1 and becomes an address: 0x10 with data at 0x500000
      // gives 0x500010. The claim above keeps a second record from adding the base again.
      store_le32(t.code + off, load_le32(t.code + off) + data_base);
      i += 5;
      continue;
    }
    if (kind != 1) {  // unknown kinds are skipped byte by byte
      ++i;
      continue;
    }
    if (n - i < 6) return Error{damaged_payload_message("an import record is cut short at code2 offset " + hex(i))};
    uint32_t head = load_le32(code2 + i + 1);
    uint32_t len = code2[i + 5];
    // The check above guarantees at least six bytes, so this subtraction cannot wrap.
    if (n - i - 6 < len) return Error{damaged_payload_message("an import record is cut short at code2 offset " + hex(i))};
    std::string name(reinterpret_cast<const char*>(code2 + i + 6), len);
    name = name.c_str();  // the name ends at a NUL, as the runtime compares it
    // Advances by the recorded length, not by name.size(), which may be shorter after the cut at a
    // NUL.
    i += 6 + len;

    // A head of 0 gives an empty list, yet a library or runtime routine must still be found or the
    // link fails.
    auto sites = walk_chain(t, claims, head, name);
    if (!sites) return Error{sites.error()};

    // Tested before the general "!" case, so X never reaches the plugin resolver as a kind letter.
    // "!XLib!Run" gives library "Lib" and routine "Run"; "!XRun" and "!X!Run" both give an empty
    // library name and routine "Run".
    if (name.size() >= 2 && name[0] == '!' && name[1] == 'X') {
      std::string rest = name.substr(2);
      size_t k = rest.find('!');
      std::string lib = (k == std::string::npos || k == 0) ? std::string() : rest.substr(0, k);
      std::string routine = k == std::string::npos ? rest : rest.substr(k + 1);
      HMODULE m = find_or_load_library(lib);
      if (!m)
        return Error{std::string(kCannotLoad) + "a necessary shared library " + lib + " could not be found."};
      FARPROC p = GetProcAddress(m, routine.c_str());
      if (!p)
        return Error{std::string(kCannotLoad) + "the routine " + routine + " could not be found in the shared library " + lib + "."};
      patch_sites(t.code, s.code_base, sites.value(), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)));
    } else if (!name.empty() && name[0] == '!') {
      // Until binding, the words at these sites still hold chain offsets, so compiled code must
      // not call through them before then.
      s.pending.push_back({name.substr(1), std::move(sites.value())});
    } else {
      void* r = find_entry_linear(name.c_str());
      if (!r) return Error{std::string(kCannotLoad) + "the routine " + name + " could not be found in the runtime."};
      patch_sites(t.code, s.code_base, sites.value(), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(r)));
    }
  }
  return {};
}

// data2 is a stream of 16-bit little-endian commands that move a cursor p through data1. p never
// passes data_size, which keeps the subtractions below from wrapping. An odd last byte is ignored.
Status relocate_data(const LinkTarget& t, const uint8_t* data2, uint32_t n) {
  const uint32_t code_base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(t.code));
  const uint32_t data_base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(t.data));
  uint32_t p = 0;
  for (uint32_t i = 0; i + 1 < n; i += 2) {
    uint16_t w = static_cast<uint16_t>(data2[i] | data2[i + 1] << 8);
    if ((w & 0xF000) == 0x8000) {
      // The low 12 bits hold the count less one: 0x8003 skips 4 bytes, and the longest skip is
      // 4096.
      uint32_t k = (w & 0x0FFFu) + 1;
      if (k > t.data_size - p)
        return Error{damaged_payload_message("a data relocation skip leaves the data block at " + hex(p))};
      p += k;
      continue;
    }
    uint16_t form = w & 0xFE00;
    if (form != 0x4000 && form != 0x4200 && form != 0x4600) continue;  // unknown: ignored, p stays
    // The low 9 bits hold the number of words less one, so 0x4201 adds the data address to two
    // words and moves p by 8. Forms 0x4000 and 0x4600 both add the code address.
    uint32_t words = (w & 0x01FFu) + 1;
    if (words * 4 > t.data_size - p)
      return Error{damaged_payload_message("a data relocation run leaves the data block at " + hex(p))};
    uint32_t add = form == 0x4200 ? data_base : code_base;
    for (uint32_t k = 0; k < words; ++k, p += 4) store_le32(t.data + p, load_le32(t.data + p) + add);
  }
  return {};
}

// Has to be set before binding; without a resolver, pending imports go to traps.
void set_plugin_import_resolver(PluginImportResolver resolver) { state().resolver = resolver; }

size_t pending_plugin_import_count() { return state().pending.size(); }

void bind_pending_plugin_imports() {
  LinkState& s = state();
  // Taken from the head of the list: the reverse of link order.
  while (!s.pending.empty()) {
    // The record leaves the list before the resolver runs, so the list holds just the imports
    // still to be bound.
    PendingImport rec = std::move(s.pending.back());
    s.pending.pop_back();
    void* routine = nullptr;
    if (!rec.text.empty()) {
      char kind = rec.text[0];
      size_t k = rec.text.find('!');
      std::string_view text(rec.text);
      // The text "kFoo!Bar" splits into kind 'k', class "Foo" and member "Bar"; "kBar" has an
      // empty class and member "Bar". Both views point into rec.text, so a resolver must copy what
      // it wants to keep beyond the call.
      std::string_view cls = (k == std::string::npos || k == 0) ? std::string_view() : text.substr(1, k - 1);
      std::string_view member = (k == std::string::npos || k == 0) ? text.substr(1) : text.substr(k + 1);
      if (s.resolver) routine = s.resolver(kind, cls, member);
    }
    uint32_t target = routine ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(routine)) : make_trap("!" + rec.text);
    if (target) patch_sites(s.code, s.code_base, rec.sites, target);
  }
  // The last writes to code1 are done: from now on it is read and execute only.
  const LoadedProgram& prog = loaded_program();
  if (prog.code_base) {
    DWORD old;
    // Rounds up to whole pages of 4096 bytes: 5000 becomes 8192, 4096 stays, and an empty block
    // counts as one page.
    uint32_t mapped = prog.code_size == 0 ? 4096 : (prog.code_size + 4095) & ~4095u;
    VirtualProtect(prog.code_base, mapped, PAGE_EXECUTE_READ, &old);
  }
}

// The modules stay loaded and the saved code pointers stay as they are; the next link_code
// overwrites those.
void reset_link_state_for_tests() {
  state().libraries.clear();
  state().pending.clear();
  state().resolver = nullptr;
}

}  // namespace zq
