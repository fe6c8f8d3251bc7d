/* Three call sites of one import (one chain), bound through a name that
   differs from the entry's only in letter case. */
#include "zq_payload.h"

ZQ_LITERAL(one, "one");
ZQ_LITERAL(two, "two");
ZQ_LITERAL(three, "three");

static zq_word no_entries[] = { ZQ_LIST(), ZQ_LIST() };

int zq_main(void) {
    Win32InstallPlugins(0);
    RuntimeInit(no_entries);
    RuntimeMsgBox(ZQ_STR(one));
    RuntimeMsgBox(ZQ_STR(two));
    RuntimeMsgBox(ZQ_STR(three));
    return 0;
}
