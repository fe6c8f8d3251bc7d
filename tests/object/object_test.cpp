// Objects and classes: creation and destruction order, counting, the live
// list, membership and casts, method and interface tables, handler lookup
// by name and key, class linking, and the field setters.
#include <gtest/gtest.h>

#include "base/abi/unwind.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "entry_decls.h"
#include "base/exit_status.h"
#include "base/allocator.h"
#include "object/class_linker.h"
#include "object/class_lookup.h"
#include "object/field_access.h"
#include "object/object_handle.h"
#include "object/object_lifecycle.h"
#include "object/pane_hooks.h"
#include "object/program_classes.h"
#include "object/builtin_classes.h"
#include "tests/object/class_fixture.h"
#include "values/string_handle.h"

using namespace zq;
using namespace zq::testing;

namespace {
// The class of the exception a call raises (null when it returns).
template <typename F>
ClassRecord* raised_class(F f) {
  try {
    f();
  } catch (const zq::abi::LanguageUnwind& u) {
    // The temporary handle adopts the reference carried by the unwind and gives it up when the
    // return statement ends, so the exception object is released here and only its class pointer
    // leaves.
    return ObjectHandle::take(u.exception)->cls;
  }
  return nullptr;
}
}  // namespace

namespace {
// Shared by the tracing constructor and destructors, which append in call order. A test that
// compares it must clear it first, because nothing else empties it.
std::vector<std::string> g_trace;

std::string class_name(ClassRecord* k) { return std::string(record_text(k->name), record_length(k->name)); }

// k is the class whose constructor is running, not the object's own class, so one object adds one
// entry for each level of its chain. The count must already be 1 here, before construction has
// finished.
extern "C" void trace_ctor(Object* o, ClassRecord* k) {
  g_trace.push_back("new " + class_name(k));
  EXPECT_EQ(o->refcount, 1);
}
extern "C" void trace_dtor(Object*, ClassRecord* k) { g_trace.push_back("del " + class_name(k)); }
// A destructor that takes and gives up a reference of its own, as a
// temporary in compiled code does.
extern "C" void relocking_dtor(Object* o, ClassRecord* k) {
  // The object's last reference is already gone when this runs. If the unlock below counted as a
  // second final release, the destructors would start again and the trace would hold extra "del"
  // entries.
  entry::RuntimeLockObject(o);
  entry::RuntimeUnlockObject(o);
  trace_dtor(o, k);
}
// The tests compare the addresses of these functions and do not call through them. Each returns a
// different number so that the bodies differ, and a linker that folds identical functions cannot
// give two of them one address.
extern "C" int handler_a(Object*) { return 1; }
extern "C" int handler_b(Object*) { return 2; }
extern "C" int handler_c(Object*) { return 3; }
extern "C" int method_x(Object*) { return 10; }
extern "C" int method_y(Object*) { return 11; }
}  // namespace

TEST(ObjectLifecycle, ConstructorsRootFirstDestructorsMostDerivedFirstOnce) {
  ClassRecord* base = make_class("Base", nullptr, 32);
  ClassRecord* mid = make_class("Mid", base, 40);
  ClassRecord* leaf = make_class("Leaf", mid, 46);
  for (ClassRecord* k : {base, mid, leaf}) {
    k->constructor = reinterpret_cast<Code>(&trace_ctor);
    k->destructor = reinterpret_cast<Code>(&trace_dtor);
  }
  // The relocking destructor sits in the middle of the chain, so when it runs Leaf's destructor
  // has finished and Base's is still to come. A restart or an early end would show in the trace.
  mid->destructor = reinterpret_cast<Code>(&relocking_dtor);
  g_trace.clear();
  int32_t live_before = live_object_count();
  // Measured after the class records are built, so the difference below is the instance alone.
  int64_t bytes_before = mem::allocator_stats().bytes_in_use;

  Object* o = create_instance(leaf);
  EXPECT_EQ(o->refcount, 1);
  EXPECT_EQ(o->cls, leaf);
  EXPECT_EQ(live_objects_head(), o);
  EXPECT_EQ(mem::allocator_stats().bytes_in_use - bytes_before, 48);  // 46 rounded up to 4
  // Checks everything from byte 16 to the end of the block, including bytes 46 and 47, which exist
  // only because of the rounding.
  for (int32_t i = 16; i < 48; ++i) EXPECT_EQ(o->bytes()[i], 0) << i;

  entry::RuntimeLockObject(o);
  entry::RuntimeUnlockObject(o);
  EXPECT_EQ(o->refcount, 1);
  // The pair above took the count from 1 to 2 and back. This call takes it to 0, which runs the
  // destructors and frees the block, so o must not be used after it.
  entry::RuntimeUnlockObject(o);

  EXPECT_EQ(g_trace, (std::vector<std::string>{"new Base", "new Mid", "new Leaf", "del Leaf", "del Mid", "del Base"}));
  EXPECT_EQ(live_object_count(), live_before);
  EXPECT_EQ(mem::allocator_stats().bytes_in_use, bytes_before);
  // Both calls accept null and do nothing that the test would have to undo.
  entry::RuntimeLockObject(nullptr);
  entry::RuntimeUnlockObject(nullptr);
}

TEST(ObjectLifecycle, LiveListStaysLinkedWhenMiddleObjectsGo) {
  ClassRecord* c = make_class("Plain");
  int32_t before = live_object_count();
  Object* a = create_instance(c);
  Object* b = create_instance(c);
  Object* d = create_instance(c);
  // New objects go in at the head, so the list reads d, b, a. Removing b has to join its two
  // neighbours in both directions.
  unlock_object(b);
  EXPECT_EQ(d->next, a);
  EXPECT_EQ(a->prev, d);
  // Now the head itself goes: a must take its place, and its prev must be cleared rather than left
  // pointing at the freed d.
  unlock_object(d);
  EXPECT_EQ(live_objects_head(), a);
  EXPECT_EQ(a->prev, nullptr);
  unlock_object(a);
  EXPECT_EQ(live_object_count(), before);
}

TEST(ObjectHandle, OwnsOneReferenceAndSurvivesSelfAssignment) {
  ClassRecord* c = make_class("Held");
  ObjectHandle h = ObjectHandle::take(create_instance(c));
  ObjectHandle copy = h;
  EXPECT_EQ(h->refcount, 2);
  // Both handles already hold the same object, so each assignment takes one reference and gives
  // one up, and the count stays at 2.
  copy = h;
  h = copy;
  EXPECT_EQ(h->refcount, 2);
  copy.reset();
  ObjectHandle& alias = h;
  // The count is 1 here, so an assignment that released the old object before taking the new one
  // would destroy it. The alias makes this a self-assignment without writing h = h.
  h = alias;
  EXPECT_EQ(h->refcount, 1);
}

class ProgramClassesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    iface = make_interface("Speaker", {"speak"});
    other_iface = make_interface("Walker", {"walk"});
    base = make_class("Animal");
    dog = make_class("Dog", base);
    push_interface(dog, iface);
    // Spelled "Speak" where the interface says "speak": linking matches method names without
    // regard to case.
    add_method(dog, "Speak", reinterpret_cast<Code>(&method_x));
    stranger = make_class("Stone");
    // The position in this list is the class index that the entry calls take: 0 Speaker, 1 Animal,
    // 2 Dog, 3 Stone, 4 an empty slot, 5 Walker. Changing the order changes the meaning of the
    // indexes in the tests below.
    set_program_classes({iface, base, dog, stranger, nullptr, other_iface});
    // Has to follow the list and the members: linking numbers the interface's methods and builds
    // Dog's table for Speaker.
    link_all_classes();
  }
  // The class list is shared by the whole process, so it is emptied to keep these classes out of
  // later tests.
  void TearDown() override { set_program_classes({}); }
  ClassRecord *iface, *other_iface, *base, *dog, *stranger;
};

TEST_F(ProgramClassesTest, MembershipAndCastsAcrossChainsAndInterfaces) {
  ObjectHandle d = ObjectHandle::take(entry::RuntimeNewObject(2));
  ASSERT_TRUE(d);
  struct Case {
    Object* obj;
    int32_t index;
    bool isa;
  } cases[] = {
      {d.get(), 2, true}, {d.get(), 1, true}, {d.get(), 3, false},
      {d.get(), 0, false},  // an interface is never in the chain
      {nullptr, 1, false}, {d.get(), 4, false}, {d.get(), 99, false}, {d.get(), -1, false},
  };
  // The cases cover the object's own class, its parent, an unrelated class, an interface, a null
  // object, the empty slot, and indexes past either end of the list. The bad indexes answer false
  // and raise nothing.
  for (const Case& c : cases) EXPECT_EQ(entry::RuntimeObjectIsa(c.obj, c.index), c.isa) << c.index;

  // A cast is wider than the membership test: index 0 was false above, yet the cast passes because
  // Dog implements Speaker. A null object passes a cast to any class, even the unrelated one at
  // index 3.
  entry::RuntimeCheckCast(d.get(), 0);  // implements the interface
  entry::RuntimeCheckCast(d.get(), 1);
  entry::RuntimeCheckCast(nullptr, 3);
  EXPECT_EQ(raised_class([&] { entry::RuntimeCheckCast(d.get(), 3); }),
            builtin_class(BuiltinClass::IllegalCastException));
  // Index 5 is Walker, an interface that Dog does not implement.
  EXPECT_EQ(raised_class([&] { entry::RuntimeCheckCast(d.get(), 5); }),
            builtin_class(BuiltinClass::IllegalCastException));
  EXPECT_EQ(raised_class([] { entry::RuntimeNilObject(); }), builtin_class(BuiltinClass::NilObjectException));
}

TEST_F(ProgramClassesTest, MethodAndInterfaceTables) {
  Code table[] = {reinterpret_cast<Code>(&method_x), reinterpret_cast<Code>(&method_y)};
  dog->method_table = table;
  dog->method_table_size = 2;
  ObjectHandle d = ObjectHandle::take(entry::RuntimeNewObject(2));
  // Method tables count from 0, so slot 1 is the second entry. Interface tables count from 1 and
  // leave slot 0 empty.
  EXPECT_EQ(entry::FindVTableCode(d.get(), 1), reinterpret_cast<const void*>(&method_y));
  // The arguments after the object are the method number and then the interface's class index, so
  // this asks for method 1 of Speaker.
  EXPECT_EQ(entry::FindInterfaceVTableCode(d.get(), 1, 0), reinterpret_cast<const void*>(&method_x));
  EXPECT_EQ(entry::FindInterfaceVTableCode(d.get(), 0, 0), nullptr);   // entry 0 is empty
  EXPECT_EQ(entry::FindInterfaceVTableCode(d.get(), 2, 0), nullptr);   // past the table
  EXPECT_EQ(entry::FindInterfaceVTableCode(d.get(), 1, 5), nullptr);   // not implemented
  EXPECT_EQ(entry::FindInterfaceVTableCode(nullptr, 1, 0), nullptr);
  // Interface members are numbered from 1 and flagged; others are not.
  EXPECT_EQ(iface->methods->desc.interface_number, 1);
  EXPECT_EQ(iface->methods->desc.flags & kMemberOfInterface, kMemberOfInterface);
  EXPECT_EQ(dog->methods->desc.interface_number, 0);
}

TEST(HandlerLookup, NearestBelowTheDeclaringClassWins) {
  // The chain built here is Win, P, S, R, B from the root down. Win declares Open, and the hooks
  // spell the name in three ways because the match ignores case.
  ClassRecord* window = make_class("Win");
  EventRecord* open = add_event(window, "Open");
  add_hook(window, "Open", reinterpret_cast<Code>(&handler_c));  // the declarer's own: never found
  ClassRecord* p = make_class("P", window);
  add_hook(p, "OPEN", reinterpret_cast<Code>(&handler_a));
  ClassRecord* s = make_class("S", p);
  add_hook(s, "open", reinterpret_cast<Code>(&handler_b));
  ClassRecord* redeclaring = make_class("R", s);
  // A second event of the same name splits the chain. Hooks below R now belong to this event, and
  // those between Win and R still belong to the first.
  EventRecord* open_again = add_event(redeclaring, "Open");
  ClassRecord* below = make_class("B", redeclaring);
  add_hook(below, "Open", reinterpret_cast<Code>(&handler_b));

  struct Case {
    ClassRecord* cls;
    Code expected;
  } cases[] = {
      {window, nullptr},
      {p, reinterpret_cast<Code>(&handler_a)},
      {s, reinterpret_cast<Code>(&handler_a)},
      {redeclaring, reinterpret_cast<Code>(&handler_a)},
      {below, reinterpret_cast<Code>(&handler_a)},  // B's handler belongs to R's event
  };
  for (const Case& c : cases) {
    // For an object of class S this yields P's handler_a and not S's own handler_b, because the
    // class closest to the declarer wins.
    const HookRecord* h = find_event_handler(c.cls, open);
    EXPECT_EQ(h ? h->code : nullptr, c.expected) << class_name(c.cls);
  }
  const HookRecord* own = find_event_handler(below, open_again);
  EXPECT_EQ(own ? own->code : nullptr, reinterpret_cast<Code>(&handler_b));
  // R declares this event and has no class below it when the search starts at R itself. The Open
  // hooks of P and S lie above it and do not count.
  EXPECT_EQ(find_event_handler(redeclaring, open_again), nullptr);
  // A class outside the declaring chain never finds the event.
  ClassRecord* unrelated = make_class("U");
  add_hook(unrelated, "Open", reinterpret_cast<Code>(&handler_a));
  EXPECT_EQ(find_event_handler(unrelated, open), nullptr);
}

TEST(HandlerLookup, ProgramEventsByKeyMostDerivedFirst) {
  ClassRecord* base = make_class("KeyBase");
  // The last argument is the key. Lookup by key runs the other way from lookup by name: it starts
  // at the object's own class and climbs, so the most derived hook wins.
  add_hook(base, "Ping", reinterpret_cast<Code>(&handler_a), 7);
  add_hook(base, "Pong", reinterpret_cast<Code>(&handler_c), 8);
  ClassRecord* sub = make_class("KeySub", base);
  add_hook(sub, "Ping", reinterpret_cast<Code>(&handler_b), 7);
  ObjectHandle o = ObjectHandle::take(create_instance(sub));
  // Key 7 is hooked in both classes and KeySub's is found first. Key 8 is hooked only in KeyBase
  // and is inherited.
  EXPECT_EQ(entry::RuntimeFindHookCode(o.get(), 7), reinterpret_cast<const void*>(&handler_b));
  EXPECT_EQ(entry::RuntimeFindHookCode(o.get(), 8), reinterpret_cast<const void*>(&handler_c));
  EXPECT_EQ(entry::RuntimeFindHookCode(o.get(), 9), nullptr);
  EXPECT_EQ(entry::RuntimeFindHookCode(nullptr, 7), nullptr);
}

// Linking covers every class of the process; a test looks at its own.
std::vector<LinkFailure> failures_among(std::vector<LinkFailure> all, std::vector<const ClassRecord*> mine) {
  std::vector<LinkFailure> out;
  for (auto& f : all) {
    for (auto* c : mine) {
      if (f.cls == c) out.push_back(f);
    }
  }
  return out;
}

TEST(ClassLinking, SignatureMismatchLeavesNoTableAndOtherClassesStillLink) {
  // These are static because the class records keep pointers to them and are never removed: every
  // later link in the process reads them again. Locals would dangle once this test returned.
  static TypeRecord int_a{1, 4, 0}, int_b{1, 4, 0}, other{1, 8, 0};
  static ParamEntry want[] = {{"v", &int_a, {}}};
  static ParamEntry same[] = {{"v", &int_b, {}}};  // kind 1 with equal values: the same type
  static ParamEntry differ[] = {{"v", &other, {}}};

  ClassRecord* iface = make_interface("Sized", {"First", "Resize"});
  // Members keep the order in which they were appended, so the one after First is Resize, method
  // number 2.
  MemberRecord* resize = iface->methods->next;
  resize->desc.params = want;
  resize->desc.param_count = 1;
  // Builds a built-in class that implements both methods and describes the parameter of the
  // second. Only that description differs between the two classes made from it.
  auto builtin_impl = [&](const char* name, ParamEntry* params) {
    ClassRecord* c = make_class(name);
    c->builtin = 1;
    add_method(c, "first", reinterpret_cast<Code>(&method_x));
    MemberRecord* m = add_method(c, "RESIZE", reinterpret_cast<Code>(&method_y));
    m->desc.params = params;
    m->desc.param_count = 1;
    push_interface(c, iface);
    return c;
  };
  ClassRecord* bad = builtin_impl("BadSized", differ);
  ClassRecord* good = builtin_impl("GoodSized", same);
  // A program class: its members carry no parameter description.
  ClassRecord* program = make_class("ProgSized");
  add_method(program, "First", reinterpret_cast<Code>(&method_x));
  add_method(program, "Resize", reinterpret_cast<Code>(&method_y));
  push_interface(program, iface);

  // BadSized fails because its parameter type has 8 where the interface's has 4. GoodSized passes
  // with a separate record of equal values, and ProgSized passes because it has no description to
  // compare.
  auto failures = failures_among(link_all_classes(), {bad, good, program});
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].cls, bad);
  // The failure names the method as the interface spells it, not as the class does ("RESIZE").
  EXPECT_EQ(failures[0].method, "Resize");

  // The lookups below name the interface by class index, so it is put in the list at index 0.
  set_program_classes({iface});
  ObjectHandle b = ObjectHandle::take(create_instance(bad));
  ObjectHandle g = ObjectHandle::take(create_instance(good));
  ObjectHandle p = ObjectHandle::take(create_instance(program));
  // BadSized does have a matching First, but a single failed method withholds the whole table, so
  // number 1 is null as well.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(entry::FindInterfaceVTableCode(b.get(), i, 0), nullptr);
  EXPECT_EQ(entry::FindInterfaceVTableCode(g.get(), 2, 0), reinterpret_cast<const void*>(&method_y));
  EXPECT_EQ(entry::FindInterfaceVTableCode(p.get(), 1, 0), reinterpret_cast<const void*>(&method_x));

  // Relinking rebuilds the tables of a new generation.
  uint32_t gen = link_generation();
  // The mismatch is reported again on each link, while the generation moves up by exactly one.
  EXPECT_EQ(failures_among(link_all_classes(), {bad, good, program}).size(), 1u);
  EXPECT_EQ(link_generation(), gen + 1);
  EXPECT_EQ(entry::FindInterfaceVTableCode(g.get(), 1, 0), reinterpret_cast<const void*>(&method_x));
  set_program_classes({});
}

TEST(ClassLinking, MissingMethodFailsAndInheritedMethodCounts) {
  ClassRecord* iface = make_interface("Both", {"a", "b"});
  ClassRecord* base = make_class("HasB");
  add_method(base, "b", reinterpret_cast<Code>(&method_y));
  ClassRecord* sub = make_class("HasA", base);
  add_method(sub, "a", reinterpret_cast<Code>(&method_x));
  // HasA supplies "a" itself and takes "b" from its parent, which together satisfy the interface.
  push_interface(sub, iface);
  ClassRecord* lacking = make_class("OnlyA");
  add_method(lacking, "a", reinterpret_cast<Code>(&method_x));
  push_interface(lacking, iface);
  auto failures = failures_among(link_all_classes(), {sub, lacking});
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].cls, lacking);
  EXPECT_EQ(lacking->interfaces->table, nullptr);
  ASSERT_NE(sub->interfaces->table, nullptr);
  // Two methods plus the empty slot 0 make a count of 3, and "b" is at its method number, 2.
  EXPECT_EQ(sub->interfaces->count, 3);
  EXPECT_EQ(sub->interfaces->table[2], reinterpret_cast<Code>(&method_y));
}

// Program records carry no parameter description, on either side: a program
// interface met by a method that the class inherits from a built-in class
// links by name, as a built-in interface met by a program method does.
TEST(ClassLinking, ProgramInterfaceMetByInheritedBuiltinMethod) {
  static TypeRecord text{1, 2, 0};
  static ParamEntry one_text[] = {{"Str", &text, {}}};
  ClassRecord* field = make_class("TextHolder");
  field->builtin = 1;
  MemberRecord* set = add_method(field, "setString", reinterpret_cast<Code>(&method_y));
  set->desc.params = one_text;
  set->desc.param_count = 1;
  ClassRecord* iface = make_interface("TextSink", {"SetString"});
  ClassRecord* mine = make_class("MyTextHolder", field, 40);
  // The interface is attached to the derived class while the only matching method is in its
  // built-in parent. That method describes one parameter and the interface member describes none,
  // which must not count as a mismatch.
  push_interface(mine, iface);

  EXPECT_TRUE(failures_among(link_all_classes(), {field, mine}).empty());
  ASSERT_NE(mine->interfaces->table, nullptr);
  EXPECT_EQ(mine->interfaces->table[1], reinterpret_cast<Code>(&method_y));
}

namespace {
int g_redraws = 0;
void count_redraw(Object*) { ++g_redraws; }
}  // namespace

TEST(FieldSetters, StoringTheHeldValueKeepsItAlive) {
  register_builtin_classes();
  ClassRecord* holder_class = make_class("Holder", nullptr, 40);
  ObjectHandle holder = ObjectHandle::take(create_instance(holder_class));
  Object* value = create_instance(make_class("Value"));
  // The setter takes a reference of its own, so the count is 2 until the unlock below gives up the
  // creator's.
  entry::objSetter(holder.get(), 24, value);
  unlock_object(value);  // the field now holds the only reference
  // The field's reference is the only one, so a setter that released the old value before taking
  // the new one would destroy the object it is about to store.
  entry::objSetter(holder.get(), 24, value);
  entry::objInvalidateSetter(holder.get(), 24, value);
  EXPECT_EQ(value->refcount, 1);
  // The getter hands back a reference that the caller owns, hence the count of 2 and the unlock
  // after the checks.
  Object* got = entry::objGetter(holder.get(), 24);
  EXPECT_EQ(got, value);
  EXPECT_EQ(value->refcount, 2);
  unlock_object(got);

  StringRecord* s = StringHandle::from("kept").detach();
  // The string is stored 4 bytes after the object reference, so pointers are 4 bytes wide in this
  // layout.
  entry::stringInvalidateSetter(holder.get(), 28, s);
  string_unlock(s);
  // Stores the field's own string back into it, with no other reference to keep the text alive.
  entry::stringInvalidateSetter(holder.get(), 28, field_read<StringRecord*>(holder.get(), 28));
  EXPECT_EQ(std::string(field_read<StringRecord*>(holder.get(), 28)->text()), "kept");
  entry::stringInvalidateSetter(holder.get(), 28, nullptr);
  entry::objSetter(holder.get(), 24, nullptr);  // releases the value
}

TEST(FieldSetters, InvalidatingSettersRedrawControlsOnly) {
  register_builtin_classes();
  // The redraw function is process-wide. It is set back to null at the end so that later tests do
  // not reach this counter.
  set_pane_redraw(&count_redraw);
  g_redraws = 0;
  ObjectHandle control = ObjectHandle::take(create_instance(builtin_class(BuiltinClass::Canvas)));
  ObjectHandle plain = ObjectHandle::take(create_instance(make_class("NotAControl", nullptr, 32)));
  entry::intInvalidateSetter(control.get(), 88, 0x12345678);
  // Only the low byte, 01, may be stored. A wider write would put FF into byte 93.
  entry::boolInvalidateSetter(control.get(), 92, 0xFFFFFF01u);
  EXPECT_EQ(g_redraws, 2);
  EXPECT_EQ(field_read<int32_t>(control.get(), 88), 0x12345678);
  EXPECT_EQ(field_read<uint8_t>(control.get(), 92), 1);
  EXPECT_EQ(field_read<uint8_t>(control.get(), 93), 0);  // one byte written
  // The setter works on an object that is not a control too, but the redraw count must stay at 2.
  entry::intInvalidateSetter(plain.get(), 24, 5);
  EXPECT_EQ(g_redraws, 2);
  set_pane_redraw(nullptr);
}

TEST(ObjectReport, ListsLiveObjectsNewestFirst) {
  register_builtin_classes();
  ClassRecord* named = make_class("Report");
  // A class without a name is reported under its nearest named ancestor, so an instance of this
  // one also appears as "Report".
  ClassRecord* unnamed_sub = make_class("", named);
  ClassRecord* unnamed_root = make_class("");
  // Objects left alive by other tests are listed too, so the expected counts are relative to this
  // one.
  int32_t before = live_object_count();
  ObjectHandle a = ObjectHandle::take(create_instance(named));
  ObjectHandle b = ObjectHandle::take(create_instance(unnamed_sub));
  ObjectHandle c = ObjectHandle::take(create_instance(unnamed_root));
  std::string path = ::testing::TempDir() + "objects_report.txt";
  StringHandle path_string = StringHandle::from(path);
  // Read after the path string exists and immediately before the dump, because the report's first
  // line must show the same figure.
  int64_t in_use = mem::allocator_stats().bytes_in_use;
  entry::debugDumpObjects(path_string.get());
  // Binary mode keeps the carriage returns as they were written.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  std::vector<std::string> lines;
  size_t start = 0;
  // Every line ends with a carriage return, the last included: "a\rb\r" gives two lines and leaves
  // start at 4, the size of the text. An unfinished last line would leave start short of it.
  for (size_t i; (i = text.find('\r', start)) != std::string::npos; start = i + 1) lines.push_back(text.substr(start, i - start));
  EXPECT_EQ(start, text.size());
  // Two heading lines, the three objects made here and the earlier ones make before + 5. This has
  // to be an ASSERT, since the lines are indexed below.
  ASSERT_EQ(lines.size(), static_cast<size_t>(before + 5));
  EXPECT_EQ(lines[0], std::to_string(in_use) + " used in heap1");
  EXPECT_EQ(lines[1], std::to_string(before + 3) + " objects");
  EXPECT_EQ(lines[2], "<Unnamed object class>");
  EXPECT_EQ(lines[3], "Report");
  EXPECT_EQ(lines[4], "Report");
  std::remove(path.c_str());
}

TEST(NilObjects, FieldAccessAndMethodTablesRaiseInsteadOfTouchingMemory) {
  struct Case {
    const char* label;
    // Lambdas without captures convert to plain function pointers, so the table needs no wrapper
    // type.
    void (*call)();
  } cases[] = {
      {"objGetter", [] { entry::objGetter(nullptr, 24); }},
      {"objSetter", [] { entry::objSetter(nullptr, 24, nullptr); }},
      {"intInvalidateSetter", [] { entry::intInvalidateSetter(nullptr, 24, 1); }},
      {"stringInvalidateSetter", [] { entry::stringInvalidateSetter(nullptr, 24, nullptr); }},
      {"FindVTableCode", [] { entry::FindVTableCode(nullptr, 0); }},
  };
  for (const Case& c : cases)
    EXPECT_EQ(raised_class(c.call), builtin_class(BuiltinClass::NilObjectException)) << c.label;
  ClassRecord* no_table = make_class("NoTable");
  ObjectHandle o = ObjectHandle::take(create_instance(no_table));
  // Only a null object raises. A real object whose class has no method table gets null back.
  EXPECT_EQ(entry::FindVTableCode(o.get(), 0), nullptr);
}

TEST(ObjectLifecycle, CountsAndTheLiveListHoldUpUnderThreads) {
  ClassRecord* c = make_class("Shared", nullptr, 36);
  int32_t before = live_object_count();
  Object* shared = create_instance(c);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        // The main thread's reference keeps shared alive throughout, so the four threads contend
        // on its count without ever ending it.
        entry::RuntimeLockObject(shared);
        Object* own = create_instance(c);
        entry::RuntimeUnlockObject(shared);
        entry::RuntimeUnlockObject(own);
      }
    });
  }
  for (auto& t : threads) t.join();
  // After 8000 lock and unlock pairs the count must be back at 1. A single lost update would leave
  // it off, and the live count checks the list in the same way.
  EXPECT_EQ(shared->refcount, 1);
  EXPECT_EQ(live_object_count(), before + 1);
  unlock_object(shared);
  EXPECT_EQ(live_object_count(), before);
}
