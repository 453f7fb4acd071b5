// PNG pictures read back for the tests of rendered outputs: an 8-bit RGB or RGBA image,
// decoded with zlib, pixel by pixel.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvane2::testing {

using Rgb = std::array<std::uint8_t, 3>;

struct Image {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;  // row by row
  Rgb at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

// Decodes the chunks, inflates the image data and undoes the row filters; fails the test
// on anything but a non-interlaced 8-bit RGB(A) image. Transparent pixels count as white.
Image decode_png(const std::string& png);

}  // namespace korvane2::testing
