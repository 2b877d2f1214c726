// Writes tar archives for test fixtures: ustar headers in 512-byte blocks,
// member data padded to whole blocks, and the two zero blocks at the end.
// Size fields may be written as given to make malformed archives.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>

namespace vorn_test {

class TarWriter {
 public:
  static constexpr size_t BLOCK = 512;

  // A regular member holding data.
  TarWriter &member(const std::string &name, const std::string &data) {
    return memberWithSizeField(name, octal(data.size()), data);
  }
  // A folder entry; name ends with '/'.
  TarWriter &directory(const std::string &name) {
    header(name, octal(0), '5');
    return *this;
  }
  // A member whose 12-byte size field holds sizeField as it stands, followed
  // by data padded to whole blocks.
  TarWriter &memberWithSizeField(const std::string &name, const std::string &sizeField,
                                 const std::string &data) {
    header(name, sizeField, '0');
    out_ += data;
    out_.append((BLOCK - data.size() % BLOCK) % BLOCK, '\0');
    return *this;
  }
  // The two zero blocks that end an archive.
  TarWriter &end() {
    out_.append(2 * BLOCK, '\0');
    return *this;
  }
  const std::string &bytes() const { return out_; }

  // The usual size field: eleven octal digits and a NUL.
  static std::string octal(size_t value) {
    char field[13];
    std::snprintf(field, sizeof field, "%011zo", value);
    return std::string(field, 11) + '\0';
  }

 private:
  void header(const std::string &name, const std::string &sizeField, char type) {
    std::string block(BLOCK, '\0');
    block.replace(0, std::min<size_t>(name.size(), 100), name, 0, 100);
    block.replace(100, 8, "0000644", 8);
    block.replace(108, 8, "0000000", 8);
    block.replace(116, 8, "0000000", 8);
    std::string size = sizeField.substr(0, 12);
    size.resize(12, '\0');
    block.replace(124, 12, size);
    block.replace(136, 12, "00000000000", 12);
    block[156] = type;
    block.replace(257, 8, "ustar\00000", 8);
    block.replace(148, 8, "        ");
    unsigned sum = 0;
    for (unsigned char c : block) sum += c;
    char checksum[8];
    std::snprintf(checksum, sizeof checksum, "%06o", sum);
    block.replace(148, 7, checksum, 7);
    out_ += block;
  }

  std::string out_;
};

}  // namespace vorn_test
