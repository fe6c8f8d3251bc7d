/*
 * Walks, searches and edits the page trees that hold a table's rows and the table catalog. A scan
 * goes through advance(), which starts at the root or, with a prefix, by seek() and descend(), and
 * then lets step() move the stack of page positions. A write goes through insert() or replace() to
 * insert_at(), which splits pages that are full. Cursors on one file share its layout version:
 * moving_records() comes before records move and layout_changed() after, and a cursor holding an
 * older version finds its row again by saved key and id.
 */
#include "db/table_cursor.h"

#include <functional>

#include "values/name_compare.h"

namespace zq::db {

// Being handed the file's own catalog table is what makes this a catalog cursor; the leaf kind
// fixed here decides the key format, the minimum record length and which leaf pages push()
// accepts.
TableCursor::TableCursor(DatabaseFile& file, StoredTable* table, std::vector<uint8_t> key_columns, std::string prefix)
    : file_(file), table_(table), key_columns_(std::move(key_columns)), prefix_(std::move(prefix)),
      leaf_kind_(table == file.catalog() ? kCatalogLeaf : kTableLeaf) {
  file_.attach(this);
}

TableCursor::~TableCursor() {
  // Rows held back by replace() go in here, while the cursor is still attached. To drop them
  // instead, discard_deferred() has to be called first.
  apply_deferred();
  file_.detach(this);
}

std::string TableCursor::key_of_record(const RecordView& r, uint32_t kind) const {
  std::string k;
  key_into(r, kind, k);
  return k;
}

// The key lies in a different place per page kind: a pointer record carries it from byte 12, a
// catalog record derives it from the name at byte 18, and a row builds it from its key columns. A
// row of a table without key columns is keyed by its four id bytes. A record too short for its
// kind gives an empty key.
void TableCursor::key_into(const RecordView& r, uint32_t kind, std::string& k) const {
  k.clear();
  const uint8_t* p = r.data();
  if (kind == kInterior) {
    if (r.length() >= 12) k.assign(reinterpret_cast<const char*>(p + 12), r.length() - 12);
    return;
  }
  if (kind == kCatalogLeaf) {
    if (r.length() < 18 || get32(p + 14) > r.length() - 18u) return;
    k = catalog_key(std::string_view(reinterpret_cast<const char*>(p + 18), get32(p + 14)));
    return;
  }
  if (r.length() < 10) return;
  if (key_columns_.empty()) { k.assign(reinterpret_cast<const char*>(p + 6), 4); return; }
  for (uint8_t c : key_columns_) append_key_value(k, r.field(c));
}

bool TableCursor::has_record(Page* p, uint32_t off) {
  uint32_t used = p->used();
  if (off >= used) return false;
  RecordView r(p->area() + off, used - off);
  if (r.valid()) return true;
  // A zero length word is the ordinary end of the records; a nonzero one that does not form a
  // valid record means damage.
  if (used - off >= 2 && get16(p->area() + off) != 0) damaged_ = true;
  return false;
}

bool TableCursor::push(std::vector<PageCursor>& stack, uint32_t page) {
  if (stack.size() >= 512) { damaged_ = true; return false; }
  Page* p = file_.page(page);
  if (!p || (p->kind() != kInterior && p->kind() != leaf_kind_)) { damaged_ = true; return false; }
  if (visited_.size() < file_.page_count()) visited_.resize(file_.page_count());
  // A page is entered once per walk, so a pointer cycle, or two pointers to one page, ends as
  // damage instead of an endless scan. The table of marks grows above because the file can gain
  // pages during a scan.
  if (visited_[page]) { damaged_ = true; return false; }
  visited_[page] = true;
  stack.push_back(PageCursor{page, 0});
  return true;
}

// Moves to the next leaf record of whatever status; callers filter deleted ones. at_start_ means
// the record under the top entry has not been met yet, so it is returned or entered rather than
// passed over. When a page runs out it is popped with at_start_ false, which makes the parent step
// past the pointer just finished.
bool TableCursor::step() {
  while (!stack_.empty()) {
    PageCursor& top = stack_.back();
    Page* p = file_.page(top.page);
    if (!p) { damaged_ = true; return false; }
    bool has = has_record(p, top.off);
    if (has && !at_start_) {
      top.off += get16(p->area() + top.off);
      has = has_record(p, top.off);
    }
    at_start_ = false;
    if (!has) { stack_.pop_back(); continue; }
    if (p->kind() == kInterior) {
      RecordView r(p->area() + top.off, p->used() - top.off);
      if (r.length() < 12) { damaged_ = true; return false; }
      if (!push(stack_, get32(r.data() + 8))) return false;
      at_start_ = true;
      continue;
    }
    return true;
  }
  return false;
}

bool TableCursor::indexed(Page* p) const {
  const PageKeys* k = p->keys.get();
  // Only row keys depend on the cursor's key columns, so interior and catalog indexes can serve
  // any cursor while the layout stands.
  return k && k->version == file_.layout_version() && (p->kind() != kTableLeaf || k->columns == key_columns_);
}

// Live keys are stored end to end, with ends marking where each stops: keys "ab" and "c" give the
// text "abc" and ends 2 and 3.
bool TableCursor::build_index(Page* p) {
  auto k = std::make_unique<PageKeys>();
  k->version = file_.layout_version();
  k->columns = key_columns_;
  uint32_t used = p->used(), off = 0;
  while (off < used) {
    RecordView r(p->area() + off, used - off);
    if (!r.valid()) { damaged_ = true; return false; }
    if (r.status() == kLive) {
      key_into(r, p->kind(), scratch_);
      k->keys += scratch_;
      k->offsets.push_back(off);
      k->ends.push_back(static_cast<uint32_t>(k->keys.size()));
    }
    off += r.length();
  }
  p->keys = std::move(k);
  return true;
}

// Whether a search for the key from the root would end in the leaf of the
// cursor's last seek: the layout is the same, and the key lies after the
// leaf's first live key and not after its last. Every key in a leaf's subtree
// path is above its pointer keys and not above the next pointers', so the
// root's search would choose the same pointer at every level.
bool TableCursor::near_finger(const std::string& key) {
  if (finger_.empty() || finger_version_ != file_.layout_version() || !table_ || table_->gone ||
      finger_.front().page != table_->root)
    return false;
  Page* p = file_.page(finger_.back().page);
  if (!p || p->kind() != leaf_kind_ || !indexed(p) || p->keys->ends.empty()) return false;
  const PageKeys& k = *p->keys;
  size_t n = k.ends.size();
  uint32_t from = n > 1 ? k.ends[n - 2] : 0;
  std::string_view keys(k.keys);
  // With live keys b, f and k in the leaf, c and k are accepted. b is refused, because an equal
  // key may also end the leaf before.
  return compare_keys(keys.substr(0, k.ends[0]), key) < 0 && compare_keys(key, keys.substr(from, k.ends[n - 1] - from)) <= 0;
}

// Leaves the stack at the first leaf record whose key is not below the searched one, or at the
// page's used end if there is none. With live_only false, deleted leaf records count too, while
// deleted pointers are still ignored. Only a live search on the cursor's own stack uses and renews
// the finger; searches on other stacks leave it alone.
bool TableCursor::descend(const std::string& key, bool live_only, std::vector<PageCursor>& stack) {
  bool own = live_only && &stack == &stack_;
  stack.clear();
  visited_.assign(file_.page_count(), false);
  if (own && near_finger(key)) {
    stack = finger_;
    for (auto& e : stack) visited_[e.page] = true;
  } else if (!table_ || table_->gone || !push(stack, table_->root)) {
    return false;
  }
  for (;;) {
    Page* p = file_.page(stack.back().page);
    if (!p) return false;
    bool interior = p->kind() == kInterior;
    // For both stop and last, the value used means "not found".
    uint32_t used = p->used(), off = 0, stop = used, last = used;
    // A page searched again at the same layout gets an index of its live keys.
    if (live_only && !indexed(p) && p->searched_at == file_.layout_version() && !build_index(p)) return false;
    if (live_only && indexed(p)) {
      const PageKeys& k = *p->keys;
      size_t lo = 0, hi = k.offsets.size();
      while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        uint32_t from = mid ? k.ends[mid - 1] : 0;
        if (compare_keys(std::string_view(k.keys).substr(from, k.ends[mid] - from), key) < 0) lo = mid + 1;
        else hi = mid;
      }
      // Entries marked deleted since the index was made are passed over.
      const uint8_t* a = p->area();
      for (size_t e = lo; e < k.offsets.size(); ++e)
        if (a[k.offsets[e] + 2] == kLive) { stop = k.offsets[e]; break; }
      for (size_t e = lo; e > 0; --e)
        if (a[k.offsets[e - 1] + 2] == kLive) { last = k.offsets[e - 1]; break; }
    } else {
      if (live_only) p->searched_at = file_.layout_version();
      while (off < used) {
        RecordView r(p->area() + off, used - off);
        if (!r.valid()) { damaged_ = true; return false; }
        if (r.status() == kLive || (!live_only && !interior)) {
          key_into(r, p->kind(), scratch_);
          if (compare_keys(key, scratch_) <= 0) { stop = off; break; }
          last = off;
        }
        off += r.length();
      }
    }
    if (!interior) {
      stack.back().off = stop;
      if (own) {
        finger_ = stack;
        finger_version_ = file_.layout_version();
      }
      return true;
    }
    // The last pointer strictly below the key is followed, not an equal one. With pointers f, k
    // and p, a search for k goes down f, since records equal to k may end that page. If no pointer
    // is below, the first one is taken.
    uint32_t at = last != used ? last : stop;
    if (at >= used) { damaged_ = true; return false; }
    stack.back().off = at;
    RecordView r(p->area() + at, used - at);
    if (r.length() < 12 || !push(stack, get32(r.data() + 8))) { damaged_ = true; return false; }
  }
}

bool TableCursor::seek(const std::string& key) {
  started_ = true;
  done_ = false;
  positioned_ = false;
  // Makes the next step() return the found record itself, or climb to the following leaf if the
  // search ended at the page's end.
  at_start_ = true;
  if (!descend(key, true, stack_)) { stack_.clear(); return false; }
  return true;
}

void TableCursor::restart(std::string prefix) {
  // Held-back rows enter the tree before the new scan, but their ids stay in deferred_ids_, so
  // advance() still passes over them.
  apply_deferred();
  prefix_ = std::move(prefix);
  started_ = false;
  done_ = false;
  positioned_ = false;
  at_start_ = true;
  stack_.clear();
}

RecordView TableCursor::current_after_move() {
  // Records moved since the cursor stepped onto its own: find it again first.
  reposition();
  if (!positioned_) return RecordView(nullptr, 0);
  return current_here();
}

RecordView TableCursor::current_here() {
  if (stack_.empty()) return RecordView(nullptr, 0);
  Page* p = file_.page(stack_.back().page);
  if (!p || stack_.back().off >= p->used()) return RecordView(nullptr, 0);
  return RecordView(p->area() + stack_.back().off, p->used() - stack_.back().off);
}

void TableCursor::reposition() {
  if (!key_saved_) {
    // Records moved without warning: the place is lost, and guessing it could
    // skip or repeat rows.
    damaged_ = true;
    done_ = true;
    positioned_ = false;
    stack_.clear();
    return;
  }
  std::string key = saved_key_;
  uint32_t id = saved_id_;
  version_ = file_.layout_version();
  positioned_ = false;
  fields_ready_ = false;
  at_start_ = true;
  // Deleted records must be seen here: replace() may have marked this cursor's own row deleted
  // just before a split moved it.
  if (!descend(key, false, stack_)) { stack_.clear(); return; }
  while (step()) {
    RecordView r = current();
    std::string k = key_of_record(r, leaf_kind_);
    int c = compare_keys(k, key);
    if (c > 0) { at_start_ = true; return; }  // the record is gone: the next one is met next
    // Several records can share a key, so the id settles which one was the cursor's.
    if (c == 0 && r.length() >= 10 && get32(r.data() + 6) == id) {
      positioned_ = true;
      key_saved_ = true;
      return;
    }
  }
}

bool TableCursor::ensure_position() {
  if (positioned_ && version_ != file_.layout_version()) reposition();
  return positioned_;
}

// Marks each row for which doomed() returns true, asking while the cursor stands on that row.
// Returns the number marked, or -1 if a page cannot be had or changed; rows marked before that
// stay marked.
long TableCursor::mark_each(const std::function<bool()>& doomed) {
  long n = 0;
  while (advance(false)) {
    // The rest of this leaf page is walked here, without the general step,
    // when no prefix bounds the rows and no row is held back.
    Page* p = file_.page(stack_.back().page);
    if (!p) return -1;
    bool walk = prefix_.empty() && deferred_ids_.empty();
    for (;;) {
      uint8_t* a = p->area();
      if (doomed()) {
        if (!file_.change(p, kPageHeader + stack_.back().off + 2, 4)) return -1;
        uint8_t* rec = a + stack_.back().off;
        // The transaction number covers bytes 2 to 5 and the status shares byte 2, so the status
        // has to be written last. No record moves, so the layout version stays.
        put32(rec + 2, file_.txn());
        rec[2] = kDeleted;
        ++n;
      }
      if (!walk) break;
      uint32_t off = stack_.back().off, used = p->used();
      off += get16(a + off);
      while (off < used && a[off + 2] != kLive) off += get16(a + off);
      if (off >= used) break;  // advance() steps past the page's end
      stack_.back().off = off;
      fields_ready_ = false;
    }
  }
  return n;
}

// Steps to the next live row that fits the prefix. With keep, the row can be found again after
// records move; without it, the cursor does not count as positioned.
bool TableCursor::advance(bool keep) {
  if (done_) return false;
  if (!started_) {
    started_ = true;
    version_ = file_.layout_version();
    if (prefix_.empty()) {
      stack_.clear();
      visited_.assign(file_.page_count(), false);
      at_start_ = true;
      if (!table_ || table_->gone || !push(stack_, table_->root)) { done_ = true; return false; }
    } else if (!seek(prefix_)) {
      done_ = true;
      return false;
    }
  } else if (positioned_ && version_ != file_.layout_version()) {
    reposition();
  } else if (version_ != file_.layout_version()) {
    // No row is being kept, as after a direct seek(), so there is nothing to find again and only
    // the version is taken over.
    version_ = file_.layout_version();
  }
  positioned_ = false;
  fields_ready_ = false;
  bool row_table = leaf_kind_ == kTableLeaf;
  while (step()) {
    RecordView r = current();
    if (r.length() < (row_table ? 10u : 18u)) {
      damaged_ = true;
      break;
    }
    if (r.status() != kLive) continue;
    uint32_t id = get32(r.data() + 6);
    if (!deferred_ids_.empty() && deferred_ids_.count(id)) continue;
    if (!prefix_.empty()) {
      key_into(r, leaf_kind_, scratch_);
      if (compare_keys(std::string_view(scratch_).substr(0, prefix_.size()), prefix_) != 0) {
        // Keys come in order, so the first one beyond the prefix range ends the scan; a smaller
        // one is merely passed.
        if (compare_keys(scratch_, prefix_) > 0) break;
        continue;
      }
    }
    saved_id_ = id;
    version_ = file_.layout_version();
    positioned_ = keep;
    key_saved_ = false;
    return true;
  }
  done_ = true;
  stack_.clear();
  return false;
}

// Parses the row only as far as the asked column and remembers what it passed. With columns 1, 2
// and 5, asking for 2 reads two fields; asking for 1 afterwards reads none, and asking for 3 runs
// to the end and gives an empty field. An edit to the file, seen by its stamp, starts the walk
// afresh.
FieldRef TableCursor::field_walk(uint8_t column) {
  if (!fields_ready_ || fields_stamp_ != file_.edit_stamp()) {
    if (leaf_kind_ != kTableLeaf) return current().field(column);
    RecordView r = current();
    fields_ready_ = false;
    if (!r.valid() || r.length() < 10) return FieldRef();
    // A new generation number voids all the seen marks without clearing them; they are cleared
    // only when the number wraps to 0.
    if (++field_generation_ == 0) {
      std::memset(field_seen_, 0, sizeof field_seen_);
      field_generation_ = 1;
    }
    walk_record_ = r.data();
    walk_length_ = r.length();
    walk_offset_ = 10;
    field_count_ = 0;
    fields_ready_ = true;
    fields_stamp_ = file_.edit_stamp();
  }
  if (field_seen_[column] == field_generation_) {
    const FieldAt& f = fields_[field_slot_[column]];
    return FieldRef{f.type, f.value, f.size};
  }
  // The fields not reached yet, up to this column; the first of a column
  // counts, as with RecordView::field.
  const uint8_t* p = walk_record_;
  while (walk_offset_ < walk_length_) {
    uint32_t off = walk_offset_, len = walk_length_;
    if (len - off < 2) break;
    uint8_t col = p[off], type = p[off + 1];
    long n = value_size(type, p + off + 2, len - off - 2);
    if (n < 0) break;
    walk_offset_ = off + 2 + static_cast<uint32_t>(n);
    if (field_seen_[col] == field_generation_) continue;
    field_seen_[col] = field_generation_;
    field_slot_[col] = static_cast<uint8_t>(field_count_);
    fields_[field_count_++] = FieldAt{p + off + 2, static_cast<uint32_t>(n), type};
    if (col == column) return FieldRef{type, p + off + 2, static_cast<uint32_t>(n)};
  }
  walk_offset_ = walk_length_;
  return FieldRef();
}

// Must run before records move, since the key is read from the row in place. advance() leaves the
// key unsaved, so a plain scan does not pay for building it.
void TableCursor::keep_position() {
  if (!positioned_ || key_saved_ || version_ != file_.layout_version()) return;
  RecordView r = current();
  key_into(r, leaf_kind_, saved_key_);
  key_saved_ = true;
}

bool TableCursor::stand(uint8_t*& rec, Page*& page) {
  if (!ensure_position() || stack_.empty()) return false;
  page = file_.page(stack_.back().page);
  if (!page) return false;
  rec = page->area() + stack_.back().off;
  return true;
}

bool TableCursor::mark_deleted() {
  uint8_t* rec;
  Page* page;
  if (!stand(rec, page) || rec[2] != kLive || !file_.change(page, static_cast<uint32_t>(rec + 2 - page->data), 4)) return false;
  put32(rec + 2, file_.txn());
  rec[2] = kDeleted;
  return true;
}

// Writes a new version of the current row under a new id, which is also stored into the caller's
// record. An unchanged key keeps the row's place in the tree; a changed one marks the old row
// deleted and holds the new one back.
bool TableCursor::replace(std::string& record) {
  uint8_t* rec;
  Page* page;
  if (!stand(rec, page) || rec[2] != kLive || record.size() < 10 || record.size() > kRecordArea) return false;
  keep_position();
  uint32_t id = file_.next_id();
  put32(reinterpret_cast<uint8_t*>(record.data()) + 6, id);
  set_header(record, file_.txn(), kLive);
  RecordView nr(reinterpret_cast<const uint8_t*>(record.data()), static_cast<uint32_t>(record.size()));
  key_into(nr, leaf_kind_, scratch_);
  if (scratch_.size() > kMaxKey) return false;
  if (scratch_ == saved_key_) {
    // Same key, and the page has room: the new version takes the old one's
    // place. The old version would only be purged from the page when it is
    // next read, and the transaction's rollback restores the page as it was.
    uint32_t off = stack_.back().off, old_len = get16(rec), used = page->used();
    uint32_t len = static_cast<uint32_t>(record.size());
    if (used - old_len + len <= kRecordArea) {
      if (!file_.change(page)) return false;
      uint8_t* a = page->area();
      // With equal length and key, every offset and indexed key on the page still holds, so the
      // layout version need not change.
      if (len == old_len) file_.record_rewritten();
      if (len != old_len) {
        file_.moving_records();
        std::memmove(a + off + len, a + off + old_len, used - off - old_len);
        // Shrinking a 50-byte record to 20 on a page with 1000 bytes used leaves 970 used, and the
        // 30 bytes from 970 are zeroed so that no stale record follows the end.
        if (len < old_len) std::memset(a + used - (old_len - len), 0, old_len - len);
        page->set_used(used - old_len + len);
      }
      std::memcpy(a + off, record.data(), len);
      // reposition() looks for this id, so it must name the new version.
      saved_id_ = id;
      if (len != old_len) {
        file_.layout_changed();
        version_ = file_.layout_version();
      }
      return true;
    }
  }
  bool same_key = scratch_ == saved_key_;
  if (!mark_deleted()) return false;
  if (same_key) {
    // Before the old version, so the scan does not meet the new one; when the
    // page had room the cursor just steps over it.
    Page* p = file_.page(stack_.back().page);
    bool fits = p && p->used() + record.size() <= kRecordArea;
    file_.moving_records();
    bool ok = insert_at(stack_, stack_.size() - 1, stack_.back().off, record);
    file_.layout_changed();
    if (ok && fits) {
      stack_.back().off += static_cast<uint32_t>(record.size());
      version_ = file_.layout_version();
    }
    return ok;
  }
  // Inserted now, the row could land ahead of the scan and be updated a second time.
  deferred_.push_back(record);
  deferred_ids_.insert(id);
  return true;
}

void TableCursor::apply_deferred() {
  std::vector<std::string> rows;
  rows.swap(deferred_);
  for (auto& r : rows) insert(r);
}

void TableCursor::discard_deferred() {
  deferred_.clear();
  deferred_ids_.clear();
}

bool TableCursor::insert(const std::string& record) {
  if (record.size() < (leaf_kind_ == kTableLeaf ? 10u : 18u) || record.size() > kRecordArea) return false;
  RecordView r(reinterpret_cast<const uint8_t*>(record.data()), static_cast<uint32_t>(record.size()));
  std::string key = key_of_record(r, leaf_kind_);
  if (key.size() > kMaxKey) return false;
  file_.moving_records();
  std::vector<PageCursor> s;
  std::vector<bool> saved_visited;
  // The search marks pages as visited; the marks of a scan in progress are set aside so it does
  // not take its own pages for damage.
  saved_visited.swap(visited_);
  bool ok = descend(key, true, s) && insert_at(s, s.size() - 1, s.back().off, record);
  visited_.swap(saved_visited);
  file_.layout_changed();
  return ok;
}

namespace {
// Counts records of any status on a leaf, or adds up the pointers' counts on an interior page,
// modulo 65536: 70000 becomes 4464.
uint16_t count_of(Page* p) {
  uint32_t n = 0, off = 0, used = p->used();
  while (off < used) {
    RecordView r(p->area() + off, used - off);
    if (!r.valid()) break;
    n += p->kind() == kInterior ? (r.length() >= 8 ? get16(r.data() + 6) : 0) : 1;
    off += r.length();
  }
  return static_cast<uint16_t>(n);
}
}  // namespace

void TableCursor::set_root(uint32_t root) {
  table_->root = root;
  // The catalog's own root is kept by the file, not in a catalog row, so no catalog scan is
  // started while its tree is being split.
  if (table_ == file_.catalog()) { file_.set_root(table_, root); return; }
  TableCursor c(file_, file_.catalog(), {});
  while (c.fetch()) {
    RecordView r = c.current();
    if (get32(r.data() + 6) != table_->catalog_id) continue;
    uint8_t* rec;
    Page* page;
    if (c.stand(rec, page) && file_.change(page)) put32(rec + 10, root);
    return;
  }
}

// Puts rec at offset t of the page at this level. If it does not fit, the page is cut at t and the
// pointers to new pages are inserted one level up by the same method, which can split in turn.
// Each stack entry above must stand on the pointer that leads to the page below it.
bool TableCursor::insert_at(std::vector<PageCursor>& s, size_t level, uint32_t t, std::string_view rec) {
  Page* p = file_.page(s[level].page);
  uint32_t a = static_cast<uint32_t>(rec.size());
  if (!p || a > kRecordArea || t > p->used() || !file_.change(p)) return false;
  uint32_t u = p->used();
  uint8_t* A = p->area();
  if (u + a <= kRecordArea) {
    std::memmove(A + t + a, A + t, u - t);
    std::memcpy(A + t, rec.data(), a);
    p->set_used(u + a);
    return true;
  }
  if (level == 0) {
    Page* root = file_.new_page(kInterior, true);
    if (!root) return false;
    // A full root gets a new interior page above it, whose first pointer has an empty key and
    // leads to the old root. The stack gains that entry in front, so the page being split is now
    // at level 1.
    std::string ptr = pointer_record(file_.txn(), 0, p->number, {});
    std::memcpy(root->area(), ptr.data(), ptr.size());
    root->set_used(static_cast<uint32_t>(ptr.size()));
    set_root(root->number);
    s.insert(s.begin(), PageCursor{root->number, 0});
    level = 1;
  }
  size_t parent = level - 1;
  auto after_parent = [&]() -> uint32_t {
    Page* pp = file_.page(s[parent].page);
    // This offset lies beyond any page's used length, so insert_at() refuses it.
    if (!pp || s[parent].off >= pp->used()) return 0xFFFFFFFF;
    return s[parent].off + get16(pp->area() + s[parent].off);
  };
  auto first_key = [&](Page* b) {
    RecordView r(b->area(), b->used());
    return key_of_record(r, b->kind());
  };
  uint32_t kind = p->kind(), offset4 = get32(p->data + 4);
  // The record stays with the front part. Were the area 1000 bytes, with 900 used, t 300 and a
  // 200, this page would end with 500 and the new one with 600.
  if (t + a <= kRecordArea) {
    Page* b = file_.new_page(kind, false, offset4);
    if (!b) return false;
    std::memcpy(b->area(), A + t, u - t);
    b->set_used(u - t);
    std::memset(A + t, 0, u - t);
    std::memcpy(A + t, rec.data(), a);
    p->set_used(t + a);
    std::string ptr = pointer_record(file_.txn(), count_of(b), b->number, first_key(b));
    return insert_at(s, parent, after_parent(), ptr);
  }
  // The record opens the new page. An append to a full page comes here with t equal to u, so the
  // old page keeps all its records and the new one holds just rec.
  if (a + (u - t) <= kRecordArea) {
    Page* b = file_.new_page(kind, false, offset4);
    if (!b) return false;
    std::memcpy(b->area(), rec.data(), a);
    std::memcpy(b->area() + a, A + t, u - t);
    b->set_used(a + u - t);
    std::memset(A + t, 0, u - t);
    p->set_used(t);
    std::string ptr = pointer_record(file_.txn(), count_of(b), b->number, first_key(b));
    return insert_at(s, parent, after_parent(), ptr);
  }
  // Neither part has room beside the record: with an area of 1000, 900 used, t 450 and a 600, the
  // pages get 450, 600 and 450 bytes.
  Page* b1 = file_.new_page(kind, false, offset4);
  Page* b2 = b1 ? file_.new_page(kind, false, offset4) : nullptr;
  if (!b2) return false;
  std::memcpy(b1->area(), rec.data(), a);
  b1->set_used(a);
  std::memcpy(b2->area(), A + t, u - t);
  b2->set_used(u - t);
  std::memset(A + t, 0, u - t);
  p->set_used(t);
  // Both pointers go directly after this page's own, so while the parent has room, entering b2
  // first and b1 second leaves them in key order.
  std::string p2 = pointer_record(file_.txn(), count_of(b2), b2->number, first_key(b2));
  if (!insert_at(s, parent, after_parent(), p2)) return false;
  std::string p1 = pointer_record(file_.txn(), count_of(b1), b1->number, first_key(b1));
  return insert_at(s, parent, after_parent(), p1);
}

// Reads the catalog from the start and compares names with name_equal, not by key. Returns null if
// no name matches; a record whose name length overruns it is passed over.
StoredTable* find_stored_table(DatabaseFile& f, std::string_view name) {
  TableCursor c(f, f.catalog(), {});
  while (c.fetch()) {
    RecordView r = c.current();
    uint32_t n = get32(r.data() + 14);
    if (n > r.length() - 18u) continue;
    std::string_view stored(reinterpret_cast<const char*>(r.data() + 18), n);
    if (name_equal(stored, name)) return f.remember(std::string(stored), get32(r.data() + 6), get32(r.data() + 10));
  }
  return nullptr;
}

// The new table's root is an empty leaf page, entered in the catalog under the name. A name
// already present is not noticed here; find_stored_table() answers that beforehand.
bool create_stored_table(DatabaseFile& f, std::string_view name) {
  Page* p = f.new_page(kTableLeaf, true);
  if (!p) return false;
  std::string rec = catalog_record(f.txn(), f.next_id(), p->number, name);
  TableCursor c(f, f.catalog(), {});
  return c.insert(rec);
}

}  // namespace zq::db
