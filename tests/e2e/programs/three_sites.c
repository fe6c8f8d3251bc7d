/* Three call sites of one import (one chain), bound through a name that
   differs from the entry's only in letter case. */
#include "zq_payload.h"

ZQ_LITERAL(one, "one");
ZQ_LITERAL(two, "two");
ZQ_LITERAL(three, "three");

int zq_main(void) {
    RuntimeMsgBox(ZQ_STR(one));
    RuntimeMsgBox(ZQ_STR(two));
    RuntimeMsgBox(ZQ_STR(three));
    return 0;
}
