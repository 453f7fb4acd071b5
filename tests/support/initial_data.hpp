// Reading the program's free-format result files back for the end-to-end tests: the
// initial-data file (header, body records, trailer), the ring summary file, and lines.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "state/initial_data_layout.hpp"
#include "state/ring_record_layout.hpp"

namespace korvane2::testing {

// A record of the initial-data file, every item held as a double (integer items are
// exact in it), item(1) being item 1.
template <std::size_t N>
struct WrittenRecord {
  std::array<double, N> item{};  // item[0] is item 1

  double at(int number) const { return item[static_cast<std::size_t>(number - 1)]; }
};

struct WrittenHeader : WrittenRecord<initial_data::kHeader.size()> {
  double Mmax() const { return at(initial_data::kHeaderMmax); }
  double momentum(int k) const { return at(initial_data::kHeaderVbar + k); }  // k = 0, 1, 2
  double Amom(int k) const { return at(initial_data::kHeaderAmom + k); }      // k = 0, 1, 2
  double Phead() const { return at(initial_data::kHeaderPhead); }
  std::int32_t NB() const { return static_cast<std::int32_t>(at(initial_data::kHeaderNB)); }
  std::int32_t Ncub() const { return static_cast<std::int32_t>(at(initial_data::kHeaderNcub)); }
};

struct WrittenBody : WrittenRecord<initial_data::kBody.size()> {
  double m() const { return at(initial_data::kBodyMass); }
  double x(int k) const { return at(initial_data::kBodyPosition + k); }  // barycentric position, k = 0, 1, 2
  double v(int k) const { return at(initial_data::kBodyVelocity + k); }  // barycentric velocity, k = 0, 1, 2
  double rad() const { return at(initial_data::kBodyRadius); }
};

struct WrittenTrailer : WrittenRecord<initial_data::kTrailer.size()> {
  std::int32_t Ntail() const { return static_cast<std::int32_t>(at(initial_data::kTrailerNtail)); }
  std::int32_t NB() const { return static_cast<std::int32_t>(at(initial_data::kTrailerNB)); }
  double Mtot() const { return at(initial_data::kTrailerMtot); }
  double Runit() const { return at(initial_data::kTrailerRunit); }
  double Vfac() const { return at(initial_data::kTrailerVfac); }
};

struct WrittenInitialData {
  bool complete = false;  // the header, header.NB body records and the trailer were read
  std::string failure;    // which item could not be read, when not complete
  WrittenHeader header;
  std::vector<WrittenBody> bodies;
  WrittenTrailer trailer;
  bool bytesAfterTrailer = false;  // anything at all left after the trailer record
};

// Reads an initial-data file with the system's own free-format reader.
WrittenInitialData read_written_initial_data(const std::string& bytes);

// One record of the ring summary file: a ring record, its ring number in Irtb.
using SummaryRecord = RingRecord;

// Reads every record of a ring summary file as ring records. `complete` is false when a record failed part way.
std::vector<SummaryRecord> read_ring_summary(const std::string& bytes, bool* complete = nullptr);

// The lines of a text whose lines end in CR LF, without their terminators. A last line
// not ended by CR LF is returned as well, and `allCrLf` (when given) tells whether every
// line was ended by CR LF (and no LF stood alone).
std::vector<std::string> split_lines(const std::string& bytes, bool* allCrLf = nullptr);

// The number in a free-format field (a double text, possibly with blanks around it);
// fails the calling test (via ADD_FAILURE) and returns NaN when it is not one.
double number_in(const std::string& field);

}  // namespace korvane2::testing
