// The same SQL workloads on this database engine and on SQLite, at several
// table sizes: a sync per commit on both (SQLite: synchronous=FULL with a
// rollback journal). Prints the seconds of each and their ratio; queries
// count the fastest of three runs.
//
// Usage: db_bench [N ...]   (default 1000 10000 100000)
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "db/sql.h"
#include "db/velt_engine.h"

namespace {

using namespace zq::db;
using Clock = std::chrono::steady_clock;

struct Target {
  virtual ~Target() = default;
  virtual void exec(const std::string& sql) = 0;
  virtual long query(const std::string& sql) = 0;  // rows read
  virtual void commit() = 0;
};

struct Ours final : Target {
  std::unique_ptr<VeltEngine> e;
  explicit Ours(const std::string& path) { e = VeltEngine::create(platform_files(), path); }
  void exec(const std::string& sql) override {
    SqlError err;
    if (!sql_execute(*e, sql, err)) { std::fprintf(stderr, "ours: %s: %s\n", sql.c_str(), err.message.c_str()); std::exit(1); }
  }
  long query(const std::string& sql) override {
    SqlError err;
    auto c = sql_select(*e, sql, err);
    if (!c) { std::fprintf(stderr, "ours: %s: %s\n", sql.c_str(), err.message.c_str()); std::exit(1); }
    long n = 0;
    while (c->next()) {
      for (int k = 0; k < c->column_count(); ++k) { Value v; c->column_value(k, v); }
      ++n;
    }
    return n;
  }
  void commit() override { e->commit(); }
};

struct Lite final : Target {
  sqlite3* db = nullptr;
  bool open_txn = false;
  explicit Lite(const std::string& path) {
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA page_size=8192; PRAGMA synchronous=FULL; PRAGMA journal_mode=DELETE; PRAGMA cache_size=-200000;",
                 nullptr, nullptr, nullptr);
  }
  ~Lite() override { sqlite3_close(db); }
  void begin() {
    if (!open_txn) { sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr); open_txn = true; }
  }
  void exec(const std::string& sql) override {
    begin();
    char* msg = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) != SQLITE_OK) {
      std::fprintf(stderr, "sqlite: %s: %s\n", sql.c_str(), msg);
      std::exit(1);
    }
  }
  long query(const std::string& sql) override {
    begin();
    sqlite3_stmt* st;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    long n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int k = 0; k < sqlite3_column_count(st); ++k) sqlite3_column_text(st, k);
      ++n;
    }
    sqlite3_finalize(st);
    return n;
  }
  void commit() override {
    if (open_txn) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    open_txn = false;
  }
};

std::string row(int id, int dept) {
  char b[200];
  std::snprintf(b, sizeof b,
                "insert into emp (id, name, dept, pay, note) values (%d, 'name%07d', %d, %d.5, "
                "'%060d')",
                id, (id * 7919) % 1000003, dept, id % 1000, id);
  return b;
}

double cpu_seconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Wall seconds (what a user waits, syncs included) and processor seconds
// (what the engine computes, steady when the machine is shared).
struct Times { double wall, cpu; };

Times timed(const std::function<void()>& f) {
  auto t = Clock::now();
  double c = cpu_seconds();
  f();
  return {std::chrono::duration<double>(Clock::now() - t).count(), cpu_seconds() - c};
}

void run(int n, bool report = true) {
  std::string dir = "/tmp/zqdb_bench_" + std::to_string(getpid());
  std::string a = dir + "_ours.db", b = dir + "_lite.db";
  std::remove(a.c_str()); std::remove((a + "-journal").c_str()); std::remove(b.c_str());
  Ours ours(a);
  Lite lite(b);
  Target* t[2] = {&ours, &lite};
  std::mt19937 rng(1);
  std::vector<int> keys(1000);
  for (auto& k : keys) k = static_cast<int>(rng() % n);
  int depts = n / 10 > 0 ? n / 10 : 1;
  // Queries change nothing, so they run three times on each engine and the
  // fastest run counts: a single run of a few milliseconds can be stretched
  // by whatever else the machine did at that moment.
  struct W { const char* name; std::function<void(Target&)> f; bool query = false; };
  std::vector<W> work = {
      {"create", [&](Target& x) {
         x.exec("create table emp (id integer, name varchar(20), dept integer, pay double, note varchar(60), primary key (id))");
         x.exec("create table dept (id integer, title varchar(20), primary key (id))");
         x.commit();
       }},
      {"bulk insert, one transaction", [&](Target& x) {
         for (int k = 0; k < n; ++k) x.exec(row(k, k % depts));
         for (int k = 0; k < depts; ++k) x.exec("insert into dept (id, title) values (" + std::to_string(k) + ", 'd" + std::to_string(k) + "')");
         x.commit();
       }},
      {"100 inserts, each committed", [&](Target& x) {
         for (int k = 0; k < 100; ++k) { x.exec(row(n + k, 0)); x.commit(); }
       }},
      {"1000 point lookups by key", [&](Target& x) {
         for (int k : keys) x.query("select name from emp where id = " + std::to_string(k));
         x.commit();
       }, true},
      {"scan with predicate", [&](Target& x) { x.query("select id from emp where pay < 100"); x.commit(); }, true},
      {"key join", [&](Target& x) {
         x.query("select emp.name, dept.title from emp, dept where emp.dept = dept.id and emp.pay < 100");
         x.commit();
       }, true},
      {"order by", [&](Target& x) { x.query("select name, pay from emp order by name desc"); x.commit(); }, true},
      {"group by", [&](Target& x) { x.query("select dept, count(*), sum(pay) from emp group by dept"); x.commit(); }, true},
      {"update all rows", [&](Target& x) { x.exec("update emp set pay = 1"); x.commit(); }},
      {"delete all rows", [&](Target& x) { x.exec("delete from emp"); x.commit(); }},
  };
  if (report)
    std::printf("\nN = %d\n%-32s %10s %10s %8s %10s %10s %8s\n", n, "workload", "ours s", "sqlite s", "ratio",
                "ours cpu", "sqlite cpu", "ratio");
  for (auto& w : work) {
    Times s[2];
    for (int k = 0; k < 2; ++k) s[k] = timed([&] { w.f(*t[k]); });
    for (int round = 1; w.query && round < 3; ++round)
      for (int k = 0; k < 2; ++k) {
        Times again = timed([&] { w.f(*t[k]); });
        s[k] = {std::min(s[k].wall, again.wall), std::min(s[k].cpu, again.cpu)};
      }
    if (report)
      std::printf("%-32s %10.4f %10.4f %8.2f %10.4f %10.4f %8.2f\n", w.name, s[0].wall, s[1].wall,
                  s[1].wall > 0 ? s[0].wall / s[1].wall : 0.0, s[0].cpu, s[1].cpu, s[1].cpu > 0 ? s[0].cpu / s[1].cpu : 0.0);
    std::fflush(stdout);
  }
  std::remove(a.c_str());
  std::remove(b.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  for (int k = 1; k < argc; ++k) sizes.push_back(std::atoi(argv[k]));
  if (sizes.empty()) sizes = {1000, 10000, 100000};
  // One unreported round first: under an emulator the first run of any code
  // path pays for translating it, which would count against whichever engine
  // meets it first.
  run(200, false);
  for (int n : sizes) run(n);
  return 0;
}
