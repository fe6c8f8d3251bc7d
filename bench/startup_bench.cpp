// Start-up to the entry routine for a large synthetic payload, beside the
// time to merely read the same files.
//
// The payload: 4 MB of code1 holding 200,000 call sites spread over all 866
// entry names (one import chain per name), a code2 of 866 import records, a
// data1 whose first word is the entry routine (a single ret) and a data2
// with the one code run for it.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "loader/entry_table.h"
#include "loader/loader.h"
#include "loader/payload.h"
#include "base/allocator.h"

namespace {

using Clock = std::chrono::steady_clock;

void write(const std::string& path, const std::vector<uint8_t>& b) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

void put32(std::vector<uint8_t>& v, uint32_t x) { for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i))); }

void make_payload(const std::string& dir) {
  constexpr uint32_t kCode = 4u << 20, kSites = 200000;
  std::vector<uint8_t> code1(kCode, 0x90);
  code1[0] = 0xC3;  // the entry routine
  std::vector<const char*> names;
  for (const auto& r : zq::kEntryTable)
    if (r.name) names.push_back(r.name);
  std::vector<uint32_t> head(names.size(), 0), last(names.size(), 0);
  const uint32_t stride = (kCode - 16) / kSites;
  for (uint32_t i = 0; i < kSites; ++i) {
    uint32_t site = 16 + i * stride;  // opcode at site, field at site + 1
    code1[site] = 0xE8;
    uint32_t field = site + 1;
    size_t n = i % names.size();
    std::memset(&code1[field], 0, 4);
    if (last[n]) std::memcpy(&code1[last[n]], &field, 4);
    else head[n] = field;
    last[n] = field;
  }
  std::vector<uint8_t> code2;
  for (size_t n = 0; n < names.size(); ++n) {
    code2.push_back(1);
    put32(code2, head[n]);
    size_t len = std::strlen(names[n]);
    code2.push_back(static_cast<uint8_t>(len));
    code2.insert(code2.end(), names[n], names[n] + len);
  }
  std::vector<uint8_t> data1(64, 0), data2 = {0x00, 0x40};
  write(dir + "/code1.dat", code1);
  write(dir + "/code2.dat", code2);
  write(dir + "/data1.dat", data1);
  write(dir + "/data2.dat", data2);
}

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

}  // namespace

int main() {
  zq::mem::allocator_init();
  char tmpl[] = "/tmp/zqstartupXXXXXX";
  std::string dir = mkdtemp(tmpl);
  make_payload(dir);
  constexpr int kRuns = 5;
  double read_best = 1e9, start_best = 1e9;
  for (int i = 0; i < kRuns; ++i) {
    auto t = Clock::now();
    auto p = zq::read_unbound_payload(dir);
    double ms = ms_since(t);
    if (!p) { std::fprintf(stderr, "%s\n", p.error().c_str()); return 1; }
    if (ms < read_best) read_best = ms;
  }
  for (int i = 0; i < kRuns; ++i) {
    auto t = Clock::now();
    int status = zq::run_unbound_from(dir);  // read, link, relocate, call the entry routine
    double ms = ms_since(t);
    if (status != 0) return 1;
    if (ms < start_best) start_best = ms;
  }
  std::printf("payload: 4 MB code1, 200000 call sites over 866 names\n");
  std::printf("read the four files:          %8.2f ms (best of %d)\n", read_best, kRuns);
  std::printf("start-up to the entry routine: %8.2f ms (best of %d)\n", start_best, kRuns);
  std::printf("linking and relocation add:    %8.2f ms\n", start_best - read_best);
  std::string cmd = "rm -rf " + dir;
  return std::system(cmd.c_str()) == 0 ? 0 : 1;
}
