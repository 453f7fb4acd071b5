// Tests of the free-format read statement as the ring table uses it: separators, null
// values, "/", repeat counts, records over several lines and where the next one starts.
#include "textio/free_format_reader.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/case_name.hpp"
#include "textio/char_source.hpp"
#include "textio/read_status.hpp"

namespace korvane2::textio {
namespace {

// The six items of a ring-table record, with sentinels that show which were not set.
struct Record {
  // Each sentinel differs from every value the cases expect, so an item the reader left untouched
  // shows up as its sentinel, e.g. a null value leaving n3 at -222.
  std::int32_t irtb = -111;
  std::int32_t n3 = -222;
  double okf = -3.25;
  double ctilt = -4.25;
  double rring = -5.25;
  double mbr = -6.25;
};

struct Outcome {
  int begin = 99;
  int failedItem = 0;  // 1..6, or 7 for the end step, 0 when all steps succeeded
  int status = 0;      // status of the failing step
};

// Runs one statement the way the ring table does: begin_read, two integers, four doubles,
// end_read, stopping at the first step whose status is not kReadOk so the items after it keep
// their values.
Outcome read_record(FreeFormatReader& r, CharSource& src, Record& rec) {
  Outcome o;
  // The begin status is kept for the caller but not checked, so the item reads still run after a
  // failed begin.
  o.begin = r.begin_read(src);
  int s = r.read_integer(rec.irtb);
  if (s != kReadOk) return {o.begin, 1, s};
  s = r.read_integer(rec.n3);
  if (s != kReadOk) return {o.begin, 2, s};
  // The four doubles are read through this array in record order; element k (from 0) reports as
  // step 3 + k, so a failure on mbr gives 6.
  double* d[4] = {&rec.okf, &rec.ctilt, &rec.rring, &rec.mbr};
  for (int k = 0; k < 4; ++k) {
    s = r.read_double(*d[k]);
    if (s != kReadOk) return {o.begin, 3 + k, s};
  }
  // end_read runs only once all six items succeeded; its failure is reported as step 7.
  s = r.end_read();
  if (s != kReadOk) return {o.begin, 7, s};
  return o;
}

// The message names the failing step and status, so a broken case shows where it stopped.
void expect_ok(const Outcome& o) {
  EXPECT_EQ(o.begin, kReadOk);
  EXPECT_EQ(o.failedItem, 0) << "failed at step " << o.failedItem << " with status " << o.status;
}

// Doubles are compared exactly: the reader must give the same double the compiler gives the
// matching literal, e.g. 3.5E+20 in the text against 3.5e20 here.
void expect_record(const Record& rec, std::int32_t irtb, std::int32_t n3, double okf,
                   double ctilt, double rring, double mbr) {
  EXPECT_EQ(rec.irtb, irtb);
  EXPECT_EQ(rec.n3, n3);
  EXPECT_EQ(rec.okf, okf);
  EXPECT_EQ(rec.ctilt, ctilt);
  EXPECT_EQ(rec.rring, rring);
  EXPECT_EQ(rec.mbr, mbr);
}

// A second statement reading "8 9 ..." shows where the next statement started.
const char* kNext = "8 9 8.5 9.5 10.5 11.5\n";
// Reading kNext in full shows the previous statement left the source at the start of the line
// after its record; starting anywhere else would give other values or a failure.
void expect_next_statement_reads_marker(FreeFormatReader& r, CharSource& src) {
  Record rec;
  expect_ok(read_record(r, src, rec));
  expect_record(rec, 8, 9, 8.5, 9.5, 10.5, 11.5);
}

// ---------------------------------------------------------------------------------------
// Complete records

struct RecordCase {
  const char* name;
  std::string text;  // followed by kNext
  // Items a case leaves unset keep Record's sentinels, so a case such as SlashAtStart can use
  // Record{} as its whole expectation.
  Record expected;
};

class CompleteRecord : public ::testing::TestWithParam<RecordCase> {};

TEST_P(CompleteRecord, FillsTheItemsAndTheNextStatementStartsOnTheNextLine) {
  const RecordCase& c = GetParam();
  // kNext follows the case text so the next-statement check has a line to read.
  MemorySource src(c.text + kNext);
  FreeFormatReader r;
  Record rec;
  expect_ok(read_record(r, src, rec));
  const Record& e = c.expected;
  expect_record(rec, e.irtb, e.n3, e.okf, e.ctilt, e.rring, e.mbr);
  expect_next_statement_reads_marker(r, src);
}

// 3.5e20 matches every spelling the cases use for the last item, such as 3.5E+20 and 35E19.
const Record kRing{1, 12, 0.5, 0.1, 2.0, 3.5e20};

INSTANTIATE_TEST_SUITE_P(
    Table, CompleteRecord,
    ::testing::Values(
        RecordCase{"OneLine", "1 12 0.5 0.1 2.0 3.5E+20\n", kRing},
        RecordCase{"TwoLines", "1 12\n0.5 0.1 2.0 3.5E+20\n", kRing},
        RecordCase{"OneValuePerLine", "1\n12\n0.5\n0.1\n2.0\n3.5E+20\n", kRing},
        RecordCase{"BlankAndEmptyLinesInside", "\n  \n1 12\n\n \t \n0.5 0.1\n 2.0   3.5E+20\n",
                   kRing},
        RecordCase{"CommasAndSurplus", "1,12,0.5,0.1,2.0,3.5E+20,999\n", kRing},
        RecordCase{"SurplusValuesSkipped", "1 12 0.5 0.1 2.0 3.5E+20 7 7 7 'x' (1\n", kRing},
        RecordCase{"CrLf", "1 12 0.5 0.1 2.0 3.5E+20\r\n", kRing},
        RecordCase{"BlankBeforeCrLf", "1 12 0.5 0.1 2.0 3.5E+20 \r\n", kRing},
        RecordCase{"CommaAtLineEnd", "1 12 0.5,\n0.1, 2.0 ,3.5E+20,\n", kRing},
        RecordCase{"Tabs", "\t1\t12\t0.5\t0.1\t2.0\t3.5E+20\t\n", kRing},
        RecordCase{"CrEndsTheUsableLine", "1 12 0.5\r 77 77 77\n0.1 2.0 3.5E+20\n", kRing},
        RecordCase{"SpacedCommas", "1 , 12 ,0.5, 0.1 , 2.0,3.5E+20\n", kRing},
        RecordCase{"OtherForms", "+1 16#C .5 1.0-1 2. 35E19\n", kRing},
        RecordCase{"Repeat", "1 12 3*2.5 9\n", Record{1, 12, 2.5, 2.5, 2.5, 9.0}},
        RecordCase{"RepeatOfIntegers", "2*7 3*2.5 9\n", Record{7, 7, 2.5, 2.5, 2.5, 9.0}},
        RecordCase{"RepeatOverTheStatementEnd", "1 12 0.5 0.1 2.0 5*3.5\n",
                   Record{1, 12, 0.5, 0.1, 2.0, 3.5}},
        RecordCase{"NullValues", "1,,0.5,,2.0,3.5E+20\n", Record{1, -222, 0.5, -4.25, 2.0, 3.5e20}},
        RecordCase{"LeadingComma", ",12,0.5,0.1,2.0,3.5E+20\n", Record{-111, 12, 0.5, 0.1, 2.0, 3.5e20}},
        RecordCase{"LeadingBlankComma", "  , 12 0.5 0.1 2.0 3.5E+20\n",
                   Record{-111, 12, 0.5, 0.1, 2.0, 3.5e20}},
        RecordCase{"RepeatedNull", "1 12 2* 2.0 3.5E+20\n", Record{1, 12, -3.25, -4.25, 2.0, 3.5e20}},
        RecordCase{"RepeatedNullBeforeComma", "1 12 2*, 2.0 3.5E+20\n",
                   Record{1, 12, -3.25, -4.25, 2.0, 3.5e20}},
        RecordCase{"SlashEndsTheRecord", "1 12 0.5 / 7 7\n", Record{1, 12, 0.5, -4.25, -5.25, -6.25}},
        RecordCase{"SlashRightAfterAValue", "1 12 0.5/7 7\n", Record{1, 12, 0.5, -4.25, -5.25, -6.25}},
        RecordCase{"SlashAtStart", "/ 1 2 3\n", Record{}},
        RecordCase{"SlashOnALaterLine", "1 12\n/ 5 5\n", Record{1, 12, -3.25, -4.25, -5.25, -6.25}},
        RecordCase{"RepeatBeforeSlash", "1 12 2*0.5/ 9\n", Record{1, 12, 0.5, 0.5, -5.25, -6.25}},
        RecordCase{"SignAloneIsZeroForAnInteger", "- + 0.5 0.1 2.0 3.5E+20\n",
                   Record{0, 0, 0.5, 0.1, 2.0, 3.5e20}}),
    testing::CaseName());

// ---------------------------------------------------------------------------------------
// Failures

struct FailureCase {
  const char* name;
  std::string text;
  // Step expected to fail, counted as in Outcome.
  int failedItem;
  int status;
};

class FailingRecord : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailingRecord, FailsAtTheItemAndKeepsTheRest) {
  const FailureCase& c = GetParam();
  MemorySource src(c.text);
  FreeFormatReader r;
  Record rec;
  // Default Record whose sentinels the items at and after the failing step are compared against.
  const Record before;
  Outcome o = read_record(r, src, rec);
  EXPECT_EQ(o.begin, kReadOk);
  EXPECT_EQ(o.failedItem, c.failedItem);
  // The status name is printed so a mismatch can be read without looking up the constant.
  EXPECT_EQ(o.status, c.status) << read_status_text(o.status);
  // items from the failing one on keep their values
  if (c.failedItem <= 1) {
    EXPECT_EQ(rec.irtb, before.irtb);
  }
  if (c.failedItem <= 2) {
    EXPECT_EQ(rec.n3, before.n3);
  }
  if (c.failedItem <= 3) {
    EXPECT_EQ(rec.okf, before.okf);
  }
  if (c.failedItem <= 4) {
    EXPECT_EQ(rec.ctilt, before.ctilt);
  }
  if (c.failedItem <= 5) {
    EXPECT_EQ(rec.rring, before.rring);
  }
  if (c.failedItem <= 6) {
    EXPECT_EQ(rec.mbr, before.mbr);
  }
}

// In EndAfterCommas the first comma ends 0.5, the next two give null values for items 4 and 5, and
// item 6 meets the end of the file; SecondRepeat fails because 2*3*4 holds two repeat markers, and
// BadRepeatText because 2.0 is not an integer count.
INSTANTIATE_TEST_SUITE_P(
    Table, FailingRecord,
    ::testing::Values(
        FailureCase{"RealForInteger", "1.0 12 0.5 0.1 2.0 3.5\n", 1, kReadInvalidInteger},
        FailureCase{"EmptyFile", "", 1, kReadEndOfFile},
        FailureCase{"BlankLines", "\n   \n\t\n\r\n", 1, kReadEndOfFile},
        FailureCase{"BlankLastLineWithoutLf", "\n   ", 1, kReadEndOfFile},
        FailureCase{"EndInsideTheRecord", "1 12 0.5\n", 4, kReadEndOfFile},
        FailureCase{"EndAfterCommas", "1 12 0.5,,,", 6, kReadEndOfFile},
        FailureCase{"ZeroRepeat", "1 12 0*5 1 1 1\n", 3, kReadBadRepeatCount},
        FailureCase{"NegativeRepeat", "1 12 -1*5 1 1 1\n", 3, kReadBadRepeatCount},
        FailureCase{"EmptyRepeat", "1 12 *5 1 1 1\n", 3, kReadBadRepeatCount},
        FailureCase{"SecondRepeat", "1 12 2*3*4 1 1\n", 3, kReadBadRepeatCount},
        FailureCase{"BadRepeatText", "1 12 2.0*4 1 1\n", 3, kReadInvalidInteger},
        FailureCase{"Apostrophe", "1 12 'abc' 1 1 1\n", 3, kReadQuotedValue},
        FailureCase{"Quote", "1 12 \"abc\" 1 1 1\n", 3, kReadQuotedValue},
        FailureCase{"Parenthesis", "1 12 (1.0,2.0) 1 1 1\n", 3, kReadQuotedValue},
        FailureCase{"QuoteAfterRepeat", "1 12 2*'a' 1 1\n", 3, kReadQuotedValue},
        FailureCase{"QuoteForInteger", "'1' 12\n", 1, kReadQuotedValue},
        FailureCase{"PointAlone", "1 12 . 1 1 1\n", 3, kReadInvalidReal},
        FailureCase{"SignAloneForDouble", "1 12 0.5 - 1 1\n", 4, kReadInvalidReal},
        FailureCase{"ExponentWithoutDigits", "1 12 0.5 0.1 1.5E 1\n", 5, kReadInvalidReal},
        FailureCase{"Letters", "1 12 0.5 0.1 2.0 ABC\n", 6, kReadInvalidReal},
        FailureCase{"IntegerOverflow", "1 99999999999 0.5 0.1 2.0 3.5\n", 2, kReadIntegerOverflow},
        FailureCase{"RealOverflow", "1 12 0.5 1D400 2.0 3.5\n", 4, kReadRealOverflow},
        FailureCase{"RepeatedOverflow", "1 12 2*1E999 3 3\n", 3, kReadRealOverflow},
        FailureCase{"QuoteInsideAValue", "1 12 0.5 0.1 2'0 3.5\n", 5, kReadInvalidReal},
        FailureCase{"InvalidRadix", "1 8#9 0.5\n", 2, kReadInvalidRadix},
        FailureCase{"Byte26", "1 12 \x1a\n", 3, kReadInvalidReal}),
    testing::CaseName());

// ---------------------------------------------------------------------------------------
// Statements one after the other

TEST(FreeFormatStatements, RecordsInSequenceAndEndOfFile) {
  MemorySource src("1 12 0.5 0.1 2.0 3.5E+20\n2 24\n 0.25 0.2 4.0 1.5E+20\n");
  FreeFormatReader r;
  Record rec;
  expect_ok(read_record(r, src, rec));
  expect_record(rec, 1, 12, 0.5, 0.1, 2.0, 3.5e20);
  expect_ok(read_record(r, src, rec));
  expect_record(rec, 2, 24, 0.25, 0.2, 4.0, 1.5e20);
  // A third statement meets the end of the file at its first item and leaves rec as the second
  // record filled it.
  Outcome o = read_record(r, src, rec);
  EXPECT_EQ(o.failedItem, 1);
  EXPECT_EQ(o.status, kReadEndOfFile);
  expect_record(rec, 2, 24, 0.25, 0.2, 4.0, 1.5e20);
}

TEST(FreeFormatStatements, EndOfFileInsideARecordKeepsTheItemsAlreadyRead) {
  MemorySource src("5 6\n7.5\n");
  FreeFormatReader r;
  Record rec;
  Outcome o = read_record(r, src, rec);
  EXPECT_EQ(o.failedItem, 4);
  EXPECT_EQ(o.status, kReadEndOfFile);
  expect_record(rec, 5, 6, 7.5, -4.25, -5.25, -6.25);
  EXPECT_EQ(r.item_line(), 3);
}

TEST(FreeFormatStatements, LastLineWithoutLf) {
  MemorySource src("1 12 0.5 0.1 2.0 3.5E+20");
  FreeFormatReader r;
  Record rec;
  expect_ok(read_record(r, src, rec));
  expect_record(rec, 1, 12, 0.5, 0.1, 2.0, 3.5e20);
  // A last line without a line feed still completes the record, and the next statement then meets
  // the end of the file.
  EXPECT_EQ(read_record(r, src, rec).status, kReadEndOfFile);
}

TEST(FreeFormatStatements, RepeatCountDoesNotCarryOver) {
  // 6*3.5 supplies six copies where only mbr takes one; the other five must not reach the next
  // statement, which has to read kNext as written.
  MemorySource src(std::string("1 12 0.5 0.1 2.0 6*3.5\n") + kNext);
  FreeFormatReader r;
  Record rec;
  expect_ok(read_record(r, src, rec));
  EXPECT_EQ(rec.mbr, 3.5);
  expect_next_statement_reads_marker(r, src);
}

TEST(FreeFormatStatements, SlashStopsTheStatementAndTheLineIsSkipped) {
  MemorySource src(std::string("1 12 0.5 / 7 7\n") + kNext);
  FreeFormatReader r;
  Record rec;
  // ctilt is preset so the test shows the slash leaves it as it was rather than resetting it to
  // the sentinel.
  rec.ctilt = 0.75;
  expect_ok(read_record(r, src, rec));
  expect_record(rec, 1, 12, 0.5, 0.75, -5.25, -6.25);
  expect_next_statement_reads_marker(r, src);
}

TEST(FreeFormatStatements, ValueEndedByTheLineEndLeavesTheNextLineToTheNextStatement) {
  // the last value is followed directly by the line end: the line end is already passed
  MemorySource src(std::string("1 12 0.5 0.1 2.0 3.5E+20\n") + kNext + "1 2 3 4 5 6\n");
  FreeFormatReader r;
  Record rec;
  // The first record's last value ends at the line feed; the next statement must then begin on the
  // kNext line, and the one after on the third line.
  expect_ok(read_record(r, src, rec));
  expect_next_statement_reads_marker(r, src);
  expect_ok(read_record(r, src, rec));
  expect_record(rec, 1, 2, 3.0, 4.0, 5.0, 6.0);
}

TEST(FreeFormatStatements, RepeatedNullEndedByTheLineEndSkipsTheFollowingLine) {
  // "2*" at the end of its line is a null value, not a value text ended by the line end:
  // the end of the statement passes over the rest of the current line, which is the
  // line after it.
  MemorySource src(std::string("1 12 0.5 0.1 2*\nskipped line\n") + kNext);
  FreeFormatReader r;
  Record rec;
  // The null items rring and mbr keep their sentinels, and the "skipped line" text is passed over
  // so kNext is read next.
  expect_ok(read_record(r, src, rec));
  expect_record(rec, 1, 12, 0.5, 0.1, -5.25, -6.25);
  expect_next_statement_reads_marker(r, src);
}

TEST(FreeFormatStatements, PositionAfterAFailedItem) {
  // the failed value and the separator after it are consumed; a new statement goes on
  // from there, in the middle of the line
  MemorySource src("1 X 3 4 5.5 6.5 7.5 8.5\n9 10 11 12\n");
  FreeFormatReader r;
  Record rec;
  // X fails as the second item; irtb was read as 1 before it.
  Outcome o = read_record(r, src, rec);
  EXPECT_EQ(o.failedItem, 2);
  EXPECT_EQ(o.status, kReadInvalidInteger);
  EXPECT_EQ(rec.irtb, 1);
  EXPECT_EQ(rec.n3, -222);
  EXPECT_EQ(r.item_line(), 1);
  Record next;
  expect_ok(read_record(r, src, next));
  expect_record(next, 3, 4, 5.5, 6.5, 7.5, 8.5);
  // 8.5 was ended by the line end, so the third statement starts on line 2
  o = read_record(r, src, next);
  EXPECT_EQ(o.failedItem, 5);
  EXPECT_EQ(o.status, kReadEndOfFile);
  expect_record(next, 9, 10, 11.0, 12.0, 7.5, 8.5);
}

TEST(FreeFormatStatements, ItemLineNamesTheLineOfTheFailingValue) {
  MemorySource src("1 12 0.5 0.1 2.0 3.5\n\n2 24\n\n0.5 0.1 2.0 bad\n");
  FreeFormatReader r;
  Record rec;
  expect_ok(read_record(r, src, rec));
  EXPECT_EQ(r.item_line(), 1);
  Outcome o = read_record(r, src, rec);
  EXPECT_EQ(o.failedItem, 6);
  EXPECT_EQ(o.status, kReadInvalidReal);
  EXPECT_EQ(r.item_line(), 5);
}

TEST(FreeFormatStatements, OverlongValueIsAnErrorAndTheFileGoesOn) {
  // A 300000-digit value stands as n3, far beyond the 4096-character value limit tested below.
  std::string text = "1 " + std::string(300000, '7') + " 3 4 0.5 0.1 2.0 3.5\n" + kNext;
  MemorySource src(text);
  FreeFormatReader r;
  Record rec;
  Outcome o = read_record(r, src, rec);
  EXPECT_EQ(o.failedItem, 2);
  EXPECT_EQ(o.status, kReadValueTooLong);
  EXPECT_EQ(rec.irtb, 1);
  EXPECT_EQ(rec.n3, -222);
  // the next statement starts right after the long value and its separator
  Record next;
  expect_ok(read_record(r, src, next));
  expect_record(next, 3, 4, 0.5, 0.1, 2.0, 3.5);
  expect_next_statement_reads_marker(r, src);
}

TEST(FreeFormatStatements, ValueTextLimitIs4096Characters) {
  // "1." plus 4094 zeros is exactly 4096 characters and reads as 1.0 for okf; the second value,
  // that text plus one more 0, has 4097 and fails ctilt.
  const std::string kept = "1." + std::string(4094, '0');  // 4096 characters
  MemorySource src("1 2 " + kept + " " + kept + "0 1 1\n");
  FreeFormatReader r;
  Record rec;
  Outcome o = read_record(r, src, rec);
  EXPECT_EQ(o.failedItem, 4);
  EXPECT_EQ(o.status, kReadValueTooLong);
  EXPECT_EQ(rec.okf, 1.0);
  EXPECT_EQ(rec.ctilt, -4.25);
}

TEST(FreeFormatStatements, RepeatOfAnOverlongValueFailsEveryTime) {
  // 2* with a 5000-digit value: the first copy fails okf as too long.
  MemorySource src("1 2 2*" + std::string(5000, '1') + " 1 1\n");
  FreeFormatReader r;
  Record rec;
  Outcome o = read_record(r, src, rec);
  EXPECT_EQ(o.failedItem, 3);
  EXPECT_EQ(o.status, kReadValueTooLong);
  double d = 0.5;
  // The second copy of the repeated value fails again rather than giving an item, and d keeps 0.5.
  EXPECT_EQ(r.read_double(d), kReadValueTooLong);  // the second use of the same value
  EXPECT_EQ(d, 0.5);
}

TEST(FreeFormatStatements, LongJunkAfterTheRecordIsSkipped) {
  // 500000 junk characters after the sixth value are passed over by the end of the statement, so
  // kNext is still read next.
  MemorySource src("1 12 0.5 0.1 2.0 3.5E+20 " + std::string(500000, 'x') + "\n" + kNext);
  FreeFormatReader r;
  Record rec;
  expect_ok(read_record(r, src, rec));
  expect_record(rec, 1, 12, 0.5, 0.1, 2.0, 3.5e20);
  expect_next_statement_reads_marker(r, src);
}

// A value whose line never ends (a table that is /dev/zero) stops at the bound on a
// line's length, as a failure of the item, and every later statement meets it at once.
TEST(FreeFormatStatements, ALineLongerThanTheBoundFailsTheItemAndEndsTheData) {
  // No line feed ever arrives, so the line outgrows CharSource::kLongestLine while n3 is being
  // read, 70000 characters past the bound.
  MemorySource src("1 " + std::string(CharSource::kLongestLine + 70000, '\0'));
  FreeFormatReader r;
  Record rec;
  Outcome o = read_record(r, src, rec);
  EXPECT_EQ(o.failedItem, 2);
  EXPECT_EQ(o.status, kReadLineTooLong);
  EXPECT_EQ(rec.irtb, 1);
  Record next;
  // The next statement fails at once on irtb with the same status instead of reading further.
  o = read_record(r, src, next);
  EXPECT_EQ(o.failedItem, 1);
  EXPECT_EQ(o.status, kReadLineTooLong);
}

TEST(FreeFormatStatements, StatementWithoutItemsSkipsOneLine) {
  MemorySource src(std::string("1 2 3 4 5 6\n") + kNext);
  FreeFormatReader r;
  EXPECT_EQ(r.begin_read(src), kReadOk);
  EXPECT_EQ(r.end_read(), kReadOk);
  expect_next_statement_reads_marker(r, src);
}

}  // namespace
}  // namespace korvane2::textio
