// Quoting for messages: one byte at a time, so that a name or a field that holds control
// characters is shown as it stands in its file.
#include "textio/quoted_text.hpp"

#include <charconv>
#include <cstdio>

namespace korvane2::textio {

std::string visible(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 32 || c == 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string in_quotes(std::string_view text) {
  std::string out(1, '"');
  out += visible(text);
  out += '"';
  return out;
}

std::string shortest_real(double value) {
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

}  // namespace korvane2::textio
