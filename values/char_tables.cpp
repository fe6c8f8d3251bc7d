// Construction of the character tables from a text service.
//
// Invariants:
// - Each table entry is asked of the service once, for the single byte it
//   describes; nothing is cached beyond the tables themselves.
#include "values/char_tables.h"

namespace zq {

CharTables::CharTables(const TextServices& services) : services_(&services) {
  for (int i = 0; i < 256; ++i) {
    const auto b = static_cast<uint8_t>(i);
    lead_[i] = services.is_lead_byte(b) ? 1 : 0;
    if (lead_[i]) dbcs_ = true;
    char c = static_cast<char>(b);
    services.to_upper(&c, 1);
    upper_[i] = static_cast<uint8_t>(c);
    c = static_cast<char>(b);
    blank_[i] = (services.char_type(&c, 1) & (kTypeSpace | kTypeBlank)) ? 1 : 0;
  }
  std::array<int, 256> folded_from{};
  for (int i = 0; i < 256; ++i) ++folded_from[upper_[i]];
  for (int i = 0; i < 256; ++i) {
    caseless_[i] = folded_from[upper_[i]] == 1 ? 1 : 0;
    partner_[i] = static_cast<int16_t>(folded_from[upper_[i]] <= 2 ? i : kNoPartner);
    for (int j = 0; j < 256 && folded_from[upper_[i]] == 2; ++j) {
      if (j != i && upper_[j] == upper_[i]) partner_[i] = static_cast<int16_t>(j);
    }
  }
}

}  // namespace zq
