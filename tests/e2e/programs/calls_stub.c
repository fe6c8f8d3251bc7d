/* Calls a routine this runtime does not provide yet: the program must end
   with a message naming it, never fall through. */
#include "zq_payload.h"

ZQ_LITERAL(before, "before");
ZQ_LITERAL(after, "after");
void zq_missing_routine(void);

static zq_word no_entries[] = { ZQ_LIST(), ZQ_LIST() };

int zq_main(void) {
    Win32InstallPlugins(0);
    RuntimeInit(no_entries);
    RuntimeMsgBox(ZQ_STR(before));
    zq_missing_routine();
    RuntimeMsgBox(ZQ_STR(after));
    return 0;
}
