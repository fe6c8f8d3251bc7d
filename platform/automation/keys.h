// Key names and characters for scripts: what `key` and `type` press.
#pragma once
#include <string>

#include "platform/win32.h"

namespace zq::automation {

struct KeyChord {
  BYTE vk = 0;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
};

// "Ctrl+Shift+F4", "Enter", "a"...; false for a name it does not know.
bool parse_key(const std::string& name, KeyChord* out);
// The key (and Shift) that types c on a US keyboard; false if none does.
bool key_for_char(char c, KeyChord* out);
// IDOK, IDCANCEL, ... for a button name (any letter case); 0 if unknown.
int answer_id(const std::string& name);

}  // namespace zq::automation
