// The exit list: see exit_list.h.
#include "base/exit_list.h"

#include <atomic>

namespace zq {

namespace {
std::atomic_flag g_busy = ATOMIC_FLAG_INIT;
ExitListEntry* g_head = nullptr;

// Held for a few pointer writes only.
class ListLock {
 public:
  ListLock() {
    while (g_busy.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~ListLock() { g_busy.clear(std::memory_order_release); }
};

void unlink(ExitListEntry* e) {
  if (!e->listed) return;
  if (e->prev) e->prev->next = e->next;
  else g_head = e->next;
  if (e->next) e->next->prev = e->prev;
  e->next = e->prev = nullptr;
  e->listed = false;
}
}  // namespace

void exit_list_add(ExitListEntry* e) {
  ListLock guard;
  if (e->listed) return;
  e->prev = nullptr;
  e->next = g_head;
  if (g_head) g_head->prev = e;
  g_head = e;
  e->listed = true;
}

void exit_list_remove(ExitListEntry* e) {
  ListLock guard;
  unlink(e);
}

void destroy_exit_list() {
  for (;;) {
    ExitListEntry* e;
    {
      ListLock guard;
      e = g_head;
      if (!e) return;
      unlink(e);
    }
    if (e->destroy) e->destroy(e);
  }
}

}  // namespace zq
