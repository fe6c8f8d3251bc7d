// Runtime initialisation: the project class table into class records, the
// application class and its Open event, the project objects of each kind,
// the settings stream, cursor records, and damaged tables.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "entry_decls.h"
#include "base/exit_status.h"
#include "loader/program.h"
#include "loader/project_class_table.h"
#include "loader/project_cursor.h"
#include "loader/project_objects.h"
#include "loader/project_settings.h"
#include "loader/resource_items.h"
#include "loader/runtime_init.h"
#include "loader/runtime_init_hooks.h"
#include "object/builtin_classes.h"
#include "object/builtin_layout.h"
#include "object/class_lookup.h"
#include "object/field_access.h"
#include "object/object_lifecycle.h"
#include "object/program_classes.h"
#include "tests/init/image_builder.h"

using namespace zq;
namespace fx = zq::image_fixture;
using fx::ClassEntry;
using fx::Image;

namespace {
// Holds the object passed to each call of on_open, in call order, so a test can check both how
// often the handler ran and for which object. SetUp empties it once per test; a test that loops
// over cases has to empty it again for each case.
std::vector<Object*> g_opened;
// The addresses of these C-linkage functions go into the built class entries, and initialisation
// calls the Open handler and the constructors through them.
extern "C" void on_open(Object* app) { g_opened.push_back(app); }
extern "C" void a_method(Object*) {}
extern "C" void a_ctor(Object*, ClassRecord*) {}
extern "C" void a_dtor(Object*, ClassRecord*) {}

// Goes by the stored length and not by a terminating zero, so a comparison covers exactly the
// characters that the record claims to have.
std::string text_of(const StringRecord* s) { return std::string(record_text(s), record_length(s)); }

// Initialisation leaves process-wide state behind, such as class records, project objects and
// settings. The fixture therefore resets it on both sides of a test: before, because something
// else may have run initialisation, and after, so that the next test does not meet records built
// from an image that is gone.
class RuntimeInitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_runtime_init_for_tests();
    // The hooks are cleared separately from the state reset above. A hook installed in a test body
    // survives that test's own calls of reset_runtime_init_for_tests(), which the MDI test relies
    // on.
    runtime_init_hooks() = {};
    g_opened.clear();
  }
  void TearDown() override {
    reset_runtime_init_for_tests();
    runtime_init_hooks() = {};
  }
  // The table argument is the address of the class table within the image's data block, as the
  // builder returns it, and not an offset.
  Status init(Image& im, uint32_t table) { return runtime_init(im.image(), table, nullptr); }
};
}  // namespace

TEST_F(RuntimeInitTest, WindowClassDerivedFromApplet) {
  Image im;
  uint32_t applet = fx::builtin_entry(im, "Applet");
  ClassEntry w;
  w.size = 136;
  w.name = "Main Window";
  // A super class is given by its position in the class table. Applet is listed first, so 0 means
  // Applet.
  w.super = 0;
  w.has_init = true;
  w.ctor = reinterpret_cast<const void*>(&a_ctor);
  w.dtor = reinterpret_cast<const void*>(&a_dtor);
  w.methods = {{"Resize", reinterpret_cast<const void*>(&a_method)}};
  // The order matters here: the checks below expect the hook list to come out reversed, as Open,
  // EnableMenuItems, Close.
  w.handlers = {{"Close", reinterpret_cast<const void*>(&a_method), 0},
                {"EnableMenuItems", reinterpret_cast<const void*>(&a_method), 0},
                {"Open", reinterpret_cast<const void*>(&on_open), 0}};
  w.menu_handlers = {{"aboutbox", reinterpret_cast<const void*>(&a_method)}};
  w.vtable = {reinterpret_cast<const void*>(&a_method)};
  uint32_t window = fx::class_entry(im, w);
  uint32_t table = fx::class_table(im, {applet, window}, {});
  ASSERT_TRUE(init(im, table).ok());

  // The window is number 1 because the Applet entry takes slot 0, although that entry only refers
  // to a built-in class.
  ClassRecord* c = program_class(1);
  ASSERT_NE(c, nullptr);
  // A built-in entry resolves to the shared built-in record itself and not to a copy, so pointer
  // comparison is the right check, also for the super class below.
  EXPECT_EQ(program_class(0), builtin_class(BuiltinClass::Applet));
  EXPECT_EQ(c->super, builtin_class(BuiltinClass::Applet));
  EXPECT_EQ(c->instance_size, 136);
  EXPECT_EQ(text_of(c->name), "Main Window");
  EXPECT_EQ(c->builtin, 0);
  EXPECT_EQ(c->constructor, reinterpret_cast<const void*>(&a_ctor));
  EXPECT_EQ(c->method_table_size, 1);
  EXPECT_EQ(c->method_table[0], reinterpret_cast<const void*>(&a_method));
  // Hooks go to the head of their list: the last one listed comes first.
  ASSERT_NE(c->hooks, nullptr);
  EXPECT_EQ(text_of(c->hooks->name), "Open");
  // Two steps from the head of a list of three is its tail, which is the handler that was listed
  // first.
  EXPECT_EQ(text_of(c->hooks->next->next->name), "Close");
  EXPECT_EQ(text_of(c->menu_handlers->name), "aboutbox");
  // Window's Open event reaches the program class's handler.
  const HookRecord* open = find_event_handler(c, builtin_event(BuiltinClass::Window, "Open"));
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->code, reinterpret_cast<const void*>(&on_open));
  EXPECT_TRUE(g_opened.empty());  // not the application's Open
}

// Checks which class the application object gets and that Open runs once for it. Without a
// subclass it is the built-in class; with several, the last one in the table wins.
TEST_F(RuntimeInitTest, ApplicationClassAndItsOpenEvent) {
  struct Case {
    const char* label;
    int subclasses;
    bool with_open;
  } cases[] = {{"no subclass", 0, false}, {"one subclass with Open", 1, true}, {"two subclasses", 2, true}};
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.label);
    // SetUp runs once for the whole test, so each case has to drop the previous application object
    // itself.
    reset_runtime_init_for_tests();
    g_opened.clear();
    Image im;
    std::vector<uint32_t> entries{fx::builtin_entry(im, "application")};
    for (int i = 0; i < cs.subclasses; ++i) {
      ClassEntry app;
      app.size = 32;
      app.name = i == 0 ? "FirstApp" : "SecondApp";
      // Both subclasses derive directly from the built-in class in slot 0. They are siblings, so
      // the second one is chosen for its place in the table and not for being derived from the
      // first.
      app.super = 0;
      if (cs.with_open) app.handlers = {{"Open", reinterpret_cast<const void*>(&on_open), 0}};
      entries.push_back(fx::class_entry(im, app));
    }
    ASSERT_TRUE(init(im, fx::class_table(im, entries, {})).ok());
    Object* app = application_object();
    ASSERT_NE(app, nullptr);
    // The built-in entry takes slot 0, so the number of subclasses is also the index of the last
    // one: with two of them, program_class(2) is SecondApp.
    ClassRecord* expected = cs.subclasses ? program_class(cs.subclasses) : builtin_class(BuiltinClass::Application);
    EXPECT_EQ(app->cls, expected);
    // In the two-subclass case both classes list on_open, yet one call is expected, because only
    // the class chosen for the application gets its Open event.
    EXPECT_EQ(g_opened, cs.with_open ? std::vector<Object*>{app} : std::vector<Object*>{});
    // The single reference is the runtime's own; application_object() hands out the pointer
    // without adding one.
    EXPECT_EQ(app->refcount, 1);
  }
}

// Builds one table with eleven object entries of different kinds and checks which numbers give an
// object. An entry that yields no object still uses up its number, so the numbers always match the
// positions in the table.
TEST_F(RuntimeInitTest, ProjectObjectsAreNumberedFromOneByPosition) {
  // Static, so that the hook below can reach it without capturing anything. It outlives the test
  // body, hence the clear() before use.
  static std::vector<std::vector<uint8_t>> menus;
  menus.clear();
  runtime_init_hooks().build_menu_bar = [](const uint8_t* b, uint32_t n) { menus.emplace_back(b, b + n); };
  Image im;
  ClassEntry thing;
  thing.size = 28;
  thing.name = "Thing";
  uint32_t thing_entry = fx::class_entry(im, thing);
  // The data word that the kind-5 entry fills in. It starts at 0, so a value other than null at
  // the end shows that an instance was stored.
  uint32_t global = im.word(0);
  // The first word of an object entry is its kind. The second, 77 here, is the value expected back
  // from the object's first field.
  uint32_t picture = im.words({1, 77, 0xAB, 0xCD});
  // Kind 2 gives a byte count, and the bytes follow directly behind it. Nothing may be added to
  // the image between these words and the three bytes.
  uint32_t menu = im.words({2, 3});
  im.bytes({1, 2, 3});
  uint32_t movie = im.words({3, 5});
  auto stream = fx::settings_stream(1, 13, false, "Frame");
  // The last word is the length of the settings stream, which has to follow these three words
  // directly, as the menu bytes do above.
  uint32_t settings = im.words({4, 0, static_cast<uint32_t>(stream.size())});
  im.bytes(stream);
  // Kind 5 names a class by its index in the class table, here 0 for Thing, and then the address
  // of the word that receives the instance.
  uint32_t made = im.words({5, 0, global});
  uint32_t sound = im.words({6, 11});
  uint32_t kind7 = im.words({7, 12});
  uint32_t kind8 = im.words({8, 13});
  uint32_t unknown = im.words({42, 1});
  // The address has to be taken before the bytes are added, since here() gives the place where the
  // next item will go.
  uint32_t kind_name = im.here();
  im.bytes({'S', 'Q', 'L'});
  uint32_t db = im.words({10, 3, kind_name, kind_name, 3});
  // The 0 in ninth place is a null entry and the tenth has kind 42, which has no meaning here.
  // Neither stops initialisation, and the database behind them is still number 11.
  uint32_t table = fx::class_table(
      im, {thing_entry}, {picture, menu, movie, settings, made, sound, kind7, kind8, 0, unknown, db});
  ASSERT_TRUE(init(im, table).ok());

  // Numbers start at one, so 0 gives null and not the first entry.
  EXPECT_EQ(entry::RuntimeProjectObject(0), nullptr);
  struct Slot {
    int32_t number;
    BuiltinClass cls;
    int32_t value;
  } filled[] = {{1, BuiltinClass::Picture, 77},     {3, BuiltinClass::Movie, 5},
                {6, BuiltinClass::UnnamedSound, 11}, {7, BuiltinClass::UnnamedProjectObject7, 12},
                {8, BuiltinClass::UnnamedProjectObject8, 13}, {11, BuiltinClass::Database, 0}};
  for (const Slot& s : filled) {
    Object* o = entry::RuntimeProjectObject(s.number);
    ASSERT_NE(o, nullptr) << s.number;
    EXPECT_EQ(o->cls, builtin_class(s.cls)) << s.number;
    // The value sits in the first field behind the common object header, whatever the class.
    EXPECT_EQ(field_read<int32_t>(o, kObjectHeaderSize), s.value) << s.number;
    // One reference belongs to the runtime's list and one was added for the caller. The caller's
    // has to be given back with RuntimeUnlockObject, or the count would grow with each lookup.
    EXPECT_EQ(o->refcount, 2);
    entry::RuntimeUnlockObject(o);
  }
  // These are the menu, the settings, the kind-5 instance, the null entry and the unknown kind,
  // then one number past the end and a negative one. All of them give null and no error.
  for (int32_t empty : {2, 4, 5, 9, 10, 12, -1}) EXPECT_EQ(entry::RuntimeProjectObject(empty), nullptr) << empty;
  // A picture reference uses the same numbering and also adds a reference for the caller, hence
  // the unlock below.
  Object* same = entry::RuntimePictureReference(1);
  EXPECT_EQ(same, project_object(1));
  entry::RuntimeUnlockObject(same);

  // Kind 5 stores a new instance of the program class in its data word.
  auto* instance = reinterpret_cast<Object*>(static_cast<uintptr_t>(im.read(global)));
  // The instance is reached only through its data word; its own number, 5, gave null above.
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->cls, program_class(0));
  // Kind 2 handed its three bytes to the menu builder; kind 4 set the settings.
  EXPECT_EQ(menus, (std::vector<std::vector<uint8_t>>{{1, 2, 3}}));
  EXPECT_EQ(app_settings().appearance, 1);
  // The stream was built with script code 13, which maps to character set 128.
  EXPECT_EQ(app_charset(), 128);
  EXPECT_EQ(default_font().name, "System");
  EXPECT_EQ(default_font().size, 12);
}

namespace {
// Starts as a value that is neither null nor a real object, so a constructor that never ran cannot
// be mistaken for one whose lookup gave null.
Object* g_seen_by_ctor = reinterpret_cast<Object*>(1);
int32_t g_charset_seen_by_ctor = 0;
extern "C" void ctor_looks_at_first_object(Object*, ClassRecord*) {
  g_seen_by_ctor = entry::RuntimeProjectObject(1);
  // Gives back the reference added by the lookup. The pointer may still be compared afterwards,
  // because the runtime's list keeps the object alive.
  entry::RuntimeUnlockObject(g_seen_by_ctor);
  g_charset_seen_by_ctor = app_charset();
}
}  // namespace

// Each entry takes effect as it is met: compiled code that a later entry runs
// (a kind-5 constructor) already finds the earlier objects and settings.
TEST_F(RuntimeInitTest, LaterEntriesSeeEarlierProjectObjectsAndSettings) {
  Image im;
  ClassEntry holder;
  holder.size = 28;
  holder.name = "Holder";
  holder.has_init = true;
  // This constructor runs in the middle of initialisation, when the kind-5 entry is reached, and
  // notes what it can see at that moment.
  holder.ctor = reinterpret_cast<const void*>(&ctor_looks_at_first_object);
  uint32_t holder_entry = fx::class_entry(im, holder);
  uint32_t global = im.word(0);
  uint32_t movie = im.words({3, 9});
  auto stream = fx::settings_stream(0, 13, false, "");
  uint32_t settings = im.words({4, 0, static_cast<uint32_t>(stream.size())});
  im.bytes(stream);
  uint32_t made = im.words({5, 0, global});
  // Both notes are set back, so that the values checked below can only come from the constructor
  // call made by this initialisation.
  g_seen_by_ctor = reinterpret_cast<Object*>(1);
  g_charset_seen_by_ctor = 0;
  // The order of the three objects is the point of the test: movie and settings have to stand
  // before the entry that runs the constructor.
  ASSERT_TRUE(init(im, fx::class_table(im, {holder_entry}, {movie, settings, made})).ok());
  ASSERT_NE(project_object(1), nullptr);
  EXPECT_EQ(g_seen_by_ctor, project_object(1));
  // The note started at 0, and script code 13 gives 128, so the settings had already been applied
  // when the constructor ran.
  EXPECT_EQ(g_charset_seen_by_ctor, 128);
}

TEST_F(RuntimeInitTest, MdiFrameOnlyWhenTheSettingsAskForIt) {
  static std::vector<std::string> frames;
  runtime_init_hooks().open_mdi_frame = [](std::string_view caption) { frames.emplace_back(caption); };
  for (bool mdi : {false, true}) {
    // Clears the runtime state for the second pass but leaves the frame hook in place, which was
    // installed once before the loop.
    reset_runtime_init_for_tests();
    frames.clear();
    Image im;
    auto stream = fx::settings_stream(0, 0, mdi, "My App");
    uint32_t settings = im.words({4, 0, static_cast<uint32_t>(stream.size())});
    im.bytes(stream);
    ASSERT_TRUE(init(im, fx::class_table(im, {}, {settings})).ok());
    // The frame is opened once, with the caption from the stream, and not at all when the flag is
    // off.
    EXPECT_EQ(frames, mdi ? std::vector<std::string>{"My App"} : std::vector<std::string>{});
    EXPECT_EQ(app_settings().mdi_caption, "My App");  // read either way
  }
}

// Calls the stream reader directly. It needs no class table and no runtime state, so the fixture
// is not used.
TEST(SettingsStream, FieldsAndCharacterSets) {
  // The last argument adds the one file type entry that is checked below.
  auto s = fx::settings_stream(2, 34, true, "Cap", true);
  auto r = read_settings_stream(s.data(), static_cast<uint32_t>(s.size()));
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->appearance, 2);
  EXPECT_EQ(r->script_code, 34);
  ASSERT_EQ(r->file_types.size(), 1u);
  EXPECT_EQ(r->file_types[0].extensions, ".txt;.text");
  EXPECT_EQ(r->file_types[0].mac_creator, "ttxt");
  EXPECT_TRUE(r->mdi);
  EXPECT_EQ(r->mdi_caption, "Cap");
  // Tries each length from 0 to one byte short of the full stream. The buffer itself stays whole,
  // so the reader has to go by the length it was given and must not accept a stream that lacks
  // even its last byte.
  for (size_t cut = 0; cut < s.size(); ++cut) {
    EXPECT_FALSE(read_settings_stream(s.data(), static_cast<uint32_t>(cut)).ok()) << cut;
  }
  // Script codes without a character set of their own fall back to 1. The -13 row shows that the
  // sign counts: it must not be taken for 13, which gives 128.
  struct Case {
    int32_t script, charset;
  } cases[] = {{12, 177}, {13, 128}, {14, 178}, {16, 161}, {19, 162}, {21, 136},
               {24, 222}, {34, 204}, {0, 1},    {1, 1},     {-13, 1}};
  for (const Case& c : cases) EXPECT_EQ(charset_for_script(c.script), c.charset) << c.script;
}

// A record holds a 16 x 16 image in bytes 0 to 31, its mask in bytes 32 to 63 and then the hot
// spot, vertical before horizontal. The result is a pair of 32 x 32 planes in the form that
// CreateCursor takes.
TEST(CursorRecords, PlanesAndHotSpot) {
  uint8_t record[kCursorRecordSize] = {};
  // Row 0: image 1100 0000, mask 1010 0000 -> black, inverted, white, transparent.
  record[0] = 0xC0;
  record[32] = 0xA0;
  // Each hot spot coordinate is a 16-bit number with the high byte first, so 0x00 0x03 is 3.
  record[64] = 0x00;
  record[65] = 0x03;  // vertical 3
  record[66] = 0x00;
  record[67] = 0x07;  // horizontal 7
  CursorPlanes p = cursor_planes(record);
  EXPECT_EQ(p.x_hot, 7);
  EXPECT_EQ(p.y_hot, 3);
  // The AND plane is the inverted mask, here 0x5F. The cast is needed because ~ works on int and
  // would give a negative number that never equals a byte.
  EXPECT_EQ(p.and_plane[0], static_cast<uint8_t>(~0xA0));
  // 0xC0 ^ 0xA0 is 0x60. For the first four pixels AND is 0101 and XOR is 0110, which gives black
  // (0,0), inverted (1,1), white (0,1) and transparent (1,0).
  EXPECT_EQ(p.xor_plane[0], 0xC0 ^ 0xA0);
  // A plane row is 32 pixels or four bytes wide, so byte 2 starts at column 16 and byte 16 * 4
  // starts row 16.
  EXPECT_EQ(p.and_plane[2], 0xFF);  // outside the 16 x 16 corner
  EXPECT_EQ(p.xor_plane[2], 0x00);
  EXPECT_EQ(p.and_plane[16 * 4], 0xFF);
  EXPECT_EQ(p.and_plane[1 * 4], 0xFF);  // row 1: mask 0 -> transparent

  // A hot spot outside the cursor is brought inside it, so a cursor is still
  // made (vertical -2, horizontal 40).
  record[64] = 0xFF;
  // 0xFFFE has to be read as a signed number, -2, which is raised to 0. Read as unsigned it would
  // be 65534 and end up at 31 instead.
  record[65] = 0xFE;
  record[66] = 0x00;
  record[67] = 40;
  p = cursor_planes(record);
  EXPECT_EQ(p.y_hot, 0);
  // 40 is lowered to 31, the last column of the 32-pixel cursor that is made, and not to 15, the
  // last column of the record.
  EXPECT_EQ(p.x_hot, 31);
  HCURSOR made = CreateCursor(nullptr, p.x_hot, p.y_hot, 32, 32, p.and_plane.data(), p.xor_plane.data());
  EXPECT_NE(made, nullptr);
  DestroyCursor(made);
}

TEST_F(RuntimeInitTest, CursorObjectFromTheResourceSection) {
  // The process number keeps test runs that go on at the same time out of each other's directory.
  std::string dir = ::testing::TempDir() + "cursor_items_" + std::to_string(getpid());
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  char old[1024];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  // The resource section is written and looked up by its bare file name, so the test has to work
  // from its own directory.
  ASSERT_EQ(chdir(dir.c_str()), 0);
  // Both numbers have the high byte first: a count of 1, then the item's offset. The offset counts
  // from the end of this table, so 0 means the record that follows at byte 8.
  std::vector<uint8_t> section{0, 0, 0, 1, 0, 0, 0, 0};  // one item at offset 0
  std::vector<uint8_t> rec(kCursorRecordSize, 0);
  rec[65] = 3;
  rec[67] = 7;
  section.insert(section.end(), rec.begin(), rec.end());
  FILE* f = std::fopen("data3.dat", "wb");
  std::fwrite(section.data(), 1, section.size(), f);
  std::fclose(f);
  // The locator has to look again from the new directory. It is reset once more after
  // initialisation, so that later tests do not depend on a directory that is removed here.
  reset_resource_locator_for_tests();

  Image im;
  uint32_t good = im.words({9, 1});
  // The section has a single item, so item 5 does not exist. This must not fail initialisation:
  // the object is still made, with a null cursor handle.
  uint32_t missing = im.words({9, 5});
  // The status is kept and checked only after the clean-up. A failing ASSERT leaves the function
  // at once, and the process would stay in the temporary directory.
  Status s = init(im, fx::class_table(im, {}, {good, missing}));
  reset_resource_locator_for_tests();
  // The file goes first, while its relative name still works, and the directory last, because it
  // has to be empty.
  std::remove("data3.dat");
  EXPECT_EQ(chdir(old), 0);
  rmdir(dir.c_str());
  ASSERT_TRUE(s.ok()) << s.error();

  Object* cursor = project_object(1);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->cls, builtin_class(BuiltinClass::MouseCursor));
  platform::headless::CursorShape shape;
  ASSERT_TRUE(platform::headless::cursor_shape(field_read<HCURSOR>(cursor, kObjectHeaderSize), &shape));
  EXPECT_EQ(shape.x_hot, 7);
  EXPECT_EQ(shape.y_hot, 3);
  EXPECT_EQ(shape.width, 32);
  Object* none = project_object(2);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(field_read<HCURSOR>(none, kObjectHeaderSize), nullptr);
}

// Each case damages one thing in a small image and names a part of the error text it expects, so a
// table refused for some other reason does not pass.
TEST_F(RuntimeInitTest, DamagedTablesAreErrorsNotReadsOutsideData1) {
  // Real, readable memory that lies outside the image. Reading it would not crash, so only a range
  // check can produce the expected error.
  static uint8_t elsewhere[64] = {};
  uint32_t outside = fx::addr_of(elsewhere);
  struct Case {
    const char* label;
    const char* error_part;
    // A plain function pointer, so the lambdas cannot capture the outside address and get it as an
    // argument.
    uint32_t (*build)(Image&, uint32_t outside);
  } cases[] = {
      {"class count runs past the block", "class table",
       [](Image& im, uint32_t) { return im.words({3, 0}); }},
      {"entry pointer outside", "class entry 0",
       [](Image& im, uint32_t o) { return fx::class_table(im, {o}, {}); }},
      {"unknown kind", "unknown kind",
       [](Image& im, uint32_t) { return fx::class_table(im, {im.words({7})}, {}); }},
      {"super out of range", "super class out of range",
       [](Image& im, uint32_t) {
         // With a single class in the table, 0 is the only index that exists.
         ClassEntry e;
         e.super = 5;
         return fx::class_table(im, {fx::class_entry(im, e)}, {});
       }},
      {"interface after implementer", "comes after",
       [](Image& im, uint32_t) {
         // The implementer is class 0 and its interface is class 1. An interface has to stand
         // earlier in the table than a class that uses it.
         ClassEntry impl;
         impl.interfaces = {1};
         ClassEntry iface;
         iface.is_interface = true;
         uint32_t a = fx::class_entry(im, impl);
         return fx::class_table(im, {a, fx::class_entry(im, iface)}, {});
       }},
      {"interface index out of range", "interface out of range",
       [](Image& im, uint32_t) {
         ClassEntry impl;
         impl.interfaces = {-2};
         return fx::class_table(im, {fx::class_entry(im, impl)}, {});
       }},
      {"super class cycle", "its own super class",
       [](Image& im, uint32_t) {
         // Class 0 names class 1 as its super class and the other way round. Both indices are in
         // range, so only a check for cycles finds this; a walk up the super classes would never
         // end.
         ClassEntry a, b;
         a.super = 1;
         b.super = 0;
         uint32_t ea = fx::class_entry(im, a);
         return fx::class_table(im, {ea, fx::class_entry(im, b)}, {});
       }},
      {"name outside", "string outside",
       [](Image& im, uint32_t o) { return fx::class_table(im, {im.words({1, o})}, {}); }},
      {"huge method count", "impossible count",
       [](Image& im, uint32_t) { return fx::class_table(im, {im.words({0, 24, 0, 0xFFFFFFFF, 0, 0, 0, 0x7FFFFFFF})}, {}); }},
      {"object entry outside", "project object 0",
       [](Image& im, uint32_t o) { return fx::class_table(im, {}, {o}); }},
      {"menu bytes outside", "outside the data block",
       [](Image& im, uint32_t) { return fx::class_table(im, {}, {im.words({2, 0x10000})}); }},
      {"kind 5 class missing", "does not exist",
       [](Image& im, uint32_t) {
         // The target word is a proper one, so the class index 3, in a table without classes, is
         // the only thing wrong.
         uint32_t w = im.word(0);
         return fx::class_table(im, {}, {im.words({5, 3, w})});
       }},
      {"truncated settings", "settings stream",
       [](Image& im, uint32_t) {
         // The length 3 is honest and the bytes are there. The range check passes, and the error
         // has to come from the stream reader.
         uint32_t s = im.words({4, 0, 3});
         im.bytes({0, 0, 0});
         return fx::class_table(im, {}, {s});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    reset_runtime_init_for_tests();
    Image im;
    uint32_t table = c.build(im, outside);
    Status s = init(im, table);
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().find(c.error_part), std::string::npos) << s.error();
    // A refused table must not leave an application object behind.
    EXPECT_EQ(application_object(), nullptr);
  }
}

// An entry naming an unknown built-in class is not an error, unlike one with an unknown kind. Its
// slot stays null, and a class that refers to that slot gets no super class and no interface.
TEST_F(RuntimeInitTest, UnknownClassNamesLeaveEmptySlots) {
  Image im;
  uint32_t unknown = fx::builtin_entry(im, "NoSuchBuiltin");
  ClassEntry sub;
  sub.super = 0;
  sub.interfaces = {0};
  sub.size = 20;  // smaller than a plain object
  uint32_t table = fx::class_table(im, {unknown, fx::class_entry(im, sub)}, {});
  ASSERT_TRUE(init(im, table).ok());
  EXPECT_EQ(program_class(0), nullptr);
  EXPECT_EQ(program_class(1)->super, nullptr);
  EXPECT_EQ(program_class(1)->interfaces, nullptr);
  // The listed size of 20 is raised to 24, the size of a plain object.
  EXPECT_EQ(program_class(1)->instance_size, 24);
}

TEST_F(RuntimeInitTest, SubclassIsNeverSmallerThanItsBuiltinPart) {
  Image im;
  uint32_t button = fx::builtin_entry(im, "PushButton");
  ClassEntry small;
  small.super = 0;
  // 40 is more than a plain object needs but less than a push button, so the size has to be raised
  // to that of the super class.
  small.size = 40;
  uint32_t table = fx::class_table(im, {button, fx::class_entry(im, small)}, {});
  ASSERT_TRUE(init(im, table).ok());
  EXPECT_EQ(program_class(1)->instance_size, layout::PushButton::kSize);
}

TEST_F(RuntimeInitTest, RuntimeInitEntryEndsTheProcessOnADamagedTable) {
  Image im;
  uint32_t table = fx::class_table(im, {im.words({9})}, {});
  // RuntimeInit is given only the table address. It takes the bounds of the data block from the
  // loaded program, which therefore has to describe this image first.
  LoadedProgram& p = loaded_program_for_loader();
  p.data_base = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(im.base()));
  p.data_size = im.image().data_size;
  // The statement runs in a child process, so ending it leaves the test running. Both the exit
  // code and the text on standard error have to match.
  EXPECT_EXIT(entry::RuntimeInit(reinterpret_cast<void*>(static_cast<uintptr_t>(table))),
              ::testing::ExitedWithCode(kExitLoadFailed), "ZQ App: .*class entry 0 has an unknown kind 9");
  // The image goes away with this function, so the program record must not keep pointing into it.
  p = LoadedProgram{};
}
