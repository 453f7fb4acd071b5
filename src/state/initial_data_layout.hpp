// The layout of the initial-data file, the contract with the N-body integration program
// that reads it: a header record of 24 items, one body record of 15 items per body and a
// trailer record of 15 items, each item with its kind, meaning and fixed value. The
// writer, the inspector's reader and checks, its page and the tests take the items from
// these tables. Values are in the structure's units unless the meaning says otherwise.
#pragma once

#include <array>

#include "state/record_items.hpp"

namespace korvane2::initial_data {

inline constexpr std::array<RecordItem, 24> kHeader{{
    fixed_item("Hz1", ItemKind::kReal, 0.0, "zero"),
    item("Mmax", ItemKind::kReal, "largest body mass"),
    fixed_item("Hz2", ItemKind::kReal, 0.0, "zero"),
    fixed_item("Hz9", ItemKind::kReal, 0.0, "zero"),
    item("Vbar(1)", ItemKind::kReal, "total momentum of the barycentric velocities, x"),
    item("Vbar(2)", ItemKind::kReal, "total momentum of the barycentric velocities, y"),
    item("Vbar(3)", ItemKind::kReal, "total momentum of the barycentric velocities, z"),
    item("Amom(1)", ItemKind::kReal, "total angular momentum about the barycentre, x"),
    item("Amom(2)", ItemKind::kReal, "total angular momentum about the barycentre, y"),
    item("Amom(3)", ItemKind::kReal, "total angular momentum about the barycentre, z"),
    fixed_item("Hz3", ItemKind::kReal, 0.0, "zero"),
    fixed_item("Hz4", ItemKind::kReal, 0.0, "zero"),
    fixed_item("Hz5", ItemKind::kReal, 0.0, "zero"),
    fixed_item("Hz6", ItemKind::kReal, 0.0, "zero"),
    fixed_item("Hz7", ItemKind::kReal, 0.0, "zero"),
    fixed_item("Hz8", ItemKind::kReal, 0.0, "zero"),
    item("Phead", ItemKind::kReal, "parameter line 16, copied unchanged"),
    fixed_item("Hi1", ItemKind::kInteger, 1.0, "constant"),
    fixed_item("Hi2", ItemKind::kInteger, 1.0, "constant"),
    item("NB", ItemKind::kInteger, "number of bodies, central body included"),
    fixed_item("Hd1", ItemKind::kReal, 1.0, "constant"),
    fixed_item("Hd2", ItemKind::kReal, 0.5, "constant"),
    fixed_item("Hd3", ItemKind::kReal, 0.25, "constant"),
    item("Ncub", ItemKind::kInteger, "nearest integer to the cube root of NB + 1"),
}};

inline constexpr std::array<RecordItem, 15> kBody{{
    item("Mb", ItemKind::kReal, "mass as a fraction of Mtot"),
    item("Xs(1)", ItemKind::kReal, "barycentric coordinate x"),
    item("Xs(2)", ItemKind::kReal, "barycentric coordinate y"),
    item("Xs(3)", ItemKind::kReal, "barycentric coordinate z"),
    item("Vs(1)", ItemKind::kReal, "barycentric velocity x"),
    item("Vs(2)", ItemKind::kReal, "barycentric velocity y"),
    item("Vs(3)", ItemKind::kReal, "barycentric velocity z"),
    fixed_item("Zv1(1)", ItemKind::kReal, 0.0, "zero"),
    fixed_item("Zv1(2)", ItemKind::kReal, 0.0, "zero"),
    fixed_item("Zv1(3)", ItemKind::kReal, 0.0, "zero"),
    fixed_item("Zv2(1)", ItemKind::kReal, 0.0, "zero"),
    fixed_item("Zv2(2)", ItemKind::kReal, 0.0, "zero"),
    fixed_item("Zv2(3)", ItemKind::kReal, 0.0, "zero"),
    item("Rad", ItemKind::kReal, "body radius"),
    fixed_item("Zs", ItemKind::kReal, 0.0, "zero"),
}};

inline constexpr std::array<RecordItem, 15> kTrailer{{
    item("Ntail", ItemKind::kInteger, "parameter line 18, copied unchanged"),
    item("NB", ItemKind::kInteger, "number of bodies"),
    item("Mtot", ItemKind::kReal, "mass unit, kg"),
    item("Runit", ItemKind::kReal, "length unit, m"),
    item("Vfac", ItemKind::kReal, "reciprocal of the velocity unit, s/m"),
    fixed_item("Tz1", ItemKind::kInteger, 0.0, "zero"),
    fixed_item("Tz2", ItemKind::kInteger, 0.0, "zero"),
    fixed_item("Tz3", ItemKind::kInteger, 0.0, "zero"),
    fixed_item("Tz4", ItemKind::kInteger, 0.0, "zero"),
    fixed_item("Tz5", ItemKind::kInteger, 0.0, "zero"),
    fixed_item("Tz6", ItemKind::kInteger, 0.0, "zero"),
    fixed_item("Tz7", ItemKind::kInteger, 0.0, "zero"),
    fixed_item("Tz8", ItemKind::kInteger, 0.0, "zero"),
    fixed_item("Tz9", ItemKind::kInteger, 0.0, "zero"),
    fixed_item("Tz10", ItemKind::kInteger, 0.0, "zero"),
}};

constexpr int kHeaderItems = static_cast<int>(kHeader.size());
constexpr int kBodyItems = static_cast<int>(kBody.size());
constexpr int kTrailerItems = static_cast<int>(kTrailer.size());

// The items the run fills, by number; a vector's number is that of its x component.
constexpr int kHeaderMmax = item_number(kHeader, "Mmax");
constexpr int kHeaderVbar = item_number(kHeader, "Vbar(1)");
constexpr int kHeaderAmom = item_number(kHeader, "Amom(1)");
constexpr int kHeaderPhead = item_number(kHeader, "Phead");
constexpr int kHeaderNB = item_number(kHeader, "NB");
constexpr int kHeaderNcub = item_number(kHeader, "Ncub");
constexpr int kBodyMass = item_number(kBody, "Mb");
constexpr int kBodyPosition = item_number(kBody, "Xs(1)");
constexpr int kBodyVelocity = item_number(kBody, "Vs(1)");
constexpr int kBodyRadius = item_number(kBody, "Rad");
constexpr int kTrailerNtail = item_number(kTrailer, "Ntail");
constexpr int kTrailerNB = item_number(kTrailer, "NB");
constexpr int kTrailerMtot = item_number(kTrailer, "Mtot");
constexpr int kTrailerRunit = item_number(kTrailer, "Runit");
constexpr int kTrailerVfac = item_number(kTrailer, "Vfac");

// A vector's components are consecutive items.
static_assert(item_number(kHeader, "Vbar(3)") == kHeaderVbar + 2 && item_number(kHeader, "Amom(3)") == kHeaderAmom + 2);
static_assert(item_number(kBody, "Xs(3)") == kBodyPosition + 2 && item_number(kBody, "Vs(3)") == kBodyVelocity + 2);

// Every item of a body record is a double: the writer lays the records out as doubles.
static_assert([] {
  for (const RecordItem& i : kBody)
    if (i.kind != ItemKind::kReal) return false;
  return true;
}());

}  // namespace korvane2::initial_data
