// The stream objects (TextInputStream, TextOutputStream, BinaryStream) as
// the folder items make them: each takes over an open disk file.
//
// Invariants:
// - A stream object holds its disk file at +24 (null after Close); the
//   stream owns it and its destructor closes and frees it.
// - A stream without a disk file does nothing and gives nil, 0 or 0.0;
//   only EOF answers otherwise (true for BinaryStream, false for
//   TextInputStream).
#pragma once
#include <memory>

#include "files/disk_file.h"
#include "object/object.h"

namespace zq::files {

// New stream objects (count 1) over the file; null when file is null.
Object* new_text_input_stream(std::unique_ptr<DiskFile> file);
Object* new_text_output_stream(std::unique_ptr<DiskFile> file);
Object* new_binary_stream(std::unique_ptr<DiskFile> file);

// The disk file of a stream object (null when closed).
DiskFile* stream_disk_file(Object* stream);

}  // namespace zq::files
