// Reading an initial-data file back with the system's free-format reader: the header,
// the body records and the trailer, each record with the line it starts on.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/initial_data_layout.hpp"

namespace korvane2::inspect {

using initial_data::kBodyItems;
using initial_data::kHeaderItems;
using initial_data::kTrailerItems;

struct BodyRecord {
  std::array<double, kBodyItems> item{};  // item[0] is item 1
  long line = 0;                          // line of the record's first value

  double at(int number) const { return item[static_cast<std::size_t>(number - 1)]; }
  double mass() const { return at(initial_data::kBodyMass); }
  double x(int k) const { return at(initial_data::kBodyPosition + k); }  // position, k = 0, 1, 2
  double v(int k) const { return at(initial_data::kBodyVelocity + k); }  // velocity, k = 0, 1, 2
  double radius() const { return at(initial_data::kBodyRadius); }
};

// Every item is held as a double; integer items are exact in it.
struct InitialData {
  std::array<double, kHeaderItems> header{};
  long headerLine = 0;
  std::vector<BodyRecord> bodies;
  std::array<double, kTrailerItems> trailer{};
  long trailerLine = 0;
  int recordsAfterTrailer = 0;  // complete records after the trailer

  double header_item(int item) const { return header[static_cast<std::size_t>(item - 1)]; }
  double trailer_item(int item) const { return trailer[static_cast<std::size_t>(item - 1)]; }
  // The three items of a vector from its x component's item on.
  std::array<double, 3> header_vector(int first) const {
    return {header_item(first), header_item(first + 1), header_item(first + 2)};
  }
  double Mmax() const { return header_item(initial_data::kHeaderMmax); }
  double Phead() const { return header_item(initial_data::kHeaderPhead); }
  int header_NB() const { return static_cast<int>(header_item(initial_data::kHeaderNB)); }
  int header_Ncub() const { return static_cast<int>(header_item(initial_data::kHeaderNcub)); }
  int Ntail() const { return static_cast<int>(trailer_item(initial_data::kTrailerNtail)); }
  int trailer_NB() const { return static_cast<int>(trailer_item(initial_data::kTrailerNB)); }
  double Mtot() const { return trailer_item(initial_data::kTrailerMtot); }
  double Runit() const { return trailer_item(initial_data::kTrailerRunit); }
  double Vfac() const { return trailer_item(initial_data::kTrailerVfac); }
};

// Where and why reading stopped.
struct ReadFailure {
  long line = 0;       // line of the file (1-based) where the failing item was looked for
  std::string record;  // "header", "body record 7", "trailer"
  int item = 0;        // item of that record (1-based)
  int status = 0;      // read status
  std::string why;     // a sentence for the person reading the file

  std::string text() const;
};

// Reads the header, then every further record of a body record's items to the end of the
// file. The trailer is the last record when it reads with the trailer's types, otherwise
// the record after header item 20 body records when that one does; the records before
// the trailer are the bodies, those after it are counted. The count of body records is
// therefore what the file holds, whatever the header says.
std::optional<ReadFailure> read_initial_data(std::string_view bytes, InitialData& data);

}  // namespace korvane2::inspect
