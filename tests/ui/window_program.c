/* A compiled program with the full entry sequence: it creates its window
   from a description (a push button, a check box and a control array),
   checks the values the description gave, clones a member of the array,
   finds the second of two controls of one Name in the first's place,
   then runs the event loop while an automation script clicks the button,
   clicks the check box and closes the window. Every event appends to a log
   that the program shows when RuntimeRun has returned. */
#include "zq_payload.h"
#include "window_program.h"

void* RuntimeControlFetch(void* window, void* name);
void* RuntimeControlArrayItemReference(void* window, void* name, int index);
void* RuntimeCloneControlReference(void* window, void* name);
int ctlPosGetter(void* control, int which);
int windowPosGetter(void* window, int which);
int pushButtonDefaultGetter(void* control, int parameter);
int checkBoxValueGetter(void* control, int parameter);
void* pushButtonTitleGetter(void* control, int parameter);
int getWindowCount(void);
int windowControlCountGetter(void* window, int parameter);
void* getWindow(int index);

ZQ_LITERAL(app_name, "Application");
ZQ_LITERAL(window_name, "Window");
ZQ_LITERAL(push_name, "PushButton");
ZQ_LITERAL(check_name, "CheckBox");
ZQ_LITERAL(main_name, "MainWindow");
ZQ_LITERAL(ok_class_name, "OKButtonClass");
ZQ_LITERAL(agree_class_name, "AgreeBoxClass");
ZQ_LITERAL(my_app_name, "WindowApp");
ZQ_LITERAL(open_name, "Open");
ZQ_LITERAL(close_name, "Close");
ZQ_LITERAL(action_name, "Action");
ZQ_LITERAL(ok_name, "OKButton");
ZQ_LITERAL(agree_name, "AgreeBox");
ZQ_LITERAL(choice_name, "Choice");
ZQ_LITERAL(ok_caption, "OK");
ZQ_LITERAL(log_open, "Open");
ZQ_LITERAL(log_created, ";Created");
ZQ_LITERAL(log_action, ";Action");
ZQ_LITERAL(log_checked, ";Checked");
ZQ_LITERAL(log_unchecked, ";Unchecked");
ZQ_LITERAL(log_close, ";Close");
ZQ_LITERAL(bad_fetch, ";RuntimeControlFetch failed");
ZQ_LITERAL(bad_values, ";the description's values were not applied");
ZQ_LITERAL(bad_window, ";the window's bounds are wrong");
ZQ_LITERAL(bad_clone, ";the clone is not member 1");
ZQ_LITERAL(twin_name, "Twin");
ZQ_LITERAL(second_caption, "Second");
ZQ_LITERAL(bad_twin, ";the second Twin did not replace the first");

static void* log_text;
void* main_instance;

static void log_add(void* lit) {
    void* n = RuntimeAddString(log_text, lit);
    RuntimeUnlockString(log_text);
    log_text = n;
}

static void on_window_open(void* w) { log_add(ZQ_STR(log_open)); }
static void on_window_close(void* w) { log_add(ZQ_STR(log_close)); }
static void on_ok_action(void* b) { log_add(ZQ_STR(log_action)); }
static void on_agree_action(void* c) {
    log_add(checkBoxValueGetter(c, 0) & 0xFF ? ZQ_STR(log_checked) : ZQ_STR(log_unchecked));
}

static zq_word app_entry[] = { ZQ_CLASS_BUILTIN(app_name) };
static zq_word window_entry[] = { ZQ_CLASS_BUILTIN(window_name) };
static zq_word push_entry[] = { ZQ_CLASS_BUILTIN(push_name) };
static zq_word check_entry[] = { ZQ_CLASS_BUILTIN(check_name) };
static zq_word main_window_class[] = { ZQ_CLASS(108, main_name, 1), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(),
    ZQ_TRIPLES(ZQ_S(open_name), ZQ_F(on_window_open), 0, ZQ_S(close_name), ZQ_F(on_window_close), 0),
    ZQ_PAIRS(), ZQ_LIST() };
static zq_word ok_class[] = { ZQ_CLASS(116, ok_class_name, 2), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(), ZQ_TRIPLES(ZQ_S(action_name), ZQ_F(on_ok_action), 0), ZQ_PAIRS(), ZQ_LIST() };
static zq_word agree_class[] = { ZQ_CLASS(128, agree_class_name, 3), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(), ZQ_TRIPLES(ZQ_S(action_name), ZQ_F(on_agree_action), 0), ZQ_PAIRS(), ZQ_LIST() };
static zq_word my_app[] = { ZQ_CLASS(28, my_app_name, 0), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(), ZQ_TRIPLES(), ZQ_PAIRS(), ZQ_LIST() };
zq_word project_classes[] = {
    ZQ_LIST(ZQ_W(app_entry), ZQ_W(window_entry), ZQ_W(push_entry), ZQ_W(check_entry), ZQ_W(main_window_class),
            ZQ_W(ok_class), ZQ_W(agree_class), ZQ_W(my_app)),
    ZQ_LIST() };

static void check_window(void* w) {
    void* ok = RuntimeControlFetch(w, ZQ_STR(ok_name));
    void* agree = RuntimeControlFetch(w, ZQ_STR(agree_name));
    if (!ok || !agree) { log_add(ZQ_STR(bad_fetch)); return; }
    void* caption = pushButtonTitleGetter(ok, 0);
    int same = RuntimeStringCompare(caption, ZQ_STR(ok_caption)) == 0;
    RuntimeUnlockString(caption);
    if (!same || ctlPosGetter(ok, 0) != 20 || ctlPosGetter(ok, 2) != 80 || !(pushButtonDefaultGetter(ok, 0) & 0xFF) ||
        !(checkBoxValueGetter(agree, 0) & 0xFF)) {
        log_add(ZQ_STR(bad_values));
        return;
    }
    /* Frame 0, Placement 0: the default placement moves by (10, 50). */
    if (windowPosGetter(w, 0) != 10 || windowPosGetter(w, 1) != 50 || windowPosGetter(w, 2) != 300 ||
        windowPosGetter(w, 3) != 200 || getWindowCount() != 1) {
        log_add(ZQ_STR(bad_window));
        return;
    }
    void* clone = RuntimeCloneControlReference(w, ZQ_STR(choice_name));
    void* member = RuntimeControlArrayItemReference(w, ZQ_STR(choice_name), 1);
    if (!clone || clone != member) log_add(ZQ_STR(bad_clone));
    RuntimeUnlockObject(member);
    RuntimeUnlockObject(clone);
    /* Two controls of one Name outside any array: the second takes the
       first's place in the table (which releases the first). */
    void* twin = RuntimeControlFetch(w, ZQ_STR(twin_name));
    void* twin_caption = twin ? pushButtonTitleGetter(twin, 0) : 0;
    void* front = getWindow(0);
    if (!twin_caption || RuntimeStringCompare(twin_caption, ZQ_STR(second_caption)) != 0 ||
        windowControlCountGetter(w, 0) != 6 || front != w || getWindow(1))
        log_add(ZQ_STR(bad_twin));
    RuntimeUnlockObject(front);
    RuntimeUnlockString(twin_caption);
}

int zq_main(void) {
    Win32InstallPlugins(0);
    RuntimeInit(project_classes);
    if (!main_instance) main_instance = RuntimeCreateWindow(main_window, &main_instance);
    if (main_instance) {
        log_add(ZQ_STR(log_created));
        check_window(main_instance);
    }
    RuntimeRun();
    RuntimeUnlockObject(main_instance);
    RuntimeMsgBox(log_text);
    RuntimeUnlockString(log_text);
    return 0;
}
