// The object report (debugDumpObjects): the live objects, newest first.
//
// Invariants:
// - The file is created (or emptied) at the given path; a file that cannot
//   be created makes the report do nothing.
// - Lines: "<bytes in use> used in heap1", "<count> objects", then one line
//   per live object naming the first named class of its chain, or
//   "<Unnamed object class>". Each line ends with a carriage return, as the
//   runtime's other diagnostic file does.
#include <string>

#include "entry_decls.h"
#include "base/allocator.h"
#include "object/class_record.h"
#include "object/object_lifecycle.h"
#include "platform/win32.h"

namespace zq::entry {

void debugDumpObjects(StringRecord* path) {
  if (!path) return;
  HFILE f = _lcreat(path->text(), 0);
  if (f == HFILE_ERROR) return;
  std::vector<const ClassRecord*> live = live_object_classes();
  std::string out = std::to_string(mem::allocator_stats().bytes_in_use) + " used in heap1\r";
  out += std::to_string(live.size()) + " objects\r";
  for (const ClassRecord* cls : live) {
    const ClassRecord* named = cls;
    while (named && record_length(named->name) == 0) named = named->super;
    if (named) out.append(record_text(named->name), record_length(named->name));
    else out += "<Unnamed object class>";
    out += '\r';
  }
  _lwrite(f, out.data(), static_cast<UINT>(out.size()));
  _lclose(f);
}

}  // namespace zq::entry
