// Critical sections: recursion by the owner, exclusion between threads.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/win32.h"

// Checks that a critical section counts its owner's entries and keeps other threads out until each
// has been left. The first test enters twice and leaves once; the second has four threads nest two
// entries around a plain increment.
TEST(CriticalSection, OwnerMayEnterAgainAndOthersWait) {
  CRITICAL_SECTION cs;
  InitializeCriticalSection(&cs);
  EnterCriticalSection(&cs);
  EnterCriticalSection(&cs);  // recursive, as on Windows
  bool other_got_in = false;
  std::thread t([&] {
    EnterCriticalSection(&cs);
    other_got_in = true;
    LeaveCriticalSection(&cs);
  });
  LeaveCriticalSection(&cs);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // The flag is read while this thread still holds the section, so the read cannot race the write.
  EXPECT_FALSE(other_got_in) << "still held once";
  LeaveCriticalSection(&cs);
  t.join();
  EXPECT_TRUE(other_got_in);
  DeleteCriticalSection(&cs);
}

TEST(CriticalSection, CountsStayExactUnderContention) {
  CRITICAL_SECTION cs;
  InitializeCriticalSection(&cs);
  long counter = 0;  // plain data, protected only by the section
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] {
      for (int k = 0; k < 20000; ++k) {
        EnterCriticalSection(&cs);
        EnterCriticalSection(&cs);
        ++counter;
        LeaveCriticalSection(&cs);
        LeaveCriticalSection(&cs);
      }
    });
  for (auto& t : threads) t.join();
  // 4 threads times 20000 rounds; a lost update would leave less.
  EXPECT_EQ(counter, 80000);
}
