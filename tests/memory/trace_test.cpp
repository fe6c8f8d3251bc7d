// lineTrace: "trace.log" is emptied on first use and gets CR-ended lines.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "entry_decls.h"
#include "object/diagnostics.h"
#include "values/string_handle.h"

namespace zq {
namespace {

std::string slurp(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LineTrace, EmptiesAnOldFileAndEndsEachLineWithACarriageReturn) {
  char dir[] = "/tmp/zq_trace_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  char old_cwd[4096];
  ASSERT_NE(getcwd(old_cwd, sizeof old_cwd), nullptr);
  ASSERT_EQ(chdir(dir), 0);
  { std::ofstream("trace.log") << "old contents\n"; }

  StringHandle a = StringHandle::from("first");
  entry::lineTrace(a.get());
  entry::lineTrace(nullptr);  // the empty string: an empty line
  StringHandle b = StringHandle::from(std::string_view("x\0y", 3));
  entry::lineTrace(b.get());
  EXPECT_EQ(a.get()->refcount, 1);

  EXPECT_EQ(slurp("trace.log"), std::string("first\r\rx\0y\r", 11));
  diag::trace_close();
  entry::lineTrace(a.get());  // after the exit list closed it: dropped
  diag::trace_close();
  EXPECT_EQ(slurp("trace.log"), std::string("first\r\rx\0y\r", 11));
  ASSERT_EQ(chdir(old_cwd), 0);
  std::remove((std::string(dir) + "/trace.log").c_str());
  rmdir(dir);
}

}  // namespace
}  // namespace zq
