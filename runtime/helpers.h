// Services that the runtime and the application share: the two diagnostic
// channels, the open-file dialog, path names, the program's own path and
// folder, the current folder, file tests, copy, search, running a program,
// and the search order for shader files and the setup file.
//
// Paths use '/'; a '\' in a path handed to these helpers is a separator too
// (names written on Windows). Text results live in a static buffer of each
// operation that its next call overwrites; a result that does not fit its
// buffer is refused as the operation describes, never cut or written past.
#pragma once

#include <irrlicht.h>

// Formats at most kErrorTextSize - 1 characters (longer text is cut), writes them to
// standard error and shows them in a modal message box with an empty title
// and OK; returns when it is closed. With dialogs off (VORN_NO_DIALOGS, or
// no display) only standard error gets the text.
void vnErrorBox(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Formats at most kDebugTextSize - 1 characters (longer text is cut) and writes them to
// standard output followed by a newline.
void vnDebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Asks for an existing file with the title and the filter list (label and
// pattern texts alternating, each NUL-terminated, closed by an empty text;
// the first filter is selected), starting in the current folder. Returns the
// chosen absolute path (a file in a folder of up to kMaxFolderPath - 1
// characters), or null when cancelled, when dialogs are off or when the path
// is longer (with a message). The current folder is the same afterwards.
const char* vnOpenFileDialog(const char* title, const char* filter);

// The file name and extension of a path ("" when it ends in a separator, or
// is longer than kMaxPathPart - 1 characters).
const char* vnPathFileName(const char* path);
// The folder of a path with its trailing separator ("" for a bare file
// name); null when the folder without it is longer than kMaxFolderPath - 1
// characters, which no current folder can be.
const char* vnPathDirectory(const char* path);
// The absolute form of a path against the current folder, with "." and ".."
// resolved; "" when it fails or is longer than kMaxPath - 1 characters.
const char* vnPathFull(const char* path);

// The process's arguments, read once: argument 0 is the program's own
// absolute path; at most kMaxArgs are kept.
void vnArgInit();
irr::s32 vnArgCount();
// The argument, or null when the index is not below the count.
const char* vnArgGet(irr::s32 index);

// Copies one file over the destination. Returns 0, or the system's error number.
irr::s32 vnFileCopy(const char* source, const char* destination);
// The name of the first file (in byte order) in the pattern's folder that
// matches its wildcards ('*', '?'; "*.*" is every file; case ignored), or null.
const char* vnFindFirstFile(const char* pattern);
// Runs the command line as a new process without a shell (words split at
// spaces, double quotes group) and waits for it. Returns 0, or -1 after
// vnErrorBox when it cannot be started.
irr::s32 vnRunProcess(const char* commandLine);

// Sets the current folder: nonzero on success, 0 on failure.
irr::s32 vnChangeDir(const char* folder);
// The current folder ("" when it is longer than kMaxFolderPath - 1 characters).
const char* vnCurrentDir();
// 1 when the path, found in any letter case (vnResolvePath), names a file
// (not a folder) that can be opened for reading, else 0.
irr::s32 vnFileExists(const char* path);
// The program's folder with a trailing '/', or null when it cannot be told.
const char* vnExeDirectory();
// The first readable of: the name itself, "shaders/" and the name, the
// program folder and the name, the program folder's "shaders/" and the name,
// each found in any letter case (vnResolvePath); the caller's pointer when
// the name itself is found exactly as written. None: the name itself.
const char* vnLocateFile(const char* name);
