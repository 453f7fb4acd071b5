// Heuristics on the raw characters of a parameter-file line, with columns counted from 1
// as the fixed-column reader counts them (a tab is one column).
#include "inspect/dry_run/hand_edit_warnings.hpp"

#include <cctype>

#include "inspect/judge/text_format.hpp"
#include "textio/field_conversion.hpp"
#include "textio/quoted_text.hpp"
#include "textio/read_status.hpp"

namespace korvane2::inspect {

namespace {


bool blank(char c) { return c == ' ' || c == '\t'; }

// The line as the reader sees it: up to the first CR.
std::string_view usable(std::string_view line) {
  // Everything from the first CR on is dropped, wherever that CR stands.
  const std::size_t cr = line.find('\r');
  return cr == std::string_view::npos ? line : line.substr(0, cr);
}

// Columns outside 1..size read as blank, so the scans below may step past either end of the line.
char at(std::string_view line, int column) {
  return column >= 1 && static_cast<std::size_t>(column) <= line.size() ? line[static_cast<std::size_t>(column - 1)]
                                                                        : ' ';
}

// The run of non-blank characters through `column`: its first and last column.
std::pair<int, int> token_through(std::string_view line, int column) {
  // Grows both ways from column while the neighbour is non-blank, stopping at column 1 and at the
  // line's end; both callers pass a non-blank column.
  int first = column, last = column;
  while (first > 1 && !blank(at(line, first - 1))) --first;
  while (static_cast<std::size_t>(last) < line.size() && !blank(at(line, last + 1))) ++last;
  return {first, last};
}

std::string columns_text(std::string_view line, int first, int last) {
  // Clamps the range to the line: with a 5-character line, columns 4-10 give columns 4-5.
  if (first < 1) first = 1;
  if (static_cast<std::size_t>(last) > line.size()) last = static_cast<int>(line.size());
  if (last < first) return {};
  return std::string(line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
}

std::string range(int first, int last) { return first == last ? format("column %d", first) : format("columns %d-%d", first, last); }

bool looks_like_number(std::string_view text) {
  // At least one digit, only the characters allowed below, and a successful convert_double: "-" or
  // "E" alone fail for want of a digit.
  bool digit = false;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c))) digit = true;
    else if (!(c == '.' || c == '+' || c == '-' || c == 'E' || c == 'e' || c == 'D' || c == 'd')) return false;
  }
  double v = 0.0;
  return digit && textio::convert_double(text, 0, false, v) == textio::kReadOk;
}

}  // namespace

std::vector<HandEditWarning> hand_edit_warnings(std::string_view rawLine, textio::FixedLayout layout) {
  // The checks run in a fixed order, and their warnings come out in that order; kText12 alone
  // skips the comma and blank-field checks.
  std::vector<HandEditWarning> w;
  const std::string_view line = usable(rawLine);
  const textio::FieldFormat columns = textio::field_format(layout);
  const int first = columns.firstColumn, last = columns.lastColumn;
  const bool numeric = layout != textio::FixedLayout::kText12;
  const std::string range_of_field = range(first, last);

  // Fires only when at least one character follows the CR; a line that merely ends in a CR gets no
  // warning.
  if (line.size() + 1 < rawLine.size())
    w.push_back({static_cast<int>(line.size()) + 1, static_cast<int>(line.size()) + 1,
                 format("a carriage return in column %zu ends the line for the program: ", line.size() + 1) +
                     "nothing after it is read"});

  // Tabs past the field's last column are not warned about, since they do not move the field.
  for (int c = 1; c <= last && static_cast<std::size_t>(c) <= line.size(); ++c)
    if (line[static_cast<std::size_t>(c - 1)] == '\t')
      w.push_back({c, c, format("a tab in column %d counts as one column, so the field (%s) is not where it looks "
                                "in an editor",
                                c, range_of_field.c_str())});

  // The field's own characters, up to a comma for the numeric layouts.
  std::string field = columns_text(line, first, last);
  int comma = 0;
  if (numeric) {
    const std::size_t at_comma = field.find(',');
    if (at_comma != std::string::npos) {
      // The comma's column: a field that starts at column 11 with the comma at index 3 puts it in
      // column 14.
      comma = first + static_cast<int>(at_comma);
      const std::string rest = field.substr(at_comma + 1);
      w.push_back({comma, last, format("a comma in column %d ends the field: ", comma) +
                                    (rest.find_first_not_of(" \t") == std::string::npos
                                         ? std::string("the columns after it are not read")
                                         : textio::in_quotes(rest) + " after it is not read")});
      field = field.substr(0, at_comma);
    }
  }

  // at gives a blank for column 0, so a field at column 1 never warns here; when the token reaches
  // the field's first column, it runs into the field.
  if (!blank(at(line, first - 1)) && line.size() >= static_cast<std::size_t>(first - 1)) {
    auto [a, b] = token_through(line, first - 1);
    w.push_back({a, b, format("column %d, just before the field (%s), is not blank: ", first - 1,
                              range_of_field.c_str()) +
                           textio::in_quotes(columns_text(line, a, b)) + " (" + range(a, b) +
                           (b >= first ? ") begins before the field, and its first characters are not read"
                                       : ") touches the field")});
  }
  if (numeric) {
    std::string compact;
    for (char c : field)
      if (!blank(c)) compact += c;
    // A comma of 0 means none was found; a blank field cut at a comma is already reported by the
    // comma warning.
    if (compact.empty() && comma == 0) {
      // A blank field reads as 0: a number just before it was probably meant for it (one
      // after it is a warning of the run's own).
      int c = first - 1;
      while (c >= 1 && blank(at(line, c))) --c;
      // c is the last non-blank column before the field, or 0 when only blanks precede it.
      if (c >= 1) {
        const auto [a, b] = token_through(line, c);
        const std::string token = columns_text(line, a, b);
        // Warned only for a number: with "  12.5" before a blank field at columns 11-20, the token
        // 12.5 in columns 3-6 is named.
        if (looks_like_number(token))
          w.push_back({a, b, format("the field (%s) is blank and reads as 0, but the number \"%s\" stands before it, "
                                    "in ",
                                    range_of_field.c_str(), token.c_str()) +
                                 range(a, b)});
      }
    }
  }
  return w;
}

}  // namespace korvane2::inspect
