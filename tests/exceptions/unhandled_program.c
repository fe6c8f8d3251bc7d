/* A compiled program that raises NilObjectException with no handler
   anywhere: the runtime shows both lines and ends the program with a
   failure status; the message after the raise never shows. */
#include "zq_payload.h"

ZQ_LITERAL(never, "The raise returned.");
static zq_word no_entries[] = { ZQ_LIST(), ZQ_LIST() };

int zq_main(void) {
    Win32InstallPlugins(0);
    RuntimeInit(no_entries);
    RuntimeNilObject();
    RuntimeMsgBox(ZQ_STR(never));
    return 0;
}
