// What the stream entry files share: the disk file field of a stream
// object, and closing it.
#pragma once
#include "base/raise.h"
#include "files/disk_file.h"
#include "object/field_access.h"
#include "object/object.h"

namespace zq::files {

constexpr int32_t kStreamFileField = 24;

inline Object* require_stream(Object* o) {
  if (!o) raise_builtin_exception(BuiltinException::NilObject);
  return o;
}
inline DiskFile* file_of(Object* o) { return field_read<DiskFile*>(require_stream(o), kStreamFileField); }
inline void close_stream_file(Object* o) {
  DiskFile* f = field_read<DiskFile*>(o, kStreamFileField);
  field_write<DiskFile*>(o, kStreamFileField, nullptr);
  delete f;  // closes: attached object, handle, marked file
}

}  // namespace zq::files
