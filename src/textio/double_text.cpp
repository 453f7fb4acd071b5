// Decimal forms of a double: the exact 17-digit rounding (halves away from zero), the
// 24-column free-format double text and the D13.6 edited field.
#include "textio/double_text.hpp"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

#include "textio/field_conversion.hpp"
#include "textio/read_status.hpp"

namespace korvane2::textio {

namespace {

// The digits are formed by std::to_chars, which converts with integers only, so that
// enabled division-by-zero, overflow and invalid traps can never fire here.

constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;

// The scientific form of `magnitude` with `precision` digits after the point: its
// precision + 1 digits into `digits`; returns the exponent X of 0.d1 d2 ... x 10^X.
int scientific_digits(double magnitude, int precision, char* digits) {
  char text[64];
  const char* end =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, precision).ptr;
  digits[0] = text[0];
  std::memcpy(digits + 1, text + 2, static_cast<std::size_t>(precision));
  // After the digits: 'e', the sign, two or three exponent digits.
  const char* sign = text + 2 + precision + 1;
  int e = 0;
  for (const char* q = sign + 1; q < end; ++q) e = e * 10 + (*q - '0');
  return (*sign == '-' ? -e : e) + 1;
}

// ---------------------------------------------------------------------------------
// The 17-digit rounding.

// Rounds a digit string to its first `keep` digits (keep <= 17), half up on the next
// digit; the dropped positions up to the 17th become '0'. Returns 1 when a carry through nines raised
// the exponent (the string is then "1" followed by zeros), otherwise 0.
int round_digits(char* digits, int keep) {
  const bool up = digits[keep] >= '5';
  std::memset(digits + keep, '0', static_cast<std::size_t>(17 - keep));
  if (!up) return 0;
  for (int i = keep - 1; i >= 0; --i) {
    if (digits[i] != '9') {
      ++digits[i];
      return 0;
    }
    digits[i] = '0';
  }
  digits[0] = '1';
  return 1;
}

// All 17 digits (trailing zeros included) and the exponent X of a nonzero magnitude,
// rounded from the exact binary value, halves away from zero.
//
// std::to_chars rounds correctly but takes an exact tie to even. A tie is a value whose
// exact expansion has exactly 18 significant digits, the last being 5. With
// |value| = m * 2^e, m odd: for e >= 0 a tie would be (2N + 1) * 5 * 10^(s-1) with N a
// 17-digit integer, which is an integer only for s >= 1, and then m = (2N + 1) * 5^s >
// 2^53, impossible; for e = -n < 0 the exact digits are those of m * 5^n, which has 18
// digits only for 2 <= n <= 25 (5m < 2^53 * 5 has at most 17, m * 5^26 at least 19). So
// only those values can be ties, and they are rounded here on their exact expansion:
// m * 5^n < 2^53 * 5^25 < 10^34 has at most 34 digits, all of which to_chars writes with
// 40 digits after the point, and the 18th digit decides, 5 or more rounding up. Every
// other value is no tie, and its rounding to nearest does not depend on the tie rule.
void round_to_17_digits(std::uint64_t magnitudeBits, char* digits, int& exponent) {
  const double magnitude = std::bit_cast<double>(magnitudeBits);
  const int biased = static_cast<int>(magnitudeBits >> 52);
  bool mayBeTie = false;
  if (biased != 0) {  // a subnormal has e <= -1074
    const std::uint64_t m = (magnitudeBits & kFractionMask) | kHiddenBit;
    const int e = biased - 1075 + std::countr_zero(m);
    mayBeTie = e >= -25 && e <= -2;
  }
  if (!mayBeTie) {
    exponent = scientific_digits(magnitude, 16, digits);
    return;
  }
  char exact[41];
  exponent = scientific_digits(magnitude, 40, exact);
  exponent += round_digits(exact, 17);
  std::memcpy(digits, exact, 17);
}

// The 17-digit form with its digit string padded to 17 characters; zero is all '0'
// with exponent 0 and no sign.
struct Padded17 {
  char digits[17];
  int exponent;
  bool negative;
  bool zero;
};

Padded17 padded_17(double value) {
  Padded17 d;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const std::uint64_t magnitudeBits = bits & ~kSignBit;
  d.zero = magnitudeBits == 0;
  d.negative = !d.zero && (bits & kSignBit) != 0;
  d.exponent = 0;
  if (d.zero) {
    std::memset(d.digits, '0', 17);
  } else {
    round_to_17_digits(magnitudeBits, d.digits, d.exponent);
  }
  return d;
}

// ---------------------------------------------------------------------------------
// Texts.

// Writes `width` decimal digits of a non-negative number with leading zeros.
char* write_fixed_width(char* out, int number, int width) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + number % 10);
    number /= 10;
  }
  return out + width;
}

// Fixed form: `before` digits, ".", 15 digits; digits beyond the 17 are '0'.
char* write_fixed_form(char* out, const char* digits, int before) {
  char all[32];
  std::memcpy(all, digits, 17);
  std::memset(all + 17, '0', sizeof all - 17);
  std::memcpy(out, all, static_cast<std::size_t>(before));
  out += before;
  *out++ = '.';
  std::memcpy(out, all + before, 15);
  return out + 15;
}

// Exponent form: d.ddddddddddddddd, "E", sign, three exponent digits.
char* write_exponent_form(char* out, const char* digits, int exponent) {
  *out++ = digits[0];
  *out++ = '.';
  std::memcpy(out, digits + 1, 15);
  out += 15;
  *out++ = 'E';
  *out++ = exponent < 0 ? '-' : '+';
  return write_fixed_width(out, exponent < 0 ? -exponent : exponent, 3);
}

// Exponent part of the D13.6 field, always four characters: "D+dd" within +-99, "+ddd"
// beyond.
void write_d_exponent(char* out, int exponent) {
  const int magnitude = exponent < 0 ? -exponent : exponent;
  const char sign = exponent < 0 ? '-' : '+';
  if (magnitude <= 99) {
    out[0] = 'D';
    out[1] = sign;
    write_fixed_width(out + 2, magnitude, 2);
  } else {
    out[0] = sign;
    write_fixed_width(out + 1, magnitude, 3);
  }
}

// The free-format text of `value` into `out`, its length returned: the 17-digit form `d`
// rounded to the 16 digits written (the first 16 of d.digits), `exponent` being the X of
// 0.d1 d2 ... x 10^X after that rounding.
std::size_t write_free_double(double value, char* out, Padded17& d, int& exponent) {
  d = padded_17(value);
  char* p = out;
  if (d.negative) *p++ = '-';
  if (d.zero) {  // zero prints the exponent +000
    exponent = 0;
    p = write_exponent_form(p, d.digits, 0);
    return static_cast<std::size_t>(p - out);
  }
  // The form is chosen on the exponent of the 17-digit form, before the second rounding.
  // (A carry that raises X needs a 17-digit string of sixteen nines and a 17th digit of
  // 5 or more, i.e. a value within 5.5e-17 relative below a power of ten; in the fixed
  // range those powers are exact doubles, at least 1.1e-16 relative from the next lower
  // double, so the fixed form never carries and stays within 24 characters.)
  const bool fixed = d.exponent >= 1 && d.exponent <= 7;
  exponent = d.exponent + round_digits(d.digits, 16);
  p = fixed ? write_fixed_form(p, d.digits, exponent)
            : write_exponent_form(p, d.digits, exponent - 1);
  return static_cast<std::size_t>(p - out);
}

}  // namespace

Decimal17 decimal17(double value) {
  const Padded17 p = padded_17(value);
  Decimal17 d{};
  std::memcpy(d.digits, p.digits, 17);
  d.exponent = p.exponent;
  d.negative = p.negative;
  d.count = 17;
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
  return d;
}

std::size_t format_free_double(double value, char* out) {
  Padded17 d;
  int exponent = 0;
  return write_free_double(value, out, d, exponent);
}

std::size_t format_free_double_read_back(double value, char* out, double& readBack) {
  Padded17 d;
  int exponent = 0;
  const std::size_t length = write_free_double(value, out, d, exponent);
  // The text is 0.d1 ... d16 x 10^exponent: the integer d1 ... d16 times 10^(exponent - 16).
  std::uint64_t m = 0;
  for (int i = 0; i < 16; ++i) m = m * 10 + static_cast<std::uint64_t>(d.digits[i] - '0');
  if (convert_decimal(m, exponent - 16, d.negative, readBack) != kReadOk)
    readBack = d.negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  return length;
}

void format_d13_6(double value, char* out) {
  Padded17 d = padded_17(value);
  const int exponent = d.exponent + round_digits(d.digits, 6);
  out[0] = ' ';
  out[1] = d.negative ? '-' : ' ';
  out[2] = '.';
  std::memcpy(out + 3, d.digits, 6);
  write_d_exponent(out + 9, exponent);
}

}  // namespace korvane2::textio
