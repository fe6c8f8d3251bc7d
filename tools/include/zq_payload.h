/*
 * zq_payload.h -- writing a test program for the runtime in a few lines of C.
 *
 * Compile with the payload flags (cmake/Payload.cmake) and convert with
 * tools/zqpayload.  The converter turns calls of undeclared-here-but-extern
 * routines into import records, addresses of data in code into relocation
 * records, and addresses stored in data into the data relocation stream.
 *
 * Invariants:
 * - ZQ_LITERAL lays down exactly the literal string record of data1: a
 *   4-aligned buffer (length byte, 255 when longer; text; NUL; zero padding
 *   to a multiple of 4) directly followed by the 16-byte record
 *   {1, address of the length byte, length, length}.  Literals are writable
 *   (.data): locking one writes its count.  Empty literals are refused; the
 *   empty string is the null pointer.
 * - Tables (project class table, class entries, project objects) are static
 *   arrays of 32-bit words built with ZQ_LIST, which prefixes the count.
 * - Code addresses may be stored in data only; a routine's address used as an
 *   immediate operand in code cannot be expressed in a payload.
 */
#ifndef ZQ_PAYLOAD_H
#define ZQ_PAYLOAD_H

#include <stddef.h>

typedef unsigned int zq_word;

/* The runtime's string record. */
typedef struct zq_string_record {
    int count;
    const unsigned char* chars;
    int capacity;
    int length;
} zq_string_record;

#define ZQ_LITERAL_LEN(text) (sizeof(text) - 1)

/* A literal string record: ZQ_LITERAL(hello, "Hello"); use it as ZQ_STR(hello). */
#define ZQ_LITERAL(name, lit)                                                             \
    _Static_assert(sizeof(lit) > 1, "the empty string is a null pointer, not a literal");  \
    static struct {                                                                        \
        unsigned char length_byte;                                                         \
        char characters[sizeof(lit)];                                                      \
        zq_string_record record;                                                           \
    } name##_zqlit __attribute__((aligned(4), used)) = {                                   \
        ZQ_LITERAL_LEN(lit) > 255 ? 255 : ZQ_LITERAL_LEN(lit),                             \
        lit,                                                                               \
        {1, &name##_zqlit.length_byte, (int)ZQ_LITERAL_LEN(lit), (int)ZQ_LITERAL_LEN(lit)}}

/* The record of a literal, as the pointer the runtime's string arguments take. */
#define ZQ_STR(name) ((void*)&name##_zqlit.record)

/* Words of tables: addresses and counts. */
#define ZQ_W(x) ((zq_word)(x))
#define ZQ_S(name) ((zq_word)&name##_zqlit.record)
#define ZQ_F(routine) ((zq_word)&(routine))

/* The number of arguments (0 to 32) and a list prefixed by its count. */
#define ZQ_NARGS(...) ZQ_NARGS_(0, ##__VA_ARGS__, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, \
    20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define ZQ_NARGS_(_0, _1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, \
    _17, _18, _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, n, ...) n
#define ZQ_LIST(...) ZQ_NARGS(__VA_ARGS__), ##__VA_ARGS__
#define ZQ_PAIRS(...) ZQ_NARGS(__VA_ARGS__) / 2, ##__VA_ARGS__
#define ZQ_TRIPLES(...) ZQ_NARGS(__VA_ARGS__) / 3, ##__VA_ARGS__

/*
 * Project class table:
 *   zq_word table[] = { ZQ_LIST(ZQ_W(app_entry), ZQ_W(my_class)),   classes by index
 *                       ZQ_LIST(ZQ_W(object_1), ...) };                project objects
 *
 * Class entry of kind 1 (a built-in or plugin class by name):
 *   ZQ_LITERAL(app_name, "Application");
 *   zq_word app_entry[] = { ZQ_CLASS_BUILTIN(app_name) };
 *
 * Class entry of kind 0 (a class of the program), fields in their order:
 *   zq_word my_class[] = {
 *       ZQ_CLASS(28, my_name, 0),                 instance size, name literal, super index or -1
 *       ZQ_NO_INITIALISERS,                       or ZQ_INITIALISERS(ctor, dtor)
 *       ZQ_NOT_INTERFACE,                         or ZQ_IS_INTERFACE
 *       ZQ_LIST(),                                implemented interfaces by index
 *       ZQ_PAIRS(ZQ_S(m_name), ZQ_F(method)),     methods (an interface lists names only: ZQ_LIST)
 *       ZQ_TRIPLES(ZQ_S(open_name), ZQ_F(on_open), 0),   event handlers: name, code, key
 *       ZQ_PAIRS(),                               menu handlers: lower-case item name, code
 *       ZQ_LIST(ZQ_F(method)) };                  the method table
 */
#define ZQ_CLASS_BUILTIN(name) 1, ZQ_S(name)
#define ZQ_CLASS(size, name, super) 0, (size), ZQ_S(name), (zq_word)(super)
#define ZQ_CLASS_UNNAMED(size, super) 0, (size), 0, (zq_word)(super)
#define ZQ_NO_INITIALISERS 0
#define ZQ_INITIALISERS(ctor, dtor) 1, ZQ_F(ctor), ZQ_F(dtor)
#define ZQ_NOT_INTERFACE 0
#define ZQ_IS_INTERFACE 1

/* Project objects list entries (each its own static array: zq_word e[] = { ZQ_OBJ_MOVIE(0) };). */
#define ZQ_OBJ_MOVIE(item) 3, (item)
#define ZQ_OBJ_INSTANCE(class_index, word_address) 5, (class_index), ZQ_W(word_address)
#define ZQ_OBJ_SOUND(item) 6, (item)
#define ZQ_OBJ_KIND7(item) 7, (item)
#define ZQ_OBJ_KIND8(item) 8, (item)
#define ZQ_OBJ_CURSOR(item) 9, (item)
/* kind 10: kind name (a C string literal), data source bytes and their count */
#define ZQ_OBJ_DATABASE(kind_text, bytes, count) \
    10, (zq_word)(sizeof(kind_text) - 1), ZQ_W(kind_text), ZQ_W(bytes), (count)

/* Kind 1 (picture) and kind 2 (menu bar) with raw bytes given as a string literal:
 *   ZQ_OBJ_MENU_BAR(menus, "\x01\x02...");   then use ZQ_W(&menus) in the objects list. */
#define ZQ_OBJ_MENU_BAR(name, bytes)                                                 \
    static struct {                                                                  \
        zq_word kind, length;                                                        \
        unsigned char data[sizeof(bytes) - 1];                                       \
    } name __attribute__((aligned(4), used)) = {2, sizeof(bytes) - 1, bytes}
#define ZQ_OBJ_PICTURE(name, item, bytes)                                            \
    static struct {                                                                  \
        zq_word kind, item_number;                                                   \
        unsigned char data[sizeof(bytes) - 1];                                       \
    } name __attribute__((aligned(4), used)) = {1, (item), bytes}

/* Packed integer of one byte (values -63 to 63). */
#define ZQ_PACKED1(v) ((unsigned char)((v) < 0 ? 0x40 | -(v) : (v)))
#define ZQ_BE32(v) \
    (unsigned char)((zq_word)(v) >> 24), (unsigned char)((zq_word)(v) >> 16), \
    (unsigned char)((zq_word)(v) >> 8), (unsigned char)(v)

/*
 * Kind 4: the settings stream with no file types and no texts:
 *   ZQ_OBJ_SETTINGS(settings, appearance, script_code, mdi_flag, "Caption");
 * The caption is at most 63 bytes (its packed length takes one byte).
 */
#define ZQ_OBJ_SETTINGS(name, appearance, script, mdi, caption)                           \
    _Static_assert(sizeof(caption) - 1 <= 63, "caption longer than 63 bytes");             \
    static struct {                                                                        \
        zq_word kind, unused_pointer, length;                                              \
        unsigned char appearance_flag, unused[4], script_code[4], file_types, texts;       \
        unsigned char mdi_flag, caption_length;                                            \
        char caption_text[sizeof(caption) - 1];                                            \
    } name __attribute__((aligned(4), used)) = {                                           \
        4, 0, 13 + sizeof(caption) - 1, (appearance), {0, 0, 0, 0}, {ZQ_BE32(script)}, 0, 0, \
        (mdi), ZQ_PACKED1(sizeof(caption) - 1), caption}

/*
 * Routines of the runtime entry table, as the compiled code calls them
 * (cdecl; strings and objects are record pointers, borrowed as arguments,
 * owned by the caller as results).  Any other entry routine can be declared
 * the same way; names C cannot spell are mapped with --import SYMBOL=NAME.
 */
void Win32InstallPlugins(void* plugin_blocks);
void RuntimeInit(void* project_class_table);
/* description: a window description (tools/zqdesc); instance_variable: the
   window's implicit instance variable, or null for an explicit new instance. */
void* RuntimeCreateWindow(const void* description, void** instance_variable);
int RuntimeRun(void);
void RuntimeMsgBox(void* text);
void RuntimeLockObject(void* object);
void RuntimeUnlockObject(void* object);
void RuntimeLockString(void* text);
void RuntimeUnlockString(void* text);
void* RuntimeAddString(void* first, void* second);
int RuntimeStringCompare(void* first, void* second);
void* RuntimeNewObject(int class_index);
void* RuntimeProjectObject(int index);
void RuntimeRaiseException(void* object);
void RuntimeNilObject(void);
int RuntimeObjectIsa(void* object, int class_index);
void RuntimeCheckCast(void* object, int class_index);
int RuntimeTicks(void);
double RuntimeMicroseconds(void);
void RuntimeBeep(void);
int StringLen(void* text);
void* StringLeft(void* text, int count);
void* StringMid3(void* text, int start, int count);
int StringInStr(void* text, void* find);
void* StringUCase(void* text);
void* StringLCase(void* text);
void ApplicationQuit(void* application);
void* getAppObject(void);

#endif
