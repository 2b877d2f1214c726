// Keeps freed heap memory with the process.
#include "heap_retention.h"

#include <malloc.h>

void vnRetainFreedHeap() {
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kHeapRetainBytes));
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapOwnMappingBytes));
}
