// Windows libraries (i386 PE DLLs) loaded into this process.
//
// An Image is one library mapped into memory: its headers and sections are
// copied to their places, base relocations applied for where it landed, its
// imports linked through a Resolver, its pages given their sections'
// protections, and its entry point (DllMain) called on attach and detach.
// Every header field, table and relocation is checked against the file and
// the image before it is used: a malformed library gives an error text,
// never a read or write outside the file or the image. What the library's
// own code does once it runs is its own matter.
//
// The export table is copied out when the image is mapped, so lookups never
// read the library's memory (which its code may change).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32_types.h"

namespace platform::pe {

constexpr long kMaxFileSize = 256l << 20;
constexpr uint32_t kMaxImageSize = 256u << 20;

// How a library's imports find their modules and routines.
class Resolver {
 public:
  virtual ~Resolver() = default;
  // A counted reference to the module of that name, or null.
  virtual HMODULE load_module(const char* name) = 0;
  // A routine by name, or by ordinal (MAKEINTRESOURCEA), or null.
  virtual FARPROC find_proc(HMODULE module, LPCSTR name) = 0;
};

// What an export lookup finds: an address, a forwarder ("LIBRARY.Name" or
// "LIBRARY.#ordinal"), or neither.
struct Export {
  FARPROC address = nullptr;
  std::string forwarder;
};

class Image;
struct MapResult {
  std::unique_ptr<Image> image;
  std::string error;
  explicit operator bool() const { return image != nullptr; }
};

struct Layout;  // the checked headers (pe_headers.h)

class Image {
 public:
  // Checks the headers, maps the image and applies its base relocations.
  static MapResult map(const uint8_t* file, size_t size);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  HMODULE handle() const { return reinterpret_cast<HMODULE>(base_); }
  uint32_t preferred_base() const;
  uint32_t size() const { return size_; }

  // Links the imports, then gives the pages their protections. "" or why not.
  std::string link(Resolver& resolver);
  // DllMain(DLL_PROCESS_ATTACH); when it answers FALSE, DllMain(DLL_PROCESS_DETACH)
  // follows at once and the result says so. "" when attached.
  std::string attach();
  // DllMain(DLL_PROCESS_DETACH) if attach succeeded; then not attached.
  void detach();

  // By name (exact case), or by ordinal (MAKEINTRESOURCEA).
  Export find_export(LPCSTR name) const;

 private:
  struct ExportTable;
  Image();
  uint8_t* base_ = nullptr;
  uint32_t size_ = 0;      // the mapping's length (whole pages)
  std::unique_ptr<Layout> layout_;
  std::unique_ptr<ExportTable> exports_;
  bool attached_ = false;
};

}  // namespace platform::pe
