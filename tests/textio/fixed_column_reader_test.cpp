// Tests of the fixed-column read statement: label columns, field collection and the
// three layouts, short lines, CR, end of file and the position after each statement.
#include "textio/fixed_column_reader.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cfloat>
#include <cstdint>
#include <ostream>
#include <string>

#include "support/case_name.hpp"
#include "textio/char_source.hpp"
#include "textio/read_status.hpp"

namespace korvane2::textio {
namespace {

// Exercises FixedColumnReader, which reads one value per line from a fixed field that starts at
// column 60, after a 59-column label. Each statement is begin_read with a layout, one matching
// read_integer, read_double or read_text, and then end_read; the Steps helpers run these in that
// order and record each status. Table cases feed a field text through a MemorySource, with a
// marker line after it. Each case then checks the value, each step's status, that a failed read
// leaves the sentinel untouched, and that the next statement starts on the following line. Further
// tests cover line endings, end of file, over-long lines, the text past the field, floating-point
// traps and a failing source.
constexpr std::int32_t kIntSentinel = 777;
// The sentinels are values no table case produces, so a read that fails but still writes its
// target shows up as a changed value.
constexpr double kDoubleSentinel = -12345.25;

// 59 label columns holding digits, commas, signs, a tab and a byte 26 to show that none
// of them is interpreted.
std::string label() {
  std::string s = "Number of rings, 1,2,3\t-+.5E5 (label) \x1a 0#1 ";
  // Resizing pads with dots, or cuts, to exactly 59 characters, so whatever line() appends starts
  // at column 60.
  s.resize(59, '.');
  return s;
}

// Builds one input line: the 59-column label, the field text from column 60, then the line ending,
// which is LF unless a test passes CR LF or something else.
std::string line(const std::string& field, const char* end = "\n") { return label() + field + end; }

// The status of each step of one statement; a field keeps its initial value when its step was not
// run.
struct Steps {
  int begin = 99;
  int transfer = 99;
  int end = 99;
};

Steps read_int(FixedColumnReader& r, CharSource& src, std::int32_t& v) {
  Steps s;
  s.begin = r.begin_read(src, FixedLayout::kInteger12);
  s.transfer = r.read_integer(v);
  // end_read runs only after a successful transfer, so after a failure end keeps its initial value
  // and the reader stays on the failed line.
  if (s.transfer == kReadOk) s.end = r.end_read();
  return s;
}

Steps read_dbl(FixedColumnReader& r, CharSource& src, double& v) {
  Steps s;
  s.begin = r.begin_read(src, FixedLayout::kDouble11_5);
  s.transfer = r.read_double(v);
  if (s.transfer == kReadOk) s.end = r.end_read();
  return s;
}

// Same sequence as read_int and read_dbl, with the text layout, whose 12 columns end at column 71.
Steps read_txt(FixedColumnReader& r, CharSource& src, Text12& v) {
  Steps s;
  s.begin = r.begin_read(src, FixedLayout::kText12);
  s.transfer = r.read_text(v);
  if (s.transfer == kReadOk) s.end = r.end_read();
  return s;
}

// Text12 is iterated as a sequence of characters, so the string holds all 12 characters, including
// padding blanks and embedded CR or byte 26.
std::string as_string(const Text12& t) { return std::string(t.begin(), t.end()); }

// The line after the statement is read as an integer 4242, which shows that the
// statement ended exactly at the end of its own line.
void expect_next_line_is_marker(FixedColumnReader& r, CharSource& src) {
  std::int32_t v = 0;
  Steps s = read_int(r, src, v);
  EXPECT_EQ(s.transfer, kReadOk);
  EXPECT_EQ(v, 4242);
  EXPECT_EQ(s.end, kReadOk);
}
// Eight blanks and "4242" fill the 12 integer columns, 60 to 71.
const std::string kMarker = line("        4242");

// ---------------------------------------------------------------------------------------
// Integer layout

struct IntFieldCase {
  // An empty string here gives a line that ends right after the label.
  const char* field;  // the text from column 60 on, up to the LF
  int status;
  std::int32_t value;
};

class IntegerField : public ::testing::TestWithParam<IntFieldCase> {};

TEST_P(IntegerField, Reads) {
  const IntFieldCase& c = GetParam();
  MemorySource src(line(c.field) + kMarker);
  FixedColumnReader r;
  std::int32_t v = kIntSentinel;
  Steps s = read_int(r, src, v);
  EXPECT_EQ(s.begin, kReadOk);
  // ASSERT stops the case on a wrong status, so the value checks below only run when the status
  // matched.
  ASSERT_EQ(s.transfer, c.status) << '"' << c.field << '"';
  if (c.status == kReadOk) {
    EXPECT_EQ(v, c.value) << '"' << c.field << '"';
    EXPECT_EQ(s.end, kReadOk);
    // Only a successful statement runs end_read, so only then is the reader expected to stand at
    // the marker line.
    expect_next_line_is_marker(r, src);
  } else {
    EXPECT_EQ(v, kIntSentinel) << "failed read changed the value: \"" << c.field << '"';
  }
}

// Blanks, tabs and padding carry no meaning, and a comma ends the field. An empty field or a lone
// sign reads as 0, and only columns 60 to 71 are looked at, so "000000000012345" gives the 12 of
// its first twelve columns. In radix forms, "16#FFFFFFFF" gives -1, as the 32-bit pattern read as
// a signed value. "99999999999" overflows even though it fits the field. Byte 26 anywhere in an
// integer field is end of file.
INSTANTIATE_TEST_SUITE_P(
    Table, IntegerField,
    ::testing::Values(
        IntFieldCase{"         042", kReadOk, 42}, IntFieldCase{"  -42", kReadOk, -42},
        IntFieldCase{"4 2", kReadOk, 42}, IntFieldCase{"12,5", kReadOk, 12},
        IntFieldCase{"12,ABC", kReadOk, 12}, IntFieldCase{",99", kReadOk, 0},
        IntFieldCase{"1.0", kReadInvalidInteger, 0},
        IntFieldCase{"99999999999", kReadIntegerOverflow, 0},
        IntFieldCase{"999999999999", kReadIntegerOverflow, 0},
        IntFieldCase{" 2147483647", kReadOk, INT32_MAX},
        IntFieldCase{"-2147483648", kReadOk, INT32_MIN},
        IntFieldCase{"- 2147483648", kReadOk, INT32_MIN},  // blanks carry no meaning
        IntFieldCase{" 2147483648", kReadIntegerOverflow, 0},
        IntFieldCase{"", kReadOk, 0}, IntFieldCase{"            ", kReadOk, 0},
        IntFieldCase{"\t\t 7\t", kReadOk, 7}, IntFieldCase{"000000000000", kReadOk, 0},
        IntFieldCase{"  +", kReadOk, 0}, IntFieldCase{"   -", kReadOk, 0},
        IntFieldCase{"  + 7", kReadOk, 7}, IntFieldCase{"- 0 4 2", kReadOk, -42},
        IntFieldCase{"00000000007", kReadOk, 7},
        // characters after column 71 are never read
        IntFieldCase{"          12XYZ.,", kReadOk, 12},
        IntFieldCase{"000000000012345", kReadOk, 12},
        // radix forms
        IntFieldCase{"       16#1F", kReadOk, 31}, IntFieldCase{"#1F", kReadOk, 31},
        IntFieldCase{"16#FFFFFFFF", kReadOk, -1}, IntFieldCase{" 2 # 1 0 1", kReadOk, 5},
        IntFieldCase{"0#5", kReadOk, 5},  // the leading zero is dropped: "#5" in radix 16
        IntFieldCase{"8#9", kReadInvalidRadix, 0}, IntFieldCase{"37#1", kReadInvalidRadix, 0},
        IntFieldCase{"16#1#2", kReadInvalidRadix, 0},
        IntFieldCase{"ABC", kReadInvalidInteger, 0}, IntFieldCase{"1E5", kReadInvalidInteger, 0},
        IntFieldCase{"\x1a", kReadEndOfFile, 0}, IntFieldCase{"  12\x1a", kReadEndOfFile, 0}));

// ---------------------------------------------------------------------------------------
// Double layout

struct DoubleFieldCase {
  // Holds the text from column 60 to the line end, as in the integer table.
  const char* field;
  int status;
  double value;
};

class DoubleField : public ::testing::TestWithParam<DoubleFieldCase> {};

TEST_P(DoubleField, Reads) {
  const DoubleFieldCase& c = GetParam();
  MemorySource src(line(c.field) + kMarker);
  FixedColumnReader r;
  double v = kDoubleSentinel;
  Steps s = read_dbl(r, src, v);
  EXPECT_EQ(s.begin, kReadOk);
  ASSERT_EQ(s.transfer, c.status) << '"' << c.field << '"';
  if (c.status == kReadOk) {
    // Bit patterns are compared, so the check is exact and tells -0.0 from +0.0, which the lone
    // "-" and "-E5" cases need.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(v), std::bit_cast<std::uint64_t>(c.value))
        << '"' << c.field << "\" gave " << v;
    EXPECT_EQ(s.end, kReadOk);
    expect_next_line_is_marker(r, src);
  } else {
    EXPECT_EQ(v, kDoubleSentinel) << "failed read changed the value: \"" << c.field << '"';
  }
}

// The double field is 11 columns, 60 to 70, with five implied decimals when no point is written.
// So "123456" is 1.23456, "12345" is 0.12345, and "2E3" is 2 times 10 to the -5 times 10 to the 3,
// or 0.02. A sign after the mantissa starts the exponent, so "1.5-3" is 0.0015. "87455329E-6" is
// 874.55329 times 10 to the -6. A comma ends the field, so "1,5" is only the "1" and gives
// 0.00001. "1D-400" underflows to zero with status ok, while "1D400" overflows.
INSTANTIATE_TEST_SUITE_P(
    Table, DoubleField,
    ::testing::Values(
        DoubleFieldCase{"    1.23456", kReadOk, 1.23456},
        DoubleFieldCase{"    123456", kReadOk, 1.23456},
        DoubleFieldCase{"6.67259D-11", kReadOk, 6.67259e-11},
        DoubleFieldCase{"  1.5 E 3", kReadOk, 1500.0},
        DoubleFieldCase{"12345", kReadOk, 0.12345}, DoubleFieldCase{"1", kReadOk, 0.00001},
        DoubleFieldCase{"2E3", kReadOk, 0.02}, DoubleFieldCase{"1.0", kReadOk, 1.0},
        DoubleFieldCase{"-5", kReadOk, -0.00005}, DoubleFieldCase{"1,5", kReadOk, 0.00001},
        DoubleFieldCase{"1.5,E3", kReadOk, 1.5}, DoubleFieldCase{"1.5-3", kReadOk, 0.0015},
        DoubleFieldCase{"87455329E-6", kReadOk, 0.00087455329},
        DoubleFieldCase{"  -.5", kReadOk, -0.5}, DoubleFieldCase{".5", kReadOk, 0.5},
        DoubleFieldCase{" + 1 . 5", kReadOk, 1.5}, DoubleFieldCase{"5.", kReadOk, 5.0},
        DoubleFieldCase{"+", kReadOk, 0.0}, DoubleFieldCase{"   .", kReadOk, 0.0},
        DoubleFieldCase{"-", kReadOk, -0.0}, DoubleFieldCase{"", kReadOk, 0.0},
        DoubleFieldCase{"           ", kReadOk, 0.0},
        DoubleFieldCase{"00000000001", kReadOk, 0.00001},
        DoubleFieldCase{"1.0E-4", kReadOk, 1.0e-4}, DoubleFieldCase{"1.0-E4", kReadInvalidReal, 0},
        // column 71 and later are never read
        DoubleFieldCase{"    1.234567890", kReadOk, 1.23456},
        DoubleFieldCase{"    1.23456X", kReadOk, 1.23456},
        DoubleFieldCase{"1D400", kReadRealOverflow, 0}, DoubleFieldCase{"1D-400", kReadOk, 0.0},
        DoubleFieldCase{"1.2.3", kReadInvalidReal, 0}, DoubleFieldCase{"1.5E", kReadInvalidReal, 0},
        DoubleFieldCase{"1.5E+", kReadInvalidReal, 0}, DoubleFieldCase{"ABC", kReadInvalidReal, 0},
        DoubleFieldCase{"1.5X", kReadInvalidReal, 0},
        // the inserted "0" makes "+0-1": zero with the exponent -1
        DoubleFieldCase{"+-1", kReadOk, 0.0}, DoubleFieldCase{"+-", kReadInvalidReal, 0},
        // likewise ".E5" becomes "0.E5" and "-E5" becomes "-0E5"
        DoubleFieldCase{" .E5", kReadOk, 0.0}, DoubleFieldCase{"-E5", kReadOk, -0.0},
        DoubleFieldCase{"E5", kReadInvalidReal, 0},
        DoubleFieldCase{"1.5\x1a", kReadEndOfFile, 0}));

// ---------------------------------------------------------------------------------------
// Text layout

TEST(TextField, CopiesTwelveCharactersUnchanged) {
  // The field holds 16 characters, but only the 12 of columns 60 to 71 are copied: the tab is one
  // of them, and "9999" lies past the field.
  MemorySource src(line("Run-1.Out\tab9999") + kMarker);
  FixedColumnReader r;
  Text12 t{};
  Steps s = read_txt(r, src, t);
  EXPECT_EQ(s.transfer, kReadOk);
  EXPECT_EQ(as_string(t), "Run-1.Out\tab");
  // field_text returns the characters collected from the field, without padding.
  EXPECT_EQ(r.field_text(), "Run-1.Out\tab");
  EXPECT_EQ(s.end, kReadOk);
  expect_next_line_is_marker(r, src);
}

TEST(TextField, LineEndingAfterColumn65IsPaddedWithBlanks) {
  MemorySource src(line("init.d") + kMarker);
  FixedColumnReader r;
  Text12 t{};
  Steps s = read_txt(r, src, t);
  EXPECT_EQ(s.transfer, kReadOk);
  // Columns 66 to 71 lie past the line end and are filled with blanks, while field_text holds only
  // the six characters that were read.
  EXPECT_EQ(as_string(t), "init.d      ");
  EXPECT_EQ(r.field_text(), "init.d");
  expect_next_line_is_marker(r, src);
}

TEST(TextField, KeepsBlanksCommasAndByte26) {
  MemorySource src(line(" a, b\x1a  c   ") + kMarker);
  FixedColumnReader r;
  Text12 t{};
  EXPECT_EQ(read_txt(r, src, t).transfer, kReadOk);
  // Unlike the number layouts, where byte 26 is end of file, the text layout copies it like any
  // other character, along with the comma and blanks.
  EXPECT_EQ(as_string(t), std::string(" a, b\x1a  c   "));
  expect_next_line_is_marker(r, src);
}

// A CR that ends the line (before its LF, or as the file's last byte) ends the text; one
// that more characters of the line follow is a character of the text, for the name
// check to refuse.
struct TextCrCase {
  const char* name;
  std::string lineFromColumn60;  // up to and including the line end
  std::string text;              // the 12 characters read
};

void PrintTo(const TextCrCase& c, std::ostream* os) { *os << c.name; }

class TextFieldCarriageReturn : public ::testing::TestWithParam<TextCrCase> {};

TEST_P(TextFieldCarriageReturn, EndsTheTextOnlyAtTheLineEnd) {
  const TextCrCase& c = GetParam();
  // A case whose line does not end in LF is the last line of the file, so no marker follows and
  // none is checked.
  const bool lastLine = c.lineFromColumn60.back() != '\n';
  MemorySource src(label() + c.lineFromColumn60 + (lastLine ? "" : kMarker));
  FixedColumnReader r;
  Text12 t{};
  const Steps s = read_txt(r, src, t);
  EXPECT_EQ(s.transfer, kReadOk);
  EXPECT_EQ(s.end, kReadOk);
  EXPECT_EQ(as_string(t), c.text);
  if (!lastLine) expect_next_line_is_marker(r, src);
}

// In "TwoCrsBeforeTheLf", the first CR is followed by another character, so it stays in the text;
// only the second, just before the LF, ends it. In "CrInColumn71BeforeMore", the CR sits in column
// 71 with an X after it, so it is the twelfth character.
INSTANTIATE_TEST_SUITE_P(
    Table, TextFieldCarriageReturn,
    ::testing::Values(TextCrCase{"CrLf", "name\r\n", "name        "},
                      TextCrCase{"CrAtTheEndOfTheFile", "name\r", "name        "},
                      TextCrCase{"CrLfAfterTwelveCharacters", "abcdefghijkl\r\n", "abcdefghijkl"},
                      TextCrCase{"CrInsideTheName", "ri\rng.ini\r\n", "ri\rng.ini   "},
                      TextCrCase{"CrFollowedByTheRestOfTheLine", "name\rrest-of-line\n", "name\rrest-of"},
                      TextCrCase{"CrInColumn71BeforeMore", "abcdefghijk\rX\n", "abcdefghijk\r"},
                      TextCrCase{"TwoCrsBeforeTheLf", "name\r\r\n", "name\r       "}),
    korvane2::testing::CaseName());

// ---------------------------------------------------------------------------------------
// Lines and positions

TEST(FixedColumnLines, ShortLinesGiveEmptyFields) {
  // The three lines are empty, shorter than the label, and exactly the label, so no case has
  // anything in column 60.
  for (const std::string& l : {std::string(""), std::string("short label"), label()}) {
    MemorySource src(l + "\n" + l + "\n" + l + "\n" + kMarker);
    FixedColumnReader r;
    std::int32_t i = kIntSentinel;
    double d = kDoubleSentinel;
    Text12 t;
    // Filling with '#' shows that a short line overwrites all 12 characters with blanks.
    t.fill('#');
    EXPECT_EQ(read_int(r, src, i).transfer, kReadOk);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(read_dbl(r, src, d).transfer, kReadOk);
    // A zero bit pattern means +0.0, not -0.0.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(d), 0u);
    EXPECT_EQ(read_txt(r, src, t).transfer, kReadOk);
    EXPECT_EQ(as_string(t), std::string(12, ' '));
    expect_next_line_is_marker(r, src);
  }
}

TEST(FixedColumnLines, CarriageReturnInColumn64EndsTheField) {
  // columns 60..63 hold "1234", column 64 a CR, then more characters before the LF
  MemorySource src(line("1234\r56789", "\n") + line("1.25\r999", "\r\n") + kMarker);
  FixedColumnReader r;
  std::int32_t i = kIntSentinel;
  EXPECT_EQ(read_int(r, src, i).transfer, kReadOk);
  EXPECT_EQ(i, 1234);
  // field_text stops before the CR, so the CR is not part of the field.
  EXPECT_EQ(r.field_text(), "1234");
  double d = kDoubleSentinel;
  EXPECT_EQ(read_dbl(r, src, d).transfer, kReadOk);
  EXPECT_EQ(d, 1.25);
  expect_next_line_is_marker(r, src);
}

TEST(FixedColumnLines, CarriageReturnInTheLabelGivesAnEmptyField) {
  // The CR in column 6 ends the line for field purposes, so the nines after it never count as
  // columns 60 onward, and the field reads as empty and gives 0.
  MemorySource src(std::string("label\r") + std::string(70, '9') + "\n" + kMarker);
  FixedColumnReader r;
  std::int32_t i = kIntSentinel;
  EXPECT_EQ(read_int(r, src, i).transfer, kReadOk);
  EXPECT_EQ(i, 0);
  expect_next_line_is_marker(r, src);
}

TEST(FixedColumnLines, CrLfLines) {
  MemorySource src(line("          12", "\r\n") + line("    1.23456", "\r\n") +
                   line("name", "\r\n") + kMarker);
  FixedColumnReader r;
  std::int32_t i = 0;
  double d = 0;
  Text12 t{};
  EXPECT_EQ(read_int(r, src, i).end, kReadOk);
  EXPECT_EQ(i, 12);
  EXPECT_EQ(read_dbl(r, src, d).end, kReadOk);
  EXPECT_EQ(d, 1.23456);
  EXPECT_EQ(read_txt(r, src, t).end, kReadOk);
  EXPECT_EQ(as_string(t), "name        ");
  expect_next_line_is_marker(r, src);
}

TEST(FixedColumnLines, TabInTheLabelCountsAsOneColumn) {
  std::string l = "\t";
  // Ten blanks and "77" then fill columns 60 to 71, which only works if the tab counts as a single
  // column.
  l.resize(59, 'x');  // a tab and 58 further characters: 59 columns
  MemorySource src(l + "          77\n");
  FixedColumnReader r;
  std::int32_t i = 0;
  EXPECT_EQ(read_int(r, src, i).transfer, kReadOk);
  EXPECT_EQ(i, 77);
}

TEST(FixedColumnLines, EndOfFileWhenNoLineIsLeft) {
  MemorySource src(line("           1") + line("           2"));
  FixedColumnReader r;
  std::int32_t i = kIntSentinel;
  EXPECT_EQ(read_int(r, src, i).end, kReadOk);
  EXPECT_EQ(read_int(r, src, i).end, kReadOk);
  EXPECT_EQ(i, 2);
  Steps s = read_int(r, src, i);
  // begin_read succeeds even with no line left; end of file is reported by the transfer step, and
  // the value keeps 2.
  EXPECT_EQ(s.begin, kReadOk);
  EXPECT_EQ(s.transfer, kReadEndOfFile);
  EXPECT_EQ(i, 2);
  // it stays at the end
  double d = kDoubleSentinel;
  // Later statements of any layout keep reporting end of file, and the text keeps its '#' fill.
  EXPECT_EQ(read_dbl(r, src, d).transfer, kReadEndOfFile);
  Text12 t;
  t.fill('#');
  EXPECT_EQ(read_txt(r, src, t).transfer, kReadEndOfFile);
  EXPECT_EQ(as_string(t), std::string(12, '#'));
}

TEST(FixedColumnLines, EmptyFileIsEndOfFile) {
  MemorySource src("");
  FixedColumnReader r;
  std::int32_t i = kIntSentinel;
  EXPECT_EQ(read_int(r, src, i).transfer, kReadEndOfFile);
  EXPECT_EQ(i, kIntSentinel);
}

TEST(FixedColumnLines, EmptyLastLineIsALine) {
  // "\n" is one empty line, read as a blank field; after it the file is at its end
  MemorySource src("\n");
  FixedColumnReader r;
  std::int32_t i = kIntSentinel;
  EXPECT_EQ(read_int(r, src, i).end, kReadOk);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(read_int(r, src, i).transfer, kReadEndOfFile);
}

TEST(FixedColumnLines, LastLineWithoutLfIsReadNormally) {
  // The last line has no LF, with "-9" ending in column 71.
  MemorySource src(line("           1") + label() + "          -9");
  FixedColumnReader r;
  std::int32_t i = 0;
  EXPECT_EQ(read_int(r, src, i).end, kReadOk);
  Steps s = read_int(r, src, i);
  EXPECT_EQ(s.transfer, kReadOk);
  EXPECT_EQ(s.end, kReadOk);
  EXPECT_EQ(i, -9);
  EXPECT_EQ(read_int(r, src, i).transfer, kReadEndOfFile);
}

TEST(FixedColumnLines, LastLineWithoutLfEndingInTheLabel) {
  // The only line ends inside the label and has no LF, so the double field is empty and gives 0.0;
  // after it the file is at its end.
  MemorySource src("only a label");
  FixedColumnReader r;
  double d = kDoubleSentinel;
  Steps s = read_dbl(r, src, d);
  EXPECT_EQ(s.transfer, kReadOk);
  EXPECT_EQ(s.end, kReadOk);
  EXPECT_EQ(d, 0.0);
  EXPECT_EQ(read_dbl(r, src, d).transfer, kReadEndOfFile);
}

TEST(FixedColumnLines, CommaEndsTheFieldAndTheRestOfTheLineIsSkipped) {
  MemorySource src(line("12,5  ,77,88") + kMarker);
  FixedColumnReader r;
  std::int32_t i = 0;
  Steps s = read_int(r, src, i);
  EXPECT_EQ(s.transfer, kReadOk);
  EXPECT_EQ(i, 12);
  // The field text stops at the comma and includes it, and end_read then skips "5  ,77,88" to the
  // LF.
  EXPECT_EQ(r.field_text(), "12,");
  EXPECT_EQ(s.end, kReadOk);
  expect_next_line_is_marker(r, src);
}

TEST(FixedColumnLines, LongLineIsSkippedToItsEnd) {
  MemorySource src(line("          31" + std::string(200000, '7')) + kMarker);
  FixedColumnReader r;
  std::int32_t i = 0;
  EXPECT_EQ(read_int(r, src, i).transfer, kReadOk);
  EXPECT_EQ(i, 31);
  // Only the 12 field columns are kept in field_text, however many characters follow before the
  // LF.
  EXPECT_EQ(r.field_text().size(), 12u);
  expect_next_line_is_marker(r, src);
}

// What stood after the field's last column (70 for a real, 71 for an integer or a text)
// up to the end of the line, from its first character other than a blank or a tab.
struct PastFieldCase {
  const char* name;
  FixedLayout layout;
  std::string field;  // from column 60 to the line end
  const char* end;    // what ends the line
  std::string past;
  // cut is set when the kept text past the field was shortened to kPastFieldKept characters.
  bool cut = false;
};
void PrintTo(const PastFieldCase& c, std::ostream* os) { *os << c.name; }

class FixedColumnPastField : public ::testing::TestWithParam<PastFieldCase> {};

TEST_P(FixedColumnPastField, IsWhatStoodAfterTheLastColumn) {
  const PastFieldCase& c = GetParam();
  MemorySource src(line(c.field, c.end) + kMarker);
  FixedColumnReader r;
  Steps s;
  std::int32_t i = 0;
  double d = 0.0;
  Text12 t{};
  // Only the helper for the case's layout runs, so s holds that statement's statuses.
  if (c.layout == FixedLayout::kInteger12) s = read_int(r, src, i);
  if (c.layout == FixedLayout::kDouble11_5) s = read_dbl(r, src, d);
  if (c.layout == FixedLayout::kText12) s = read_txt(r, src, t);
  EXPECT_EQ(s.transfer, kReadOk);
  EXPECT_EQ(s.end, kReadOk);
  EXPECT_EQ(r.past_field(), c.past);
  EXPECT_EQ(r.past_field_cut(), c.cut);
  expect_next_line_is_marker(r, src);
}

// In "DigitInColumn71", the 11 double columns hold "0.950000000", so "001" is past the field. In
// "CommentAfterBlanks", leading blanks are dropped but the trailing blank is kept. In
// "ACarriageReturnEndsTheLine", nothing is recorded after the CR. In "LongName", the text takes
// "my_ring_run_" and leaves "01.ini".
INSTANTIATE_TEST_SUITE_P(
    Cases, FixedColumnPastField,
    ::testing::Values(
        PastFieldCase{"NothingAfterAReal", FixedLayout::kDouble11_5, "        1.0", "\n", ""},
        PastFieldCase{"DigitInColumn71", FixedLayout::kDouble11_5, "0.950000000001", "\n", "001"},
        PastFieldCase{"BlanksAndTabsOnly", FixedLayout::kDouble11_5, "        1.0 \t \t", "\r\n", ""},
        PastFieldCase{"CommentAfterBlanks", FixedLayout::kDouble11_5, "        1.0   kg/m3 ", "\r\n", "kg/m3 "},
        PastFieldCase{"ACarriageReturnEndsTheLine", FixedLayout::kDouble11_5, "        1.0\rkg", "\n", ""},
        // A comma ends the field, but the columns up to 70 still belong to it.
        PastFieldCase{"CommaThenTextInTheField", FixedLayout::kDouble11_5, "1.0,  abcde", "\n", ""},
        PastFieldCase{"CommaThenTextPastTheField", FixedLayout::kDouble11_5, "1.0,  abcdefg", "\n", "fg"},
        PastFieldCase{"Column71OfAnIntegerIsItsOwn", FixedLayout::kInteger12, "           1", "\n", ""},
        PastFieldCase{"Column72OfAnInteger", FixedLayout::kInteger12, "           12", "\n", "2"},
        PastFieldCase{"LongName", FixedLayout::kText12, "my_ring_run_01.ini", "\r\n", "01.ini"},
        PastFieldCase{"ShortLine", FixedLayout::kDouble11_5, "  1", "\n", ""},
        PastFieldCase{"LongTailIsShortened", FixedLayout::kDouble11_5, "        1.0" + std::string(100, 'x'), "\n",
                      std::string(FixedColumnReader::kPastFieldKept, 'x'), true}),
    testing::CaseName());

// A line whose LF does not come within the bound (a source that never ends a line, as
// /dev/zero) is a failure of its own, never an endless read.
TEST(FixedColumnLines, LineLongerThanTheBoundIsAFailureNotAnEndlessRead) {
  // The line exceeds CharSource::kLongestLine before its LF, while the field itself lies within
  // it.
  MemorySource src(line("          31" + std::string(CharSource::kLongestLine + 70000, '7')) + kMarker);
  FixedColumnReader r;
  std::int32_t i = 0;
  const Steps s = read_int(r, src, i);
  EXPECT_EQ(s.transfer, kReadOk);
  EXPECT_EQ(i, 31);
  // The value is read, but end_read cannot reach the line end within the bound and reports
  // kReadLineTooLong instead of searching on.
  EXPECT_EQ(s.end, kReadLineTooLong);
  // The next statement fails the same way, so the reader does not resume at the marker line.
  EXPECT_EQ(read_int(r, src, i).transfer, kReadLineTooLong);
}

TEST(FixedColumnLines, FieldTextAndLineNumber) {
  MemorySource src(line("  -42") + line("  1.5 E 3") + line("1.5X"));
  FixedColumnReader r;
  std::int32_t i = 0;
  double d = 0;
  EXPECT_EQ(read_int(r, src, i).end, kReadOk);
  // line_number counts lines from 1, for the line of the latest statement.
  EXPECT_EQ(r.line_number(), 1);
  EXPECT_EQ(r.field_text(), "  -42");
  EXPECT_EQ(read_dbl(r, src, d).end, kReadOk);
  EXPECT_EQ(r.line_number(), 2);
  EXPECT_EQ(r.field_text(), "  1.5 E 3");
  EXPECT_EQ(r.first_column(), 60);
  // These are the double layout's columns, 60 to 70.
  EXPECT_EQ(r.last_column(), 70);
  EXPECT_EQ(read_dbl(r, src, d).transfer, kReadInvalidReal);
  EXPECT_EQ(r.line_number(), 3);
  EXPECT_EQ(r.field_text(), "1.5X");
  // The failed third read leaves d at 1500 from the second line, while line_number and field_text
  // already describe the failing line.
  EXPECT_EQ(d, 1500.0);
}

TEST(FixedColumnLines, ItemThatDoesNotMatchTheLayoutIsAnError) {
  MemorySource src(line("          12"));
  FixedColumnReader r;
  double d = kDoubleSentinel;
  EXPECT_EQ(r.begin_read(src, FixedLayout::kInteger12), kReadOk);
  // Only the read that matches the layout given to begin_read is accepted; reading a double in an
  // integer layout is an error that leaves the target unchanged.
  EXPECT_NE(r.read_double(d), kReadOk);
  EXPECT_EQ(d, kDoubleSentinel);
}

TEST(FixedColumnLines, ParameterFileOfMixedLayouts) {
  // a file in the manner of the parameter file: integer, doubles, a name, an integer
  MemorySource src(line("           3") + line("          12") + line(" 2.0D30") +
                   line("    0.5") + line("  1.5-2") + line("my.ini") + line("          -7") +
                   "any further line is never looked at\n");
  FixedColumnReader r;
  std::int32_t nRing = 0, n30 = 0, nTail = 0;
  double mStr = 0, fCen = 0, x = 0;
  Text12 name{};
  EXPECT_EQ(read_int(r, src, nRing).end, kReadOk);
  EXPECT_EQ(read_int(r, src, n30).end, kReadOk);
  EXPECT_EQ(read_dbl(r, src, mStr).end, kReadOk);
  EXPECT_EQ(read_dbl(r, src, fCen).end, kReadOk);
  EXPECT_EQ(read_dbl(r, src, x).end, kReadOk);
  EXPECT_EQ(read_txt(r, src, name).end, kReadOk);
  EXPECT_EQ(read_int(r, src, nTail).end, kReadOk);
  EXPECT_EQ(nRing, 3);
  EXPECT_EQ(n30, 12);
  EXPECT_EQ(mStr, 2.0e30);
  EXPECT_EQ(fCen, 0.5);
  // "  1.5-2" has a point, so its exponent -2 gives 0.015.
  EXPECT_EQ(x, 0.015);
  EXPECT_EQ(as_string(name), "my.ini      ");
  EXPECT_EQ(nTail, -7);
  EXPECT_EQ(r.line_number(), 7);
}

TEST(FixedColumnTraps, OverflowFieldWithTrapsEnabled) {
  feclearexcept(FE_ALL_EXCEPT);
  // feenableexcept makes these exceptions trap, so the reader must handle overflow and underflow
  // without raising them; it is undone below before any EXPECT runs.
  feenableexcept(FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID);
  MemorySource src(line("1D400") + line("1D-400") + line("  1.2345E-3"));
  FixedColumnReader r;
  double d = kDoubleSentinel;
  const int overflow = read_dbl(r, src, d).transfer;
  // read_dbl skips end_read after a failed transfer, so it is called here to end the first
  // statement before the second begins.
  r.end_read();
  const int underflow = read_dbl(r, src, d).transfer;
  const double tiny = d;
  const int ordinary = read_dbl(r, src, d).transfer;
  // The flags are taken before they are cleared, and the test requires that none at all were left
  // set by any of the three reads.
  const int flags = fetestexcept(FE_ALL_EXCEPT);
  fedisableexcept(FE_ALL_EXCEPT);
  feclearexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(overflow, kReadRealOverflow);
  EXPECT_EQ(underflow, kReadOk);
  EXPECT_EQ(tiny, 0.0);
  EXPECT_EQ(ordinary, kReadOk);
  EXPECT_EQ(d, 1.2345e-3);
  EXPECT_EQ(flags, 0);
}

// A source whose data breaks off with a read failure.
class BrokenSource final : public CharSource {
 public:
  // Passes 16 to the CharSource base and keeps the bytes it will deliver.
  explicit BrokenSource(std::string bytes) : CharSource(16), bytes_(std::move(bytes)) {}

 protected:
  // The first call delivers up to cap bytes, and every later call returns -1, which the reader
  // must report as a failure.
  long refill(char* buf, std::size_t cap) override {
    if (sent_) return -1;
    sent_ = true;
    std::size_t n = std::min(cap, bytes_.size());
    bytes_.copy(buf, n);
    return static_cast<long>(n);
  }

 private:
  std::string bytes_;
  bool sent_ = false;
};

TEST(FixedColumnLines, ReadFailureIsNotEndOfFile) {
  BrokenSource src("label ");
  FixedColumnReader r;
  std::int32_t i = kIntSentinel;
  // The source breaks off inside the label, and the reader reports kReadFault, not end of file,
  // without writing the value.
  EXPECT_EQ(read_int(r, src, i).transfer, kReadFault);
  EXPECT_EQ(i, kIntSentinel);
}

}  // namespace
}  // namespace korvane2::textio
