// The application's settings, read from the settings stream of the project
// objects list, and the other process-wide defaults start-up sets.
//
// Invariants:
// - The stream is read with the packed encodings; its two 32-bit fields are
//   big-endian. A stream that ends early is an error value and changes
//   nothing.
// - The character set follows from the script code by a fixed table; any
//   code not in it gives the default character set (1).
// - Until a settings stream is applied the defaults hold: appearance 0,
//   script code 0, character set 1, no file types, no MDI frame.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "loader/result.h"

namespace zq {

struct FileTypeEntry {
  std::string name;
  std::string mac_type;
  std::string mac_creator;
  std::string extensions;  // separated by ";"
};

struct AppSettings {
  uint8_t appearance = 0;
  int32_t script_code = 0;
  std::vector<FileTypeEntry> file_types;
  bool mdi = false;
  std::string mdi_caption;
};

Result<AppSettings> read_settings_stream(const uint8_t* bytes, uint32_t size);

int32_t charset_for_script(int32_t script_code);

// Process-wide state.
const AppSettings& app_settings();
void set_app_settings(AppSettings s);
int32_t app_charset();  // the character set of every font the runtime makes

struct DefaultFont {
  std::string name = "System";
  int32_t size = 12;
};
const DefaultFont& default_font();
void set_default_font(DefaultFont f);

}  // namespace zq
