// The Collection object and its entry routines: (key, variant) entries in
// the order they were added, reached by position (from 1) or by the first
// key equal under name comparison.
//
// Invariants:
// - Layout: the object header, then a pointer to the entry list at +24
//   (28 bytes in all); the list is made at the first Add and lives until
//   the collection is destroyed.
// - Each entry is an 8-byte record {key, value} from the allocator; the key
//   holds one string reference and the value one object reference, both
//   given up when the entry is removed or the collection destroyed.
// - Results carry a reference for the caller.
#include <cstring>

#include "base/abi/boundary.h"
#include "base/allocator.h"
#include "base/raise.h"
#include "entry_decls.h"
#include "object/builtin_classes.h"
#include "object/object_lifecycle.h"
#include "object/variant.h"
#include "values/element_list.h"
#include "values/name_compare.h"
#include "values/string_handle.h"

namespace zq {
namespace {

struct CollectionEntry {
  StringRecord* key;
  Object* value;
};

struct CollectionObject {
  Object header;
  ElementList* entries;
};
static_assert(sizeof(CollectionObject) == 28 || sizeof(void*) != 4);

CollectionObject* as_collection(Object* o) { return reinterpret_cast<CollectionObject*>(o); }

CollectionEntry* entry_at(const ElementList& l, int32_t i) {
  CollectionEntry* e;
  std::memcpy(&e, list_slot(l, i), sizeof e);
  return e;
}

std::string_view key_view(const StringRecord* s) {
  return s ? std::string_view(s->text(), static_cast<size_t>(s->length)) : std::string_view();
}

int32_t count_of(Object* c) {
  if (!c) raise_builtin_exception(BuiltinException::NilObject);
  const ElementList* l = as_collection(c)->entries;
  return l ? l->count : 0;
}

// Entry index (from 0) of the first entry with that key, or -1.
int32_t find_key(Object* c, StringRecord* key) {
  const int32_t n = count_of(c);
  for (int32_t i = 0; i < n; ++i)
    if (name_equal(key_view(entry_at(*as_collection(c)->entries, i)->key), key_view(key))) return i;
  return -1;
}

int32_t checked_index(Object* c, int32_t index) {
  if (index < 1 || index > count_of(c)) raise_builtin_exception(BuiltinException::OutOfBounds);
  return index - 1;
}

void free_entry(CollectionEntry* e) {
  string_unlock(e->key);
  unlock_object(e->value);
  mem::release(e, sizeof(CollectionEntry));
}

void remove_at(Object* c, int32_t i) {
  ElementList& l = *as_collection(c)->entries;
  CollectionEntry* e = entry_at(l, i);
  list_close(l, i);
  free_entry(e);
}

void destroy_collection(Object* o, ClassRecord*) {
  CollectionObject* c = as_collection(o);
  if (ElementList* l = c->entries) {
    c->entries = nullptr;
    for (int32_t i = 0; i < l->count; ++i) free_entry(entry_at(*l, i));
    list_free(*l);
    mem::release(l, sizeof(ElementList));
  }
}

const bool kLifecycleInstalled =
    (set_builtin_lifecycle(BuiltinClass::Collection, nullptr,
                           reinterpret_cast<Code>(&abi::Wrap<&destroy_collection>::call)),
     true);

}  // namespace

namespace entry {

int32_t collectionCount(Object* c) {
  (void)kLifecycleInstalled;
  return count_of(c);
}

Object* collectionIdxItem(Object* c, int32_t index) {
  Object* v = entry_at(*as_collection(c)->entries, checked_index(c, index))->value;
  lock_object(v);
  return v;
}

Object* collectionItem(Object* c, StringRecord* key) {
  const int32_t i = find_key(c, key);
  if (i < 0) return nullptr;
  Object* v = entry_at(*as_collection(c)->entries, i)->value;
  lock_object(v);
  return v;
}

void collectionAdd(Object* c, Object* value, StringRecord* key) {
  if (!c) raise_builtin_exception(BuiltinException::NilObject);
  CollectionObject* co = as_collection(c);
  if (!co->entries) {
    co->entries = static_cast<ElementList*>(mem::allocate(sizeof(ElementList)));
    *co->entries = empty_element_list();
  }
  auto* e = static_cast<CollectionEntry*>(mem::allocate(sizeof(CollectionEntry)));
  string_lock(key);
  lock_object(value);
  e->key = key;
  e->value = value;
  ElementList& l = *co->entries;
  list_grow_to(l, l.count + 1);
  std::memcpy(list_slot(l, l.count - 1), &e, sizeof e);
}

void collectionIdxRemove(Object* c, int32_t index) { remove_at(c, checked_index(c, index)); }

void collectionKeyRemove(Object* c, StringRecord* key) {
  const int32_t i = find_key(c, key);
  if (i >= 0) remove_at(c, i);
}

}  // namespace entry
}  // namespace zq
