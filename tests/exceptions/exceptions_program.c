/* A compiled program whose routines raise the runtime's exceptions and
   catch them (catchers.S), through the full entry sequence. Every check
   shows one message; the expected list is in CMakeLists.txt. */
#include "zq_payload.h"

/* Runs one scenario after another: a catcher calls a routine that raises and returns the exception
   it caught, then report checks its class, shows a message and releases it. catch_init must come
   first, because it passes on the class table that the later class indices refer to. A wrong or
   absent exception still yields a message, so the sequence keeps its length and shows which step
   failed. */
void* catch_here_nil(void);
void* catch_two_up(void* inner, void* a, int b);
void* catch_init(void* table);
void raising_open(void* app);
void nil_inner(void* a, int b);
void cast_inner(void* a, int b);
void raise_inner(void* a, int b);
void recurse_inner(void* a, int b);
/* Read straight after the catch_two_up call it belongs to, before another call can change it. */
extern int catch_two_up_temp_left;

ZQ_LITERAL(app_name, "Application");
ZQ_LITERAL(runtime_exception, "RuntimeException");
ZQ_LITERAL(nil_exception, "NilObjectException");
ZQ_LITERAL(cast_exception, "IllegalCastException");
ZQ_LITERAL(stack_exception, "stackOverflowException");
ZQ_LITERAL(my_error_name, "MyError");
ZQ_LITERAL(my_app_name, "MyApp");
ZQ_LITERAL(open_name, "Open");

ZQ_LITERAL(open_caught, "Open raised MyError, and the entry routine caught it.");
ZQ_LITERAL(nil_here, "NilObjectException caught by the calling routine.");
ZQ_LITERAL(nil_two, "NilObjectException caught two frames up.");
ZQ_LITERAL(cast_two, "IllegalCastException caught two frames up.");
ZQ_LITERAL(mine_two, "MyError caught two frames up, the same object.");
ZQ_LITERAL(stack_two, "stackOverflowException caught above the recursion.");
ZQ_LITERAL(temp_zeroed, "The call's string temporary was released and zeroed.");
ZQ_LITERAL(wrong, "Wrong exception or none.");
ZQ_LITERAL(done, "The program goes on after every handler.");

static zq_word app_entry[] = { ZQ_CLASS_BUILTIN(app_name) };
static zq_word runtime_entry[] = { ZQ_CLASS_BUILTIN(runtime_exception) };
static zq_word nil_entry[] = { ZQ_CLASS_BUILTIN(nil_exception) };
static zq_word cast_entry[] = { ZQ_CLASS_BUILTIN(cast_exception) };
static zq_word stack_entry[] = { ZQ_CLASS_BUILTIN(stack_exception) };
/* The 1 is the position of runtime_entry in project_classes; the 0 in my_app is that of app_entry. */
static zq_word my_error[] = { ZQ_CLASS(28, my_error_name, 1), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(), ZQ_TRIPLES(), ZQ_PAIRS(), ZQ_LIST() };
static zq_word my_app[] = { ZQ_CLASS(28, my_app_name, 0), ZQ_NO_INITIALISERS, ZQ_NOT_INTERFACE,
    ZQ_LIST(), ZQ_PAIRS(), ZQ_TRIPLES(ZQ_S(open_name), ZQ_F(raising_open), 0), ZQ_PAIRS(), ZQ_LIST() };
ZQ_OBJ_SETTINGS(settings, 0, 0, 0, "Exceptions");
/* Position is the class index, counted from 0: nil_entry is 2, cast_entry 3, stack_entry 4,
   my_error 5. Inserting a class ahead of these shifts the numbers used in zq_main. */
zq_word project_classes[] = {
    ZQ_LIST(ZQ_W(app_entry), ZQ_W(runtime_entry), ZQ_W(nil_entry), ZQ_W(cast_entry), ZQ_W(stack_entry),
            ZQ_W(my_error), ZQ_W(my_app)),
    ZQ_LIST(ZQ_W(&settings)) };

zq_word inner[] = { ZQ_F(nil_inner), ZQ_F(cast_inner), ZQ_F(raise_inner), ZQ_F(recurse_inner) };

/* Takes over the caller's reference to e and releases it whatever the outcome. A null e is tested
   before its class and counts as wrong. */
static void report(void* e, int class_index, void* ok) {
    RuntimeMsgBox(e && RuntimeObjectIsa(e, class_index) ? ok : ZQ_STR(wrong));
    RuntimeUnlockObject(e);
}

int zq_main(void) {
    Win32InstallPlugins(0);
    report(catch_init(project_classes), 5, ZQ_STR(open_caught));

    report(catch_here_nil(), 2, ZQ_STR(nil_here));
    report(catch_two_up((void*)inner[0], 0, 0), 2, ZQ_STR(nil_two));
    RuntimeMsgBox(catch_two_up_temp_left == 0 ? ZQ_STR(temp_zeroed) : ZQ_STR(wrong));

    void* mine = RuntimeNewObject(5);
    /* mine is a MyError and 2 is the index of NilObjectException, so the cast must fail. */
    report(catch_two_up((void*)inner[1], mine, 2), 3, ZQ_STR(cast_two));
    void* e = catch_two_up((void*)inner[2], mine, 0);
    /* Another object, even of the right class, is passed on as 0 and so reported as wrong. */
    report(e == mine ? e : 0, 5, ZQ_STR(mine_two));
    /* report released the reference that came with the caught exception; this one dates from
       RuntimeNewObject. */
    RuntimeUnlockObject(mine);

    report(catch_two_up((void*)inner[3], 0, 0), 4, ZQ_STR(stack_two));
    RuntimeMsgBox(ZQ_STR(done));
    return 0;
}
