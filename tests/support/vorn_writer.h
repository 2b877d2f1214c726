// Writes binary scene files (.vorn) for test fixtures.
//
// A file is "FORM", its size, "VORN" and the top-level chunks. open() starts
// a chunk (a 32-bit size at the top level, 16 bits inside another chunk) and
// close() fills in its size; the leaf helpers write whole chunks. Faults are
// made on purpose with closeDeclaring() (a wrong size), setFormSize(), raw
// content bytes, unknown ids, and by cutting the bytes of the result.
//
//   VornWriter w;
//   w.open("SCEN").name("a.lws").open("PRPS").propInt("frameStart", 1).close().close();
//   int32_t vals;
//   w.open("CGRP").name("Vorn.World:ball:Layer1")
//       .chan("Position.X", 2, {Run::hold(10, 1.5f), Run::list({2, 3})}, &vals)
//       .close();
//   std::string file = w.bytes();
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorn_test {

// One run of a channel's values: a held value (VRUN) or listed values (VDAT).
struct Run {
  uint32_t count;
  std::vector<float> values;
  bool held;

  static Run hold(uint32_t count, float value) { return {count, {value}, true}; }
  static Run list(const std::vector<float> &values) {
    return {static_cast<uint32_t>(values.size()), values, false};
  }
};

class VornWriter {
 public:
  VornWriter() {
    out_ = "FORM";
    u32(0);
    out_ += "VORN";
  }

  // Opens a chunk; its content follows until the matching close().
  VornWriter &open(const std::string &id) {
    const bool nested = !open_.empty();
    out_ += fourCharacters(id);
    if (nested) {
      u16(0);
    } else {
      u32(0);
    }
    open_.push_back({out_.size(), nested});
    return *this;
  }
  // Closes the innermost chunk with the size of its content.
  VornWriter &close() { return closeWith(std::nullopt); }
  // Closes the innermost chunk declaring a size that is not its content's.
  VornWriter &closeDeclaring(uint32_t size) { return closeWith(size); }

  // Content bytes of the chunk being written.
  VornWriter &u32(uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out_ += static_cast<char>(value >> shift);
    return *this;
  }
  VornWriter &u16(uint16_t value) {
    out_ += static_cast<char>(value >> 8);
    out_ += static_cast<char>(value);
    return *this;
  }
  VornWriter &f32(float value) {
    uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    return u32(word);
  }
  // A string with its NUL and, when that makes an odd count, one pad byte.
  VornWriter &str(const std::string &text) {
    out_ += text;
    out_ += '\0';
    if ((text.size() + 1) % 2 != 0) out_ += '\0';
    return *this;
  }
  VornWriter &raw(const std::string &bytes) {
    out_ += bytes;
    return *this;
  }

  // Whole chunks.
  VornWriter &chunk(const std::string &id, const std::string &content) {
    return open(id).raw(content).close();
  }
  VornWriter &name(const std::string &text) { return open("NAME").str(text).close(); }
  VornWriter &fnam(const std::string &text) { return open("FNAM").str(text).close(); }
  VornWriter &type(uint32_t value) { return open("TYPE").u32(value).close(); }
  VornWriter &vrun(uint32_t count, float value) {
    return open("VRUN").u32(count).f32(value).close();
  }
  VornWriter &vdat(const std::vector<float> &values) {
    open("VDAT").u32(static_cast<uint32_t>(values.size()));
    for (float v : values) f32(v);
    return close();
  }

  // PROP chunks of the six value types.
  VornWriter &propInt(const std::string &name, int32_t value) {
    return propHead(1, name).u32(static_cast<uint32_t>(value)).close();
  }
  VornWriter &propFloat(const std::string &name, float value) {
    return propHead(2, name).f32(value).close();
  }
  VornWriter &propString(const std::string &name, const std::string &value) {
    return propHead(3, name).str(value).close();
  }
  VornWriter &propVec3(const std::string &name, float x, float y, float z) {
    return propHead(4, name).f32(x).f32(y).f32(z).close();
  }
  VornWriter &propInt2(const std::string &name, int32_t a, int32_t b) {
    return propHead(5, name).u32(static_cast<uint32_t>(a)).u32(static_cast<uint32_t>(b)).close();
  }
  VornWriter &propFloat2(const std::string &name, float a, float b) {
    return propHead(6, name).f32(a).f32(b).close();
  }
  // An open PROP holding its type word and name; the value follows.
  VornWriter &propHead(uint32_t type, const std::string &name) {
    return open("PROP").u32(type).str(name);
  }

  // CHAN with NAME, TYPE and VALS; valsOffset receives the data offset of
  // the VALS chunk, by which channel values are read.
  VornWriter &chan(const std::string &name, uint32_t type, const std::vector<Run> &runs,
                   int32_t *valsOffset = nullptr) {
    open("CHAN").name(name).type(type).open("VALS");
    if (valsOffset) *valsOffset = offset();
    for (const Run &run : runs) {
      if (run.held) {
        vrun(run.count, run.values.at(0));
      } else {
        vdat(run.values);
      }
    }
    return close().close();
  }

  // The position of the next byte; right after open() the data offset of
  // the chunk just opened.
  int32_t offset() const { return static_cast<int32_t>(out_.size()); }

  // Declares a form size other than the real one.
  VornWriter &setFormSize(uint32_t size) {
    formSize_ = size;
    return *this;
  }

  // The file, with the form size filled in. Every chunk must be closed.
  std::string bytes() const {
    if (!open_.empty()) throw std::logic_error("VornWriter: a chunk is still open");
    std::string file = out_;
    putU32(file, 4, formSize_ ? *formSize_ : static_cast<uint32_t>(file.size() - 8));
    return file;
  }
  std::vector<uint8_t> data() const {
    const std::string file = bytes();
    return std::vector<uint8_t>(file.begin(), file.end());
  }

 private:
  struct OpenChunk {
    size_t dataOffset;
    bool nested;
  };

  static std::string fourCharacters(const std::string &id) {
    if (id.size() != 4) throw std::logic_error("VornWriter: chunk ids have four characters");
    return id;
  }
  static void putU32(std::string &file, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(value >> (24 - 8 * i));
  }

  VornWriter &closeWith(std::optional<uint32_t> declared) {
    if (open_.empty()) throw std::logic_error("VornWriter: no chunk is open");
    const OpenChunk chunk = open_.back();
    open_.pop_back();
    const size_t size = declared ? *declared : out_.size() - chunk.dataOffset;
    if (chunk.nested) {
      if (size > 0xFFFF) throw std::logic_error("VornWriter: nested chunk larger than 65535 bytes");
      out_[chunk.dataOffset - 2] = static_cast<char>(size >> 8);
      out_[chunk.dataOffset - 1] = static_cast<char>(size);
    } else {
      putU32(out_, chunk.dataOffset - 4, static_cast<uint32_t>(size));
    }
    return *this;
  }

  std::string out_;
  std::vector<OpenChunk> open_;
  std::optional<uint32_t> formSize_;
};

}  // namespace vorn_test
