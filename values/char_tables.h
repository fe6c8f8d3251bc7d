// The character rules of the string functions: the system's text services
// (lead bytes, character types, case mapping, locale comparison) and the
// byte tables built from them once.
//
// Invariants:
// - A CharTables is immutable after construction; its tables describe one
//   code page for its whole life (the system code page never changes while
//   the process runs).
// - upper(b) is what the case service makes of the single byte b; blank(b)
//   is true when the character type of b has C1_SPACE or C1_BLANK.
// - dbcs() is true exactly when some byte value is a lead byte.
// - system_char_tables() is built on first use behind a one-time guard, so
//   no thread reads it half-built.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace zq {

// Character type bits of CT_CTYPE1 that the string functions read.
constexpr uint16_t kTypeUpper = 0x0001;  // C1_UPPER
constexpr uint16_t kTypeSpace = 0x0008;  // C1_SPACE
constexpr uint16_t kTypeBlank = 0x0040;  // C1_BLANK

// The text services of the system code page, as the Win32 layer offers them.
class TextServices {
 public:
  virtual ~TextServices() = default;
  virtual bool is_lead_byte(uint8_t b) const = 0;
  // CT_CTYPE1 type of one character of one or two bytes.
  virtual uint16_t char_type(const char* p, int n) const = 0;
  virtual void to_upper(char* p, int n) const = 0;
  virtual void to_lower(char* p, int n) const = 0;
  // Locale order of two byte strings: -1, 0 or 1; 0 when the service fails.
  virtual int compare(uint32_t flags, std::string_view a, std::string_view b) const = 0;
};

class CharTables {
 public:
  explicit CharTables(const TextServices& services);

  const TextServices& services() const { return *services_; }
  bool dbcs() const { return dbcs_; }
  bool lead(uint8_t b) const { return lead_[b] != 0; }
  uint8_t upper(uint8_t b) const { return upper_[b]; }
  bool blank(uint8_t b) const { return blank_[b] != 0; }
  // True when no other byte folds onto what b folds onto, so b can be
  // matched exactly by a case-insensitive search.
  bool caseless(uint8_t b) const { return caseless_[b] != 0; }
  // When at most two bytes fold onto what b folds onto: the other one (or b
  // itself), so a search can scan for both at once. Else kNoPartner.
  static constexpr int kNoPartner = -1;
  int fold_partner(uint8_t b) const { return partner_[b]; }
  const uint8_t* upper_map() const { return upper_.data(); }

 private:
  const TextServices* services_;
  bool dbcs_ = false;
  std::array<uint8_t, 256> lead_{};
  std::array<uint8_t, 256> upper_{};
  std::array<uint8_t, 256> blank_{};
  std::array<uint8_t, 256> caseless_{};
  std::array<int16_t, 256> partner_{};
};

// The services of the Win32 layer for the system code page.
const TextServices& system_text_services();
// Tables of the system code page, built once.
const CharTables& system_char_tables();

}  // namespace zq
