/* Window life: a window whose Open handler closes it (RuntimeCreateWindow
   answers nil and leaves its instance variable nil), a main window widened
   by 50 from code before it is shown (its locked controls follow by exactly
   50 at the first resize), and a CancelClose that refuses the first close
   request; a MouseDown that returns True gets its MouseUp, one that
   returns False does not. Every step appends to a log shown when RuntimeRun has returned. */
#include "zq_payload.h"
#include "lifecycle_program.h"

/* Runs two windows through their lives and records each step in log_text. The closing window comes
   and goes inside its own RuntimeCreateWindow call, before the main window exists, so its words
   come first in the log. The main window then gets its events from RuntimeRun. Small counters let
   its handlers treat the first close request, first press and first matching resize differently
   from later ones. */
void* RuntimeControlFetch(void* window, void* name);
void RuntimeCloseWindow(void* window);
int ctlPosGetter(void* control, int which);
int windowPosGetter(void* window, int which);
void windowPosSetter(void* window, int which, int value);

ZQ_LITERAL(app_name, "Application");
ZQ_LITERAL(window_name, "Window");
ZQ_LITERAL(push_name, "PushButton");
ZQ_LITERAL(main_name, "MainWindow");
ZQ_LITERAL(closing_name, "ClosingWindow");
ZQ_LITERAL(my_app_name, "LifecycleApp");
ZQ_LITERAL(open_name, "Open");
ZQ_LITERAL(close_name, "Close");
ZQ_LITERAL(cancel_close_name, "CancelClose");
ZQ_LITERAL(resized_name, "Resized");
ZQ_LITERAL(stretch_name, "Stretch");
ZQ_LITERAL(mover_name, "Mover");
ZQ_LITERAL(log_opening, "Opening");
ZQ_LITERAL(log_closed_in_open, ";ClosedInOpen");
ZQ_LITERAL(log_nil, ";Nil");
ZQ_LITERAL(log_not_nil, ";NotNil");
ZQ_LITERAL(log_open, ";Open");
ZQ_LITERAL(log_relaid, ";Relaid");
ZQ_LITERAL(log_bad_layout, ";BadLayout");
ZQ_LITERAL(log_refused, ";Refused");
ZQ_LITERAL(log_close, ";Close");
ZQ_LITERAL(mouse_down_name, "MouseDown");
ZQ_LITERAL(mouse_up_name, "MouseUp");
ZQ_LITERAL(log_down, ";Down");
ZQ_LITERAL(log_down_refused, ";DownRefused");
ZQ_LITERAL(log_up, ";Up");
ZQ_LITERAL(log_up_elsewhere, ";UpElsewhere");

static void* log_text;
void* main_instance;
void* closing_instance;
/* Counts close requests; the value before the increment decides, so only request 0 is refused. */
static int cancel_count;
/* Set once the layout has been judged, so later resizes add nothing to the log. */
static int relaid;
static int downs;

/* Joins first and releases the old string afterwards, since the join still reads it. */
static void log_add(void* lit) {
    void* n = RuntimeAddString(log_text, lit);
    RuntimeUnlockString(log_text);
    log_text = n;
}

/* Closes the window while it is still being created. Its Close handler is expected to run inside
   this call, giving "Opening;ClosedInOpen" before zq_main logs ";Nil". */
static void closing_open(void* w) {
    log_add(ZQ_STR(log_opening));
    RuntimeCloseWindow(w);
}
static void closing_close(void* w) { log_add(ZQ_STR(log_closed_in_open)); }

static void main_open(void* w) { log_add(ZQ_STR(log_open)); }
/* A nonzero answer refuses the close and 0 lets it go on, so the window needs two requests to
   close. */
static int main_cancel_close(void* w) {
    if (cancel_count++ == 0) {
        log_add(ZQ_STR(log_refused));
        return 1;
    }
    return 0;
}
static void main_close(void* w) { log_add(ZQ_STR(log_close)); }
static void main_resized(void* w) {
    /* Selector 2 is the width. Resizes at other widths are passed over without using up the single
       check. */
    if (relaid || windowPosGetter(w, 2) != 350) return;
    relaid = 1;
    void* stretch = RuntimeControlFetch(w, ZQ_STR(stretch_name));
    void* mover = RuntimeControlFetch(w, ZQ_STR(mover_name));
    /* With 50 added once, Stretch keeps its left edge at 10 and is 150 wide, while Mover stays 50
       wide and sits at 200. Adding it twice would give 200 wide and 250 across, and log
       ";BadLayout". */
    int ok = ctlPosGetter(stretch, 0) == 10 && ctlPosGetter(stretch, 2) == 150 && ctlPosGetter(stretch, 1) == 10 &&
             ctlPosGetter(mover, 0) == 200 && ctlPosGetter(mover, 2) == 50 && ctlPosGetter(mover, 1) == 40;
    log_add(ok ? ZQ_STR(log_relaid) : ZQ_STR(log_bad_layout));
}

/* The first press is taken (MouseUp follows at the release point), the
   second refused (no MouseUp). */
static int main_mouse_down(void* w, int x, int y) {
    if (downs++ == 0) {
        log_add(ZQ_STR(log_down));
        return 1;
    }
    log_add(ZQ_STR(log_down_refused));
    return 0;
}
/* Expects the release point (60, 120); other coordinates, such as those of a press elsewhere, log
   ";UpElsewhere". A MouseUp after the refused press would show as an extra word. */
static void main_mouse_up(void* w, int x, int y) {
    log_add(x == 60 && y == 120 ? ZQ_STR(log_up) : ZQ_STR(log_up_elsewhere));
}

static zq_word app_entry[] = { ZQ_CLASS_BUILTIN(app_name) };
static zq_word window_entry[] = { ZQ_CLASS_BUILTIN(window_name) };
static zq_word push_entry[] = { ZQ_CLASS_BUILTIN(push_name) };
/* The handlers are stored as plain words, so the compiler does not check their signatures. Each
   must match its event: CancelClose returns an int, and the mouse events take x and y. */
static zq_word main_class[] = { ZQ_CLASS(108, main_name, 1), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(),
    ZQ_TRIPLES(ZQ_S(open_name), ZQ_F(main_open), 0, ZQ_S(cancel_close_name), ZQ_F(main_cancel_close), 0,
               ZQ_S(close_name), ZQ_F(main_close), 0, ZQ_S(resized_name), ZQ_F(main_resized), 0,
               ZQ_S(mouse_down_name), ZQ_F(main_mouse_down), 0, ZQ_S(mouse_up_name), ZQ_F(main_mouse_up), 0),
    ZQ_PAIRS(), ZQ_LIST() };
/* Shares parent 1, Window, with the main class but has only Open and Close. */
static zq_word closing_class[] = { ZQ_CLASS(108, closing_name, 1), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(),
    ZQ_TRIPLES(ZQ_S(open_name), ZQ_F(closing_open), 0, ZQ_S(close_name), ZQ_F(closing_close), 0),
    ZQ_PAIRS(), ZQ_LIST() };
static zq_word my_app[] = { ZQ_CLASS(28, my_app_name, 0), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(), ZQ_TRIPLES(), ZQ_PAIRS(), ZQ_LIST() };
zq_word project_classes[] = {
    ZQ_LIST(ZQ_W(app_entry), ZQ_W(window_entry), ZQ_W(push_entry), ZQ_W(main_class), ZQ_W(closing_class),
            ZQ_W(my_app)),
    ZQ_LIST() };

int zq_main(void) {
    Win32InstallPlugins(0);
    RuntimeInit(project_classes);
    if (!closing_instance) closing_instance = RuntimeCreateWindow(closing_window, &closing_instance);
    /* The call's result is assigned to the variable too, so a stale window returned here would
       refill it and log ";NotNil". */
    log_add(closing_instance ? ZQ_STR(log_not_nil) : ZQ_STR(log_nil));
    if (!main_instance) main_instance = RuntimeCreateWindow(main_window, &main_instance);
    /* Has to come before RuntimeRun, so that the first resize the handler judges already sees 350. */
    windowPosSetter(main_instance, 2, 350);
    RuntimeRun();
    RuntimeUnlockObject(main_instance);
    /* Shown after the event loop has ended, so the words from closing are in the log. */
    RuntimeMsgBox(log_text);
    RuntimeUnlockString(log_text);
    return 0;
}
