// Key names and characters for scripts (US layout).
#include "keys.h"

#include <strings.h>

#include <cctype>
#include <cstring>

namespace zq::automation {

// Turns script text into virtual keys and button ids, using fixed tables and the US keyboard
// layout. parse_key strips modifiers from the left, then tries the name table, the function keys
// and finally a single letter or digit. key_for_char works from one typed character to the key and
// Shift that produce it. Both build a local KeyChord and copy it out only on success, so a failed
// call leaves the caller's value unchanged.
bool parse_key(const std::string& name, KeyChord* out) {
  KeyChord k;
  std::string rest = name;
  for (;;) {
    size_t plus = rest.find('+');
    // A plus at the very end is not a separator, so "Ctrl+" stays whole and then matches no key
    // name.
    if (plus == std::string::npos || plus + 1 == rest.size()) break;
    std::string mod = rest.substr(0, plus);
    if (strcasecmp(mod.c_str(), "Ctrl") == 0) k.ctrl = true;
    else if (strcasecmp(mod.c_str(), "Shift") == 0) k.shift = true;
    else if (strcasecmp(mod.c_str(), "Alt") == 0) k.alt = true;
    else return false;
    rest = rest.substr(plus + 1);
  }
  static const struct {
    const char* name;
    BYTE vk;
  } names[] = {{"Enter", VK_RETURN}, {"Return", VK_RETURN}, {"Tab", VK_TAB},        {"Escape", VK_ESCAPE},
               {"Esc", VK_ESCAPE},   {"Left", VK_LEFT},     {"Right", VK_RIGHT},    {"Up", VK_UP},
               {"Down", VK_DOWN},    {"Home", VK_HOME},     {"End", VK_END},        {"PageUp", VK_PRIOR},
               {"PageDown", VK_NEXT}, {"Delete", VK_DELETE}, {"Backspace", VK_BACK}, {"Space", VK_SPACE},
               {"Insert", VK_INSERT}};
  for (const auto& n : names) {
    if (strcasecmp(rest.c_str(), n.name) == 0) {
      k.vk = n.vk;
      *out = k;
      return true;
    }
  }
  if ((rest[0] == 'F' || rest[0] == 'f') && rest.size() >= 2 && rest.size() <= 3) {
    int f = std::atoi(rest.c_str() + 1);
    // Comparing the number's text rejects what atoi lets through: "F05" gives 5, but "5" differs
    // from "05".
    if (f >= 1 && f <= 12 && std::to_string(f) == rest.substr(1)) {
      k.vk = static_cast<BYTE>(VK_F1 + f - 1);
      *out = k;
      return true;
    }
  }
  if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
    k.vk = static_cast<BYTE>(std::toupper(static_cast<unsigned char>(rest[0])));
    *out = k;
    return true;
  }
  return false;
}

bool key_for_char(char c, KeyChord* out) {
  KeyChord k;
  if (c >= 'a' && c <= 'z') k.vk = static_cast<BYTE>(c - 'a' + 'A');
  else if (c >= 'A' && c <= 'Z') {
    k.vk = static_cast<BYTE>(c);
    k.shift = true;
  } else if (c >= '0' && c <= '9') {
    k.vk = static_cast<BYTE>(c);
  } else {
    static const char* const shifted_digits = ")!@#$%^&*(";
    const char* d = std::strchr(shifted_digits, c);
    // strchr also finds the terminating zero, so a zero character has to be excluded separately.
    if (d && c) {
      // The position in the string is the digit: '%' is at index 5, so it becomes Shift and the 5
      // key.
      k.vk = static_cast<BYTE>('0' + (d - shifted_digits));
      k.shift = true;
    } else {
      static const struct {
        char plain, shifted;
        BYTE vk;
      } punct[] = {{';', ':', VK_OEM_1},     {'=', '+', VK_OEM_PLUS},   {',', '<', VK_OEM_COMMA},
                   {'-', '_', VK_OEM_MINUS}, {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2},
                   {'`', '~', VK_OEM_3},     {'[', '{', VK_OEM_4},      {'\\', '|', VK_OEM_5},
                   {']', '}', VK_OEM_6},     {'\'', '"', VK_OEM_7},     {' ', 0, VK_SPACE},
                   {'\n', 0, VK_RETURN},     {'\t', 0, VK_TAB}};
      bool found = false;
      for (const auto& p : punct) {
        // A shifted value of 0 means the row has no shifted character; without this test a zero c
        // would match the space row.
        if (c == p.plain || (p.shifted && c == p.shifted)) {
          k.vk = p.vk;
          k.shift = c != p.plain;
          found = true;
          break;
        }
      }
      if (!found) return false;
    }
  }
  *out = k;
  return true;
}

int answer_id(const std::string& name) {
  static const struct {
    const char* name;
    int id;
  } buttons[] = {{"OK", 1}, {"Cancel", 2}, {"Abort", 3}, {"Retry", 4}, {"Ignore", 5}, {"Yes", 6}, {"No", 7}};
  for (const auto& b : buttons)
    if (strcasecmp(name.c_str(), b.name) == 0) return b.id;
  // Zero can mean unknown because the ids start at 1; parse_script rejects a button name on it.
  return 0;
}

}  // namespace zq::automation
