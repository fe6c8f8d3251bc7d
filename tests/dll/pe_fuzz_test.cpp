// The PE loader over damaged libraries: the test library cut short, its
// header fields, relocations, imports and exports pointed outside the file
// or the image, and random bytes changed. Every load must end in success or
// in a failure that says why, never in a read outside the file (each file is
// an exactly sized heap block, watched by AddressSanitizer) or the image.
// Damaged libraries are mapped and linked but never run: their code, once
// relocated wrongly, is no longer the library's.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/kernel32/pe_headers.h"
#include "platform/kernel32/pe_module.h"
#include "platform/win32.h"

namespace {
using platform::pe::le32;

std::vector<uint8_t> test_library() {
  std::ifstream in(ZQ_TESTDLL, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The built-in modules; every module reference it gives is released.
class BuiltinResolver : public platform::pe::Resolver {
 public:
  HMODULE load_module(const char* name) override {
    HMODULE h = LoadLibraryA(name);
    if (h) held_.push_back(h);
    return h;
  }
  FARPROC find_proc(HMODULE m, LPCSTR name) override { return GetProcAddress(m, name); }
  ~BuiltinResolver() override {
    for (HMODULE h : held_) FreeLibrary(h);
  }

 private:
  std::vector<HMODULE> held_;
};

// Maps and links a copy of bytes in an exactly sized block; "" on success.
std::string load(const std::vector<uint8_t>& bytes) {
  std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size() ? bytes.size() : 1]);
  if (!bytes.empty()) std::memcpy(exact.get(), bytes.data(), bytes.size());
  platform::pe::MapResult m = platform::pe::Image::map(exact.get(), bytes.size());
  if (!m) return m.error;
  BuiltinResolver r;
  return m.image->link(r);
}

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b.at(at + k) = static_cast<uint8_t>(v >> (8 * k));
}

// Where things are in the test library's file.
struct Map {
  const std::vector<uint8_t>& b;
  uint32_t pe() const { return le32(&b[0x3C]); }
  uint32_t opt() const { return pe() + 24; }
  uint32_t dir(int i) const { return opt() + 96 + 8 * i; }  // its RVA field; size follows
  uint32_t section(int i) const { return opt() + (b[pe() + 20] | b[pe() + 21] << 8) + 40 * i; }
  uint32_t sections() const { return b[pe() + 6] | b[pe() + 7] << 8; }
  uint32_t file_of(uint32_t rva) const {
    for (uint32_t i = 0; i < sections(); ++i) {
      uint32_t s = section(i), va = le32(&b[s + 12]), raw = le32(&b[s + 16]);
      if (rva >= va && rva - va < raw) return le32(&b[s + 20]) + (rva - va);
    }
    ADD_FAILURE() << "rva " << rva << " has no file data";
    return 0;
  }
};

}  // namespace

TEST(PeFuzz, TheIntactLibraryMapsAndLinks) {
  auto b = test_library();
  ASSERT_GT(b.size(), 1024u);
  EXPECT_EQ(load(b), "");
}

TEST(PeFuzz, EveryShortenedCopyFails) {
  auto b = test_library();
  Map m{b};
  // The last section's data ends the file.
  uint32_t last = m.section(m.sections() - 1);
  uint32_t data_end = le32(&b[last + 20]) + le32(&b[last + 16]);
  for (size_t n = 0; n < data_end; n += (n < 1024 ? 1 : 61)) {
    std::vector<uint8_t> cut(b.begin(), b.begin() + n);
    EXPECT_NE(load(cut), "") << "cut at " << n;
  }
}

TEST(PeFuzz, FieldsPointingOutsideFailWithTheirReason) {
  const auto intact = test_library();
  Map m{intact};
  uint32_t imports = m.file_of(le32(&intact[m.dir(1)]));
  uint32_t relocs = m.file_of(le32(&intact[m.dir(5)]));
  uint32_t exports = m.file_of(le32(&intact[m.dir(0)]));
  uint32_t image_size = le32(&intact[m.opt() + 56]);
  struct Case { const char* what; uint32_t at; uint32_t value; const char* reason; };
  const Case cases[] = {
      {"PE header offset", 0x3C, 0x7FFFFFF0, "PE header lies outside the file"},
      {"PE signature", m.pe(), 0x00004551, "no PE signature"},
      {"machine", m.pe() + 4, 0x8664, "not a library for i386"},
      {"optional header size", m.pe() + 20, 0xFFFF0000 | (m.sections() << 0), "optional header"},
      {"image size", m.opt() + 56, 0xFFFFF000, "image size"},
      {"header size", m.opt() + 60, 0x7FFFFFFF, "header size"},
      {"section alignment", m.opt() + 32, 0x3000, "power of two"},
      {"directory count", m.opt() + 92, 0x1000, "data directories"},
      {"entry point", m.opt() + 16, image_size - 4, "entry point"},
      {"section start", m.section(0) + 12, image_size, "section 1"},
      {"section file data", m.section(0) + 20, 0x7FFFFF00, "data lies outside the file"},
      {"import directory", m.dir(1), image_size - 4, "data directory 1"},
      {"relocation directory size", m.dir(5) + 4, 0x10000000, "data directory 5"},
      {"relocation block size", relocs + 4, 0x7FFFFFF0, "relocation block"},
      {"relocation page", relocs, image_size, "relocation points outside"},
      {"relocation type", relocs + 8, 0x0000A000, "unsupported type"},
      {"imported library name", imports + 12, image_size + 0x100, "name lies outside"},
      {"import lookup table", imports, 0x7FFFFFF0, "run past the end"},
      {"import address table", imports + 16, image_size - 2, "run past the end"},
      {"export address table", exports + 28, image_size - 4, "export table lies outside"},
      {"export count", exports + 20, 0x7FFFFFFF, "too large"},
      {"export name table", exports + 32, 0xFFFFFFF0, "export table lies outside"},
  };
  for (const Case& c : cases) {
    auto b = intact;
    if (std::string(c.what) == "optional header size") {
      b.at(c.at) = 0xFF, b.at(c.at + 1) = 0xFF;
    } else if (std::string(c.what) == "relocation type") {
      b.at(c.at) = 0x10, b.at(c.at + 1) = 0xA0;  // type 10
    } else {
      put32(b, c.at, c.value);
    }
    std::string err = load(b);
    EXPECT_NE(err.find(c.reason), std::string::npos) << c.what << ": " << err;
  }
}

TEST(PeFuzz, RandomDamageEndsInSuccessOrAReason) {
  const auto intact = test_library();
  Map m{intact};
  // Most of the damage goes to the headers and the tables, where the loader
  // reads; the rest anywhere.
  std::vector<std::pair<uint32_t, uint32_t>> regions = {{0, 0x400}};
  for (int d : {0, 1, 5}) {
    uint32_t at = m.file_of(le32(&intact[m.dir(d)]));
    regions.push_back({at, std::min<uint32_t>(le32(&intact[m.dir(d) + 4]) + 64, intact.size() - at)});
  }
  regions.push_back({0, static_cast<uint32_t>(intact.size())});
  std::mt19937 rng(20261215);
  int loaded = 0, failed = 0;
  for (int iter = 0; iter < 3000; ++iter) {
    auto b = intact;
    auto [start, len] = regions[rng() % regions.size()];
    int changes = 1 + rng() % 4;
    for (int k = 0; k < changes; ++k) {
      uint32_t at = start + rng() % len;
      switch (rng() % 3) {
        case 0: b[at] = static_cast<uint8_t>(rng()); break;
        case 1: b[at] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
        default:
          if (at + 4 <= b.size()) put32(b, at, rng() % 2 ? rng() : le32(&b[at]) + (rng() % 64) - 32);
      }
    }
    if (rng() % 8 == 0) b.resize(rng() % b.size());
    std::string err = load(b);
    (err.empty() ? loaded : failed)++;
  }
  EXPECT_GT(failed, 0);
  EXPECT_GT(loaded, 0);
}

TEST(PeFuzz, LoadLibraryOfADamagedFileFailsWithTheUsualError) {
  auto b = test_library();
  b.resize(b.size() / 2);
  std::string path = std::string(ZQ_TESTDLL) + ".short.dll";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
  SetLastError(0);
  EXPECT_EQ(LoadLibraryA(path.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
  EXPECT_NE(platform::library_load_error().find("outside the file"), std::string::npos) << platform::library_load_error();
  std::remove(path.c_str());
}
