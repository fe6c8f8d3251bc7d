// Building a window of 200 controls from its description and repainting all
// of it: what a program pays to open a large form, and what every full
// redraw of it costs afterwards. Runs headless (memory surfaces).
//
// The program data a compiled program would carry (literal strings, the
// project class table of built-in classes, the window description) is laid
// down here in one buffer that the runtime sees as the program's data.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/allocator.h"
#include "entry_decls.h"
#include "loader/program.h"
#include "loader/runtime_init.h"
#include "loader/ui_wiring.h"
#include "object/exceptions.h"
#include "object/object.h"
#include "platform/win32.h"
#include "ui/ui_objects.h"
#include "ui/window_state.h"
#include "ui/window_frame.h"

namespace {

using Clock = std::chrono::steady_clock;

// The program's data: grows in place, addresses handed out stay valid.
class ProgramData {
 public:
  ProgramData() { bytes_.reserve(1 << 20); }

  uint32_t address(size_t offset) const {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bytes_.data() + offset));
  }
  uint8_t* base() { return bytes_.data(); }
  uint32_t size() const { return static_cast<uint32_t>(bytes_.size()); }

  void align4() {
    while (bytes_.size() % 4) bytes_.push_back(0);
  }
  size_t word(uint32_t w) {
    align4();
    size_t at = bytes_.size();
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(w >> (8 * i)));
    return at;
  }
  // A literal string record; returns the record's address.
  uint32_t literal(std::string_view text) {
    align4();
    size_t start = bytes_.size();
    bytes_.push_back(static_cast<uint8_t>(text.size() > 255 ? 255 : text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    bytes_.push_back(0);
    align4();
    size_t record = word(1);
    word(address(start));
    word(static_cast<uint32_t>(text.size()));
    word(static_cast<uint32_t>(text.size()));
    return address(record);
  }
  // A length word followed by the bytes; returns the block's address.
  uint32_t block(const std::vector<uint8_t>& data) {
    size_t at = word(static_cast<uint32_t>(data.size()));
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    return address(at);
  }

 private:
  std::vector<uint8_t> bytes_;
};

void packed_int(std::vector<uint8_t>& out, int32_t v) {
  uint32_t m = v < 0 ? static_cast<uint32_t>(-static_cast<int64_t>(v)) : static_cast<uint32_t>(v);
  uint8_t first = static_cast<uint8_t>((m & 0x3F) | (v < 0 ? 0x40 : 0));
  m >>= 6;
  if (!m) {
    out.push_back(first);
    return;
  }
  out.push_back(first | 0x80);
  while (m) {
    uint8_t b = m & 0x7F;
    m >>= 7;
    out.push_back(m ? (b | 0x80) : b);
  }
}
void packed_text(std::vector<uint8_t>& out, std::string_view s) {
  packed_int(out, static_cast<int32_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct Description {
  int32_t window_class = 0;
  Pairs window;
  std::vector<std::pair<int32_t, Pairs>> controls;

  std::vector<uint8_t> encode() const {
    std::vector<uint8_t> out;
    packed_int(out, static_cast<int32_t>(window.size()));
    packed_int(out, window_class);
    for (const auto& [n, v] : window) packed_text(out, n), packed_text(out, v);
    packed_int(out, static_cast<int32_t>(controls.size()));
    for (const auto& [cls, pairs] : controls) {
      packed_int(out, cls);
      packed_int(out, static_cast<int32_t>(pairs.size()));
      for (const auto& [n, v] : pairs) packed_text(out, n), packed_text(out, v);
    }
    packed_int(out, 0);  // no bindings
    return out;
  }
};

// Class table indexes of the built-in classes the form uses.
enum ClassIndex : int32_t { kWindow, kPushButton, kCheckBox, kRadioButton, kStaticText, kGroupBox, kClassCount };
const char* const kClassNames[kClassCount] = {"Window", "PushButton", "CheckBox", "RadioButton", "StaticText", "GroupBox"};

// `count` controls on a grid ten wide: push buttons, check boxes, radio
// buttons, labels, and a group box around every tenth row.
Description big_form(int count) {
  Description d;
  d.window_class = kWindow;
  int rows = (count + 9) / 10;
  d.window = {{"Title", "Big Form"}, {"Frame", "0"}, {"Width", "700"}, {"Height", std::to_string(20 + rows * 25)}};
  const int32_t kinds[] = {kPushButton, kCheckBox, kRadioButton, kStaticText, kPushButton};
  for (int i = 0; i < count; ++i) {
    int row = i / 10, col = i % 10;
    int32_t cls = (col == 0 && row % 10 == 0) ? kGroupBox : kinds[(row + col) % 5];
    Pairs p = {{"Name", "C" + std::to_string(i)},
               {"Left", std::to_string(8 + col * 68)},
               {"Top", std::to_string(8 + row * 25)},
               {"Width", std::to_string(cls == kGroupBox ? 680 : 64)},
               {"Height", std::to_string(cls == kGroupBox ? 245 : 22)}};
    const char* text_property = cls == kStaticText ? "Text" : "Caption";
    p.emplace_back(text_property, "Item " + std::to_string(i));
    d.controls.emplace_back(cls, std::move(p));
  }
  return d;
}

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

}  // namespace

// The control count may be given (default 200): timings over several
// counts show how creation and repaint scale.
int main(int argc, char** argv) {
  int count = argc > 1 ? std::atoi(argv[1]) : 200;
  if (count < 1 || count > 2000) count = 200;
  setenv("ZQ_DISPLAY", "headless", 1);
  InitCommonControls();
  zq::mem::allocator_init();
  zq::install_exception_runtime();
  zq::install_window_subsystem();

  static ProgramData data;
  data.word(0);  // entry routine (none)
  data.word(0);  // project class table (unused by this bench)
  std::vector<uint32_t> entries;
  for (const char* name : kClassNames) {
    uint32_t lit = data.literal(name);
    size_t e = data.word(1);
    data.word(lit);
    entries.push_back(data.address(e));
  }
  size_t table = data.word(static_cast<uint32_t>(entries.size()));
  for (uint32_t e : entries) data.word(e);
  data.word(0);  // no project objects
  uint32_t description = data.block(big_form(count).encode());

  zq::LoadedProgram& prog = zq::loaded_program_for_loader();
  prog.data_base = data.base();
  prog.data_size = data.size();
  prog.instance = GetModuleHandleA(nullptr);
  zq::entry::RuntimeInit(reinterpret_cast<void*>(static_cast<uintptr_t>(data.address(table))));

  constexpr int kRounds = 12;
  double create_total = 0, repaint_total = 0, close_total = 0, best_create = 1e30, best_repaint = 1e30;
  int controls = 0;
  for (int round = 0; round < kRounds; ++round) {
    auto t0 = Clock::now();
    zq::Object* w = zq::entry::RuntimeCreateWindow(reinterpret_cast<void*>(static_cast<uintptr_t>(description)), nullptr);
    auto t1 = Clock::now();
    if (!w) {
      std::fprintf(stderr, "the window could not be created\n");
      return 1;
    }
    controls = static_cast<int>(zq::ui::table_controls(w).size());
    zq::ui::show_pending_windows();  // shown, as the loop's next pass would
    HWND hwnd = zq::ui::frame_of_window(w)->hwnd;
    UpdateWindow(hwnd);  // the first paint after showing is not timed
    auto t2 = Clock::now();
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    auto t3 = Clock::now();
    zq::entry::RuntimeCloseWindow(w);
    zq::entry::RuntimeUnlockObject(w);
    auto t4 = Clock::now();
    if (round == 0) continue;  // warm-up
    create_total += micros(t1 - t0);
    repaint_total += micros(t3 - t2);
    close_total += micros(t4 - t3);
    best_create = std::min(best_create, micros(t1 - t0));
    best_repaint = std::min(best_repaint, micros(t3 - t2));
  }
  int n = kRounds - 1;
  std::printf("window of %d controls: create %.0f us (best %.0f), full repaint %.0f us (best %.0f), close %.0f us\n",
              controls, create_total / n, best_create, repaint_total / n, best_repaint, close_total / n);
  return 0;
}
