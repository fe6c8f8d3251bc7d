// The database file: header, page cache and write transactions.
//
// Invariants:
// - No byte of the database file is written before commit. A transaction's
//   changes live in cached pages; each page that existed when the transaction
//   began keeps its bytes from before the first change.
// - Commit writes a side journal (the file's header and the earlier bytes of
//   every changed page, with a checksum) and makes it durable before the first
//   write to the database file. A page whose earlier bytes are the file's own
//   is journaled as its changed byte ranges only: whatever part of the page's
//   write reaches the disk, putting those ranges back restores it exactly; the file is made durable before the journal is
//   removed. A journal found at open is rolled back into the file, so a crash at
//   any point leaves exactly the last committed state.
// - A failed commit rolls the transaction back; when even that cannot be
//   written the object refuses all further work and the journal stays for the
//   next open.
// - The file is held under an exclusive lock while open; a second open fails.
// - Every page handed out has a known kind and a used count within the record
//   area; page numbers at or past the page count are refused. Every record of
//   a table leaf page read from the file has its framing and fields checked
//   when the page is read (a page failing that is refused); records written
//   in memory are whole by construction.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "db/file_layer.h"
#include "db/format.h"

namespace zq::db {

// The live records of a page in key order, for binary search; valid while the
// file's layout version is the one it was built at (records may still be
// marked deleted since, which searches check on the page itself).
struct PageKeys {
  uint64_t version = 0;
  std::vector<uint8_t> columns;  // the key columns it was built for
  std::vector<uint32_t> offsets, ends;  // record offset, end of its key in `keys`
  std::string keys;
};

struct Page {
  uint32_t number = 0;
  bool dirty = false;
  bool on_disk = false;  // the bytes equal the file's page (false after a purge on reading)
  std::unique_ptr<uint8_t[]> before;  // the bytes before this transaction's first change
  uint64_t searched_at = ~uint64_t{0};  // layout version of its last unindexed search
  std::unique_ptr<PageKeys> keys;
  // Byte ranges (offset, length) this transaction changed, when every change
  // so far named its range; otherwise the journal compares the page with its
  // earlier bytes.
  std::vector<std::pair<uint32_t, uint32_t>> noted;
  bool compare_needed = false;
  uint8_t data[kPageSize];

  uint32_t kind() const { return get32(data); }
  uint16_t used() const { return get16(data + 16); }
  void set_used(uint32_t n) { put16(data + 16, static_cast<uint16_t>(n)); }
  uint8_t* area() { return data + kPageHeader; }
  bool leaf() const { return kind() != kInterior; }
};

// A stored table: its catalog id and current root page. The catalog tree
// itself has catalog id 0 and its root in the file header.
struct StoredTable {
  std::string name;
  uint32_t catalog_id = 0;
  uint32_t root = 0;
  bool gone = false;
};

class TableCursor;

enum class OpenError { none, cannot_open, locked, not_a_database, in_progress, recovery_failed };

class DatabaseFile {
 public:
  static std::unique_ptr<DatabaseFile> create(FileLayer& files, const std::string& path);
  static std::unique_ptr<DatabaseFile> open(FileLayer& files, const std::string& path, OpenError* why = nullptr);
  ~DatabaseFile();  // closes

  Page* page(uint32_t n) {
    if (!broken_ && n < page_count_ && n < cache_.size() && cache_[n]) return cache_[n].get();
    return load_page(n);
  }
  Page* new_page(uint32_t kind, bool own_number, uint32_t offset4 = 0);
  bool change(Page* p);  // marks the page changed, beginning a transaction if needed
  // The same, for a change of only these bytes of the page's data.
  bool change(Page* p, uint32_t offset, uint32_t length);
  uint32_t next_id() { return next_id_++; }
  uint32_t peek_next_id() const { return next_id_; }
  uint32_t txn() const { return txn_; }
  uint32_t page_count() const { return page_count_; }
  bool in_transaction() const { return txn_open_; }
  bool broken() const { return broken_; }

  bool commit();
  bool rollback();
  bool close();

  StoredTable* catalog() { return &catalog_; }
  void set_root(StoredTable* t, uint32_t root);  // catalog root: header field
  StoredTable* remember(const std::string& name, uint32_t catalog_id, uint32_t root);
  StoredTable* remembered(uint32_t catalog_id);

  // Raised whenever records may have moved inside pages; open cursors compare
  // it with the value they last saw and find their record again. Whoever is
  // about to move records calls moving_records() first, so that every cursor
  // standing on a record keeps what finds it again.
  uint64_t layout_version() const { return layout_version_; }
  void moving_records();
  void layout_changed() { ++layout_version_; ++edits_; }
  // Raised by every layout change and by a record rewritten in place: field
  // positions read from a record before it are stale.
  uint64_t edit_stamp() const { return edits_; }
  void record_rewritten() { ++edits_; }

  void attach(TableCursor* c) { cursors_.push_back(c); }
  void detach(TableCursor* c);

 private:
  DatabaseFile(FileLayer& files, std::string path) : files_(files), path_(std::move(path)) {}
  Page* load_page(uint32_t n);
  bool first_change(Page* p);
  void begin();
  bool write_header(bool in_progress);
  bool write_journal();
  bool write_dirty_pages();
  bool recover();  // rolls a journal found at open back into the file
  void restore_memory();
  bool write_back_before_images();
  void reload_roots();
  std::string journal_path() const { return path_ + "-journal"; }

  FileLayer& files_;
  std::string path_;
  std::unique_ptr<FileHandle> file_;
  std::vector<std::unique_ptr<Page>> cache_;
  uint32_t page_count_ = 0;
  uint32_t txn_ = 1;
  uint32_t next_id_ = 1;
  StoredTable catalog_;
  uint32_t chain_head_ = 0xFFFFFFFF;
  bool txn_open_ = false;
  bool broken_ = false;
  bool closed_ = false;
  // The state at the beginning of the open transaction.
  uint32_t begin_page_count_ = 0;
  uint32_t begin_catalog_root_ = 0;
  uint8_t disk_header_[kHeaderSize] = {};
  uint64_t layout_version_ = 0;
  uint64_t edits_ = 0;
  std::vector<std::unique_ptr<StoredTable>> tables_;
  std::vector<TableCursor*> cursors_;
  std::vector<uint8_t> journal_image_, run_image_;  // reused by each commit
};

}  // namespace zq::db
