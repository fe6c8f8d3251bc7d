// The project objects.
//
// Invariants: see project_objects.h.
#include "loader/project_objects.h"

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "loader/project_cursor.h"
#include "loader/runtime_init_hooks.h"
#include "object/builtin_classes.h"
#include "object/builtin_layout.h"
#include "object/field_access.h"
#include "object/mouse_cursor.h"
#include "object/object_lifecycle.h"
#include "object/program_classes.h"

namespace zq {
namespace {
// Never destroyed: project objects live until the process ends.
std::vector<ObjectHandle>& table() {
  static std::vector<ObjectHandle>& t = *new std::vector<ObjectHandle>();
  return t;
}

ObjectHandle make_with_value(BuiltinClass cls, int32_t v) {
  ObjectHandle o = ObjectHandle::take(create_instance(builtin_class(cls)));
  field_write<int32_t>(o.get(), kObjectHeaderSize, v);
  return o;
}

Error entry_error(size_t i, const std::string& why) {
  return Error{"project object " + std::to_string(i) + " " + why};
}
}  // namespace

// Works in two phases: the whole address list is read and checked first, then the objects are made
// in list order. An error in a later entry does not undo earlier ones; their objects stay in the
// table and applied settings stay applied.
Status make_project_objects(const ProgramImage& image, uint32_t list_address,
                                            HINSTANCE instance) {
  ImageReader r(image, list_address, "the project objects list");
  uint32_t m = r.count(4);
  if (!r.ok()) return Error{r.error()};
  std::vector<uint32_t> entries(m);
  for (uint32_t i = 0; i < m; ++i) entries[i] = r.word();
  if (!r.ok()) return Error{r.error()};

  // The table exists before the first object is made and each object is
  // numbered as soon as it exists: compiled code run by a later entry (a
  // constructor) finds the earlier ones.
  table().assign(static_cast<size_t>(m) + 1, ObjectHandle());
  const RuntimeInitHooks& hooks = runtime_init_hooks();
  for (uint32_t i = 0; i < m; ++i) {
    // A zero address makes nothing but still uses up its number: in a list of A, 0, B the objects
    // are numbered 1 and 3.
    if (entries[i] == 0) continue;
    ImageReader e(image, entries[i], "project object " + std::to_string(i));
    uint32_t kind = e.word();
    if (!e.ok()) return Error{e.error()};
    ObjectHandle made;
    switch (kind) {
      case 1: {
        int32_t v = e.integer();
        // Leaving the switch on a failed read is enough, since the check after it turns the
        // reader's error into the result.
        if (!e.ok()) break;
        made = make_with_value(BuiltinClass::Picture, v);
        uint32_t at = e.position();
        uint32_t base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(image.data));
        // The entry stores no length for the picture data, so the hook gets the distance to the
        // end of data1 as an upper limit: data at offset 900 of a 1000-byte block gives 100.
        uint32_t available = image.in_data(at, 0) ? image.data_size - (at - base) : 0;
        if (hooks.attach_picture) {
          hooks.attach_picture(made.get(), reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(at)), available);
        }
        break;
      }
      case 2: {
        uint32_t n = e.word();
        // The bytes follow the length word directly. bytes_at checks the range without moving the
        // reader.
        const uint8_t* bytes = e.bytes_at(e.position(), n);
        if (e.ok() && hooks.build_menu_bar) hooks.build_menu_bar(bytes, n);
        break;
      }
      case 3: {
        int32_t v = e.integer();
        if (e.ok()) made = make_with_value(BuiltinClass::Movie, v);
        break;
      }
      case 4: {
        e.word();  // a pointer the runtime does not use
        uint32_t n = e.word();
        const uint8_t* bytes = e.bytes_at(e.position(), n);
        if (!e.ok()) break;
        // The stream is parsed completely before anything is applied, so a damaged one leaves the
        // previous settings in force.
        auto s = read_settings_stream(bytes, n);
        if (!s) return entry_error(i, s.error());
        set_app_settings(std::move(s.value()));
        break;
      }
      case 5: {
        int32_t c = e.integer();
        uint32_t word = e.word();
        if (!e.ok()) break;
        // The target word is checked before the instance is created, so a bad address stops the
        // entry before any constructor runs.
        if (!e.bytes_at(word, 4)) break;
        ClassRecord* cls = program_class(c);
        if (!cls) return entry_error(i, "names a class that does not exist");
        Object* o = create_instance(cls);
        // The pointer goes into a word of data1 instead of a handle, so nothing here releases the
        // object. Copying 4 bytes relies on 32-bit pointers.
        std::memcpy(reinterpret_cast<void*>(static_cast<uintptr_t>(word)), &o, 4);
        break;
      }
      case 6:
      case 7:
      case 8: {
        // Indexed by kind - 6, so the order must follow the case labels: kind 7 takes the second
        // element.
        static constexpr BuiltinClass kinds[] = {BuiltinClass::UnnamedSound, BuiltinClass::UnnamedProjectObject7,
                                                 BuiltinClass::UnnamedProjectObject8};
        int32_t v = e.integer();
        if (e.ok()) made = make_with_value(kinds[kind - 6], v);
        break;
      }
      case 9: {
        int32_t item = e.integer();
        if (!e.ok()) break;
        // An unreadable item does not stop the loading; the null cursor is passed on to
        // new_mouse_cursor.
        made = ObjectHandle::take(new_mouse_cursor(cursor_from_resource_item(item, instance)));
        break;
      }
      case 10: {
        uint32_t len = e.word();
        uint32_t text = e.word();
        uint32_t bytes = e.word();
        uint32_t count = e.word();
        // Text and data are given by address and length and may lie anywhere in data1. Both ranges
        // are checked before the object is made, and the hook receives pointers straight into the
        // block.
        const uint8_t* kind_text = e.bytes_at(text, len);
        const uint8_t* data = e.bytes_at(bytes, count);
        if (!e.ok()) break;
        made = ObjectHandle::take(create_instance(builtin_class(BuiltinClass::Database)));
        if (hooks.attach_database_source) {
          hooks.attach_database_source(made.get(), std::string_view(reinterpret_cast<const char*>(kind_text), len),
                                       data, count);
        }
        break;
      }
      default:
        // This continues the for loop, passing over the store below, so the slot stays empty and
        // later numbers do not shift.
        continue;  // unknown kinds are skipped
    }
    if (!e.ok()) return Error{e.error()};
    if (made) table()[i + 1] = std::move(made);
  }
  return {};
}

void set_project_objects(std::vector<ObjectHandle> slots) { table() = std::move(slots); }

Object* project_object(int32_t index) {
  auto& t = table();
  // Zero and negative numbers are refused before the cast, which would turn a negative one into a
  // huge unsigned value. Before the table is set up it is empty, and every number gives null.
  if (index <= 0 || static_cast<size_t>(index) >= t.size()) return nullptr;
  return t[static_cast<size_t>(index)].get();
}

}  // namespace zq
