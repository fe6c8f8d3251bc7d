// Instance sizes and field positions of the built-in classes: a binary
// contract with compiled code, which places a program subclass's fields
// after the built-in part and passes field positions as constants.
//
// Invariants:
// - Every field lies inside its class's instance size, behind the 24-byte
//   object header (checked below); the values themselves are the contract
//   and are compared with the catalogue by the object tests.
// - The catalogue tables take their sizes and positions from here.
#pragma once
#include <cstdint>

namespace zq::layout {

namespace Application {
// Gives compile-time sizes and byte positions for instances of the built-in classes, one namespace
// per class, with no data or run-time code. Positions count from the start of the object, so the
// header takes bytes 0 to 23 and a size of 24 means the class adds nothing to it. Each named
// position is followed by an assertion that the field starts behind the header and ends within
// kSize, using the field's width in bytes. Four-byte fields sit on multiples of four and two-byte
// fields on even positions, and every kSize is a multiple of four.
constexpr int32_t kSize = 28;
constexpr int32_t kMouseCursor = 24;
// The width added here is the field's size in bytes: 24 + 4 = 28, so this field fills the whole
// body and any growth needs a larger kSize.
static_assert(kMouseCursor >= 24 && kMouseCursor + 4 <= kSize);
}  // namespace Application
namespace SystemClass {
constexpr int32_t kSize = 24;
}  // namespace SystemClass
namespace MenuItem {
// The named fields do not appear in order of position. Sorted, the four-byte ones lie at 24, 32,
// 36, 40, 44 and 56, followed by single bytes at 60, 62 and 65.
constexpr int32_t kSize = 72;
constexpr int32_t kName = 24;
// The assertions check bounds field by field and do not notice two fields sharing bytes, so a
// moved field has to be compared with its neighbours by hand.
static_assert(kName >= 24 && kName + 4 <= kSize);
constexpr int32_t kIndex = 40;
static_assert(kIndex >= 24 && kIndex + 4 <= kSize);
constexpr int32_t kTag = 44;
static_assert(kTag >= 24 && kTag + 4 <= kSize);
constexpr int32_t kBalloonHelp = 32;
static_assert(kBalloonHelp >= 24 && kBalloonHelp + 4 <= kSize);
constexpr int32_t kDisabledBalloonHelp = 36;
static_assert(kDisabledBalloonHelp >= 24 && kDisabledBalloonHelp + 4 <= kSize);
constexpr int32_t kChecked = 62;
static_assert(kChecked >= 24 && kChecked + 1 <= kSize);
// zq_quit_enable_menu writes a single byte here. kCommandKey ends at 56 + 4 = 60, exactly where
// this field starts, so neither can widen or move towards the other.
constexpr int32_t kEnabled = 60;
static_assert(kEnabled >= 24 && kEnabled + 1 <= kSize);
constexpr int32_t kVisible = 65;
static_assert(kVisible >= 24 && kVisible + 1 <= kSize);
constexpr int32_t kCommandKey = 56;
static_assert(kCommandKey >= 24 && kCommandKey + 4 <= kSize);
}  // namespace MenuItem
namespace QuitMenuItem {
// Same size as MenuItem. zq_quit_enable_menu writes to the item it is given through
// MenuItem::kEnabled, so byte 60 has to keep that meaning in this class too.
constexpr int32_t kSize = 72;
}  // namespace QuitMenuItem
namespace FolderItem {
constexpr int32_t kSize = 32;
}  // namespace FolderItem
namespace TextInputStream {
// Behind the header lie 1060 - 24 = 1036 bytes, by far the largest body in these tables. None of
// it has a named position here.
constexpr int32_t kSize = 1060;
}  // namespace TextInputStream
namespace TextOutputStream {
constexpr int32_t kSize = 32;
// The field ends at 28 + 4 = 32, the end of the instance. Bytes 24 to 27 lie before it and have no
// name here.
constexpr int32_t kDelimiter = 28;
static_assert(kDelimiter >= 24 && kDelimiter + 4 <= kSize);
}  // namespace TextOutputStream
namespace Date {
constexpr int32_t kSize = 36;
}  // namespace Date
namespace BinaryStream {
constexpr int32_t kSize = 32;
// A one-byte field: it occupies byte 28 only, and the instance runs on to 32. Access must be 8
// bits wide, as the + 1 in the assertion shows.
constexpr int32_t kLittleEndian = 28;
static_assert(kLittleEndian >= 24 && kLittleEndian + 1 <= kSize);
}  // namespace BinaryStream
namespace NilObjectException {
// A size of 24 leaves no room for fields of its own, and the same holds for the exception classes
// that follow.
constexpr int32_t kSize = 24;
}  // namespace NilObjectException
namespace IllegalCastException {
constexpr int32_t kSize = 24;
}  // namespace IllegalCastException
namespace StackOverflowException {
constexpr int32_t kSize = 24;
}  // namespace StackOverflowException
namespace TypeMismatchException {
constexpr int32_t kSize = 24;
}  // namespace TypeMismatchException
namespace OutOfBoundsException {
constexpr int32_t kSize = 24;
}  // namespace OutOfBoundsException
namespace EndException {
constexpr int32_t kSize = 24;
}  // namespace EndException
namespace RuntimeException {
constexpr int32_t kSize = 24;
}  // namespace RuntimeException
namespace Clipboard {
constexpr int32_t kSize = 32;
}  // namespace Clipboard
namespace Screen {
constexpr int32_t kSize = 44;
}  // namespace Screen
namespace Thread {
constexpr int32_t kSize = 28;
}  // namespace Thread
namespace Semaphore {
constexpr int32_t kSize = 28;
}  // namespace Semaphore
namespace CriticalSection {
// The body is 48 - 24 = 24 bytes long, as large as the header itself, and has no named positions
// here.
constexpr int32_t kSize = 48;
}  // namespace CriticalSection
namespace MemoryBlock {
constexpr int32_t kSize = 36;
}  // namespace MemoryBlock
namespace SysKeyboard {
constexpr int32_t kSize = 24;
}  // namespace SysKeyboard
namespace CollectionElement {
constexpr int32_t kSize = 24;
}  // namespace CollectionElement
namespace Variant {
constexpr int32_t kSize = 40;
}  // namespace Variant
namespace TextEncoding {
constexpr int32_t kSize = 44;
}  // namespace TextEncoding
namespace TextConverter {
constexpr int32_t kSize = 36;
}  // namespace TextConverter
namespace Collection {
constexpr int32_t kSize = 28;
}  // namespace Collection
namespace ObjectCursor {
constexpr int32_t kSize = 32;
}  // namespace ObjectCursor
namespace Database {
constexpr int32_t kSize = 52;
}  // namespace Database
namespace DatabaseCursor {
constexpr int32_t kSize = 48;
}  // namespace DatabaseCursor
namespace DatabaseCursorField {
constexpr int32_t kSize = 32;
}  // namespace DatabaseCursorField
namespace DatabaseRecord {
constexpr int32_t kSize = 28;
}  // namespace DatabaseRecord
namespace ScrollableCursor {
constexpr int32_t kSize = 40;
}  // namespace ScrollableCursor
namespace StringProvider {
// The interface classes from here to TupleInterface are all 24 bytes, which is the header alone,
// so there is no field in them to address.
constexpr int32_t kSize = 24;
}  // namespace StringProvider
namespace StringInterface {
constexpr int32_t kSize = 24;
}  // namespace StringInterface
namespace ListInterface {
constexpr int32_t kSize = 24;
}  // namespace ListInterface
namespace BooleanProvider {
constexpr int32_t kSize = 24;
}  // namespace BooleanProvider
namespace ActionSource {
constexpr int32_t kSize = 24;
}  // namespace ActionSource
namespace ActionNotificationReceiver {
constexpr int32_t kSize = 24;
}  // namespace ActionNotificationReceiver
namespace DataAvailableProvider {
constexpr int32_t kSize = 24;
}  // namespace DataAvailableProvider
namespace DataNotifier {
constexpr int32_t kSize = 24;
}  // namespace DataNotifier
namespace DataNotificationReceiver {
constexpr int32_t kSize = 24;
}  // namespace DataNotificationReceiver
namespace ListSelectionNotifier {
constexpr int32_t kSize = 24;
}  // namespace ListSelectionNotifier
namespace ListSelectionNotificationReceiver {
constexpr int32_t kSize = 24;
}  // namespace ListSelectionNotificationReceiver
namespace BindingInterface {
constexpr int32_t kSize = 24;
}  // namespace BindingInterface
namespace BindingPartInterface {
constexpr int32_t kSize = 24;
}  // namespace BindingPartInterface
namespace ListDataProvider {
constexpr int32_t kSize = 24;
}  // namespace ListDataProvider
namespace ListDataNotifier {
constexpr int32_t kSize = 24;
}  // namespace ListDataNotifier
namespace ListDataNotificationReceiver {
constexpr int32_t kSize = 24;
}  // namespace ListDataNotificationReceiver
namespace TupleInterface {
constexpr int32_t kSize = 24;
}  // namespace TupleInterface
namespace EnablingBinder {
// Unlike ActionBinder, which is only a header, this class has 32 - 24 = 8 bytes of its own, as do
// StringBinder and ListBinder.
constexpr int32_t kSize = 32;
}  // namespace EnablingBinder
namespace ActionBinder {
constexpr int32_t kSize = 24;
}  // namespace ActionBinder
namespace StringBinder {
constexpr int32_t kSize = 32;
}  // namespace StringBinder
namespace ListBinder {
constexpr int32_t kSize = 32;
}  // namespace ListBinder
namespace Object {
// This is the smallest size in the tables and equals the lower bound of 24 used in the assertions.
constexpr int32_t kSize = 24;
}  // namespace Object
namespace Picture {
constexpr int32_t kSize = 36;
}  // namespace Picture
namespace Movie {
constexpr int32_t kSize = 40;
}  // namespace Movie
namespace RGBSurface {
constexpr int32_t kSize = 44;
}  // namespace RGBSurface
namespace Window {
// The named fields cover bytes 76 to 91 without a gap, then 96 to 99. Bytes 92 to 95 and those
// from 100 up to 108 have no name here.
constexpr int32_t kSize = 108;
constexpr int32_t kBalloonHelp = 88;
static_assert(kBalloonHelp >= 24 && kBalloonHelp + 4 <= kSize);
// The four size limits are two bytes each and adjoin at 76, 78, 80 and 82. A 32-bit store to this
// one would also overwrite kMinHeight.
constexpr int32_t kMinWidth = 76;
static_assert(kMinWidth >= 24 && kMinWidth + 2 <= kSize);
constexpr int32_t kMinHeight = 78;
static_assert(kMinHeight >= 24 && kMinHeight + 2 <= kSize);
constexpr int32_t kMaxWidth = 80;
static_assert(kMaxWidth >= 24 && kMaxWidth + 2 <= kSize);
constexpr int32_t kMaxHeight = 82;
static_assert(kMaxHeight >= 24 && kMaxHeight + 2 <= kSize);
// Starts right behind kMaxHeight, since 82 + 2 = 84, and ends where kBalloonHelp begins at 88.
// Application keeps its field of this name at 24, so the two constants are not interchangeable.
constexpr int32_t kMouseCursor = 84;
static_assert(kMouseCursor >= 24 && kMouseCursor + 4 <= kSize);
constexpr int32_t kFloaterProcess = 96;
static_assert(kFloaterProcess >= 24 && kFloaterProcess + 4 <= kSize);
}  // namespace Window
namespace Applet {
// Equal to Window::kSize, as is Dialog's size below. The three are separate constants, so a change
// to one does not carry over to the others.
constexpr int32_t kSize = 108;
}  // namespace Applet
namespace Dialog {
constexpr int32_t kSize = 108;
}  // namespace Dialog
namespace Control {
// Several control classes below, such as Line, Canvas and StaticText, place their first named
// field at 88, exactly where this size ends. Growing it would make those positions overlap the
// enlarged part.
constexpr int32_t kSize = 88;
// The name is at 32 here but at 24 in MenuItem and SerialPort, so a position must be taken from
// the namespace of the object actually passed.
constexpr int32_t kName = 32;
static_assert(kName >= 24 && kName + 4 <= kSize);
constexpr int32_t kIndex = 36;
static_assert(kIndex >= 24 && kIndex + 4 <= kSize);
constexpr int32_t kBalloonHelp = 76;
static_assert(kBalloonHelp >= 24 && kBalloonHelp + 4 <= kSize);
constexpr int32_t kDisabledBalloonHelp = 80;
static_assert(kDisabledBalloonHelp >= 24 && kDisabledBalloonHelp + 4 <= kSize);
constexpr int32_t kTabPanelIndex = 40;
static_assert(kTabPanelIndex >= 24 && kTabPanelIndex + 4 <= kSize);
// The three fields at 72, 76 and 80 adjoin and end at 84, four bytes short of kSize.
constexpr int32_t kMouseCursor = 72;
static_assert(kMouseCursor >= 24 && kMouseCursor + 4 <= kSize);
}  // namespace Control
namespace RectControl {
// Adds no bytes to Control's 88, so positions from 88 upward are free for the classes that place
// their own fields there.
constexpr int32_t kSize = 88;
}  // namespace RectControl
namespace PushButton {
constexpr int32_t kSize = 116;
}  // namespace PushButton
namespace CheckBox {
constexpr int32_t kSize = 128;
}  // namespace CheckBox
namespace SysCheckBoxAction {
constexpr int32_t kSize = 32;
}  // namespace SysCheckBoxAction
namespace RadioButton {
constexpr int32_t kSize = 120;
}  // namespace RadioButton
namespace SysRadioButtonAction {
constexpr int32_t kSize = 32;
}  // namespace SysRadioButtonAction
namespace ListSelectionProvider {
constexpr int32_t kSize = 32;
}  // namespace ListSelectionProvider
namespace Listbox {
// The named one-byte fields lie at 101, 102, 103 and 105, so byte 104 between them has no name
// here. The next named field starts at 108.
constexpr int32_t kSize = 332;
constexpr int32_t kHierarchical = 101;
static_assert(kHierarchical >= 24 && kHierarchical + 1 <= kSize);
constexpr int32_t kEnableDrag = 102;
static_assert(kEnableDrag >= 24 && kEnableDrag + 1 <= kSize);
constexpr int32_t kSelectionType = 108;
static_assert(kSelectionType >= 24 && kSelectionType + 4 <= kSize);
// Far from the other named fields: it covers 316 to 319, leaving 12 bytes to the end at 332.
// PopupMenu has a field of the same name at 104.
constexpr int32_t kInitialValue = 316;
static_assert(kInitialValue >= 24 && kInitialValue + 4 <= kSize);
constexpr int32_t kHasHeading = 103;
static_assert(kHasHeading >= 24 && kHasHeading + 1 <= kSize);
// EditField uses the same name for byte 130. Reading byte 105 of an EditField would land outside
// its named fields.
constexpr int32_t kUseFocusRing = 105;
static_assert(kUseFocusRing >= 24 && kUseFocusRing + 1 <= kSize);
}  // namespace Listbox
namespace SysListboxAction {
constexpr int32_t kSize = 32;
}  // namespace SysListboxAction
namespace ListColumnValueProvider {
constexpr int32_t kSize = 36;
}  // namespace ListColumnValueProvider
namespace EditField {
constexpr int32_t kSize = 136;
// The four one-byte fields run without a gap from 127 to 130, so an access wider than 8 bits at
// any of the first three would touch its neighbour.
constexpr int32_t kStyled = 127;
static_assert(kStyled >= 24 && kStyled + 1 <= kSize);
constexpr int32_t kAcceptTabs = 128;
static_assert(kAcceptTabs >= 24 && kAcceptTabs + 1 <= kSize);
constexpr int32_t kTextColor = 120;
static_assert(kTextColor >= 24 && kTextColor + 4 <= kSize);
// The two colours adjoin: this one covers 116 to 119 and kTextColor 120 to 123. Both are checked
// as four bytes, unlike the two-byte colour positions of the shape classes.
constexpr int32_t kBackColor = 116;
static_assert(kBackColor >= 24 && kBackColor + 4 <= kSize);
constexpr int32_t kLiveUpdate = 129;
static_assert(kLiveUpdate >= 24 && kLiveUpdate + 1 <= kSize);
constexpr int32_t kUseFocusRing = 130;
static_assert(kUseFocusRing >= 24 && kUseFocusRing + 1 <= kSize);
}  // namespace EditField
namespace Line {
constexpr int32_t kSize = 112;
// The coordinates are stored as X1, X2, Y1, Y2 and not as two points: the horizontal pair is at 88
// and 92, the vertical pair at 96 and 100.
constexpr int32_t kX1 = 88;
static_assert(kX1 >= 24 && kX1 + 4 <= kSize);
constexpr int32_t kX2 = 92;
static_assert(kX2 >= 24 && kX2 + 4 <= kSize);
constexpr int32_t kY1 = 96;
static_assert(kY1 >= 24 && kY1 + 4 <= kSize);
constexpr int32_t kY2 = 100;
static_assert(kY2 >= 24 && kY2 + 4 <= kSize);
// A position handed to pane_fields as the control's own field must stay below 1024, because pane_a
// is shifted in at bit 10. A value of 104 fits; 1024 would run into pane_a.
constexpr int32_t kBorderWidthField = 104;
static_assert(kBorderWidthField >= 24 && kBorderWidthField + 2 <= kSize);
constexpr int32_t kLineColorField = 108;
static_assert(kLineColorField >= 24 && kLineColorField + 2 <= kSize);
}  // namespace Line
namespace ScrollBar {
constexpr int32_t kSize = 116;
// The three fields are four bytes apart but checked as two bytes wide, so 106, 107, 110 and 111
// are unnamed. The last ends at 112 + 2 = 114, within 116.
constexpr int32_t kLineStepField = 104;
static_assert(kLineStepField >= 24 && kLineStepField + 2 <= kSize);
constexpr int32_t kPageStepField = 108;
static_assert(kPageStepField >= 24 && kPageStepField + 2 <= kSize);
constexpr int32_t kLiveScrollField = 112;
static_assert(kLiveScrollField >= 24 && kLiveScrollField + 2 <= kSize);
}  // namespace ScrollBar
namespace Slider {
// Size and positions match ScrollBar's, number for number, but nothing ties the two sets together
// in the code. A change to one must be made in the other if they are to stay alike.
constexpr int32_t kSize = 116;
constexpr int32_t kLineStepField = 104;
static_assert(kLineStepField >= 24 && kLineStepField + 2 <= kSize);
constexpr int32_t kPageStepField = 108;
static_assert(kPageStepField >= 24 && kPageStepField + 2 <= kSize);
constexpr int32_t kLiveScrollField = 112;
static_assert(kLiveScrollField >= 24 && kLiveScrollField + 2 <= kSize);
}  // namespace Slider
namespace StaticText {
constexpr int32_t kSize = 116;
// kText and kCaption are two names for the same four bytes at 100, so a write through either is
// seen through the other. They must be moved together.
constexpr int32_t kText = 100;
static_assert(kText >= 24 && kText + 4 <= kSize);
constexpr int32_t kCaption = 100;
static_assert(kCaption >= 24 && kCaption + 4 <= kSize);
constexpr int32_t kTextAlign = 104;
static_assert(kTextAlign >= 24 && kTextAlign + 2 <= kSize);
constexpr int32_t kTextColor = 108;
static_assert(kTextColor >= 24 && kTextColor + 4 <= kSize);
// The font attributes are packed as font 88 to 91, then one byte each for bold, italic and
// underline at 92, 93 and 94, then the two-byte size at 96.
constexpr int32_t kTextFont = 88;
static_assert(kTextFont >= 24 && kTextFont + 4 <= kSize);
constexpr int32_t kTextSize = 96;
static_assert(kTextSize >= 24 && kTextSize + 2 <= kSize);
constexpr int32_t kBold = 92;
static_assert(kBold >= 24 && kBold + 1 <= kSize);
constexpr int32_t kItalic = 93;
static_assert(kItalic >= 24 && kItalic + 1 <= kSize);
constexpr int32_t kUnderline = 94;
static_assert(kUnderline >= 24 && kUnderline + 1 <= kSize);
// One byte directly behind kTextColor, which ends at 108 + 4 = 112.
constexpr int32_t kMultiLine = 112;
static_assert(kMultiLine >= 24 && kMultiLine + 1 <= kSize);
}  // namespace StaticText
namespace GroupBox {
constexpr int32_t kSize = 104;
}  // namespace GroupBox
namespace Rectangle {
constexpr int32_t kSize = 104;
constexpr int32_t kFillColorField = 88;
static_assert(kFillColorField >= 24 && kFillColorField + 2 <= kSize);
// The border width is at 100 here but at 96 in Oval and RoundRectangle. In a Rectangle, 96 is
// kBottomRightColorField, so using the other constant would change a colour instead.
constexpr int32_t kBorderWidthField = 100;
static_assert(kBorderWidthField >= 24 && kBorderWidthField + 2 <= kSize);
constexpr int32_t kTopLeftColorField = 92;
static_assert(kTopLeftColorField >= 24 && kTopLeftColorField + 2 <= kSize);
constexpr int32_t kBottomRightColorField = 96;
static_assert(kBottomRightColorField >= 24 && kBottomRightColorField + 2 <= kSize);
}  // namespace Rectangle
namespace Oval {
// Four bytes smaller than Rectangle, with one border colour at 92 where Rectangle keeps its
// top-left colour.
constexpr int32_t kSize = 100;
constexpr int32_t kFillColorField = 88;
static_assert(kFillColorField >= 24 && kFillColorField + 2 <= kSize);
constexpr int32_t kBorderWidthField = 96;
static_assert(kBorderWidthField >= 24 && kBorderWidthField + 2 <= kSize);
constexpr int32_t kBorderColorField = 92;
static_assert(kBorderColorField >= 24 && kBorderColorField + 2 <= kSize);
}  // namespace Oval
namespace RoundRectangle {
constexpr int32_t kSize = 104;
constexpr int32_t kFillColorField = 88;
static_assert(kFillColorField >= 24 && kFillColorField + 2 <= kSize);
// Adjoins kOvalWidthField at 98. Both are two bytes wide, so a 32-bit store here would overwrite
// the oval width as well.
constexpr int32_t kBorderWidthField = 96;
static_assert(kBorderWidthField >= 24 && kBorderWidthField + 2 <= kSize);
constexpr int32_t kBorderColorField = 92;
static_assert(kBorderColorField >= 24 && kBorderColorField + 2 <= kSize);
constexpr int32_t kOvalWidthField = 98;
static_assert(kOvalWidthField >= 24 && kOvalWidthField + 2 <= kSize);
// The first three fields match Oval's positions. This one and kOvalWidthField come after them and
// end at 102, beyond Oval's size of 100.
constexpr int32_t kOvalHeightField = 100;
static_assert(kOvalHeightField >= 24 && kOvalHeightField + 2 <= kSize);
}  // namespace RoundRectangle
namespace Canvas {
constexpr int32_t kSize = 100;
// Takes the first four bytes behind Control's 88. Bytes 92 to 99 follow without a name.
constexpr int32_t kBackdrop = 88;
static_assert(kBackdrop >= 24 && kBackdrop + 4 <= kSize);
}  // namespace Canvas
namespace SysPopupRowTag {
constexpr int32_t kSize = 32;
}  // namespace SysPopupRowTag
namespace PopupMenu {
constexpr int32_t kSize = 116;
// Covers 104 to 107 of 116 bytes. Listbox's field of this name is at 316, which would be far
// outside this instance.
constexpr int32_t kInitialValue = 104;
static_assert(kInitialValue >= 24 && kInitialValue + 4 <= kSize);
}  // namespace PopupMenu
namespace ProgressBar {
constexpr int32_t kSize = 96;
}  // namespace ProgressBar
namespace TabPanel {
constexpr int32_t kSize = 120;
constexpr int32_t kTabDefinition = 92;
static_assert(kTabDefinition >= 24 && kTabDefinition + 4 <= kSize);
// Ends at 116 + 4 = 120, the last byte of the instance, so no field can be added behind it without
// raising kSize.
constexpr int32_t kFacing = 116;
static_assert(kFacing >= 24 && kFacing + 4 <= kSize);
constexpr int32_t kSmallTabs = 112;
static_assert(kSmallTabs >= 24 && kSmallTabs + 1 <= kSize);
constexpr int32_t kTextFont = 100;
static_assert(kTextFont >= 24 && kTextFont + 4 <= kSize);
// The order differs from StaticText: here the size at 104 comes before bold, italic and underline
// at 106, 107 and 108, so one class's offsets cannot be used for the other.
constexpr int32_t kTextSize = 104;
static_assert(kTextSize >= 24 && kTextSize + 2 <= kSize);
constexpr int32_t kBold = 106;
static_assert(kBold >= 24 && kBold + 1 <= kSize);
constexpr int32_t kItalic = 107;
static_assert(kItalic >= 24 && kItalic + 1 <= kSize);
constexpr int32_t kUnderline = 108;
static_assert(kUnderline >= 24 && kUnderline + 1 <= kSize);
}  // namespace TabPanel
namespace Graphics {
constexpr int32_t kSize = 40;
}  // namespace Graphics
namespace PrinterSetup {
constexpr int32_t kSize = 32;
}  // namespace PrinterSetup
namespace Socket {
constexpr int32_t kSize = 36;
constexpr int32_t kAddress = 28;
static_assert(kAddress >= 24 && kAddress + 4 <= kSize);
// Two bytes wide, directly behind kAddress, which ends at 28 + 4 = 32. Serial also has a kPort,
// but at 40.
constexpr int32_t kPort = 32;
static_assert(kPort >= 24 && kPort + 2 <= kSize);
}  // namespace Socket
namespace Timer {
constexpr int32_t kSize = 40;
}  // namespace Timer
namespace Serial {
constexpr int32_t kSize = 64;
// Five two-byte settings adjoin from 32 to 41, followed by single bytes at 42, 43 and 44. Widening
// one of the settings would shift or overwrite those after it.
constexpr int32_t kBaud = 32;
static_assert(kBaud >= 24 && kBaud + 2 <= kSize);
constexpr int32_t kBits = 34;
static_assert(kBits >= 24 && kBits + 2 <= kSize);
constexpr int32_t kStop = 36;
static_assert(kStop >= 24 && kStop + 2 <= kSize);
constexpr int32_t kParity = 38;
static_assert(kParity >= 24 && kParity + 2 <= kSize);
constexpr int32_t kPort = 40;
static_assert(kPort >= 24 && kPort + 2 <= kSize);
constexpr int32_t kXON = 42;
static_assert(kXON >= 24 && kXON + 1 <= kSize);
constexpr int32_t kCTS = 43;
static_assert(kCTS >= 24 && kCTS + 1 <= kSize);
constexpr int32_t kDTR = 44;
static_assert(kDTR >= 24 && kDTR + 1 <= kSize);
// Starts at 48, leaving bytes 45 to 47 unnamed after the last one-byte flag and keeping this
// four-byte field on a multiple of four.
constexpr int32_t kLookahead = 48;
static_assert(kLookahead >= 24 && kLookahead + 4 <= kSize);
// A four-byte field separate from the two-byte kPort at 40. It ends at 60, inside the 64-byte
// instance.
constexpr int32_t kSerialPort = 56;
static_assert(kSerialPort >= 24 && kSerialPort + 4 <= kSize);
}  // namespace Serial
namespace MoviePlayerAction {
constexpr int32_t kSize = 32;
}  // namespace MoviePlayerAction
namespace MoviePlayer {
constexpr int32_t kSize = 108;
constexpr int32_t kController = 88;
static_assert(kController >= 24 && kController + 4 <= kSize);
// One of six one-byte fields that fill 92 to 97 in the order border, has-step, speaker,
// auto-resize, looping, palindrome. Each needs an 8-bit access to leave the others untouched.
constexpr int32_t kLooping = 96;
static_assert(kLooping >= 24 && kLooping + 1 <= kSize);
constexpr int32_t kPalindrome = 97;
static_assert(kPalindrome >= 24 && kPalindrome + 1 <= kSize);
constexpr int32_t kAutoResize = 95;
static_assert(kAutoResize >= 24 && kAutoResize + 1 <= kSize);
constexpr int32_t kBorder = 92;
static_assert(kBorder >= 24 && kBorder + 1 <= kSize);
constexpr int32_t kSpeaker = 94;
static_assert(kSpeaker >= 24 && kSpeaker + 1 <= kSize);
constexpr int32_t kHasStep = 93;
static_assert(kHasStep >= 24 && kHasStep + 1 <= kSize);
// Bytes 98 and 99 separate this field from the flags, which puts its four bytes on a multiple of
// four at 100.
constexpr int32_t kMovie = 100;
static_assert(kMovie >= 24 && kMovie + 4 <= kSize);
}  // namespace MoviePlayer
namespace SerialPort {
// Five four-byte fields fill the body exactly: 24 + 5 * 4 = 44. There is no spare byte, so a
// further field needs a larger kSize.
constexpr int32_t kSize = 44;
constexpr int32_t kName = 24;
static_assert(kName >= 24 && kName + 4 <= kSize);
constexpr int32_t kInputDriverName = 28;
static_assert(kInputDriverName >= 24 && kInputDriverName + 4 <= kSize);
constexpr int32_t kOutputDriverName = 32;
static_assert(kOutputDriverName >= 24 && kOutputDriverName + 4 <= kSize);
constexpr int32_t kRatedSpeed = 36;
static_assert(kRatedSpeed >= 24 && kRatedSpeed + 4 <= kSize);
constexpr int32_t kMaximumSpeed = 40;
static_assert(kMaximumSpeed >= 24 && kMaximumSpeed + 4 <= kSize);
}  // namespace SerialPort
namespace NotePlayer {
constexpr int32_t kSize = 100;
// Leaves bytes 88 to 91 unnamed between Control's size and this field, and ends at 96 of 100.
constexpr int32_t kInstrument = 92;
static_assert(kInstrument >= 24 && kInstrument + 4 <= kSize);
}  // namespace NotePlayer
namespace MouseCursor {
constexpr int32_t kSize = 28;
}  // namespace MouseCursor
namespace DatabaseQuery {
constexpr int32_t kSize = 48;
// The two named fields fill 24 to 31; the remaining 16 bytes up to 48 have no named position.
constexpr int32_t kDatabase = 24;
static_assert(kDatabase >= 24 && kDatabase + 4 <= kSize);
constexpr int32_t kSQLQuery = 28;
static_assert(kSQLQuery >= 24 && kSQLQuery + 4 <= kSize);
}  // namespace DatabaseQuery
namespace UnnamedResourceFork {
constexpr int32_t kSize = 24;
}
namespace UnnamedSound {
// Has four bytes behind the header, like the two project-object entries that follow, while the
// resource fork entry above has none.
constexpr int32_t kSize = 28;
}
namespace UnnamedProjectObject7 {
constexpr int32_t kSize = 28;
}
namespace UnnamedProjectObject8 {
constexpr int32_t kSize = 28;
}
namespace UnnamedStyledTextPrinter {
// This entry and the two after it consist of the header alone.
constexpr int32_t kSize = 24;
}
namespace UnnamedDragItem {
constexpr int32_t kSize = 24;
}
namespace UnnamedAppleEvent {
constexpr int32_t kSize = 24;
}

}  // namespace zq::layout
