// The menu bar: see menus.h.
#include "ui/menus.h"

#include <algorithm>
#include <bitset>
#include <memory>
#include <string>
#include <vector>

#include "base/abi/abi_types.h"
#include "base/abi/boundary.h"
#include "base/abi/unwind.h"
#include "base/raise.h"
#include "entry_decls.h"
#include "object/builtin_classes.h"
#include "object/class_lookup.h"
#include "object/field_access.h"
#include "object/object_handle.h"
#include "object/program_classes.h"
#include "ui/pane.h"
#include "ui/ui_objects.h"
#include "ui/ui_services.h"
#include "ui/window_frame.h"
#include "values/packed.h"
#include "values/string_handle.h"

namespace zq::ui {
namespace {
using namespace menu_field;
// Builds the application's menu bar from a packed description and keeps it in step with the item
// objects that programs change. One shared MenuBar holds a record for each popup, nested ones
// included, and each record lists its items in order. Programs mostly change flags on the items;
// synchronise later carries the differences to the native menus. An enabling pass clears the
// enabled flags, lets handlers set them again and then synchronises. A chosen command is offered
// in turn to the focused pane, the front window, the application and the item itself.
constexpr int32_t kNoItemIndex = INT32_MIN;

// Hidden items keep their slot, so a slot's index can differ from the item's native position,
// which is held in kPosition.
struct Slot {
  ObjectHandle item;
  HMENU submenu = nullptr;
  bool separator = false;
};

// Items point back at their record through kMenu, so a record must not move. The bar holds records
// by unique_ptr, which keeps their addresses fixed as the list grows.
struct MenuRecord {
  HMENU popup = nullptr;
  std::vector<Slot> slots;
};

struct MenuBar {
  HMENU bar = nullptr;
  bool exists = false;
  std::vector<std::unique_ptr<MenuRecord>> menus;
  // Bit i stands for command id 1000 + i, so bit 5 set means 1005 is in use.
  std::bitset<1024> ids;
};

MenuBar& menu_bar() {
  static MenuBar& b = *new MenuBar();  // lives until the process ends
  return b;
}

// Hands out the lowest free id from 1000 to 2023, or 0 when all are taken. menu_command never
// matches 0.
int32_t take_id() {
  auto& ids = menu_bar().ids;
  for (int32_t i = 0; i < 1024; ++i) {
    if (!ids[i]) {
      ids[i] = true;
      return 1000 + i;
    }
  }
  return 0;
}

void free_id(int32_t id) {
  // The range test also lets through the 0 of an item that got no id, without touching the bitset.
  if (id >= 1000 && id < 2024) menu_bar().ids[id - 1000] = false;
}

StringHandle text_of(Object* item, int32_t field) { return StringHandle::adopt(field_read<StringRecord*>(item, field)); }

void set_text(Object* item, int32_t field, std::string_view v) {
  StringHandle s = StringHandle::from(v);
  store_string_field(item, field, s.get());
}

MenuRecord* menu_of(Object* item) { return item ? field_read<MenuRecord*>(item, kMenu) : nullptr; }

struct EntryRecord {
  int32_t kind = 0;
  std::string text, name, key, help, disabled_help;
  int32_t index = kNoItemIndex;
  bool submenu = false;
  int32_t class_index = 0;
};

// Reads the fields in stream order and checks them together at the end, so *e is left untouched on
// failure. The unused byte must still be read to keep the later fields aligned.
bool read_entry(PackedReader& r, EntryRecord* e) {
  auto kind = r.read_int();
  auto text = r.read_text();
  auto name = r.read_text();
  auto index = r.read_int();
  auto key = r.read_text();
  auto help = r.read_text();
  auto dhelp = r.read_text();
  auto unused = r.read_byte();
  auto sub = r.read_byte();
  auto cls = r.read_int();
  if (r.failed() || !kind || !text || !name || !index || !key || !help || !dhelp || !unused || !sub || !cls) return false;
  e->kind = *kind;
  e->text = std::string(*text);
  e->name = std::string(*name);
  uint32_t ix = static_cast<uint32_t>(*index);
  // All three bit patterns mean "no index". The first, 0x80000000, already equals kNoItemIndex as
  // a signed value.
  e->index = (ix == 0x80000000u || ix == 0x80000010u || ix == 0x80100000u) ? kNoItemIndex : *index;
  e->key = std::string(*key);
  e->help = std::string(*help);
  e->disabled_help = std::string(*dhelp);
  e->submenu = *sub != 0;
  e->class_index = *cls;
  return true;
}

// Reads a count and then that many entries, where an entry with a submenu is followed at once by
// its own nested list. On failure, items already added stay in place.
bool read_item_list(PackedReader& r, MenuRecord* into, int depth) {
  auto count = r.read_int();
  // An entry takes more than one byte, so a count above the bytes left cannot be right. The depth
  // limit bounds the recursion on malformed data.
  if (!count || *count < 0 || static_cast<size_t>(*count) > r.remaining() || depth > 16) return false;
  for (int32_t i = 0; i < *count; ++i) {
    EntryRecord e;
    if (!read_entry(r, &e)) return false;
    MenuRecord* sub = nullptr;
    if (e.submenu) {
      auto rec = std::make_unique<MenuRecord>();
      rec->popup = CreatePopupMenu();
      sub = rec.get();
      // Registered before its items are read, so searches and enabling passes reach nested items
      // too. The raw pointer stays valid because only the unique_ptr moves.
      menu_bar().menus.push_back(std::move(rec));
      if (!read_item_list(r, sub, depth + 1)) return false;
    }
    // Comes after the nested list has been read, so that skipping an entry still leaves the reader
    // at the next one.
    if (e.kind == 2 || !into) continue;
    ClassRecord* cls = program_class(e.class_index);
    if (!cls) cls = builtin_class(BuiltinClass::MenuItem);
    ObjectHandle item = ObjectHandle::take(create_instance(cls));
    Object* o = item.get();
    set_text(o, kName, e.name);
    set_text(o, kText, e.text);
    set_text(o, kHelp, e.help);
    set_text(o, kDisabledHelp, e.disabled_help);
    set_text(o, kCommandKey, e.key);
    field_write<int32_t>(o, kIndex, e.index);
    field_write<MenuRecord*>(o, kMenu, into);
    field_write<int32_t>(o, kPosition, static_cast<int32_t>(into->slots.size()));
    // The item is appended to the native menu just below, where it starts out enabled, so the
    // "present" and "shown" flags must already say so.
    for (int32_t f : {kEnabled, kShownEnabled, kVisible, kPresent}) field_write<uint8_t>(o, f, 1);
    int32_t id = take_id();
    field_write<int32_t>(o, kCommandId, id);
    Slot slot{std::move(item), sub ? sub->popup : nullptr, e.text == "-"};
    if (slot.separator) {
      AppendMenuA(into->popup, MF_SEPARATOR, 0, nullptr);
    } else if (sub) {
      AppendMenuA(into->popup, MF_POPUP, reinterpret_cast<UINT_PTR>(sub->popup), e.text.c_str());
    } else {
      AppendMenuA(into->popup, MF_STRING, static_cast<UINT_PTR>(id), e.text.c_str());
    }
    into->slots.push_back(std::move(slot));
  }
  return true;
}

// The first loop adds and removes native entries while counting positions; the second applies
// graying and check marks once positions are settled. With three items and the middle one newly
// hidden, the positions become 0, 1, 1: the hidden item does not advance the count.
void synchronise(MenuRecord* m) {
  UINT pos = 0;
  for (Slot& s : m->slots) {
    Object* o = s.item.get();
    field_write<int32_t>(o, kPosition, static_cast<int32_t>(pos));
    bool visible = read_flag(o, kVisible), present = read_flag(o, kPresent);
    if (visible && !present) {
      StringHandle text = text_of(o, kText);
      if (s.submenu) {
        InsertMenuA(m->popup, pos, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(s.submenu), text.c_view());
      } else if (s.separator) {
        InsertMenuA(m->popup, pos, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
      } else {
        InsertMenuA(m->popup, pos, MF_BYPOSITION | MF_STRING,
                    static_cast<UINT_PTR>(field_read<int32_t>(o, kCommandId)), text.c_view());
      }
      write_flag(o, kPresent, true);
      // A newly inserted entry is enabled and unchecked. Recording that makes the second loop gray
      // or check it if its flags differ.
      write_flag(o, kShownEnabled, true);
      write_flag(o, kShownChecked, false);
    } else if (!visible && present) {
      // DeleteMenu would destroy the attached popup. RemoveMenu only detaches it, so the slot's
      // handle can be inserted again when the item is shown.
      if (s.submenu) RemoveMenu(m->popup, pos, MF_BYPOSITION);
      else DeleteMenu(m->popup, pos, MF_BYPOSITION);
      write_flag(o, kPresent, false);
    }
    if (read_flag(o, kPresent)) ++pos;
  }
  for (Slot& s : m->slots) {
    Object* o = s.item.get();
    if (!read_flag(o, kPresent)) continue;
    UINT at = static_cast<UINT>(field_read<int32_t>(o, kPosition));
    bool enabled = read_flag(o, kEnabled);
    if (enabled != read_flag(o, kShownEnabled)) {
      EnableMenuItem(m->popup, at, MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
      write_flag(o, kShownEnabled, enabled);
    }
    bool checked = read_flag(o, kChecked);
    if (checked != read_flag(o, kShownChecked)) {
      CheckMenuItem(m->popup, at, MF_BYPOSITION | (checked ? MF_CHECKED : MF_UNCHECKED));
      write_flag(o, kShownChecked, checked);
    }
  }
}

// Walks the live lists, so the callback must not add or close items.
template <typename F>
void for_each_item(F&& f) {
  for (auto& m : menu_bar().menus) {
    for (Slot& s : m->slots) f(s.item.get());
  }
}

Object* find_item(std::string_view name, int32_t index) {
  for (auto& m : menu_bar().menus) {
    for (Slot& s : m->slots) {
      Object* o = s.item.get();
      if (field_read<int32_t>(o, kIndex) == index && text_of(o, kName).equals_name(name)) return o;
    }
  }
  return nullptr;
}

// Offers the command to the handlers of the target's class whose name matches the item's, until
// one returns nonzero. An item with an index passes it as a second argument.
bool call_menu_handlers(Object* target, Object* item) {
  if (!target) return false;
  StringHandle name = text_of(item, kName);
  int32_t index = field_read<int32_t>(item, kIndex);
  for (const MenuHandlerRecord* h = target->cls->menu_handlers; h; h = h->next) {
    if (!h->code || !name_is(h->name, name.view())) continue;
    uint32_t r = index == kNoItemIndex
                     ? abi::call_compiled_deferred(h->code, {abi::word(target)})
                     : abi::call_compiled_deferred(h->code, {abi::word(target), static_cast<uint32_t>(index)});
    if (r != 0) return true;
  }
  return false;
}

bool described(WindowFrame* f) {
  if (!f) return false;
  for (const auto& a : f->attributes) {
    if (a.first == "RuntimeViewWindow") return true;
  }
  return false;
}

void destroy_menu_item(Object* o) {
  for (int32_t f : {kName, kText, kHelp, kDisabledHelp, kTag, kCommandKey}) store_string_field(o, f, nullptr);
}

// Registers the destroy hook during static initialisation, so no install call is needed.
const bool g_menu_item_lifecycle = [] {
  set_builtin_lifecycle(BuiltinClass::MenuItem, nullptr, reinterpret_cast<Code>(&abi::Wrap<&destroy_menu_item>::call));
  return true;
}();
}  // namespace

// Builds the bar once. A null description leaves exists false, so a later call can still build;
// damaged data keeps the menus read so far.
void build_menu_bar(const uint8_t* bytes, uint32_t size) {
  MenuBar& b = menu_bar();
  if (b.exists || !bytes) return;
  b.exists = true;
  b.bar = CreateMenu();
  PackedReader r(bytes, size);
  auto m = r.read_int();
  if (!m || *m < 0) return;
  for (int32_t i = 0; i < *m; ++i) {
    EntryRecord e;
    if (!read_entry(r, &e)) return;
    if (e.kind != 0) {
      // Reads past the list of an entry that makes no menu, so the next top-level entry starts at
      // the right place.
      if (!read_item_list(r, nullptr, 0)) return;
      continue;
    }
    auto rec = std::make_unique<MenuRecord>();
    rec->popup = CreatePopupMenu();
    MenuRecord* menu = rec.get();
    b.menus.push_back(std::move(rec));
    bool ok = read_item_list(r, menu, 0);
    // Appended even if its list broke off, so the items already read can be seen. Reading then
    // stops, as the start of the next entry is unknown.
    AppendMenuA(b.bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu->popup), e.text.c_str());
    if (!ok) return;
  }
}

// open_mdi_frame passes this to CreateWindowExA, so the bar has to be built before that call to
// appear on the frame.
HMENU application_menu_bar() { return menu_bar().exists ? menu_bar().bar : nullptr; }

// Every item starts disabled and stays so unless some handler enables it. skip_items leaves out
// the application's event as well as the items' own.
void menu_enabling_pass(bool skip_items) {
  if (!menu_bar().exists) return;
  for_each_item([](Object* o) { write_flag(o, kEnabled, false); });
  if (!skip_items) {
    // Handlers may clone or close items, which changes the slot lists. The copied handles keep the
    // loop valid and the items alive.
    std::vector<ObjectHandle> items;
    for_each_item([&](Object* o) { items.push_back(ObjectHandle::adopt(o)); });
    for (auto& h : items) call_event(h.get(), BuiltinClass::MenuItem, "EnableMenu");
  }
  if (Pane* p = focused_pane()) p->enable_menu_items();
  WindowFrame* front = front_frame();
  if (described(front)) call_event(front->window, BuiltinClass::Window, "EnableMenuItems");
  if (!skip_items && ui_services().application) {
    call_event(ui_services().application(), BuiltinClass::Application, "EnableMenuItems");
  }
  for (auto& m : menu_bar().menus) synchronise(m.get());
}

// Returns true as soon as one receiver handles the command. With skip_app the search ends after
// the window, so the item's own Action is not called either.
bool menu_command(int id, bool skip_app) {
  Object* found = nullptr;
  for_each_item([&](Object* o) {
    if (!found && field_read<int32_t>(o, kCommandId) == id && id != 0) found = o;
  });
  if (!found) return false;
  // Holds the item through the calls below, since a handler may close it.
  ObjectHandle item = ObjectHandle::adopt(found);
  if (Pane* p = focused_pane(); p && p->menu_command(found)) return true;
  WindowFrame* front = front_frame();
  if (described(front)) {
    ObjectHandle w = ObjectHandle::adopt(front->window);
    if (call_menu_handlers(w.get(), found)) return true;
  }
  if (skip_app) return false;
  if (ui_services().application && call_menu_handlers(ui_services().application(), found)) return true;
  uint32_t r = 0;
  return call_event(found, BuiltinClass::MenuItem, "Action", {}, &r) && r != 0;
}

bool menu_command_key(int vk) {
  if (!menu_bar().exists) return false;
  bool letter = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
  if (!letter) return false;
  Object* found = nullptr;
  for_each_item([&](Object* o) {
    StringHandle k = text_of(o, kCommandKey);
    // Clearing bit 0x20 ignores case: 'c' (0x63) becomes 0x43, the same as 'C'. Digits change
    // alike on both sides, so they still compare correctly. Items not in the native menu do not
    // answer to their key.
    if (!found && k.length() == 1 && (k.c_view()[0] & ~0x20) == (vk & ~0x20) && read_flag(o, kPresent)) found = o;
  });
  if (!found) return false;
  ObjectHandle item = ObjectHandle::adopt(found);
  // The flags may be stale if no menu was opened lately, so they are refreshed before the test. A
  // handler may also close the item here, which is why menu_of is checked again.
  menu_enabling_pass(false);
  if (!read_flag(found, kEnabled) || !menu_of(found)) return true;  // taken, like a grayed item
  menu_command(field_read<int32_t>(found, kCommandId), false);
  return true;
}

void reset_menus_for_tests() {
  MenuBar& b = menu_bar();
  b.menus.clear();
  b.ids.reset();
  b.bar = nullptr;
  b.exists = false;
}

}  // namespace zq::ui

namespace zq::entry {
using namespace zq::ui;
using namespace zq::ui::menu_field;

// Finds only items without an index; an item with index 0 needs RuntimeMenuArrayReference. The
// lock is the caller's reference.
Object* RuntimeMenuReference(StringRecord* name) {
  Object* o = find_item(std::string_view(record_text(name), record_length(name)), kNoItemIndex);
  lock_object(o);
  return o;
}

Object* RuntimeMenuArrayReference(StringRecord* name, int32_t index) {
  Object* o = find_item(std::string_view(record_text(name), record_length(name)), index);
  lock_object(o);
  return o;
}

// Adds a new item after the last one with this name, in the same menu and of the same class. It
// gets the lowest index not in use: with 0, 1 and 3 taken it gets 2. An original without an index
// takes up no number, so its first clone gets 0.
Object* RuntimeCloneMenu(StringRecord* name) {
  std::string_view n(record_text(name), record_length(name));
  MenuRecord* menu = nullptr;
  size_t at = 0;
  for (auto& m : menu_bar().menus) {
    for (size_t i = 0; i < m->slots.size(); ++i) {
      if (text_of(m->slots[i].item.get(), kName).equals_name(n)) {
        menu = m.get();
        at = i;
      }
    }
  }
  if (!menu) return nullptr;
  Object* found = menu->slots[at].item.get();
  std::vector<int32_t> used;
  for_each_item([&](Object* o) {
    if (text_of(o, kName).equals_name(n)) used.push_back(field_read<int32_t>(o, kIndex));
  });
  int32_t index = 0;
  while (std::find(used.begin(), used.end(), index) != used.end()) ++index;
  ObjectHandle item = ObjectHandle::take(create_instance(found->cls));
  Object* o = item.get();
  for (int32_t f : {kName, kText, kHelp}) store_string_field(o, f, field_read<StringRecord*>(found, f));
  field_write<int32_t>(o, kIndex, index);
  field_write<MenuRecord*>(o, kMenu, menu);
  // kPresent is not set, because the clone has no native entry until synchronise inserts it.
  for (int32_t f : {kEnabled, kShownEnabled, kVisible}) field_write<uint8_t>(o, f, 1);
  field_write<int32_t>(o, kCommandId, take_id());
  // The slot holds its own reference beside the one handed to the caller.
  menu->slots.insert(menu->slots.begin() + static_cast<ptrdiff_t>(at) + 1, Slot{ObjectHandle::adopt(o), nullptr, false});
  return item.release_to_caller();
}

// Takes the item out of its menu for good. Clearing kMenu makes a second call return at once.
void RuntimeCloseMenuItem(Object* item) {
  MenuRecord* m = menu_of(item);
  if (!m) return;  // not in a menu (closed already)
  auto it = std::find_if(m->slots.begin(), m->slots.end(), [&](const Slot& s) { return s.item.get() == item; });
  if (it == m->slots.end()) return;
  if (read_flag(item, kPresent)) {
    UINT pos = static_cast<UINT>(field_read<int32_t>(item, kPosition));
    if (it->submenu) RemoveMenu(m->popup, pos, MF_BYPOSITION);
    else DeleteMenu(m->popup, pos, MF_BYPOSITION);
  }
  free_id(field_read<int32_t>(item, kCommandId));
  // The freed id may go to another item, so this one must stop matching it.
  field_write<int32_t>(item, kCommandId, 0);
  field_write<MenuRecord*>(item, kMenu, nullptr);
  write_flag(item, kPresent, false);
  // Keeps the item alive until its slot is erased and the positions of the items after it are
  // renumbered.
  ObjectHandle held = std::move(it->item);
  m->slots.erase(it);
  synchronise(m);
}

// Sets only the flag; the native entry changes at the next synchronise, normally at the end of the
// enabling pass.
void RuntimeEnableMenu(Object* item) {
  if (item) write_flag(item, kEnabled, true);
}

void enableMenuItems() {}

StringRecord* menuItemTextGetter(Object* item, int32_t) {
  if (!item) raise_builtin_exception(BuiltinException::NilObject);
  return text_of(item, kText).detach();
}

void menuItemTextSetter(Object* item, int32_t, StringRecord* text) {
  if (!item) raise_builtin_exception(BuiltinException::NilObject);
  store_string_field(item, kText, text);
  MenuRecord* m = menu_of(item);
  // An item that is not shown needs no native update, since synchronise reads kText when it
  // inserts the entry.
  if (!m || !read_flag(item, kPresent)) return;
  std::string t(record_text(text), record_length(text));
  MENUITEMINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = MIIM_TYPE;
  info.fType = MFT_STRING;
  info.dwTypeData = t.data();
  info.cch = static_cast<UINT>(t.size());
  // TRUE makes the second argument a position, which also works for entries that open a popup.
  SetMenuItemInfoA(m->popup, static_cast<UINT>(field_read<int32_t>(item, kPosition)), TRUE, &info);
}

void menuItemCommandKeySetter(Object* item, int32_t, StringRecord* key) {
  if (!item) raise_builtin_exception(BuiltinException::NilObject);
  // menu_command_key reads this field at each key press, so the new key works at once.
  store_string_field(item, kCommandKey, key);
}

}  // namespace zq::entry
