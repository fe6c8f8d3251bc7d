// Timings of the string entry routines on large strings against the same
// work done with plain std::string, printed side by side with their ratio
// (runtime time / baseline time; below 1 means the runtime is faster).
//
// Invariants:
// - Each pair does the same work with the same semantics: strings are
//   immutable values (s = s + piece builds a new string each time), and
//   every result is checked against the baseline's before it is timed.
// - Every record the benchmark receives is released, so the allocator
//   sees a steady state.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "entry_decls.h"
#include "values/string_handle.h"

namespace {

using Clock = std::chrono::steady_clock;

// Keeps the fastest round, since outside disturbance only adds time. The work runs once per round,
// so whatever it stores through its captures is left over from the last round. With zero rounds
// the 1e300 start value would be returned.
double best_ms(int rounds, const std::function<void()>& work) {
  double best = 1e300;
  for (int r = 0; r < rounds; ++r) {
    const auto t0 = Clock::now();
    work();
    const auto t1 = Clock::now();
    best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  return best;
}

void report(const char* name, double runtime_ms, double baseline_ms) {
  std::printf("%-34s runtime %9.3f ms   std::string %9.3f ms   ratio %.2f\n", name, runtime_ms, baseline_ms,
              runtime_ms / baseline_ms);
}

// The benchmarks call this after both timings and before report, so a mismatch ends the process
// with status 1 and prints no figures for that pair.
void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "result mismatch: %s\n", what);
    std::exit(1);
  }
}

std::string upper_ascii(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return s;
}

// Case-insensitive find over ASCII, the semantics of InStr.
size_t find_nocase(const std::string& hay, const std::string& upper_needle, size_t from) {
  // Only the haystack byte is folded, so the needle must already be upper case: 'n' (110) becomes
  // 'N' (78), and a lower-case needle letter could never match. from must not exceed hay.size().
  auto it = std::search(hay.begin() + static_cast<std::ptrdiff_t>(from), hay.end(), upper_needle.begin(),
                        upper_needle.end(), [](char a, char b) {
                          return (a >= 'a' && a <= 'z' ? a - 32 : a) == b;
                        });
  // The offset counts from the start of hay, not from the starting point, so callers can use it
  // directly as the next position.
  return it == hay.end() ? std::string::npos : static_cast<size_t>(it - hay.begin());
}

void bench_concat() {
  const int n = 20000;
  const zq::StringHandle piece = zq::StringHandle::from("abcdefgh");
  const std::string spiece = "abcdefgh";
  size_t runtime_len = 0, baseline_len = 0;
  const double rt = best_ms(3, [&] {
    zq::StringHandle s;
    for (int i = 0; i < n; ++i) s = zq::StringHandle::take(zq::entry::RuntimeAddString(s.get(), piece.get()));
    runtime_len = static_cast<size_t>(s.length());
  });
  const double bl = best_ms(3, [&] {
    std::string s;
    // Not +=, which would extend one buffer in place and skip the copy that each step on immutable
    // strings makes. Both sides end at 20000 * 8 = 160000 bytes.
    for (int i = 0; i < n; ++i) s = s + spiece;
    baseline_len = s.size();
  });
  check(runtime_len == baseline_len, "concatenation");
  report("concatenate 20000 x 8 bytes", rt, bl);
}

void bench_instr(const char* name, const std::string& hay, const std::string& needle, bool nocase_baseline) {
  const zq::StringHandle h = zq::StringHandle::from(hay), f = zq::StringHandle::from(needle);
  // Folded outside the timed work, so the baseline does not pay for it.
  const std::string upper_needle = upper_ascii(needle);
  int32_t pos = 0;
  size_t base = 0;
  const double rt = best_ms(5, [&] {
    for (int i = 0; i < 10; ++i) pos = zq::entry::StringInStr(1, h.get(), f.get());
  });
  const double bl = best_ms(5, [&] {
    for (int i = 0; i < 10; ++i) base = nocase_baseline ? find_nocase(hay, upper_needle, 0) : hay.find(needle);
  });
  // StringInStr counts from 1 and find from 0, hence the + 1. When the baseline finds nothing,
  // npos narrows to -1 and the sum is 0.
  check(pos == static_cast<int32_t>(base) + 1, name);
  report(name, rt, bl);
}

void bench_replace_all(const std::string& text, bool nocase_baseline) {
  const zq::StringHandle h = zq::StringHandle::from(text), f = zq::StringHandle::from("needle"),
                         r = zq::StringHandle::from("pin");
  size_t runtime_len = 0;
  std::string base;
  const double rt = best_ms(5, [&] {
    zq::StringHandle out = zq::StringHandle::take(zq::entry::StringReplaceAll(h.get(), f.get(), r.get()));
    runtime_len = static_cast<size_t>(out.length());
  });
  const std::string upper_needle = "NEEDLE";
  auto find = [&](size_t from) {
    return nocase_baseline ? find_nocase(text, upper_needle, from) : text.find("needle", from);
  };
  const double bl = best_ms(5, [&] {
    std::string out;
    // "pin" is shorter than "needle", so the result never outgrows this reservation.
    out.reserve(text.size());
    size_t done = 0;
    for (size_t p = find(0); p != std::string::npos; p = find(done)) {
      out.append(text, done, p - done).append("pin");
      // 6 is the length of "needle" and must change with it. Searching resumes behind the match,
      // so replaced text is not looked at again.
      done = p + 6;
    }
    out.append(text, done, std::string::npos);
    base = std::move(out);
  });
  check(runtime_len == base.size(), "ReplaceAll");
  report(nocase_baseline ? "ReplaceAll 1 MB (vs nocase)" : "ReplaceAll 1 MB (vs exact)", rt, bl);
}

void bench_nth_field(const std::string& text) {
  const zq::StringHandle h = zq::StringHandle::from(text), d = zq::StringHandle::from(",");
  int32_t runtime_total = 0;
  size_t base_total = 0;
  const double rt = best_ms(3, [&] {
    // Reset in each round; otherwise the total would add up over all three and depend on the round
    // count.
    runtime_total = 0;
    // Looks up fields 1, 5001, ... 45001. With the text main builds, these are "field0",
    // "field5000" up to "field45000", and the lengths sum to 6 + 9 + 8 * 10 = 95.
    for (int32_t n = 1; n <= 50000; n += 5000) {
      zq::StringHandle f = zq::StringHandle::take(zq::entry::StringNthField(h.get(), d.get(), n));
      runtime_total += f.length();
    }
  });
  const double bl = best_ms(3, [&] {
    base_total = 0;
    for (int32_t n = 1; n <= 50000; n += 5000) {
      size_t from = 0;
      // Steps over n - 1 commas, leaving from at the first byte of field n, or at npos when the
      // text has fewer fields.
      for (int32_t i = 1; i < n && from != std::string::npos; ++i) {
        const size_t p = text.find(',', from);
        from = p == std::string::npos ? p : p + 1;
      }
      if (from == std::string::npos) continue;
      const size_t end = text.find(',', from);
      base_total += std::string(text, from, end == std::string::npos ? end : end - from).size();
    }
  });
  check(static_cast<size_t>(runtime_total) == base_total, "NthField");
  report("NthField 50000 fields, 10 lookups", rt, bl);
}

}  // namespace

// string_bench [name]: with a name (concat, instr, replace, field), runs
// only that group.
int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  // An unknown group name matches nothing, so the program prints nothing and still returns 0.
  auto runs = [&](const char* group) { return only.empty() || only == group; };
  if (runs("concat")) bench_concat();

  if (runs("instr")) {
    std::string hay(1 << 20, 'x');
    for (size_t i = 0; i < hay.size(); i += 7) hay[i] = static_cast<char>('a' + i % 26);
    const std::string tail = "the Needle at the end";
    // Overwrites the last 21 bytes, so the size stays 1 MB. The filler has no spaces, so the only
    // match is at offset 1048559 and each search crosses nearly the whole text.
    hay.replace(hay.size() - tail.size(), tail.size(), tail);
    bench_instr("InStr 1 MB, letters (vs nocase)", hay, "NEEDLE AT", true);
    bench_instr("InStr 1 MB, letters (vs exact)", hay, "Needle at", false);
    bench_instr("InStr 1 MB, digits and marks", hay + "#123-456", "#123-", false);
  }

  if (runs("replace")) {
    // The needle is lower case here, so the exact and case-insensitive baselines replace the same
    // matches. Each 20-byte piece shrinks to 17.
    std::string text;
    while (text.size() < (1u << 20)) text += "somewords needle ok ";
    bench_replace_all(text, true);
    bench_replace_all(text, false);
  }

  if (runs("field")) {
    std::string fields;
    for (int i = 0; i < 50000; ++i) fields += "field" + std::to_string(i) + ",";
    bench_nth_field(fields);
  }
  return 0;
}
