// Formatting helpers of the inspector's reports: printf into strings, shortest exact
// doubles, aligned report lines, escaped markup text.
#include "inspect/judge/text_format.hpp"

#include <cstdarg>
#include <cmath>
#include <cstdio>

#include "textio/quoted_text.hpp"

namespace korvane2::inspect {

namespace {

constexpr std::size_t kLabelWidth = 30;

}  // namespace

// The first vsnprintf with a null buffer only measures the length, and the second writes into a
// string of exactly that size. The size + 1 lets the terminator land in the string's own trailing
// null slot. va_copy is needed because the first call consumes the arguments. A negative length
// gives an empty string.
std::string format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, fmt, args);
  va_end(args);
  std::string out(n > 0 ? static_cast<std::size_t>(n) : 0u, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, again);
  va_end(again);
  return out;
}

std::string short_real(double v) { return real_or_overflow("%.10g", v); }

std::string exact_real(double v) { return textio::shortest_real(v); }

std::string real_or_overflow(const char* fmt, double v) {
  if (std::isfinite(v)) return format(fmt, v);
  // Formatting 0.0 yields the field's width, and "overflow" is right-aligned in it. For "% 17.9e"
  // that is 9 spaces then the word. A width shorter than the word leaves it unpadded.
  const std::string width = format(fmt, 0.0);
  const std::string word = "overflow";
  return std::string(width.size() > word.size() ? width.size() - word.size() : 0, ' ') + word;
}

std::string triple(const std::array<double, 3>& v) {
  return real_or_overflow("% 17.9e", v[0]) + " " + real_or_overflow("% 17.9e", v[1]) + " " +
         real_or_overflow("% 17.9e", v[2]);
}

std::string report_line(const std::string& label, const std::string& value) {
  std::string line = "  " + label;
  // Labels shorter than the 30-column value position, counting the two leading spaces, are padded
  // to it. Longer ones get a single separating space instead.
  if (line.size() < kLabelWidth) line.resize(kLabelWidth, ' ');
  else line += ' ';
  return line + value + "\n";
}

std::string section(const std::string& title) { return title + "\n"; }

std::string markup_escaped(const std::string& text) {
  std::string out;
  for (char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Bytes below 32 are dropped, while bytes of 128 and above, negative as plain char, pass
        // through unchanged.
        if (static_cast<unsigned char>(ch) >= 32) out += ch;
    }
  }
  return out;
}

}  // namespace korvane2::inspect
