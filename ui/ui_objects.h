// Field positions of the Window and Control objects and of the button
// controls, and the helpers every part of the window subsystem uses to read
// them and to call the program's event handlers.
//
// Invariants:
// - Positions are a binary contract with compiled code (program subclasses
//   put their own fields behind these) and with the property tables of the
//   catalogue (object/builtin_layout.h holds the ones it names; the rest are
//   pinned here, inside the same instance sizes).
// - An object's two base words hold a control's owner window and its array
//   index.
// - Event handlers run through call_compiled_deferred: a handler that raises
//   leaves its exception pending, and it surfaces when the runtime next
//   returns to compiled code; the runtime's own sequence goes on.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "object/builtin_class_ids.h"
#include "object/builtin_layout.h"
#include "object/field_access.h"
#include "object/object.h"
#include "ui/window_description.h"

namespace zq::ui {

class Pane;
class WindowFrame;

namespace window_field {
constexpr int32_t kVisible = 24, kCloseBox = 25, kGrowIcon = 26, kZoomIcon = 27;
constexpr int32_t kFrame = 28, kGraphics = 32, kBounds = 36, kLastBounds = 44, kTitle = 52, kBackdrop = 56;
constexpr int32_t kFrameKind = 60, kPlacement = 64, kBackColor = 68;
constexpr int32_t kMouseCursor = layout::Window::kMouseCursor, kBalloonHelp = layout::Window::kBalloonHelp;
constexpr int32_t kHasBackColor = 92, kControlTable = 100, kTemplates = 104;
static_assert(kTemplates + 4 <= layout::Window::kSize);
}  // namespace window_field

namespace control_field {
constexpr int32_t kOwner = 16, kArrayIndex = 20, kPane = 24;
constexpr int32_t kName = layout::Control::kName, kIndex = layout::Control::kIndex;
constexpr int32_t kTabPanelIndex = layout::Control::kTabPanelIndex;
constexpr int32_t kVisible = 44, kEnabled = 45, kPointerInside = 46;
constexpr int32_t kLockLeft = 49, kLockTop = 50, kLockRight = 51, kLockBottom = 52;
constexpr int32_t kBounds = 54, kFrame = 64, kWindow = 68;
constexpr int32_t kMouseCursor = layout::Control::kMouseCursor, kBalloonHelp = layout::Control::kBalloonHelp;
constexpr int32_t kDisabledBalloonHelp = layout::Control::kDisabledBalloonHelp, kCanvas = 84;
static_assert(kCanvas + 4 <= layout::Control::kSize);
}  // namespace control_field

// The text-style record: TextFont, TextSize, Bold, Italic, Underline.
struct TextStyleFields {
  int32_t font, size, bold, italic, underline;
};

namespace button_field {
// PushButton
constexpr int32_t kCaption = 88, kActionLink = 92, kDefault = 96, kCancel = 97;
constexpr TextStyleFields kPushStyle{100, 104, 106, 107, 108};
constexpr int32_t kActionReceivers = 112;
static_assert(kActionReceivers + 4 <= layout::PushButton::kSize);
// CheckBox and RadioButton share their first fields
constexpr TextStyleFields kCheckStyle{96, 100, 102, 103, 104};
constexpr int32_t kValue = 105, kBusy = 106;
constexpr int32_t kCheckDataReceivers = 108, kCheckOnReceivers = 112, kCheckOffReceivers = 116;
static_assert(kCheckOffReceivers + 4 <= layout::CheckBox::kSize);
constexpr int32_t kRadioOnReceivers = 108, kRadioOffReceivers = 112;
static_assert(kRadioOffReceivers + 4 <= layout::RadioButton::kSize);
}  // namespace button_field

// StaticText, GroupBox, PopupMenu and EditField. A text-style record without
// positions fixed by the catalogue is laid out font, size, bold, italic,
// underline from offset 88.
namespace text_field {
constexpr TextStyleFields kStaticStyle{layout::StaticText::kTextFont, layout::StaticText::kTextSize,
                                       layout::StaticText::kBold, layout::StaticText::kItalic,
                                       layout::StaticText::kUnderline};
constexpr int32_t kStaticText = layout::StaticText::kText, kStaticAlign = layout::StaticText::kTextAlign;
constexpr int32_t kStaticColor = layout::StaticText::kTextColor, kStaticMultiLine = layout::StaticText::kMultiLine;
constexpr TextStyleFields kRecordAt88{88, 92, 94, 95, 96};
constexpr int32_t kGroupCaption = 100;
static_assert(kGroupCaption + 4 <= layout::GroupBox::kSize);
constexpr int32_t kPopupBusy = 100, kPopupInitialValue = layout::PopupMenu::kInitialValue;
constexpr int32_t kPopupReceivers = 108, kPopupProvider = 112;
static_assert(kPopupProvider + 4 <= layout::PopupMenu::kSize);
constexpr int32_t kEditActionLink = 100, kEditBorder = 104, kEditMultiLine = 105, kEditScrollBar = 106;
constexpr int32_t kEditReadOnly = 107, kEditText = 108, kEditLimitText = 112;
constexpr int32_t kEditBackColor = layout::EditField::kBackColor, kEditTextColor = layout::EditField::kTextColor;
constexpr int32_t kEditTextBusy = 124, kEditSelBusy = 125, kEditPassword = 126;
static_assert(kEditPassword < layout::EditField::kStyled);
}  // namespace text_field

inline Rect16 read_rect(const Object* o, int32_t position) { return field_read<Rect16>(o, position); }
inline void write_rect(Object* o, int32_t position, Rect16 r) { field_write<Rect16>(o, position, r); }
inline bool read_flag(const Object* o, int32_t position) { return field_read<uint8_t>(o, position) != 0; }
inline void write_flag(Object* o, int32_t position, bool v) { field_write<uint8_t>(o, position, v ? 1 : 0); }

bool is_a(const Object* o, BuiltinClass c);
bool is_control(const Object* o);
bool is_window(const Object* o);

inline WindowFrame* frame_of_window(const Object* w) {
  return w ? field_read<WindowFrame*>(w, window_field::kFrame) : nullptr;
}
inline Pane* pane_of_control(const Object* c) { return c ? field_read<Pane*>(c, control_field::kPane) : nullptr; }
inline Object* window_of_control(const Object* c) {
  return c ? field_read<Object*>(c, control_field::kWindow) : nullptr;
}

// Calls the handler of the built-in event `name` (declared by `declaring`)
// on o; false when o has none. *result gets the 32-bit result.
bool call_event(Object* o, BuiltinClass declaring, const char* name, std::initializer_list<uint32_t> extra = {},
                uint32_t* result = nullptr);
// The same for an event that answers a Boolean (low 8 bits); false when
// there is no handler.
bool call_event_bool(Object* o, BuiltinClass declaring, const char* name, std::initializer_list<uint32_t> extra = {});
bool has_event_handler(const Object* o, BuiltinClass declaring, const char* name);

}  // namespace zq::ui
