// Files, folders and the program's own path on Linux, for the helpers that
// the content and the program know in their Windows form.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// The path with every '\' turned into '/': names written on Windows (in
// scene files, demo scripts, shader files) use '\' as their separator.
std::string vnNativePath(const char* path);

// True when c separates folders in a path: '/' or '\'.
bool vnIsPathSeparator(char c);

// A Windows file pattern as a glob for fnmatch: "*.*" means every name.
std::string vnGlobFromWindowsPattern(const std::string& pattern);

// The absolute path of the running program (/proc/self/exe); "" when the
// system cannot tell.
std::string vnProgramPath();

// The words of the process's command line, as the process was started
// (/proc/self/cmdline); empty when the system cannot tell.
std::vector<std::string> vnCommandLineWords();

// The length of the UTF-8 byte-order mark that Windows editors put at the
// start of a text file: 3 when the text starts with one, else 0.
size_t vnByteOrderMarkSize(const char* text);

// True when the path names a regular file (not a folder, pipe or device).
// Linux opens a folder for reading too, and opening a pipe waits for a
// writer. The engine's file reader makes the same test (RegularFile.h).
bool vnIsRegularFile(const std::string& path);

// Opens a regular file for reading with a read mode ("r", "rb"); null for a
// file that does not exist or cannot be read and for anything that is not a
// regular file, which is never waited on (see RegularFile.h).
FILE* vnOpenRegularFile(const std::string& path, const char* mode = "rb");

// True when the path names a regular file that can be opened for reading.
bool vnIsReadableFile(const std::string& path);

// Copies one file over the destination, replacing it. Returns 0, or the
// system's error number.
int vnCopyFileOver(const std::string& from, const std::string& to);

// The first name, in byte order, in the pattern's folder that matches the
// pattern's last component ('*' and '?', without regard to case); "." and
// ".." never match. Returns false when nothing matches or the folder cannot
// be read.
bool vnFindFirstMatch(const std::string& pattern, std::string* name);
