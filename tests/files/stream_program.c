/* A compiled program that writes a text file and a binary file in the
   temporary folder through the folder item and stream entries, reads them
   back, deletes them, and reports the first step that went wrong or that
   all went right. */
#include "zq_payload.h"

/* Folder items and streams returned by these entries belong to the program, which gives each one
   back with RuntimeUnlockObject. Closing a stream does not replace that release. */
void* getTemporaryItemsFolder(void);
void* FolderChild(void* folder, void* name);
void* FolderItemCreateTextFile(void* item);
void* FolderItemOpenTextFile(void* item);
void* FolderItemCreateBinaryFile(void* item, void* type);
void* FolderItemOpenBinaryFile(void* item, int read_write);
void FolderItemDelete(void* item);
unsigned char fileExistsGetter(void* item, int cookie);
void TextOutputStreamWriteLine(void* stream, void* text);
void TextOutputStreamWrite(void* stream, void* text);
void TextOutputStreamClose(void* stream);
void* TextInputStreamReadLine(void* stream);
void* TextInputStreamReadAll(void* stream);
unsigned char TextInputStreamEOF(void* stream, int cookie);
void TextInputStreamClose(void* stream);
void BinaryStreamWriteLong(void* stream, int value);
void BinaryStreamWriteDouble(void* stream, double value);
void BinaryStreamWritePString(void* stream, void* text);
int BinaryStreamReadLong(void* stream);
double BinaryStreamReadDouble(void* stream);
void* BinaryStreamReadPString(void* stream);
int BinaryStreamGetLength(void* stream, int cookie);
void BinaryStreamSetPosition(void* stream, int cookie, int position);
unsigned char BinaryStreamEOF(void* stream, int cookie);
void BinaryStreamClose(void* stream);

/* The accented letter takes the file name through the code page conversion on creating, opening
   and deleting. */
ZQ_LITERAL(text_name, "zq stream program \xE9.txt");
ZQ_LITERAL(binary_name, "zq stream program.bin");
ZQ_LITERAL(line1, "The first line");
ZQ_LITERAL(line2, "caf\xE9");
ZQ_LITERAL(tail, "no line end");
ZQ_LITERAL(pascal, "pascal");
ZQ_LITERAL(ok, "Streams work through the entry table.");
ZQ_LITERAL(bad_folder, "The temporary folder is missing.");
ZQ_LITERAL(bad_create, "A stream could not be created.");
ZQ_LITERAL(bad_text, "The text file did not read back.");
ZQ_LITERAL(bad_binary, "The binary file did not read back.");
ZQ_LITERAL(bad_delete, "A file was not deleted.");

ZQ_LITERAL(app_name, "Application");
static zq_word app_entry[] = { ZQ_CLASS_BUILTIN(app_name) };
ZQ_OBJ_SETTINGS(settings, 0, 0, 0, "Streams");
zq_word project_classes[] = { ZQ_LIST(ZQ_W(app_entry)), ZQ_LIST(ZQ_W(&settings)) };

/* Returns 1 so that a failing step can show its message and leave zq_main in one statement. */
static int fail(void* message) {
    RuntimeMsgBox(message);
    return 1;
}

/* Consumes got: it is unlocked whether or not it matches, so pass an owned result and do not use
   it afterwards. A null result counts as a mismatch. want is only read, which is why literals can
   be passed. */
static int same(void* got, void* want) {
    int r = got && RuntimeStringCompare(got, want) == 0 &&
            ((zq_string_record*)got)->length == ((zq_string_record*)want)->length;
    RuntimeUnlockString(got);
    return r;
}

int zq_main(void) {
    Win32InstallPlugins(0); /* the entry sequence the compiler emits */
    RuntimeInit(project_classes);
    void* temp = getTemporaryItemsFolder();
    if (!temp) return fail(ZQ_STR(bad_folder));
    void* text = FolderChild(temp, ZQ_STR(text_name));
    void* binary = FolderChild(temp, ZQ_STR(binary_name));

    void* out = FolderItemCreateTextFile(text);
    if (!out) return fail(ZQ_STR(bad_create));
    TextOutputStreamWriteLine(out, ZQ_STR(line1));
    TextOutputStreamWriteLine(out, ZQ_STR(line2));
    /* The last piece is written without a line end, so there is still text for ReadAll after two
       lines have been read. */
    TextOutputStreamWrite(out, ZQ_STR(tail));
    /* The stream is closed before the file is opened again below, so the reader finds the complete
       text. */
    TextOutputStreamClose(out);
    RuntimeUnlockObject(out);

    void* in = FolderItemOpenTextFile(text);
    if (!in) return fail(ZQ_STR(bad_text));
    /* Each read moves the stream on, so the order of these tests matters, and the chain stops at
       the first mismatch. The end must not be reported while the tail is unread, and must be
       reported once ReadAll has taken it. */
    if (!same(TextInputStreamReadLine(in), ZQ_STR(line1)) || !same(TextInputStreamReadLine(in), ZQ_STR(line2)) ||
        TextInputStreamEOF(in, 0) || !same(TextInputStreamReadAll(in), ZQ_STR(tail)) || !TextInputStreamEOF(in, 0))
        return fail(ZQ_STR(bad_text));
    TextInputStreamClose(in);
    RuntimeUnlockObject(in);

    void* b = FolderItemCreateBinaryFile(binary, 0);
    if (!b) return fail(ZQ_STR(bad_create));
    BinaryStreamWriteLong(b, 0x01020304);
    BinaryStreamWriteDouble(b, 2.5);
    BinaryStreamWritePString(b, ZQ_STR(pascal));
    BinaryStreamClose(b);
    RuntimeUnlockObject(b);

    b = FolderItemOpenBinaryFile(binary, 0);
    /* The length is 4 bytes for the long, 8 for the double and 7 for the string, which is one
       count byte and six letters: 19 in all. The reads must follow the order of the writes. */
    if (!b || BinaryStreamGetLength(b, 0) != 19 || BinaryStreamReadLong(b) != 0x01020304 ||
        BinaryStreamReadDouble(b) != 2.5 || !same(BinaryStreamReadPString(b), ZQ_STR(pascal)) ||
        !BinaryStreamEOF(b, 0))
        return fail(ZQ_STR(bad_binary));
    /* Offset 3 is the last byte of the long, 04. The next three bytes open the double 2.5, stored
       high byte first as 40 04 00, so the long read there is 0x04400400. */
    BinaryStreamSetPosition(b, 0, 3);
    if (BinaryStreamReadLong(b) != 0x04400400) return fail(ZQ_STR(bad_binary));
    RuntimeUnlockObject(b); /* released without Close: the destructor closes it */

    FolderItemDelete(text);
    FolderItemDelete(binary);
    /* The items outlive the files they name and can still be asked whether those exist, so they
       are released only after this check. */
    if (fileExistsGetter(text, 0) || fileExistsGetter(binary, 0)) return fail(ZQ_STR(bad_delete));
    RuntimeUnlockObject(text);
    RuntimeUnlockObject(binary);
    RuntimeUnlockObject(temp);
    RuntimeMsgBox(ZQ_STR(ok));
    return 0;
}
