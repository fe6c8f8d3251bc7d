/*
 * Sorts rows with an external merge sort. Rows collect in memory and, past a byte limit shared by
 * all sorters, are sorted and set aside as one run; finish() sorts the rest, and next() then walks
 * that single array or merges the runs through a heap of run numbers. The calls must go add() for
 * the rows, finish() once, then next() before each row().
 */
#include "db/row_sort.h"

#include <algorithm>

#include "db/format.h"
#include <cstring>
#include <string>

namespace zq::db {
namespace {

size_t run_limit = size_t{32} << 20;

size_t row_bytes(const Row& r) {
  size_t n = sizeof(Row) + r.size() * sizeof(Value);
  for (const Value& v : r) n += v.bytes.size();
  return n;
}

// A row in a run file: its byte count, then each value as its type and every
// native part of it, so that it reads back exactly as it was.
void append_raw(std::string& out, const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }

// The first four bytes are held free for the row's byte count, which is known only after the
// values are appended and does not include itself. The caller's buffer is reused from row to row
// to save allocations.
bool write_row(std::FILE* f, const Row& r, std::string& buffer) {
  buffer.assign(4, '\0');
  for (const Value& v : r) {
    uint32_t len = static_cast<uint32_t>(v.bytes.size());
    append_raw(buffer, &v.type, 1);
    append_raw(buffer, &v.i, sizeof v.i);
    append_raw(buffer, &v.d, sizeof v.d);
    append_raw(buffer, v.t, sizeof v.t);
    append_raw(buffer, &len, sizeof len);
    buffer += v.bytes;
  }
  uint32_t size = static_cast<uint32_t>(buffer.size() - 4);
  std::memcpy(buffer.data(), &size, 4);
  return std::fwrite(buffer.data(), 1, buffer.size(), f) == buffer.size();
}

// The number of values is not in the file, so r must already have the run's width. Each part is
// checked against the row's end before it is copied.
bool read_row(std::FILE* f, Row& r, std::string& buffer) {
  uint32_t size;
  if (std::fread(&size, 4, 1, f) != 1) return false;
  buffer.resize(size);
  if (size && std::fread(buffer.data(), 1, size, f) != size) return false;
  const char* p = buffer.data();
  const char* end = p + size;
  auto take = [&](void* to, size_t n) {
    if (static_cast<size_t>(end - p) < n) return false;
    std::memcpy(to, p, n);
    p += n;
    return true;
  };
  for (Value& v : r) {
    uint32_t len;
    if (!take(&v.type, 1) || !take(&v.i, sizeof v.i) || !take(&v.d, sizeof v.d) || !take(v.t, sizeof v.t) ||
        !take(&len, sizeof len) || static_cast<size_t>(end - p) < len)
      return false;
    v.bytes.assign(p, len);
    p += len;
  }
  return true;
}

}  // namespace

int compare_values(const Value& a, const Value& b) {
  auto rank = [](uint8_t t) {
    switch (t) {
      case kNull: return 0;
      case kBoolean: return 1;
      case kSmallint: case kInteger: case kFloat: case kDouble: return 2;
      case kDate: return 3;
      case kTime: return 4;
      default: return 5;
    }
  };
  int ra = rank(a.type), rb = rank(b.type);
  // Values of different kinds never compare equal: the rank alone decides, so a boolean sorts
  // before a number and a date before a time.
  if (ra != rb) return ra < rb ? -1 : 1;
  switch (ra) {
    case 0: return 0;
    case 1: return a.i < b.i ? -1 : a.i > b.i;
    case 2: {
      bool ai = a.type == kSmallint || a.type == kInteger, bi = b.type == kSmallint || b.type == kInteger;
      if (ai && bi) return a.i < b.i ? -1 : a.i > b.i;
      double x = ai ? a.i : a.d, y = bi ? b.i : b.d;
      return x < y ? -1 : x > y ? 1 : 0;
    }
    case 3: case 4:
      for (int k = 0; k < 3; ++k)
        if (a.t[k] != b.t[k]) return a.t[k] < b.t[k] ? -1 : 1;
      return 0;
    default: {
      size_t n = std::min(a.bytes.size(), b.bytes.size());
      for (size_t k = 0; k < n; ++k) {
        uint8_t x = kCollation[static_cast<uint8_t>(a.bytes[k])], y = kCollation[static_cast<uint8_t>(b.bytes[k])];
        if (x != y) return x < y ? -1 : 1;
      }
      return a.bytes.size() < b.bytes.size() ? -1 : a.bytes.size() > b.bytes.size();
    }
  }
}

size_t sort_run_limit() { return run_limit; }
void set_sort_run_limit(size_t bytes) { run_limit = bytes; }

// One sorted run: rows in a temporary file (count and width known), or the
// last run, kept in memory.
struct RowSorter::Run {
  std::FILE* file = nullptr;
  size_t count = 0, width = 0, read = 0;
  std::vector<Row> rows;
  Row row;
  std::string buffer;
  ~Run() {
    if (file) std::fclose(file);
  }
};

RowSorter::RowSorter(RowLess less) : less_(std::move(less)) {}
RowSorter::~RowSorter() = default;

void RowSorter::add(Row row) {
  bytes_ += row_bytes(row);
  rows_.push_back(std::move(row));
  // The test comes after the row is stored, so a run has at least one row and may pass the limit
  // by that last row.
  if (bytes_ > run_limit) spill();
}

void RowSorter::spill() {
  std::stable_sort(rows_.begin(), rows_.end(), less_);
  std::FILE* f = std::tmpfile();
  bool ok = f != nullptr;
  std::string buffer;
  for (size_t k = 0; ok && k < rows_.size(); ++k) ok = write_row(f, rows_[k], buffer);
  // The stream turns from writing to reading here, which needs the flush and the seek back to the
  // first row.
  if (ok) ok = std::fflush(f) == 0 && std::fseek(f, 0, SEEK_SET) == 0;
  auto run = std::make_unique<Run>();
  if (ok) {
    run->file = f;
    run->count = rows_.size();
    run->width = rows_.empty() ? 0 : rows_[0].size();
    ++spilled_;
  } else {
    if (f) std::fclose(f);
    // The rows are already sorted, so the run merges like one from a file. Moving them leaves
    // rows_ in an unspecified state, which the clear() below settles.
    run->rows = std::move(rows_);
  }
  runs_.push_back(std::move(run));
  rows_.clear();
  bytes_ = 0;
}

bool RowSorter::advance(Run& run) {
  if (!run.file) {
    if (run.read >= run.rows.size()) return false;
    run.row = std::move(run.rows[run.read++]);
    return true;
  }
  if (run.read >= run.count) return false;
  run.row.resize(run.width);
  if (!read_row(run.file, run.row, run.buffer)) return false;
  ++run.read;
  return true;
}

// Equal rows go by run number. Lower runs hold rows added earlier, which is what keeps the merge
// stable.
bool RowSorter::before(size_t a, size_t b) const {
  if (less_(runs_[a]->row, runs_[b]->row)) return true;
  if (less_(runs_[b]->row, runs_[a]->row)) return false;
  return a < b;
}

void RowSorter::finish() {
  if (runs_.empty()) {
    std::stable_sort(rows_.begin(), rows_.end(), less_);
    return;
  }
  std::stable_sort(rows_.begin(), rows_.end(), less_);
  auto last = std::make_unique<Run>();
  last->rows = std::move(rows_);
  rows_.clear();
  // The rest joins as the highest run number because its rows were added last.
  runs_.push_back(std::move(last));
  merging_ = true;
  // std heaps keep the largest on top: order them by "comes later".
  auto later = [this](size_t a, size_t b) { return before(b, a); };
  for (size_t k = 0; k < runs_.size(); ++k)
    if (advance(*runs_[k])) heap_.push_back(k);
  std::make_heap(heap_.begin(), heap_.end(), later);
}

bool RowSorter::next() {
  if (!merging_) {
    // The first call stays on row 0; later ones step forward.
    if (started_) ++at_;
    started_ = true;
    if (at_ >= rows_.size()) { current_ = nullptr; return false; }
    current_ = &rows_[at_];
    return true;
  }
  auto later = [this](size_t a, size_t b) { return before(b, a); };
  if (heap_.empty()) { current_ = nullptr; return false; }
  // The heap compares the rows held in the runs, so the run must leave the heap before its row is
  // moved out and replaced. With runs 1, 4 and 2, 3 the first run gives 1 and loads 4, and the
  // push then brings the second run's 2 to the top.
  std::pop_heap(heap_.begin(), heap_.end(), later);
  size_t k = heap_.back();
  out_ = std::move(runs_[k]->row);
  if (advance(*runs_[k])) std::push_heap(heap_.begin(), heap_.end(), later);
  else heap_.pop_back();
  current_ = &out_;
  return true;
}

}  // namespace zq::db
