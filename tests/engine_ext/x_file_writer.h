// Writes DirectX ".x" mesh fixtures: the binary token format and plain text.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace vorn_test {

// Binary ".x" data: the "xof 0303bin 0032" header and a stream of tokens.
class XBinaryWriter {
 public:
  XBinaryWriter() { bytes_.assign(kHeader, kHeader + 16); }

  XBinaryWriter& name(const std::string& text) {
    word(1);
    dword(static_cast<uint32_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  XBinaryWriter& open() { return word(0x0a); }
  XBinaryWriter& close() { return word(0x0b); }
  XBinaryWriter& ints(const std::vector<uint32_t>& values) {
    word(6);
    dword(static_cast<uint32_t>(values.size()));
    for (uint32_t v : values) dword(v);
    return *this;
  }
  XBinaryWriter& floats(const std::vector<float>& values) {
    word(7);
    dword(static_cast<uint32_t>(values.size()));
    for (float v : values) {
      uint32_t bits;
      std::memcpy(&bits, &v, 4);
      dword(bits);
    }
    return *this;
  }
  // A raw word or double word, for lengths and counts that lie.
  XBinaryWriter& word(uint16_t v) {
    bytes_.push_back(static_cast<char>(v & 0xff));
    bytes_.push_back(static_cast<char>(v >> 8));
    return *this;
  }
  XBinaryWriter& dword(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return *this;
  }

  // A top-level "Mesh" of n vertices on the X axis (x = index) and one
  // triangle per three vertices.
  XBinaryWriter& mesh(uint32_t vertices) {
    name("Mesh").open().ints({vertices});
    std::vector<float> positions;
    for (uint32_t i = 0; i < vertices; ++i) positions.insert(positions.end(), {float(i), 0.f, 0.f});
    floats(positions);
    std::vector<uint32_t> faces{vertices / 3};
    for (uint32_t f = 0; f < vertices / 3; ++f)
      faces.insert(faces.end(), {3, 3 * f, 3 * f + 1, 3 * f + 2});
    return ints(faces).close();
  }

  const std::vector<char>& bytes() const { return bytes_; }
  size_t size() const { return bytes_.size(); }

 private:
  static constexpr const char* kHeader = "xof 0303bin 0032";
  std::vector<char> bytes_;
};

inline void writeFile(const std::string& path, const char* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
}

inline void writeFile(const std::string& path, const std::string& text) {
  writeFile(path, text.data(), text.size());
}

}  // namespace vorn_test
