/* The menu bar: the window's menu handler takes Copy, the application's
   takes a clone of Paste (with the clone's index), the EnableMenuItems
   handlers of the window and the application enable what they handle, the
   Quit item ends the application, and closing an item twice is harmless. */
#include "zq_payload.h"
#include "menu_program.h"

/* Sets up a menu from the project's tables, changes it from code, and then lets RuntimeRun deliver
   the choices. The window's handlers deal with EditCopy and the application's with the clone of
   EditPaste, each enabling its own item. zq_main must make the clones before the loop starts,
   because the application enables index 0 by number. Results are added to log_text, which is shown
   after the loop. */
void* RuntimeMenuReference(void* name);
void* RuntimeMenuArrayReference(void* name, int index);
void* RuntimeCloneMenu(void* name);
void RuntimeCloseMenuItem(void* item);
void RuntimeEnableMenu(void* item);
void* menuItemTextGetter(void* item, int parameter);
void menuItemTextSetter(void* item, int parameter, void* text);

ZQ_LITERAL(app_name, "Application");
ZQ_LITERAL(window_name, "Window");
ZQ_LITERAL(item_name, "MenuItem");
ZQ_LITERAL(quit_name, "QuitMenuItem");
ZQ_LITERAL(main_name, "MenuWindow");
ZQ_LITERAL(my_app_name, "MenuApp");
ZQ_LITERAL(close_name, "Close");
ZQ_LITERAL(enable_name, "EnableMenuItems");
ZQ_LITERAL(copy_handler, "editcopy");
ZQ_LITERAL(paste_handler, "editpaste");
ZQ_LITERAL(edit_copy, "EditCopy");
ZQ_LITERAL(edit_paste, "EditPaste");
ZQ_LITERAL(copy_text, "Copy");
ZQ_LITERAL(paste_again, "Paste Again");
ZQ_LITERAL(log_found, "Found");
ZQ_LITERAL(log_missing, "Missing");
ZQ_LITERAL(log_closed_twice, ";ClosedTwice");
ZQ_LITERAL(log_copy, ";Copy");
ZQ_LITERAL(log_paste0, ";Paste0");
ZQ_LITERAL(log_paste_other, ";PasteOther");
ZQ_LITERAL(log_close, ";Close");

static void* log_text;
void* main_instance;

/* The join reads the old string, so its release has to wait until the new one is made. */
static void log_add(void* lit) {
    void* n = RuntimeAddString(log_text, lit);
    RuntimeUnlockString(log_text);
    log_text = n;
}

/* A negative index asks for the item by name alone; 0 and up picks a clone. The reference from the
   lookup is released here, so callers have nothing to free. */
static void enable_named(void* name, int index) {
    void* item = index < 0 ? RuntimeMenuReference(name) : RuntimeMenuArrayReference(name, index);
    RuntimeEnableMenu(item);
    RuntimeUnlockObject(item);
}

static void window_enable(void* w) { enable_named(ZQ_STR(edit_copy), -1); }
/* Returning 1 tells the runtime that the choice has been handled. */
static int window_copy(void* w) {
    log_add(ZQ_STR(log_copy));
    return 1;
}
static void window_close(void* w) { log_add(ZQ_STR(log_close)); }
static void app_enable(void* app) { enable_named(ZQ_STR(edit_paste), 0); }
/* Gets the clone's index, which window_copy does without because Copy is a single item. The first
   clone must arrive as 0; another number logs ";PasteOther". */
static int app_paste(void* app, int index) {
    log_add(index == 0 ? ZQ_STR(log_paste0) : ZQ_STR(log_paste_other));
    return 1;
}

static zq_word app_entry[] = { ZQ_CLASS_BUILTIN(app_name) };
static zq_word window_entry[] = { ZQ_CLASS_BUILTIN(window_name) };
static zq_word item_entry[] = { ZQ_CLASS_BUILTIN(item_name) };
static zq_word quit_entry[] = { ZQ_CLASS_BUILTIN(quit_name) };
/* Events go in the triples, while menu handlers go in the pairs after them, keyed by the item's
   name in lower case: "editcopy" for EditCopy. */
static zq_word main_class[] = { ZQ_CLASS(108, main_name, 1), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(),
    ZQ_TRIPLES(ZQ_S(enable_name), ZQ_F(window_enable), 0, ZQ_S(close_name), ZQ_F(window_close), 0),
    ZQ_PAIRS(ZQ_S(copy_handler), ZQ_F(window_copy)), ZQ_LIST() };
static zq_word my_app[] = { ZQ_CLASS(28, my_app_name, 0), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(), ZQ_TRIPLES(ZQ_S(enable_name), ZQ_F(app_enable), 0),
    ZQ_PAIRS(ZQ_S(paste_handler), ZQ_F(app_paste)), ZQ_LIST() };
/* The second list holds the menus. Entries 0 and 1 must stay put, as the classes above refer to
   them by position. */
zq_word project_classes[] = {
    ZQ_LIST(ZQ_W(app_entry), ZQ_W(window_entry), ZQ_W(item_entry), ZQ_W(main_class), ZQ_W(quit_entry),
            ZQ_W(my_app)),
    ZQ_LIST(ZQ_W(&menus)) };

int zq_main(void) {
    Win32InstallPlugins(0);
    RuntimeInit(project_classes);
    if (!main_instance) main_instance = RuntimeCreateWindow(main_window, &main_instance);
    void* copy = RuntimeMenuReference(ZQ_STR(edit_copy));
    /* A missing item skips the getter and leaves text null, which then logs "Missing". */
    void* text = copy ? menuItemTextGetter(copy, 0) : 0;
    log_add(text && RuntimeStringCompare(text, ZQ_STR(copy_text)) == 0 ? ZQ_STR(log_found) : ZQ_STR(log_missing));
    RuntimeUnlockString(text);
    RuntimeUnlockObject(copy);

    void* again = RuntimeCloneMenu(ZQ_STR(edit_paste));   /* index 0 */
    /* A caption of its own tells the clone from the original Paste. */
    menuItemTextSetter(again, 0, ZQ_STR(paste_again));
    RuntimeUnlockObject(again);
    void* extra = RuntimeCloneMenu(ZQ_STR(edit_paste));   /* index 1 */
    RuntimeCloseMenuItem(extra);
    /* The reference in extra is kept until after this second close, so the call still gets a live
       object. */
    RuntimeCloseMenuItem(extra);
    RuntimeUnlockObject(extra);
    /* Reached only if the second close returned. */
    log_add(ZQ_STR(log_closed_twice));

    RuntimeRun();
    RuntimeUnlockObject(main_instance);
    RuntimeMsgBox(log_text);
    RuntimeUnlockString(log_text);
    return 0;
}
