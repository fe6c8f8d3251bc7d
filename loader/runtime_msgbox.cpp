// RuntimeMsgBox: the program's own message in the runtime's "ZQ App" box.
#include "base/app_message.h"
#include "entry_decls.h"
#include "values/string_record.h"

namespace zq::entry {
// The character view: a NUL inside the string ends the text shown.
void RuntimeMsgBox(StringRecord* s) { show_app_message(s ? s->text() : ""); }
}  // namespace zq::entry
