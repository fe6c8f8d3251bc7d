// The face substitution table.
#include "platform/gdi32/font_names.h"

#include <strings.h>

#include <algorithm>

#include "platform/gdi32/font_catalogue.h"

namespace zq::platform::text {
namespace {

constexpr const char* kSans = "Liberation Sans";
constexpr const char* kSerif = "Liberation Serif";
constexpr const char* kMono = "Liberation Mono";
constexpr const char* kGothic = "IPAGothic";

struct Alias {
  const char* asked;
  const char* face_name;  // the Windows face it stands for
  const char* family;     // installed family drawing it
  bool listed;            // enumerated as a face of its own
};

// Liberation Sans, Serif and Mono share their advance widths and vertical
// metrics with Arial, Times New Roman and Courier New, so layouts come out
// as on Windows. MS Sans Serif and System have no metric twin; Liberation
// Sans is the closest in widths.
constexpr Alias kAliases[] = {
    {"Arial", "Arial", kSans, true},
    {"Helvetica", "Arial", kSans, false},
    {"MS Sans Serif", "MS Sans Serif", kSans, true},
    {"Microsoft Sans Serif", "Microsoft Sans Serif", kSans, true},
    {"MS Shell Dlg", "MS Shell Dlg", kSans, false},
    {"MS Shell Dlg 2", "MS Shell Dlg 2", kSans, false},
    {"System", "System", kSans, true},
    {"Tahoma", "Tahoma", kSans, false},
    {"Verdana", "Verdana", kSans, false},
    {"Times New Roman", "Times New Roman", kSerif, true},
    {"Times", "Times New Roman", kSerif, false},
    {"MS Serif", "MS Serif", kSerif, true},
    {"Courier New", "Courier New", kMono, true},
    {"Courier", "Courier New", kMono, false},
    {"Fixedsys", "Fixedsys", kMono, true},
    {"Terminal", "Terminal", kMono, true},
    {"Lucida Console", "Lucida Console", kMono, true},
    {"MS UI Gothic", "MS UI Gothic", kGothic, true},
    {"MS Gothic", "MS Gothic", kGothic, true},
    {"MS PGothic", "MS PGothic", kGothic, true},
};

// lfPitchAndFamily bits.
constexpr uint8_t kFixedPitch = 1;
constexpr uint8_t kFamilyMask = 0xF0;
constexpr uint8_t kFamilyRoman = 0x10;
constexpr uint8_t kFamilyModern = 0x30;
constexpr uint8_t kShiftJis = 128;

const char* const kFallbacks[] = {kSans, "DejaVu Sans", "Liberation Serif", "DejaVu Serif"};

std::string installed_or_fallback(const std::string& family) {
  const FontCatalogue& cat = FontCatalogue::get();
  if (cat.has_family(family)) return family;
  for (const char* f : kFallbacks)
    if (cat.has_family(f)) return f;
  return cat.families().empty() ? "" : cat.families().front();
}

}  // namespace

ResolvedFace resolve_face(const std::string& asked, uint8_t pitch_and_family, uint8_t charset) {
  const FontCatalogue& cat = FontCatalogue::get();
  // Japanese text needs a face with its glyphs, whatever was asked.
  bool japanese = charset == kShiftJis && cat.has_family(kGothic);
  if (!asked.empty()) {
    for (const Alias& a : kAliases) {
      if (!same_name(asked, a.asked)) continue;
      if (japanese) return {a.face_name, kGothic};
      return {a.face_name, installed_or_fallback(a.family)};
    }
    for (const std::string& f : cat.families())
      if (same_name(f, asked)) return {f, japanese ? kGothic : f};
  }
  if (japanese) return {"MS UI Gothic", kGothic};
  // The default face by pitch and family, named as Windows would.
  uint8_t family = pitch_and_family & kFamilyMask;
  if (family == kFamilyModern || (pitch_and_family & kFixedPitch))
    return {"Courier New", installed_or_fallback(kMono)};
  if (family == kFamilyRoman) return {"Times New Roman", installed_or_fallback(kSerif)};
  return {"Arial", installed_or_fallback(kSans)};
}

std::vector<std::string> windows_face_names() {
  const FontCatalogue& cat = FontCatalogue::get();
  std::vector<std::string> names;
  for (const Alias& a : kAliases)
    if (a.listed && cat.has_family(a.family)) names.push_back(a.face_name);
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
  return names;
}

}  // namespace zq::platform::text
