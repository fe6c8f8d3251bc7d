// BinaryStream: bytes, integers, floating-point numbers and length-prefixed
// strings at a settable position.
//
// Invariants:
// - Numbers are most significant byte first unless LittleEndian (+28) is
//   set; a value that cannot be read whole gives 0 while the position
//   still moves over the bytes that were read.
// - Read(count) never allocates more than the bytes left in the file, so a
//   huge count costs no more than the file's size.
// - Length and Position are the disk file's; a negative Length is ignored.
#include <cstring>
#include <string>
#include <vector>

#include "base/abi/boundary.h"
#include "entry_decls.h"
#include "files/stream_common.h"
#include "files/streams.h"
#include "object/builtin_classes.h"
#include "object/object_lifecycle.h"
#include "values/string_handle.h"

namespace zq::files {
namespace {

constexpr int32_t kLittleEndianField = 28;

bool little(Object* o) { return field_read<uint8_t>(o, kLittleEndianField) != 0; }

// Reads exactly n bytes in file order into memory order; false when fewer came.
bool read_value(Object* o, void* out, int32_t n) {
  DiskFile* f = file_of(o);
  if (!f) return false;
  uint8_t b[8];
  int32_t got = 0;
  if (!f->read(b, n, &got) || got != n) return false;
  if (!little(o)) {
    for (int32_t i = 0; i < n / 2; ++i) std::swap(b[i], b[n - 1 - i]);
  }
  std::memcpy(out, b, static_cast<size_t>(n));
  return true;
}

void write_value(Object* o, const void* in, int32_t n) {
  DiskFile* f = file_of(o);
  if (!f) return;
  uint8_t b[8];
  std::memcpy(b, in, static_cast<size_t>(n));
  if (!little(o)) {
    for (int32_t i = 0; i < n / 2; ++i) std::swap(b[i], b[n - 1 - i]);
  }
  f->write(b, n);
}

void destroy_binary(Object* o) { close_stream_file(o); }

const bool g_installed = [] {
  set_builtin_lifecycle(BuiltinClass::BinaryStream, nullptr, reinterpret_cast<Code>(&abi::Wrap<&destroy_binary>::call));
  return true;
}();

}  // namespace

Object* new_binary_stream(std::unique_ptr<DiskFile> file) {
  if (!file) return nullptr;
  Object* o = create_instance(builtin_class(BuiltinClass::BinaryStream));
  field_write<DiskFile*>(o, kStreamFileField, file.release());
  return o;
}

}  // namespace zq::files

namespace zq::entry {
using namespace zq::files;

int32_t BinaryStreamReadByte(Object* o) {
  uint8_t v = 0;
  return read_value(o, &v, 1) ? v : 0;
}

int32_t BinaryStreamReadShort(Object* o) {
  int16_t v = 0;
  return read_value(o, &v, 2) ? v : 0;
}

int32_t BinaryStreamReadLong(Object* o) {
  int32_t v = 0;
  return read_value(o, &v, 4) ? v : 0;
}

double BinaryStreamReadFloat(Object* o) {
  float v = 0;
  return read_value(o, &v, 4) ? static_cast<double>(v) : 0.0;
}

double BinaryStreamReadDouble(Object* o) {
  double v = 0;
  return read_value(o, &v, 8) ? v : 0.0;
}

StringRecord* BinaryStreamReadPString(Object* o) {
  DiskFile* f = file_of(o);
  if (!f) return nullptr;
  uint8_t n = 0;
  int32_t got = 0;
  if (!f->read(&n, 1, &got) || got != 1 || n == 0) return nullptr;
  char buf[255];
  if (!f->read(buf, n, &got) || got != n) return nullptr;
  return StringHandle::from_bytes(buf, n).detach();
}

StringRecord* BinaryStreamRead(Object* o, int32_t count) {
  DiskFile* f = file_of(o);
  if (!f || count <= 0) return nullptr;
  int32_t left = f->length() - f->position();
  int32_t want = count < left ? count : left;
  if (want <= 0) return nullptr;
  std::vector<char> buf(static_cast<size_t>(want));
  int32_t got = 0;
  if (!f->read(buf.data(), want, &got) || got <= 0) return nullptr;
  return StringHandle::from_bytes(buf.data(), got).detach();
}

void BinaryStreamWriteByte(Object* o, int32_t value) {
  uint8_t v = static_cast<uint8_t>(value);
  write_value(o, &v, 1);
}

void BinaryStreamWriteShort(Object* o, int32_t value) {
  uint16_t v = static_cast<uint16_t>(value);
  write_value(o, &v, 2);
}

void BinaryStreamWriteLong(Object* o, int32_t value) { write_value(o, &value, 4); }

void BinaryStreamWriteFloat(Object* o, double value) {
  float v = static_cast<float>(value);
  write_value(o, &v, 4);
}

void BinaryStreamWriteDouble(Object* o, double value) { write_value(o, &value, 8); }

void BinaryStreamWritePString(Object* o, StringRecord* text) {
  DiskFile* f = file_of(o);
  if (!f) return;
  StringHandle t = StringHandle::adopt(text);
  int32_t n = t.length() > 255 ? 255 : t.length();
  std::string out(1, static_cast<char>(n));
  out.append(t.c_view(), static_cast<size_t>(n));
  f->write(out.data(), static_cast<int32_t>(out.size()));
}

void BinaryStreamWrite(Object* o, StringRecord* text) {
  DiskFile* f = file_of(o);
  if (!f) return;
  StringHandle t = StringHandle::adopt(text);
  f->write(t.c_view(), t.length());
}

void BinaryStreamClose(Object* o) {
  require_stream(o);
  close_stream_file(o);
}

bool BinaryStreamEOF(Object* o, int32_t) {
  DiskFile* f = file_of(o);
  return !f || f->at_end();
}

int32_t BinaryStreamGetLength(Object* o, int32_t) {
  DiskFile* f = file_of(o);
  return f ? f->length() : 0;
}

void BinaryStreamSetLength(Object* o, int32_t, int32_t n) {
  DiskFile* f = file_of(o);
  if (f) f->set_length(n);
}

int32_t BinaryStreamGetPosition(Object* o, int32_t) {
  DiskFile* f = file_of(o);
  return f ? f->position() : 0;
}

void BinaryStreamSetPosition(Object* o, int32_t, int32_t position) {
  DiskFile* f = file_of(o);
  if (f) f->set_position(position);
}

}  // namespace zq::entry
