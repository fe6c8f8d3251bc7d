/* A compiled program that asks for a file through the save dialog twice:
   the automation script (save_dialog.script) types a name and saves the
   first time and cancels the second. The chosen item is written and read
   back through a text stream, then deleted; the cancelled dialog gives nil. */
#include "zq_payload.h"

void* RuntimeGetSaveFolderItem(void* types);
void* fileNameGetter(void* item, int cookie);
void* FolderItemCreateTextFile(void* item);
void* FolderItemOpenTextFile(void* item);
void FolderItemDelete(void* item);
unsigned char fileExistsGetter(void* item, int cookie);
void TextOutputStreamWriteLine(void* stream, void* text);
void TextOutputStreamClose(void* stream);
void* TextInputStreamReadLine(void* stream);
void TextInputStreamClose(void* stream);

ZQ_LITERAL(chosen, "zq chosen file.txt");
ZQ_LITERAL(line, "saved through the dialog");
ZQ_LITERAL(ok, "The save dialog chose the file and then cancelled.");
ZQ_LITERAL(bad_choice, "The save dialog did not give the typed name.");
ZQ_LITERAL(bad_file, "The chosen file did not read back.");
ZQ_LITERAL(bad_cancel, "The cancelled dialog gave an item.");

ZQ_LITERAL(app_name, "Application");
static zq_word app_entry[] = { ZQ_CLASS_BUILTIN(app_name) };
ZQ_OBJ_SETTINGS(settings, 0, 0, 0, "Dialogs");
zq_word project_classes[] = { ZQ_LIST(ZQ_W(app_entry)), ZQ_LIST(ZQ_W(&settings)) };

static int fail(void* message) {
    RuntimeMsgBox(message);
    return 1;
}

static int same(void* got, void* want) {
    int r = got && RuntimeStringCompare(got, want) == 0;
    RuntimeUnlockString(got);
    return r;
}

int zq_main(void) {
    Win32InstallPlugins(0); /* the entry sequence the compiler emits */
    RuntimeInit(project_classes);
    void* item = RuntimeGetSaveFolderItem(0 /* no file types */);
    if (!item || !same(fileNameGetter(item, 0), ZQ_STR(chosen))) return fail(ZQ_STR(bad_choice));
    void* out = FolderItemCreateTextFile(item);
    if (!out) return fail(ZQ_STR(bad_file));
    TextOutputStreamWriteLine(out, ZQ_STR(line));
    TextOutputStreamClose(out);
    RuntimeUnlockObject(out);
    void* in = FolderItemOpenTextFile(item);
    if (!in || !same(TextInputStreamReadLine(in), ZQ_STR(line))) return fail(ZQ_STR(bad_file));
    TextInputStreamClose(in);
    RuntimeUnlockObject(in);
    FolderItemDelete(item);
    if (fileExistsGetter(item, 0)) return fail(ZQ_STR(bad_file));
    RuntimeUnlockObject(item);

    if (RuntimeGetSaveFolderItem(0 /* no file types */)) return fail(ZQ_STR(bad_cancel));
    RuntimeMsgBox(ZQ_STR(ok));
    return 0;
}
