// Removing a folder tree with plain system calls only, so that it may also
// run inside a signal handler (no memory allocation, no locks).
#pragma once

// Removes the path with everything below it; links are removed, never
// followed. A missing path counts as removed. True when it is gone.
bool vnRemoveTree(const char* path);
