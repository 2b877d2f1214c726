// Id tables: fixed-capacity tables of records indexed directly by an id that
// the caller chooses (objects, lights, particle emitters, musics). A table
// does not own its records.
#pragma once

#include <irrlicht.h>

struct IdList {
  irr::s32 capacity;  // valid ids are 0 to capacity - 1
  void** items;       // the record of each id, null for a free id
};

// A new table with every id free, or null when it cannot be allocated.
IdList* vnListCreate(irr::s32 capacity);
// Frees the table, not its records. Returns 0.
irr::s32 vnListDestroy(IdList* list);
irr::s32 vnListCapacity(IdList* list);
// Registers the record under the id: 0, or -1 (with a line on standard
// error) when the id is out of range or taken. A null record leaves the id free.
irr::s32 vnListAdd(IdList* list, irr::s32 id, void* item);
// Frees the id: 0, or -1 (with a line on standard error) when the id is out
// of range or free. The record is untouched.
irr::s32 vnListRemove(IdList* list, irr::s32 id);
// The record under the id; null when the id is free or out of range.
void* vnListGet(IdList* list, irr::s32 id);
