// The exit list: see exit_list.h.
#include "base/exit_list.h"

#include <mutex>

namespace zq {

namespace {
std::mutex g_lock;
ExitListEntry* g_head = nullptr;

void unlink(ExitListEntry* e) {
  // An unlisted entry has a null prev, so without this test it would reach the else below and
  // overwrite g_head, losing the list.
  if (!e->listed) return;
  if (e->prev) e->prev->next = e->next;
  else g_head = e->next;
  if (e->next) e->next->prev = e->prev;
  e->next = e->prev = nullptr;
  e->listed = false;
}
}  // namespace

void exit_list_add(ExitListEntry* e) {
  std::lock_guard<std::mutex> g(g_lock);
  if (e->listed) return;
  e->prev = nullptr;
  e->next = g_head;
  if (g_head) g_head->prev = e;
  g_head = e;
  e->listed = true;
}

void exit_list_remove(ExitListEntry* e) {
  std::lock_guard<std::mutex> g(g_lock);
  unlink(e);
}

void destroy_exit_list() {
  for (;;) {
    ExitListEntry* e;
    {
      // The lock is released before destroy runs; g_lock is not recursive, so a destroy that calls
      // exit_list_remove could otherwise deadlock.
      std::lock_guard<std::mutex> g(g_lock);
      e = g_head;
      if (!e) return;
      unlink(e);
    }
    if (e->destroy) e->destroy(e);
  }
}

}  // namespace zq
