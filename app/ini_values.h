// Reading values of a loaded INI dictionary as the demo script and the
// setup file read them. A key that is missing, or that names a section
// (iniparser keeps "[a:b]" as the key "a:b" without a value), reads as missing.
#pragma once

#include <iniparser.h>

#include <cstdint>

// The key's text, or null when it is missing or has no value.
const char* vnIniText(const dictionary* dict, const char* key);

// The key's integer with base detection ("0x" hexadecimal, leading 0 octal,
// else decimal; a text that is no number reads as 0), or the fallback when
// the key is missing. Values beyond 32 bits keep their low 32 bits.
int32_t vnIniInt(const dictionary* dict, const char* key, int32_t fallback);
