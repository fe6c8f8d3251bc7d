// Streams against plain read/write of the same sizes on one file in the
// temporary folder: text line by line (100-byte lines), binary in 64 KiB
// blocks, and binary 4-byte numbers. Prints each pair's times and the
// ratio stream/plain. Usage: streams_bench [megabytes, default 100].
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/allocator.h"
#include "entry_decls.h"
#include "object/builtin_classes.h"
#include "object/object_handle.h"
#include "platform/path_map.h"
#include "values/string_handle.h"

using namespace zq;
namespace e = zq::entry;

namespace {

// Seconds on a clock that never steps back; its starting point is arbitrary, so only differences
// between two calls mean anything.
double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Both times are in seconds for the same amount of data, which is what makes their ratio
// meaningful.
struct Pair {
  const char* what;
  double stream = 0, plain = 0;
};

// Two names for one file: the POSIX path for the plain calls and its Windows form for the
// runtime's streams. Both must be set before item() is first called.
std::string g_posix;
StringHandle g_win;

// Makes a new folder item on each call and hands its reference to the handle. Where a caller
// writes item().get(), the temporary handle lives to the end of that full expression, so the
// pointer stays valid during the entry call.
ObjectHandle item() { return ObjectHandle::take(e::FolderItemFromPath(g_win.get())); }

}  // namespace

int main(int argc, char** argv) {
  mem::allocator_init();
  register_builtin_classes();
  long mb = argc > 1 ? std::atol(argv[1]) : 100;
  const long total = mb * 1024 * 1024;
  g_posix = "/tmp/zq-streams-bench-" + std::to_string(getpid()) + ".dat";
  g_win = StringHandle::from(platform::posix_to_windows(g_posix));
  std::vector<Pair> pairs;

  // Text: 98 bytes + CR LF per line.
  std::string body(98, 'x');
  std::string line = body + "\r\n";
  // Whole lines only: 100 MB is 104857600 bytes, which gives 1048576 lines of 100 bytes.
  const long lines = total / static_cast<long>(line.size());
  StringHandle body_s = StringHandle::from(body);
  {
    Pair p{"text lines, write"};
    double t0 = now();
    ObjectHandle out = ObjectHandle::take(e::FolderItemCreateTextFile(item().get()));
    for (long i = 0; i < lines; ++i) e::TextOutputStreamWriteLine(out.get(), body_s.get());
    // Closing falls inside the timed span, so work the stream leaves until close is charged to it.
    e::TextOutputStreamClose(out.get());
    p.stream = now() - t0;
    t0 = now();
    // There is no O_CREAT, since the stream pass has just made the file. O_TRUNC empties it, so
    // the plain pass also writes from length zero.
    int fd = open(g_posix.c_str(), O_WRONLY | O_TRUNC);
    for (long i = 0; i < lines; ++i)
      if (write(fd, line.data(), line.size()) < 0) return 1;
    close(fd);
    p.plain = now() - t0;
    pairs.push_back(p);
  }
  {
    Pair p{"text lines, read"};
    double t0 = now();
    // Reads the lines left by the plain write pass above, so the blocks must run in this order.
    ObjectHandle in = ObjectHandle::take(e::FolderItemOpenTextFile(item().get()));
    long n = 0;
    while (!e::TextInputStreamEOF(in.get(), 0)) {
      // The temporary handle gives the returned string back at once; otherwise a million lines
      // would pile up in memory.
      StringHandle::take(e::TextInputStreamReadLine(in.get()));
      ++n;
    }
    e::TextInputStreamClose(in.get());
    p.stream = now() - t0;
    // A wrong count is only reported; the benchmark goes on and still prints its times.
    if (n != lines) std::fprintf(stderr, "read %ld lines of %ld\n", n, lines);
    t0 = now();
    int fd = open(g_posix.c_str(), O_RDONLY);
    char buf[1024];
    long m = 0;
    std::string cur;
    // Both end of file (0) and an error (-1) end the loop. A 1024-byte buffer holds ten lines and
    // 24 bytes of the next, so cur carries the unfinished line over to the next read.
    for (ssize_t k; (k = read(fd, buf, sizeof buf)) > 0;) {
      for (ssize_t i = 0; i < k; ++i) {
        if (buf[i] == '\n') {
          ++m;
          // The line is built up and then dropped, so the plain side also assembles each line's
          // text as ReadLine must.
          cur.clear();
        } else if (buf[i] != '\r') {
          cur += buf[i];
        }
      }
    }
    close(fd);
    p.plain = now() - t0;
    pairs.push_back(p);
  }

  // Binary blocks of 64 KiB.
  const int block = 64 * 1024;
  std::string chunk(block, 'b');
  StringHandle chunk_s = StringHandle::from(chunk);
  // For 100 MB this is 1600 blocks; a remainder smaller than a block is left out on both sides.
  const long blocks = total / block;
  {
    Pair p{"binary 64 KiB blocks, write"};
    double t0 = now();
    ObjectHandle s = ObjectHandle::take(e::FolderItemCreateBinaryFile(item().get(), nullptr));
    for (long i = 0; i < blocks; ++i) e::BinaryStreamWrite(s.get(), chunk_s.get());
    e::BinaryStreamClose(s.get());
    p.stream = now() - t0;
    t0 = now();
    int fd = open(g_posix.c_str(), O_WRONLY | O_TRUNC);
    for (long i = 0; i < blocks; ++i)
      if (write(fd, chunk.data(), chunk.size()) < 0) return 1;
    close(fd);
    p.plain = now() - t0;
    pairs.push_back(p);
  }
  {
    Pair p{"binary 64 KiB blocks, read"};
    double t0 = now();
    ObjectHandle s = ObjectHandle::take(e::FolderItemOpenBinaryFile(item().get(), 0));
    // Each block's string is released before the next read, so at most one is held by this loop.
    for (long i = 0; i < blocks; ++i) StringHandle::take(e::BinaryStreamRead(s.get(), block));
    e::BinaryStreamClose(s.get());
    p.stream = now() - t0;
    t0 = now();
    int fd = open(g_posix.c_str(), O_RDONLY);
    std::vector<char> buf(block);
    for (long i = 0; i < blocks; ++i)
      if (read(fd, buf.data(), buf.size()) < 0) return 1;
    close(fd);
    p.plain = now() - t0;
    pairs.push_back(p);
  }

  // 4-byte numbers: a sixteenth of the size (each is one system call).
  const long numbers = total / 16 / 4;
  {
    Pair p{"binary longs, write (1/16 size)"};
    double t0 = now();
    ObjectHandle s = ObjectHandle::take(e::FolderItemCreateBinaryFile(item().get(), nullptr));
    for (long i = 0; i < numbers; ++i) e::BinaryStreamWriteLong(s.get(), static_cast<int32_t>(i));
    e::BinaryStreamClose(s.get());
    p.stream = now() - t0;
    t0 = now();
    int fd = open(g_posix.c_str(), O_WRONLY | O_TRUNC);
    for (long i = 0; i < numbers; ++i) {
      // Swapped so that on a little-endian machine the file holds the high byte first: 1 is stored
      // as 00 00 00 01. The read pass below swaps back.
      uint32_t v = __builtin_bswap32(static_cast<uint32_t>(i));
      if (write(fd, &v, 4) < 0) return 1;
    }
    close(fd);
    p.plain = now() - t0;
    pairs.push_back(p);
  }
  {
    Pair p{"binary longs, read (1/16 size)"};
    double t0 = now();
    ObjectHandle s = ObjectHandle::take(e::FolderItemOpenBinaryFile(item().get(), 0));
    long sum = 0;
    for (long i = 0; i < numbers; ++i) sum += e::BinaryStreamReadLong(s.get());
    e::BinaryStreamClose(s.get());
    p.stream = now() - t0;
    t0 = now();
    int fd = open(g_posix.c_str(), O_RDONLY);
    for (long i = 0; i < numbers; ++i) {
      uint32_t v;
      if (read(fd, &v, 4) < 0) return 1;
      // The stream pass added its numbers to sum and this pass subtracts the same ones, so
      // matching reads bring it back to zero. This also checks that both sides agree on the byte
      // order.
      sum -= static_cast<int32_t>(__builtin_bswap32(v));
    }
    close(fd);
    p.plain = now() - t0;
    if (sum != 0) std::fprintf(stderr, "numbers differ\n");
    pairs.push_back(p);
  }
  // The file goes only now, because every block above reuses what the one before it left.
  unlink(g_posix.c_str());

  std::printf("streams against plain read/write, %ld MB\n", mb);
  for (const Pair& p : pairs)
    std::printf("  %-34s stream %8.3f s  plain %8.3f s  ratio %.2f\n", p.what, p.stream, p.plain, p.stream / p.plain);
  return 0;
}
