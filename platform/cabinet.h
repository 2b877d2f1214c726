// Cabinet archives, read and written in-process: extraction into a folder
// with a check of every name, and cabinets made from lists of file patterns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// True when a name from a cabinet may be placed inside the extraction
// folder: relative (no leading separator, no drive letter), without a ".."
// component, not empty and naming a file (no trailing separator). '\' and
// '/' both separate folders. Otherwise false with the reason in error.
bool vnCabinetNameIsSafe(const std::string& name, std::string* error);

// Unpacks the cabinet file into the folder, sub-folders included. A file
// whose name is not safe is refused with a message in error and nothing is
// written for it; the other files are unpacked and the result is false.
// False, with the reason in error, when the cabinet is damaged or a file
// cannot be written.
bool vnCabinetExtract(const std::string& cabinetPath, const std::string& folder,
                      std::string* error);

// The files that the patterns name, relative to the folder, in pattern
// order: each pattern is a folder part (may be empty) and a file-name part
// with the wildcards '*' and '?', matched without regard to case, or a plain
// name. '\' in a pattern separates folders. A file found by two patterns is
// listed once. A plain name that names no file, or a name that is not safe,
// fails with the reason in error.
bool vnCabinetCollectFiles(const std::string& folder, const std::vector<std::string>& patterns,
                           std::vector<std::string>* names, std::string* error);

// Makes a cabinet of the named files (relative to the folder, stored under
// those names) into bytes. An empty list gives an empty cabinet. False, with
// the reason in error, when a file cannot be read or the cabinet not made.
bool vnCabinetWrite(const std::string& folder, const std::vector<std::string>& names,
                    std::vector<uint8_t>* cabinet, std::string* error);
