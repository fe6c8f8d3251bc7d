// The TextEncoding and TextConverter objects and their entry routines.
//
// Invariants:
// - TextEncoding: base at +24, variant at +28, format at +32 (44 bytes);
//   TextConverter: source code page at +24, destination at +28 (36 bytes).
//   Both are set when the object is made and never change.
// - Nil arguments give nil converters and empty texts; nothing raises.
#include <cstring>

#include "entry_decls.h"
#include "object/builtin_classes.h"
#include "object/object_lifecycle.h"
#include "object/variant.h"
#include "values/japanese_text.h"
#include "values/string_handle.h"
#include "values/text_encoding.h"

namespace zq {
namespace {

int32_t field(const Object* o, int32_t offset) {
  int32_t v;
  std::memcpy(&v, o->bytes() + offset, 4);
  return v;
}
void set_field(Object* o, int32_t offset, int32_t v) { std::memcpy(o->bytes() + offset, &v, 4); }

Object* new_encoding(int32_t base, int32_t variant, int32_t format) {
  Object* e = new_builtin_instance(static_cast<int>(BuiltinClass::TextEncoding));
  set_field(e, 24, base);
  set_field(e, 28, variant);
  set_field(e, 32, format);
  return e;
}

int32_t code_page_of(const Object* encoding) {
  return encoding::code_page_for(field(encoding, 24), field(encoding, 32));
}

}  // namespace

namespace entry {

Object* getTextEncoding(int32_t base, int32_t variant, int32_t format) { return new_encoding(base, variant, format); }
int32_t textEncodingBaseGetter(Object* e) { return e ? field(e, 24) : 0; }
int32_t textEncodingVariantGetter(Object* e) { return e ? field(e, 28) : 0; }
int32_t textEncodingFormatGetter(Object* e) { return e ? field(e, 32) : 0; }
StringRecord* textEncodingInternetName(Object*) { return nullptr; }
Object* getInternetTextEncoding(StringRecord*) { return nullptr; }
Object* getFontTextEncoding(StringRecord*) { return nullptr; }

Object* getTextConverter(Object* source, Object* destination) {
  if (!source || !destination) return nullptr;
  const int32_t s = code_page_of(source), d = code_page_of(destination);
  if (!encoding::pair_accepted(s, d)) return nullptr;
  Object* c = new_builtin_instance(static_cast<int>(BuiltinClass::TextConverter));
  set_field(c, 24, s);
  set_field(c, 28, d);
  return c;
}

StringRecord* textConverterConvert(Object* converter, StringRecord* text) {
  if (!converter || !text) return nullptr;
  const int32_t s = field(converter, 24), d = field(converter, 28);
  if (s == d) {
    string_lock(text);
    return text;
  }
  return StringHandle::from(encoding::convert(s, d, std::string_view(text->text(), static_cast<size_t>(text->length))))
      .detach();
}

Object* guessJapaneseEncoding(StringRecord* text) {
  const std::string_view s = text ? std::string_view(text->text(), static_cast<size_t>(text->length)) : std::string_view();
  return new_encoding(japanese::guess_base(s), 0, 0);
}

}  // namespace entry
}  // namespace zq
