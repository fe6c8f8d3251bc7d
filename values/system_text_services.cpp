// The text services of the system code page, through the Win32 layer, and
// the character tables built from them once.
//
// Invariants:
// - Every call names LOCALE_USER_DEFAULT and CT_CTYPE1 as the string
//   functions require; a failed GetStringTypeExA reads as "no type bits" and
//   a failed CompareStringA as "equal".
// - system_char_tables() is constructed by the first caller under the
//   language's static-initialisation guard; other threads wait for it.
#include "platform/win32.h"

#include "values/char_tables.h"

namespace zq {
namespace {

class SystemTextServices final : public TextServices {
 public:
  bool is_lead_byte(uint8_t b) const override { return IsDBCSLeadByte(b) != 0; }

  uint16_t char_type(const char* p, int n) const override {
    WORD types[2] = {0, 0};
    if (n < 1 || n > 2) return 0;
    if (!GetStringTypeExA(LOCALE_USER_DEFAULT, CT_CTYPE1, p, n, types)) return 0;
    return types[0];
  }

  void to_upper(char* p, int n) const override {
    if (n > 0) CharUpperBuffA(p, static_cast<DWORD>(n));
  }
  void to_lower(char* p, int n) const override {
    if (n > 0) CharLowerBuffA(p, static_cast<DWORD>(n));
  }

  int compare(uint32_t flags, std::string_view a, std::string_view b) const override {
    switch (CompareStringA(LOCALE_USER_DEFAULT, flags, a.data(), static_cast<int>(a.size()), b.data(),
                           static_cast<int>(b.size()))) {
      case CSTR_LESS_THAN: return -1;
      case CSTR_GREATER_THAN: return 1;
      default: return 0;
    }
  }
};

}  // namespace

const TextServices& system_text_services() {
  static const SystemTextServices services;
  return services;
}

const CharTables& system_char_tables() {
  static const CharTables tables(system_text_services());
  return tables;
}

}  // namespace zq
