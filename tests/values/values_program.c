/* A compiled program that uses arrays of strings and of objects (variants),
   variants and a collection through the entry table, checking results as
   it goes, from the Open handler of its application class. Bad indexes and
   conversions raise exceptions that its routines (values_catchers.S) catch. It runs its
   work twice and writes the object report after each round: the test
   compares the two, so every reference the work took must have been given
   back. The handler shows the first failed check, or that all went right. */
#include "zq_payload.h"

/* Entry routines declared by hand: the types must match the cdecl routines, since the compiler has
   nothing to check them against. A few repeat declarations of zq_payload.h, which C accepts as
   long as both agree. */
void* RuntimeCreateArray(void);
void RuntimeArrayCreateAddIndex(void* a, int lower, int upper);
int RuntimeUBound(void* a);
void RuntimeStringArrayAppend(void* a, void* s);
void RuntimeDirectWriteStringArray(void* a, int i, void* s);
void* RuntimeDirectReadStringArray(void* a, int i);
void RuntimeStringArraySort(void* a);
void RuntimeStringArrayRemove(void* a, int i);
void RuntimeRedimStringArrayLevel(void* a, int d, int u);
void RuntimeDisposeStringArray(void* a);
void RuntimeArrayStartWriteAccess(void* a, int i);
void RuntimeArrayStartReadAccess(void* a, int i);
void RuntimeWriteObjectArray(void* a, int i, void* o);
void* RuntimeReadObjectArray(void* a, int i);
void RuntimeObjectArrayAppend(void* a, void* o);
void RuntimeDisposeObjectArray(void* a);
void RuntimeDoubleArrayAppend(void* a, double v);
double RuntimeDirectReadDoubleArray(void* a, int i);
void RuntimeDoubleArraySort(void* a);
void RuntimeDisposeIntArray(void* a);
void* intToVariant(int v);
void* doubleToVariant(double v);
void* stringToVariant(void* s);
void* objectToVariant(void* o);
int variantToInt(void* v);
double variantToDouble(void* v);
void* variantToString(void* v);
int VarType(void* v);
int collectionCount(void* c);
void collectionAdd(void* c, void* v, void* key);
void* collectionItem(void* c, void* key);
void* collectionIdxItem(void* c, int i);
void collectionKeyRemove(void* c, void* key);
void* RuntimeNewObject(int id);
void RuntimeLockObject(void* o);
void RuntimeUnlockObject(void* o);
void RuntimeUnlockString(void* s);
int StringStrCompare(void* a, void* b, int mode);
double RuntimePow(double x, double y);
void debugDumpObjects(void* path);
void* newMemoryBlock(int size);
int RuntimeObjectIsa(void* o, int class_index);
/* These hand back the exception they caught, with a reference that the caller must drop; raises()
   expects 0 where the access is allowed. */
void* catch_int_read(void* array, int index);
void* catch_collection_item(void* collection, int index);
void* catch_memory_long(void* block, int offset);
void* catch_variant_to_int(void* variant, int unused);

ZQ_LITERAL(app_name, "Application");
ZQ_LITERAL(collection_name, "Collection");
ZQ_LITERAL(my_app_name, "ValuesApp");
ZQ_LITERAL(open_name, "Open");
ZQ_LITERAL(bounds_name, "OutOfBoundsException");
ZQ_LITERAL(mismatch_name, "typeMismatchException");
/* A literal starts with a count of 1 and is writable, so each reference taken or dropped shows in
   its record. The count checks below rest on that, and on every round bringing the counts back to
   1. */
ZQ_LITERAL(pear, "pear");
ZQ_LITERAL(apple, "apple");
ZQ_LITERAL(fig, "fig");
/* The two keys differ only in case, which is what collection() needs to show how keys are matched. */
ZQ_LITERAL(key_a, "a");
ZQ_LITERAL(key_upper_a, "A");
ZQ_LITERAL(half, "0.5");
ZQ_LITERAL(before, "values_heap_before.txt");
ZQ_LITERAL(after, "values_heap_after.txt");
ZQ_LITERAL(ok, "Arrays, variants and collections work.");
ZQ_LITERAL(bad_strings, "the string array is wrong");
ZQ_LITERAL(bad_objects, "the object array is wrong");
ZQ_LITERAL(bad_doubles, "the double array is wrong");
ZQ_LITERAL(bad_variants, "the variants are wrong");
ZQ_LITERAL(bad_collection, "the collection is wrong");
ZQ_LITERAL(bad_math, "RuntimePow is wrong");
ZQ_LITERAL(bad_raise, "an exception was not raised or not caught");

/* Reads the count straight from the record; for objects the checks below read the first word in
   the same way. */
static int count_of(void* s) { return ((zq_string_record*)s)->count; }

/* Uses up the reference of a and only borrows b, so a fresh result goes first and a literal
   second. Swapping them would leak the result and take a count from the literal. */
static int same_text(void* a, void* b) {
    int r = StringStrCompare(a, b, 0) == 0;
    RuntimeUnlockString(a);
    return r;
}

/* Follows the count of "pear" through the array's life: 1 for the literal, 3 after two appends, 2
   once the redim cuts one off, and 1 again after disposal. Returns null on success, otherwise the
   message to show, as the other check routines do. */
static void* strings(void) {
    void* a = RuntimeCreateArray();
    /* Bounds 0 to -1 make an empty dimension, so the first append lands at index 0. */
    RuntimeArrayCreateAddIndex(a, 0, -1);
    RuntimeStringArrayAppend(a, ZQ_STR(pear));
    RuntimeStringArrayAppend(a, ZQ_STR(apple));
    RuntimeStringArrayAppend(a, ZQ_STR(fig));
    RuntimeStringArrayAppend(a, ZQ_STR(pear));
    if (count_of(ZQ_STR(pear)) != 3) return ZQ_STR(bad_strings);
    RuntimeStringArraySort(a);
    /* The sorted order is apple, fig, pear, pear, so indexes 0 and 3 prove both ends. */
    if (!same_text(RuntimeDirectReadStringArray(a, 0), ZQ_STR(apple))) return ZQ_STR(bad_strings);
    if (!same_text(RuntimeDirectReadStringArray(a, 3), ZQ_STR(pear))) return ZQ_STR(bad_strings);
    RuntimeStringArrayRemove(a, 0);
    /* The array now holds fig, pear, pear; an upper bound of 1 keeps the first two. */
    RuntimeRedimStringArrayLevel(a, 0, 1);  /* the second pear goes */
    if (RuntimeUBound(a) != 1 || count_of(ZQ_STR(pear)) != 2) return ZQ_STR(bad_strings);
    RuntimeDisposeStringArray(a);
    if (count_of(ZQ_STR(pear)) != 1 || count_of(ZQ_STR(apple)) != 1) return ZQ_STR(bad_strings);
    return 0;
}

/* Checks a two-dimensional array of objects, 0 to 2 by 0 to 3, and the references that its
   elements hold. */
static void* objects(void) {
    void* a = RuntimeCreateArray();
    void* v = intToVariant(42);
    void* got;
    int fine;
    RuntimeArrayCreateAddIndex(a, 0, 2);
    RuntimeArrayCreateAddIndex(a, 0, 3);
    /* An element is reached in two steps: the start call takes the first index, then the read or
       write takes the last one. The pair must stay together, since the second call is not given
       the first index. */
    RuntimeArrayStartWriteAccess(a, 2);
    RuntimeWriteObjectArray(a, 3, v);
    RuntimeArrayStartWriteAccess(a, 0);
    RuntimeWriteObjectArray(a, 0, v);
    RuntimeArrayStartReadAccess(a, 2);
    got = RuntimeReadObjectArray(a, 3);
    /* Four references are alive here: the one from intToVariant, one for each of the two elements
       written, and one carried by the result of the read. */
    fine = got == v && variantToInt(got) == 42 && ((int*)v)[0] == 4;
    RuntimeUnlockObject(got);
    RuntimeDisposeObjectArray(a);
    /* With the read result unlocked and the array disposed of, only this routine's own reference
       is left, so v can still be inspected before its last unlock. */
    fine = fine && ((int*)v)[0] == 1;
    RuntimeUnlockObject(v);
    return fine ? 0 : ZQ_STR(bad_objects);
}

static void* doubles(void) {
    void* a = RuntimeCreateArray();
    int fine;
    RuntimeArrayCreateAddIndex(a, 0, -1);
    RuntimeDoubleArrayAppend(a, 2.5);
    RuntimeDoubleArrayAppend(a, -0.125);
    RuntimeDoubleArrayAppend(a, 1e300);
    RuntimeDoubleArraySort(a);
    /* Sorting only moves values and computes nothing, so exact comparison is right. The order is
       -0.125, 2.5, 1e300. */
    fine = RuntimeDirectReadDoubleArray(a, 0) == -0.125 && RuntimeDirectReadDoubleArray(a, 2) == 1e300;
    /* Doubles hold no references to give back, so the disposal routine of integer arrays serves
       here too. */
    RuntimeDisposeIntArray(a);
    return fine ? 0 : ZQ_STR(bad_doubles);
}

static void* variants(void) {
    void* d = doubleToVariant(0.5);
    void* s = stringToVariant(ZQ_STR(fig));
    void* o = objectToVariant(d);
    /* The types are 5 for a double, 8 for a string, 13 for an object and 0 for a null pointer. The
       variant s holds the second reference to "fig". */
    int fine = VarType(d) == 5 && VarType(s) == 8 && VarType(o) == 13 && VarType(0) == 0 &&
               variantToDouble(d) == 0.5 && count_of(ZQ_STR(fig)) == 2;
    /* If an earlier check failed, the conversion is skipped and no string is created, so there is
       nothing to release. */
    fine = fine && same_text(variantToString(d), ZQ_STR(half));
    /* The unlocks do not depend on fine, so a failed check still gives its references back. The
       variant o holds d, so d lives at least until o has gone. */
    RuntimeUnlockObject(o);
    RuntimeUnlockObject(s);
    RuntimeUnlockObject(d);
    fine = fine && count_of(ZQ_STR(fig)) == 1;
    return fine ? 0 : ZQ_STR(bad_variants);
}

static void* collection(void) {
    /* Class indexes count from 0 in project_classes, so 1 is the Collection entry. */
    void* c = RuntimeNewObject(1);
    void* one = intToVariant(1);
    void* two = intToVariant(2);
    void* got;
    int fine;
    if (!c) return ZQ_STR(bad_collection);
    collectionAdd(c, one, ZQ_STR(key_a));
    collectionAdd(c, two, ZQ_STR(key_upper_a));
    got = collectionItem(c, ZQ_STR(key_upper_a));
    /* The key "A" finds the entry added under "a": keys match without regard to case, and the
       first match wins even though "A" itself was added later. */
    fine = got == one && collectionCount(c) == 2;
    RuntimeUnlockObject(got);
    collectionKeyRemove(c, ZQ_STR(key_upper_a));
    /* Removing by "A" also takes the first match, so two moves down to index 1; collection indexes
       start at 1. */
    got = collectionIdxItem(c, 1);
    fine = fine && got == two && collectionCount(c) == 1;
    RuntimeUnlockObject(got);
    RuntimeUnlockObject(c);
    /* Destroying the collection must have dropped its reference to two, and the removal by key its
       reference to one. */
    fine = fine && ((int*)one)[0] == 1 && ((int*)two)[0] == 1;
    RuntimeUnlockObject(one);
    RuntimeUnlockObject(two);
    return fine ? 0 : ZQ_STR(bad_collection);
}

/* The caught exception must be of the class; its reference is given back. */
static int caught(void* e, int class_index) {
    /* A null e means that nothing was raised, which counts as a failure here. */
    int ok = e && RuntimeObjectIsa(e, class_index);
    RuntimeUnlockObject(e);
    return ok;
}

/* Provokes each exception through the catching routines and also tries the last valid position, so
   that a check that is too strict fails as well. Class 3 is OutOfBoundsException and class 4
   typeMismatchException, by their places in project_classes. */
static void* raises(void) {
    void* a = RuntimeCreateArray();
    void* c = RuntimeNewObject(1);
    void* m = newMemoryBlock(8);
    void* s = stringToVariant(ZQ_STR(fig));
    int fine;
    RuntimeArrayCreateAddIndex(a, 0, 6);
    /* The bounds are 0 to 6, so 7 and -1 are the nearest bad indexes and 6 is the last good one. */
    fine = caught(catch_int_read(a, 7), 3) && caught(catch_int_read(a, -1), 3) &&
           catch_int_read(a, 6) == 0;
    fine = fine && caught(catch_collection_item(c, 1), 3);
    /* A long takes four bytes: at offset 5 it would need bytes 5 to 8 of a block that ends at byte
       7, while offset 4 just fits. */
    fine = fine && caught(catch_memory_long(m, 5), 3) && catch_memory_long(m, 4) == 0;
    fine = fine && caught(catch_variant_to_int(s, 0), 4);
    RuntimeDisposeIntArray(a);
    RuntimeUnlockObject(c);
    RuntimeUnlockObject(m);
    RuntimeUnlockObject(s);
    return fine ? 0 : ZQ_STR(bad_raise);
}

/* Runs the checks in turn and stops at the first that returns a message; null means that all
   passed. */
static void* work(void) {
    void* why = strings();
    if (!why) why = objects();
    if (!why) why = doubles();
    if (!why) why = variants();
    if (!why) why = collection();
    if (!why) why = raises();
    /* The square root of 2 is not exact in a double, so the product is held against a bound
       slightly below 2. */
    if (!why && RuntimePow(2.0, 0.5) * RuntimePow(2.0, 0.5) < 1.9999999) why = ZQ_STR(bad_math);
    return why;
}

static void on_open(void* app) {
    void* why = work();
    if (!why) {
        /* The first report comes after a full round, not before it, so anything the runtime keeps
           from first use is in both reports. If the first round fails, no report is written. */
        debugDumpObjects(ZQ_STR(before));
        why = work();
        debugDumpObjects(ZQ_STR(after));
    }
    RuntimeMsgBox(why ? why : ZQ_STR(ok));
}

static zq_word app_entry[] = { ZQ_CLASS_BUILTIN(app_name) };
static zq_word collection_entry[] = { ZQ_CLASS_BUILTIN(collection_name) };
/* The super index 0 refers to app_entry, which makes this class an Application. The one event
   triple ties the name "Open" to on_open, and that is how the checks get started. */
static zq_word my_app[] = { ZQ_CLASS(28, my_app_name, 0), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(), ZQ_TRIPLES(ZQ_S(open_name), ZQ_F(on_open), 0), ZQ_PAIRS(), ZQ_LIST() };
static zq_word bounds_entry[] = { ZQ_CLASS_BUILTIN(bounds_name) };
static zq_word mismatch_entry[] = { ZQ_CLASS_BUILTIN(mismatch_name) };
/* The order is part of the program: the indexes 0, 1, 3 and 4 used above are positions in this
   list, so a new class belongs at the end. The second list says that there are no project objects. */
zq_word project_classes[] = {
    ZQ_LIST(ZQ_W(app_entry), ZQ_W(collection_entry), ZQ_W(my_app), ZQ_W(bounds_entry), ZQ_W(mismatch_entry)),
    ZQ_LIST() };

int zq_main(void) {
    Win32InstallPlugins(0); /* the entry sequence the compiler emits */
    RuntimeInit(project_classes);
    return 0;
}
