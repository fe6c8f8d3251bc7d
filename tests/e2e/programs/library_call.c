/* Calls a routine of a dynamic library the program declares (library import)
   and reports what it returned. zq_lib_fn is mapped to a library import. */
#include "zq_payload.h"

ZQ_LITERAL(ran, "ran");
ZQ_LITERAL(good, "library result good");
ZQ_LITERAL(bad, "library result bad");
int zq_lib_fn(int);

static zq_word no_entries[] = { ZQ_LIST(), ZQ_LIST() };

int zq_main(void) {
    Win32InstallPlugins(0);
    RuntimeInit(no_entries);
    RuntimeMsgBox(ZQ_STR(ran));
    RuntimeMsgBox(zq_lib_fn(-42) == 42 ? ZQ_STR(good) : ZQ_STR(bad));
    return 0;
}
