// Mapping a PE image, its page protections, and its entry point.
//
// The image is one anonymous mapping of whole pages, asked for at the
// preferred base and relocated wherever it lands. Headers and sections are
// copied in while it is writable; after linking, each page gets the union of
// the protections of the sections that cover it (headers read-only, pages
// of no section inaccessible).
#include <sys/mman.h>

#include <algorithm>
#include <cstring>

#include "platform/kernel32/pe_tables.h"
#include "platform/kernel32/pe_thread_block.h"
#include "platform/win32.h"

namespace platform::pe {

// Deriving from ExportTables lets pe_module.h declare this type by name alone, without including
// pe_tables.h, which itself includes pe_module.h.
struct Image::ExportTable : ExportTables {};

namespace {
constexpr uint32_t kPage = 4096;
constexpr DWORD kProcessDetach = 0, kProcessAttach = 1;
using EntryPoint = BOOL(__attribute__((stdcall)) *)(HINSTANCE, DWORD, LPVOID);

// Rounds up to whole pages: 4096 stays 4096 and 4097 becomes 8192. The sum cannot overflow for
// sizes read_layout has accepted, which are at most 256 MiB.
uint32_t page_up(uint32_t v) { return (v + kPage - 1) & ~(kPage - 1); }

// Write and execute each bring read with them. Flags with none of the three bits give 0, which is
// PROT_NONE.
int protection(uint32_t flags) {
  return ((flags & kScnRead) ? PROT_READ : 0) | ((flags & kScnWrite) ? PROT_READ | PROT_WRITE : 0) |
         ((flags & kScnExecute) ? PROT_READ | PROT_EXEC : 0);
}
}  // namespace

// Defined here, where Layout and ExportTable are complete types, as the unique_ptr members need
// for destroying them.
Image::Image() = default;

// Only unmaps. DllMain is not called from here, so a library that should hear of its unloading
// needs detach first.
Image::~Image() {
  if (base_) munmap(base_, size_);
}

uint32_t Image::preferred_base() const { return layout_->image_base; }

MapResult Image::map(const uint8_t* file, size_t size) {
  LayoutResult r = read_layout(file, size);
  if (!r.error.empty()) return {nullptr, r.error};
  // From here img owns everything, so each early return below also unmaps the image.
  std::unique_ptr<Image> img(new Image());
  img->layout_ = std::make_unique<Layout>(std::move(r.layout));
  const Layout& l = *img->layout_;
  img->size_ = page_up(l.image_size);
  void* hint = reinterpret_cast<void*>(static_cast<uintptr_t>(l.image_base));
  // Without MAP_FIXED the base is only a wish: the kernel may choose another place, and no
  // existing mapping is replaced. The fresh pages are zero, which supplies the part of a section
  // beyond its file data.
  void* p = mmap(hint, img->size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return {nullptr, "there is no room for the library's image"};
  img->base_ = static_cast<uint8_t*>(p);
  std::memcpy(img->base_, file, l.headers_size);
  for (const Section& s : l.sections)
    if (s.raw_size) std::memcpy(img->base_ + s.rva, file + s.raw_offset, s.raw_size);
  // The difference is taken modulo 2^32, so moving down works too: landing at 0x00400000 instead
  // of 0x10000000 gives 0xF0400000, and adding that wraps to the right address.
  uint32_t delta = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)) - l.image_base;
  std::string err = apply_relocations(img->base_, l, delta);
  if (err.empty()) {
    img->exports_ = std::make_unique<ExportTable>();
    err = read_exports(img->base_, l, *img->exports_);
  }
  if (!err.empty()) return {nullptr, err};
  return {std::move(img), ""};
}

std::string Image::link(Resolver& resolver) {
  const Layout& l = *layout_;
  // Imports come first because the address tables they fill may lie in pages that become read-only
  // below.
  std::string err = link_imports(base_, l, resolver);
  if (!err.empty()) return err;
  std::vector<int> prot(size_ / kPage, PROT_NONE);
  for (uint32_t pg = 0; pg < page_up(l.headers_size) / kPage; ++pg) prot[pg] = PROT_READ;
  for (const Section& s : l.sections) {
    // An empty section must not touch a page: with an alignment below 4096 it could start in
    // mid-page, and the loop below would then add its flags to that page.
    if (s.size == 0) continue;
    // A section reaches to the next alignment boundary, as Windows maps it.
    uint64_t end = std::min<uint64_t>(size_, (static_cast<uint64_t>(s.rva) + s.size + l.section_alignment - 1) &
                                                 ~static_cast<uint64_t>(l.section_alignment - 1));
    // A section at 0x1000 of size 0x1234, aligned to 0x1000, ends at 0x3000 and covers pages 1 and
    // 2. The OR matters when small alignments let two sections share a page.
    for (uint64_t pg = s.rva / kPage; pg * kPage < end; ++pg) prot[pg] |= protection(s.flags);
  }
  // Neighbouring pages with equal protection are changed in one call.
  for (size_t pg = 0; pg < prot.size();) {
    size_t run = pg;
    while (run < prot.size() && prot[run] == prot[pg]) ++run;
    if (mprotect(base_ + pg * kPage, (run - pg) * kPage, prot[pg]) != 0) return "the library's pages cannot be protected";
    pg = run;
  }
  return "";
}

std::string Image::attach() {
  const Layout& l = *layout_;
  // Leaves attached_ false, so a later detach does nothing either.
  if (l.entry == 0 || !(l.characteristics & kFileDll)) return "";
  ensure_thread_block();
  auto entry = reinterpret_cast<EntryPoint>(base_ + l.entry);
  if (!entry(handle(), kProcessAttach, nullptr)) {
    entry(handle(), kProcessDetach, nullptr);
    return "the library's initialisation failed";
  }
  attached_ = true;
  return "";
}

void Image::detach() {
  if (!attached_) return;
  // Cleared before the call, so a repeated or nested detach does not run the entry point again.
  attached_ = false;
  // Detaching may happen on another thread than attaching, and the block belongs to a single
  // thread.
  ensure_thread_block();
  reinterpret_cast<EntryPoint>(base_ + layout_->entry)(handle(), kProcessDetach, nullptr);
}

Export Image::find_export(LPCSTR name) const {
  const ExportTable& t = *exports_;
  const ExportEntry* e = nullptr;
  if (IS_INTRESOURCE(name)) {
    // An ordinal below the base wraps to a huge index and fails the bound check: 3 with a base of
    // 5 gives 0xFFFFFFFE.
    uint32_t index = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name)) - t.ordinal_base;
    if (index < t.functions.size()) e = &t.functions[index];
  } else {
    // Relies on read_exports having sorted the names by the same comparison. Among duplicates the
    // first in the file's order is found, since that sort is stable.
    auto it = std::lower_bound(t.names.begin(), t.names.end(), name,
                               [](const auto& entry, const char* n) { return entry.first < n; });
    if (it != t.names.end() && it->first == name) e = &t.functions[it->second];
  }
  // An unused ordinal, with neither RVA nor forwarder, gives the same empty result as an unknown
  // name.
  Export out;
  if (!e) return out;
  if (!e->forwarder.empty()) out.forwarder = e->forwarder;
  else if (e->rva) out.address = reinterpret_cast<FARPROC>(base_ + e->rva);
  return out;
}

}  // namespace platform::pe
