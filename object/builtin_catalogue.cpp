// The static description tables of the built-in classes, in registration
// order: for each class its name, super class, instance size, flags,
// properties, methods, events, built-in handlers and interfaces.
//
// Invariants:
// - Sizes and field positions come from builtin_layout.h.
// - Routines are named by their entry-table names (bound at registration,
//   unimplemented ones to their entry stubs), or are generic field
//   accessors, or internal routines bound later by their subsystems.
// - Every type names the one shared intrinsic description or a class record,
//   so parameter types compare by identity.
#include "object/builtin_catalogue.h"
#include "object/builtin_layout.h"

namespace zq::catalogue {
namespace {

// The columns of a property row are name, type, reader, writer, a number for the accessors and a
// flags number. Where an accessor works on a stored field, the fifth column is the field's
// position from builtin_layout.h, as for MouseCursor here. MouseCursor is read by the shared
// objGetter but written by an entry of its own, so the two sides must not be swapped for the
// generic pair without checking that entry. ResourceFork has acc_none() as its writer, which makes
// it read-only.
const PropertyDesc kApplicationProps[] = {
    {"MouseCursor", klass(BuiltinClass::MouseCursor), acc_entry("objGetter"), acc_entry("appMouseCursorSetter"), layout::Application::kMouseCursor, 0},
    {"ResourceFork", klass(BuiltinClass::UnnamedResourceFork), acc_entry("appResourceForkGetter"), acc_none(), 0, 0},
};
// The M number in the name of a parameter table is the zero-based row of its method: M1 belongs to
// row 1 of kApplicationMethods, OpenDocument. Inserting a method above that row shifts it but not
// the name, so rename the later tables when rows move.
const ParamDesc kApplicationM1Params[] = {{"Item", klass(BuiltinClass::FolderItem)}};
// The columns of a method row are name, parameter table, parameter count, result type and routine.
// The parameter array decays to a pointer here and loses its length, so the count is written by
// hand and must equal the number of rows in the array. A method without parameters pairs nullptr
// with 0, and kNoType stands where there is no result.
const MethodDesc kApplicationMethods[] = {
    {"NewDocument", nullptr, 0, kNoType, acc_entry("ApplicationNewDocument")},
    {"OpenDocument", kApplicationM1Params, 1, kNoType, acc_entry("ApplicationOpenDocument")},
};
// The columns of an event row are name, parameter list as text, result type as text, an event
// number, a flags number and a pointer that starts as null. Methods describe their parameters with
// typed rows instead. The event arrays are not const, unlike the property and method tables, so
// their rows can be written after start-up. Start-up asks for the Open row by its name, so that
// spelling must stay. Open and Close have flags 0 and the other six rows have 8.
EventDesc kApplicationEvents[] = {
    {"Open", "", "", 0, 0, nullptr},
    {"Close", "", "", 0, 0, nullptr},
    {"EnableMenuItems", "", "", 0, 8, nullptr},
    {"NewDocument", "", "", 0, 8, nullptr},
    {"OpenDocument", "item As FolderItem", "", 0, 8, nullptr},
    {"HandleAppleEvent", "event As AppleEvent, eventClass As String, eventID As String", "Boolean", 0, 8, nullptr},
    {"Activate", "", "", 0, 8, nullptr},
    {"Deactivate", "", "", 0, 8, nullptr},
};
// Name, Tag and both help texts share stringGetter and stringSetter and differ by field position
// alone, so a wrong layout constant would silently exchange two properties. Checked, Enabled and
// Visible are eight-bit fields with direct access on both sides, so writing them runs no menu
// entry. Text passes through menu entries both ways and carries no field position, while
// CommandKey is read as a plain stored string but written through its own entry. Index can be read
// but not written.
const PropertyDesc kMenuItemProps[] = {
    {"Name", intrinsic(Intrinsic::String), acc_entry("stringGetter"), acc_entry("stringSetter"), layout::MenuItem::kName, 0},
    {"Index", intrinsic(Intrinsic::Integer), acc_field(32), acc_none(), layout::MenuItem::kIndex, 0},
    {"Tag", intrinsic(Intrinsic::String), acc_entry("stringGetter"), acc_entry("stringSetter"), layout::MenuItem::kTag, 0},
    {"BalloonHelp", intrinsic(Intrinsic::String), acc_entry("stringGetter"), acc_entry("stringSetter"), layout::MenuItem::kBalloonHelp, 0},
    {"DisabledBalloonHelp", intrinsic(Intrinsic::String), acc_entry("stringGetter"), acc_entry("stringSetter"), layout::MenuItem::kDisabledBalloonHelp, 0},
    {"Text", intrinsic(Intrinsic::String), acc_entry("menuItemTextGetter"), acc_entry("menuItemTextSetter"), 0, 0},
    {"Checked", intrinsic(Intrinsic::Boolean), acc_field(8), acc_field(8), layout::MenuItem::kChecked, 0},
    {"Enabled", intrinsic(Intrinsic::Boolean), acc_field(8), acc_field(8), layout::MenuItem::kEnabled, 0},
    {"Visible", intrinsic(Intrinsic::Boolean), acc_field(8), acc_field(8), layout::MenuItem::kVisible, 0},
    {"CommandKey", intrinsic(Intrinsic::String), acc_entry("stringGetter"), acc_entry("menuItemCommandKeySetter"), layout::MenuItem::kCommandKey, 0},
};
// Neither method takes an argument or gives a result. The script name and the entry name differ,
// Enable being bound to RuntimeEnableMenu, so search for the entry name when looking for the code
// behind a method.
const MethodDesc kMenuItemMethods[] = {
    {"Enable", nullptr, 0, kNoType, acc_entry("RuntimeEnableMenu")},
    {"Close", nullptr, 0, kNoType, acc_entry("RuntimeCloseMenuItem")},
};
// An empty result text means the event returns nothing, as for EnableMenu; Action answers with a
// Boolean. QuitMenuItem builds on both rows: it declares Action again and supplies built-in
// handlers for the two events.
EventDesc kMenuItemEvents[] = {
    {"Action", "", "Boolean", 0, 0, nullptr},
    {"EnableMenu", "", "", 0, 0, nullptr},
};
// Action is declared again with the same signature as in MenuItem, the super class. EnableMenu is
// not repeated, so the handler for it in kQuitMenuItemHooks refers to the row inherited from
// MenuItem.
EventDesc kQuitMenuItemEvents[] = {
    {"Action", "", "Boolean", 0, 0, nullptr},
};
// A hook row pairs an event name with the kind of built-in handler that serves it. The event is
// named by text, so the text must match the spelling of the event row, in this class or in a super
// class. QuitMenuItem is the one class in the catalogue whose hooks are not for CreatePane.
const HookDesc kQuitMenuItemHooks[] = {{"EnableMenu", HookKind::QuitEnableMenu}, {"Action", HookKind::QuitAction}};
// Nothing here is a stored field: each row goes through an entry, so reading a property asks for
// the value anew instead of taking it from a layout position. The last four rows share
// folderFindFolder, and the fifth column tells them apart: 1 gives DesktopFolder, 2 TrashFolder, 3
// SharedTrashFolder and 4 TemporaryFolder. These numbers are a contract with that entry and cannot
// be renumbered here alone. Name, Locked, Visible, the two dates and the two Mac codes are
// writable; the other rows have no writer.
const PropertyDesc kFolderItemProps[] = {
    {"AbsolutePath", intrinsic(Intrinsic::String), acc_entry("fileAbsolutePathGetter"), acc_none(), 0, 0},
    {"Count", intrinsic(Intrinsic::Integer), acc_entry("fileCountGetter"), acc_none(), 0, 0},
    {"Name", intrinsic(Intrinsic::String), acc_entry("fileNameGetter"), acc_entry("fileNameSetter"), 0, 0},
    {"Length", intrinsic(Intrinsic::Integer), acc_entry("fileSizeGetter"), acc_none(), 0, 0},
    {"ResourceForkLength", intrinsic(Intrinsic::Integer), acc_entry("fileRFSizeGetter"), acc_none(), 0, 0},
    {"Locked", intrinsic(Intrinsic::Boolean), acc_entry("fileLockedGetter"), acc_entry("fileLockedSetter"), 0, 0},
    {"Exists", intrinsic(Intrinsic::Boolean), acc_entry("fileExistsGetter"), acc_none(), 0, 0},
    {"Alias", intrinsic(Intrinsic::Boolean), acc_entry("fileAliasGetter"), acc_none(), 0, 0},
    {"Visible", intrinsic(Intrinsic::Boolean), acc_entry("fileVisibleGetter"), acc_entry("fileVisibleSetter"), 0, 0},
    {"Directory", intrinsic(Intrinsic::Boolean), acc_entry("fileDirectoryGetter"), acc_none(), 0, 0},
    {"Type", intrinsic(Intrinsic::String), acc_entry("fileTypeGetter"), acc_none(), 0, 0},
    {"Parent", klass(BuiltinClass::FolderItem), acc_entry("folderParentGetter"), acc_none(), 0, 0},
    {"CreationDate", klass(BuiltinClass::Date), acc_entry("folderGetCreation"), acc_entry("folderSetCreation"), 0, 0},
    {"ModificationDate", klass(BuiltinClass::Date), acc_entry("folderGetModified"), acc_entry("folderSetModified"), 0, 0},
    {"MacType", intrinsic(Intrinsic::String), acc_entry("fileMacTypeGetter"), acc_entry("fileMacTypeSetter"), 0, 0},
    {"MacCreator", intrinsic(Intrinsic::String), acc_entry("fileMacCreatorGetter"), acc_entry("fileMacCreatorSetter"), 0, 0},
    {"DesktopFolder", klass(BuiltinClass::FolderItem), acc_entry("folderFindFolder"), acc_none(), 1, 0},
    {"TrashFolder", klass(BuiltinClass::FolderItem), acc_entry("folderFindFolder"), acc_none(), 2, 0},
    {"SharedTrashFolder", klass(BuiltinClass::FolderItem), acc_entry("folderFindFolder"), acc_none(), 3, 0},
    {"TemporaryFolder", klass(BuiltinClass::FolderItem), acc_entry("folderFindFolder"), acc_none(), 4, 0},
};
// Item and TrueItem take the same kind of argument but have a table each, because the naming
// scheme ties a table to one method row. The two methods differ in their entries, FolderItemItem
// and FolderItemTrueItem.
const ParamDesc kFolderItemM0Params[] = {{"Index", intrinsic(Intrinsic::Integer)}};
const ParamDesc kFolderItemM1Params[] = {{"Index", intrinsic(Intrinsic::Integer)}};
// Child finds an item by a String name where Item uses an Integer index. They are separate methods
// with different names, unlike Collection, where both forms share the name Item.
const ParamDesc kFolderItemM2Params[] = {{"Name", intrinsic(Intrinsic::String)}};
const ParamDesc kFolderItemM3Params[] = {{"Name", intrinsic(Intrinsic::String)}};
// ReadWrite is the one Boolean parameter among FolderItem's methods. It goes to OpenAsBinaryFile
// alone; the text file methods have no such switch and use separate methods for reading, appending
// and creating.
const ParamDesc kFolderItemM7Params[] = {{"ReadWrite", intrinsic(Intrinsic::Boolean)}};
// CreateBinaryFile takes a String type, whereas CreateTextFile in the same table takes no argument
// at all.
const ParamDesc kFolderItemM8Params[] = {{"Type", intrinsic(Intrinsic::String)}};
const ParamDesc kFolderItemM10Params[] = {{"Type", intrinsic(Intrinsic::String)}};
// The destination is another FolderItem, given as a class record and not as a path string, so an
// argument's type is compared with the FolderItem record itself.
const ParamDesc kFolderItemM17Params[] = {{"destination", klass(BuiltinClass::FolderItem)}};
const ParamDesc kFolderItemM18Params[] = {{"image", klass(BuiltinClass::Picture)}};
// Opening and saving styled text both take the EditField as an argument and return nothing: the
// field is where the text goes to or comes from, so no stream object is handed out.
const ParamDesc kFolderItemM19Params[] = {{"Field", klass(BuiltinClass::EditField)}};
const ParamDesc kFolderItemM20Params[] = {{"Field", klass(BuiltinClass::EditField)}};
// The result column decides what a caller receives: the opening and creating methods give a
// stream, picture, sound or movie object, while Delete, CreateAsFolder, Launch, CopyFileTo and the
// save methods give nothing. OpenResourceFork and CreateResourceFork are acc_internal(), so they
// have no entry name and depend on a routine bound later. Several entry names differ from the
// method name, such as OpenAsPicture with FolderItemOpenImage, and the entry name is the one that
// has to match the entry table.
const MethodDesc kFolderItemMethods[] = {
    {"Item", kFolderItemM0Params, 1, klass(BuiltinClass::FolderItem), acc_entry("FolderItemItem")},
    {"TrueItem", kFolderItemM1Params, 1, klass(BuiltinClass::FolderItem), acc_entry("FolderItemTrueItem")},
    {"Child", kFolderItemM2Params, 1, klass(BuiltinClass::FolderItem), acc_entry("FolderChild")},
    {"TrueChild", kFolderItemM3Params, 1, klass(BuiltinClass::FolderItem), acc_entry("FolderTrueChild")},
    {"OpenAsTextFile", nullptr, 0, klass(BuiltinClass::TextInputStream), acc_entry("FolderItemOpenTextFile")},
    {"AppendToTextFile", nullptr, 0, klass(BuiltinClass::TextOutputStream), acc_entry("FolderItemAppendTextFile")},
    {"CreateTextFile", nullptr, 0, klass(BuiltinClass::TextOutputStream), acc_entry("FolderItemCreateTextFile")},
    {"OpenAsBinaryFile", kFolderItemM7Params, 1, klass(BuiltinClass::BinaryStream), acc_entry("FolderItemOpenBinaryFile")},
    {"CreateBinaryFile", kFolderItemM8Params, 1, klass(BuiltinClass::BinaryStream), acc_entry("FolderItemCreateBinaryFile")},
    {"OpenResourceFork", nullptr, 0, klass(BuiltinClass::UnnamedResourceFork), acc_internal()},
    {"CreateResourceFork", kFolderItemM10Params, 1, klass(BuiltinClass::UnnamedResourceFork), acc_internal()},
    {"OpenAsPicture", nullptr, 0, klass(BuiltinClass::Picture), acc_entry("FolderItemOpenImage")},
    {"OpenAsSound", nullptr, 0, klass(BuiltinClass::UnnamedSound), acc_entry("FolderItemOpenSound")},
    {"OpenAsMovie", nullptr, 0, klass(BuiltinClass::Movie), acc_entry("FolderItemOpenMovie")},
    {"Delete", nullptr, 0, kNoType, acc_entry("FolderItemDelete")},
    {"CreateAsFolder", nullptr, 0, kNoType, acc_entry("FolderItemCreateAsFolder")},
    {"Launch", nullptr, 0, kNoType, acc_entry("FolderItemLaunch")},
    {"CopyFileTo", kFolderItemM17Params, 1, kNoType, acc_entry("FolderItemCopyFileTo")},
    {"SaveAsPicture", kFolderItemM18Params, 1, kNoType, acc_entry("FolderItemSaveAsPicture")},
    {"OpenStyledEditField", kFolderItemM19Params, 1, kNoType, acc_entry("FolderItemOpenStyledEditField")},
    {"SaveStyledEditField", kFolderItemM20Params, 1, kNoType, acc_entry("FolderItemSaveStyledEditField")},
};
// EOF is worked out by an entry from the state of the stream, not read from a stored flag, which
// is why the row has no field position.
const PropertyDesc kTextInputStreamProps[] = {
    {"EOF", intrinsic(Intrinsic::Boolean), acc_entry("TextInputStreamEOF"), acc_none(), 0, 0},
};
// ReadLine and ReadAll return Strings and take no argument, so the reading position is kept by the
// stream object. A caller meant to read line by line tests EOF from the property table between
// calls.
const MethodDesc kTextInputStreamMethods[] = {
    {"ReadLine", nullptr, 0, intrinsic(Intrinsic::String), acc_entry("TextInputStreamReadLine")},
    {"ReadAll", nullptr, 0, intrinsic(Intrinsic::String), acc_entry("TextInputStreamReadAll")},
    {"Close", nullptr, 0, kNoType, acc_entry("TextInputStreamClose")},
};
// Delimiter is an ordinary stored string at its own layout position, read and written by the
// shared string accessors. Setting it runs no stream entry, so nothing is written to the file at
// that moment.
const PropertyDesc kTextOutputStreamProps[] = {
    {"Delimiter", intrinsic(Intrinsic::String), acc_entry("stringGetter"), acc_entry("stringSetter"), layout::TextOutputStream::kDelimiter, 0},
};
// WriteLine and Write have parameter tables with the same content. They are told apart by their
// entries, so the tables can stay equal while the behaviour differs.
const ParamDesc kTextOutputStreamM0Params[] = {{"Line", intrinsic(Intrinsic::String)}};
const ParamDesc kTextOutputStreamM1Params[] = {{"Line", intrinsic(Intrinsic::String)}};
// Both writing methods return nothing, so a failure cannot be seen in a result value. Close is
// bound to an entry of this class and not shared with TextInputStream, which has its own Close
// entry.
const MethodDesc kTextOutputStreamMethods[] = {
    {"WriteLine", kTextOutputStreamM0Params, 1, kNoType, acc_entry("TextOutputStreamWriteLine")},
    {"Write", kTextOutputStreamM1Params, 1, kNoType, acc_entry("TextOutputStreamWrite")},
    {"Close", nullptr, 0, kNoType, acc_entry("TextOutputStreamClose")},
};
// Two selector series run side by side in the fifth column. For dateFieldGetter 0 to 5 are Year to
// Second, and 6 to 8 are DayOfWeek, DayOfYear and WeekOfYear; for dateStringGetter 0 to 4 choose
// the date and time texts. The value 2 therefore means Day in one series and AbbreviatedDate in
// the other. The six calendar fields can be written through dateFieldSetter, and the three derived
// numbers and the texts cannot. TotalSeconds is a Double with its own pair of entries.
const PropertyDesc kDateProps[] = {
    {"Year", intrinsic(Intrinsic::Integer), acc_entry("dateFieldGetter"), acc_entry("dateFieldSetter"), 0, 0},
    {"Month", intrinsic(Intrinsic::Integer), acc_entry("dateFieldGetter"), acc_entry("dateFieldSetter"), 1, 0},
    {"Day", intrinsic(Intrinsic::Integer), acc_entry("dateFieldGetter"), acc_entry("dateFieldSetter"), 2, 0},
    {"Hour", intrinsic(Intrinsic::Integer), acc_entry("dateFieldGetter"), acc_entry("dateFieldSetter"), 3, 0},
    {"Minute", intrinsic(Intrinsic::Integer), acc_entry("dateFieldGetter"), acc_entry("dateFieldSetter"), 4, 0},
    {"Second", intrinsic(Intrinsic::Integer), acc_entry("dateFieldGetter"), acc_entry("dateFieldSetter"), 5, 0},
    {"DayOfWeek", intrinsic(Intrinsic::Integer), acc_entry("dateFieldGetter"), acc_none(), 6, 0},
    {"DayOfYear", intrinsic(Intrinsic::Integer), acc_entry("dateFieldGetter"), acc_none(), 7, 0},
    {"WeekOfYear", intrinsic(Intrinsic::Integer), acc_entry("dateFieldGetter"), acc_none(), 8, 0},
    {"ShortDate", intrinsic(Intrinsic::String), acc_entry("dateStringGetter"), acc_none(), 0, 0},
    {"LongDate", intrinsic(Intrinsic::String), acc_entry("dateStringGetter"), acc_none(), 1, 0},
    {"AbbreviatedDate", intrinsic(Intrinsic::String), acc_entry("dateStringGetter"), acc_none(), 2, 0},
    {"ShortTime", intrinsic(Intrinsic::String), acc_entry("dateStringGetter"), acc_none(), 3, 0},
    {"LongTime", intrinsic(Intrinsic::String), acc_entry("dateStringGetter"), acc_none(), 4, 0},
    {"TotalSeconds", intrinsic(Intrinsic::Double), acc_entry("dateTotalSecondsGetter"), acc_entry("dateTotalSecondsSetter"), 0, 0},
};
// LittleEndian is the one stored field: an eight-bit flag read and written directly, so changing
// it touches no file. Length and Position go through entries in both directions, so assigning to
// them is an operation on the stream. EOF has no writer.
const PropertyDesc kBinaryStreamProps[] = {
    {"LittleEndian", intrinsic(Intrinsic::Boolean), acc_field(8), acc_field(8), layout::BinaryStream::kLittleEndian, 0},
    {"EOF", intrinsic(Intrinsic::Boolean), acc_entry("BinaryStreamEOF"), acc_none(), 0, 0},
    {"Length", intrinsic(Intrinsic::Integer), acc_entry("BinaryStreamGetLength"), acc_entry("BinaryStreamSetLength"), 0, 0},
    {"Position", intrinsic(Intrinsic::Integer), acc_entry("BinaryStreamGetPosition"), acc_entry("BinaryStreamSetPosition"), 0, 0},
};
// Read is the one reading method that needs an argument, a count; the other six read a value whose
// extent follows from their kind, so they carry nullptr and 0.
const ParamDesc kBinaryStreamM6Params[] = {{"Count", intrinsic(Intrinsic::Integer)}};
// WriteByte, WriteShort and WriteLong share the Integer type for their value. The width written
// follows from the entry that is called and not from the parameter type, so the type check cannot
// tell a byte from a long.
const ParamDesc kBinaryStreamM7Params[] = {{"Value", intrinsic(Intrinsic::Integer)}};
const ParamDesc kBinaryStreamM8Params[] = {{"Value", intrinsic(Intrinsic::Integer)}};
const ParamDesc kBinaryStreamM9Params[] = {{"Value", intrinsic(Intrinsic::Integer)}};
// WritePString takes the same String type as Write in row 13. Which form reaches the file depends
// on the entry, BinaryStreamWritePString or BinaryStreamWrite.
const ParamDesc kBinaryStreamM10Params[] = {{"Value", intrinsic(Intrinsic::String)}};
// WriteSingle takes a Double just as WriteDouble does, because the value type offers one floating
// type in these tables. The narrower form is chosen by the entry, BinaryStreamWriteFloat.
const ParamDesc kBinaryStreamM11Params[] = {{"Value", intrinsic(Intrinsic::Double)}};
const ParamDesc kBinaryStreamM12Params[] = {{"Value", intrinsic(Intrinsic::Double)}};
const ParamDesc kBinaryStreamM13Params[] = {{"Value", intrinsic(Intrinsic::String)}};
// Rows 0 to 6 read and rows 7 to 13 write in the same sequence of kinds, so ReadByte in row 0
// pairs with WriteByte in row 7 and ReadDouble in row 5 with WriteDouble in row 12. Keeping the
// pairs aligned makes a missing partner easy to see. ReadSingle and WriteSingle are bound to
// entries ending in Float, and ReadSingle still gives a Double. Close comes last and takes no
// argument.
const MethodDesc kBinaryStreamMethods[] = {
    {"ReadByte", nullptr, 0, intrinsic(Intrinsic::Integer), acc_entry("BinaryStreamReadByte")},
    {"ReadShort", nullptr, 0, intrinsic(Intrinsic::Integer), acc_entry("BinaryStreamReadShort")},
    {"ReadLong", nullptr, 0, intrinsic(Intrinsic::Integer), acc_entry("BinaryStreamReadLong")},
    {"ReadPString", nullptr, 0, intrinsic(Intrinsic::String), acc_entry("BinaryStreamReadPString")},
    {"ReadSingle", nullptr, 0, intrinsic(Intrinsic::Double), acc_entry("BinaryStreamReadFloat")},
    {"ReadDouble", nullptr, 0, intrinsic(Intrinsic::Double), acc_entry("BinaryStreamReadDouble")},
    {"Read", kBinaryStreamM6Params, 1, intrinsic(Intrinsic::String), acc_entry("BinaryStreamRead")},
    {"WriteByte", kBinaryStreamM7Params, 1, kNoType, acc_entry("BinaryStreamWriteByte")},
    {"WriteShort", kBinaryStreamM8Params, 1, kNoType, acc_entry("BinaryStreamWriteShort")},
    {"WriteLong", kBinaryStreamM9Params, 1, kNoType, acc_entry("BinaryStreamWriteLong")},
    {"WritePString", kBinaryStreamM10Params, 1, kNoType, acc_entry("BinaryStreamWritePString")},
    {"WriteSingle", kBinaryStreamM11Params, 1, kNoType, acc_entry("BinaryStreamWriteFloat")},
    {"WriteDouble", kBinaryStreamM12Params, 1, kNoType, acc_entry("BinaryStreamWriteDouble")},
    {"Write", kBinaryStreamM13Params, 1, kNoType, acc_entry("BinaryStreamWrite")},
    {"Close", nullptr, 0, kNoType, acc_entry("BinaryStreamClose")},
};
// Both properties are writable and pass through clipboard entries, so no copy is kept at a field
// position of this object. Picture has the Picture class as its type and Text the shared String
// description.
const PropertyDesc kClipboardProps[] = {
    {"Text", intrinsic(Intrinsic::String), acc_entry("clipboardTextGetter"), acc_entry("clipboardTextSetter"), 0, 0},
    {"Picture", klass(BuiltinClass::Picture), acc_entry("clipboardPictureGetter"), acc_entry("clipboardPictureSetter"), 0, 0},
};
// SetText offers as a method what the Text property offers as an assignment. The two use different
// entries, clipboardSetText and clipboardTextSetter, so a change in one has to be considered for
// the other.
const ParamDesc kClipboardM0Params[] = {{"text", intrinsic(Intrinsic::String)}};
// The same String key, macType, is used to ask whether data is present and to fetch it.
// MacDataAvailable answers with a Boolean and MacData with the data as a String.
const ParamDesc kClipboardM4Params[] = {{"macType", intrinsic(Intrinsic::String)}};
const ParamDesc kClipboardM5Params[] = {{"macType", intrinsic(Intrinsic::String)}};
// The order is data first and macType second, while the two query methods take macType as their
// first argument. Arguments are matched by position and both are Strings, so a swapped pair would
// still pass a type check.
const ParamDesc kClipboardM6Params[] = {{"data", intrinsic(Intrinsic::String)}, {"macType", intrinsic(Intrinsic::String)}};
// The three Available methods answer with a Boolean and do not fetch anything themselves.
// AddMacData is the one row with two parameters, so its count of 2 must follow kClipboardM6Params.
// Close takes nothing and returns nothing.
const MethodDesc kClipboardMethods[] = {
    {"SetText", kClipboardM0Params, 1, kNoType, acc_entry("clipboardSetText")},
    {"Close", nullptr, 0, kNoType, acc_entry("clipboardClose")},
    {"TextAvailable", nullptr, 0, intrinsic(Intrinsic::Boolean), acc_entry("clipboardTextAvailable")},
    {"PictureAvailable", nullptr, 0, intrinsic(Intrinsic::Boolean), acc_entry("clipboardPictureAvailable")},
    {"MacDataAvailable", kClipboardM4Params, 1, intrinsic(Intrinsic::Boolean), acc_entry("clipboardMacDataAvailable")},
    {"MacData", kClipboardM5Params, 1, intrinsic(Intrinsic::String), acc_entry("clipboardMacData")},
    {"AddMacData", kClipboardM6Params, 2, kNoType, acc_entry("clipboardAddMacData")},
};
// Each row has its own getter and no writer, so a Screen describes a display without being able to
// change it. There is no number to select a value, which is why five entries are needed where
// Window manages its four position values with one.
const PropertyDesc kScreenProps[] = {
    {"Left", intrinsic(Intrinsic::Integer), acc_entry("screenLeftGetter"), acc_none(), 0, 0},
    {"Top", intrinsic(Intrinsic::Integer), acc_entry("screenTopGetter"), acc_none(), 0, 0},
    {"Width", intrinsic(Intrinsic::Integer), acc_entry("screenWidthGetter"), acc_none(), 0, 0},
    {"Height", intrinsic(Intrinsic::Integer), acc_entry("screenHeightGetter"), acc_none(), 0, 0},
    {"Depth", intrinsic(Intrinsic::Integer), acc_entry("screenDepthGetter"), acc_none(), 0, 0},
};
// Run is both a method and an event of Thread. The method, bound to threadRun, is what a program
// calls to start; the event of the same name in the next table is what the program fills with its
// code. They live in separate tables, so the equal names do not collide.
const MethodDesc kThreadMethods[] = {
    {"Run", nullptr, 0, kNoType, acc_entry("threadRun")},
};
// The event number and the flags are both 0, as for the Open and Close events of Application. The
// row takes no parameters and returns nothing, so a thread's code has to find its data through the
// object itself.
EventDesc kThreadEvents[] = {
    {"Run", "", "", 0, 0, nullptr},
};
// These entry names are lower case with an underscore, unlike the mixed-case names used by most
// classes here. Routines are bound by that text, so it must be copied exactly. Neither method
// returns a result, so a caller cannot learn from it whether a wait took place.
const MethodDesc kSemaphoreMethods[] = {
    {"Signal", nullptr, 0, kNoType, acc_entry("semaphore_signal")},
    {"Release", nullptr, 0, kNoType, acc_entry("semaphore_release")},
};
// Enter and Leave are meant to be used as a pair on one object. As with Semaphore, there is no
// argument and no result, and no property from which the present state could be read.
const MethodDesc kCriticalSectionMethods[] = {
    {"Enter", nullptr, 0, kNoType, acc_entry("criticalsection_enter")},
    {"Leave", nullptr, 0, kNoType, acc_entry("criticalsection_leave")},
};
// The eight parameter tables of MemoryBlock are alike: one Integer named Offset. The kind of value
// found at that offset is settled by the method called, not by an argument.
const ParamDesc kMemoryBlockM0Params[] = {{"Offset", intrinsic(Intrinsic::Integer)}};
// Ptr gives back a MemoryBlock where the neighbouring rows give numbers or Strings, so its result
// can be used for further reads with offsets of its own.
const ParamDesc kMemoryBlockM1Params[] = {{"Offset", intrinsic(Intrinsic::Integer)}};
const ParamDesc kMemoryBlockM2Params[] = {{"Offset", intrinsic(Intrinsic::Integer)}};
const ParamDesc kMemoryBlockM3Params[] = {{"Offset", intrinsic(Intrinsic::Integer)}};
const ParamDesc kMemoryBlockM4Params[] = {{"Offset", intrinsic(Intrinsic::Integer)}};
const ParamDesc kMemoryBlockM5Params[] = {{"Offset", intrinsic(Intrinsic::Integer)}};
const ParamDesc kMemoryBlockM6Params[] = {{"Offset", intrinsic(Intrinsic::Integer)}};
const ParamDesc kMemoryBlockM7Params[] = {{"Offset", intrinsic(Intrinsic::Integer)}};
// Eight ways of reading at an offset, differing in entry and result type. Short and UShort both
// give an Integer and differ in the entry, memoryGetShort or memoryGetUShort; PString and CString
// both give a String from separate entries. SingleValue has the shared Double type as its result.
// The table has readers alone, and its class entry lists no properties, so the methods are the
// whole visible interface described here.
const MethodDesc kMemoryBlockMethods[] = {
    {"Long", kMemoryBlockM0Params, 1, intrinsic(Intrinsic::Integer), acc_entry("memoryGetLong")},
    {"Ptr", kMemoryBlockM1Params, 1, klass(BuiltinClass::MemoryBlock), acc_entry("memoryGetPtr")},
    {"Short", kMemoryBlockM2Params, 1, intrinsic(Intrinsic::Integer), acc_entry("memoryGetShort")},
    {"UShort", kMemoryBlockM3Params, 1, intrinsic(Intrinsic::Integer), acc_entry("memoryGetUShort")},
    {"Byte", kMemoryBlockM4Params, 1, intrinsic(Intrinsic::Integer), acc_entry("memoryGetByte")},
    {"PString", kMemoryBlockM5Params, 1, intrinsic(Intrinsic::String), acc_entry("memoryGetPString")},
    {"CString", kMemoryBlockM6Params, 1, intrinsic(Intrinsic::String), acc_entry("memoryGetCString")},
    {"SingleValue", kMemoryBlockM7Params, 1, intrinsic(Intrinsic::Double), acc_entry("memoryGetSingle")},
};
// One getter serves four keys, and the fifth column tells it which: 1 for Shift, 2 for Control, 4
// for Option and 8 for Command. The values are separate bits, not a running index, so the next
// free one after 8 would be 16. The second half repeats the same numbers with
// asyncModifierKeyGetter, so a key must have the same value in both halves. No row has a writer.
const PropertyDesc kSysKeyboardProps[] = {
    {"ShiftKey", intrinsic(Intrinsic::Boolean), acc_entry("modifierKeyGetter"), acc_none(), 1, 0},
    {"CommandKey", intrinsic(Intrinsic::Boolean), acc_entry("modifierKeyGetter"), acc_none(), 8, 0},
    {"ControlKey", intrinsic(Intrinsic::Boolean), acc_entry("modifierKeyGetter"), acc_none(), 2, 0},
    {"OptionKey", intrinsic(Intrinsic::Boolean), acc_entry("modifierKeyGetter"), acc_none(), 4, 0},
    {"AsyncShiftKey", intrinsic(Intrinsic::Boolean), acc_entry("asyncModifierKeyGetter"), acc_none(), 1, 0},
    {"AsyncCommandKey", intrinsic(Intrinsic::Boolean), acc_entry("asyncModifierKeyGetter"), acc_none(), 8, 0},
    {"AsyncControlKey", intrinsic(Intrinsic::Boolean), acc_entry("asyncModifierKeyGetter"), acc_none(), 2, 0},
    {"AsyncOptionKey", intrinsic(Intrinsic::Boolean), acc_entry("asyncModifierKeyGetter"), acc_none(), 4, 0},
};
// The key is passed as an Integer code. This lets one method ask about a key that has no property
// of its own above.
const ParamDesc kSysKeyboardM0Params[] = {{"KeyCode", intrinsic(Intrinsic::Integer)}};
// AsyncKeyDown is the method form of the Async properties: it answers with a Boolean too, but
// takes the key as an argument and has an entry of its own.
const MethodDesc kSysKeyboardMethods[] = {
    {"AsyncKeyDown", kSysKeyboardM0Params, 1, intrinsic(Intrinsic::Boolean), acc_entry("keyboardAsyncKeyDown")},
};
// The four values are read-only and come from four separate entries, so the fifth column stays 0.
// Three are Integers and internetName is a String. The names are lower case, unlike most property
// names in the catalogue.
const PropertyDesc kTextEncodingProps[] = {
    {"base", intrinsic(Intrinsic::Integer), acc_entry("textEncodingBaseGetter"), acc_none(), 0, 0},
    {"variant", intrinsic(Intrinsic::Integer), acc_entry("textEncodingVariantGetter"), acc_none(), 0, 0},
    {"format", intrinsic(Intrinsic::Integer), acc_entry("textEncodingFormatGetter"), acc_none(), 0, 0},
    {"internetName", intrinsic(Intrinsic::String), acc_entry("textEncodingInternetName"), acc_none(), 0, 0},
};
// The text to convert is an argument and the converted text a result, so the converter does not
// alter the string it is given by way of this description.
const ParamDesc kTextConverterM0Params[] = {{"Str", intrinsic(Intrinsic::String)}};
// The single method both takes and gives the shared String description. The class has no
// properties, so what is converted from and to cannot be read back through this catalogue.
const MethodDesc kTextConverterMethods[] = {
    {"convert", kTextConverterM0Params, 1, intrinsic(Intrinsic::String), acc_entry("textConverterConvert")},
};
// Count comes from an entry and not from a field, and has no writer: the number changes through
// Add and Remove alone.
const PropertyDesc kCollectionProps[] = {
    {"Count", intrinsic(Intrinsic::Integer), acc_entry("collectionCount"), acc_none(), 0, 0},
};
// This is the Integer form of Item. Its type is what separates it from the String form in the next
// table, since both methods bear the same name.
const ParamDesc kCollectionM0Params[] = {{"v", intrinsic(Intrinsic::Integer)}};
// The String form of Item, which looks an element up by key. With types compared by identity, a
// String argument selects this row and an Integer argument the one before.
const ParamDesc kCollectionM1Params[] = {{"Str", intrinsic(Intrinsic::String)}};
// The value comes first and the key second. The value is typed as the Variant class, so one
// collection can hold values of different kinds.
const ParamDesc kCollectionM2Params[] = {{"value", klass(BuiltinClass::Variant)}, {"key", intrinsic(Intrinsic::String)}};
const ParamDesc kCollectionM3Params[] = {{"v", intrinsic(Intrinsic::Integer)}};
const ParamDesc kCollectionM4Params[] = {{"Str", intrinsic(Intrinsic::String)}};
// Item and Remove occur twice, and the parameter type decides between the rows: Item with an
// Integer goes to collectionIdxItem, Item with a String to collectionItem. Remove follows the same
// pattern with collectionIdxRemove and collectionKeyRemove. A lookup by name alone would find the
// first row of each pair, the Integer one, so a caller of this table needs the parameter type as
// well. Both forms of Item give a Variant.
const MethodDesc kCollectionMethods[] = {
    {"Item", kCollectionM0Params, 1, klass(BuiltinClass::Variant), acc_entry("collectionIdxItem")},
    {"Item", kCollectionM1Params, 1, klass(BuiltinClass::Variant), acc_entry("collectionItem")},
    {"Add", kCollectionM2Params, 2, kNoType, acc_entry("collectionAdd")},
    {"Remove", kCollectionM3Params, 1, kNoType, acc_entry("collectionIdxRemove")},
    {"Remove", kCollectionM4Params, 1, kNoType, acc_entry("collectionKeyRemove")},
};
// Count is read through an internal routine, so this row names no entry and works once that
// routine has been bound. It has no writer.
const PropertyDesc kObjectCursorProps[] = {
    {"Count", intrinsic(Intrinsic::Integer), acc_internal(), acc_none(), 0, 0},
};
// GetItem takes a position as an Integer, while NextObject beside it has no argument and moves on
// from where the cursor stands.
const ParamDesc kObjectCursorM1Params[] = {{"Value", intrinsic(Intrinsic::Integer)}};
// Both methods give a CollectionElement and are internal, to be bound later. NextObject is also
// the name of an event of this class, where the result is declared by the text Object instead.
const MethodDesc kObjectCursorMethods[] = {
    {"NextObject", nullptr, 0, klass(BuiltinClass::CollectionElement), acc_internal()},
    {"GetItem", kObjectCursorM1Params, 1, klass(BuiltinClass::CollectionElement), acc_internal()},
};
// Here the events carry the work: the program answers them to supply the next object, confirm a
// removal or describe properties. The result types are written as text, Object, Boolean, Integer
// and String, and the parameter texts are empty, so a handler is given no index or name as an
// argument.
EventDesc kObjectCursorEvents[] = {
    {"NextObject", "", "Object", 0, 0, nullptr},
    {"Remove", "", "Boolean", 0, 0, nullptr},
    {"PropertyCount", "", "Integer", 0, 0, nullptr},
    {"PropertyName", "", "String", 0, 0, nullptr},
    {"GetPropertyValue", "", "String", 0, 0, nullptr},
};
// The three error values are separate read-only properties with an entry each. The Database
// methods that change data return nothing, so a program reads these after a call to learn whether
// it failed.
const PropertyDesc kDatabaseProps[] = {
    {"Error", intrinsic(Intrinsic::Boolean), acc_entry("databaseErrorGetter"), acc_none(), 0, 0},
    {"ErrorCode", intrinsic(Intrinsic::Integer), acc_entry("databaseErrorCodeGetter"), acc_none(), 0, 0},
    {"ErrorMessage", intrinsic(Intrinsic::String), acc_entry("databaseErrorStringGetter"), acc_none(), 0, 0},
};
// The parameter is called Name but it is what SQLExecute receives as its one String, so the name
// must not be taken as a description of the content.
const ParamDesc kDatabaseM0Params[] = {{"Name", intrinsic(Intrinsic::String)}};
const ParamDesc kDatabaseM1Params[] = {{"Name", intrinsic(Intrinsic::String)}};
// The first argument is the table as a String and the second a DatabaseRecord object, so the
// columns travel together in the record instead of as separate arguments.
const ParamDesc kDatabaseM2Params[] = {{"table", intrinsic(Intrinsic::String)}, {"value", klass(BuiltinClass::DatabaseRecord)}};
// FieldSchema needs a String argument, while TableSchema in the row above it has none. Both give
// their answer as a DatabaseCursor.
const ParamDesc kDatabaseM4Params[] = {{"Str", intrinsic(Intrinsic::String)}};
const ParamDesc kDatabaseM7Params[] = {{"Str", intrinsic(Intrinsic::String)}};
// SQLSelect, TableSchema and FieldSchema share one result class, DatabaseCursor, so the
// description of tables is read with the same methods as the rows of a query. SQLExecute,
// InsertRecord, Commit and Rollback give no result; their outcome is left to the Error properties.
// Property is bound to getDatabaseProperty, whose name does not start with the usual database
// prefix, and it gives its value as a String.
const MethodDesc kDatabaseMethods[] = {
    {"SQLExecute", kDatabaseM0Params, 1, kNoType, acc_entry("databaseSQLExecute")},
    {"SQLSelect", kDatabaseM1Params, 1, klass(BuiltinClass::DatabaseCursor), acc_entry("databaseSQLSelect")},
    {"InsertRecord", kDatabaseM2Params, 2, kNoType, acc_entry("databaseInsertRecord")},
    {"TableSchema", nullptr, 0, klass(BuiltinClass::DatabaseCursor), acc_entry("databaseTableSchema")},
    {"FieldSchema", kDatabaseM4Params, 1, klass(BuiltinClass::DatabaseCursor), acc_entry("databaseFieldSchema")},
    {"Commit", nullptr, 0, kNoType, acc_entry("databaseCommit")},
    {"Rollback", nullptr, 0, kNoType, acc_entry("databaseRollback")},
    {"Property", kDatabaseM7Params, 1, intrinsic(Intrinsic::String), acc_entry("getDatabaseProperty")},
};
// BOF and EOF report the cursor's place and FieldCount the width of a row, and none of them can be
// written. The place changes through MoveNext in the method table. There is no row count here, so
// a program walks the cursor until EOF.
const PropertyDesc kDatabaseCursorProps[] = {
    {"BOF", intrinsic(Intrinsic::Boolean), acc_entry("cursorBOFGetter"), acc_none(), 0, 0},
    {"EOF", intrinsic(Intrinsic::Boolean), acc_entry("cursorEOFGetter"), acc_none(), 0, 0},
    {"FieldCount", intrinsic(Intrinsic::Integer), acc_entry("cursorFieldCount"), acc_none(), 0, 0},
};
// Field takes a String name and IdxField an Integer index. Unlike Collection's Item, the two forms
// have different method names, so the name alone finds the right row.
const ParamDesc kDatabaseCursorM1Params[] = {{"Name", intrinsic(Intrinsic::String)}};
const ParamDesc kDatabaseCursorM2Params[] = {{"Index", intrinsic(Intrinsic::Integer)}};
// Field and IdxField lead to the same result class, DatabaseCursorField, through which values are
// read and set. Edit and Update are separate methods around such changes, and neither returns a
// result. The list moves forward with MoveNext; no row moves back. Close ends the use of the
// cursor and takes no argument.
const MethodDesc kDatabaseCursorMethods[] = {
    {"MoveNext", nullptr, 0, kNoType, acc_entry("cursorMoveNext")},
    {"Field", kDatabaseCursorM1Params, 1, klass(BuiltinClass::DatabaseCursorField), acc_entry("cursorGetFieldByName")},
    {"IdxField", kDatabaseCursorM2Params, 1, klass(BuiltinClass::DatabaseCursorField), acc_entry("cursorGetFieldByIndex")},
    {"DeleteRecord", nullptr, 0, kNoType, acc_entry("cursorDeleteRecord")},
    {"Edit", nullptr, 0, kNoType, acc_entry("cursorEdit")},
    {"Update", nullptr, 0, kNoType, acc_entry("cursorUpdate")},
    {"Close", nullptr, 0, kNoType, acc_entry("cursorClose")},
};
// StringValue is the one writable row, so a change to a field is made there. NativeValue is
// declared as a String as well, but comes from its own getter and has no writer, so the two must
// not be treated as interchangeable.
const PropertyDesc kDatabaseCursorFieldProps[] = {
    {"Name", intrinsic(Intrinsic::String), acc_entry("cursorFieldNameGetter"), acc_none(), 0, 0},
    {"StringValue", intrinsic(Intrinsic::String), acc_entry("cursorFieldStringValueGetter"), acc_entry("cursorFieldStringValueSetter"), 0, 0},
    {"NativeValue", intrinsic(Intrinsic::String), acc_entry("cursorFieldNativeValueGetter"), acc_none(), 0, 0},
};
// The M1 in the name points to setString in row 1; getString in row 0 has no arguments and
// therefore no table.
const ParamDesc kDatabaseCursorFieldM1Params[] = {{"Str", intrinsic(Intrinsic::String)}};
// getString and setString offer the field's text as methods, beside the StringValue property. They
// use entries of their own, databaseCursorFieldGetString and databaseCursorFieldSetString, so both
// routes need to agree about the value.
const MethodDesc kDatabaseCursorFieldMethods[] = {
    {"getString", nullptr, 0, intrinsic(Intrinsic::String), acc_entry("databaseCursorFieldGetString")},
    {"setString", kDatabaseCursorFieldM1Params, 1, kNoType, acc_entry("databaseCursorFieldSetString")},
};
// A list of interfaces is a promise that the class has their methods. StringProvider asks for
// getString without arguments and with a String result, which is row 0 of the table above.
const BuiltinClass kDatabaseCursorFieldImpl[] = {BuiltinClass::StringProvider};
// A column is addressed by its String name here, and by an Integer position in getIndString, row
// 2. The three methods together allow both ways of reading a record.
const ParamDesc kDatabaseRecordM0Params[] = {{"Name", intrinsic(Intrinsic::String)}};
const ParamDesc kDatabaseRecordM2Params[] = {{"v", intrinsic(Intrinsic::Integer)}};
// Column is bound to an entry, while FieldCount and getIndString are internal routines bound
// later. The latter two are the methods that TupleInterface declares, so they serve callers who
// know the record through that interface alone.
const MethodDesc kDatabaseRecordMethods[] = {
    {"Column", kDatabaseRecordM0Params, 1, intrinsic(Intrinsic::String), acc_entry("getDatabaseRecordColumn")},
    {"FieldCount", nullptr, 0, intrinsic(Intrinsic::Integer), acc_internal()},
    {"getIndString", kDatabaseRecordM2Params, 1, intrinsic(Intrinsic::String), acc_internal()},
};
// TupleInterface declares FieldCount and getIndString; rows 1 and 2 of the methods above supply
// them. Column is an addition of this class that users of the interface do not see.
const BuiltinClass kDatabaseRecordImpl[] = {BuiltinClass::TupleInterface};
// The argument is a DatabaseCursor, the kind of object SQLSelect returns, so a query result can be
// passed in directly.
const ParamDesc kScrollableCursorM0Params[] = {{"cursor", klass(BuiltinClass::DatabaseCursor)}};
const ParamDesc kScrollableCursorM2Params[] = {{"v", intrinsic(Intrinsic::Integer)}};
// Row 0 has the name of the class itself and takes the cursor that GetCount and GetRow then work
// from. GetRow gives a TupleInterface, not a concrete class, so its caller reads the columns
// through FieldCount and getIndString. The three routines are internal and have to be bound before
// use.
const MethodDesc kScrollableCursorMethods[] = {
    {"ScrollableCursor", kScrollableCursorM0Params, 1, kNoType, acc_internal()},
    {"GetCount", nullptr, 0, intrinsic(Intrinsic::Integer), acc_internal()},
    {"GetRow", kScrollableCursorM2Params, 1, klass(BuiltinClass::TupleInterface), acc_internal()},
};
// ListDataProvider needs GetCount and GetRow, which are rows 1 and 2 above. This is what lets a
// ScrollableCursor be given to the BindList method of a Listbox or PopupMenu, whose parameter has
// that interface as its type.
const BuiltinClass kScrollableCursorImpl[] = {BuiltinClass::ListDataProvider};
// In an interface table the routine is acc_none(): the row gives a name and a signature, and the
// class that lists the interface brings the code. In a property row the same value means that
// reading or writing is not offered.
const MethodDesc kStringProviderMethods[] = {
    {"getString", nullptr, 0, intrinsic(Intrinsic::String), acc_none()},
};
// StringInterface is the receiving side, with a String argument and no result, and StringProvider
// the giving side. They are two interfaces, so a class can offer one without the other; EditField
// lists this one alone.
const ParamDesc kStringInterfaceM0Params[] = {{"Str", intrinsic(Intrinsic::String)}};
// The method name begins with a small letter, and the implementing tables spell it the same way.
// Keep the spellings equal, since classes and interfaces are tied together by method name and
// type.
const MethodDesc kStringInterfaceMethods[] = {
    {"setString", kStringInterfaceM0Params, 1, kNoType, acc_none()},
};
// The argument is typed as an interface, so BindList accepts whatever class lists
// ListDataProvider, such as ScrollableCursor or DatabaseQuery.
const ParamDesc kListInterfaceM0Params[] = {{"data", klass(BuiltinClass::ListDataProvider)}};
// Listbox and PopupMenu implement this interface, each with an internal BindList routine. The
// method returns nothing; later changes in the data reach a Listbox through the listData methods
// of ListDataNotificationReceiver.
const MethodDesc kListInterfaceMethods[] = {
    {"BindList", kListInterfaceM0Params, 1, kNoType, acc_none()},
};
// The parameter carries the new state, while getBoolean in row 0 has none. The table is therefore
// M1, although it is the only one of this interface.
const ParamDesc kBooleanProviderM1Params[] = {{"value", intrinsic(Intrinsic::Boolean)}};
// Reading and writing are joined in one interface here, whereas Strings have an interface for each
// direction. A class that lists BooleanProvider has to bring both methods, as CheckBox and
// listSelectionProvider do.
const MethodDesc kBooleanProviderMethods[] = {
    {"getBoolean", nullptr, 0, intrinsic(Intrinsic::Boolean), acc_none()},
    {"setBoolean", kBooleanProviderM1Params, 1, kNoType, acc_none()},
};
// The receiver is typed as an interface, so the source knows nothing of it but its PerformAction
// method. The same table content is repeated for removal, as each method has a table of its own.
const ParamDesc kActionSourceM0Params[] = {{"receiver", klass(BuiltinClass::ActionNotificationReceiver)}};
const ParamDesc kActionSourceM1Params[] = {{"receiver", klass(BuiltinClass::ActionNotificationReceiver)}};
// The source half of the action pair: receivers are added and removed here, and PerformAction in
// the next table is how they are told. PushButton and the internal Sys$ action classes implement
// it. Neither method returns a result, so adding a receiver twice or removing an unknown one
// cannot be reported to the caller.
const MethodDesc kActionSourceMethods[] = {
    {"addActionNotificationReceiver", kActionSourceM0Params, 1, kNoType, acc_none()},
    {"removeActionNotificationReceiver", kActionSourceM1Params, 1, kNoType, acc_none()},
};
// PerformAction has no parameter, so a receiver is not told which source called it.
// MoviePlayerAction and DatabaseQuery implement it; for DatabaseQuery the action is to run the
// query.
const MethodDesc kActionNotificationReceiverMethods[] = {
    {"PerformAction", nullptr, 0, kNoType, acc_none()},
};
// Asks whether there is a value at present. It stands apart from StringProvider, whose getString
// has no way in its signature to say that nothing is available; listColumnValueProvider and
// PopupMenu offer both.
const MethodDesc kDataAvailableProviderMethods[] = {
    {"dataAvailable", nullptr, 0, intrinsic(Intrinsic::Boolean), acc_none()},
};
// The receiver type is DataNotificationReceiver, not the action receiver. The three notifier
// interfaces of the catalogue look alike, and the parameter type is what keeps their receivers
// from being mixed.
const ParamDesc kDataNotifierM0Params[] = {{"receiver", klass(BuiltinClass::DataNotificationReceiver)}};
const ParamDesc kDataNotifierM1Params[] = {{"receiver", klass(BuiltinClass::DataNotificationReceiver)}};
// The registering half for data changes, matched by dataChanged in the receiver interface below.
// The long method names contain the kind of receiver, so a class such as listColumnValueProvider
// can offer this interface beside others without two methods sharing a name.
const MethodDesc kDataNotifierMethods[] = {
    {"addDataNotificationReceiver", kDataNotifierM0Params, 1, kNoType, acc_none()},
    {"removeDataNotificationReceiver", kDataNotifierM1Params, 1, kNoType, acc_none()},
};
// dataChanged says that something changed but not what, so a receiver has to ask the provider
// again, for instance with getString or getBoolean.
const MethodDesc kDataNotificationReceiverMethods[] = {
    {"dataChanged", nullptr, 0, kNoType, acc_none()},
};
// Selection receivers are a third kind beside the action and data receivers, with two methods to
// call instead of one.
const ParamDesc kListSelectionNotifierM0Params[] = {{"receiver", klass(BuiltinClass::ListSelectionNotificationReceiver)}};
const ParamDesc kListSelectionNotifierM1Params[] = {{"receiver", klass(BuiltinClass::ListSelectionNotificationReceiver)}};
// Listbox is the class in this catalogue that implements this interface, through the entries
// listAddLSNR and listRemoveLSNR. Its receivers include listSelectionProvider and
// listColumnValueProvider.
const MethodDesc kListSelectionNotifierMethods[] = {
    {"addListSelectionNotificationReceiver", kListSelectionNotifierM0Params, 1, kNoType, acc_none()},
    {"removeListSelectionNotificationReceiver", kListSelectionNotifierM1Params, 1, kNoType, acc_none()},
};
// Two calls without arguments, one named for the time before a change and one for after it. A
// receiver that depends on the old selection needs the first, since the second comes when the list
// already shows the new one.
const MethodDesc kListSelectionNotificationReceiverMethods[] = {
    {"selectionChanging", nullptr, 0, kNoType, acc_none()},
    {"selectionChanged", nullptr, 0, kNoType, acc_none()},
};
// Both ends are typed as the general Object class, so the signature does not say which interfaces
// the source and the target need. The order is source first; the types cannot reveal a swapped
// pair.
const ParamDesc kBindingInterfaceM0Params[] = {{"source", klass(BuiltinClass::Object)}, {"dest", klass(BuiltinClass::Object)}};
// The common interface of the four binder classes: enablingBinder, actionBinder, stringBinder and
// listBinder. A caller can connect two objects through bind without knowing which binder it holds.
const MethodDesc kBindingInterfaceMethods[] = {
    {"bind", kBindingInterfaceM0Params, 2, kNoType, acc_none()},
};
// The part is chosen by a String, so an object can offer several parts under different names
// without further methods.
const ParamDesc kBindingPartInterfaceM0Params[] = {{"Str", intrinsic(Intrinsic::String)}};
// The result is a plain Object, which the caller has to examine for the interfaces it needs.
// CheckBox, RadioButton, Listbox, PopupMenu and MoviePlayer implement the method, each with an
// entry of its own.
const MethodDesc kBindingPartInterfaceMethods[] = {
    {"getBoundPart", kBindingPartInterfaceM0Params, 1, klass(BuiltinClass::Object), acc_none()},
};
// The Integer is the row to fetch. Its short name v says nothing of the range; GetCount in the
// same interface gives the number of rows.
const ParamDesc kListDataProviderM1Params[] = {{"v", intrinsic(Intrinsic::Integer)}};
// The pull side of a list: GetCount for the size, then GetRow for one row as a TupleInterface.
// Because a row is an interface too, a list can show records of different classes.
// ScrollableCursor and DatabaseQuery implement the pair.
const MethodDesc kListDataProviderMethods[] = {
    {"GetCount", nullptr, 0, intrinsic(Intrinsic::Integer), acc_none()},
    {"GetRow", kListDataProviderM1Params, 1, klass(BuiltinClass::TupleInterface), acc_none()},
};
// The receiver here has three methods for list changes. It is a different interface from
// DataNotificationReceiver, although the names are close.
const ParamDesc kListDataNotifierM0Params[] = {{"receiver", klass(BuiltinClass::ListDataNotificationReceiver)}};
const ParamDesc kListDataNotifierM1Params[] = {{"receiver", klass(BuiltinClass::ListDataNotificationReceiver)}};
// DatabaseQuery implements this registering half. ScrollableCursor lists ListDataProvider without
// it, so it offers rows but no means to announce later changes.
const MethodDesc kListDataNotifierMethods[] = {
    {"addListDataNotificationReceiver", kListDataNotifierM0Params, 1, kNoType, acc_none()},
    {"removeListDataNotificationReceiver", kListDataNotifierM1Params, 1, kNoType, acc_none()},
};
// The argument of an inserted-row message is one Integer, so several inserted rows mean several
// calls.
const ParamDesc kListDataNotificationReceiverM0Params[] = {{"v", intrinsic(Intrinsic::Integer)}};
const ParamDesc kListDataNotificationReceiverM1Params[] = {{"v", intrinsic(Intrinsic::Integer)}};
// Two messages describe a single row and listDataReload, without an argument, covers a change that
// is not described row by row. Listbox implements the three methods with internal routines, so
// that a bound list can follow its provider.
const MethodDesc kListDataNotificationReceiverMethods[] = {
    {"listDataInsertedRow", kListDataNotificationReceiverM0Params, 1, kNoType, acc_none()},
    {"listDataRemovedRow", kListDataNotificationReceiverM1Params, 1, kNoType, acc_none()},
    {"listDataReload", nullptr, 0, kNoType, acc_none()},
};
// The column is given by number, an Integer, since an interface shared by different record classes
// has no common column names.
const ParamDesc kTupleInterfaceM1Params[] = {{"v", intrinsic(Intrinsic::Integer)}};
// FieldCount bounds the numbers that getIndString takes. Values are delivered as Strings whatever
// they were in the source, so a list can show them without a conversion of its own. DatabaseRecord
// implements both methods.
const MethodDesc kTupleInterfaceMethods[] = {
    {"FieldCount", nullptr, 0, intrinsic(Intrinsic::Integer), acc_none()},
    {"getIndString", kTupleInterfaceM1Params, 1, intrinsic(Intrinsic::String), acc_none()},
};
// The binder classes repeat the parameter table of bind instead of sharing that of
// bindingInterface. The types still agree, because both refer to the one Object class record.
const ParamDesc kEnablingBinderM0Params[] = {{"source", klass(BuiltinClass::Object)}, {"dest", klass(BuiltinClass::Object)}};
// bind sets up the connection and the second method is called when the source changes afterwards.
// Both are internal routines, which have to be bound before a binder can be used.
const MethodDesc kEnablingBinderMethods[] = {
    {"bind", kEnablingBinderM0Params, 2, kNoType, acc_internal()},
    {"DataChanged", nullptr, 0, kNoType, acc_internal()},
};
// Two roles in one class: as a BindingInterface it is told what to connect, and as a
// DataNotificationReceiver it can be registered with a DataNotifier and hear of its changes.
const BuiltinClass kEnablingBinderImpl[] = {BuiltinClass::DataNotificationReceiver, BuiltinClass::BindingInterface};
// Source and dest have the same type as in the interface. Their order matters, because an action
// runs from the source to the target.
const ParamDesc kActionBinderM0Params[] = {{"source", klass(BuiltinClass::Object)}, {"dest", klass(BuiltinClass::Object)}};
// This binder has bind alone. It needs no method for later changes, since an ActionSource can call
// the PerformAction method of an ActionNotificationReceiver directly once the two are connected.
const MethodDesc kActionBinderMethods[] = {
    {"bind", kActionBinderM0Params, 2, kNoType, acc_internal()},
};
// BindingInterface is the sole interface, in contrast to enablingBinder and stringBinder, which
// also receive data changes.
const BuiltinClass kActionBinderImpl[] = {BuiltinClass::BindingInterface};
// The ends are plain Objects here too, although a string binding needs something to get text from
// and something to set it on. Such a demand cannot be read from this signature.
const ParamDesc kStringBinderM0Params[] = {{"source", klass(BuiltinClass::Object)}, {"dest", klass(BuiltinClass::Object)}};
// The same two methods as enablingBinder, but internal routines belong to a class's own rows, so
// the two classes need a routine each.
const MethodDesc kStringBinderMethods[] = {
    {"bind", kStringBinderM0Params, 2, kNoType, acc_internal()},
    {"DataChanged", nullptr, 0, kNoType, acc_internal()},
};
// Lists the same two interfaces as enablingBinder in the opposite order. Both tables name their
// interfaces by id, so look for an interface by its id and not by its place in the list.
const BuiltinClass kStringBinderImpl[] = {BuiltinClass::BindingInterface, BuiltinClass::DataNotificationReceiver};
// For a list the source is the object with the rows and dest the one that shows them, which
// corresponds to ListDataProvider and ListInterface.
const ParamDesc kListBinderM0Params[] = {{"source", klass(BuiltinClass::Object)}, {"dest", klass(BuiltinClass::Object)}};
// After bind the rows flow through the list interfaces themselves, so listBinder has no method for
// later changes. Compare ListInterface, whose BindList takes the provider directly.
const MethodDesc kListBinderMethods[] = {
    {"bind", kListBinderM0Params, 2, kNoType, acc_internal()},
};
// As for actionBinder, being told what to connect is the only role this class has.
const BuiltinClass kListBinderImpl[] = {BuiltinClass::BindingInterface};
// Transparent is the one writable property, and it is an Integer and not a Boolean, so it can hold
// more than two settings. Graphics and RGBSurface give objects for drawing and for direct access,
// while the size cannot be changed after the picture exists. Every row goes through an entry; no
// field position is used, although the class has a layout of its own.
const PropertyDesc kPictureProps[] = {
    {"Width", intrinsic(Intrinsic::Integer), acc_entry("pictureWidthGetter"), acc_none(), 0, 0},
    {"Height", intrinsic(Intrinsic::Integer), acc_entry("pictureHeightGetter"), acc_none(), 0, 0},
    {"Graphics", klass(BuiltinClass::Graphics), acc_entry("pictureGraphicsGetter"), acc_none(), 0, 0},
    {"Transparent", intrinsic(Intrinsic::Integer), acc_entry("pictureTransparentGetter"), acc_entry("pictureTransparentSetter"), 0, 0},
    {"RGBSurface", klass(BuiltinClass::RGBSurface), acc_entry("pictureRGBSurfaceGetter"), acc_none(), 0, 0},
    {"ImageCount", intrinsic(Intrinsic::Integer), acc_entry("pictureImageCountGetter"), acc_none(), 0, 0},
};
// Two pairs of sizes, both read-only: MovieWidth and MovieHeight beside the Base values. Each has
// its own entry, so they are separate questions and one cannot stand in for the other.
const PropertyDesc kMovieProps[] = {
    {"MovieWidth", intrinsic(Intrinsic::Integer), acc_entry("movieWidthGetter"), acc_none(), 0, 0},
    {"MovieHeight", intrinsic(Intrinsic::Integer), acc_entry("movieHeightGetter"), acc_none(), 0, 0},
    {"BaseMovieWidth", intrinsic(Intrinsic::Integer), acc_entry("movieBaseWidthGetter"), acc_none(), 0, 0},
    {"BaseMovieHeight", intrinsic(Intrinsic::Integer), acc_entry("movieBaseHeightGetter"), acc_none(), 0, 0},
};
// Left, Top, Width and Height share windowPosGetter and windowPosSetter, chosen by 0 to 3 in the
// fifth column; ctlPosGetter of RectControl uses the same numbering. The four size limits are
// sixteen-bit fields behind an Integer type, read and written directly, so setting one runs no
// window entry and a value must fit in sixteen bits. BalloonHelp is read as a stored string but
// written by a window entry. MouseX, MouseY and ControlCount have no writer.
const PropertyDesc kWindowProps[] = {
    {"Visible", intrinsic(Intrinsic::Boolean), acc_entry("WindowVisibleGetter"), acc_entry("WindowVisibleSetter"), 0, 0},
    {"Left", intrinsic(Intrinsic::Integer), acc_entry("windowPosGetter"), acc_entry("windowPosSetter"), 0, 0},
    {"Top", intrinsic(Intrinsic::Integer), acc_entry("windowPosGetter"), acc_entry("windowPosSetter"), 1, 0},
    {"Width", intrinsic(Intrinsic::Integer), acc_entry("windowPosGetter"), acc_entry("windowPosSetter"), 2, 0},
    {"Height", intrinsic(Intrinsic::Integer), acc_entry("windowPosGetter"), acc_entry("windowPosSetter"), 3, 0},
    {"Placement", intrinsic(Intrinsic::Integer), acc_entry("windowPlacementGetter"), acc_entry("windowPlacementSetter"), 0, 0},
    {"Title", intrinsic(Intrinsic::String), acc_entry("windowTitleGetter"), acc_entry("windowTitleSetter"), 0, 0},
    {"CloseBox", intrinsic(Intrinsic::Boolean), acc_entry("windowCloseBoxGetter"), acc_entry("windowCloseBoxSetter"), 0, 8},
    {"GrowIcon", intrinsic(Intrinsic::Boolean), acc_entry("windowGrowIconGetter"), acc_entry("windowGrowIconSetter"), 0, 8},
    {"ZoomIcon", intrinsic(Intrinsic::Boolean), acc_entry("windowZoomIconGetter"), acc_entry("windowZoomIconSetter"), 0, 8},
    {"Frame", intrinsic(Intrinsic::Integer), acc_entry("windowFrameGetter"), acc_entry("windowFrameSetter"), 0, 8},
    {"Backdrop", klass(BuiltinClass::Picture), acc_entry("windowBackdropGetter"), acc_entry("windowBackdropSetter"), 0, 8},
    {"ZoomIcon", intrinsic(Intrinsic::Boolean), acc_entry("windowZoomIconGetter"), acc_entry("windowZoomIconSetter"), 0, 8},
    {"HasBackColor", intrinsic(Intrinsic::Boolean), acc_entry("windowHasBackColorGetter"), acc_entry("windowHasBackColorSetter"), 0, 8},
    {"BackColor", intrinsic(Intrinsic::Color), acc_entry("windowBackColorGetter"), acc_entry("windowBackColorSetter"), 0, 8},
    {"BalloonHelp", intrinsic(Intrinsic::String), acc_entry("stringGetter"), acc_entry("windowBalloonHelpSetter"), layout::Window::kBalloonHelp, 8},
    {"MinWidth", intrinsic(Intrinsic::Integer), acc_field(16), acc_field(16), layout::Window::kMinWidth, 8},
    {"MinHeight", intrinsic(Intrinsic::Integer), acc_field(16), acc_field(16), layout::Window::kMinHeight, 8},
    {"MaxWidth", intrinsic(Intrinsic::Integer), acc_field(16), acc_field(16), layout::Window::kMaxWidth, 8},
    {"MaxHeight", intrinsic(Intrinsic::Integer), acc_field(16), acc_field(16), layout::Window::kMaxHeight, 8},
    {"MouseCursor", klass(BuiltinClass::MouseCursor), acc_entry("objGetter"), acc_entry("formMouseCursorSetter"), layout::Window::kMouseCursor, 8},
    {"ControlCount", intrinsic(Intrinsic::Integer), acc_entry("windowControlCountGetter"), acc_none(), 0, 8},
    {"FloaterProcess", intrinsic(Intrinsic::String), acc_entry("stringGetter"), acc_entry("stringSetter"), layout::Window::kFloaterProcess, 8},
    {"MouseX", intrinsic(Intrinsic::Integer), acc_entry("windowMouseXGetter"), acc_none(), 0, 0},
    {"MouseY", intrinsic(Intrinsic::Integer), acc_entry("windowMouseYGetter"), acc_none(), 0, 0},
};
// Seven rows carry an event number: 401 for KeyDown, and 501 to 506 for MouseDown, MouseUp,
// MouseMove, MouseEnter, MouseExit and MouseDrag. The numbers do not follow the row order.
// RectControl and Canvas use the same numbers for the same mouse events, so a change here would
// have to be made there as well. CancelClose, KeyDown and MouseDown answer with a Boolean; the
// remaining events return nothing.
EventDesc kWindowEvents[] = {
    {"Open", "", "", 0, 0, nullptr},
    {"Close", "", "", 0, 0, nullptr},
    {"CancelClose", "", "Boolean", 0, 8, nullptr},
    {"KeyDown", "Key As String", "Boolean", 401, 0, nullptr},
    {"MouseMove", "X As Integer, Y As Integer", "", 503, 0, nullptr},
    {"MouseEnter", "", "", 504, 0, nullptr},
    {"MouseExit", "", "", 505, 0, nullptr},
    {"Paint", "g As Graphics", "", 0, 0, nullptr},
    {"MouseDown", "X As Integer, Y As Integer", "Boolean", 501, 0, nullptr},
    {"MouseDrag", "X As Integer, Y As Integer", "", 506, 0, nullptr},
    {"MouseUp", "X As Integer, Y As Integer", "", 502, 0, nullptr},
    {"EnableMenuItems", "", "", 0, 8, nullptr},
    {"Resized", "", "", 0, 8, nullptr},
    {"Moved", "", "", 0, 8, nullptr},
    {"DropObject", "obj As DragItem", "", 0, 8, nullptr},
    {"Activate", "", "", 0, 8, nullptr},
    {"Deactivate", "", "", 0, 8, nullptr},
};
// These properties reach every control class through the super class. Name, Index and
// TabPanelIndex are stored directly, with flags 128, 128 and 64. The two help texts and
// MouseCursor are read with shared getters but written through control entries, so a plain store
// would miss what those entries do. Window and the mouse position have no writer. Position and
// size are absent here and begin with RectControl.
const PropertyDesc kControlProps[] = {
    {"Name", intrinsic(Intrinsic::String), acc_entry("stringGetter"), acc_entry("stringSetter"), layout::Control::kName, 128},
    {"Index", intrinsic(Intrinsic::Integer), acc_field(32), acc_field(32), layout::Control::kIndex, 128},
    {"BalloonHelp", intrinsic(Intrinsic::String), acc_entry("stringGetter"), acc_entry("controlBalloonHelpSetter"), layout::Control::kBalloonHelp, 0},
    {"DisabledBalloonHelp", intrinsic(Intrinsic::String), acc_entry("stringGetter"), acc_entry("controlDisabledBalloonHelpSetter"), layout::Control::kDisabledBalloonHelp, 0},
    {"TabPanelIndex", intrinsic(Intrinsic::Integer), acc_field(32), acc_field(32), layout::Control::kTabPanelIndex, 64},
    {"MouseCursor", klass(BuiltinClass::MouseCursor), acc_entry("objGetter"), acc_entry("controlMouseCursorSetter"), layout::Control::kMouseCursor, 0},
    {"MouseX", intrinsic(Intrinsic::Integer), acc_entry("controlMouseXGetter"), acc_none(), 0, 0},
    {"MouseY", intrinsic(Intrinsic::Integer), acc_entry("controlMouseYGetter"), acc_none(), 0, 0},
    {"Window", klass(BuiltinClass::Window), acc_entry("controlWindowGetter"), acc_none(), 0, 0},
};
// CreatePane is the row that the hook tables of the control classes name, so its spelling must not
// change without them. It has no parameters and no result, like Open and Close. The event number
// is 0 in these rows and the flags are 8. DropObject names its parameter type as text, DragItem,
// while the class entry for drag items has an empty name.
EventDesc kControlEvents[] = {
    {"CreatePane", "", "", 0, 8, nullptr},
    {"Open", "", "", 0, 8, nullptr},
    {"Close", "", "", 0, 8, nullptr},
    {"DropObject", "obj As DragItem", "", 0, 8, nullptr},
};
// ctlPosGetter and ctlPosSetter serve four properties with the numbers 0 Left, 1 Top, 2 Width and
// 3 Height. The four Lock properties have separate entries instead, so nothing in their rows
// selects a side. The pair for Visible is spelled controlVisibleGetter and ControlVisibleSetter,
// with a different first letter; entries are bound by name, so both spellings must stay as they
// are.
const PropertyDesc kRectControlProps[] = {
    {"Visible", intrinsic(Intrinsic::Boolean), acc_entry("controlVisibleGetter"), acc_entry("ControlVisibleSetter"), 0, 0},
    {"Left", intrinsic(Intrinsic::Integer), acc_entry("ctlPosGetter"), acc_entry("ctlPosSetter"), 0, 0},
    {"Top", intrinsic(Intrinsic::Integer), acc_entry("ctlPosGetter"), acc_entry("ctlPosSetter"), 1, 0},
    {"Width", intrinsic(Intrinsic::Integer), acc_entry("ctlPosGetter"), acc_entry("ctlPosSetter"), 2, 0},
    {"Height", intrinsic(Intrinsic::Integer), acc_entry("ctlPosGetter"), acc_entry("ctlPosSetter"), 3, 0},
    {"Enabled", intrinsic(Intrinsic::Boolean), acc_entry("controlEnabledGetter"), acc_entry("controlEnabledSetter"), 0, 0},
    {"LockLeft", intrinsic(Intrinsic::Boolean), acc_entry("controlLockLeftGetter"), acc_entry("controlLockLeftSetter"), 0, 0},
    {"LockTop", intrinsic(Intrinsic::Boolean), acc_entry("controlLockTopGetter"), acc_entry("controlLockTopSetter"), 0, 0},
    {"LockRight", intrinsic(Intrinsic::Boolean), acc_entry("controlLockRightGetter"), acc_entry("controlLockRightSetter"), 0, 0},
    {"LockBottom", intrinsic(Intrinsic::Boolean), acc_entry("controlLockBottomGetter"), acc_entry("controlLockBottomSetter"), 0, 0},
};
// The three events that concern the mouse moving over a control, numbered 503 to 505 as in Window.
// Pressing, dragging and releasing are not here: Canvas adds those for itself, which is why a
// PushButton has no MouseDown row of its own or from a super class.
EventDesc kRectControlEvents[] = {
    {"MouseMove", "X As Integer, Y As Integer", "", 503, 0, nullptr},
    {"MouseEnter", "", "", 504, 0, nullptr},
    {"MouseExit", "", "", 505, 0, nullptr},
};
// Caption is bound to entries named after Title, so the property name will not find them. There
// are no field positions: the values go through button entries in both directions, and a change to
// Bold or TextSize can take effect on screen at once. Default and Cancel are ordinary writable
// Booleans with an entry pair each.
const PropertyDesc kPushButtonProps[] = {
    {"Caption", intrinsic(Intrinsic::String), acc_entry("pushButtonTitleGetter"), acc_entry("pushButtonTitleSetter"), 0, 0},
    {"Default", intrinsic(Intrinsic::Boolean), acc_entry("pushButtonDefaultGetter"), acc_entry("pushButtonDefaultSetter"), 0, 0},
    {"Cancel", intrinsic(Intrinsic::Boolean), acc_entry("pushButtonCancelGetter"), acc_entry("pushButtonCancelSetter"), 0, 0},
    {"TextFont", intrinsic(Intrinsic::String), acc_entry("pushButtonTextFontGetter"), acc_entry("pushButtonTextFontSetter"), 0, 0},
    {"TextSize", intrinsic(Intrinsic::Integer), acc_entry("pushButtonTextSizeGetter"), acc_entry("pushButtonTextSizeSetter"), 0, 0},
    {"Bold", intrinsic(Intrinsic::Boolean), acc_entry("pushButtonBoldGetter"), acc_entry("pushButtonBoldSetter"), 0, 0},
    {"Italic", intrinsic(Intrinsic::Boolean), acc_entry("pushButtonItalicGetter"), acc_entry("pushButtonItalicSetter"), 0, 0},
    {"Underline", intrinsic(Intrinsic::Boolean), acc_entry("pushButtonUnderlineGetter"), acc_entry("pushButtonUnderlineSetter"), 0, 0},
};
// The parameter types equal those of actionSource, as they must for a class that lists this
// interface: both refer to the ActionNotificationReceiver record.
const ParamDesc kPushButtonM0Params[] = {{"receiver", klass(BuiltinClass::ActionNotificationReceiver)}};
const ParamDesc kPushButtonM1Params[] = {{"receiver", klass(BuiltinClass::ActionNotificationReceiver)}};
// These are the two methods of actionSource, supplied by internal routines. The button therefore
// serves as an action source itself, whereas check boxes, radio buttons and list boxes have a
// separate Sys$ class for that role.
const MethodDesc kPushButtonMethods[] = {
    {"addActionNotificationReceiver", kPushButtonM0Params, 1, kNoType, acc_internal()},
    {"removeActionNotificationReceiver", kPushButtonM1Params, 1, kNoType, acc_internal()},
};
// Action carries the number 1001, which CheckBox and RadioButton use for their Action too, Listbox
// for DoubleClick and PopupMenu for Change. The number alone does not name the event; the class is
// needed as well.
EventDesc kPushButtonEvents[] = {
    {"Action", "", "", 1001, 0, nullptr},
};
// The interface list has to agree with the method table: actionSource declares an add and a remove
// method, and those are the two rows above.
const BuiltinClass kPushButtonImpl[] = {BuiltinClass::ActionSource};
// CreatePane is not among PushButton's own events. It is declared by Control and reached through
// RectControl, so the hook attaches a built-in handler to an inherited event. The handler kind is
// the same for all classes with a CreatePane hook.
const HookDesc kPushButtonHooks[] = {{"CreatePane", HookKind::CreatePane}};
// Value and State are two names for one thing: both use checkBoxValueGetter and
// checkBoxValueSetter and both are Booleans, so writing either is seen in the other. A third state
// could not pass through State, as its type has two values. The rest follows PushButton, with the
// entry names of this class.
const PropertyDesc kCheckBoxProps[] = {
    {"Caption", intrinsic(Intrinsic::String), acc_entry("checkBoxTitleGetter"), acc_entry("checkBoxTitleSetter"), 0, 0},
    {"Value", intrinsic(Intrinsic::Boolean), acc_entry("checkBoxValueGetter"), acc_entry("checkBoxValueSetter"), 0, 0},
    {"State", intrinsic(Intrinsic::Boolean), acc_entry("checkBoxValueGetter"), acc_entry("checkBoxValueSetter"), 0, 0},
    {"TextFont", intrinsic(Intrinsic::String), acc_entry("checkBoxTextFontGetter"), acc_entry("checkBoxTextFontSetter"), 0, 0},
    {"TextSize", intrinsic(Intrinsic::Integer), acc_entry("checkBoxTextSizeGetter"), acc_entry("checkBoxTextSizeSetter"), 0, 0},
    {"Bold", intrinsic(Intrinsic::Boolean), acc_entry("checkBoxBoldGetter"), acc_entry("checkBoxBoldSetter"), 0, 0},
    {"Italic", intrinsic(Intrinsic::Boolean), acc_entry("checkBoxItalicGetter"), acc_entry("checkBoxItalicSetter"), 0, 0},
    {"Underline", intrinsic(Intrinsic::Boolean), acc_entry("checkBoxUnderlineGetter"), acc_entry("checkBoxUnderlineSetter"), 0, 0},
};
// The parameter of setBoolean has the same type as in BooleanProvider. Row 0, getBoolean, takes
// nothing, so the numbering begins with M1.
const ParamDesc kCheckBoxM1Params[] = {{"value", intrinsic(Intrinsic::Boolean)}};
// The receivers are of the data kind, in contrast to PushButton, whose receivers are of the action
// kind: a check box reports a changed value, and a button a click.
const ParamDesc kCheckBoxM2Params[] = {{"receiver", klass(BuiltinClass::DataNotificationReceiver)}};
const ParamDesc kCheckBoxM3Params[] = {{"receiver", klass(BuiltinClass::DataNotificationReceiver)}};
// The String names the part wanted. Since the result is a plain Object, the possible names are
// known to checkBoxGetBoundPart and not to this table.
const ParamDesc kCheckBoxM4Params[] = {{"Str", intrinsic(Intrinsic::String)}};
// The five methods cover three interfaces in turn: rows 0 and 1 BooleanProvider, rows 2 and 3
// dataNotifier, row 4 bindingPartInterface. They have named entries here, while the same notifier
// methods in PopupMenu are internal routines. getBoolean and setBoolean have entries separate from
// those of the Value property.
const MethodDesc kCheckBoxMethods[] = {
    {"getBoolean", nullptr, 0, intrinsic(Intrinsic::Boolean), acc_entry("checkBoxGetBoolean")},
    {"setBoolean", kCheckBoxM1Params, 1, kNoType, acc_entry("checkBoxSetBoolean")},
    {"addDataNotificationReceiver", kCheckBoxM2Params, 1, kNoType, acc_entry("checkBoxAddDataNotificationReceiver")},
    {"removeDataNotificationReceiver", kCheckBoxM3Params, 1, kNoType, acc_entry("checkBoxRemoveDataNotificationReceiver")},
    {"getBoundPart", kCheckBoxM4Params, 1, klass(BuiltinClass::Object), acc_entry("checkBoxGetBoundPart")},
};
// Action has no parameter and does not pass the new value, so a handler reads Value to learn the
// state after the click.
EventDesc kCheckBoxEvents[] = {
    {"Action", "", "", 1001, 0, nullptr},
};
// Action sources are missing from this list on purpose of the design shown here: the internal
// class Sys$CheckBoxAction lists ActionSource instead, and getBoundPart is the method by which a
// caller can ask for a part.
const BuiltinClass kCheckBoxImpl[] = {BuiltinClass::BooleanProvider, BuiltinClass::DataNotifier, BuiltinClass::BindingPartInterface};
// As for PushButton, the event comes from Control through RectControl. A class of this branch that
// omitted the row would have no built-in handler of its own for CreatePane.
const HookDesc kCheckBoxHooks[] = {{"CreatePane", HookKind::CreatePane}};
// The same receiver type as in actionSource, so an object that can listen to a PushButton can
// listen to this class as well.
const ParamDesc kSysCheckBoxActionM0Params[] = {{"receiver", klass(BuiltinClass::ActionNotificationReceiver)}};
const ParamDesc kSysCheckBoxActionM1Params[] = {{"receiver", klass(BuiltinClass::ActionNotificationReceiver)}};
// Both routines are internal. The class has neither properties nor events in the catalogue;
// registering receivers is its whole described interface.
const MethodDesc kSysCheckBoxActionMethods[] = {
    {"addActionNotificationReceiver", kSysCheckBoxActionM0Params, 1, kNoType, acc_internal()},
    {"removeActionNotificationReceiver", kSysCheckBoxActionM1Params, 1, kNoType, acc_internal()},
};
// This makes the class usable wherever an ActionSource is expected, which CheckBox itself does not
// claim to be.
const BuiltinClass kSysCheckBoxActionImpl[] = {BuiltinClass::ActionSource};
// Caption, Value and the text style each have an entry pair named after radio. There is no State
// beside Value, as there is for CheckBox. Value is written through radioValueSetter, so setting it
// by program takes the same route for each button.
const PropertyDesc kRadioButtonProps[] = {
    {"Caption", intrinsic(Intrinsic::String), acc_entry("radioTitleGetter"), acc_entry("radioTitleSetter"), 0, 0},
    {"Value", intrinsic(Intrinsic::Boolean), acc_entry("radioValueGetter"), acc_entry("radioValueSetter"), 0, 0},
    {"TextFont", intrinsic(Intrinsic::String), acc_entry("radioTextFontGetter"), acc_entry("radioTextFontSetter"), 0, 0},
    {"TextSize", intrinsic(Intrinsic::Integer), acc_entry("radioTextSizeGetter"), acc_entry("radioTextSizeSetter"), 0, 0},
    {"Bold", intrinsic(Intrinsic::Boolean), acc_entry("radioBoldGetter"), acc_entry("radioBoldSetter"), 0, 0},
    {"Italic", intrinsic(Intrinsic::Boolean), acc_entry("radioItalicGetter"), acc_entry("radioItalicSetter"), 0, 0},
    {"Underline", intrinsic(Intrinsic::Boolean), acc_entry("radioUnderlineGetter"), acc_entry("radioUnderlineSetter"), 0, 0},
};
// The name of the part is a String here as in the other four classes with getBoundPart, as the
// shared interface requires.
const ParamDesc kRadioButtonM0Params[] = {{"Str", intrinsic(Intrinsic::String)}};
// RadioButton offers no getBoolean or data notification, unlike CheckBox. Its one method hands out
// a part, so a binding to a radio button starts from the object that radioGetBoundPart returns.
const MethodDesc kRadioButtonMethods[] = {
    {"getBoundPart", kRadioButtonM0Params, 1, klass(BuiltinClass::Object), acc_entry("radioGetBoundPart")},
};
// The number and the empty signature equal those of CheckBox and PushButton, so the three kinds of
// button differ in their class and not in their event row.
EventDesc kRadioButtonEvents[] = {
    {"Action", "", "", 1001, 0, nullptr},
};
// One interface with one method, getBoundPart, supplied by the single row above.
const BuiltinClass kRadioButtonImpl[] = {BuiltinClass::BindingPartInterface};
// The handler is named by kind and not by routine, so the table stays the same for buttons, fields
// and shapes, and the choice of routine is left to the code that binds the kind.
const HookDesc kRadioButtonHooks[] = {{"CreatePane", HookKind::CreatePane}};
// The table repeats that of Sys$CheckBoxAction. The classes stay separate because each has its own
// id, layout size and routines to bind.
const ParamDesc kSysRadioButtonActionM0Params[] = {{"receiver", klass(BuiltinClass::ActionNotificationReceiver)}};
const ParamDesc kSysRadioButtonActionM1Params[] = {{"receiver", klass(BuiltinClass::ActionNotificationReceiver)}};
// Two internal routines, one to add and one to remove a receiver. Neither returns a result, as in
// the interface.
const MethodDesc kSysRadioButtonActionMethods[] = {
    {"addActionNotificationReceiver", kSysRadioButtonActionM0Params, 1, kNoType, acc_internal()},
    {"removeActionNotificationReceiver", kSysRadioButtonActionM1Params, 1, kNoType, acc_internal()},
};
// The class stands to RadioButton as Sys$CheckBoxAction stands to CheckBox: the control lists no
// ActionSource, and this class does.
const BuiltinClass kSysRadioButtonActionImpl[] = {BuiltinClass::ActionSource};
// Listeners of this class are told of data changes, although what it follows is a selection in a
// list.
const ParamDesc kListSelectionProviderM0Params[] = {{"receiver", klass(BuiltinClass::DataNotificationReceiver)}};
const ParamDesc kListSelectionProviderM1Params[] = {{"receiver", klass(BuiltinClass::DataNotificationReceiver)}};
// The number M3 skips M2, because row 2, getBoolean, has no parameters and so no table.
const ParamDesc kListSelectionProviderM3Params[] = {{"value", intrinsic(Intrinsic::Boolean)}};
// The class stands between two kinds of message. It receives selectionChanging and
// selectionChanged from a list, and it offers a Boolean with data notification to others, which a
// check box or an enabling binder understands. The six rows are two for each of its three
// interfaces, and their routines are internal.
const MethodDesc kListSelectionProviderMethods[] = {
    {"addDataNotificationReceiver", kListSelectionProviderM0Params, 1, kNoType, acc_internal()},
    {"removeDataNotificationReceiver", kListSelectionProviderM1Params, 1, kNoType, acc_internal()},
    {"getBoolean", nullptr, 0, intrinsic(Intrinsic::Boolean), acc_internal()},
    {"setBoolean", kListSelectionProviderM3Params, 1, kNoType, acc_internal()},
    {"selectionChanging", nullptr, 0, kNoType, acc_internal()},
    {"selectionChanged", nullptr, 0, kNoType, acc_internal()},
};
// BooleanProvider covers rows 2 and 3, DataNotifier rows 0 and 1, and
// ListSelectionNotificationReceiver rows 4 and 5. The order of the interfaces therefore differs
// from the order of the methods.
const BuiltinClass kListSelectionProviderImpl[] = {BuiltinClass::BooleanProvider, BuiltinClass::DataNotifier, BuiltinClass::ListSelectionNotificationReceiver};
// Rows with flags 128 are stored fields with shared access on both sides: Hierarchical,
// SelectionType, InitialValue, HasHeading and UseFocusRing. EnableDrag is mixed, being read
// straight from its eight-bit field but written by listEnableDragSetter, so code that sets the
// field directly would bypass that entry. ListCount, LastIndex and SelCount are read-only, as they
// follow from the rows. ListIndex is bound to entries named after the selection.
const PropertyDesc kListboxProps[] = {
    {"TextFont", intrinsic(Intrinsic::String), acc_entry("listTextFontGetter"), acc_entry("listTextFontSetter"), 0, 0},
    {"TextSize", intrinsic(Intrinsic::Integer), acc_entry("listTextSizeGetter"), acc_entry("listTextSizeSetter"), 0, 0},
    {"Bold", intrinsic(Intrinsic::Boolean), acc_entry("listBoldGetter"), acc_entry("listBoldSetter"), 0, 0},
    {"Italic", intrinsic(Intrinsic::Boolean), acc_entry("listItalicGetter"), acc_entry("listItalicSetter"), 0, 0},
    {"Underline", intrinsic(Intrinsic::Boolean), acc_entry("listUnderlineGetter"), acc_entry("listUnderlineSetter"), 0, 0},
    {"ListCount", intrinsic(Intrinsic::Integer), acc_entry("listCountGetter"), acc_none(), 0, 0},
    {"ListIndex", intrinsic(Intrinsic::Integer), acc_entry("listSelectionGetter"), acc_entry("listSelectionSetter"), 0, 0},
    {"Text", intrinsic(Intrinsic::String), acc_entry("listTextGetter"), acc_entry("listTextSetter"), 0, 0},
    {"ColumnCount", intrinsic(Intrinsic::Integer), acc_entry("listColumnCountGetter"), acc_entry("listColumnCountSetter"), 0, 0},
    {"ColumnWidths", intrinsic(Intrinsic::String), acc_entry("listColumnWidthsGetter"), acc_entry("listColumnWidthsSetter"), 0, 0},
    {"Hierarchical", intrinsic(Intrinsic::Boolean), acc_field(8), acc_field(8), layout::Listbox::kHierarchical, 128},
    {"LastIndex", intrinsic(Intrinsic::Integer), acc_entry("listLastIndexGetter"), acc_none(), 0, 0},
    {"EnableDrag", intrinsic(Intrinsic::Boolean), acc_field(8), acc_entry("listEnableDragSetter"), layout::Listbox::kEnableDrag, 0},
    {"SelectionType", intrinsic(Intrinsic::Integer), acc_field(32), acc_field(32), layout::Listbox::kSelectionType, 128},
    {"SelCount", intrinsic(Intrinsic::Integer), acc_entry("listSelCountGetter"), acc_none(), 0, 0},
    {"InitialValue", intrinsic(Intrinsic::String), acc_entry("stringGetter"), acc_entry("stringSetter"), layout::Listbox::kInitialValue, 128},
    {"HasHeading", intrinsic(Intrinsic::Boolean), acc_field(8), acc_field(8), layout::Listbox::kHasHeading, 128},
    {"UseFocusRing", intrinsic(Intrinsic::Boolean), acc_field(8), acc_field(8), layout::Listbox::kUseFocusRing, 128},
    {"HeadingIndex", intrinsic(Intrinsic::Integer), acc_entry("listHeadingIndexGetter"), acc_entry("listHeadingIndexSetter"), 0, 0},
};
// AddRow and AddFolder have equal arguments, one String for the text. The kind of row follows from
// the entry, RuntimeListAddRow or RuntimeListAddParent.
const ParamDesc kListboxM1Params[] = {{"Text", intrinsic(Intrinsic::String)}};
const ParamDesc kListboxM2Params[] = {{"Text", intrinsic(Intrinsic::String)}};
// The row comes first and the text second. PopupMenu's InsertRow has the same order, so calls for
// the two controls look alike.
const ParamDesc kListboxM3Params[] = {{"row", intrinsic(Intrinsic::Integer)}, {"str", intrinsic(Intrinsic::String)}};
// RemoveRow and List both take a row as Index. The name differs from the row parameter of the cell
// methods, but both are Integers, and arguments are matched by place.
const ParamDesc kListboxM4Params[] = {{"Index", intrinsic(Intrinsic::Integer)}};
const ParamDesc kListboxM5Params[] = {{"Index", intrinsic(Intrinsic::Integer)}};
// Cells are addressed by row and then cell, both Integers. A swapped pair passes the type check,
// so the order has to be kept alike in the six cell methods: Cell, CellBold, CellItalic,
// CellUnderline, CellCheck and CellType.
const ParamDesc kListboxM6Params[] = {{"row", intrinsic(Intrinsic::Integer)}, {"cell", intrinsic(Intrinsic::Integer)}};
const ParamDesc kListboxM7Params[] = {{"row", intrinsic(Intrinsic::Integer)}, {"cell", intrinsic(Intrinsic::Integer)}};
const ParamDesc kListboxM8Params[] = {{"row", intrinsic(Intrinsic::Integer)}, {"cell", intrinsic(Intrinsic::Integer)}};
const ParamDesc kListboxM9Params[] = {{"row", intrinsic(Intrinsic::Integer)}, {"cell", intrinsic(Intrinsic::Integer)}};
// The picture belongs to a row and not to a cell, so one index is enough here, in contrast to the
// text and style of cells.
const ParamDesc kListboxM10Params[] = {{"Index", intrinsic(Intrinsic::Integer)}};
// Selected and Expanded ask about one row by number. With several selected rows, ListIndex cannot
// describe the selection alone, and a program goes through the rows with this method.
const ParamDesc kListboxM11Params[] = {{"v", intrinsic(Intrinsic::Integer)}};
const ParamDesc kListboxM12Params[] = {{"v", intrinsic(Intrinsic::Integer)}};
// Heading takes a column number under the name Index, while the same name means a row in RemoveRow
// and List.
const ParamDesc kListboxM13Params[] = {{"Index", intrinsic(Intrinsic::Integer)}};
// The receiver is of the selection kind. A listSelectionProvider or listColumnValueProvider fits
// here, since both list that interface.
const ParamDesc kListboxM14Params[] = {{"receiver", klass(BuiltinClass::ListSelectionNotificationReceiver)}};
const ParamDesc kListboxM15Params[] = {{"receiver", klass(BuiltinClass::ListSelectionNotificationReceiver)}};
// The type is the interface listDataProvider, as ListInterface demands, so a list can be bound to
// a DatabaseQuery as well as to a ScrollableCursor.
const ParamDesc kListboxM16Params[] = {{"data", klass(BuiltinClass::ListDataProvider)}};
// This and the next table are for messages that come from a provider, not for calls that a program
// makes to change the list.
const ParamDesc kListboxM17Params[] = {{"v", intrinsic(Intrinsic::Integer)}};
const ParamDesc kListboxM18Params[] = {{"v", intrinsic(Intrinsic::Integer)}};
// The number jumps from M18 to M20, because listDataReload in row 19 has no parameters.
const ParamDesc kListboxM20Params[] = {{"row", intrinsic(Intrinsic::Integer)}, {"cell", intrinsic(Intrinsic::Integer)}};
const ParamDesc kListboxM21Params[] = {{"row", intrinsic(Intrinsic::Integer)}, {"cell", intrinsic(Intrinsic::Integer)}};
// ColumnType concerns a whole column, hence one index, whereas CellType in the row before needs
// row and cell.
const ParamDesc kListboxM22Params[] = {{"Index", intrinsic(Intrinsic::Integer)}};
const ParamDesc kListboxM23Params[] = {{"Str", intrinsic(Intrinsic::String)}};
// Rows 0 to 13 and 20 to 22 are the list's own methods; the others serve interfaces. The names
// read as values, such as Cell, Selected or Heading, are bound to getters, so this table describes
// reading them and holds no method for assigning them. The names of the entries follow two
// patterns, RuntimeList for the basic row operations and list for the rest, and RemoveRow and List
// depart from both with RuntimeRemoveRow and RuntimeGetRow. BindList and the three listData
// methods are internal.
const MethodDesc kListboxMethods[] = {
    {"DeleteAllRows", nullptr, 0, kNoType, acc_entry("RuntimeListEmpty")},
    {"AddRow", kListboxM1Params, 1, kNoType, acc_entry("RuntimeListAddRow")},
    {"AddFolder", kListboxM2Params, 1, kNoType, acc_entry("RuntimeListAddParent")},
    {"InsertRow", kListboxM3Params, 2, kNoType, acc_entry("RuntimeListInsertRow")},
    {"RemoveRow", kListboxM4Params, 1, kNoType, acc_entry("RuntimeRemoveRow")},
    {"List", kListboxM5Params, 1, intrinsic(Intrinsic::String), acc_entry("RuntimeGetRow")},
    {"Cell", kListboxM6Params, 2, intrinsic(Intrinsic::String), acc_entry("listGetCell")},
    {"CellBold", kListboxM7Params, 2, intrinsic(Intrinsic::Boolean), acc_entry("listGetCellBold")},
    {"CellItalic", kListboxM8Params, 2, intrinsic(Intrinsic::Boolean), acc_entry("listGetCellItalic")},
    {"CellUnderline", kListboxM9Params, 2, intrinsic(Intrinsic::Boolean), acc_entry("listGetCellUnderline")},
    {"RowPicture", kListboxM10Params, 1, klass(BuiltinClass::Picture), acc_entry("listGetRowPicture")},
    {"Selected", kListboxM11Params, 1, intrinsic(Intrinsic::Boolean), acc_entry("listGetSelected")},
    {"Expanded", kListboxM12Params, 1, intrinsic(Intrinsic::Boolean), acc_entry("listGetExpanded")},
    {"Heading", kListboxM13Params, 1, intrinsic(Intrinsic::String), acc_entry("listGetHeading")},
    {"addListSelectionNotificationReceiver", kListboxM14Params, 1, kNoType, acc_entry("listAddLSNR")},
    {"removeListSelectionNotificationReceiver", kListboxM15Params, 1, kNoType, acc_entry("listRemoveLSNR")},
    {"BindList", kListboxM16Params, 1, kNoType, acc_internal()},
    {"listDataInsertedRow", kListboxM17Params, 1, kNoType, acc_internal()},
    {"listDataRemovedRow", kListboxM18Params, 1, kNoType, acc_internal()},
    {"listDataReload", nullptr, 0, kNoType, acc_internal()},
    {"CellCheck", kListboxM20Params, 2, intrinsic(Intrinsic::Boolean), acc_entry("listCellCheckGetter")},
    {"CellType", kListboxM21Params, 2, intrinsic(Intrinsic::Integer), acc_entry("listCellTypeGetter")},
    {"ColumnType", kListboxM22Params, 1, intrinsic(Intrinsic::Integer), acc_entry("listColumnTypeGetter")},
    {"getBoundPart", kListboxM23Params, 1, klass(BuiltinClass::Object), acc_entry("listGetBoundPart")},
};
// Change has the number 701 and DoubleClick 1001, so the double click shares its number with the
// Action event of the buttons. KeyDown has 401 as in Window and EditField. The other rows have the
// number 0 and nonzero flags: 40 for EnableMenuItems and 8 for the rest. DragRow and SortColumn
// answer with a Boolean. GotFocus and LostFocus have no number here, unlike the same events of
// EditField.
EventDesc kListboxEvents[] = {
    {"Change", "", "", 701, 0, nullptr},
    {"DoubleClick", "", "", 1001, 0, nullptr},
    {"KeyDown", "Key As String", "Boolean", 401, 0, nullptr},
    {"EnableMenuItems", "", "", 0, 40, nullptr},
    {"ExpandRow", "Row As Integer", "", 0, 8, nullptr},
    {"CollapseRow", "Row As Integer", "", 0, 8, nullptr},
    {"DragRow", "drag As DragItem, row As Integer", "Boolean", 0, 8, nullptr},
    {"SortColumn", "column As Integer", "Boolean", 0, 8, nullptr},
    {"CellAction", "Row As Integer, Column As Integer", "", 0, 8, nullptr},
    {"GotFocus", "", "", 0, 8, nullptr},
    {"LostFocus", "", "", 0, 8, nullptr},
};
// The methods that fulfil these are rows 14 and 15 for the selection notifier, 17 to 19 for the
// data receiver, 23 for getBoundPart and 16 for BindList. Removing one of these rows would leave
// its interface without a method.
const BuiltinClass kListboxImpl[] = {BuiltinClass::ListSelectionNotifier, BuiltinClass::ListDataNotificationReceiver, BuiltinClass::BindingPartInterface, BuiltinClass::ListInterface};
// The list uses the same hook kind as the simple controls, so the differences in making its pane
// are not expressed in this table.
const HookDesc kListboxHooks[] = {{"CreatePane", HookKind::CreatePane}};
// An action receiver is a different type from the selection receiver that Listbox itself accepts,
// so the two kinds of registration cannot be confused by type.
const ParamDesc kSysListboxActionM0Params[] = {{"receiver", klass(BuiltinClass::ActionNotificationReceiver)}};
const ParamDesc kSysListboxActionM1Params[] = {{"receiver", klass(BuiltinClass::ActionNotificationReceiver)}};
// Like the two button action classes, this one offers registration through internal routines and
// nothing else.
const MethodDesc kSysListboxActionMethods[] = {
    {"addActionNotificationReceiver", kSysListboxActionM0Params, 1, kNoType, acc_internal()},
    {"removeActionNotificationReceiver", kSysListboxActionM1Params, 1, kNoType, acc_internal()},
};
// A list reports selection changes itself, and this class adds the action role, so that an object
// with PerformAction can be attached to a list box.
const BuiltinClass kSysListboxActionImpl[] = {BuiltinClass::ActionSource};
// The String is the new value for setString. Row 0, getString, has no argument, so the tables
// start with M1.
const ParamDesc kListColumnValueProviderM1Params[] = {{"Str", intrinsic(Intrinsic::String)}};
// The receivers hear of data changes. The class turns the selection messages of a list into these,
// as it is a selection receiver and a data notifier at the same time.
const ParamDesc kListColumnValueProviderM2Params[] = {{"receiver", klass(BuiltinClass::DataNotificationReceiver)}};
const ParamDesc kListColumnValueProviderM3Params[] = {{"receiver", klass(BuiltinClass::DataNotificationReceiver)}};
// Seven internal routines present a value of a list as a readable and writable String. Besides the
// text methods there are two for registering data receivers, two by which the list tells of its
// selection, and dataAvailable, by which a caller can learn whether there is a value at all before
// asking for it.
const MethodDesc kListColumnValueProviderMethods[] = {
    {"getString", nullptr, 0, intrinsic(Intrinsic::String), acc_internal()},
    {"setString", kListColumnValueProviderM1Params, 1, kNoType, acc_internal()},
    {"addDataNotificationReceiver", kListColumnValueProviderM2Params, 1, kNoType, acc_internal()},
    {"removeDataNotificationReceiver", kListColumnValueProviderM3Params, 1, kNoType, acc_internal()},
    {"selectionChanging", nullptr, 0, kNoType, acc_internal()},
    {"selectionChanged", nullptr, 0, kNoType, acc_internal()},
    {"dataAvailable", nullptr, 0, intrinsic(Intrinsic::Boolean), acc_internal()},
};
// Five interfaces share seven rows: StringProvider, StringInterface and DataAvailableProvider have
// one method each, DataNotifier and ListSelectionNotificationReceiver two each.
const BuiltinClass kListColumnValueProviderImpl[] = {BuiltinClass::ListSelectionNotificationReceiver, BuiltinClass::StringProvider, BuiltinClass::StringInterface, BuiltinClass::DataNotifier, BuiltinClass::DataAvailableProvider};
// Three ways of access occur here. Styled, AcceptTabs, LiveUpdate and UseFocusRing are eight-bit
// fields with direct access, so a change runs no edit entry. TextColor and BackColor are read from
// 32-bit fields but written by entries. The remaining rows use an entry on both sides, except
// TextStyleData, which has no writer; styles go back in through the SetTextAndStyle method. Names
// beginning with Sel concern the selected text, and each has a partner pair separate from that of
// the whole field, such as SelBold beside Bold.
const PropertyDesc kEditFieldProps[] = {
    {"Text", intrinsic(Intrinsic::String), acc_entry("editTextGetter"), acc_entry("editTextSetter"), 0, 0},
    {"TextStyleData", intrinsic(Intrinsic::String), acc_entry("editTextStyleDataGetter"), acc_none(), 0, 0},
    {"Border", intrinsic(Intrinsic::Boolean), acc_entry("editBorderGetter"), acc_entry("editBorderSetter"), 0, 128},
    {"MultiLine", intrinsic(Intrinsic::Boolean), acc_entry("editMultiLineGetter"), acc_entry("editMultiLineSetter"), 0, 0},
    {"ReadOnly", intrinsic(Intrinsic::Boolean), acc_entry("editReadOnlyGetter"), acc_entry("editReadOnlySetter"), 0, 0},
    {"Password", intrinsic(Intrinsic::Boolean), acc_entry("editPasswordGetter"), acc_entry("editPasswordSetter"), 0, 0},
    {"Styled", intrinsic(Intrinsic::Boolean), acc_field(8), acc_field(8), layout::EditField::kStyled, 128},
    {"AcceptTabs", intrinsic(Intrinsic::Boolean), acc_field(8), acc_field(8), layout::EditField::kAcceptTabs, 128},
    {"TextColor", intrinsic(Intrinsic::Color), acc_field(32), acc_entry("editTextColorSetter"), layout::EditField::kTextColor, 0},
    {"BackColor", intrinsic(Intrinsic::Color), acc_field(32), acc_entry("editBackColorSetter"), layout::EditField::kBackColor, 0},
    {"ScrollBar", intrinsic(Intrinsic::Boolean), acc_entry("editScrollBarGetter"), acc_entry("editScrollBarSetter"), 0, 0},
    {"TextFont", intrinsic(Intrinsic::String), acc_entry("editTextFontGetter"), acc_entry("editTextFontSetter"), 0, 0},
    {"TextSize", intrinsic(Intrinsic::Integer), acc_entry("editTextSizeGetter"), acc_entry("editTextSizeSetter"), 0, 0},
    {"Bold", intrinsic(Intrinsic::Boolean), acc_entry("editBoldGetter"), acc_entry("editBoldSetter"), 0, 0},
    {"Italic", intrinsic(Intrinsic::Boolean), acc_entry("editItalicGetter"), acc_entry("editItalicSetter"), 0, 0},
    {"Underline", intrinsic(Intrinsic::Boolean), acc_entry("editUnderlineGetter"), acc_entry("editUnderlineSetter"), 0, 0},
    {"SelStart", intrinsic(Intrinsic::Integer), acc_entry("editSelStartGetter"), acc_entry("editSelStartSetter"), 0, 0},
    {"SelLength", intrinsic(Intrinsic::Integer), acc_entry("editSelLengthGetter"), acc_entry("editSelLengthSetter"), 0, 0},
    {"SelText", intrinsic(Intrinsic::String), acc_entry("editSelTextGetter"), acc_entry("editSelTextSetter"), 0, 0},
    {"LimitText", intrinsic(Intrinsic::Integer), acc_entry("editLimitTextGetter"), acc_entry("editLimitTextSetter"), 0, 0},
    {"SelBold", intrinsic(Intrinsic::Boolean), acc_entry("editSelBoldGetter"), acc_entry("editSelBoldSetter"), 0, 0},
    {"SelUnderline", intrinsic(Intrinsic::Boolean), acc_entry("editSelUnderlineGetter"), acc_entry("editSelUnderlineSetter"), 0, 0},
    {"SelItalic", intrinsic(Intrinsic::Boolean), acc_entry("editSelItalicGetter"), acc_entry("editSelItalicSetter"), 0, 0},
    {"SelOutline", intrinsic(Intrinsic::Boolean), acc_entry("editSelOutlineGetter"), acc_entry("editSelOutlineSetter"), 0, 0},
    {"SelShadow", intrinsic(Intrinsic::Boolean), acc_entry("editSelShadowGetter"), acc_entry("editSelShadowSetter"), 0, 0},
    {"SelCondense", intrinsic(Intrinsic::Boolean), acc_entry("editSelCondenseGetter"), acc_entry("editSelCondenseSetter"), 0, 0},
    {"SelExtend", intrinsic(Intrinsic::Boolean), acc_entry("editSelExtendGetter"), acc_entry("editSelExtendSetter"), 0, 0},
    {"SelPlain", intrinsic(Intrinsic::Boolean), acc_entry("editSelPlainGetter"), acc_entry("editSelPlainSetter"), 0, 0},
    {"SelTextFont", intrinsic(Intrinsic::String), acc_entry("editSelTextFontGetter"), acc_entry("editSelTextFontSetter"), 0, 0},
    {"SelTextSize", intrinsic(Intrinsic::Integer), acc_entry("editSelTextSizeGetter"), acc_entry("editSelTextSizeSetter"), 0, 0},
    {"SelTextColor", intrinsic(Intrinsic::Color), acc_entry("editSelTextColorGetter"), acc_entry("editSelTextColorSetter"), 0, 0},
    {"LiveUpdate", intrinsic(Intrinsic::Boolean), acc_field(8), acc_field(8), layout::EditField::kLiveUpdate, 0},
    {"UseFocusRing", intrinsic(Intrinsic::Boolean), acc_field(8), acc_field(8), layout::EditField::kUseFocusRing, 128},
};
// Text and style are both Strings, with the text first. The style has the type that TextStyleData
// gives, so a saved pair can be handed back in one call.
const ParamDesc kEditFieldM7Params[] = {{"text", intrinsic(Intrinsic::String)}, {"style", intrinsic(Intrinsic::String)}};
// Row 8 is the method that StringInterface declares, and its argument type has to stay the String
// description used there.
const ParamDesc kEditFieldM8Params[] = {{"Str", intrinsic(Intrinsic::String)}};
// The parameter g is a Graphics object, and the width limits the text as an Integer. The result is
// the printer class that is registered with an empty name.
const ParamDesc kEditFieldM9Params[] = {{"g", klass(BuiltinClass::Graphics)}, {"width", intrinsic(Intrinsic::Integer)}};
// Seven Toggle methods without arguments come first, which is why the first parameter table is M7.
// Each has an entry of its own and corresponds to a Sel property that can also be set to a
// definite value. SelPlain has no toggle. setString takes part in StringInterface and uses an
// entry separate from the setter of Text. styledTextPrinter is the one internal routine and the
// one method with a result.
const MethodDesc kEditFieldMethods[] = {
    {"ToggleSelectionBold", nullptr, 0, kNoType, acc_entry("editToggleSelectionBold")},
    {"ToggleSelectionUnderline", nullptr, 0, kNoType, acc_entry("editToggleSelectionUnderline")},
    {"ToggleSelectionItalic", nullptr, 0, kNoType, acc_entry("editToggleSelectionItalic")},
    {"ToggleSelectionShadow", nullptr, 0, kNoType, acc_entry("editToggleSelectionShadow")},
    {"ToggleSelectionOutline", nullptr, 0, kNoType, acc_entry("editToggleSelectionOutline")},
    {"ToggleSelectionCondense", nullptr, 0, kNoType, acc_entry("editToggleSelectionCondense")},
    {"ToggleSelectionExtend", nullptr, 0, kNoType, acc_entry("editToggleSelectionExtend")},
    {"SetTextAndStyle", kEditFieldM7Params, 2, kNoType, acc_entry("editSetTextAndStyle")},
    {"setString", kEditFieldM8Params, 1, kNoType, acc_entry("editSetString")},
    {"styledTextPrinter", kEditFieldM9Params, 2, klass(BuiltinClass::UnnamedStyledTextPrinter), acc_internal()},
};
// KeyDown, GotFocus and LostFocus have event numbers, 401, 1004 and 1005, with flags 0. The three
// rows after them have the number 0 and nonzero flags. KeyDown is the one event with an answer, a
// Boolean, as in Window and Listbox.
EventDesc kEditFieldEvents[] = {
    {"KeyDown", "Key As String", "Boolean", 401, 0, nullptr},
    {"GotFocus", "", "", 1004, 0, nullptr},
    {"LostFocus", "", "", 1005, 0, nullptr},
    {"SelChange", "", "", 0, 8, nullptr},
    {"TextChange", "", "", 0, 8, nullptr},
    {"EnableMenuItems", "", "", 0, 40, nullptr},
};
// The field can be set through StringInterface but does not list StringProvider, so code that
// wants to read its text uses the Text property.
const BuiltinClass kEditFieldImpl[] = {BuiltinClass::StringInterface};
// One row is enough because the field's other events are left to the program; a built-in handler
// is needed here for making the pane alone.
const HookDesc kEditFieldHooks[] = {{"CreatePane", HookKind::CreatePane}};
// Line descends from Control and not from RectControl, so it declares Visible again, with the same
// entries, and has end points instead of a position and size. The four coordinates are read from
// 32-bit fields but share linePosSetter, and the layout position tells that entry which one is
// meant. BorderWidth and LineColor go through pane accessors, whose fifth value joins a layout
// field with two further numbers by pane_fields.
const PropertyDesc kLineProps[] = {
    {"Visible", intrinsic(Intrinsic::Boolean), acc_entry("controlVisibleGetter"), acc_entry("ControlVisibleSetter"), 0, 0},
    {"X1", intrinsic(Intrinsic::Integer), acc_field(32), acc_entry("linePosSetter"), layout::Line::kX1, 0},
    {"X2", intrinsic(Intrinsic::Integer), acc_field(32), acc_entry("linePosSetter"), layout::Line::kX2, 0},
    {"Y1", intrinsic(Intrinsic::Integer), acc_field(32), acc_entry("linePosSetter"), layout::Line::kY1, 0},
    {"Y2", intrinsic(Intrinsic::Integer), acc_field(32), acc_entry("linePosSetter"), layout::Line::kY2, 0},
    {"BorderWidth", intrinsic(Intrinsic::Integer), acc_entry("paneShortGetter"), acc_entry("paneShortSetter"), pane_fields(layout::Line::kBorderWidthField, 112, 112), 0},
    {"LineColor", intrinsic(Intrinsic::Color), acc_entry("paneIntGetter"), acc_entry("paneIntSetter"), pane_fields(layout::Line::kLineColorField, 108, 108), 0},
};
// Here CreatePane is inherited from Control directly, one step nearer than for the classes below
// RectControl. The row looks the same, because the event is found by name.
const HookDesc kLineHooks[] = {{"CreatePane", HookKind::CreatePane}};
// Minimum, Value and Maximum share the scroller entries under the numbers 0, 1 and 2. The order is
// that of the scale and not of importance, so Value is 1 and not 0. LineStep and PageStep use the
// integer pane accessors and LiveScroll the Boolean ones, each with its own field and number
// passed through pane_fields. The accessor has to fit the type of the field, as the packed value
// holds no type.
const PropertyDesc kScrollBarProps[] = {
    {"Minimum", intrinsic(Intrinsic::Integer), acc_entry("scrollerPropGetter"), acc_entry("scrollerPropSetter"), 0, 0},
    {"Value", intrinsic(Intrinsic::Integer), acc_entry("scrollerPropGetter"), acc_entry("scrollerPropSetter"), 1, 0},
    {"Maximum", intrinsic(Intrinsic::Integer), acc_entry("scrollerPropGetter"), acc_entry("scrollerPropSetter"), 2, 0},
    {"LineStep", intrinsic(Intrinsic::Integer), acc_entry("paneIntGetter"), acc_entry("paneIntSetter"), pane_fields(layout::ScrollBar::kLineStepField, 116, 116), 0},
    {"PageStep", intrinsic(Intrinsic::Integer), acc_entry("paneIntGetter"), acc_entry("paneIntSetter"), pane_fields(layout::ScrollBar::kPageStepField, 120, 120), 0},
    {"LiveScroll", intrinsic(Intrinsic::Boolean), acc_entry("paneBoolGetter"), acc_entry("paneBoolSetter"), pane_fields(layout::ScrollBar::kLiveScrollField, 124, 124), 128},
};
// The event number is -1, used by this class and Slider. The event has no parameter, so the
// handler reads Value to learn the new place.
EventDesc kScrollBarEvents[] = {
    {"ValueChanged", "", "", -1, 0, nullptr},
};
// ScrollBar needs its own hook table although the content is common, because a class entry takes a
// pointer and a count for the class it describes.
const HookDesc kScrollBarHooks[] = {{"CreatePane", HookKind::CreatePane}};
// The rows mirror those of ScrollBar, with the same entries, selectors and pane numbers; the
// layout constants are those of Slider. A row copied from ScrollBar must have its constant
// changed, or the property would follow the other class's layout.
const PropertyDesc kSliderProps[] = {
    {"Minimum", intrinsic(Intrinsic::Integer), acc_entry("scrollerPropGetter"), acc_entry("scrollerPropSetter"), 0, 0},
    {"Value", intrinsic(Intrinsic::Integer), acc_entry("scrollerPropGetter"), acc_entry("scrollerPropSetter"), 1, 0},
    {"Maximum", intrinsic(Intrinsic::Integer), acc_entry("scrollerPropGetter"), acc_entry("scrollerPropSetter"), 2, 0},
    {"LineStep", intrinsic(Intrinsic::Integer), acc_entry("paneIntGetter"), acc_entry("paneIntSetter"), pane_fields(layout::Slider::kLineStepField, 116, 116), 0},
    {"PageStep", intrinsic(Intrinsic::Integer), acc_entry("paneIntGetter"), acc_entry("paneIntSetter"), pane_fields(layout::Slider::kPageStepField, 120, 120), 0},
    {"LiveScroll", intrinsic(Intrinsic::Boolean), acc_entry("paneBoolGetter"), acc_entry("paneBoolSetter"), pane_fields(layout::Slider::kLiveScrollField, 124, 124), 128},
};
// The same name and number as for ScrollBar. As Slider descends from RectControl and not from
// ScrollBar, it inherits none of its rows and has to declare them again.
EventDesc kSliderEvents[] = {
    {"ValueChanged", "", "", -1, 0, nullptr},
};
// The hook attaches to the event inherited from Control; the ValueChanged event above is left to
// the program.
const HookDesc kSliderHooks[] = {{"CreatePane", HookKind::CreatePane}};
// Reading takes each value from its field, so the object holds the current state and no entry is
// needed for it, while most writes go through static entries. MultiLine is the exception, stored
// directly on both sides. Text and Caption share staticCaptionSetter. Bold, Italic and Underline
// share staticAttributeSetter, and the layout position in the fifth column is what tells this
// entry which attribute is being set. TextAlign and TextSize are sixteen-bit fields behind an
// Integer type.
const PropertyDesc kStaticTextProps[] = {
    {"Text", intrinsic(Intrinsic::String), acc_entry("stringGetter"), acc_entry("staticCaptionSetter"), layout::StaticText::kText, 0},
    {"Caption", intrinsic(Intrinsic::String), acc_entry("stringGetter"), acc_entry("staticCaptionSetter"), layout::StaticText::kCaption, 0},
    {"TextAlign", intrinsic(Intrinsic::Integer), acc_field(16), acc_entry("staticTextAlignSetter"), layout::StaticText::kTextAlign, 0},
    {"TextColor", intrinsic(Intrinsic::Color), acc_field(32), acc_entry("staticTextColorSetter"), layout::StaticText::kTextColor, 0},
    {"TextFont", intrinsic(Intrinsic::String), acc_entry("stringGetter"), acc_entry("staticTextFontSetter"), layout::StaticText::kTextFont, 0},
    {"TextSize", intrinsic(Intrinsic::Integer), acc_field(16), acc_entry("staticTextSizeSetter"), layout::StaticText::kTextSize, 0},
    {"Bold", intrinsic(Intrinsic::Boolean), acc_field(8), acc_entry("staticAttributeSetter"), layout::StaticText::kBold, 0},
    {"Italic", intrinsic(Intrinsic::Boolean), acc_field(8), acc_entry("staticAttributeSetter"), layout::StaticText::kItalic, 0},
    {"Underline", intrinsic(Intrinsic::Boolean), acc_field(8), acc_entry("staticAttributeSetter"), layout::StaticText::kUnderline, 0},
    {"MultiLine", intrinsic(Intrinsic::Boolean), acc_field(8), acc_field(8), layout::StaticText::kMultiLine, 0},
};
// StaticText has no events of its own, so this handler for an inherited event is the only event
// matter in its description.
const HookDesc kStaticTextHooks[] = {{"CreatePane", HookKind::CreatePane}};
// The style properties have entries on both sides, unlike StaticText, which reads them from
// fields. The two classes offer almost the same names, so check the accessors before copying a row
// from one to the other.
const PropertyDesc kGroupBoxProps[] = {
    {"Caption", intrinsic(Intrinsic::String), acc_entry("groupCaptionGetter"), acc_entry("groupCaptionSetter"), 0, 0},
    {"TextFont", intrinsic(Intrinsic::String), acc_entry("groupTextFontGetter"), acc_entry("groupTextFontSetter"), 0, 0},
    {"TextSize", intrinsic(Intrinsic::Integer), acc_entry("groupTextSizeGetter"), acc_entry("groupTextSizeSetter"), 0, 0},
    {"Bold", intrinsic(Intrinsic::Boolean), acc_entry("groupBoldGetter"), acc_entry("groupBoldSetter"), 0, 0},
    {"Italic", intrinsic(Intrinsic::Boolean), acc_entry("groupItalicGetter"), acc_entry("groupItalicSetter"), 0, 0},
    {"Underline", intrinsic(Intrinsic::Boolean), acc_entry("groupUnderlineGetter"), acc_entry("groupUnderlineSetter"), 0, 0},
};
// GroupBox adds no events or methods to those of RectControl. Its hook follows the pattern of the
// other controls.
const HookDesc kGroupBoxHooks[] = {{"CreatePane", HookKind::CreatePane}};
// Colours use the integer pane accessors and BorderWidth the short ones. The border has two
// colours, TopLeftColor and BottomRightColor, where Oval and RoundRectangle have one, and so the
// number passed for BorderWidth is 104 here and 100 there. Rows can therefore not be copied
// between the shapes unchanged.
const PropertyDesc kRectangleProps[] = {
    {"FillColor", intrinsic(Intrinsic::Color), acc_entry("paneIntGetter"), acc_entry("paneIntSetter"), pane_fields(layout::Rectangle::kFillColorField, 92, 92), 0},
    {"BorderWidth", intrinsic(Intrinsic::Integer), acc_entry("paneShortGetter"), acc_entry("paneShortSetter"), pane_fields(layout::Rectangle::kBorderWidthField, 104, 104), 0},
    {"TopLeftColor", intrinsic(Intrinsic::Color), acc_entry("paneIntGetter"), acc_entry("paneIntSetter"), pane_fields(layout::Rectangle::kTopLeftColorField, 96, 96), 0},
    {"BottomRightColor", intrinsic(Intrinsic::Color), acc_entry("paneIntGetter"), acc_entry("paneIntSetter"), pane_fields(layout::Rectangle::kBottomRightColorField, 100, 100), 0},
};
// The shapes take part in pane creation like the other controls, so they need the same hook even
// though they add no events.
const HookDesc kRectangleHooks[] = {{"CreatePane", HookKind::CreatePane}};
// A single BorderColor takes the number 96, which Rectangle uses for TopLeftColor, and BorderWidth
// takes 100. The name of a property does not fix its number; the class does.
const PropertyDesc kOvalProps[] = {
    {"FillColor", intrinsic(Intrinsic::Color), acc_entry("paneIntGetter"), acc_entry("paneIntSetter"), pane_fields(layout::Oval::kFillColorField, 92, 92), 0},
    {"BorderWidth", intrinsic(Intrinsic::Integer), acc_entry("paneShortGetter"), acc_entry("paneShortSetter"), pane_fields(layout::Oval::kBorderWidthField, 100, 100), 0},
    {"BorderColor", intrinsic(Intrinsic::Color), acc_entry("paneIntGetter"), acc_entry("paneIntSetter"), pane_fields(layout::Oval::kBorderColorField, 96, 96), 0},
};
// Oval is a class beside Rectangle and not below it, so it does not inherit Rectangle's hook table
// and lists the event again.
const HookDesc kOvalHooks[] = {{"CreatePane", HookKind::CreatePane}};
// The first three rows equal those of Oval in their numbers, with the layout constants of this
// class. OvalWidth and OvalHeight follow with 102 and 104 and use the short accessors like
// BorderWidth. The value 104 thus means OvalHeight here and BorderWidth in Rectangle.
const PropertyDesc kRoundRectangleProps[] = {
    {"FillColor", intrinsic(Intrinsic::Color), acc_entry("paneIntGetter"), acc_entry("paneIntSetter"), pane_fields(layout::RoundRectangle::kFillColorField, 92, 92), 0},
    {"BorderWidth", intrinsic(Intrinsic::Integer), acc_entry("paneShortGetter"), acc_entry("paneShortSetter"), pane_fields(layout::RoundRectangle::kBorderWidthField, 100, 100), 0},
    {"BorderColor", intrinsic(Intrinsic::Color), acc_entry("paneIntGetter"), acc_entry("paneIntSetter"), pane_fields(layout::RoundRectangle::kBorderColorField, 96, 96), 0},
    {"OvalWidth", intrinsic(Intrinsic::Integer), acc_entry("paneShortGetter"), acc_entry("paneShortSetter"), pane_fields(layout::RoundRectangle::kOvalWidthField, 102, 102), 0},
    {"OvalHeight", intrinsic(Intrinsic::Integer), acc_entry("paneShortGetter"), acc_entry("paneShortSetter"), pane_fields(layout::RoundRectangle::kOvalHeightField, 104, 104), 0},
};
// Listed for the same reason as in Oval: RoundRectangle descends from RectControl, which has no
// hooks of its own.
const HookDesc kRoundRectangleHooks[] = {{"CreatePane", HookKind::CreatePane}};
// Graphics is fetched by an entry and cannot be assigned. Backdrop is a stored object, read by the
// shared objGetter at its layout position but written by canvasBackdropSetter, so the change can
// be seen on the canvas and not just in the field.
const PropertyDesc kCanvasProps[] = {
    {"Graphics", klass(BuiltinClass::Graphics), acc_entry("canvasGraphicsGetter"), acc_none(), 0, 0},
    {"Backdrop", klass(BuiltinClass::Picture), acc_entry("objGetter"), acc_entry("canvasBackdropSetter"), layout::Canvas::kBackdrop, 0},
};
// Canvas adds Paint and the events for pressing, dragging and releasing, with the numbers 501, 506
// and 502 that Window uses. Moving, entering and leaving come from RectControl. MouseDown answers
// with a Boolean, and Paint receives the Graphics object to draw on, so a handler need not fetch
// it from the property.
EventDesc kCanvasEvents[] = {
    {"Paint", "g As Graphics", "", 0, 0, nullptr},
    {"MouseDown", "X As Integer, Y As Integer", "Boolean", 501, 0, nullptr},
    {"MouseDrag", "X As Integer, Y As Integer", "", 506, 0, nullptr},
    {"MouseUp", "X As Integer, Y As Integer", "", 502, 0, nullptr},
};
// The built-in handler concerns CreatePane alone. Paint and the mouse events have no hook, so what
// is drawn is left to the program's handlers.
const HookDesc kCanvasHooks[] = {{"CreatePane", HookKind::CreatePane}};
// The two tables serve rows 1 and 2, the registration of data receivers. getString in row 0 and
// the two last methods have no parameters.
const ParamDesc kSysPopupRowTagM1Params[] = {{"receiver", klass(BuiltinClass::DataNotificationReceiver)}};
const ParamDesc kSysPopupRowTagM2Params[] = {{"receiver", klass(BuiltinClass::DataNotificationReceiver)}};
// The class passes data changes on: it receives dataChanged and can announce changes to its own
// receivers. Between the two, getString gives the present text and dataAvailable tells whether
// there is one. The five routines are internal.
const MethodDesc kSysPopupRowTagMethods[] = {
    {"getString", nullptr, 0, intrinsic(Intrinsic::String), acc_internal()},
    {"addDataNotificationReceiver", kSysPopupRowTagM1Params, 1, kNoType, acc_internal()},
    {"removeDataNotificationReceiver", kSysPopupRowTagM2Params, 1, kNoType, acc_internal()},
    {"dataAvailable", nullptr, 0, intrinsic(Intrinsic::Boolean), acc_internal()},
    {"dataChanged", nullptr, 0, kNoType, acc_internal()},
};
// DataNotifier and DataNotificationReceiver stand together in this list, one for each direction.
// Their names are close, but the first holds the add and remove methods and the second the message
// itself.
const BuiltinClass kSysPopupRowTagImpl[] = {BuiltinClass::StringProvider, BuiltinClass::DataNotifier, BuiltinClass::DataAvailableProvider, BuiltinClass::DataNotificationReceiver};
// ListCount and ListIndex are bound to entries that begin with RuntimePopup, and the others to
// entries that begin with popup. Text has no writer here, whereas the Text property of Listbox has
// one. InitialValue is a plain stored string with flags 128, as in Listbox, so setting it runs no
// entry of the menu.
const PropertyDesc kPopupMenuProps[] = {
    {"TextFont", intrinsic(Intrinsic::String), acc_entry("popupTextFontGetter"), acc_entry("popupTextFontSetter"), 0, 0},
    {"TextSize", intrinsic(Intrinsic::Integer), acc_entry("popupTextSizeGetter"), acc_entry("popupTextSizeSetter"), 0, 0},
    {"Bold", intrinsic(Intrinsic::Boolean), acc_entry("popupBoldGetter"), acc_entry("popupBoldSetter"), 0, 0},
    {"Italic", intrinsic(Intrinsic::Boolean), acc_entry("popupItalicGetter"), acc_entry("popupItalicSetter"), 0, 0},
    {"Underline", intrinsic(Intrinsic::Boolean), acc_entry("popupUnderlineGetter"), acc_entry("popupUnderlineSetter"), 0, 0},
    {"ListCount", intrinsic(Intrinsic::Integer), acc_entry("RuntimePopupCountGetter"), acc_none(), 0, 0},
    {"ListIndex", intrinsic(Intrinsic::Integer), acc_entry("RuntimePopupSelectionGetter"), acc_entry("RuntimePopupSelectionSetter"), 0, 0},
    {"Text", intrinsic(Intrinsic::String), acc_entry("popupTextGetter"), acc_none(), 0, 0},
    {"InitialValue", intrinsic(Intrinsic::String), acc_entry("stringGetter"), acc_entry("stringSetter"), layout::PopupMenu::kInitialValue, 128},
};
// M1 belongs to AddRow. AddSeparator, the row after it, has no argument, so the next table is M3.
const ParamDesc kPopupMenuM1Params[] = {{"Text", intrinsic(Intrinsic::String)}};
const ParamDesc kPopupMenuM3Params[] = {{"Index", intrinsic(Intrinsic::Integer)}};
const ParamDesc kPopupMenuM4Params[] = {{"Index", intrinsic(Intrinsic::Integer)}};
// The position is first and the text second, both under the same names as for the list box.
const ParamDesc kPopupMenuM5Params[] = {{"row", intrinsic(Intrinsic::Integer)}, {"str", intrinsic(Intrinsic::String)}};
// A popup menu reports data changes, so the receiver type is DataNotificationReceiver and not the
// selection receiver that Listbox takes.
const ParamDesc kPopupMenuM7Params[] = {{"receiver", klass(BuiltinClass::DataNotificationReceiver)}};
const ParamDesc kPopupMenuM8Params[] = {{"receiver", klass(BuiltinClass::DataNotificationReceiver)}};
// The provider type is the same as for the list box, so one provider object can fill either
// control.
const ParamDesc kPopupMenuM10Params[] = {{"data", klass(BuiltinClass::ListDataProvider)}};
// RowTag is read by row number and gives a Variant, so the tag of a row is not limited to text.
const ParamDesc kPopupMenuM11Params[] = {{"Index", intrinsic(Intrinsic::Integer)}};
// The last table belongs to row 12, getBoundPart, and names the part by a String.
const ParamDesc kPopupMenuM12Params[] = {{"Str", intrinsic(Intrinsic::String)}};
// The row methods have entries beginning with RuntimePopup, while the receiver methods,
// dataAvailable and BindList are internal routines bound later. RowTag and getBoundPart use
// entries of yet other patterns, getPopupRowTag and popupGetBoundPart. The control can act as a
// StringProvider through getString, which a Listbox does not offer; for a list that role falls to
// listColumnValueProvider.
const MethodDesc kPopupMenuMethods[] = {
    {"DeleteAllRows", nullptr, 0, kNoType, acc_entry("RuntimePopupEmpty")},
    {"AddRow", kPopupMenuM1Params, 1, kNoType, acc_entry("RuntimePopupAddRow")},
    {"AddSeparator", nullptr, 0, kNoType, acc_entry("RuntimePopupAddSeparator")},
    {"RemoveRow", kPopupMenuM3Params, 1, kNoType, acc_entry("RuntimePopupRemoveRow")},
    {"List", kPopupMenuM4Params, 1, intrinsic(Intrinsic::String), acc_entry("RuntimePopupGetRow")},
    {"InsertRow", kPopupMenuM5Params, 2, kNoType, acc_entry("RuntimePopupInsertRow")},
    {"getString", nullptr, 0, intrinsic(Intrinsic::String), acc_entry("RuntimePopupGetString")},
    {"addDataNotificationReceiver", kPopupMenuM7Params, 1, kNoType, acc_internal()},
    {"removeDataNotificationReceiver", kPopupMenuM8Params, 1, kNoType, acc_internal()},
    {"dataAvailable", nullptr, 0, intrinsic(Intrinsic::Boolean), acc_internal()},
    {"BindList", kPopupMenuM10Params, 1, kNoType, acc_internal()},
    {"RowTag", kPopupMenuM11Params, 1, klass(BuiltinClass::Variant), acc_entry("getPopupRowTag")},
    {"getBoundPart", kPopupMenuM12Params, 1, klass(BuiltinClass::Object), acc_entry("popupGetBoundPart")},
};
// The event is called Change as in Listbox, but its number is 1001 and not 701. A number has to be
// taken from the class in question and not from an event of the same name.
EventDesc kPopupMenuEvents[] = {
    {"Change", "", "", 1001, 0, nullptr},
};
// The five interfaces are covered by rows 6 to 10 and 12 of the method table. There is no receiver
// for list data changes, so after BindList a popup menu is not told of inserted or removed rows as
// a Listbox is.
const BuiltinClass kPopupMenuImpl[] = {BuiltinClass::StringProvider, BuiltinClass::DataNotifier, BuiltinClass::DataAvailableProvider, BuiltinClass::ListInterface, BuiltinClass::BindingPartInterface};
// This follows the other controls; the handler belongs to an event that PopupMenu inherits and
// does not declare.
const HookDesc kPopupMenuHooks[] = {{"CreatePane", HookKind::CreatePane}};
// Value and Maximum are writable through entries. There is no Minimum, unlike ScrollBar and
// Slider, so the two properties describe the whole scale.
const PropertyDesc kProgressBarProps[] = {
    {"Value", intrinsic(Intrinsic::Integer), acc_entry("progressValueGetter"), acc_entry("progressValueSetter"), 0, 0},
    {"Maximum", intrinsic(Intrinsic::Integer), acc_entry("progressMaximumGetter"), acc_entry("progressMaximumSetter"), 0, 0},
};
// The bar declares no events, and CreatePane is the one event with a built-in handler.
const HookDesc kProgressBarHooks[] = {{"CreatePane", HookKind::CreatePane}};
// TabDefinition can be written but not read: its reader is acc_none(). It is stored by the shared
// stringSetter at its layout position. The text style is read from fields but written by internal
// routines, so those writers depend on later binding while the readers do not. Enabled is declared
// again with the same entries as in RectControl. Facing and SmallTabs are plain fields with flags
// 128, and Value goes through entries of the panel.
const PropertyDesc kTabPanelProps[] = {
    {"Enabled", intrinsic(Intrinsic::Boolean), acc_entry("controlEnabledGetter"), acc_entry("controlEnabledSetter"), 0, 0},
    {"TabDefinition", intrinsic(Intrinsic::String), acc_none(), acc_entry("stringSetter"), layout::TabPanel::kTabDefinition, 64},
    {"Value", intrinsic(Intrinsic::Integer), acc_entry("tabPanelValueGetter"), acc_entry("tabPanelValueSetter"), 0, 0},
    {"Facing", intrinsic(Intrinsic::Integer), acc_field(32), acc_field(32), layout::TabPanel::kFacing, 128},
    {"SmallTabs", intrinsic(Intrinsic::Boolean), acc_field(8), acc_field(8), layout::TabPanel::kSmallTabs, 128},
    {"TextFont", intrinsic(Intrinsic::String), acc_entry("stringGetter"), acc_internal(), layout::TabPanel::kTextFont, 0},
    {"TextSize", intrinsic(Intrinsic::Integer), acc_field(16), acc_internal(), layout::TabPanel::kTextSize, 0},
    {"Bold", intrinsic(Intrinsic::Boolean), acc_field(8), acc_internal(), layout::TabPanel::kBold, 0},
    {"Italic", intrinsic(Intrinsic::Boolean), acc_field(8), acc_internal(), layout::TabPanel::kItalic, 0},
    {"Underline", intrinsic(Intrinsic::Boolean), acc_field(8), acc_internal(), layout::TabPanel::kUnderline, 0},
};
// Change has the number 0 here, while Listbox gives it 701 and PopupMenu 1001. The three classes
// share the name of the event but nothing else of the way it is numbered.
EventDesc kTabPanelEvents[] = {
    {"Change", "", "", 0, 0, nullptr},
};
// The hook covers the panel itself. Controls on its tabs are objects of their own, with
// TabPanelIndex from Control and their own hooks.
const HookDesc kTabPanelHooks[] = {{"CreatePane", HookKind::CreatePane}};
// Drawing state such as colour, font and pen can be written, while Width and Height cannot, as
// they belong to what is drawn on. Copies, FirstPage and LastPage are read-only too. All rows go
// through entries, and the table describes no drawing methods: the class entry has properties and
// nothing else.
const PropertyDesc kGraphicsProps[] = {
    {"ForeColor", intrinsic(Intrinsic::Color), acc_entry("graphicsForeColorGetter"), acc_entry("graphicsForeColorSetter"), 0, 0},
    {"Width", intrinsic(Intrinsic::Integer), acc_entry("graphicsWidthGetter"), acc_none(), 0, 0},
    {"Height", intrinsic(Intrinsic::Integer), acc_entry("graphicsHeightGetter"), acc_none(), 0, 0},
    {"TextFont", intrinsic(Intrinsic::String), acc_entry("graphicsTextFontGetter"), acc_entry("graphicsTextFontSetter"), 0, 0},
    {"TextSize", intrinsic(Intrinsic::Integer), acc_entry("graphicsTextSizeGetter"), acc_entry("graphicsTextSizeSetter"), 0, 0},
    {"Copies", intrinsic(Intrinsic::Integer), acc_entry("graphicsCopiesGetter"), acc_none(), 0, 0},
    {"FirstPage", intrinsic(Intrinsic::Integer), acc_entry("graphicsFirstPageGetter"), acc_none(), 0, 0},
    {"LastPage", intrinsic(Intrinsic::Integer), acc_entry("graphicsLastPageGetter"), acc_none(), 0, 0},
    {"Bold", intrinsic(Intrinsic::Boolean), acc_entry("graphicsBoldGetter"), acc_entry("graphicsBoldSetter"), 0, 0},
    {"Italic", intrinsic(Intrinsic::Boolean), acc_entry("graphicsItalicGetter"), acc_entry("graphicsItalicSetter"), 0, 0},
    {"Underline", intrinsic(Intrinsic::Boolean), acc_entry("graphicsUnderlineGetter"), acc_entry("graphicsUnderlineSetter"), 0, 0},
    {"PenWidth", intrinsic(Intrinsic::Integer), acc_entry("graphicsPenWidthGetter"), acc_entry("graphicsPenWidthSetter"), 0, 0},
    {"PenHeight", intrinsic(Intrinsic::Integer), acc_entry("graphicsPenHeightGetter"), acc_entry("graphicsPenHeightSetter"), 0, 0},
};
// Ten values share printerSetupInfoGetter, numbered 0 to 9 in row order, so Left is 2 and PageLeft
// 6. A new row must not be placed among them with a shifted number unless the entry is changed
// too. They are read-only; a setup is changed as a whole by assigning SetupString, which has its
// own pair of entries and the number 0 without taking part in the series.
const PropertyDesc kPrinterSetupProps[] = {
    {"VerticalResolution", intrinsic(Intrinsic::Integer), acc_entry("printerSetupInfoGetter"), acc_none(), 0, 0},
    {"HorizontalResolution", intrinsic(Intrinsic::Integer), acc_entry("printerSetupInfoGetter"), acc_none(), 1, 0},
    {"Left", intrinsic(Intrinsic::Integer), acc_entry("printerSetupInfoGetter"), acc_none(), 2, 0},
    {"Top", intrinsic(Intrinsic::Integer), acc_entry("printerSetupInfoGetter"), acc_none(), 3, 0},
    {"Width", intrinsic(Intrinsic::Integer), acc_entry("printerSetupInfoGetter"), acc_none(), 4, 0},
    {"Height", intrinsic(Intrinsic::Integer), acc_entry("printerSetupInfoGetter"), acc_none(), 5, 0},
    {"PageLeft", intrinsic(Intrinsic::Integer), acc_entry("printerSetupInfoGetter"), acc_none(), 6, 0},
    {"PageTop", intrinsic(Intrinsic::Integer), acc_entry("printerSetupInfoGetter"), acc_none(), 7, 0},
    {"PageWidth", intrinsic(Intrinsic::Integer), acc_entry("printerSetupInfoGetter"), acc_none(), 8, 0},
    {"PageHeight", intrinsic(Intrinsic::Integer), acc_entry("printerSetupInfoGetter"), acc_none(), 9, 0},
    {"SetupString", intrinsic(Intrinsic::String), acc_entry("printerSetupStringGetter"), acc_entry("printerSetupStringSetter"), 0, 0},
};
// Address and Port are stored fields, a string and a sixteen-bit number, with flags 2048 and
// shared access on both sides, so setting them opens no connection by itself. The other rows are
// answered by socket entries and cannot be written. Lookahead is an entry here, while Serial reads
// a property of that name from a stored string.
const PropertyDesc kSocketProps[] = {
    {"Address", intrinsic(Intrinsic::String), acc_entry("stringGetter"), acc_entry("stringSetter"), layout::Socket::kAddress, 2048},
    {"Port", intrinsic(Intrinsic::Integer), acc_field(16), acc_field(16), layout::Socket::kPort, 2048},
    {"LocalAddress", intrinsic(Intrinsic::String), acc_entry("socketLocalAddressGetter"), acc_none(), 0, 0},
    {"RemoteAddress", intrinsic(Intrinsic::String), acc_entry("socketRemoteAddressGetter"), acc_none(), 0, 0},
    {"LastErrorCode", intrinsic(Intrinsic::Integer), acc_entry("socketLastErrorCode"), acc_none(), 0, 0},
    {"Lookahead", intrinsic(Intrinsic::String), acc_entry("socketLookahead"), acc_none(), 0, 0},
    {"PPPStatus", intrinsic(Intrinsic::Integer), acc_entry("socketPPPStatus"), acc_none(), 0, 0},
};
// The four events take no parameters, not even Error and DataAvailable. A handler therefore
// fetches the details itself, from LastErrorCode after an error and from Lookahead for data that
// has arrived.
EventDesc kSocketEvents[] = {
    {"Connected", "", "", 0, 0, nullptr},
    {"DataAvailable", "", "", 0, 0, nullptr},
    {"Error", "", "", 0, 0, nullptr},
    {"SendComplete", "", "", 0, 0, nullptr},
};
const HookDesc kSocketHooks[] = {{"CreatePane", HookKind::CreatePane}};
// Mode and Period have an entry pair each and carry the numbers 28 and 32. Both are written
// through entries, so assigning a new value can affect a running timer, which a store in a field
// could not do.
const PropertyDesc kTimerProps[] = {
    {"Mode", intrinsic(Intrinsic::Integer), acc_entry("timerModeGetter"), acc_entry("timerModeSetter"), 28, 0},
    {"Period", intrinsic(Intrinsic::Integer), acc_entry("timerPeriodGetter"), acc_entry("timerPeriodSetter"), 32, 0},
};
// The event takes no parameter and has the number 0, unlike the Action event of the buttons with
// 1001. The equal name does not make them the same event.
EventDesc kTimerEvents[] = {
    {"Action", "", "", 0, 0, nullptr},
};
const HookDesc kTimerHooks[] = {{"CreatePane", HookKind::CreatePane}};
// The line settings are plain fields, sixteen bits for the numbers and eight for the switches, and
// they are stored without running an entry. Lookahead is a stored string without a writer.
// SerialPort is the one row with an object type, read and written by the shared object accessors;
// it refers to an object of the class SerialPort, which describes a port.
const PropertyDesc kSerialProps[] = {
    {"Baud", intrinsic(Intrinsic::Integer), acc_field(16), acc_field(16), layout::Serial::kBaud, 0},
    {"Bits", intrinsic(Intrinsic::Integer), acc_field(16), acc_field(16), layout::Serial::kBits, 0},
    {"Stop", intrinsic(Intrinsic::Integer), acc_field(16), acc_field(16), layout::Serial::kStop, 0},
    {"Parity", intrinsic(Intrinsic::Integer), acc_field(16), acc_field(16), layout::Serial::kParity, 0},
    {"Port", intrinsic(Intrinsic::Integer), acc_field(16), acc_field(16), layout::Serial::kPort, 0},
    {"XON", intrinsic(Intrinsic::Boolean), acc_field(8), acc_field(8), layout::Serial::kXON, 0},
    {"CTS", intrinsic(Intrinsic::Boolean), acc_field(8), acc_field(8), layout::Serial::kCTS, 0},
    {"DTR", intrinsic(Intrinsic::Boolean), acc_field(8), acc_field(8), layout::Serial::kDTR, 0},
    {"Lookahead", intrinsic(Intrinsic::String), acc_entry("stringGetter"), acc_none(), layout::Serial::kLookahead, 0},
    {"SerialPort", klass(BuiltinClass::SerialPort), acc_entry("objGetter"), acc_entry("objSetter"), layout::Serial::kSerialPort, 0},
};
// One event tells that data has come. As with Socket it passes no data, so the handler looks at
// the object, for instance at Lookahead.
EventDesc kSerialEvents[] = {
    {"DataAvailable", "", "", 0, 0, nullptr},
};
const HookDesc kSerialHooks[] = {{"CreatePane", HookKind::CreatePane}};
// PerformAction is the receiving half of the action pair, so this class can be registered with a
// PushButton or another ActionSource. Its routine is internal.
const MethodDesc kMoviePlayerActionMethods[] = {
    {"PerformAction", nullptr, 0, kNoType, acc_internal()},
};
// The three other internal action classes are sources; this one is a receiver. It lets a movie
// player react to an action, while they let a control cause one.
const BuiltinClass kMoviePlayerActionImpl[] = {BuiltinClass::ActionNotificationReceiver};
// Most settings are fields stored directly, so a change to Looping or Speaker runs no entry. Movie
// is the exception among the writable rows: it is read by objGetter but written by
// mediaMovieSetter. The two controller sizes come from entries and have no writer; the
// ControllerSizeChanged event tells when to read them again.
const PropertyDesc kMoviePlayerProps[] = {
    {"Controller", intrinsic(Intrinsic::Integer), acc_field(32), acc_field(32), layout::MoviePlayer::kController, 0},
    {"Looping", intrinsic(Intrinsic::Boolean), acc_field(8), acc_field(8), layout::MoviePlayer::kLooping, 0},
    {"Palindrome", intrinsic(Intrinsic::Boolean), acc_field(8), acc_field(8), layout::MoviePlayer::kPalindrome, 0},
    {"AutoResize", intrinsic(Intrinsic::Boolean), acc_field(8), acc_field(8), layout::MoviePlayer::kAutoResize, 0},
    {"Border", intrinsic(Intrinsic::Boolean), acc_field(8), acc_field(8), layout::MoviePlayer::kBorder, 0},
    {"Speaker", intrinsic(Intrinsic::Boolean), acc_field(8), acc_field(8), layout::MoviePlayer::kSpeaker, 0},
    {"HasStep", intrinsic(Intrinsic::Boolean), acc_field(8), acc_field(8), layout::MoviePlayer::kHasStep, 0},
    {"Movie", klass(BuiltinClass::Movie), acc_entry("objGetter"), acc_entry("mediaMovieSetter"), layout::MoviePlayer::kMovie, 0},
    {"ControllerWidth", intrinsic(Intrinsic::Integer), acc_entry("mediaControllerWidthGetter"), acc_none(), 0, 0},
    {"ControllerHeight", intrinsic(Intrinsic::Integer), acc_entry("mediaControllerHeightGetter"), acc_none(), 0, 0},
};
// The number is M2, because Play and Stop in rows 0 and 1 take no arguments.
const ParamDesc kMoviePlayerM2Params[] = {{"Str", intrinsic(Intrinsic::String)}};
// Play and Stop are bound to entries beginning with RuntimeMedia. Both names occur again as
// events, where they tell the program that playing began or ended instead of asking for it.
const MethodDesc kMoviePlayerMethods[] = {
    {"Play", nullptr, 0, kNoType, acc_entry("RuntimeMediaPlay")},
    {"Stop", nullptr, 0, kNoType, acc_entry("RuntimeMediaStop")},
    {"getBoundPart", kMoviePlayerM2Params, 1, klass(BuiltinClass::Object), acc_entry("mediaGetBoundPart")},
};
// Play and Stop report what the methods of the same names ask for. The rows have the number 0 and
// no parameters, so a handler does not learn from them whether the program or the user caused the
// change.
EventDesc kMoviePlayerEvents[] = {
    {"Play", "", "", 0, 0, nullptr},
    {"Stop", "", "", 0, 0, nullptr},
    {"ControllerSizeChanged", "", "", 0, 0, nullptr},
};
// getBoundPart is the one interface method of the player. PerformAction belongs to
// MoviePlayerAction, so a button is connected to that object and not to the player itself.
const BuiltinClass kMoviePlayerImpl[] = {BuiltinClass::BindingPartInterface};
// MoviePlayer stands below RectControl, so the handler is for the CreatePane event that it
// inherits from Control.
const HookDesc kMoviePlayerHooks[] = {{"CreatePane", HookKind::CreatePane}};
// The five rows are read from stored fields and have no writer, so an object of this class
// describes a port and cannot configure it. Settings for a connection are properties of Serial,
// which refers to such an object.
const PropertyDesc kSerialPortProps[] = {
    {"Name", intrinsic(Intrinsic::String), acc_entry("stringGetter"), acc_none(), layout::SerialPort::kName, 0},
    {"InputDriverName", intrinsic(Intrinsic::String), acc_entry("stringGetter"), acc_none(), layout::SerialPort::kInputDriverName, 0},
    {"OutputDriverName", intrinsic(Intrinsic::String), acc_entry("stringGetter"), acc_none(), layout::SerialPort::kOutputDriverName, 0},
    {"RatedSpeed", intrinsic(Intrinsic::Integer), acc_field(32), acc_none(), layout::SerialPort::kRatedSpeed, 0},
    {"MaximumSpeed", intrinsic(Intrinsic::Integer), acc_field(32), acc_none(), layout::SerialPort::kMaximumSpeed, 0},
};
// Instrument is read from its 32-bit field but written by notePlayerInstrumentSetter, so a change
// can reach the device and does not stop at the field.
const PropertyDesc kNotePlayerProps[] = {
    {"Instrument", intrinsic(Intrinsic::Integer), acc_field(32), acc_entry("notePlayerInstrumentSetter"), layout::NotePlayer::kInstrument, 0},
};
// NotePlayer descends from Control directly and has no position or size, but it takes part in pane
// creation with the same handler kind as the visible controls.
const HookDesc kNotePlayerHooks[] = {{"CreatePane", HookKind::CreatePane}};
// Both rows are stored values with shared accessors, so setting the database or the query text
// runs nothing. The query starts with the method RunQuery or with PerformAction.
const PropertyDesc kDatabaseQueryProps[] = {
    {"Database", klass(BuiltinClass::Database), acc_entry("objGetter"), acc_entry("objSetter"), layout::DatabaseQuery::kDatabase, 0},
    {"SQLQuery", intrinsic(Intrinsic::String), acc_entry("stringGetter"), acc_entry("stringSetter"), layout::DatabaseQuery::kSQLQuery, 0},
};
// GetRow takes the row number as an Integer, in the form that listDataProvider declares.
const ParamDesc kDatabaseQueryM1Params[] = {{"v", intrinsic(Intrinsic::Integer)}};
// The receiver has to understand row changes, so its type is ListDataNotificationReceiver, the
// interface that Listbox lists.
const ParamDesc kDatabaseQueryM3Params[] = {{"receiver", klass(BuiltinClass::ListDataNotificationReceiver)}};
const ParamDesc kDatabaseQueryM4Params[] = {{"receiver", klass(BuiltinClass::ListDataNotificationReceiver)}};
// The String for setString goes to databaseQuerySetParameter, so by this route a bound text
// becomes a parameter of the query and not the query text.
const ParamDesc kDatabaseQueryM6Params[] = {{"Str", intrinsic(Intrinsic::String)}};
// RunQuery and PerformAction are bound to the same entry, databaseQueryRunQuery. This works
// because both have no arguments and no result, and it lets a button registered as an action
// source start the query. If one of them gets a parameter, they need separate entries. The methods
// for rows and for receivers are internal, while those that run the query and set its parameter
// have entries.
const MethodDesc kDatabaseQueryMethods[] = {
    {"GetCount", nullptr, 0, intrinsic(Intrinsic::Integer), acc_internal()},
    {"GetRow", kDatabaseQueryM1Params, 1, klass(BuiltinClass::TupleInterface), acc_internal()},
    {"RunQuery", nullptr, 0, kNoType, acc_entry("databaseQueryRunQuery")},
    {"addListDataNotificationReceiver", kDatabaseQueryM3Params, 1, kNoType, acc_internal()},
    {"removeListDataNotificationReceiver", kDatabaseQueryM4Params, 1, kNoType, acc_internal()},
    {"PerformAction", nullptr, 0, kNoType, acc_entry("databaseQueryRunQuery")},
    {"setString", kDatabaseQueryM6Params, 1, kNoType, acc_entry("databaseQuerySetParameter")},
};
// The query joins four roles: it provides rows, tells of changes in them, can be started by an
// action and takes a String. In the method table these are rows 0 and 1, 3 and 4, 5, and 6;
// RunQuery in row 2 belongs to no interface.
const BuiltinClass kDatabaseQueryImpl[] = {BuiltinClass::ListDataProvider, BuiltinClass::ListDataNotifier, BuiltinClass::ActionNotificationReceiver, BuiltinClass::StringInterface};

// Takes the length of a table from its type, so the counts in kClassDescs follow when rows are
// added. The parameter is a reference to an array; a pointer or nullptr does not match, so classes
// without a table write 0 by hand. The kPushButtonEvents table, with one row, gives 1.
template <typename T, size_t N>
constexpr int32_t count_of(const T (&)[N]) { return static_cast<int32_t>(N); }
}  // namespace

// An entry holds id, name, a second name that is empty except for four Java class paths, super
// class, instance size and five booleans. Then come pointer and count pairs for properties,
// methods, events, interfaces and hooks, in this order. The fourth boolean is true for exactly the
// classes whose methods have no routine, the interfaces. A super class is named by id and may
// stand later in the list: NilObjectException comes before RuntimeException. The last seven
// entries have empty names and can be referred to by id alone.
ClassDesc kClassDescs[] = {
    {BuiltinClass::Application, "Application", "", BuiltinClass::None, layout::Application::kSize, false, false, false, false, true,
     kApplicationProps, count_of(kApplicationProps), kApplicationMethods, count_of(kApplicationMethods), kApplicationEvents, count_of(kApplicationEvents), nullptr, 0, nullptr, 0},
    {BuiltinClass::SystemClass, "SystemClass", "", BuiltinClass::None, layout::SystemClass::kSize, false, false, false, false, true,
     nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::MenuItem, "MenuItem", "", BuiltinClass::None, layout::MenuItem::kSize, false, false, true, false, true,
     kMenuItemProps, count_of(kMenuItemProps), kMenuItemMethods, count_of(kMenuItemMethods), kMenuItemEvents, count_of(kMenuItemEvents), nullptr, 0, nullptr, 0},
    {BuiltinClass::QuitMenuItem, "QuitMenuItem", "", BuiltinClass::MenuItem, layout::QuitMenuItem::kSize, false, false, false, false, true,
     nullptr, 0, nullptr, 0, kQuitMenuItemEvents, count_of(kQuitMenuItemEvents), nullptr, 0, kQuitMenuItemHooks, count_of(kQuitMenuItemHooks)},
    {BuiltinClass::FolderItem, "FolderItem", "", BuiltinClass::None, layout::FolderItem::kSize, true, false, false, false, true,
     kFolderItemProps, count_of(kFolderItemProps), kFolderItemMethods, count_of(kFolderItemMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::TextInputStream, "TextInputStream", "", BuiltinClass::None, layout::TextInputStream::kSize, false, false, true, false, true,
     kTextInputStreamProps, count_of(kTextInputStreamProps), kTextInputStreamMethods, count_of(kTextInputStreamMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::TextOutputStream, "TextOutputStream", "", BuiltinClass::None, layout::TextOutputStream::kSize, false, false, true, false, true,
     kTextOutputStreamProps, count_of(kTextOutputStreamProps), kTextOutputStreamMethods, count_of(kTextOutputStreamMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::Date, "Date", "java/util/Date", BuiltinClass::None, layout::Date::kSize, true, false, false, false, true,
     kDateProps, count_of(kDateProps), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::BinaryStream, "BinaryStream", "", BuiltinClass::None, layout::BinaryStream::kSize, false, false, true, false, true,
     kBinaryStreamProps, count_of(kBinaryStreamProps), kBinaryStreamMethods, count_of(kBinaryStreamMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::NilObjectException, "NilObjectException", "java/lang/NullPointerException", BuiltinClass::RuntimeException, layout::NilObjectException::kSize, true, false, false, false, true,
     nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::IllegalCastException, "IllegalCastException", "", BuiltinClass::RuntimeException, layout::IllegalCastException::kSize, true, false, false, false, true,
     nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::StackOverflowException, "stackOverflowException", "", BuiltinClass::RuntimeException, layout::StackOverflowException::kSize, true, false, false, false, true,
     nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::TypeMismatchException, "typeMismatchException", "", BuiltinClass::RuntimeException, layout::TypeMismatchException::kSize, true, false, false, false, true,
     nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::OutOfBoundsException, "OutOfBoundsException", "java/lang/IndexOutOfBoundsException", BuiltinClass::RuntimeException, layout::OutOfBoundsException::kSize, true, false, false, false, true,
     nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::EndException, "EndException", "", BuiltinClass::RuntimeException, layout::EndException::kSize, false, false, false, false, true,
     nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::RuntimeException, "RuntimeException", "java/lang/RuntimeException", BuiltinClass::None, layout::RuntimeException::kSize, true, false, false, false, true,
     nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::Clipboard, "Clipboard", "", BuiltinClass::None, layout::Clipboard::kSize, true, true, true, false, true,
     kClipboardProps, count_of(kClipboardProps), kClipboardMethods, count_of(kClipboardMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::Screen, "Screen", "", BuiltinClass::None, layout::Screen::kSize, false, false, false, false, true,
     kScreenProps, count_of(kScreenProps), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::Thread, "Thread", "", BuiltinClass::None, layout::Thread::kSize, false, false, false, false, true,
     nullptr, 0, kThreadMethods, count_of(kThreadMethods), kThreadEvents, count_of(kThreadEvents), nullptr, 0, nullptr, 0},
    {BuiltinClass::Semaphore, "Semaphore", "", BuiltinClass::None, layout::Semaphore::kSize, true, true, true, false, true,
     nullptr, 0, kSemaphoreMethods, count_of(kSemaphoreMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::CriticalSection, "CriticalSection", "", BuiltinClass::None, layout::CriticalSection::kSize, true, true, true, false, true,
     nullptr, 0, kCriticalSectionMethods, count_of(kCriticalSectionMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::MemoryBlock, "MemoryBlock", "", BuiltinClass::None, layout::MemoryBlock::kSize, false, false, true, false, true,
     nullptr, 0, kMemoryBlockMethods, count_of(kMemoryBlockMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::SysKeyboard, "Sys$Keyboard", "", BuiltinClass::None, layout::SysKeyboard::kSize, false, false, false, false, false,
     kSysKeyboardProps, count_of(kSysKeyboardProps), kSysKeyboardMethods, count_of(kSysKeyboardMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::CollectionElement, "CollectionElement", "", BuiltinClass::None, layout::CollectionElement::kSize, false, false, false, false, true,
     nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::Variant, "Variant", "", BuiltinClass::None, layout::Variant::kSize, false, false, true, false, true,
     nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::TextEncoding, "TextEncoding", "", BuiltinClass::None, layout::TextEncoding::kSize, false, false, false, false, true,
     kTextEncodingProps, count_of(kTextEncodingProps), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::TextConverter, "TextConverter", "", BuiltinClass::None, layout::TextConverter::kSize, false, false, true, false, true,
     nullptr, 0, kTextConverterMethods, count_of(kTextConverterMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::Collection, "Collection", "", BuiltinClass::None, layout::Collection::kSize, true, false, true, false, true,
     kCollectionProps, count_of(kCollectionProps), kCollectionMethods, count_of(kCollectionMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::ObjectCursor, "ObjectCursor", "", BuiltinClass::None, layout::ObjectCursor::kSize, false, true, true, false, true,
     kObjectCursorProps, count_of(kObjectCursorProps), kObjectCursorMethods, count_of(kObjectCursorMethods), kObjectCursorEvents, count_of(kObjectCursorEvents), nullptr, 0, nullptr, 0},
    {BuiltinClass::Database, "Database", "", BuiltinClass::None, layout::Database::kSize, false, false, true, false, true,
     kDatabaseProps, count_of(kDatabaseProps), kDatabaseMethods, count_of(kDatabaseMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::DatabaseCursor, "DatabaseCursor", "", BuiltinClass::None, layout::DatabaseCursor::kSize, false, false, true, false, true,
     kDatabaseCursorProps, count_of(kDatabaseCursorProps), kDatabaseCursorMethods, count_of(kDatabaseCursorMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::DatabaseCursorField, "DatabaseCursorField", "", BuiltinClass::None, layout::DatabaseCursorField::kSize, false, false, true, false, true,
     kDatabaseCursorFieldProps, count_of(kDatabaseCursorFieldProps), kDatabaseCursorFieldMethods, count_of(kDatabaseCursorFieldMethods), nullptr, 0, kDatabaseCursorFieldImpl, count_of(kDatabaseCursorFieldImpl), nullptr, 0},
    {BuiltinClass::DatabaseRecord, "DatabaseRecord", "", BuiltinClass::None, layout::DatabaseRecord::kSize, true, false, true, false, true,
     nullptr, 0, kDatabaseRecordMethods, count_of(kDatabaseRecordMethods), nullptr, 0, kDatabaseRecordImpl, count_of(kDatabaseRecordImpl), nullptr, 0},
    {BuiltinClass::ScrollableCursor, "ScrollableCursor", "", BuiltinClass::None, layout::ScrollableCursor::kSize, true, false, true, false, true,
     nullptr, 0, kScrollableCursorMethods, count_of(kScrollableCursorMethods), nullptr, 0, kScrollableCursorImpl, count_of(kScrollableCursorImpl), nullptr, 0},
    {BuiltinClass::StringProvider, "StringProvider", "", BuiltinClass::None, layout::StringProvider::kSize, false, false, false, true, true,
     nullptr, 0, kStringProviderMethods, count_of(kStringProviderMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::StringInterface, "StringInterface", "", BuiltinClass::None, layout::StringInterface::kSize, false, false, false, true, true,
     nullptr, 0, kStringInterfaceMethods, count_of(kStringInterfaceMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::ListInterface, "ListInterface", "", BuiltinClass::None, layout::ListInterface::kSize, false, false, false, true, true,
     nullptr, 0, kListInterfaceMethods, count_of(kListInterfaceMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::BooleanProvider, "BooleanProvider", "", BuiltinClass::None, layout::BooleanProvider::kSize, false, false, false, true, true,
     nullptr, 0, kBooleanProviderMethods, count_of(kBooleanProviderMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::ActionSource, "actionSource", "", BuiltinClass::None, layout::ActionSource::kSize, false, false, false, true, true,
     nullptr, 0, kActionSourceMethods, count_of(kActionSourceMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::ActionNotificationReceiver, "actionNotificationReceiver", "", BuiltinClass::None, layout::ActionNotificationReceiver::kSize, false, false, false, true, true,
     nullptr, 0, kActionNotificationReceiverMethods, count_of(kActionNotificationReceiverMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::DataAvailableProvider, "DataAvailableProvider", "", BuiltinClass::None, layout::DataAvailableProvider::kSize, false, false, false, true, true,
     nullptr, 0, kDataAvailableProviderMethods, count_of(kDataAvailableProviderMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::DataNotifier, "dataNotifier", "", BuiltinClass::None, layout::DataNotifier::kSize, false, false, false, true, true,
     nullptr, 0, kDataNotifierMethods, count_of(kDataNotifierMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::DataNotificationReceiver, "dataNotificationReceiver", "", BuiltinClass::None, layout::DataNotificationReceiver::kSize, false, false, false, true, true,
     nullptr, 0, kDataNotificationReceiverMethods, count_of(kDataNotificationReceiverMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::ListSelectionNotifier, "listSelectionNotifier", "", BuiltinClass::None, layout::ListSelectionNotifier::kSize, false, false, false, true, true,
     nullptr, 0, kListSelectionNotifierMethods, count_of(kListSelectionNotifierMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::ListSelectionNotificationReceiver, "listSelectionNotificationReceiver", "", BuiltinClass::None, layout::ListSelectionNotificationReceiver::kSize, false, false, false, true, true,
     nullptr, 0, kListSelectionNotificationReceiverMethods, count_of(kListSelectionNotificationReceiverMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::BindingInterface, "bindingInterface", "", BuiltinClass::None, layout::BindingInterface::kSize, false, false, false, true, true,
     nullptr, 0, kBindingInterfaceMethods, count_of(kBindingInterfaceMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::BindingPartInterface, "bindingPartInterface", "", BuiltinClass::None, layout::BindingPartInterface::kSize, false, false, false, true, true,
     nullptr, 0, kBindingPartInterfaceMethods, count_of(kBindingPartInterfaceMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::ListDataProvider, "listDataProvider", "", BuiltinClass::None, layout::ListDataProvider::kSize, false, false, false, true, true,
     nullptr, 0, kListDataProviderMethods, count_of(kListDataProviderMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::ListDataNotifier, "listDataNotifier", "", BuiltinClass::None, layout::ListDataNotifier::kSize, false, false, false, true, true,
     nullptr, 0, kListDataNotifierMethods, count_of(kListDataNotifierMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::ListDataNotificationReceiver, "listDataNotificationReceiver", "", BuiltinClass::None, layout::ListDataNotificationReceiver::kSize, false, false, false, true, true,
     nullptr, 0, kListDataNotificationReceiverMethods, count_of(kListDataNotificationReceiverMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::TupleInterface, "tupleInterface", "", BuiltinClass::None, layout::TupleInterface::kSize, false, false, false, true, true,
     nullptr, 0, kTupleInterfaceMethods, count_of(kTupleInterfaceMethods), nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::EnablingBinder, "enablingBinder", "", BuiltinClass::None, layout::EnablingBinder::kSize, false, false, false, false, true,
     nullptr, 0, kEnablingBinderMethods, count_of(kEnablingBinderMethods), nullptr, 0, kEnablingBinderImpl, count_of(kEnablingBinderImpl), nullptr, 0},
    {BuiltinClass::ActionBinder, "actionBinder", "", BuiltinClass::None, layout::ActionBinder::kSize, false, false, false, false, true,
     nullptr, 0, kActionBinderMethods, count_of(kActionBinderMethods), nullptr, 0, kActionBinderImpl, count_of(kActionBinderImpl), nullptr, 0},
    {BuiltinClass::StringBinder, "stringBinder", "", BuiltinClass::None, layout::StringBinder::kSize, false, false, false, false, true,
     nullptr, 0, kStringBinderMethods, count_of(kStringBinderMethods), nullptr, 0, kStringBinderImpl, count_of(kStringBinderImpl), nullptr, 0},
    {BuiltinClass::ListBinder, "listBinder", "", BuiltinClass::None, layout::ListBinder::kSize, false, false, false, false, true,
     nullptr, 0, kListBinderMethods, count_of(kListBinderMethods), nullptr, 0, kListBinderImpl, count_of(kListBinderImpl), nullptr, 0},
    {BuiltinClass::Object, "Object", "", BuiltinClass::None, layout::Object::kSize, false, false, false, false, true,
     nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::Picture, "Picture", "", BuiltinClass::None, layout::Picture::kSize, false, false, true, false, true,
     kPictureProps, count_of(kPictureProps), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::Movie, "Movie", "", BuiltinClass::None, layout::Movie::kSize, false, false, true, false, true,
     kMovieProps, count_of(kMovieProps), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::RGBSurface, "RGBSurface", "", BuiltinClass::None, layout::RGBSurface::kSize, false, false, true, false, true,
     nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::Window, "Window", "", BuiltinClass::None, layout::Window::kSize, false, false, true, false, true,
     kWindowProps, count_of(kWindowProps), nullptr, 0, kWindowEvents, count_of(kWindowEvents), nullptr, 0, nullptr, 0},
    {BuiltinClass::Applet, "Applet", "", BuiltinClass::Window, layout::Applet::kSize, false, false, false, false, true,
     nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::Dialog, "Dialog", "", BuiltinClass::Window, layout::Dialog::kSize, false, false, false, false, true,
     nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::Control, "Control", "", BuiltinClass::None, layout::Control::kSize, false, false, true, false, true,
     kControlProps, count_of(kControlProps), nullptr, 0, kControlEvents, count_of(kControlEvents), nullptr, 0, nullptr, 0},
    {BuiltinClass::RectControl, "RectControl", "", BuiltinClass::Control, layout::RectControl::kSize, false, false, false, false, true,
     kRectControlProps, count_of(kRectControlProps), nullptr, 0, kRectControlEvents, count_of(kRectControlEvents), nullptr, 0, nullptr, 0},
    {BuiltinClass::PushButton, "PushButton", "", BuiltinClass::RectControl, layout::PushButton::kSize, false, false, true, false, true,
     kPushButtonProps, count_of(kPushButtonProps), kPushButtonMethods, count_of(kPushButtonMethods), kPushButtonEvents, count_of(kPushButtonEvents), kPushButtonImpl, count_of(kPushButtonImpl), kPushButtonHooks, count_of(kPushButtonHooks)},
    {BuiltinClass::CheckBox, "CheckBox", "", BuiltinClass::RectControl, layout::CheckBox::kSize, false, false, true, false, true,
     kCheckBoxProps, count_of(kCheckBoxProps), kCheckBoxMethods, count_of(kCheckBoxMethods), kCheckBoxEvents, count_of(kCheckBoxEvents), kCheckBoxImpl, count_of(kCheckBoxImpl), kCheckBoxHooks, count_of(kCheckBoxHooks)},
    {BuiltinClass::SysCheckBoxAction, "Sys$CheckBoxAction", "", BuiltinClass::None, layout::SysCheckBoxAction::kSize, false, false, true, false, false,
     nullptr, 0, kSysCheckBoxActionMethods, count_of(kSysCheckBoxActionMethods), nullptr, 0, kSysCheckBoxActionImpl, count_of(kSysCheckBoxActionImpl), nullptr, 0},
    {BuiltinClass::RadioButton, "RadioButton", "", BuiltinClass::RectControl, layout::RadioButton::kSize, false, false, true, false, true,
     kRadioButtonProps, count_of(kRadioButtonProps), kRadioButtonMethods, count_of(kRadioButtonMethods), kRadioButtonEvents, count_of(kRadioButtonEvents), kRadioButtonImpl, count_of(kRadioButtonImpl), kRadioButtonHooks, count_of(kRadioButtonHooks)},
    {BuiltinClass::SysRadioButtonAction, "Sys$RadioButtonAction", "", BuiltinClass::None, layout::SysRadioButtonAction::kSize, false, false, true, false, false,
     nullptr, 0, kSysRadioButtonActionMethods, count_of(kSysRadioButtonActionMethods), nullptr, 0, kSysRadioButtonActionImpl, count_of(kSysRadioButtonActionImpl), nullptr, 0},
    {BuiltinClass::ListSelectionProvider, "listSelectionProvider", "", BuiltinClass::None, layout::ListSelectionProvider::kSize, false, false, true, false, false,
     nullptr, 0, kListSelectionProviderMethods, count_of(kListSelectionProviderMethods), nullptr, 0, kListSelectionProviderImpl, count_of(kListSelectionProviderImpl), nullptr, 0},
    {BuiltinClass::Listbox, "Listbox", "", BuiltinClass::RectControl, layout::Listbox::kSize, false, false, true, false, true,
     kListboxProps, count_of(kListboxProps), kListboxMethods, count_of(kListboxMethods), kListboxEvents, count_of(kListboxEvents), kListboxImpl, count_of(kListboxImpl), kListboxHooks, count_of(kListboxHooks)},
    {BuiltinClass::SysListboxAction, "Sys$ListboxAction", "", BuiltinClass::None, layout::SysListboxAction::kSize, false, false, true, false, false,
     nullptr, 0, kSysListboxActionMethods, count_of(kSysListboxActionMethods), nullptr, 0, kSysListboxActionImpl, count_of(kSysListboxActionImpl), nullptr, 0},
    {BuiltinClass::ListColumnValueProvider, "listColumnValueProvider", "", BuiltinClass::None, layout::ListColumnValueProvider::kSize, false, false, true, false, false,
     nullptr, 0, kListColumnValueProviderMethods, count_of(kListColumnValueProviderMethods), nullptr, 0, kListColumnValueProviderImpl, count_of(kListColumnValueProviderImpl), nullptr, 0},
    {BuiltinClass::EditField, "EditField", "", BuiltinClass::RectControl, layout::EditField::kSize, false, false, true, false, true,
     kEditFieldProps, count_of(kEditFieldProps), kEditFieldMethods, count_of(kEditFieldMethods), kEditFieldEvents, count_of(kEditFieldEvents), kEditFieldImpl, count_of(kEditFieldImpl), kEditFieldHooks, count_of(kEditFieldHooks)},
    {BuiltinClass::Line, "Line", "", BuiltinClass::Control, layout::Line::kSize, false, false, false, false, true,
     kLineProps, count_of(kLineProps), nullptr, 0, nullptr, 0, nullptr, 0, kLineHooks, count_of(kLineHooks)},
    {BuiltinClass::ScrollBar, "ScrollBar", "", BuiltinClass::RectControl, layout::ScrollBar::kSize, false, false, true, false, true,
     kScrollBarProps, count_of(kScrollBarProps), nullptr, 0, kScrollBarEvents, count_of(kScrollBarEvents), nullptr, 0, kScrollBarHooks, count_of(kScrollBarHooks)},
    {BuiltinClass::Slider, "Slider", "", BuiltinClass::RectControl, layout::Slider::kSize, false, false, true, false, true,
     kSliderProps, count_of(kSliderProps), nullptr, 0, kSliderEvents, count_of(kSliderEvents), nullptr, 0, kSliderHooks, count_of(kSliderHooks)},
    {BuiltinClass::StaticText, "StaticText", "", BuiltinClass::RectControl, layout::StaticText::kSize, false, false, true, false, true,
     kStaticTextProps, count_of(kStaticTextProps), nullptr, 0, nullptr, 0, nullptr, 0, kStaticTextHooks, count_of(kStaticTextHooks)},
    {BuiltinClass::GroupBox, "GroupBox", "", BuiltinClass::RectControl, layout::GroupBox::kSize, false, false, true, false, true,
     kGroupBoxProps, count_of(kGroupBoxProps), nullptr, 0, nullptr, 0, nullptr, 0, kGroupBoxHooks, count_of(kGroupBoxHooks)},
    {BuiltinClass::Rectangle, "Rectangle", "", BuiltinClass::RectControl, layout::Rectangle::kSize, false, false, false, false, true,
     kRectangleProps, count_of(kRectangleProps), nullptr, 0, nullptr, 0, nullptr, 0, kRectangleHooks, count_of(kRectangleHooks)},
    {BuiltinClass::Oval, "Oval", "", BuiltinClass::RectControl, layout::Oval::kSize, false, false, false, false, true,
     kOvalProps, count_of(kOvalProps), nullptr, 0, nullptr, 0, nullptr, 0, kOvalHooks, count_of(kOvalHooks)},
    {BuiltinClass::RoundRectangle, "RoundRectangle", "", BuiltinClass::RectControl, layout::RoundRectangle::kSize, false, false, false, false, true,
     kRoundRectangleProps, count_of(kRoundRectangleProps), nullptr, 0, nullptr, 0, nullptr, 0, kRoundRectangleHooks, count_of(kRoundRectangleHooks)},
    {BuiltinClass::Canvas, "Canvas", "", BuiltinClass::RectControl, layout::Canvas::kSize, false, false, true, false, true,
     kCanvasProps, count_of(kCanvasProps), nullptr, 0, kCanvasEvents, count_of(kCanvasEvents), nullptr, 0, kCanvasHooks, count_of(kCanvasHooks)},
    {BuiltinClass::SysPopupRowTag, "sys$popupRowTag", "", BuiltinClass::None, layout::SysPopupRowTag::kSize, false, false, true, false, false,
     nullptr, 0, kSysPopupRowTagMethods, count_of(kSysPopupRowTagMethods), nullptr, 0, kSysPopupRowTagImpl, count_of(kSysPopupRowTagImpl), nullptr, 0},
    {BuiltinClass::PopupMenu, "PopupMenu", "", BuiltinClass::RectControl, layout::PopupMenu::kSize, false, false, true, false, true,
     kPopupMenuProps, count_of(kPopupMenuProps), kPopupMenuMethods, count_of(kPopupMenuMethods), kPopupMenuEvents, count_of(kPopupMenuEvents), kPopupMenuImpl, count_of(kPopupMenuImpl), kPopupMenuHooks, count_of(kPopupMenuHooks)},
    {BuiltinClass::ProgressBar, "ProgressBar", "", BuiltinClass::RectControl, layout::ProgressBar::kSize, false, false, false, false, true,
     kProgressBarProps, count_of(kProgressBarProps), nullptr, 0, nullptr, 0, nullptr, 0, kProgressBarHooks, count_of(kProgressBarHooks)},
    {BuiltinClass::TabPanel, "TabPanel", "", BuiltinClass::RectControl, layout::TabPanel::kSize, false, false, true, false, true,
     kTabPanelProps, count_of(kTabPanelProps), nullptr, 0, kTabPanelEvents, count_of(kTabPanelEvents), nullptr, 0, kTabPanelHooks, count_of(kTabPanelHooks)},
    {BuiltinClass::Graphics, "Graphics", "", BuiltinClass::None, layout::Graphics::kSize, false, false, true, false, true,
     kGraphicsProps, count_of(kGraphicsProps), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::PrinterSetup, "PrinterSetup", "", BuiltinClass::None, layout::PrinterSetup::kSize, false, true, true, false, true,
     kPrinterSetupProps, count_of(kPrinterSetupProps), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::Socket, "Socket", "", BuiltinClass::None, layout::Socket::kSize, false, true, true, false, true,
     kSocketProps, count_of(kSocketProps), nullptr, 0, kSocketEvents, count_of(kSocketEvents), nullptr, 0, kSocketHooks, count_of(kSocketHooks)},
    {BuiltinClass::Timer, "Timer", "", BuiltinClass::None, layout::Timer::kSize, false, true, true, false, true,
     kTimerProps, count_of(kTimerProps), nullptr, 0, kTimerEvents, count_of(kTimerEvents), nullptr, 0, kTimerHooks, count_of(kTimerHooks)},
    {BuiltinClass::Serial, "Serial", "", BuiltinClass::None, layout::Serial::kSize, false, true, true, false, true,
     kSerialProps, count_of(kSerialProps), nullptr, 0, kSerialEvents, count_of(kSerialEvents), nullptr, 0, kSerialHooks, count_of(kSerialHooks)},
    {BuiltinClass::MoviePlayerAction, "MoviePlayerAction", "", BuiltinClass::None, layout::MoviePlayerAction::kSize, false, false, true, false, false,
     nullptr, 0, kMoviePlayerActionMethods, count_of(kMoviePlayerActionMethods), nullptr, 0, kMoviePlayerActionImpl, count_of(kMoviePlayerActionImpl), nullptr, 0},
    {BuiltinClass::MoviePlayer, "MoviePlayer", "", BuiltinClass::RectControl, layout::MoviePlayer::kSize, false, false, true, false, true,
     kMoviePlayerProps, count_of(kMoviePlayerProps), kMoviePlayerMethods, count_of(kMoviePlayerMethods), kMoviePlayerEvents, count_of(kMoviePlayerEvents), kMoviePlayerImpl, count_of(kMoviePlayerImpl), kMoviePlayerHooks, count_of(kMoviePlayerHooks)},
    {BuiltinClass::SerialPort, "SerialPort", "", BuiltinClass::None, layout::SerialPort::kSize, false, false, true, false, true,
     kSerialPortProps, count_of(kSerialPortProps), nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::NotePlayer, "NotePlayer", "", BuiltinClass::Control, layout::NotePlayer::kSize, false, true, true, false, true,
     kNotePlayerProps, count_of(kNotePlayerProps), nullptr, 0, nullptr, 0, nullptr, 0, kNotePlayerHooks, count_of(kNotePlayerHooks)},
    {BuiltinClass::MouseCursor, "MouseCursor", "", BuiltinClass::None, layout::MouseCursor::kSize, false, false, false, false, true,
     nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::DatabaseQuery, "DatabaseQuery", "", BuiltinClass::None, layout::DatabaseQuery::kSize, false, false, true, false, true,
     kDatabaseQueryProps, count_of(kDatabaseQueryProps), kDatabaseQueryMethods, count_of(kDatabaseQueryMethods), nullptr, 0, kDatabaseQueryImpl, count_of(kDatabaseQueryImpl), nullptr, 0},
    {BuiltinClass::UnnamedResourceFork, "", "", BuiltinClass::None, layout::UnnamedResourceFork::kSize, false, false, false, false, false,
     nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::UnnamedSound, "", "", BuiltinClass::None, layout::UnnamedSound::kSize, false, false, false, false, false,
     nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::UnnamedProjectObject7, "", "", BuiltinClass::None, layout::UnnamedProjectObject7::kSize, false, false, false, false, false,
     nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::UnnamedProjectObject8, "", "", BuiltinClass::None, layout::UnnamedProjectObject8::kSize, false, false, false, false, false,
     nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::UnnamedStyledTextPrinter, "", "", BuiltinClass::None, layout::UnnamedStyledTextPrinter::kSize, false, false, false, false, false,
     nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::UnnamedDragItem, "", "", BuiltinClass::None, layout::UnnamedDragItem::kSize, false, false, false, false, false,
     nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
    {BuiltinClass::UnnamedAppleEvent, "", "", BuiltinClass::None, layout::UnnamedAppleEvent::kSize, false, false, false, false, false,
     nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0},
};
// Stops the build when an id is added to BuiltinClass without an entry here, or the reverse. It
// compares the number of entries and not their order, so a new entry's place in the list remains
// the editor's care.
static_assert(sizeof(kClassDescs) / sizeof(kClassDescs[0]) == static_cast<size_t>(BuiltinClass::Count));

}  // namespace zq::catalogue
