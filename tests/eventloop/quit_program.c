/* A compiled program without windows: its event loop ends after one turn,
   then ApplicationQuit ends the process quietly (EndException, no handler)
   with status 0; the message after it never shows. */
#include "zq_payload.h"

ZQ_LITERAL(ran, "The loop ended without windows.");
ZQ_LITERAL(never, "ApplicationQuit returned.");
static zq_word no_entries[] = { ZQ_LIST(), ZQ_LIST() };

int zq_main(void) {
    Win32InstallPlugins(0);
    RuntimeInit(no_entries);
    RuntimeRun();
    RuntimeMsgBox(ZQ_STR(ran));
    ApplicationQuit(0);
    RuntimeMsgBox(ZQ_STR(never));
    return 0;
}
