/* The first compiled example program. Its entry routine makes the calls
   every compiled program starts with (its plugin blocks, none here, then
   its class table), greets through the runtime and returns, which ends the
   program with status 0. It has no default window, so it creates none and
   runs no event loop. */
#include "zq_payload.h"

ZQ_LITERAL(greeting, "Hello from a compiled program.");

static zq_word no_entries[] = { ZQ_LIST(), ZQ_LIST() };

int zq_main(void) {
    Win32InstallPlugins(0);
    RuntimeInit(no_entries);
    RuntimeMsgBox(ZQ_STR(greeting));
    return 0;
}
