// Fixed-column read statement for the layouts "(59X,I12)", "(59X,D11.5)" and
// "(59X,A12)": 59 skipped columns and one field, one line per statement.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "textio/char_source.hpp"
#include "textio/text12.hpp"

namespace korvane2::textio {

enum class FixedLayout { kInteger12, kDouble11_5, kText12 };

// Where a layout's field stands in its line, columns counted from 1 (a tab is one
// column), and the digits after the point that a number without one is read with.
struct FieldFormat {
  int firstColumn;
  int lastColumn;
  int impliedDecimals;
};

constexpr FieldFormat field_format(FixedLayout layout) {
  switch (layout) {
    case FixedLayout::kInteger12: return {60, 71, 0};
    case FixedLayout::kDouble11_5: return {60, 70, 5};
    case FixedLayout::kText12: return {60, 71, 0};
  }
  return {60, 71, 0};
}

class FixedColumnReader {
 public:
  // Starts a statement on the source with the given layout.
  int begin_read(CharSource& source, FixedLayout layout);
  // Reads the line's field; on failure the destination keeps its previous value. A CR
  // ends the field where the line ends with it; read_text takes a CR that more
  // characters of the line follow as a character of the text.
  int read_integer(std::int32_t& value);
  int read_double(double& value);
  int read_text(Text12& value);
  // Skips the rest of the line including its LF.
  int end_read();

  // For diagnostics: the line number of the statement, the characters taken from the
  // field columns as they stood in the line (before blanks were dropped), and the first
  // and last column of the field.
  long line_number() const { return line_; }
  const std::string& field_text() const { return field_; }
  // What end_read skipped after the field's last column up to the line's end (its LF, or
  // a CR that ends it): from its first character other than a blank or a tab, at most
  // kPastFieldKept characters, with past_field_cut() telling whether more followed. Empty
  // when only blanks and tabs stood there.
  static constexpr std::size_t kPastFieldKept = 40;
  const std::string& past_field() const { return pastField_; }
  bool past_field_cut() const { return pastFieldCut_; }
  int first_column() const { return field_format(layout_).firstColumn; }
  int last_column() const { return field_format(layout_).lastColumn; }

 private:
  int start_line(FixedLayout layout);
  int collect_numeric(int width, bool isDouble, std::string& compact);
  bool read_fault() const;
  int take();
  void collect_past_field();

  CharSource* source_ = nullptr;
  FixedLayout layout_ = FixedLayout::kInteger12;
  bool transferred_ = false;  // the statement's field has been read
  long line_ = 0;
  int column_ = 0;  // characters of the line consumed so far
  std::string field_;
  std::string pastField_;
  bool pastFieldCut_ = false;
};

}  // namespace korvane2::textio
