// Appending zero-filled records to the C arrays of the scene model.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

// Appends one record to an array held at exactly its count, reallocating it
// to one more record. Null, with the array unchanged, when memory runs out.
template <typename T>
T *vnAppendExact(T *&array, int32_t &count) {
  T *grown = static_cast<T *>(std::realloc(array, (static_cast<size_t>(count) + 1) * sizeof(T)));
  if (!grown) return nullptr;
  array = grown;
  T *record = &array[count++];
  std::memset(static_cast<void *>(record), 0, sizeof(T));
  return record;
}

// Appends one record to an array with room for capacity records, adding
// room for 10 more when it is full. Null, with the array unchanged, when
// memory runs out.
template <typename T>
T *vnAppendGrowing(T *&array, int32_t &count, int32_t &capacity) {
  if (count + 1 > capacity) {
    const int32_t room = capacity + 10;
    T *grown = static_cast<T *>(std::realloc(array, static_cast<size_t>(room) * sizeof(T)));
    if (!grown) return nullptr;
    array = grown;
    capacity = room;
  }
  T *record = &array[count++];
  std::memset(static_cast<void *>(record), 0, sizeof(T));
  return record;
}

// The last record of an array, or null when it is empty.
template <typename T>
T *vnLastRecord(T *array, int32_t count) {
  return count > 0 ? &array[count - 1] : nullptr;
}
