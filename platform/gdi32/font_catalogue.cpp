// The font catalogue over a private fontconfig configuration.
//
// The folders are those of the fonts the layer is made for: Liberation
// (metric-compatible with the common Windows faces), DejaVu, and IPA Gothic
// for Japanese text when it is installed. ZQ_FONT_DIRS (colon-separated)
// replaces the list, for machines that keep these fonts elsewhere.
#define _FILE_OFFSET_BITS 64  // 64-bit directory cookies and inode numbers on i386
#include "platform/gdi32/font_catalogue.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace zq::platform::text {
namespace {

const char* const kFontDirs[] = {
    "/usr/share/fonts/truetype/liberation2",
    "/usr/share/fonts/truetype/liberation",
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/opentype/ipafont-gothic",
    "/usr/share/fonts/truetype/ipafont-gothic",
};

bool is_dir(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> font_dirs() {
  std::vector<std::string> dirs;
  if (const char* env = std::getenv("ZQ_FONT_DIRS"); env && *env) {
    std::string all(env);
    size_t start = 0;
    while (start <= all.size()) {
      size_t end = all.find(':', start);
      if (end == std::string::npos) end = all.size();
      if (end > start) dirs.push_back(all.substr(start, end - start));
      start = end + 1;
    }
  } else {
    for (const char* d : kFontDirs) dirs.push_back(d);
  }
  std::vector<std::string> present;
  for (const std::string& d : dirs)
    if (is_dir(d)) present.push_back(d);
  return present;
}

// fontconfig's weight scale to lfWeight's.
int lf_weight(int fc_weight) {
  if (fc_weight <= FC_WEIGHT_EXTRALIGHT) return 200;
  if (fc_weight <= FC_WEIGHT_LIGHT) return 300;
  if (fc_weight <= FC_WEIGHT_MEDIUM) return fc_weight < FC_WEIGHT_MEDIUM ? 400 : 500;
  if (fc_weight <= FC_WEIGHT_DEMIBOLD) return 600;
  if (fc_weight <= FC_WEIGHT_BOLD) return 700;
  if (fc_weight <= FC_WEIGHT_EXTRABOLD) return 800;
  return 900;
}

std::string get_string(FcPattern* p, const char* object) {
  FcChar8* s = nullptr;
  return FcPatternGetString(p, object, 0, &s) == FcResultMatch ? reinterpret_cast<char*>(s) : "";
}

int get_int(FcPattern* p, const char* object, int fallback) {
  int v = 0;
  return FcPatternGetInteger(p, object, 0, &v) == FcResultMatch ? v : fallback;
}

// The font files of a folder, sorted. Files are added one by one rather
// than as a folder, so fontconfig neither reads nor writes its caches.
std::vector<std::string> font_files(const std::string& dir) {
  std::vector<std::string> files;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      size_t dot = name.rfind('.');
      if (dot == std::string::npos) continue;
      std::string ext = name.substr(dot + 1);
      if (strcasecmp(ext.c_str(), "ttf") == 0 || strcasecmp(ext.c_str(), "otf") == 0 ||
          strcasecmp(ext.c_str(), "ttc") == 0)
        files.push_back(dir + "/" + name);
    }
    closedir(d);
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

bool same_name(const std::string& a, const std::string& b) {
  return strcasecmp(a.c_str(), b.c_str()) == 0;
}

const FontCatalogue& FontCatalogue::get() {
  static const FontCatalogue catalogue;
  return catalogue;
}

FontCatalogue::FontCatalogue() {
  FcConfig* config = FcConfigCreate();
  if (!config) return;
  for (const std::string& dir : font_dirs())
    for (const std::string& file : font_files(dir))
      FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()));

  FcPattern* all = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT,
                                          FC_WIDTH, FC_SPACING, FC_FONTFORMAT, nullptr);
  FcFontSet* set = FcFontList(config, all, objects);
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* p = set->fonts[i];
    std::string format = get_string(p, FC_FONTFORMAT);
    if (format != "TrueType" && format != "CFF") continue;  // outline faces only
    FaceFile f;
    f.family = get_string(p, FC_FAMILY);
    f.path = get_string(p, FC_FILE);
    if (f.family.empty() || f.path.empty()) continue;
    f.index = get_int(p, FC_INDEX, 0);
    f.weight = lf_weight(get_int(p, FC_WEIGHT, FC_WEIGHT_REGULAR));
    f.italic = get_int(p, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
    f.condensed = get_int(p, FC_WIDTH, FC_WIDTH_NORMAL) < FC_WIDTH_NORMAL;
    f.monospace = get_int(p, FC_SPACING, FC_PROPORTIONAL) >= FC_MONO;
    faces_.push_back(f);
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(all);
  FcConfigDestroy(config);

  std::sort(faces_.begin(), faces_.end(), [](const FaceFile& a, const FaceFile& b) {
    int c = strcasecmp(a.family.c_str(), b.family.c_str());
    if (c != 0) return c < 0;
    return std::tie(a.condensed, a.weight, a.italic, a.path, a.index) <
           std::tie(b.condensed, b.weight, b.italic, b.path, b.index);
  });
  for (const FaceFile& f : faces_)
    if (families_.empty() || !same_name(families_.back(), f.family)) families_.push_back(f.family);
}

bool FontCatalogue::has_family(const std::string& family) const {
  for (const std::string& f : families_)
    if (same_name(f, family)) return true;
  return false;
}

const FaceFile* FontCatalogue::find(const std::string& family, int weight, bool italic) const {
  const FaceFile* best = nullptr;
  long best_score = 0;
  for (const FaceFile& f : faces_) {
    if (!same_name(f.family, family)) continue;
    // Width first, then slant, then weight distance; ties keep the first
    // (sorted) face.
    long score = (f.condensed ? 1000000L : 0) + (f.italic != italic ? 10000L : 0) +
                 std::abs(f.weight - weight);
    if (!best || score < best_score) {
      best = &f;
      best_score = score;
    }
  }
  return best;
}

}  // namespace zq::platform::text
