// Reading result files back for the end-to-end tests, through the system's own
// free-format reader over bytes held in memory.
#include "support/initial_data.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "textio/char_source.hpp"
#include "textio/free_format_reader.hpp"

namespace korvane2::testing {

namespace {

// One read statement over a source; remembers the first failing item by its number.
class Statement {
 public:
  // begin_read runs at construction. If it fails, every later read is skipped and end reports the
  // failure at "start".
  Statement(textio::CharSource& src, const std::string& what) : what_(what) {
    status_ = reader_.begin_read(src);
    if (status_ != 0) failedAt_ = "start";
  }
  void read(std::int32_t& v) {
    step([&] { return reader_.read_integer(v); });
  }
  void read(double& v) {
    step([&] { return reader_.read_double(v); });
  }
  // True when every step succeeded; otherwise `failure` names the record and the item.
  bool end(std::string& failure) {
    // end_read is called only when every item was read, so a failed statement is never ended.
    if (status_ == 0) {
      status_ = reader_.end_read();
      if (status_ != 0) failedAt_ = "end";
    }
    if (status_ == 0) return true;
    // For body 2 failing at its third item, this gives "body 2: item 3 failed with read status "
    // followed by the reader's code.
    failure = what_ + ": " + failedAt_ + " failed with read status " + std::to_string(status_);
    return false;
  }

 private:
  template <typename F>
  void step(F read) {
    // The item count rises even after a failure, but the status is sticky. Once an item fails, no
    // more reads are made, so failedAt_ keeps the number of the first failing item.
    ++item_;
    if (status_ != 0) return;
    status_ = read();
    if (status_ != 0) failedAt_ = "item " + std::to_string(item_);
  }

  textio::FreeFormatReader reader_;
  std::string what_;
  int status_ = 0;
  int item_ = 0;
  std::string failedAt_;
};

// Reads a record of the initial-data file item by item with the kinds of its layout.
template <std::size_t N>
bool read_record(textio::CharSource& src, const std::string& what, const std::array<RecordItem, N>& layout,
                 std::array<double, N>& values, std::string& failure) {
  Statement s(src, what);
  for (std::size_t i = 0; i < N; ++i) {
    // Integer items are read as 32-bit integers and stored as doubles, which hold every such value
    // exactly.
    if (layout[i].kind == ItemKind::kInteger) {
      std::int32_t v = 0;
      s.read(v);
      values[i] = v;
    } else {
      s.read(values[i]);
    }
  }
  return s.end(failure);
}

}  // namespace

WrittenInitialData read_written_initial_data(const std::string& bytes) {
  WrittenInitialData r;
  textio::MemorySource src(bytes);

  if (!read_record(src, "header", initial_data::kHeader, r.header.item, r.failure)) return r;
  // NB sets how many body records are read. A negative count, or one over a million, from a
  // damaged header stops here instead of driving the loop.
  if (r.header.NB() < 0 || r.header.NB() > 1000000) {
    r.failure = "header: NB = " + std::to_string(r.header.NB());
    return r;
  }
  for (int j = 1; j <= r.header.NB(); ++j) {
    WrittenBody b;
    if (!read_record(src, "body " + std::to_string(j), initial_data::kBody, b.item, r.failure)) return r;
    r.bodies.push_back(b);
  }
  if (!read_record(src, "trailer", initial_data::kTrailer, r.trailer.item, r.failure)) return r;

  // complete is set only once the trailer has been read. bytesAfterTrailer then tells whether any
  // character at all is left in the source.
  r.complete = true;
  r.bytesAfterTrailer = src.peek() != textio::CharSource::kEnd;
  return r;
}

std::vector<SummaryRecord> read_ring_summary(const std::string& bytes, bool* complete) {
  std::vector<SummaryRecord> out;
  textio::MemorySource src(bytes);
  if (complete) *complete = true;
  // Records are read until the source is used up. Empty bytes give no records and leave complete
  // true.
  while (src.peek() != textio::CharSource::kEnd) {
    SummaryRecord rec;
    std::string failure;
    Statement s(src, "summary record " + std::to_string(out.size() + 1));
    // Each field of the ring record is read through its member pointer, in the order
    // for_each_field visits the fields. Returning true continues the walk.
    ring_record::for_each_field([&](int, auto member) {
      s.read(rec.*member);
      return true;
    });
    // A record that fails part way is dropped and reading stops, so the result holds only the
    // whole records before it.
    if (!s.end(failure)) {
      if (complete) *complete = false;
      break;
    }
    out.push_back(rec);
  }
  return out;
}

std::vector<std::string> split_lines(const std::string& bytes, bool* allCrLf) {
  std::vector<std::string> lines;
  bool crlf = true;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t lf = bytes.find('\n', start);
    if (lf == std::string::npos) {
      lines.push_back(bytes.substr(start));
      crlf = false;
      break;
    }
    // A line ends in CR LF only when a CR directly precedes the LF. For "a\r\nb\n" the lines are
    // "a" and "b" and allCrLf is false; empty input gives no lines and true.
    if (lf == start || bytes[lf - 1] != '\r') {
      crlf = false;
      lines.push_back(bytes.substr(start, lf - start));
    } else {
      lines.push_back(bytes.substr(start, lf - 1 - start));
    }
    start = lf + 1;
  }
  if (allCrLf) *allCrLf = crlf;
  return lines;
}

double number_in(const std::string& field) {
  const char* begin = field.c_str();
  char* end = nullptr;
  errno = 0;
  // strtod skips leading blanks. The number must consume at least one character and leave errno at
  // 0, so a value out of range that sets ERANGE fails.
  double v = std::strtod(begin, &end);
  bool ok = end != begin && errno == 0;
  // Only spaces may follow the number: "  1.5  " gives 1.5, while "1.5x" or "1.5\t" fails the test
  // and gives NaN.
  for (const char* p = end; ok && *p; ++p) ok = *p == ' ';
  if (!ok) {
    ADD_FAILURE() << "not a number: [" << field << "]";
    return std::numeric_limits<double>::quiet_NaN();
  }
  return v;
}

}  // namespace korvane2::testing
