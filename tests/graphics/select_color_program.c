/* A compiled program that picks a colour twice through selectColor: the
   automation script (select_color.script) checks the preselected colour,
   types a new green and confirms the first time, and cancels the second,
   which must leave the variable as it was. */
#include "zq_payload.h"

unsigned char selectColor(int* color);

ZQ_LITERAL(ok, "The colour dialog chose a colour and then cancelled.");
ZQ_LITERAL(bad_choice, "selectColor did not give the typed colour.");
ZQ_LITERAL(bad_cancel, "The cancelled colour dialog changed the colour.");

ZQ_LITERAL(app_name, "Application");
static zq_word app_entry[] = { ZQ_CLASS_BUILTIN(app_name) };
ZQ_OBJ_SETTINGS(settings, 0, 0, 0, "Colours");
zq_word project_classes[] = { ZQ_LIST(ZQ_W(app_entry)), ZQ_LIST(ZQ_W(&settings)) };

static int fail(void* message) {
    RuntimeMsgBox(message);
    return 1;
}

int zq_main(void) {
    Win32InstallPlugins(0); /* the entry sequence the compiler emits */
    RuntimeInit(project_classes);
    int color = 0x123456;
    if (!selectColor(&color) || color != 0x12C856) return fail(ZQ_STR(bad_choice));
    if (selectColor(&color) || color != 0x12C856) return fail(ZQ_STR(bad_cancel));
    RuntimeMsgBox(ZQ_STR(ok));
    return 0;
}
