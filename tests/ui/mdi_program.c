/* MDI mode: the settings ask for the frame, which appears with the
   project's caption at 640 x 480; windows built from descriptions become
   its MDI children and get the pointer's MouseMove events; closing both
   children leaves the program running, and only the frame's close box
   ends it (through the application's Close). */
#include "zq_payload.h"
#include "mdi_program.h"

/* Starts the runtime with settings that ask for an MDI frame, checks that frame through Win32, and
   then opens two documents of one class. The documents log their first pointer move and their
   closing, and a button in a document closes the window it sits in. RuntimeRun is expected to
   outlast both documents, so ";AppClose" should come after two ";Closed" words. The window count
   is read last. */
#define WINAPI __attribute__((stdcall))
/* Laid out like the Win32 RECT, which GetWindowRect fills by position, so the field order must
   stay. */
typedef struct { int left, top, right, bottom; } zq_rect;
/* The Win32 functions need stdcall, where the callee clears the stack; another convention would
   unbalance it. */
void* WINAPI u_FindWindowA(const char* cls, const char* title);
int WINAPI u_GetWindowRect(void* hwnd, zq_rect* r);

void RuntimeCloseWindow(void* window);
void* controlWindowGetter(void* control, int parameter);
int getWindowCount(void);

ZQ_LITERAL(app_name, "Application");
ZQ_LITERAL(window_name, "Window");
ZQ_LITERAL(push_name, "PushButton");
ZQ_LITERAL(doc_name, "DocWindow");
ZQ_LITERAL(closer_name, "CloserButton");
ZQ_LITERAL(my_app_name, "StudioApp");
ZQ_LITERAL(open_name, "Open");
ZQ_LITERAL(close_name, "Close");
ZQ_LITERAL(action_name, "Action");
ZQ_LITERAL(mouse_move_name, "MouseMove");
ZQ_LITERAL(log_frame, "Frame");
ZQ_LITERAL(log_no_frame, "NoFrame");
ZQ_LITERAL(log_move, ";Move");
ZQ_LITERAL(log_closed, ";Closed");
ZQ_LITERAL(log_app_close, ";AppClose");
ZQ_LITERAL(log_no_windows, ";NoWindows");

static void* log_text;
void* doc_a_instance;
void* doc_b_instance;
/* Shared by both documents. Pointer moves come in varying numbers, so only the first is logged,
   which keeps the log the same from run to run. */
static int moves;

/* The old log is released after the join that reads it. */
static void log_add(void* lit) {
    void* n = RuntimeAddString(log_text, lit);
    RuntimeUnlockString(log_text);
    log_text = n;
}

static void doc_mouse_move(void* w, int x, int y) {
    if (moves++ == 0) log_add(ZQ_STR(log_move));
}
static void doc_close(void* w) { log_add(ZQ_STR(log_closed)); }

/* The getter hands out a reference to the window. It is held across the close and released last,
   so w stays valid during the call. */
static void closer_action(void* c) {
    void* w = controlWindowGetter(c, 0);
    RuntimeCloseWindow(w);
    RuntimeUnlockObject(w);
}

static void app_close(void* app) { log_add(ZQ_STR(log_app_close)); }

static zq_word app_entry[] = { ZQ_CLASS_BUILTIN(app_name) };
static zq_word window_entry[] = { ZQ_CLASS_BUILTIN(window_name) };
static zq_word push_entry[] = { ZQ_CLASS_BUILTIN(push_name) };
static zq_word doc_class[] = { ZQ_CLASS(108, doc_name, 1), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(),
    ZQ_TRIPLES(ZQ_S(mouse_move_name), ZQ_F(doc_mouse_move), 0, ZQ_S(close_name), ZQ_F(doc_close), 0),
    ZQ_PAIRS(), ZQ_LIST() };
static zq_word my_app[] = { ZQ_CLASS(28, my_app_name, 0), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(), ZQ_TRIPLES(ZQ_S(close_name), ZQ_F(app_close), 0), ZQ_PAIRS(), ZQ_LIST() };
static zq_word closer_class[] = { ZQ_CLASS(116, closer_name, 2), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(), ZQ_TRIPLES(ZQ_S(action_name), ZQ_F(closer_action), 0), ZQ_PAIRS(), ZQ_LIST() };
/* This caption must stay equal to the one frame_is_right looks for. */
ZQ_OBJ_SETTINGS(settings, 0, 0, 1, "Studio");
/* The first three entries must keep their places, because ZQ_CLASS names a parent by position: 0,
   1 and 2. The settings object goes in the second list. */
zq_word project_classes[] = {
    ZQ_LIST(ZQ_W(app_entry), ZQ_W(window_entry), ZQ_W(push_entry), ZQ_W(doc_class), ZQ_W(my_app),
            ZQ_W(closer_class)),
    ZQ_LIST(ZQ_W(&settings)) };

/* The frame window: the project's caption, 640 x 480 outside. */
static int frame_is_right(void) {
    static const char frame_class[] = "ZQ_MDIFRAME";
    static const char caption[] = "Studio";
    void* frame = u_FindWindowA(frame_class, caption);
    zq_rect r;
    /* With no frame, or a failed call, r was not filled in, so the answer is 0 before it is read. */
    if (!frame || !u_GetWindowRect(frame, &r)) return 0;
    return r.right - r.left == 640 && r.bottom - r.top == 480;
}

int zq_main(void) {
    Win32InstallPlugins(0);
    RuntimeInit(project_classes);
    /* Checked before a document exists, so the frame has to come from RuntimeInit itself. */
    log_add(frame_is_right() ? ZQ_STR(log_frame) : ZQ_STR(log_no_frame));
    if (!doc_a_instance) doc_a_instance = RuntimeCreateWindow(doc_a, &doc_a_instance);
    if (!doc_b_instance) doc_b_instance = RuntimeCreateWindow(doc_b, &doc_b_instance);
    RuntimeRun();
    /* A count other than 0 adds no word, so a missing ";NoWindows" is the sign of failure. */
    if (getWindowCount() == 0) log_add(ZQ_STR(log_no_windows));
    RuntimeMsgBox(log_text);
    RuntimeUnlockString(log_text);
    return 0;
}
