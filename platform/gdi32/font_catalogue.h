// The fonts this layer can draw with: a fontconfig configuration of its
// own over a fixed set of font folders, so that what a program gets never
// depends on the user's font setup.
//
// Invariants:
// - The catalogue is built once, on first use, and never changes after.
// - faces() is sorted by family, then weight, then slant, then file, so
//   every lookup and every enumeration has one stable answer.
// - Family names compare without regard to ASCII case.
#pragma once
#include <string>
#include <vector>

namespace zq::platform::text {

struct FaceFile {
  std::string family;  // first family name of the face
  std::string path;
  int index = 0;       // face index within the file
  int weight = 400;    // as lfWeight numbers it (400 regular, 700 bold)
  bool italic = false; // italic or oblique
  bool condensed = false;
  bool monospace = false;
};

class FontCatalogue {
 public:
  static const FontCatalogue& get();

  const std::vector<FaceFile>& faces() const { return faces_; }
  // Installed family names, sorted, each once.
  const std::vector<std::string>& families() const { return families_; }
  bool has_family(const std::string& family) const;
  // The face of family closest to weight and slant (normal width first),
  // or null when the family is not installed.
  const FaceFile* find(const std::string& family, int weight, bool italic) const;

 private:
  FontCatalogue();
  std::vector<FaceFile> faces_;
  std::vector<std::string> families_;
};

bool same_name(const std::string& a, const std::string& b);

}  // namespace zq::platform::text
