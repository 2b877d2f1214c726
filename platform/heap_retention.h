// How the process's heap keeps memory it frees.
#pragma once

// Freed heap memory this large stays with the process instead of going back
// to the system.
constexpr unsigned long kHeapRetainBytes = 64ul << 20;
// Blocks from this size up get their own mapping from the system.
constexpr unsigned long kHeapOwnMappingBytes = 32ul << 20;

// Lets the heap keep what it frees: the software rasteriser frees and takes
// back megabytes of memory every frame, and memory given back to the system
// costs a page fault per page when it is taken again. Call before the
// display opens.
void vnRetainFreedHeap();
