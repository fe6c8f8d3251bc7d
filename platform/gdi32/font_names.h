// Windows face names to installed families.
//
// Programs ask for the faces every Windows system has (Arial, Times New
// Roman, Courier New, MS Sans Serif, System...). Each such name resolves to
// the installed family that matches its metrics, and the font then answers
// to its Windows name (GetTextFaceA, EnumFontsA), as if that face were
// installed. An installed family asked for by its own name is used as is.
// Any other name gets the default face chosen by the pitch and family bits.
//
// Invariants:
// - resolve_face always answers a family that is installed, unless no
//   font at all is installed (then family is empty).
// - Names compare without regard to ASCII case.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zq::platform::text {

struct ResolvedFace {
  std::string face_name;  // the name the font answers to
  std::string family;     // the installed family that draws it
};

// lfFaceName, lfPitchAndFamily and the realised character set to a face.
ResolvedFace resolve_face(const std::string& asked, uint8_t pitch_and_family, uint8_t charset);

// The Windows face names the layer offers on top of the installed families
// (only those whose target family is installed), sorted.
std::vector<std::string> windows_face_names();

}  // namespace zq::platform::text
