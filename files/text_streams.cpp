// TextInputStream and TextOutputStream.
//
// Invariants:
// - A text input stream reads through its 1024-byte buffer at +28: the
//   next unread byte's index at +1052 and the count of valid bytes at
//   +1056; 0 <= next <= valid <= 1024 always.
// - A line ends at CR, LF or CR LF, also when the CR is the buffer's last
//   byte and the LF comes with the next refill; the end is not part of the
//   line. ReadAll keeps line ends as they are.
// - WriteLine writes the text and the Delimiter (CR LF when it is empty)
//   with one write.
#include <cstring>
#include <string>

#include "base/abi/boundary.h"
#include "entry_decls.h"
#include "files/stream_common.h"
#include "files/streams.h"
#include "object/builtin_classes.h"
#include "object/object_lifecycle.h"
#include "values/string_handle.h"

namespace zq::files {
namespace {

constexpr int32_t kBufferField = 28;
constexpr int32_t kBufferSize = 1024;
constexpr int32_t kNextField = 1052;
constexpr int32_t kValidField = 1056;
constexpr int32_t kDelimiterField = 28;

uint8_t* buffer_of(Object* o) { return o->bytes() + kBufferField; }

// Refills the buffer; false when nothing more could be read.
bool refill(Object* o, DiskFile* f) {
  int32_t got = 0;
  if (!f->read(buffer_of(o), kBufferSize, &got)) got = 0;
  field_write<int32_t>(o, kNextField, 0);
  field_write<int32_t>(o, kValidField, got);
  return got > 0;
}

void destroy_text_input(Object* o) { close_stream_file(o); }

void destroy_text_output(Object* o) {
  close_stream_file(o);
  string_unlock(field_read<StringRecord*>(o, kDelimiterField));
  field_write<StringRecord*>(o, kDelimiterField, nullptr);
}

Object* new_stream(BuiltinClass cls, std::unique_ptr<DiskFile> file) {
  if (!file) return nullptr;
  Object* o = create_instance(builtin_class(cls));
  field_write<DiskFile*>(o, kStreamFileField, file.release());
  return o;
}

const bool g_installed = [] {
  set_builtin_lifecycle(BuiltinClass::TextInputStream, nullptr,
                        reinterpret_cast<Code>(&abi::Wrap<&destroy_text_input>::call));
  set_builtin_lifecycle(BuiltinClass::TextOutputStream, nullptr,
                        reinterpret_cast<Code>(&abi::Wrap<&destroy_text_output>::call));
  return true;
}();

}  // namespace

Object* new_text_input_stream(std::unique_ptr<DiskFile> file) {
  return new_stream(BuiltinClass::TextInputStream, std::move(file));
}
Object* new_text_output_stream(std::unique_ptr<DiskFile> file) {
  return new_stream(BuiltinClass::TextOutputStream, std::move(file));
}
DiskFile* stream_disk_file(Object* stream) { return field_read<DiskFile*>(stream, kStreamFileField); }

}  // namespace zq::files

namespace zq::entry {
using namespace zq::files;

StringRecord* TextInputStreamReadLine(Object* o) {
  DiskFile* f = file_of(o);
  if (!f) return nullptr;
  std::string line;
  for (;;) {
    int32_t next = field_read<int32_t>(o, kNextField);
    int32_t valid = field_read<int32_t>(o, kValidField);
    if (next >= valid) {
      if (!refill(o, f)) break;
      continue;
    }
    const uint8_t* b = buffer_of(o);
    int32_t i = next;
    while (i < valid && b[i] != '\r' && b[i] != '\n') ++i;
    line.append(reinterpret_cast<const char*>(b + next), static_cast<size_t>(i - next));
    if (i == valid) {
      field_write<int32_t>(o, kNextField, valid);
      continue;
    }
    bool cr = b[i] == '\r';
    field_write<int32_t>(o, kNextField, i + 1);
    if (cr) {
      if (i + 1 >= valid) refill(o, f);
      int32_t n = field_read<int32_t>(o, kNextField);
      if (n < field_read<int32_t>(o, kValidField) && buffer_of(o)[n] == '\n') field_write<int32_t>(o, kNextField, n + 1);
    }
    break;
  }
  return StringHandle::from(line).detach();
}

StringRecord* TextInputStreamReadAll(Object* o) {
  DiskFile* f = file_of(o);
  if (!f) return nullptr;
  int32_t next = field_read<int32_t>(o, kNextField);
  int32_t valid = field_read<int32_t>(o, kValidField);
  std::string all(reinterpret_cast<const char*>(buffer_of(o) + next), static_cast<size_t>(valid - next));
  field_write<int32_t>(o, kNextField, 0);
  field_write<int32_t>(o, kValidField, 0);
  char chunk[65536];
  int32_t got = 0;
  while (f->read(chunk, sizeof chunk, &got) && got > 0) all.append(chunk, static_cast<size_t>(got));
  return StringHandle::from(all).detach();
}

bool TextInputStreamEOF(Object* o, int32_t) {
  DiskFile* f = file_of(o);
  if (!f) return false;
  return field_read<int32_t>(o, kNextField) >= field_read<int32_t>(o, kValidField) && f->at_end();
}

void TextInputStreamClose(Object* o) {
  require_stream(o);
  close_stream_file(o);
  field_write<int32_t>(o, kNextField, 0);
  field_write<int32_t>(o, kValidField, 0);
}

void TextOutputStreamWrite(Object* o, StringRecord* text) {
  DiskFile* f = file_of(o);
  if (!f) return;
  StringHandle t = StringHandle::adopt(text);
  f->write(t.c_view(), t.length());
}

void TextOutputStreamWriteLine(Object* o, StringRecord* text) {
  DiskFile* f = file_of(o);
  if (!f) return;
  StringHandle t = StringHandle::adopt(text);
  StringHandle d = StringHandle::adopt(field_read<StringRecord*>(o, kDelimiterField));
  std::string line(t.view());
  if (d.empty()) line += "\r\n";
  else line += d.view();
  f->write(line.data(), static_cast<int32_t>(line.size()));
}

void TextOutputStreamClose(Object* o) {
  require_stream(o);
  close_stream_file(o);
}

}  // namespace zq::entry
