/* A compiled program whose project class table is damaged (an entry of an
   unknown kind): the runtime must refuse it with one message and a
   non-zero exit status, before any of its code but the entry routine runs. */
#include "zq_payload.h"

ZQ_LITERAL(never, "This handler must never run.");

static zq_word strange_entry[] = { 7, 0 };
zq_word project_classes[] = { ZQ_LIST(ZQ_W(strange_entry)), ZQ_LIST() };

int zq_main(void) {
    Win32InstallPlugins(0);
    RuntimeInit(project_classes);
    RuntimeMsgBox(ZQ_STR(never));
    return 0;
}
