// Temporary files and folders that never outlive the process. Each is made
// by a small guardian process (started at the first one, named
// "vorn-guardian", in a session of its own) that records it before the
// program sees it, and stays guarded until its owner releases it. Whatever
// is still guarded when the process ends is removed: on SIGINT, SIGTERM and
// SIGHUP by a handler before the signal ends the process (where the signal's
// action was the default one; an ignored signal stays ignored), and on every
// other end (any other signal, a crash, SIGKILL, also to the whole process
// group) by the guardian as soon as the program is gone. A guardian that
// ends first is reaped and replaced at once by a thread that waits for it,
// whatever the program is doing; the new guardian takes over the paths
// guarded so far, and the program says so once on standard error. The
// program chooses each name and guards it before asking for it, so a
// guardian that ends between making a path and answering leaves nothing.
#pragma once

#include <string>

// Paths guarded at once: every extraction slot and the packer's two files,
// with room to spare.
constexpr int kGuardedPathCount = 32;
// A guarded path with its NUL: Linux's PATH_MAX.
constexpr int kGuardedPathSize = 4096;

// Makes a private folder from the pattern (an absolute path ending in
// "XXXXXX", which six random letters and digits replace, as mkdtemp does)
// and guards it. False with errno set when it cannot be made or guarded;
// nothing is left then.
bool vnGuardedFolderMake(char* pattern);

// Makes a private file in the folder of path (made absolute), named by the
// prefix and six random characters, and guards it: beside the path, so that
// renaming it over the path stays on one file system. Its open descriptor
// with its path in made, or -1 with errno set; nothing is left then.
int vnGuardedFileBeside(const std::string& path, const char* prefix, std::string* made);

// Stops guarding the path, once its owner has removed or renamed it.
void vnGuardedRelease(const char* path);

// For tests only: when set, each guardian calls it after making a path and
// before answering for it.
extern void (*vnGuardianMadeHook)();
