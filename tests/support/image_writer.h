// Writes small image files that the engine reads, for test fixtures and
// sample content: PNG (with or without alpha, or blank of any size), JPEG,
// BMP (24-bit) and TGA (uncompressed, 24 or 32-bit), and files whose header
// declares more pixels than they hold. Link with PNG::PNG and
// JPEG::JPEG (the engine target irrlicht brings both).
//
//   vorn_test::Image img(4, 2, {255, 0, 0, 255});   // 4 x 2, opaque red
//   img.set(0, 0, {0, 0, 255, 128});                // top-left pixel
//   vorn_test::writePng("/tmp/t.png", img, true);   // true: keep alpha
//   vorn_test::writeImage("/tmp/t.tga", img);       // format by extension
//
// Pixels are RGBA bytes, top row first. Each writer returns false when the
// file cannot be written.
#pragma once

#include <jpeglib.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vorn_test {

using Rgba = std::array<uint8_t, 4>;

struct Image {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first

  Image() = default;
  Image(uint32_t w, uint32_t h, Rgba fill = {0, 0, 0, 255}) : width(w), height(h) {
    rgba.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4)
      for (int c = 0; c < 4; ++c) rgba[i + c] = fill[c];
  }
  void set(uint32_t x, uint32_t y, Rgba p) {
    for (int c = 0; c < 4; ++c) rgba[(static_cast<size_t>(y) * width + x) * 4 + c] = p[c];
  }
  Rgba at(uint32_t x, uint32_t y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

namespace image_writer_detail {

inline void put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}
inline void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}
inline bool writeBytes(const std::string& path, const std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}
inline bool endsWith(const std::string& s, const std::string& tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    char c = s[s.size() - tail.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tail[i]) return false;
  }
  return true;
}

// Writes a PNG of the given bit depth and colour type, row y from row(y).
// Chunks beside the header come from extra(png, info).
template <typename Rows, typename Extra = void (*)(png_structp, png_infop)>
inline bool writePngRows(
    const std::string& path, uint32_t width, uint32_t height, int depth, int colourType, Rows row,
    Extra extra = [](png_structp, png_infop) {}) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, depth, colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  extra(png, info);
  png_write_info(png, info);
  for (uint32_t y = 0; y < height; ++y) png_write_row(png, row(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

}  // namespace image_writer_detail

// PNG, 8 bits per channel: RGBA when alpha is true, else RGB.
inline bool writePng(const std::string& path, const Image& img, bool alpha = false) {
  const int channels = alpha ? 4 : 3;
  std::vector<uint8_t> row(static_cast<size_t>(img.width) * channels);
  return image_writer_detail::writePngRows(path, img.width, img.height, 8,
                                           alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                                           [&](uint32_t y) {
                                             for (uint32_t x = 0; x < img.width; ++x) {
                                               const Rgba p = img.at(x, y);
                                               for (int c = 0; c < channels; ++c)
                                                 row[x * channels + c] = p[c];
                                             }
                                             return row.data();
                                           });
}

// A black PNG of any size in a small file (1-bit grey rows of zeros
// compress well): an image that claims far more pixels than its bytes.
// With alpha, white is marked transparent, so the engine decodes it to
// four bytes a pixel (else three).
inline bool writeBlankPng(const std::string& path, uint32_t width, uint32_t height,
                          bool alpha = false) {
  std::vector<uint8_t> row((width + 7) / 8, 0);
  return image_writer_detail::writePngRows(
      path, width, height, 1, PNG_COLOR_TYPE_GRAY, [&](uint32_t) { return row.data(); },
      [&](png_structp png, png_infop info) {
        png_color_16 white = {0, 0, 0, 0, 1};
        if (alpha) png_set_tRNS(png, info, nullptr, 0, &white);
      });
}

// A file that declares width x height pixels but holds only its header and
// a few bytes of pixels: a 32-bit BMP or TGA (whose widths reach 65535), or a
// binary PPM, by the extension; false for another extension.
inline bool writeDeclaredImage(const std::string& path, uint32_t width, uint32_t height) {
  using namespace image_writer_detail;
  constexpr uint32_t kPixelBytes = 16;
  std::string out;
  if (endsWith(path, ".bmp")) {
    out = "BM";
    for (uint32_t v : {54 + kPixelBytes, 0u, 54u, 40u, width, height}) put32(out, v);
    put16(out, 1);
    put16(out, 32);
    for (uint32_t v : {0u, kPixelBytes, 2835u, 2835u, 0u, 0u}) put32(out, v);
  } else if (endsWith(path, ".tga")) {
    out.append("\0\0\2", 3);  // no id, no colour map, uncompressed true colour
    out.append(9, '\0');
    put16(out, width);
    put16(out, height);
    out += static_cast<char>(32);
    out += static_cast<char>(0x28);  // top-left origin, 8 alpha bits
  } else if (endsWith(path, ".ppm")) {
    out = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  } else {
    return false;
  }
  out.append(kPixelBytes, '\0');
  return writeBytes(path, out);
}

// JPEG (RGB, lossy: compare with a tolerance; flat areas come back close).
inline bool writeJpeg(const std::string& path, const Image& img, int quality = 95) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = img.width;
  cinfo.image_height = img.height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(img.width) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint32_t y = cinfo.next_scanline;
    for (uint32_t x = 0; x < img.width; ++x) {
      const Rgba p = img.at(x, y);
      for (int c = 0; c < 3; ++c) row[x * 3 + c] = p[c];
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::fclose(f) == 0;
}

// BMP, 24 bits per pixel, rows bottom-up and padded to four bytes.
inline bool writeBmp(const std::string& path, const Image& img) {
  using namespace image_writer_detail;
  const uint32_t rowSize = (img.width * 3 + 3) & ~3u;
  const uint32_t dataSize = rowSize * img.height;
  std::string out = "BM";
  put32(out, 54 + dataSize);
  put32(out, 0);
  put32(out, 54);
  put32(out, 40);
  put32(out, img.width);
  put32(out, img.height);
  put16(out, 1);
  put16(out, 24);
  put32(out, 0);
  put32(out, dataSize);
  put32(out, 2835);
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
  for (uint32_t y = img.height; y-- > 0;) {
    std::string row;
    for (uint32_t x = 0; x < img.width; ++x) {
      const Rgba p = img.at(x, y);
      row += static_cast<char>(p[2]);
      row += static_cast<char>(p[1]);
      row += static_cast<char>(p[0]);
    }
    row.resize(rowSize, '\0');
    out += row;
  }
  return writeBytes(path, out);
}

// TGA, uncompressed true colour, top row first: 32 bits with alpha, else 24.
inline bool writeTga(const std::string& path, const Image& img, bool alpha = false) {
  using namespace image_writer_detail;
  std::string out;
  out += '\0';  // no image id
  out += '\0';  // no colour map
  out += '\2';  // uncompressed true colour
  out.append(5, '\0');
  put16(out, 0);
  put16(out, 0);
  put16(out, img.width);
  put16(out, img.height);
  out += static_cast<char>(alpha ? 32 : 24);
  out += static_cast<char>(0x20 | (alpha ? 8 : 0));  // top-left origin, alpha bits
  for (uint32_t y = 0; y < img.height; ++y)
    for (uint32_t x = 0; x < img.width; ++x) {
      const Rgba p = img.at(x, y);
      out += static_cast<char>(p[2]);
      out += static_cast<char>(p[1]);
      out += static_cast<char>(p[0]);
      if (alpha) out += static_cast<char>(p[3]);
    }
  return writeBytes(path, out);
}

// Writes by the file's extension (.png with alpha, .jpg/.jpeg, .bmp, .tga
// with alpha); false for another extension.
inline bool writeImage(const std::string& path, const Image& img) {
  using image_writer_detail::endsWith;
  if (endsWith(path, ".png")) return writePng(path, img, true);
  if (endsWith(path, ".jpg") || endsWith(path, ".jpeg")) return writeJpeg(path, img);
  if (endsWith(path, ".bmp")) return writeBmp(path, img);
  if (endsWith(path, ".tga")) return writeTga(path, img, true);
  return false;
}

}  // namespace vorn_test
