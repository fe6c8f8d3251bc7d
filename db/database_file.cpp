#include "db/database_file.h"

#include <algorithm>

#include "db/record.h"
#include "db/table_cursor.h"

namespace zq::db {
namespace {

// Journals of whole earlier pages (still read, from files left by a crash)
// and of changed byte ranges (written).
constexpr char kWholePagesMagic[4] = {'Z', 'Q', 'J', '1'};
constexpr char kJournalMagic[4] = {'Z', 'Q', 'J', '2'};
constexpr size_t kJournalFixed = 4 + 4 + kHeaderSize + 4;
// Changed ranges closer than this are journaled as one.
constexpr uint32_t kRangeGap = 8;
// Journal images up to this size keep their buffer for the next commit.
constexpr size_t kKeptBuffer = size_t{4} << 20;

uint32_t checksum(const uint8_t* p, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t k = 0; k < n; ++k) h = (h ^ p[k]) * 16777619u;
  return h;
}

uint32_t word_checksum(const uint8_t* p, size_t n) {
  uint32_t h = 2166136261u;
  size_t k = 0;
  for (; k + 4 <= n; k += 4) h = (h ^ get32(p + k)) * 16777619u;
  for (; k < n; ++k) h = (h ^ p[k]) * 16777619u;
  return h;
}

// The byte ranges (offset, length) where two page images differ, found a word
// at a time; false when listing them would take more room than the page.
// Whether named ranges lie inside the page in increasing order, apart: as
// change() joins them when they come in page order.
bool in_page_order(const std::vector<std::pair<uint32_t, uint32_t>>& noted) {
  uint32_t end = 0;
  for (auto& [off, len] : noted) {
    if (off < end || len > kPageSize || off > kPageSize - len) return false;
    end = off + len;
  }
  return true;
}

// The ranges a page's changes named, in order and joined where they touch or
// overlap; false as above.
bool noted_ranges(const std::vector<std::pair<uint32_t, uint32_t>>& noted, std::vector<std::pair<uint32_t, uint32_t>>& out) {
  // Marks made in one walk of a page come in order already.
  std::vector<std::pair<uint32_t, uint32_t>> sorted;
  const auto* in = &noted;
  if (!std::is_sorted(noted.begin(), noted.end())) {
    sorted = noted;
    std::sort(sorted.begin(), sorted.end());
    in = &sorted;
  }
  out.clear();
  size_t bytes = 0;
  for (auto [off, len] : *in) {
    if (off >= kPageSize) continue;
    len = std::min(len, kPageSize - off);
    if (!out.empty() && off <= out.back().first + out.back().second + kRangeGap) {
      uint32_t end = std::max(out.back().first + out.back().second, off + len);
      bytes += end - (out.back().first + out.back().second);
      out.back().second = end - out.back().first;
    } else {
      out.emplace_back(off, len);
      bytes += 4 + len;
    }
    if (bytes >= kPageSize) return false;
  }
  return true;
}

bool changed_ranges(const uint8_t* a, const uint8_t* b, std::vector<std::pair<uint32_t, uint32_t>>& out) {
  out.clear();
  size_t bytes = 0;
  for (uint32_t k = 0; k < kPageSize; k += 4) {
    if (k % 32 == 0) {
      // Most of a page is unchanged: eight words are compared at once.
      uint32_t w[16];
      std::memcpy(w, a + k, 32);
      std::memcpy(w + 8, b + k, 32);
      uint32_t d = 0;
      for (int i = 0; i < 8; ++i) d |= w[i] ^ w[i + 8];
      if (!d) { k += 28; continue; }
    }
    uint32_t x, y;
    std::memcpy(&x, a + k, 4);
    std::memcpy(&y, b + k, 4);
    if (x == y) continue;
    if (!out.empty() && k - (out.back().first + out.back().second) <= kRangeGap) {
      bytes += k + 4 - (out.back().first + out.back().second);
      out.back().second = k + 4 - out.back().first;
    } else {
      out.emplace_back(k, 4);
      bytes += 4 + 4;
    }
    if (bytes >= kPageSize) return false;
  }
  return true;
}

uint32_t page_offset(uint32_t n) { return kHeaderSize + n * kPageSize; }

}  // namespace

std::unique_ptr<DatabaseFile> DatabaseFile::create(FileLayer& files, const std::string& path) {
  std::unique_ptr<DatabaseFile> db(new DatabaseFile(files, path));
  db->file_ = files.create(path);
  if (!db->file_ || !db->file_->lock_exclusive()) return nullptr;
  if (files.exists(db->journal_path())) files.remove(db->journal_path());
  uint8_t h[kHeaderSize] = {};
  put32(h, kMagic);
  put32(h + 4, kVersion);
  if (!db->file_->write_at(0, h, kHeaderSize)) return nullptr;
  std::memcpy(db->disk_header_, h, kHeaderSize);
  db->txn_ = 1;
  db->next_id_ = 1;
  db->catalog_.root = 0;
  Page* p = db->new_page(kCatalogLeaf, false, 0);
  if (!p) return nullptr;
  return db;
}

std::unique_ptr<DatabaseFile> DatabaseFile::open(FileLayer& files, const std::string& path, OpenError* why) {
  OpenError dummy;
  OpenError& err = why ? *why : dummy;
  err = OpenError::none;
  std::unique_ptr<DatabaseFile> db(new DatabaseFile(files, path));
  db->file_ = files.open(path);
  if (!db->file_) { err = OpenError::cannot_open; return nullptr; }
  if (!db->file_->lock_exclusive()) { err = OpenError::locked; db->closed_ = true; return nullptr; }
  if (files.exists(db->journal_path()) && !db->recover()) {
    err = OpenError::recovery_failed;
    db->closed_ = true;
    return nullptr;
  }
  uint8_t h[kHeaderSize];
  if (db->file_->read_at(0, h, kHeaderSize) != kHeaderSize || get32(h) != kMagic || get32(h + 4) != kVersion) {
    err = OpenError::not_a_database;
    db->closed_ = true;
    return nullptr;
  }
  if (get32(h + 12) != 0) { err = OpenError::in_progress; db->closed_ = true; return nullptr; }
  long size = db->file_->size();
  if (size < static_cast<long>(kHeaderSize)) { err = OpenError::not_a_database; db->closed_ = true; return nullptr; }
  std::memcpy(db->disk_header_, h, kHeaderSize);
  db->page_count_ = std::min<uint32_t>(static_cast<uint32_t>((size - kHeaderSize) / kPageSize), kMaxPages);
  db->txn_ = get32(h + 8) + 1;
  db->next_id_ = get32(h + 16);
  db->catalog_.root = get32(h + 20);
  return db;
}

DatabaseFile::~DatabaseFile() { close(); }

bool DatabaseFile::recover() {
  auto j = files_.open(journal_path());
  if (!j) return false;
  long size = j->size();
  std::vector<uint8_t> b(size > 0 ? static_cast<size_t>(size) : 0);
  if (size > 0 && j->read_at(0, b.data(), static_cast<uint32_t>(size)) != size) return false;
  j.reset();
  // An incomplete journal was never synced whole, so the file was not touched yet.
  if (b.size() >= kJournalFixed + 4) {
    bool whole = std::memcmp(b.data(), kWholePagesMagic, 4) == 0;
    bool ranges = std::memcmp(b.data(), kJournalMagic, 4) == 0;
    uint32_t count = get32(b.data() + 8 + kHeaderSize);
    const size_t end = b.size() - 4;
    // Each entry: page number, then the page (whole) or its ranges.
    struct Range { uint32_t page, offset, length; const uint8_t* bytes; };
    std::vector<Range> todo;
    bool complete = (whole || ranges) && count <= kMaxPages;
    size_t at = kJournalFixed;
    for (uint32_t k = 0; complete && k < count; ++k) {
      if (end - at < 4) { complete = false; break; }
      uint32_t page = get32(b.data() + at);
      at += 4;
      if (whole) {
        if (end - at < kPageSize) { complete = false; break; }
        todo.push_back({page, 0, kPageSize, b.data() + at});
        at += kPageSize;
        continue;
      }
      if (end - at < 2) { complete = false; break; }
      uint32_t n = get16(b.data() + at);
      at += 2;
      for (uint32_t r = 0; r < n; ++r) {
        if (end - at < 4) { complete = false; break; }
        uint32_t off = get16(b.data() + at), len = get16(b.data() + at + 2);
        at += 4;
        if (off > kPageSize || len > kPageSize - off || end - at < len) { complete = false; break; }
        todo.push_back({page, off, len, b.data() + at});
        at += len;
      }
    }
    complete = complete && at == end &&
               (whole ? checksum(b.data(), end) : word_checksum(b.data(), end)) == get32(b.data() + end);
    if (complete) {
      uint32_t pages = get32(b.data() + 4);
      // A page's ranges are put back into its bytes as read, and the page
      // written once.
      uint8_t page[kPageSize];
      for (size_t k = 0; k < todo.size();) {
        size_t e = k;
        while (e < todo.size() && todo[e].page == todo[k].page) ++e;
        uint32_t at_page = page_offset(todo[k].page);
        if (file_->read_at(at_page, page, kPageSize) == kPageSize) {
          for (; k < e; ++k) std::memcpy(page + todo[k].offset, todo[k].bytes, todo[k].length);
          if (!file_->write_at(at_page, page, kPageSize)) return false;
        } else {
          for (; k < e; ++k)
            if (!file_->write_at(at_page + todo[k].offset, todo[k].bytes, todo[k].length)) return false;
        }
      }
      if (!file_->write_at(0, b.data() + 8, kHeaderSize)) return false;
      if (pages <= kMaxPages && !file_->set_size(page_offset(pages))) return false;
      if (!file_->sync()) return false;
    }
  }
  return files_.remove(journal_path());
}

Page* DatabaseFile::load_page(uint32_t n) {
  if (broken_ || n >= page_count_) return nullptr;
  if (n < cache_.size() && cache_[n]) return cache_[n].get();
  // Left unfilled: the read below fills every byte or the page is refused.
  auto p = std::make_unique_for_overwrite<Page>();
  p->number = n;
  if (file_->read_at(page_offset(n), p->data, kPageSize) != kPageSize) return nullptr;
  uint32_t kind = p->kind();
  if ((kind != kCatalogLeaf && kind != kTableLeaf && kind != kInterior) || p->used() > kRecordArea) return nullptr;
  p->on_disk = true;
  if (kind == kTableLeaf) {
    // Every row record is checked here, once: a page with one whose framing
    // or fields do not fit is refused. Rows deleted by committed transactions
    // leave the page as it is read.
    uint32_t stamp = txn_ & 0xFFFFFF, used = p->used(), off = 0;
    uint8_t* a = p->area();
    while (off < used) {
      RecordView r(a + off, used - off);
      if (!r.row_valid()) return nullptr;
      if (r.status() == kDeleted && r.stamp() != stamp) {
        p->on_disk = false;
        std::memmove(a + off, a + off + r.length(), used - off - r.length());
        used -= r.length();
        std::memset(a + used, 0, r.length());
      } else {
        off += r.length();
      }
    }
    p->set_used(used);
  }
  if (cache_.size() <= n) cache_.resize(n + 1);
  cache_[n] = std::move(p);
  return cache_[n].get();
}

Page* DatabaseFile::new_page(uint32_t kind, bool own_number, uint32_t offset4) {
  if (broken_ || page_count_ >= kMaxPages) return nullptr;
  begin();
  uint32_t n = page_count_;
  auto p = std::make_unique<Page>();
  p->number = n;
  std::memset(p->data, 0, kPageSize);
  put32(p->data, kind);
  put32(p->data + 4, own_number ? n : offset4);
  ++page_count_;
  if (cache_.size() <= n) cache_.resize(n + 1);
  cache_[n] = std::move(p);
  Page* page = cache_[n].get();
  if (!change(page)) { cache_[n].reset(); --page_count_; return nullptr; }
  return page;
}

bool DatabaseFile::change(Page* p) {
  if (!first_change(p)) return false;
  p->compare_needed = true;
  p->noted.clear();
  return true;
}

bool DatabaseFile::change(Page* p, uint32_t offset, uint32_t length) {
  if (!first_change(p)) return false;
  if (p->compare_needed) return true;
  auto& n = p->noted;
  if (!n.empty() && offset >= n.back().first && offset <= n.back().first + n.back().second + kRangeGap)
    n.back().second = std::max(n.back().second, offset + length - n.back().first);
  else
    n.emplace_back(offset, length);
  return true;
}

// The page's first change in this transaction keeps its earlier bytes and
// stamps it with the transaction (a change the page's range list names).
bool DatabaseFile::first_change(Page* p) {
  if (broken_) return false;
  if (p->dirty) return true;
  begin();
  if (p->number < begin_page_count_) {
    p->before = std::make_unique_for_overwrite<uint8_t[]>(kPageSize);
    std::memcpy(p->before.get(), p->data, kPageSize);
  }
  p->dirty = true;
  p->compare_needed = false;
  p->noted.clear();
  if (get32(p->data + 8) != txn_) {
    put32(p->data + 8, txn_);
    put32(p->data + 12, chain_head_);
    chain_head_ = p->number;
    p->noted.emplace_back(8, 8);
  }
  return true;
}

void DatabaseFile::begin() {
  if (txn_open_) return;
  txn_open_ = true;
  begin_page_count_ = page_count_;
  begin_catalog_root_ = catalog_.root;
  chain_head_ = 0xFFFFFFFF;
}

bool DatabaseFile::write_header(bool in_progress) {
  uint8_t h[kHeaderSize] = {};
  put32(h, kMagic);
  put32(h + 4, kVersion);
  put32(h + 8, txn_);
  put32(h + 12, in_progress ? 1 : 0);
  put32(h + 16, next_id_);
  put32(h + 20, catalog_.root);
  if (!file_->write_at(0, h, kHeaderSize)) return false;
  if (!in_progress) std::memcpy(disk_header_, h, kHeaderSize);
  return true;
}

bool DatabaseFile::write_journal() {
  // Sized up front from the changed ranges of every page, so the image is
  // never copied again while it grows. A page whose changes named their
  // ranges in page order is journaled from its own list.
  using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;
  struct Entry { Page* page; Ranges ranges; bool noted; };
  std::vector<Entry> entries;
  entries.reserve(cache_.size());
  size_t size = kJournalFixed + 4;
  for (auto& p : cache_) {
    if (!p || !p->dirty || !p->before) continue;
    Entry e{p.get(), {}, false};
    bool whole = !p->on_disk;
    if (!whole && !p->compare_needed && in_page_order(p->noted)) {
      size_t bytes = 0;
      for (auto& [off, len] : p->noted) bytes += 4 + len;
      e.noted = bytes < kPageSize;
      whole = !e.noted;
    } else if (!whole) {
      whole = p->compare_needed ? !changed_ranges(p->before.get(), p->data, e.ranges) : !noted_ranges(p->noted, e.ranges);
    }
    if (whole) e.ranges.assign(1, {0, kPageSize});
    const Ranges& r = e.noted ? p->noted : e.ranges;
    size += 4 + 2;
    for (auto& [off, len] : r) size += 4 + len;
    entries.push_back(std::move(e));
  }
  // The image's buffer stays between commits: a fresh one of this size would
  // come from the system's pages every time.
  std::vector<uint8_t>& b = journal_image_;
  b.resize(size);
  std::memcpy(b.data(), kJournalMagic, 4);
  put32(b.data() + 4, begin_page_count_);
  std::memcpy(b.data() + 8, disk_header_, kHeaderSize);
  put32(b.data() + 8 + kHeaderSize, static_cast<uint32_t>(entries.size()));
  uint8_t* at = b.data() + kJournalFixed;
  for (auto& e : entries) {
    const Ranges& r = e.noted ? e.page->noted : e.ranges;
    put32(at, e.page->number);
    put16(at + 4, static_cast<uint16_t>(r.size()));
    at += 6;
    const uint8_t* before = e.page->before.get();
    for (auto& [off, len] : r) {
      put16(at, static_cast<uint16_t>(off));
      put16(at + 2, static_cast<uint16_t>(len));
      if (len <= 16) {
        for (uint32_t k = 0; k < len; ++k) at[4 + k] = before[off + k];
      } else {
        std::memcpy(at + 4, before + off, len);
      }
      at += 4 + len;
    }
  }
  put32(at, word_checksum(b.data(), b.size() - 4));
  auto j = files_.create(journal_path());
  return j && j->write_at(0, b.data(), static_cast<uint32_t>(b.size())) && j->sync() &&
         files_.sync_folder_of(journal_path());
}

bool DatabaseFile::commit() {
  if (broken_) return false;
  // Rows that cursors hold back until their scan ends join this transaction.
  for (size_t k = 0; k < cursors_.size(); ++k) cursors_[k]->apply_deferred();
  if (!txn_open_) return true;
  bool journal_written = false;
  bool ok = write_journal();
  journal_written = ok;
  if (ok) ok = write_header(true);
  if (ok) ok = write_dirty_pages();
  if (ok) ok = write_header(false) && file_->sync();
  // Until the journal's removal is durable, a power loss would bring it back
  // and the next open would roll this committed transaction back.
  if (ok) ok = files_.remove(journal_path()) && files_.sync_folder_of(journal_path());
  if (!ok) {
    // The transaction does not survive a failed commit.
    if (journal_written) {
      if (!write_back_before_images()) { broken_ = true; return false; }
    } else {
      files_.remove(journal_path());
    }
    restore_memory();
    return false;
  }
  if (journal_image_.capacity() > kKeptBuffer) std::vector<uint8_t>().swap(journal_image_);
  for (auto& p : cache_) {
    if (!p) continue;
    if (p->dirty) p->on_disk = true;
    p->dirty = false;
    p->before.reset();
    p->noted.clear();
  }
  ++txn_;
  txn_open_ = false;
  chain_head_ = 0xFFFFFFFF;
  return true;
}

bool DatabaseFile::write_dirty_pages() {
  // Runs of neighbouring pages go out in one write each.
  constexpr uint32_t kRun = 64;
  std::vector<uint8_t>& run = run_image_;
  for (uint32_t n = 0; n < cache_.size();) {
    if (!cache_[n] || !cache_[n]->dirty) { ++n; continue; }
    uint32_t first = n;
    while (n < cache_.size() && n - first < kRun && cache_[n] && cache_[n]->dirty) ++n;
    if (n - first == 1) {
      if (!file_->write_at(page_offset(first), cache_[first]->data, kPageSize)) return false;
      continue;
    }
    run.resize(size_t{n - first} * kPageSize);
    for (uint32_t k = first; k < n; ++k) std::memcpy(run.data() + size_t{k - first} * kPageSize, cache_[k]->data, kPageSize);
    if (!file_->write_at(page_offset(first), run.data(), static_cast<uint32_t>(run.size()))) return false;
  }
  return true;
}

bool DatabaseFile::write_back_before_images() {
  for (auto& p : cache_)
    if (p && p->dirty && p->before && !file_->write_at(page_offset(p->number), p->before.get(), kPageSize)) return false;
  if (!file_->write_at(0, disk_header_, kHeaderSize)) return false;
  if (!file_->set_size(page_offset(begin_page_count_)) || !file_->sync()) return false;
  return files_.remove(journal_path());
}

void DatabaseFile::moving_records() {
  for (size_t k = 0; k < cursors_.size(); ++k) cursors_[k]->keep_position();
}

void DatabaseFile::restore_memory() {
  moving_records();
  for (auto& p : cache_) {
    if (!p || !p->dirty) continue;
    if (p->before) std::memcpy(p->data, p->before.get(), kPageSize);
    p->dirty = false;
    p->before.reset();
    p->noted.clear();
  }
  for (uint32_t n = begin_page_count_; n < cache_.size(); ++n) cache_[n].reset();
  if (cache_.size() > begin_page_count_) cache_.resize(begin_page_count_);
  page_count_ = begin_page_count_;
  catalog_.root = begin_catalog_root_;
  ++txn_;
  txn_open_ = false;
  chain_head_ = 0xFFFFFFFF;
  for (size_t k = 0; k < cursors_.size(); ++k) cursors_[k]->discard_deferred();
  reload_roots();
  layout_changed();
}

void DatabaseFile::reload_roots() {
  for (auto& t : tables_) t->gone = true;
  TableCursor c(*this, &catalog_, {});
  while (c.fetch()) {
    RecordView r = c.current();
    if (StoredTable* t = remembered(get32(r.data() + 6))) {
      t->root = get32(r.data() + 10);
      t->gone = false;
    }
  }
}

bool DatabaseFile::rollback() {
  if (broken_) return false;
  for (size_t k = 0; k < cursors_.size(); ++k) cursors_[k]->discard_deferred();
  if (!txn_open_) return true;
  restore_memory();
  return true;
}

bool DatabaseFile::close() {
  if (closed_) return true;
  bool ok = !broken_ && commit();
  if (ok && get32(disk_header_ + 16) != next_id_) ok = write_header(false) && file_->sync();
  closed_ = true;
  cache_.clear();
  file_.reset();
  return ok;
}

void DatabaseFile::set_root(StoredTable* t, uint32_t root) { t->root = root; }

StoredTable* DatabaseFile::remember(const std::string& name, uint32_t catalog_id, uint32_t root) {
  if (StoredTable* t = remembered(catalog_id)) return t;
  tables_.push_back(std::make_unique<StoredTable>());
  StoredTable* t = tables_.back().get();
  t->name = name;
  t->catalog_id = catalog_id;
  t->root = root;
  return t;
}

StoredTable* DatabaseFile::remembered(uint32_t catalog_id) {
  for (auto& t : tables_)
    if (t->catalog_id == catalog_id) return t.get();
  return nullptr;
}

void DatabaseFile::detach(TableCursor* c) { cursors_.erase(std::remove(cursors_.begin(), cursors_.end(), c), cursors_.end()); }

}  // namespace zq::db
