// The parameter-file warnings. A real's field is judged by the characters its read kept
// (up to a comma, which ends it), a line's tail by what stood after the field's last
// column up to the LF or a CR that ends the line.
#include "parameters/parameter_warnings.hpp"

#include <type_traits>

#include "state/parameter_lines.hpp"
#include "textio/quoted_text.hpp"
#include "textio/text12.hpp"
#include "textio/units.hpp"

namespace korvane2 {

namespace {

constexpr int kNameLine = 17;

// Only space and tab count as blanks. Other characters, a CR among them, are kept.
bool blank(char c) { return c == ' ' || c == '\t'; }

bool digit(char c) { return c >= '0' && c <= '9'; }

// The mantissa of a real's text with ".0" put before its exponent: "2D30" becomes
// "2.0D30", "1-3" becomes "1.0-3".
std::string with_point(const std::string& text) {
  // A sign at index 0 belongs to the mantissa; a later sign starts the exponent. For example,
  // "-1-3" ends the mantissa at index 2 and gives "-1.0-3". Text with no exponent gets ".0" at its
  // end.
  std::size_t end = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || ((c == '+' || c == '-') && i > 0)) {
      end = i;
      break;
    }
  }
  return text.substr(0, end) + ".0" + text.substr(end);
}

std::string implied_decimals_warning(const ParameterLineReading& reading, const std::string& value) {
  const std::string& field = reading.fieldText;
  std::string kept;
  // When there is no comma, find returns npos and the whole field is kept. Blanks inside the field
  // are dropped, so "1 2" is judged as "12".
  for (char c : field.substr(0, field.find(',')))
    if (!blank(c)) kept += c;
  bool hasDigit = false;
  for (char c : kept) {
    // A point anywhere, even after the exponent letter, means there is no warning.
    if (c == '.') return {};
    hasDigit = hasDigit || digit(c);
  }
  // A field with no digit, such as an empty one, draws no warning.
  if (!hasDigit) return {};
  return textio::in_quotes(kept) + " has no decimal point, so it is read with five implied decimals as " + value +
         "; write " + textio::in_quotes(with_point(kept)) + " if that is what is meant";
}

std::string past_field_warning(const ParameterLineReading& reading, int line, const std::string& value) {
  std::string tail = reading.pastField;
  while (!tail.empty() && blank(tail.back())) tail.pop_back();
  if (tail.empty()) return {};
  const std::string cut = textio::in_quotes(tail) + (reading.pastFieldCut ? " and more" : "");
  const std::string read = "only columns " + std::to_string(reading.firstColumn) + "-" +
                           std::to_string(reading.lastColumn) + " are read";
  if (line == kNameLine)
    return cut + " after column " + std::to_string(reading.lastColumn) + " is cut off the name: " + read +
           ", so the initial-data file is named " + value;
  return cut + " after column " + std::to_string(reading.lastColumn) + " is not read: " + read +
         ", and the value is " + value;
}

}  // namespace

// The value of a line as the parameters hold it.
std::string value_read(const Parameters& par, int line) {
  // Integers are shown in decimal, reals in their shortest form, and text in quotes without
  // trimming.
  return visit_parameter(par, parameter_line(line), [](const auto& value) -> std::string {
    using Value = std::remove_cvref_t<decltype(value)>;
    if constexpr (std::is_same_v<Value, std::int32_t>) return std::to_string(value);
    else if constexpr (std::is_same_v<Value, double>) return textio::shortest_real(value);
    else return textio::in_quotes(textio::view(value));
  });
}

std::string parameter_place(int line) {
  return "Korvane2.dat line " + std::to_string(line) + " (" + parameter_name(line) + ")";
}

std::vector<std::string> parameter_line_warnings(int line, const ParameterLineReading& reading, const Parameters& par) {
  std::vector<std::string> warnings;
  const std::string value = value_read(par, line);
  // Only lines with the kDouble11_5 layout are checked for implied decimals. That warning comes
  // before the tail warning.
  if (parameter_line(line).layout == textio::FixedLayout::kDouble11_5) {
    std::string w = implied_decimals_warning(reading, value);
    if (!w.empty()) warnings.push_back(std::move(w));
  }
  std::string w = past_field_warning(reading, line, value);
  if (!w.empty()) warnings.push_back(std::move(w));
  return warnings;
}

std::vector<std::string> argument_warnings(const Text12& fnIni, const std::vector<std::string>& arguments) {
  const std::string name = textio::trim_name(textio::view(fnIni));
  const std::size_t used = name.empty() ? 1 : 0;
  // No warning is given when every argument is used, for example with a blank name and a single
  // argument, or with no arguments at all.
  if (arguments.size() <= used) return {};
  std::string unused;
  for (std::size_t a = used; a < arguments.size(); ++a) {
    if (!unused.empty()) unused += ' ';
    unused += textio::in_quotes(arguments[a]);
  }
  const bool one = arguments.size() - used == 1;
  const std::string what = std::string(one ? "the command-line argument " : "the command-line arguments ") + unused +
                           (one ? " is" : " are") + " not used: ";
  if (name.empty())
    return {what + "line 17 of Korvane2.dat is blank, so only the first argument, " + textio::in_quotes(arguments[0]) +
            ", names the initial-data file"};
  return {what + "line 17 of Korvane2.dat names the initial-data file " + textio::in_quotes(name) +
          "; blank line 17 to name it by an argument"};
}

void warn_about_parameter_file(runtime::Warnings& warnings, const std::vector<ParameterLineReading>& lines,
                               const Parameters& par, const std::vector<std::string>& arguments) {
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // Line numbers come from each reading's index, counting from 1.
    const int line = static_cast<int>(k) + 1;
    for (const std::string& w : parameter_line_warnings(line, lines[k], par)) warnings.warn(parameter_place(line) + ": " + w);
    if (line == kNameLine)
      for (const std::string& w : argument_warnings(par.fnIni, arguments)) warnings.warn(w);
  }
}

}  // namespace korvane2
