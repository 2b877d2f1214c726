/*
 * Keeps a zero-filled array of record pointers indexed by caller-chosen ids, where a null slot
 * marks a free id. vnListAdd and vnListRemove check the range and then the slot, and on failure
 * print a line to standard error and return -1. vnListGet answers null for both free and
 * out-of-range ids, so it never fails loudly.
 */
#include "id_list.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Rejects negative ids; a capacity of 0 leaves no valid id at all.
bool inRange(const IdList* list, irr::s32 id) { return id >= 0 && id < list->capacity; }

}  // namespace

IdList* vnListCreate(irr::s32 capacity) {
  if (capacity < 0) {
    return nullptr;
  }
  IdList* list = static_cast<IdList*>(std::calloc(1, sizeof(IdList)));
  if (!list) {
    return nullptr;
  }
  // calloc zeroes the slots, so every id starts free; with capacity 0, calloc may return null, and
  // creation then fails below.
  list->items = static_cast<void**>(std::calloc(static_cast<size_t>(capacity), sizeof(void*)));
  if (!list->items) {
    std::free(list);
    return nullptr;
  }
  list->capacity = capacity;
  return list;
}

irr::s32 vnListDestroy(IdList* list) {
  std::free(list->items);
  std::free(list);
  return 0;
}

irr::s32 vnListCapacity(IdList* list) { return list->capacity; }

irr::s32 vnListAdd(IdList* list, irr::s32 id, void* item) {
  if (!inRange(list, id)) {
    std::fprintf(stderr, "fail to add to list id=%d > max\n", id);
    return -1;
  }
  // Any non-null slot counts as taken, so adding the same record twice under one id also fails.
  if (list->items[id]) {
    std::fprintf(stderr, "fail to add to list id=%d already added\n", id);
    return -1;
  }
  list->items[id] = item;
  return 0;
}

irr::s32 vnListRemove(IdList* list, irr::s32 id) {
  if (!inRange(list, id)) {
    std::fprintf(stderr, "fail to remove from list id=%d >= max\n", id);
    return -1;
  }
  if (!list->items[id]) {
    std::fprintf(stderr, "fail to remove from list id=%d not added\n", id);
    return -1;
  }
  // Removal only clears the slot; the caller still owns and frees the record.
  list->items[id] = nullptr;
  return 0;
}

// Unlike add and remove, an out-of-range id here prints nothing.
void* vnListGet(IdList* list, irr::s32 id) { return inRange(list, id) ? list->items[id] : nullptr; }
