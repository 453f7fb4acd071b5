// Doubles rounded to floats, laid out little-endian and written in base64.
#include "inspect/exports/base64_floats.hpp"

#include <bit>
#include <cstdint>

namespace korvane2::inspect {

namespace {

// Each 6-bit value indexes this table; '-' and '_' stand at 62 and 63.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

}  // namespace

std::string base64_float32(const std::vector<double>& values) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(values.size() * 4);
  for (double v : values) {
    // Each double is rounded to the nearest float, and its bit pattern is pushed low byte first,
    // so the layout is little-endian on any host.
    const auto word = std::bit_cast<std::uint32_t>(static_cast<float>(v));
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(word >> shift));
  }
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  // Every three bytes give four characters; a final one byte gives two and "==", two bytes three
  // and "=". For example, 4 floats are 16 bytes, or 6 groups and 24 characters ending "==". Empty
  // input gives an empty string.
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t left = bytes.size() - at;
    const std::uint32_t group = (std::uint32_t{bytes[at]} << 16) | (left > 1 ? std::uint32_t{bytes[at + 1]} << 8 : 0u) |
                                (left > 2 ? std::uint32_t{bytes[at + 2]} : 0u);
    out += kAlphabet[(group >> 18) & 63];
    out += kAlphabet[(group >> 12) & 63];
    out += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    out += left > 2 ? kAlphabet[group & 63] : '=';
  }
  return out;
}

}  // namespace korvane2::inspect
