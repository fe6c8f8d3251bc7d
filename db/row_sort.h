// Sorting result rows (ORDER BY, GROUP BY): runs sorted in memory up to a size
// bound, spilled to temporary files beyond it, and merged.
//
// Invariants:
// - Rows come out in the comparator's order; rows it holds equal come out in
//   the order they were added (runs are stable and the merge takes equal rows
//   from the earlier run first).
// - While rows are added at most one run is held in memory; the merge holds
//   the last run and one row of every spilled run.
// - A run that cannot be written to a temporary file stays in memory: the bound
//   is a goal, never a reason to fail a query.
#pragma once
#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

#include "db/record.h"

namespace zq::db {

using Row = std::vector<Value>;

// Values of one kind compare consistently: numbers numerically, texts by
// collation weight, dates and times by their parts; NULL first.
int compare_values(const Value& a, const Value& b);

struct SortKey {
  int item;
  bool descending;
};

// Rows by their sort keys, then (when whole_row) by every column in order.
struct RowLess {
  std::vector<SortKey> keys;
  bool whole_row = true;
  bool operator()(const Row& a, const Row& b) const {
    for (const SortKey& k : keys) {
      int c = compare_values(a[k.item], b[k.item]);
      if (c) return k.descending ? c > 0 : c < 0;
    }
    if (whole_row)
      for (size_t k = 0; k < a.size(); ++k) {
        int c = compare_values(a[k], b[k]);
        if (c) return c < 0;
      }
    return false;
  }
};

class RowSorter {
 public:
  explicit RowSorter(RowLess less);
  ~RowSorter();
  RowSorter(const RowSorter&) = delete;
  RowSorter& operator=(const RowSorter&) = delete;

  void add(Row row);
  // Ends the input; next() then walks the rows in order.
  void finish();
  bool next();
  const Row& row() const { return *current_; }
  size_t spilled_runs() const { return spilled_; }

 private:
  struct Run;
  void spill();
  bool advance(Run& run);
  bool before(size_t a, size_t b) const;  // run a's row comes first

  RowLess less_;
  std::vector<Row> rows_;
  size_t bytes_ = 0;
  std::vector<std::unique_ptr<Run>> runs_;
  std::vector<size_t> heap_;  // runs with a row, smallest on top
  size_t spilled_ = 0;
  size_t at_ = 0;
  bool merging_ = false;
  bool started_ = false;
  const Row* current_ = nullptr;
  Row out_;
};

// The size in bytes a sort may hold in memory before it spills a run; tests
// lower it to make many runs from few rows.
size_t sort_run_limit();
void set_sort_run_limit(size_t bytes);

}  // namespace zq::db
