// Chunk ids of the binary scene file format: four ASCII characters read as
// one big-endian 32-bit value.
#pragma once

#include <cstdint>

// The first character goes into the top byte, so "FORM" gives the same value big_u32 gives for the
// bytes F, O, R, M as they stand in the file. An id read from a stream can therefore be compared
// with these constants directly. Each character goes through uint8_t so that a char above 127
// cannot sign-extend into the upper bits.
constexpr uint32_t chunk_id(const char (&text)[5]) {
  return uint32_t{static_cast<uint8_t>(text[0])} << 24 |
         uint32_t{static_cast<uint8_t>(text[1])} << 16 |
         uint32_t{static_cast<uint8_t>(text[2])} << 8 | uint32_t{static_cast<uint8_t>(text[3])};
}

// FORM is the outer container with a 32-bit size, and VORN is the form type that read_form expects
// right after it. The other ids are chunks nested inside the form.
constexpr uint32_t ID_FORM = chunk_id("FORM");
constexpr uint32_t ID_VORN = chunk_id("VORN");
constexpr uint32_t ID_SCEN = chunk_id("SCEN");
constexpr uint32_t ID_BKDR = chunk_id("BKDR");
constexpr uint32_t ID_PROC = chunk_id("PROC");
constexpr uint32_t ID_OBJE = chunk_id("OBJE");
constexpr uint32_t ID_LIGH = chunk_id("LIGH");
constexpr uint32_t ID_CAME = chunk_id("CAME");
constexpr uint32_t ID_SOBJ = chunk_id("SOBJ");
constexpr uint32_t ID_SURF = chunk_id("SURF");
constexpr uint32_t ID_FXEM = chunk_id("FXEM");
constexpr uint32_t ID_CGRP = chunk_id("CGRP");
constexpr uint32_t ID_CHAN = chunk_id("CHAN");
constexpr uint32_t ID_NAME = chunk_id("NAME");
constexpr uint32_t ID_FNAM = chunk_id("FNAM");
constexpr uint32_t ID_TYPE = chunk_id("TYPE");
constexpr uint32_t ID_VALS = chunk_id("VALS");
constexpr uint32_t ID_PRPS = chunk_id("PRPS");
constexpr uint32_t ID_PROP = chunk_id("PROP");
constexpr uint32_t ID_VRUN = chunk_id("VRUN");
constexpr uint32_t ID_VDAT = chunk_id("VDAT");

// Value types of a PROP chunk.
constexpr uint32_t PROP_INT = 1;
// read_prop reads one word for PROP_INT and two for PROP_INT2. For the float kinds it reads one
// (FLOAT), three (VEC3) or two (FLOAT2) floats. A STRING value is a padded string, and any other
// type reads as no value.
constexpr uint32_t PROP_FLOAT = 2;
constexpr uint32_t PROP_STRING = 3;
constexpr uint32_t PROP_VEC3 = 4;
constexpr uint32_t PROP_INT2 = 5;
constexpr uint32_t PROP_FLOAT2 = 6;
