// The entry routines that manage strings as such: lock, unlock, concatenate,
// compare, the field accessors, the two views, the four-character code, and
// the plugin services that give plugins the same records.
//
// Invariants:
// - Arguments are borrowed; a string result carries one reference that
//   belongs to the caller (it may be an argument's own record, shared).
// - stringSetter takes the new reference before dropping the old one, so
//   storing the value the field already holds keeps it alive.
// - A nil object reads as an empty field and ignores stores.
#include <cstring>

#include "entry_decls.h"
#include "platform/win32.h"
#include "values/string_handle.h"

namespace zq::entry {
namespace {

StringRecord** field_at(Object* object, int32_t offset) {
  return reinterpret_cast<StringRecord**>(reinterpret_cast<uint8_t*>(object) + offset);
}

int32_t length_of(const StringRecord* s) { return s ? s->length : 0; }
const char* chars_of(const StringRecord* s) {
  return s ? s->text() : reinterpret_cast<const char*>(kEmptyCText);
}

}  // namespace

void RuntimeLockString(StringRecord* s) { string_lock(s); }
void RuntimeUnlockString(StringRecord* s) { string_unlock(s); }

StringRecord* RuntimeAddString(StringRecord* first, StringRecord* second) {
  return string_concat(first, second);
}

int32_t RuntimeStringCompare(StringRecord* first, StringRecord* second) {
  int r = CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, chars_of(first), length_of(first),
                         chars_of(second), length_of(second));
  switch (r) {
    case CSTR_LESS_THAN: return -1;
    case CSTR_GREATER_THAN: return 1;
    default: return 0;  // equal, or a failed call
  }
}

StringRecord* stringGetter(Object* object, int32_t offset) {
  if (!object) return nullptr;
  StringRecord* s = *field_at(object, offset);
  string_lock(s);
  return s;
}

void stringSetter(Object* object, int32_t offset, StringRecord* value) {
  if (!object) return;
  StringRecord** field = field_at(object, offset);
  string_lock(value);
  StringRecord* old = *field;
  *field = value;
  string_unlock(old);
}

void* StringToCString(StringRecord* s) { return const_cast<char*>(chars_of(s)); }
void* StringGetCString(StringRecord* s) { return StringToCString(s); }
void* StringToPString(StringRecord* s) { return s ? s->chars : const_cast<uint8_t*>(kEmptyPText); }
void* StringGetPString(StringRecord* s) { return StringToPString(s); }

uint32_t StringToOSType(StringRecord* s) {
  if (!s) return 0x3F3F3F3Fu;  // "????"
  uint8_t code[4] = {' ', ' ', ' ', ' '};
  std::memcpy(code, s->text(), static_cast<size_t>(s->length < 4 ? s->length : 4));
  uint32_t v;
  std::memcpy(&v, code, sizeof v);
  return v;
}

StringRecord* VELTBuildString(void* bytes, int32_t count) {
  if (!bytes && count > 0) return nullptr;  // nothing to copy from
  return StringHandle::from_bytes(bytes, count).detach();
}
void VELTLockString(StringRecord* s) { string_lock(s); }
void VELTUnlockString(StringRecord* s) { string_unlock(s); }

}  // namespace zq::entry
