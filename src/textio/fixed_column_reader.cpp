// Fixed-column read statement of the parameter file: skips the label columns, collects
// the value columns of one line and converts them as an integer, a double or a text.
#include "textio/fixed_column_reader.hpp"

#include <string>

#include "textio/field_conversion.hpp"
#include "textio/read_status.hpp"

namespace korvane2::textio {

namespace {

constexpr int kEndOfFileByte = 26;

// The characters a numeric field takes at most.
int field_width(FixedLayout layout) {
  const FieldFormat f = field_format(layout);
  return f.lastColumn - f.firstColumn + 1;
}

bool ends_line(int c) { return c == '\n' || c == '\r' || c == CharSource::kEnd; }

bool blank(int c) { return c == ' ' || c == '\t'; }

}  // namespace

int FixedColumnReader::begin_read(CharSource& source, FixedLayout layout) {
  source_ = &source;
  layout_ = layout;
  line_ = source.line_number();
  column_ = 0;
  field_.clear();
  pastField_.clear();
  pastFieldCut_ = false;
  transferred_ = false;
  return kReadOk;
}

// Consumes the next character of the line, counting its column.
int FixedColumnReader::take() {
  ++column_;
  return source_->get();
}

// True when the data stopped because the file could not be read (not its normal end).
bool FixedColumnReader::read_fault() const {
  return source_->peek() == CharSource::kEnd && source_->failed();
}

// Checks that the line exists and skips its label columns; the position is then at
// column 60, or at the CR or LF of a shorter line.
int FixedColumnReader::start_line(FixedLayout layout) {
  if (source_ == nullptr || transferred_ || layout != layout_) return kReadItemMismatch;
  transferred_ = true;
  line_ = source_->line_number();
  field_.clear();
  if (source_->peek() == CharSource::kEnd) {
    return end_of_data_status(*source_);
  }
  for (int column = 1; column < field_format(layout).firstColumn; ++column) {
    if (ends_line(source_->peek())) break;
    take();
  }
  return read_fault() ? end_of_data_status(*source_) : kReadOk;
}

// Takes up to `width` characters of the field and builds the compact text by the
// character rules of the numeric layouts.
int FixedColumnReader::collect_numeric(int width, bool isDouble, std::string& compact) {
  for (int i = 0; i < width; ++i) {
    const int c = source_->peek();
    if (ends_line(c)) return read_fault() ? end_of_data_status(*source_) : kReadOk;
    take();
    field_.push_back(static_cast<char>(c));
    switch (c) {
      case ' ':
      case '\t':
        break;
      case ',':
        return kReadOk;
      case kEndOfFileByte:
        return kReadEndOfFile;
      case '+':
      case '-':
        compact.push_back(static_cast<char>(c));
        if (isDouble && compact.size() == 1) compact.push_back('0');
        break;
      case '.':
        if (isDouble && compact.empty()) compact.push_back('0');
        compact.push_back('.');
        break;
      case '0':
        if (isDouble || !compact.empty()) compact.push_back('0');
        break;
      default:
        compact.push_back(static_cast<char>(c));
        break;
    }
  }
  return kReadOk;
}

int FixedColumnReader::read_integer(std::int32_t& value) {
  int status = start_line(FixedLayout::kInteger12);
  if (status != kReadOk) return status;
  std::string compact;
  status = collect_numeric(field_width(FixedLayout::kInteger12), false, compact);
  if (status != kReadOk) return status;
  return convert_integer(compact, value);
}

int FixedColumnReader::read_double(double& value) {
  int status = start_line(FixedLayout::kDouble11_5);
  if (status != kReadOk) return status;
  std::string compact;
  status = collect_numeric(field_width(FixedLayout::kDouble11_5), true, compact);
  if (status != kReadOk) return status;
  return convert_double(compact, field_format(FixedLayout::kDouble11_5).impliedDecimals, true, value);
}

int FixedColumnReader::read_text(Text12& value) {
  const int status = start_line(FixedLayout::kText12);
  if (status != kReadOk) return status;
  Text12 text;
  text.fill(' ');
  for (char& slot : text) {
    const int c = source_->peek();
    if (c == '\r') {
      // A CR ends the line's usable part where the line ends with it (CR LF, or the last
      // byte of the file); followed by more characters it is a character of the text, a
      // control character that no name may hold.
      take();
      const int next = source_->peek();
      if (next == '\n' || next == CharSource::kEnd) {
        if (read_fault()) return end_of_data_status(*source_);
        break;
      }
    } else if (ends_line(c)) {
      if (read_fault()) return end_of_data_status(*source_);
      break;
    } else {
      take();
    }
    slot = static_cast<char>(c);
    field_.push_back(slot);
  }
  value = text;
  return kReadOk;
}

// Consumes the columns up to the field's last one, then the blanks and tabs after it and
// at most kPastFieldKept characters from the first other character on; the rest of the
// line is left to skip_line.
void FixedColumnReader::collect_past_field() {
  const int last = field_format(layout_).lastColumn;
  while (!ends_line(source_->peek())) {
    const int c = source_->peek();
    if (column_ >= last) {
      if (pastField_.size() == kPastFieldKept) {
        pastFieldCut_ = true;
        return;
      }
      if (pastField_.empty() && blank(c)) {
        take();
        continue;
      }
      pastField_.push_back(static_cast<char>(c));
    }
    take();
  }
}

int FixedColumnReader::end_read() {
  if (source_ == nullptr) return kReadItemMismatch;
  // A statement without a transfer still needs its line.
  if (!transferred_ && source_->peek() == CharSource::kEnd) {
    return end_of_data_status(*source_);
  }
  if (transferred_) collect_past_field();
  if (!source_->skip_line() && source_->failed()) return end_of_data_status(*source_);
  return kReadOk;
}

}  // namespace korvane2::textio
