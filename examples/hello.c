/* The first compiled example program: its entry routine greets through the
   runtime and returns, which ends the program with status 0. */
#include "zq_payload.h"

ZQ_LITERAL(greeting, "Hello from a compiled program.");

int zq_main(void) {
    RuntimeMsgBox(ZQ_STR(greeting));
    return 0;
}
