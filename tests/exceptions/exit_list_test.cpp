// The exit list: destroyed newest first, each entry once, removal by entry.
#include <gtest/gtest.h>

#include <string>

#include "base/exit_list.h"

namespace {

std::string g_order;

struct Named : zq::ExitListEntry {
  explicit Named(char c) : name(c) {
    destroy = [](zq::ExitListEntry* self) {
      g_order += static_cast<Named*>(self)->name;
      zq::exit_list_remove(self);  // what a file's own close does: harmless here
    };
  }
  char name;
};

TEST(ExitList, DestroysNewestFirstAndEachEntryOnce) {
  g_order.clear();
  Named a('a'), b('b'), c('c'), d('d');
  zq::exit_list_add(&a);
  zq::exit_list_add(&b);
  zq::exit_list_add(&c);
  zq::exit_list_add(&b);  // already listed: stays where it is
  zq::exit_list_add(&d);
  zq::exit_list_remove(&c);
  zq::exit_list_remove(&c);  // not listed any more: nothing
  zq::destroy_exit_list();
  EXPECT_EQ(g_order, "dba");
  zq::destroy_exit_list();
  EXPECT_EQ(g_order, "dba") << "the list is empty afterwards";
}

}  // namespace
