// The ring record: the six fields of a record of the ring table "rngtbinp.dat", which
// the ring summary "rngtbout.dat" shares, so that a summary can serve as the table of a
// later run. The table's reader, the summary's writer, the inspector's reader and the
// tests take the fields, their order and their kinds from here.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "state/record_items.hpp"

namespace korvane2 {

// The values of one ring record. The table's ring number is read and never used; the
// summary writes the ring's number there.
struct RingRecord {
  std::int32_t Irtb = 0;  // ring number
  std::int32_t N3 = 0;    // bodies of the ring
  double okf = 0.0;       // ring coefficient
  double Ctilt = 0.0;     // tilt coefficient
  double Rring = 0.0;     // semi-major axis, m
  double Mbr = 0.0;       // mass of one body, kg
};

namespace ring_record {

inline constexpr std::array<RecordItem, 6> kFields{{
    item("Irtb", ItemKind::kInteger, "ring number"),
    item("N3", ItemKind::kInteger, "number of bodies of the ring"),
    item("okf", ItemKind::kReal, "ring coefficient: the iteration's start in the table, its result in the summary"),
    item("Ctilt", ItemKind::kReal, "tilt coefficient"),
    item("Rring", ItemKind::kReal, "semi-major axis of the ring, m"),
    item("Mbr", ItemKind::kReal, "mass of one body of the ring, kg"),
}};

constexpr int kFieldCount = static_cast<int>(kFields.size());
constexpr int kIrtb = item_number(kFields, "Irtb");
constexpr int kN3 = item_number(kFields, "N3");
constexpr int kOkf = item_number(kFields, "okf");
constexpr int kCtilt = item_number(kFields, "Ctilt");
constexpr int kRring = item_number(kFields, "Rring");
constexpr int kMbr = item_number(kFields, "Mbr");

// Calls visit(field, member) for the fields in record order, `member` pointing into a
// RingRecord, as long as visit returns true; true when every call did.
template <typename Visit>
constexpr bool for_each_field(Visit&& visit) {
  return visit(kIrtb, &RingRecord::Irtb) && visit(kN3, &RingRecord::N3) && visit(kOkf, &RingRecord::okf) &&
         visit(kCtilt, &RingRecord::Ctilt) && visit(kRring, &RingRecord::Rring) && visit(kMbr, &RingRecord::Mbr);
}

// The members are visited in field order, each of its field's kind.
static_assert([] {
  int next = 1;
  bool kinds = true;
  for_each_field([&](int field, auto member) {
    using Value = std::remove_cvref_t<decltype(RingRecord{}.*member)>;
    kinds = kinds && field == next++ && std::is_integral_v<Value> == is_integer_item(kFields, field);
    return true;
  });
  return kinds && next == kFieldCount + 1;
}());

}  // namespace ring_record
}  // namespace korvane2
