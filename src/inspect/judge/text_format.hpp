// Small text helpers of the inspector's reports: printf-style formatting into a string,
// numbers in fixed widths, the aligned "label  value" lines of a report, and text for
// markup.
#pragma once

#include <array>
#include <string>

namespace korvane2::inspect {

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// A double with 10 significant digits ("%.10g"; "overflow" when it is not finite), or in
// the shortest form that reads back as the same double, for values that must be shown
// exactly as read.
std::string short_real(double v);
std::string exact_real(double v);

// A double by the printf format `fmt` (one conversion of it, with a field width); a
// value that is not finite, a sum or product of the file's values that overflowed, is
// the word "overflow" in the same width.
std::string real_or_overflow(const char* fmt, double v);

// Three components in aligned columns.
std::string triple(const std::array<double, 3>& v);

// "  label" padded to the value column, then the value and a newline.
std::string report_line(const std::string& label, const std::string& value);

// A section title line.
std::string section(const std::string& title);

// Text for SVG or HTML: & < > " written as entities, control characters left out.
std::string markup_escaped(const std::string& text);

}  // namespace korvane2::inspect
