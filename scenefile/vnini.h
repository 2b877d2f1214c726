// Loads an INI file into an iniparser dictionary.
//
// Sections are stored as lower-case keys without value, key lines as
// "section:key" (both lower case) with their value, case kept. A UTF-8
// byte-order mark at the start of the file is skipped.
#pragma once

#include <iniparser.h>

// The filled dictionary (free it with iniparser_freedict), or null after a
// message on standard error.
dictionary *vnIniLoad(const char *name);
