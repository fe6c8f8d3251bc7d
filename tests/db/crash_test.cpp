// Crashes and failures at every write point: a file layer that stops the
// "process" (no later operation reaches the disk), tears a write in half, or
// fails one write or sync, under a workload of committed transactions. After
// reopening, every committed transaction must be there and nothing else.
// Also: a second opener of a locked file is refused.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "db_test_util.h"

namespace zq::db {
namespace {

enum class Fault { stop, torn, fail };

class FaultLayer final : public FileLayer {
 public:
  FaultLayer(FileLayer& real, long at, Fault kind) : real_(real), at_(at), kind_(kind) {}
  long points() const { return count_; }
  bool dead() const { return dead_; }

  // Returns true when this operation must not reach the disk.
  bool hit(bool* torn = nullptr) {
    if (dead_) return true;
    if (count_++ != at_) return false;
    if (kind_ == Fault::fail) return true;
    dead_ = true;
    if (torn && kind_ == Fault::torn) *torn = true;
    return true;
  }

  class Handle final : public FileHandle {
   public:
    Handle(FaultLayer& l, std::unique_ptr<FileHandle> h) : l_(l), h_(std::move(h)) {}
    long read_at(uint32_t o, void* b, uint32_t n) override { return l_.dead_ ? -1 : h_->read_at(o, b, n); }
    bool write_at(uint32_t o, const void* b, uint32_t n) override {
      bool torn = false;
      if (l_.hit(&torn)) {
        if (torn) h_->write_at(o, b, n / 2);
        return false;
      }
      return h_->write_at(o, b, n);
    }
    long size() override { return l_.dead_ ? -1 : h_->size(); }
    bool set_size(uint32_t n) override { return !l_.hit() && h_->set_size(n); }
    bool sync() override { return !l_.hit() && h_->sync(); }
    bool lock_exclusive() override { return h_->lock_exclusive(); }

   private:
    FaultLayer& l_;
    std::unique_ptr<FileHandle> h_;
  };

  std::unique_ptr<FileHandle> open(const std::string& p) override {
    if (dead_) return nullptr;
    auto h = real_.open(p);
    return h ? std::make_unique<Handle>(*this, std::move(h)) : nullptr;
  }
  std::unique_ptr<FileHandle> create(const std::string& p) override {
    if (hit()) return nullptr;
    auto h = real_.create(p);
    return h ? std::make_unique<Handle>(*this, std::move(h)) : nullptr;
  }
  bool exists(const std::string& p) override { return !dead_ && real_.exists(p); }
  bool remove(const std::string& p) override { return !hit() && real_.remove(p); }

 private:
  FileLayer& real_;
  long at_;
  Fault kind_;
  long count_ = 0;
  bool dead_ = false;
};

// The workload: transactions of inserts, updates and deletes that grow the
// table past one page, and last one of deletes only (journaled from the
// ranges the row marks name); `committed` is the table after the last commit
// that returned success, `attempted` after the commit in progress.
struct Outcome {
  std::vector<std::string> committed, attempted;
};

std::vector<std::string> model_rows(const std::map<int, std::string>& m) {
  std::vector<std::string> out;
  for (auto& [k, v] : m) out.push_back(std::to_string(k) + "|" + v);
  return out;
}

Outcome workload(FileLayer& files, const std::string& path) {
  Outcome o;
  std::map<int, std::string> table;
  auto e = VeltEngine::open(files, path);
  if (!e) return o;
  o.committed = o.attempted = model_rows(table);
  for (int txn = 0; txn < 5; ++txn) {
    if (txn == 4) {
      std::map<int, std::string> next = table;
      for (auto it = next.begin(); it != next.end();) it = it->first < 250 ? next.erase(it) : std::next(it);
      bool ok = test::exec(*e, "delete from t where k < 250");
      o.attempted = model_rows(next);
      if (!ok || !e->commit()) return o;
      table = next;
      o.committed = o.attempted;
      continue;
    }
    if (txn == 3) {
      // Reopened: pages read back lose their deleted rows in memory, so the
      // journal must hold them whole; the rest are journaled by changed ranges.
      e.reset();
      e = VeltEngine::open(files, path);
      if (!e) return o;
    }
    std::map<int, std::string> next = table;
    bool ok = true;
    for (int k = 0; k < 12 && ok; ++k) {
      int key = txn * 100 + k;
      std::string v(300 + 50 * k, static_cast<char>('a' + txn));
      ok = test::exec(*e, "insert into t (k, v) values (" + std::to_string(key) + ", '" + v + "')");
      next[key] = v;
    }
    if (ok && txn > 0) {
      ok = test::exec(*e, "update t set v = 'changed' where k = " + std::to_string((txn - 1) * 100 + 3));
      next[(txn - 1) * 100 + 3] = "changed";
      ok = ok && test::exec(*e, "delete from t where k = " + std::to_string((txn - 1) * 100 + 5));
      next.erase((txn - 1) * 100 + 5);
    }
    if (ok && txn == 3) {
      ok = test::exec(*e, "update t set v = 'low' where k < 150");
      for (auto& [k, v] : next)
        if (k < 150) v = "low";
    }
    o.attempted = model_rows(next);
    if (!ok || !e->commit()) return o;
    table = next;
    o.committed = o.attempted;
  }
  e->close();
  return o;
}

std::string fresh_database() {
  std::string path = test::temp_path("crash.db");
  auto e = VeltEngine::create(platform_files(), path);
  test::exec(*e, "create table t (k integer, v varchar, primary key (k))");
  e->close();
  return path;
}

void run_fault_series(Fault kind, long* points_tried, long* rows_lost) {
  std::string path = fresh_database();
  std::string pristine = test::read_file(path);
  FaultLayer counter(platform_files(), -1, kind);
  workload(counter, path);
  long total = counter.points();
  ASSERT_GT(total, 20);
  for (long at = 0; at <= total; ++at) {
    test::write_file(path, pristine);
    std::remove((path + "-journal").c_str());
    Outcome o;
    {
      FaultLayer faulty(platform_files(), at, kind);
      o = workload(faulty, path);
    }
    auto e = VeltEngine::open(platform_files(), path);
    ASSERT_TRUE(e) << "fault at point " << at;
    auto got = test::rows(*e, "select k, v from t");
    ++*points_tried;
    if (got != o.committed && got != o.attempted) {
      long lost = 0;
      for (auto& r : o.committed)
        if (std::find(got.begin(), got.end(), r) == got.end()) ++lost;
      *rows_lost += lost;
      ADD_FAILURE() << "fault at point " << at << ": " << got.size() << " rows, committed " << o.committed.size();
    }
    // A failed commit is not committed: after a failure the table is exactly the last commit.
    if (kind == Fault::fail) EXPECT_TRUE(got == o.committed || o.committed == o.attempted) << "fault at " << at;
  }
}

TEST(DatabaseCrash, EveryWritePointKeepsExactlyTheCommittedState) {
  long tried = 0, lost = 0;
  run_fault_series(Fault::stop, &tried, &lost);
  run_fault_series(Fault::torn, &tried, &lost);
  run_fault_series(Fault::fail, &tried, &lost);
  std::printf("crash points tried: %ld, rows lost: %ld\n", tried, lost);
  EXPECT_EQ(lost, 0);
}

TEST(DatabaseCrash, LeftoverIncompleteJournalIsIgnored) {
  std::string path = fresh_database();
  test::write_file(path + "-journal", "ZQJ1garbage");
  auto e = VeltEngine::open(platform_files(), path);
  ASSERT_TRUE(e);
  EXPECT_EQ(test::rows(*e, "select * from t"), std::vector<std::string>{});
  EXPECT_FALSE(platform_files().exists(path + "-journal"));
}

TEST(DatabaseLock, SecondOpenerIsRefusedWhileTheFirstHoldsTheFile) {
  std::string path = fresh_database();
  auto first = VeltEngine::open(platform_files(), path);
  ASSERT_TRUE(first);
  ASSERT_TRUE(test::exec(*first, "insert into t (k, v) values (1, 'one')"));
  VeltEngine::Failure why;
  EXPECT_FALSE(VeltEngine::open(platform_files(), path, &why));
  EXPECT_EQ(why, VeltEngine::Failure::locked);
  pid_t child = fork();
  if (child == 0) {
    VeltEngine::Failure w = VeltEngine::Failure::none;
    auto e = VeltEngine::open(platform_files(), path, &w);
    _exit(!e && w == VeltEngine::Failure::locked ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(first->commit());
  first.reset();
  auto again = VeltEngine::open(platform_files(), path);
  ASSERT_TRUE(again);
  EXPECT_EQ(test::rows(*again, "select * from t"), std::vector<std::string>{"1|one"});
}

}  // namespace
}  // namespace zq::db
