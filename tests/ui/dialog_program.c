/* A modal dialog held only by its implicit instance variable: a check box
   whose Action sets its Value back (the nested change keeps the value and
   raises no second Action), two radio buttons of one group (checking one
   switches the other off), and a default button that Return presses and
   whose Action closes the dialog. RuntimeShowModal returns once the dialog
   is closed, and the variable is nil then. */
#include "zq_payload.h"
#include "dialog_program.h"

/* Registers the classes, builds the dialog and stays in RuntimeShowModal while the handlers run.
   Each handler appends a word to log_text, so the order of the words shows the order of events.
   The Action handlers of the radio and default buttons reach other controls through
   dialog_instance, so it must be set before they run. After the modal call returns, zq_main logs
   whether that variable was cleared and finally shows the log. */
void* RuntimeControlFetch(void* window, void* name);
void RuntimeCloseWindow(void* window);
void RuntimeShowModal(void* window);
int checkBoxValueGetter(void* control, int parameter);
void checkBoxValueSetter(void* control, int parameter, int value);
int radioValueGetter(void* control, int parameter);

ZQ_LITERAL(app_name, "Application");
ZQ_LITERAL(window_name, "Window");
ZQ_LITERAL(push_name, "PushButton");
ZQ_LITERAL(check_name, "CheckBox");
ZQ_LITERAL(radio_name, "RadioButton");
ZQ_LITERAL(choice_name, "ChoiceRadio");
ZQ_LITERAL(dialog_name, "TheDialog");
ZQ_LITERAL(done_name, "DoneButton");
ZQ_LITERAL(sticky_name, "StickyBox");
ZQ_LITERAL(my_app_name, "DialogApp");
ZQ_LITERAL(open_name, "Open");
ZQ_LITERAL(close_name, "Close");
ZQ_LITERAL(action_name, "Action");
ZQ_LITERAL(sticky_control, "Sticky");
ZQ_LITERAL(radio_a, "RadioA");
ZQ_LITERAL(radio_b, "RadioB");
ZQ_LITERAL(log_open, "Open");
ZQ_LITERAL(log_unchecked, ";Unchecked");
ZQ_LITERAL(log_checked, ";Checked");
ZQ_LITERAL(log_beta, ";Beta");
ZQ_LITERAL(log_done, ";Done");
ZQ_LITERAL(log_still, ";StillChecked");
ZQ_LITERAL(log_lost, ";Lost");
ZQ_LITERAL(log_close, ";Close");
ZQ_LITERAL(log_returned, ";Returned");
ZQ_LITERAL(log_nil, ";Nil");
ZQ_LITERAL(log_alive, ";Alive");

/* Starts null, so the first log_add joins its word to a null string. From then on it holds the
   log's own reference, which zq_main releases at the end. */
static void* log_text;
void* dialog_instance;

/* The old string is released only after the joined one has been made from it, and the new one then
   takes its place. */
static void log_add(void* lit) {
    void* n = RuntimeAddString(log_text, lit);
    RuntimeUnlockString(log_text);
    log_text = n;
}

static void dialog_open(void* w) { log_add(ZQ_STR(log_open)); }
static void dialog_close(void* w) { log_add(ZQ_STR(log_close)); }

static void sticky_action(void* c) {
    /* Only the low byte of the getter's result carries the boolean, so the upper bits are masked
       off. */
    if (checkBoxValueGetter(c, 0) & 0xFF) {
        /* If the nested set below raised another Action, it would land here and ";Checked" would
           show up in the log. */
        log_add(ZQ_STR(log_checked));
    } else {
        log_add(ZQ_STR(log_unchecked));
        checkBoxValueSetter(c, 0, 1);  /* nested: no second Action */
    }
}

/* Logs only when the sender is RadioB with RadioA already off and RadioB on, so the group must
   have switched before Action is raised. */
static void radio_action(void* c) {
    void* a = RuntimeControlFetch(dialog_instance, ZQ_STR(radio_a));
    void* b = RuntimeControlFetch(dialog_instance, ZQ_STR(radio_b));
    if (c == b && !(radioValueGetter(a, 0) & 0xFF) && (radioValueGetter(b, 0) & 0xFF)) log_add(ZQ_STR(log_beta));
}

/* Sticky is fetched and read before the close, because the lookup goes through dialog_instance and
   the close clears it. ";StillChecked" shows that the value set inside sticky_action lasted. */
static void done_action(void* b) {
    void* sticky = RuntimeControlFetch(dialog_instance, ZQ_STR(sticky_control));
    log_add(ZQ_STR(log_done));
    log_add(checkBoxValueGetter(sticky, 0) & 0xFF ? ZQ_STR(log_still) : ZQ_STR(log_lost));
    RuntimeCloseWindow(dialog_instance);
}

static zq_word app_entry[] = { ZQ_CLASS_BUILTIN(app_name) };
static zq_word window_entry[] = { ZQ_CLASS_BUILTIN(window_name) };
static zq_word push_entry[] = { ZQ_CLASS_BUILTIN(push_name) };
/* The last argument of ZQ_CLASS is the position in project_classes of the class it builds on, here
   1 for Window. Each triple ties an event name to its handler. */
static zq_word dialog_class[] = { ZQ_CLASS(108, dialog_name, 1), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(),
    ZQ_TRIPLES(ZQ_S(open_name), ZQ_F(dialog_open), 0, ZQ_S(close_name), ZQ_F(dialog_close), 0),
    ZQ_PAIRS(), ZQ_LIST() };
static zq_word done_class[] = { ZQ_CLASS(116, done_name, 2), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(), ZQ_TRIPLES(ZQ_S(action_name), ZQ_F(done_action), 0), ZQ_PAIRS(), ZQ_LIST() };
static zq_word check_entry[] = { ZQ_CLASS_BUILTIN(check_name) };
static zq_word sticky_class[] = { ZQ_CLASS(128, sticky_name, 3), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(), ZQ_TRIPLES(ZQ_S(action_name), ZQ_F(sticky_action), 0), ZQ_PAIRS(), ZQ_LIST() };
static zq_word radio_entry[] = { ZQ_CLASS_BUILTIN(radio_name) };
/* Builds on entry 4, RadioButton. Its one handler tells the buttons apart by comparing the sender
   with the fetched control. */
static zq_word radio_class[] = { ZQ_CLASS(120, choice_name, 4), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(), ZQ_TRIPLES(ZQ_S(action_name), ZQ_F(radio_action), 0), ZQ_PAIRS(), ZQ_LIST() };
static zq_word my_app[] = { ZQ_CLASS(28, my_app_name, 0), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(), ZQ_TRIPLES(), ZQ_PAIRS(), ZQ_LIST() };
/* 0 App, 1 Window, 2 PushButton, 3 CheckBox, 4 RadioButton, 5 dialog, 6 Done, 7 sticky, 8 radio, 9 app */
zq_word project_classes[] = {
    ZQ_LIST(ZQ_W(app_entry), ZQ_W(window_entry), ZQ_W(push_entry), ZQ_W(check_entry), ZQ_W(radio_entry),
            ZQ_W(dialog_class), ZQ_W(done_class), ZQ_W(sticky_class), ZQ_W(radio_class), ZQ_W(my_app)),
    ZQ_LIST() };

int zq_main(void) {
    Win32InstallPlugins(0);
    RuntimeInit(project_classes);
    /* The variable's address goes along with the description, so the runtime can clear the
       variable when the dialog closes. */
    if (!dialog_instance) dialog_instance = RuntimeCreateWindow(dialog, &dialog_instance);
    RuntimeShowModal(dialog_instance);
    log_add(ZQ_STR(log_returned));
    /* Must come after the modal call: ";Nil" is right only once the close has cleared the
       variable. */
    log_add(dialog_instance ? ZQ_STR(log_alive) : ZQ_STR(log_nil));
    RuntimeRun();
    /* The log is released after the box has shown it. */
    RuntimeMsgBox(log_text);
    RuntimeUnlockString(log_text);
    return 0;
}
