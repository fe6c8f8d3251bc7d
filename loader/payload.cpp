/*
 * Reads the four program blocks, code1, code2, data1 and data2, into a Payload without
 * interpreting them beyond their sizes. read_pickle_record tells the caller whether the blocks are
 * attached to the program file and at which offset. read_bound_payload then walks them there, each
 * behind a 32-bit length, while read_unbound_payload takes each from its own file, whose size is
 * the length. Both return either a complete payload or an error text ready to show.
 */
#include "loader/payload.h"

#include "loader/le_bytes.h"

#include <cstring>

namespace zq {

namespace {

constexpr char kCannotLoad[] = "The application could not be loaded because ";

// An open file, closed when it goes.
class LFile {
 public:
  explicit LFile(const std::string& path) : h_(_lopen(path.c_str(), OF_READ)) {}
  ~LFile() {
    if (ok()) _lclose(h_);
  }
  LFile(const LFile&) = delete;
  LFile& operator=(const LFile&) = delete;
  bool ok() const { return h_ != HFILE_ERROR; }
  // Size of the file, or -1.
  int64_t size() {
    LONG end = _llseek(h_, 0, FILE_END);
    if (end == HFILE_ERROR || _llseek(h_, 0, FILE_BEGIN) == HFILE_ERROR) return -1;
    return end;
  }
  // Larger positions would turn negative in the cast to LONG.
  bool seek(uint32_t pos) { return pos <= 0x7FFFFFFFu && _llseek(h_, static_cast<LONG>(pos), FILE_BEGIN) == static_cast<LONG>(pos); }
  // A short read counts as failure. Zero bytes succeed without touching buf, so an empty block
  // needs no valid pointer.
  bool read(void* buf, uint32_t n) { return n == 0 || _lread(h_, buf, n) == n; }

 private:
  HFILE h_;
};

// The order is the order of the blocks in a bound file, and the values index kBlockNames;
// read_bound_payload counts through them, so the two lists must change together.
enum Block { kCode1, kCode2, kData1, kData2 };
const char* kBlockNames[4] = {"code1", "code2", "data1", "data2"};

// Room for n bytes of a block; null when memory is exhausted. code1 is
// writable and executable until the plugin imports are bound.
uint8_t* make_room(Payload& pl, int block, uint32_t n) {
  // code1 and data1 get pages of their own because they outlive the Payload as the running
  // program; code2 and data2 are needed only until linking is done.
  switch (block) {
    case kCode1: return pl.code1.allocate(n, PAGE_EXECUTE_READWRITE) ? pl.code1.data() : nullptr;
    case kData1: return pl.data1.allocate(n, PAGE_READWRITE) ? pl.data1.data() : nullptr;
    case kCode2: pl.code2.resize(n); return pl.code2.data();
    default: pl.data2.resize(n); return pl.data2.data();
  }
}

}  // namespace

std::string damaged_payload_message(const std::string& detail) {
  return std::string(kCannotLoad) + "its program data is damaged: " + detail + ".";
}

PickleRecord read_pickle_record(HMODULE module) {
  PickleRecord r;
  HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(101), "PICKLE");
  if (!res) return r;
  HGLOBAL h = LoadResource(module, res);
  const uint8_t* p = h ? static_cast<const uint8_t*>(LockResource(h)) : nullptr;
  // Both words are read below, so a record under eight bytes counts as unbound.
  if (!p || SizeofResource(module, res) < 8) return r;
  // A record that still begins with the text PICK is unbound; otherwise these four bytes are the
  // payload offset.
  if (std::memcmp(p, "PICK", 4) == 0) return r;
  r.payload_offset = load_le32(p);
  // Offset 0 also means unbound, and the second word is then ignored.
  r.bound = r.payload_offset != 0;
  r.resource_offset = r.bound ? load_le32(p + 4) : 0;
  return r;
}

Result<Payload> read_bound_payload(const std::string& exe_path, uint32_t payload_offset) {
  LFile f(exe_path);
  if (!f.ok()) return Error{std::string(kCannotLoad) + "its program file " + exe_path + " could not be opened."};
  int64_t size = f.size();
  if (size < 0) return Error{std::string(kCannotLoad) + "its program file " + exe_path + " could not be read."};
  // An offset equal to the size passes here and fails at the first length word.
  if (payload_offset > size || !f.seek(payload_offset))
    return Error{damaged_payload_message("the payload offset " + std::to_string(payload_offset) +
                                         " lies past the end of the file (" + std::to_string(size) + " bytes)")};
  Payload pl;
  // Counts in 64 bits so that adding lengths cannot overflow. With offset 100 and a code1 of 10
  // bytes, the length is at 100, the block at 104 and the next length at 114.
  int64_t pos = payload_offset;
  for (int i = 0; i < 4; ++i) {
    uint8_t lenbuf[4];
    if (size - pos < 4 || !f.read(lenbuf, 4))
      return Error{damaged_payload_message(std::string("the file ends before the length of ") + kBlockNames[i])};
    pos += 4;
    uint32_t n = load_le32(lenbuf);
    // Checked before room is made, so a damaged length cannot ask for more memory than the file
    // could fill.
    if (static_cast<int64_t>(n) > size - pos)
      return Error{damaged_payload_message(std::string(kBlockNames[i]) + " is " + std::to_string(n) +
                                           " bytes long but only " + std::to_string(size - pos) +
                                           " bytes follow in the file")};
    uint8_t* dest = make_room(pl, i, n);
    if (!dest && (i == kCode1 || i == kData1)) return Error{std::string(kCannotLoad) + "there is not enough memory."};
    if (!f.read(dest, n))
      return Error{std::string(kCannotLoad) + "its program file could not be read (" + kBlockNames[i] + ")."};
    pos += n;
  }
  // The loader reads this word without a size check of its own.
  if (pl.data1.size() < 4)
    return Error{damaged_payload_message("data1 is shorter than its first word, the entry routine")};
  return pl;
}

Result<Payload> read_unbound_payload(const std::string& folder) {
  Payload pl;
  // The order in which the unbound runtime reads its files.
  const struct {
    const char* name;
    Block block;
  } files[4] = {{"code1.dat", kCode1}, {"data1.dat", kData1}, {"code2.dat", kCode2}, {"data2.dat", kData2}};
  for (const auto& file : files) {
    // An empty folder leaves a bare file name, which is looked up relative to the current
    // directory.
    std::string path = folder.empty() ? file.name : folder + "/" + file.name;
    LFile f(path);
    // A file that cannot be opened and one that cannot be measured both give -1 and the same
    // message.
    int64_t n = f.ok() ? f.size() : -1;
    if (n < 0) return Error{std::string(kCannotLoad) + "the file " + file.name + " could not be read."};
    uint32_t len = static_cast<uint32_t>(n);
    uint8_t* dest = make_room(pl, file.block, len);
    if (!dest && (file.block == kCode1 || file.block == kData1))
      return Error{std::string(kCannotLoad) + "there is not enough memory."};
    if (!f.read(dest, len)) return Error{std::string(kCannotLoad) + "the file " + file.name + " could not be read."};
  }
  if (pl.data1.size() < 4)
    return Error{damaged_payload_message("data1 is shorter than its first word, the entry routine")};
  return pl;
}

}  // namespace zq
