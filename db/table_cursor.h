// Table cursors: walking, seeking and changing one stored table's tree of
// pages, and the stored tables named in the catalog.
//
// Invariants:
// - A cursor holds page numbers and offsets only, never page addresses; every
//   record it steps onto is checked to lie inside its page's used bytes, and a
//   walk never enters a page twice (a damaged file cannot make it loop).
// - When records may have moved (any insert into the file, a rollback), a
//   cursor standing on a record finds it again by its key and row id before it
//   moves on, so inserts through other cursors never shift it. The key is
//   taken from the record only when the file announces that records are about
//   to move (keep_position), not at every step.
// - Row records arrive checked (their page was checked when read, or they
//   were written whole); the current record's field positions are found at
//   its first field() and answer until the file's edit stamp moves.
// - A row whose key stays takes its old version's place when the page has room
//   (the old version leaves no deleted record), else it goes in before the old
//   version, which is marked deleted; the replacing cursor never meets it again.
// - A row whose key changes is held back by the cursor that replaced it and
//   inserted when the cursor closes or the transaction commits, whichever comes
//   first; the cursor never meets such a row again. Rollback drops them.
// - A search that finds a page's key index built at the current layout version
//   uses it; only live records are in it, in page order, which is key order.
// - A seek starts from the path of the cursor's last seek only when the
//   layout is unchanged and the key lies after that leaf's first live key and
//   not after its last: where the search from the root would end.
// - Records longer than a page's record area and keys longer than kMaxKey are
//   refused, so every split ends.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "db/database_file.h"
#include "db/record.h"

namespace zq::db {

class TableCursor {
 public:
  TableCursor(DatabaseFile& file, StoredTable* table, std::vector<uint8_t> key_columns, std::string prefix = {});
  ~TableCursor();
  TableCursor(const TableCursor&) = delete;
  TableCursor& operator=(const TableCursor&) = delete;

  // Moves to the next live record whose key starts with the prefix.
  bool fetch() { return advance(true); }
  // Positions before the first live record whose key is at least the key.
  bool seek(const std::string& key);
  // Back before the first record, with a new prefix; held-back rows are
  // inserted first.
  void restart(std::string prefix);
  RecordView current() {
    if (positioned_ && version_ != file_.layout_version()) return current_after_move();
    return current_here();
  }
  // A field of the current row record (type kNull when absent).
  FieldRef field(uint8_t column) {
    if (fields_ready_ && field_seen_[column] == field_generation_ && fields_stamp_ == file_.edit_stamp()) {
      const FieldAt& f = fields_[field_slot_[column]];
      return FieldRef{f.type, f.value, f.size};
    }
    return field_walk(column);
  }
  // Called by the file before records move: a cursor standing on a record
  // takes the key that finds it again.
  void keep_position();
  bool damaged() const { return damaged_; }

  // Marks deleted every live record still ahead that `doomed` (which may read
  // current() but change nothing) accepts; one pass that keeps no position,
  // since marking moves no record. The count marked, or -1 on a failed change.
  long mark_each(const std::function<bool()>& doomed);

  bool insert(const std::string& record);   // by its key, anywhere in the tree
  bool mark_deleted();                      // the current record
  // The current record, with a new row id (written into the record); in its
  // place when the key stays and the page has room.
  bool replace(std::string& record);
  std::string key_of_record(const RecordView& r, uint32_t kind) const;
  void key_into(const RecordView& r, uint32_t kind, std::string& out) const;

  void apply_deferred();
  void discard_deferred();
  DatabaseFile& file() { return file_; }
  StoredTable* table() { return table_; }

 private:
  struct PageCursor { uint32_t page; uint32_t off; };
  bool advance(bool keep);  // keep: save the key that finds the record again
  bool step();
  bool descend(const std::string& key, bool live_only, std::vector<PageCursor>& stack);
  bool near_finger(const std::string& key);
  RecordView current_after_move();
  RecordView current_here();
  FieldRef field_walk(uint8_t column);
  bool indexed(Page* p) const;
  bool build_index(Page* p);
  bool push(std::vector<PageCursor>& stack, uint32_t page);
  bool has_record(Page* p, uint32_t off);
  bool ensure_position();
  void reposition();
  bool insert_at(std::vector<PageCursor>& s, size_t level, uint32_t t, std::string_view rec);
  void set_root(uint32_t root);
  bool stand(uint8_t*& rec, Page*& page);

  DatabaseFile& file_;
  StoredTable* table_;
  std::vector<uint8_t> key_columns_;
  std::string prefix_;
  uint32_t leaf_kind_;
  std::vector<PageCursor> stack_;
  // The path of the last seek, and the layout it was found at.
  std::vector<PageCursor> finger_;
  uint64_t finger_version_ = 0;
  std::vector<bool> visited_;
  bool started_ = false;
  bool at_start_ = true;
  bool positioned_ = false;
  bool done_ = false;
  bool damaged_ = false;
  bool key_saved_ = false;
  std::string saved_key_;
  // Field positions of the current row record, found by a walk that goes
  // only as far as the columns asked for; valid while fields_stamp_ is the
  // file's edit stamp. A column's entry counts when its generation is the
  // current one.
  bool fields_ready_ = false;
  uint64_t fields_stamp_ = 0;
  const uint8_t* walk_record_ = nullptr;
  uint32_t walk_length_ = 0, walk_offset_ = 0;
  uint32_t field_count_ = 0;
  uint32_t field_generation_ = 0;
  struct FieldAt { const uint8_t* value; uint32_t size; uint8_t type; };  // left unset until filled
  FieldAt fields_[256];
  uint8_t field_slot_[256];
  uint32_t field_seen_[256] = {};
  std::string scratch_;
  uint32_t saved_id_ = 0;
  uint64_t version_ = 0;
  std::vector<std::string> deferred_;
  std::set<uint32_t> deferred_ids_;
};

// The stored table of that name (runtime name comparison), or null.
StoredTable* find_stored_table(DatabaseFile& f, std::string_view name);
bool create_stored_table(DatabaseFile& f, std::string_view name);

}  // namespace zq::db
