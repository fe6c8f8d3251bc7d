// The built-in class catalogue: registration, the class name index, layouts
// that compiled code relies on, built-in handlers, interfaces that link, the
// intrinsic types and the generic field accessors.
#include <gtest/gtest.h>

#include <string>

#include "entry_decls.h"
#include "base/abi/boundary.h"
#include "object/builtin_classes.h"
#include "object/builtin_layout.h"
#include "object/class_linker.h"
#include "object/class_lookup.h"
#include "object/field_access.h"
#include "object/intrinsic_types.h"
#include "loader/entry_table.h"
#include "object/object_handle.h"
#include "object/pane_hooks.h"
#include "tests/object/class_fixture.h"
#include "values/string_handle.h"

using namespace zq;

namespace {
// Works for property, method and event records alike because each keeps its link to the next
// record in its first word. A null head counts as 0.
int32_t list_length(const void* head) {
  int32_t n = 0;
  for (auto* p = static_cast<void* const*>(head); p; p = static_cast<void* const*>(*p)) ++n;
  return n;
}
std::string name_of(const ClassRecord* c) { return std::string(record_text(c->name), record_length(c->name)); }

class Catalogue : public ::testing::Test {
 protected:
  // Runs before each test of the fixture, so registration has to bear being repeated within one
  // process.
  void SetUp() override { register_builtin_classes(); }
};
}  // namespace

TEST_F(Catalogue, NameIndexIgnoresCaseAndLeavesOutInternalClasses) {
  struct Case {
    const char* name;
    BuiltinClass expected;
  } cases[] = {
      {"Listbox", BuiltinClass::Listbox},        {"LISTBOX", BuiltinClass::Listbox},
      {"listbox", BuiltinClass::Listbox},        {"pushbutton", BuiltinClass::PushButton},
      {"Application", BuiltinClass::Application}, {"stringprovider", BuiltinClass::StringProvider},
      {"Sys$Keyboard", BuiltinClass::None},      {"Sys$CheckBoxAction", BuiltinClass::None},
      {"Sys$RadioButtonAction", BuiltinClass::None}, {"Sys$ListboxAction", BuiltinClass::None},
      {"listSelectionProvider", BuiltinClass::None}, {"listColumnValueProvider", BuiltinClass::None},
      {"sys$popupRowTag", BuiltinClass::None},   {"MoviePlayerAction", BuiltinClass::None},
      {"", BuiltinClass::None},                  {"NoSuchClass", BuiltinClass::None},
  };
  for (const Case& c : cases) {
    // An internal class and an unknown name give the same answer, null; a caller cannot tell them
    // apart by name lookup.
    EXPECT_EQ(find_builtin_class(c.name), c.expected == BuiltinClass::None ? nullptr : builtin_class(c.expected))
        << c.name;
  }
}

// The lists hold only what a class adds itself: QuitMenuItem has 0 properties although its
// superclass MenuItem has 10. The instance size, in contrast, includes the inherited part, so both
// are 72 bytes.
TEST_F(Catalogue, RecordsCarryTheirShape) {
  struct Case {
    BuiltinClass id;
    const char* name;
    BuiltinClass super;
    int32_t size;
    int32_t props, methods, events;
  } cases[] = {
      {BuiltinClass::Application, "Application", BuiltinClass::None, 28, 2, 2, 8},
      {BuiltinClass::MenuItem, "MenuItem", BuiltinClass::None, 72, 10, 2, 2},
      {BuiltinClass::QuitMenuItem, "QuitMenuItem", BuiltinClass::MenuItem, 72, 0, 0, 1},
      {BuiltinClass::TextInputStream, "TextInputStream", BuiltinClass::None, 1060, 1, 3, 0},
      {BuiltinClass::NilObjectException, "NilObjectException", BuiltinClass::RuntimeException, 24, 0, 0, 0},
      {BuiltinClass::Window, "Window", BuiltinClass::None, 108, 25, 0, 17},
      {BuiltinClass::Applet, "Applet", BuiltinClass::Window, 108, 0, 0, 0},
      {BuiltinClass::Dialog, "Dialog", BuiltinClass::Window, 108, 0, 0, 0},
      {BuiltinClass::Control, "Control", BuiltinClass::None, 88, 9, 0, 4},
      {BuiltinClass::Listbox, "Listbox", BuiltinClass::RectControl, 332, 19, 24, 11},
      {BuiltinClass::EditField, "EditField", BuiltinClass::RectControl, 136, 33, 10, 6},
      {BuiltinClass::Collection, "Collection", BuiltinClass::None, 28, 1, 5, 0},
      {BuiltinClass::DatabaseQuery, "DatabaseQuery", BuiltinClass::None, 48, 2, 7, 0},
      {BuiltinClass::MouseCursor, "MouseCursor", BuiltinClass::None, 28, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const ClassRecord* r = builtin_class(c.id);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(r->tag, kClassTag);
    EXPECT_EQ(name_of(r), c.name);
    EXPECT_EQ(r->builtin, 1);
    EXPECT_EQ(r->super, c.super == BuiltinClass::None ? nullptr : builtin_class(c.super));
    EXPECT_EQ(r->instance_size, c.size);
    EXPECT_EQ(list_length(r->properties), c.props);
    EXPECT_EQ(list_length(r->methods), c.methods);
    EXPECT_EQ(list_length(r->events), c.events);
  }
  EXPECT_EQ(std::string(record_text(builtin_class(BuiltinClass::Date)->second_name)), "java/util/Date");
  EXPECT_EQ(builtin_class(BuiltinClass::FolderItem)->second_flag, 1);
  EXPECT_EQ(builtin_class(BuiltinClass::StringProvider)->is_interface, 1);
  // The seven classes without a name.
  for (int32_t i = static_cast<int32_t>(BuiltinClass::UnnamedResourceFork); i < static_cast<int32_t>(BuiltinClass::Count); ++i) {
    // These classes form the tail of the enum, from UnnamedResourceFork up to Count. A named class
    // has to be placed before them or this check fails.
    EXPECT_EQ(builtin_class(static_cast<BuiltinClass>(i))->name, nullptr);
  }
}

TEST_F(Catalogue, PropertiesKeepOrderPositionsAndAccessors) {
  // The list is walked by hand from its head, so a property inserted or moved in the catalogue
  // shows up here.
  const PropertyRecord* p = builtin_class(BuiltinClass::MenuItem)->properties;
  EXPECT_EQ(name_of(builtin_class(BuiltinClass::MenuItem)), "MenuItem");
  EXPECT_TRUE(name_is(p->name, "Name"));
  EXPECT_EQ(p->parameter, 24);
  EXPECT_EQ(p->type, intrinsic_type(Intrinsic::String));
  // The getter has to be the very routine that the entry table lists under this name, not merely
  // one that behaves alike.
  EXPECT_EQ(p->getter, find_entry_linear("stringGetter"));
  const PropertyRecord* index = p->next;
  EXPECT_EQ(index->getter, reinterpret_cast<Code>(&zq_field32_get));
  EXPECT_EQ(index->setter, nullptr);  // read-only
  // Pane accessors carry three packed positions.
  const PropertyRecord* line_step = builtin_class(BuiltinClass::ScrollBar)->properties->next->next->next;
  EXPECT_TRUE(name_is(line_step->name, "LineStep"));
  // Each position takes 10 bits: 104 in bits 0 to 9, then 116 from bit 10 and 116 again from bit
  // 20, together 121753704. A position of 1024 or more would run into its neighbour.
  EXPECT_EQ(line_step->parameter, 104 | (116 << 10) | (116 << 20));
  // Class-typed properties point at the class record.
  const PropertyRecord* cursor = builtin_class(BuiltinClass::Application)->properties;
  EXPECT_EQ(cursor->type, builtin_class(BuiltinClass::MouseCursor));
  // Compiled code relies on these positions, so they are pinned as plain numbers: adding or
  // reordering fields must not shift them.
  EXPECT_EQ(layout::Window::kMouseCursor, 84);
  EXPECT_EQ(layout::Listbox::kInitialValue, 316);
  EXPECT_EQ(layout::EditField::kUseFocusRing, 130);
}

// Neither class has a superclass, so a test against Object fails for windows and controls. Code
// that must accept these too cannot use Object as the common root.
TEST_F(Catalogue, WindowAndControlAreRootClasses) {
  ClassRecord* object = builtin_class(BuiltinClass::Object);
  EXPECT_FALSE(class_is_a(builtin_class(BuiltinClass::Window), object));
  EXPECT_FALSE(class_is_a(builtin_class(BuiltinClass::PushButton), object));
  EXPECT_TRUE(class_is_a(builtin_class(BuiltinClass::PushButton), builtin_class(BuiltinClass::Control)));
}

TEST_F(Catalogue, EveryBuiltinInterfaceLinksCompletely) {
  // The result may name other classes as well; only a failure that belongs to a built-in class
  // fails the test.
  for (const LinkFailure& f : link_all_classes()) {
    for (int32_t i = 0; i < static_cast<int32_t>(BuiltinClass::Count); ++i) {
      EXPECT_NE(f.cls, builtin_class(static_cast<BuiltinClass>(i))) << name_of(f.cls) << " " << f.method;
    }
  }
  for (int32_t i = 0; i < static_cast<int32_t>(BuiltinClass::Count); ++i) {
    const ClassRecord* c = builtin_class(static_cast<BuiltinClass>(i));
    for (const InterfaceRecord* r = c->interfaces; r; r = r->next) {
      ASSERT_NE(r->table, nullptr) << name_of(c);
      // The table has one slot more than the interface has methods, and the methods start at slot
      // 1. An interface with three methods has a count of 4, with routines in slots 1 to 3.
      EXPECT_EQ(r->count, list_length(r->iface->methods) + 1);
      for (int32_t k = 1; k < r->count; ++k) EXPECT_NE(r->table[k], nullptr) << name_of(c);
    }
  }
  // DatabaseQuery has no superclass, so this cast can succeed only through its interface list.
  EXPECT_TRUE(class_casts_to(builtin_class(BuiltinClass::DatabaseQuery), builtin_class(BuiltinClass::StringInterface)));
}

namespace {
// Never called here. It only supplies an address that differs from the routine already bound.
extern "C" void bound_later(Object*, Object*) {}
}  // namespace

// A subsystem that installs an internal routine after the classes were
// linked still reaches the interface tables, not only the member record.
TEST_F(Catalogue, InternalRoutineBoundAfterLinkingReachesInterfaceTables) {
  // Linking has to come first: the interface table then already holds the old routine, and the
  // later binding must replace it there.
  link_all_classes();
  ClassRecord* button = builtin_class(BuiltinClass::PushButton);
  // The receiver method is expected at the head of the list; the name check stops the test if the
  // catalogue order changes.
  MemberRecord* add = button->methods;
  ASSERT_TRUE(name_is(add->name, "addActionNotificationReceiver"));
  Code before = add->desc.code;
  const InterfaceRecord* source = button->interfaces;
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(source->iface, builtin_class(BuiltinClass::ActionSource));

  Code later = reinterpret_cast<Code>(&bound_later);
  ASSERT_TRUE(bind_internal_routine(BuiltinClass::PushButton, "addActionNotificationReceiver", MemberPart::Method, later));
  EXPECT_EQ(add->desc.code, later);
  ASSERT_NE(source->table, nullptr);
  // Slot 1 belongs to the first method of ActionSource. Without the update, calls through the
  // interface would still reach the old routine while direct calls reach the new one.
  EXPECT_EQ(source->table[1], later);

  // The class records are shared by the whole test binary, so the original routine is put back for
  // the tests that follow.
  bind_internal_routine(BuiltinClass::PushButton, "addActionNotificationReceiver", MemberPart::Method, before);
  EXPECT_EQ(source->table[1], before);
}

namespace {
// The hooks are plain function pointers that cannot capture anything, so they report through these
// counters. The tests set a counter to 0 before the call they measure.
int g_panes = 0;
void count_pane(Object*) { ++g_panes; }
int g_quits = 0;
void count_quit() { ++g_quits; }
extern "C" uint32_t program_action_true(Object*) { return 0xFFFFFF01u; }  // only the low byte counts
// The word is not zero but its low byte is, so it has to count as false. A caller that tested all
// 32 bits would read it as true.
extern "C" uint32_t program_action_false(Object*) { return 0x100u; }
}  // namespace

TEST_F(Catalogue, CreatePaneIsFoundForControlsOnly) {
  const EventRecord* create_pane = builtin_event(BuiltinClass::Control, "CreatePane");
  ASSERT_NE(create_pane, nullptr);
  set_pane_maker(builtin_class(BuiltinClass::PushButton), &count_pane);
  g_panes = 0;
  // The handle takes over the reference that create_instance returns and gives it up at the end of
  // the scope.
  ObjectHandle button = ObjectHandle::take(create_instance(builtin_class(BuiltinClass::PushButton)));
  const HookRecord* h = find_event_handler(button.get(), create_pane);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->key, 0);
  // Handler code follows the calling convention of compiled code, so it is called through the
  // boundary helper with the object passed as a word.
  zq::abi::call_compiled(h->code, {zq::abi::word(button.get())});
  EXPECT_EQ(g_panes, 1);
  ObjectHandle timer = ObjectHandle::take(create_instance(builtin_class(BuiltinClass::Timer)));
  EXPECT_EQ(find_event_handler(timer.get(), create_pane), nullptr);
  // A program subclass of a control inherits the built-in handler.
  ClassRecord* mine = zq::testing::make_class("MyButton", builtin_class(BuiltinClass::PushButton), 120);
  // The lookup accepts a class as well as an object. MyButton has no handler of its own, so the
  // search ends at the same record as for PushButton, not at a copy.
  EXPECT_EQ(find_event_handler(mine, create_pane), h);
}

TEST_F(Catalogue, QuitMenuItemStaysEnabledAndQuitsUnlessHandled) {
  set_quit_requester(&count_quit);
  const EventRecord* enable = builtin_event(BuiltinClass::MenuItem, "EnableMenu");
  const EventRecord* action = builtin_event(BuiltinClass::MenuItem, "Action");
  ClassRecord* quit = builtin_class(BuiltinClass::QuitMenuItem);
  struct Case {
    const char* label;
    Code program_handler;
    int quits;
  } cases[] = {
      {"no program handler", nullptr, 1},
      {"handler returns true", reinterpret_cast<Code>(&program_action_true), 0},
      {"handler returns false", reinterpret_cast<Code>(&program_action_false), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Without a program handler the built-in class is used directly; otherwise a fresh subclass
    // carries the handler, so the hook of one case does not leak into the next.
    ClassRecord* cls = quit;
    if (c.program_handler) {
      cls = zq::testing::make_class("MyQuit", quit, 72);
      zq::testing::add_hook(cls, "Action", c.program_handler);
    }
    ObjectHandle item = ObjectHandle::take(create_instance(cls));
    const HookRecord* en = find_event_handler(item.get(), enable);
    ASSERT_NE(en, nullptr);
    zq::abi::call_compiled(en->code, {zq::abi::word(item.get())});
    // The handler is called with no other preparation, and the one-byte enabled field must read 1
    // afterwards in all three cases.
    EXPECT_EQ(field_read<uint8_t>(item.get(), layout::MenuItem::kEnabled), 1);
    g_quits = 0;
    const HookRecord* act = find_event_handler(item.get(), action);
    ASSERT_NE(act, nullptr);
    // The result is true even when the program's handler returned false. The record found is
    // therefore the built-in handler, which asks the program's one first and requests the quit
    // itself when the answer is false.
    EXPECT_TRUE(zq::abi::call_compiled_bool(act->code, {zq::abi::word(item.get())}));
    EXPECT_EQ(g_quits, c.quits);
  }
  // The requester is global, so it is removed before other tests can reach the counter through it.
  set_quit_requester(nullptr);
}

TEST(IntrinsicTypes, TextConversions) {
  const IntrinsicType* b = intrinsic_type(Intrinsic::Boolean);
  const IntrinsicType* i = intrinsic_type(Intrinsic::Integer);
  struct BoolCase {
    const char* text;
    uint32_t value;
  } bools[] = {{"True", 1}, {"true", 1}, {"TRUE", 1}, {"yes", 0}, {"False", 0}, {"", 0}};
  // Only the word true, in upper or lower case, converts to 1. Other text, including "yes" and the
  // empty string, gives 0 and no error.
  for (const BoolCase& c : bools) {
    StringHandle t = StringHandle::from(c.text);
    EXPECT_EQ(b->from_text(t.get()), c.value) << c.text;
  }
  EXPECT_EQ(StringHandle::take(b->to_text(1)).view(), "True");
  // As with handler results, a Boolean is its low byte: 0xFF00 has a low byte of 0 and reads
  // "False".
  EXPECT_EQ(StringHandle::take(b->to_text(0xFF00)).view(), "False");
  // The smallest value is written as a subtraction because 2147483648 does not fit an int, so its
  // negation would not be one either. Both ends of the range must survive the round trip.
  for (int32_t v : {0, 7, -42, 2147483647, -2147483647 - 1}) {
    StringHandle t = StringHandle::take(i->to_text(static_cast<uint32_t>(v)));
    EXPECT_EQ(static_cast<int32_t>(i->from_text(t.get())), v);
  }
  // A type may lack a conversion, so the pointer has to be checked before it is called.
  EXPECT_EQ(intrinsic_type(Intrinsic::Double)->to_text, nullptr);
  EXPECT_EQ(intrinsic_type(Intrinsic::Color)->kind, 0);
}

TEST(FieldAccessors, WidthsAndSignExtension) {
  alignas(4) uint8_t block[40] = {};
  // The accessors use only the address plus a position, so a zeroed block can serve as the object.
  auto* o = reinterpret_cast<Object*>(block);
  // 0x1FFFF keeps its low 16 bits, 0xFFFF, which read back as -1 with the sign extended. Bytes 25
  // and 26 change; their neighbours 24 and 27 must stay 0.
  zq_field16_set(o, 25, 0x1FFFF);  // unaligned, truncated to 16 bits
  EXPECT_EQ(zq_field16_get(o, 25), -1);
  EXPECT_EQ(block[24], 0);
  EXPECT_EQ(block[27], 0);
  // 0x80 has the sign bit of a byte set, so it reads back as -128 and not 128, and byte 31 is left
  // alone.
  zq_field8_set(o, 30, 0x80);
  EXPECT_EQ(zq_field8_get(o, 30), -128);
  EXPECT_EQ(block[31], 0);
  zq_field32_set(o, 32, -5);
  EXPECT_EQ(zq_field32_get(o, 32), -5);
}
