// Script text to commands: one command a line, arguments checked here so a
// bad script fails before it runs.
//
// Invariant: every Command that parse_script returns has the arguments its
// command needs, in order (drag: TARGET X1 Y1 X2 Y2; wait-window: TITLE
// SECONDS; expect-text: TARGET TEXT; snapshot and client-snapshot: TARGET FILE).
#include <cctype>
#include <sstream>

#include "keys.h"
#include "platform/automation.h"

namespace zq::automation {
namespace {

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::string unquote(const std::string& s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

// Splits on blanks, keeping "quoted parts" whole (quotes removed).
std::vector<std::string> tokens(const std::string& s) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size()) break;
    std::string t;
    if (s[i] == '"') {
      size_t end = s.find('"', i + 1);
      if (end == std::string::npos) end = s.size();
      t = s.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      while (i < s.size() && s[i] != ' ' && s[i] != '\t') t += s[i++];
    }
    out.push_back(t);
  }
  return out;
}

bool is_number(const std::string& s) {
  if (s.empty()) return false;
  size_t i = (s[0] == '-') ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// A non-negative number of seconds such as 3 or 0.5.
bool is_seconds(const std::string& s) {
  size_t dot = s.find('.');
  if (dot == std::string::npos) return is_number(s) && s[0] != '-';
  return (dot == 0 || is_number(s.substr(0, dot))) && s[0] != '-' && is_number(s.substr(dot + 1));
}

// The text of the first n raw words of rest joined back, and the words after.
std::string join(const std::vector<std::string>& t, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i) out += (i > from ? " " : "") + t[i];
  return out;
}

}  // namespace

bool parse_script(const std::string& text, std::vector<Command>* out, std::string* error) {
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  out->clear();
  auto fail = [&](const std::string& why) {
    *error = "line " + std::to_string(line) + ": " + why;
    return false;
  };
  while (std::getline(in, raw)) {
    ++line;
    std::string s = trim(raw);
    if (s.empty() || s[0] == '#') continue;
    size_t space = s.find_first_of(" \t");
    Command c;
    c.line = line;
    c.name = s.substr(0, space);
    std::string rest = space == std::string::npos ? "" : trim(s.substr(space));
    std::vector<std::string> t = tokens(rest);
    const std::string& n = c.name;
    if (n == "click" || n == "double-click" || n == "close" || n == "type" || n == "menu" || n == "answer" ||
        n == "key") {
      if (rest.empty()) return fail(n + " needs " + (n == "type" ? "a TEXT" : n == "menu" ? "a PATH" : n == "answer" ? "a BUTTON" : n == "key" ? "a NAME" : "a TARGET"));
      c.args = {unquote(rest)};
      if (n == "key") {
        KeyChord chord;
        if (!parse_key(c.args[0], &chord)) return fail("unknown key \"" + c.args[0] + "\"");
      }
      if (n == "answer" && answer_id(c.args[0]) == 0) return fail("unknown button \"" + c.args[0] + "\"");
    } else if (n == "wait-window") {
      if (t.empty()) return fail("wait-window needs a TITLE");
      std::string seconds = "10";
      size_t end = t.size();
      if (t.size() >= 2 && is_seconds(t.back())) {
        seconds = t.back();
        --end;
      }
      c.args = {t.size() == 1 || end == 1 ? t[0] : join(t, 0, end), seconds};
    } else if (n == "drag") {
      if (t.size() < 5) return fail("drag needs TARGET X1 Y1 X2 Y2");
      for (size_t i = t.size() - 4; i < t.size(); ++i)
        if (!is_number(t[i])) return fail("drag needs numbers for X1 Y1 X2 Y2");
      c.args = {join(t, 0, t.size() - 4), t[t.size() - 4], t[t.size() - 3], t[t.size() - 2], t[t.size() - 1]};
    } else if (n == "snapshot" || n == "client-snapshot") {
      if (t.size() < 2) return fail(n + " needs TARGET FILE.png");
      c.args = {join(t, 0, t.size() - 1), t.back()};
    } else if (n == "expect-text") {
      if (t.empty()) return fail("expect-text needs TARGET TEXT");
      std::string target = t[0];
      // The text is everything after the target word (or quoted target).
      std::string after = trim(rest.substr(rest[0] == '"' ? rest.find('"', 1) + 1 : target.size()));
      c.args = {target, unquote(after)};
    } else if (n == "advance") {
      if (t.size() != 1 || !is_number(t[0]) || t[0][0] == '-') return fail("advance needs a number of milliseconds");
      c.args = {t[0]};
    } else if (n == "tree") {
      if (!t.empty()) return fail("tree takes no argument");
    } else {
      return fail("unknown command \"" + n + "\"");
    }
    out->push_back(std::move(c));
  }
  return true;
}

}  // namespace zq::automation
