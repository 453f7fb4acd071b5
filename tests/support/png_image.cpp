// PNG decoding for the tests: the chunks, zlib's inflate and the five row filters.
#include "support/png_image.hpp"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>

namespace korvane2::testing {

namespace {

// This reads a big-endian 32-bit value from the four bytes at `at`.
std::uint32_t be32(const std::string& s, std::size_t at) {
  return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

// The Paeth predictor picks whichever of left, above and upper-left is nearest to a + b - c, with
// ties going to a, then b. For example, a=10, b=20, c=15 gives p=15, pa=5, pb=5, pc=0, so it picks
// c.
int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

}  // namespace

Image decode_png(const std::string& png) {
  Image img;
  if (png.size() < 8 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
    ADD_FAILURE() << "not a PNG";
    return img;
  }
  std::string idat;
  int channels = 0;
  // Each chunk is 4 length bytes, 4 type bytes, the data and a 4-byte CRC, hence the step of 12 +
  // length. The CRC is not checked, and the loop ends when fewer than 8 bytes remain.
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::uint32_t length = be32(png, at);
    const std::string type = png.substr(at + 4, 4);
    const std::string data = png.substr(at + 8, length);
    if (type == "IHDR") {
      img.width = static_cast<int>(be32(data, 0));
      img.height = static_cast<int>(be32(data, 4));
      const int depth = data[8], colour = data[9], interlace = data[12];
      // Colour type 6 is RGBA and type 2 is RGB. Palette and grey types leave channels at 0 and
      // are rejected.
      channels = colour == 6 ? 4 : colour == 2 ? 3 : 0;
      if (depth != 8 || channels == 0 || interlace != 0) {
        ADD_FAILURE() << "unexpected PNG format " << depth << "/" << colour << "/" << interlace;
        return Image{};
      }
    }
    // The IDAT chunks are concatenated first, since one zlib stream runs across all of them.
    if (type == "IDAT") idat += data;
    at += 12 + length;
  }
  const std::size_t stride = static_cast<std::size_t>(img.width) * static_cast<std::size_t>(channels);
  // Each row is a filter byte followed by stride bytes; a width-3 RGB image has a stride of 9, so
  // each row takes 10 bytes.
  std::vector<unsigned char> raw((stride + 1) * static_cast<std::size_t>(img.height));
  uLongf rawSize = static_cast<uLongf>(raw.size());
  // The inflated size must equal the expected size exactly, so both short data and extra data
  // fail.
  if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(idat.data()), static_cast<uLong>(idat.size())) !=
          Z_OK ||
      rawSize != raw.size()) {
    ADD_FAILURE() << "PNG image data do not inflate";
    return Image{};
  }
  // Because prev starts zeroed, the first row sees 0 for every byte above it.
  std::vector<unsigned char> prev(stride, 0), row(stride);
  for (int y = 0; y < img.height; ++y) {
    const unsigned char* line = &raw[static_cast<std::size_t>(y) * (stride + 1)];
    const int filter = line[0];
    for (std::size_t i = 0; i < stride; ++i) {
      // `a` is the same channel one pixel to the left, taken from the row already reconstructed,
      // and is 0 for the first pixel.
      const int a = i >= static_cast<std::size_t>(channels) ? row[i - static_cast<std::size_t>(channels)] : 0;
      const int b = prev[i];
      const int c = i >= static_cast<std::size_t>(channels) ? prev[i - static_cast<std::size_t>(channels)] : 0;
      // Filter 0 and unknown filter values add nothing. The average filter floors, and the sum
      // wraps modulo 256 through the cast.
      const int predictor = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? paeth(a, b, c) : 0;
      row[i] = static_cast<unsigned char>(line[1 + i] + predictor);
    }
    for (int x = 0; x < img.width; ++x) {
      const unsigned char* p = &row[static_cast<std::size_t>(x) * static_cast<std::size_t>(channels)];
      // Only fully transparent pixels become white; partly transparent ones keep their RGB values
      // and their alpha is dropped.
      const bool transparent = channels == 4 && p[3] == 0;
      img.pixels.push_back(transparent ? Rgb{255, 255, 255} : Rgb{p[0], p[1], p[2]});
    }
    prev = row;
  }
  return img;
}

}  // namespace korvane2::testing
