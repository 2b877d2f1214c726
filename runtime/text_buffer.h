// Filling the helpers' static result buffers without ever writing past them.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

// Copies the text with its NUL into the buffer when it fits; otherwise
// leaves the buffer empty and returns false.
template <size_t N>
bool vnCopyToBuffer(char (&buffer)[N], const std::string& text) {
  if (text.size() >= N) {
    buffer[0] = '\0';
    return false;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}
