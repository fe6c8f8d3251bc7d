#include "db/row_sort.h"

#include <algorithm>
#include <cstring>

namespace zq::db {
namespace {

size_t run_limit = size_t{16} << 20;

size_t row_bytes(const Row& r) {
  size_t n = sizeof(Row) + r.size() * sizeof(Value);
  for (const Value& v : r) n += v.bytes.size();
  return n;
}

// A value in a run file: its type, then every native part of it, so that it
// reads back exactly as it was.
bool write_value(std::FILE* f, const Value& v) {
  uint32_t len = static_cast<uint32_t>(v.bytes.size());
  return std::fwrite(&v.type, 1, 1, f) == 1 && std::fwrite(&v.i, sizeof v.i, 1, f) == 1 &&
         std::fwrite(&v.d, sizeof v.d, 1, f) == 1 && std::fwrite(v.t, sizeof v.t, 1, f) == 1 &&
         std::fwrite(&len, sizeof len, 1, f) == 1 && (len == 0 || std::fwrite(v.bytes.data(), 1, len, f) == len);
}

bool read_value(std::FILE* f, Value& v) {
  uint32_t len;
  if (std::fread(&v.type, 1, 1, f) != 1 || std::fread(&v.i, sizeof v.i, 1, f) != 1 ||
      std::fread(&v.d, sizeof v.d, 1, f) != 1 || std::fread(v.t, sizeof v.t, 1, f) != 1 ||
      std::fread(&len, sizeof len, 1, f) != 1)
    return false;
  v.bytes.resize(len);
  return len == 0 || std::fread(v.bytes.data(), 1, len, f) == len;
}

}  // namespace

size_t sort_run_limit() { return run_limit; }
void set_sort_run_limit(size_t bytes) { run_limit = bytes; }

// One sorted run: rows in a temporary file (count and width known), or the
// last run, kept in memory.
struct RowSorter::Run {
  std::FILE* file = nullptr;
  size_t count = 0, width = 0, read = 0;
  std::vector<Row> rows;
  Row row;
  ~Run() {
    if (file) std::fclose(file);
  }
};

RowSorter::RowSorter(RowLess less) : less_(std::move(less)) {}
RowSorter::~RowSorter() = default;

void RowSorter::add(Row row) {
  bytes_ += row_bytes(row);
  rows_.push_back(std::move(row));
  if (bytes_ > run_limit) spill();
}

void RowSorter::spill() {
  std::stable_sort(rows_.begin(), rows_.end(), less_);
  std::FILE* f = std::tmpfile();
  bool ok = f != nullptr;
  for (size_t k = 0; ok && k < rows_.size(); ++k)
    for (const Value& v : rows_[k]) ok = ok && write_value(f, v);
  if (ok) ok = std::fflush(f) == 0 && std::fseek(f, 0, SEEK_SET) == 0;
  auto run = std::make_unique<Run>();
  if (ok) {
    run->file = f;
    run->count = rows_.size();
    run->width = rows_.empty() ? 0 : rows_[0].size();
    ++spilled_;
  } else {
    if (f) std::fclose(f);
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
  for (Value& v : run.row)
    if (!read_value(run.file, v)) return false;
  ++run.read;
  return true;
}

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
    if (started_) ++at_;
    started_ = true;
    if (at_ >= rows_.size()) { current_ = nullptr; return false; }
    current_ = &rows_[at_];
    return true;
  }
  auto later = [this](size_t a, size_t b) { return before(b, a); };
  if (heap_.empty()) { current_ = nullptr; return false; }
  std::pop_heap(heap_.begin(), heap_.end(), later);
  size_t k = heap_.back();
  out_ = std::move(runs_[k]->row);
  if (advance(*runs_[k])) std::push_heap(heap_.begin(), heap_.end(), later);
  else heap_.pop_back();
  current_ = &out_;
  return true;
}

}  // namespace zq::db
