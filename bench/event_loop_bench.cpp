// The cost of one event-loop turn with nothing to do: no message queued, no
// deferred call, no due background task. It is the floor under every
// message a program handles and what an idle program spends per poll.
#include <chrono>
#include <cstdio>

#include "loader/event_loop.h"

int main() {
  using Clock = std::chrono::steady_clock;
  constexpr int kTurns = 200000;
  for (int i = 0; i < 1000; ++i) zq::run_turn();  // warm the queue and its thread state
  auto start = Clock::now();
  for (int i = 0; i < kTurns; ++i) zq::run_turn();
  double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kTurns;
  std::printf("idle loop turn (polling, nothing queued): %.0f ns\n", ns);
  return 0;
}
