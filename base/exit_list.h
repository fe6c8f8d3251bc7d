// The exit list: runtime objects that must be closed when the process ends
// (the trace file, open temporary files).
//
// Invariants:
// - Newest first. An entry is in the list at most once; removing an entry
//   that is not listed does nothing.
// - destroy_exit_list calls each entry's destroy, newest first, and takes
//   the entry out of the list before the call, so a destroy that removes
//   itself (or adds nothing) never makes the loop run twice over it.
// - Used from the first thread; adding and removing are serialised all the
//   same, since any thread may open a file.
#pragma once

namespace zq {

struct ExitListEntry {
  void (*destroy)(ExitListEntry* self);
  ExitListEntry* next = nullptr;
  ExitListEntry* prev = nullptr;
  bool listed = false;
};

void exit_list_add(ExitListEntry* e);
void exit_list_remove(ExitListEntry* e);
void destroy_exit_list();

}  // namespace zq
