/* A compiled program that works on string literals laid down in its data1
   block: the runtime must share them (a result equal to a literal is that
   literal with one more reference), never free them, and hand back records
   that the compiled code reads directly. Any failed check shows its own
   message and ends with status 1; success shows the concatenated greeting. */
#include "zq_payload.h"

unsigned StringToOSType(void* text);
void* StringToCString(void* text);
void* StringToPString(void* text);
void* VELTBuildString(const void* bytes, int count);
void stringSetter(void* object, int offset, void* value);
void* stringGetter(void* object, int offset);

ZQ_LITERAL(hello, "Hello");
ZQ_LITERAL(world, ", world");
ZQ_LITERAL(lower, "abc");
ZQ_LITERAL(upper, "ABC");
ZQ_LITERAL(not_shared, "concatenation with the empty string did not share the literal");
ZQ_LITERAL(not_back, "the literal's count did not come back to 1");
ZQ_LITERAL(bad_record, "the concatenation's record is wrong");
ZQ_LITERAL(bad_compare, "the string comparison is wrong");
ZQ_LITERAL(bad_views, "the string views are wrong");
ZQ_LITERAL(bad_left, "the left part of a whole literal was not the literal");
ZQ_LITERAL(bad_field, "the string field accessors are wrong");

static int count_of(void* s) { return ((zq_string_record*)s)->count; }

static int fail(void* message) {
    RuntimeMsgBox(message);
    return 1;
}

static zq_word no_classes[] = { ZQ_LIST(), ZQ_LIST() };

int zq_main(void) {
    Win32InstallPlugins(0); /* the entry sequence the compiler emits */
    RuntimeInit(no_classes);
    void* s = RuntimeAddString(0, ZQ_STR(hello));
    if (s != ZQ_STR(hello) || count_of(s) != 2) return fail(ZQ_STR(not_shared));
    RuntimeUnlockString(s);
    if (count_of(ZQ_STR(hello)) != 1) return fail(ZQ_STR(not_back));

    void* left = StringLeft(ZQ_STR(hello), 5);
    if (left != ZQ_STR(hello) || count_of(left) != 2) return fail(ZQ_STR(bad_left));
    RuntimeUnlockString(left);
    if (count_of(ZQ_STR(hello)) != 1) return fail(ZQ_STR(not_back));

    void* greeting = RuntimeAddString(ZQ_STR(hello), ZQ_STR(world));
    zq_string_record* r = (zq_string_record*)greeting;
    if (r->count != 1 || r->length != 12 || r->capacity != 14 || r->chars[0] != 12 || r->chars[13] != 0)
        return fail(ZQ_STR(bad_record));

    if (RuntimeStringCompare(ZQ_STR(lower), ZQ_STR(upper)) != 0 || RuntimeStringCompare(0, ZQ_STR(lower)) != -1 ||
        RuntimeStringCompare(ZQ_STR(upper), 0) != 1)
        return fail(ZQ_STR(bad_compare));

    const unsigned char* c = (const unsigned char*)StringToCString(greeting);
    const unsigned char* p = (const unsigned char*)StringToPString(greeting);
    unsigned code = StringToOSType(ZQ_STR(lower));
    if (c != r->chars + 1 || p != r->chars || code != (0x20u << 24 | 'c' << 16 | 'b' << 8 | 'a') ||
        *(const char*)StringToCString(0) != 0 || StringToOSType(0) != 0x3F3F3F3Fu)
        return fail(ZQ_STR(bad_views));

    /* An object's string field: stored with a reference of its own. */
    void* fields[8] = {0};
    stringSetter(fields, 24, ZQ_STR(world));
    stringSetter(fields, 24, fields[6]); /* the value the field already holds */
    void* got = stringGetter(fields, 24);
    if (got != ZQ_STR(world) || count_of(got) != 3) return fail(ZQ_STR(bad_field));
    RuntimeUnlockString(got);
    stringSetter(fields, 24, 0);
    if (count_of(ZQ_STR(world)) != 1) return fail(ZQ_STR(not_back));

    RuntimeMsgBox(greeting);
    RuntimeUnlockString(greeting);
    return 0;
}
