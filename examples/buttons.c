/* An example with a window from its description: a Count button that adds
   one (or ten while the check box is checked), a Reset button and an Edit >
   Reset menu item that start again, and a Paint handler that draws the
   count as a bar and a text. File > Quit ends it. Without a display the
   runtime shows nothing; ./zq example buttons then drives it with
   buttons.script and saves a snapshot of its window as counter.png. */
#include "zq_payload.h"
#include "buttons.h"

void formRefresh(void* window);
void* RuntimeControlFetch(void* window, void* name);
int checkBoxValueGetter(void* control, int parameter);
void RuntimeEnableMenu(void* item);
void* RuntimeMenuReference(void* name);
void graphicsForeColorSetter(void* g, int parameter, int color);
void RuntimeGraphicsFillRect(void* g, int x, int y, int width, int height);
void RuntimeGraphicsDrawRect(void* g, int x, int y, int width, int height);
void RuntimeGraphicsDrawString(void* g, void* text, int x, int y, int width);
void* StringStr(double value);

ZQ_LITERAL(app_name, "Application");
ZQ_LITERAL(window_name, "Window");
ZQ_LITERAL(item_name, "MenuItem");
ZQ_LITERAL(push_name, "PushButton");
ZQ_LITERAL(check_name, "CheckBox");
ZQ_LITERAL(quit_name, "QuitMenuItem");
ZQ_LITERAL(counter_name, "CounterWindow");
ZQ_LITERAL(count_name, "CountButtonClass");
ZQ_LITERAL(loud_name, "LoudBoxClass");
ZQ_LITERAL(reset_name, "ResetButtonClass");
ZQ_LITERAL(my_app_name, "CounterApp");
ZQ_LITERAL(action_name, "Action");
ZQ_LITERAL(paint_name, "Paint");
ZQ_LITERAL(enable_name, "EnableMenuItems");
ZQ_LITERAL(reset_handler, "editreset");
ZQ_LITERAL(reset_item, "EditReset");
ZQ_LITERAL(loud_control, "LoudBox");
ZQ_LITERAL(label, "Count: ");

/* Shared by the handlers and paint. Whatever changes it must call formRefresh afterwards, as reset
   and count_action do, or the window keeps showing the old number. */
static int count;
/* Null until zq_main stores the window here. The handlers use it to reach the window, since the
   button handlers receive only their control. */
void* counter_instance;

static void reset(void) {
    count = 0;
    formRefresh(counter_instance);
}

static void count_action(void* button) {
    void* loud = RuntimeControlFetch(counter_instance, ZQ_STR(loud_control));
    /* The box is read at each press, so toggling it affects later presses only. Just the low byte
       of the result counts: 0x01 adds ten, while 0x100 masks to zero and adds one. */
    count += (checkBoxValueGetter(loud, 0) & 0xFF) ? 10 : 1;
    formRefresh(counter_instance);
}
/* Nothing to do on a toggle, because count_action reads the box itself. */
static void loud_action(void* box) {}
static void reset_action(void* button) { reset(); }
static int reset_menu(void* window) {
    reset();
    return 1;
}
/* The menu reference is released here once the item is enabled, so item must not be used after the
   unlock. */
static void enable_items(void* window) {
    void* item = RuntimeMenuReference(ZQ_STR(reset_item));
    RuntimeEnableMenu(item);
    RuntimeUnlockObject(item);
}

static void paint(void* window, void* g) {
    if (!g) return;
    /* Four pixels per count, capped at the frame's width: 10 gives 40, 35 gives exactly 140, and
       36 would give 144 but stays at 140. The text below still shows the full count. */
    int bar = count * 4 > 140 ? 140 : count * 4;
    graphicsForeColorSetter(g, 0, 0x3060C0);
    RuntimeGraphicsFillRect(g, 160, 24, bar, 20);
    /* Black applies to both the frame and the text. The frame is drawn after the fill so that the
       bar does not cover its edge. */
    graphicsForeColorSetter(g, 0, 0x000000);
    RuntimeGraphicsDrawRect(g, 160, 24, 140, 20);
    void* number = StringStr((double)count);
    void* text = RuntimeAddString(ZQ_STR(label), number);
    RuntimeGraphicsDrawString(g, text, 160, 70, 0);
    /* Both strings made for this paint are released only after the draw call has used them; the
       label literal is not. */
    RuntimeUnlockString(text);
    RuntimeUnlockString(number);
}

static zq_word app_entry[] = { ZQ_CLASS_BUILTIN(app_name) };
static zq_word window_entry[] = { ZQ_CLASS_BUILTIN(window_name) };
static zq_word item_entry[] = { ZQ_CLASS_BUILTIN(item_name) };
static zq_word push_entry[] = { ZQ_CLASS_BUILTIN(push_name) };
static zq_word check_entry[] = { ZQ_CLASS_BUILTIN(check_name) };
static zq_word quit_entry[] = { ZQ_CLASS_BUILTIN(quit_name) };
/* The last number in ZQ_CLASS is the parent's position in project_classes: 1 is Window here, 8
   PushButton, 9 CheckBox and 0 App below. Reordering that list means changing these numbers too. */
static zq_word counter_class[] = { ZQ_CLASS(108, counter_name, 1), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(),
    ZQ_TRIPLES(ZQ_S(paint_name), ZQ_F(paint), 0, ZQ_S(enable_name), ZQ_F(enable_items), 0),
    ZQ_PAIRS(ZQ_S(reset_handler), ZQ_F(reset_menu)), ZQ_LIST() };
static zq_word count_class[] = { ZQ_CLASS(116, count_name, 8), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(), ZQ_TRIPLES(ZQ_S(action_name), ZQ_F(count_action), 0), ZQ_PAIRS(), ZQ_LIST() };
static zq_word loud_class[] = { ZQ_CLASS(128, loud_name, 9), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(), ZQ_TRIPLES(ZQ_S(action_name), ZQ_F(loud_action), 0), ZQ_PAIRS(), ZQ_LIST() };
static zq_word reset_class[] = { ZQ_CLASS(116, reset_name, 8), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(), ZQ_TRIPLES(ZQ_S(action_name), ZQ_F(reset_action), 0), ZQ_PAIRS(), ZQ_LIST() };
static zq_word my_app[] = { ZQ_CLASS(28, my_app_name, 0), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(), ZQ_TRIPLES(), ZQ_PAIRS(), ZQ_LIST() };
/* 0 App, 1 Window, 2 MenuItem, 3 window, 4 Count, 5 Loud, 6 Reset, 7 Quit, 8 PushButton, 9 CheckBox, 10 app */
zq_word project_classes[] = {
    ZQ_LIST(ZQ_W(app_entry), ZQ_W(window_entry), ZQ_W(item_entry), ZQ_W(counter_class), ZQ_W(count_class),
            ZQ_W(loud_class), ZQ_W(reset_class), ZQ_W(quit_entry), ZQ_W(push_entry), ZQ_W(check_entry),
            ZQ_W(my_app)),
    ZQ_LIST(ZQ_W(&counter_menus)) };

int zq_main(void) {
    Win32InstallPlugins(0);
    RuntimeInit(project_classes);
    /* Comes after RuntimeInit, which is given the class list the window depends on. An instance
       that is already set is kept rather than replaced. */
    if (!counter_instance) counter_instance = RuntimeCreateWindow(counter_window, &counter_instance);
    RuntimeRun();
    /* Released only once RuntimeRun has returned, since the handlers use the window while it runs. */
    RuntimeUnlockObject(counter_instance);
    return 0;
}
