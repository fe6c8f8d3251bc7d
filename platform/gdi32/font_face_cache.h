// FreeType faces, opened once per font file and kept for the process.
//
// Invariants:
// - One FT_Library for the layer; every FreeType call on it, or on any face
//   it opened, runs under freetype_lock() (FreeType objects are not
//   thread-safe, and faces are shared between realised fonts).
// - A face is never closed: the catalogue is a fixed, small set of files.
#pragma once
#include <mutex>
#include <string>

typedef struct FT_FaceRec_* FT_Face;

namespace zq::platform::text {

std::mutex& freetype_lock();

// The face at index of the file at path, or null when FreeType cannot open
// it. The caller holds freetype_lock().
FT_Face open_face(const std::string& path, int index);

}  // namespace zq::platform::text
