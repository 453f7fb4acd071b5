// The CSV table of korvane2-inspect --csv on a structure made up here: a central body
// and two bodies with values exact in binary, so that every cell is known by hand in
// both unit systems, and the ring column with and without the ring summary.
#include "inspect/exports/csv_table.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/body_record.hpp"
#include "support/case_name.hpp"

namespace korvane2::inspect {
namespace {

constexpr auto body = testing::body_record;

// Body 1 at the origin at rest, body 2 on the x axis, body 3 off it; Mtot 2e30 kg,
// Runit 1.5e11 m, Vfac 0.25 s/m (a velocity unit of 4 m/s).
InitialData three_bodies() {
  InitialData d;
  d.bodies = {body(0.5, {0, 0, 0}, {0, 0, 0}, 0.125), body(0.25, {1, 0, 0}, {0, 0.5, 0}, 0.0625),
              body(0.25, {-1, 0.5, 0}, {0, -0.5, 0.25}, 0.0625)};
  d.trailer[2] = 2.0e30;
  d.trailer[3] = 1.5e11;
  d.trailer[4] = 0.25;
  return d;
}

const std::string kFileHeader =
    "index,ring,mass (Mtot),x (Runit),y (Runit),z (Runit),vx (1/Vfac),vy (1/Vfac),vz (1/Vfac),radius (Runit)\n";

struct CsvCase {
  const char* name;
  std::optional<std::vector<int>> ringBodies;  // N3 of each ring of the summary, or no summary
  UnitSystem units;
  std::string table;
};

class InspectCsvTable : public ::testing::TestWithParam<CsvCase> {};

TEST_P(InspectCsvTable, HoldsEveryBodyInItsRingAndUnits) {
  const CsvCase& c = GetParam();
  const InitialData data = three_bodies();
  std::optional<RingMembership> rings;
  if (c.ringBodies) {
    std::vector<SummaryRecord> records;
    for (int N3 : *c.ringBodies) {
      SummaryRecord record;
      record.Irtb = static_cast<int>(records.size()) + 1;
      record.N3 = N3;
      records.push_back(record);
    }
    rings = assign_rings(records, static_cast<int>(data.bodies.size()));
  }
  EXPECT_EQ(csv_table(data, rings ? &*rings : nullptr, c.units), c.table);
}

INSTANTIATE_TEST_SUITE_P(
    Inspect, InspectCsvTable,
    ::testing::Values(
        // The file's values unchanged, the central body in ring 0.
        CsvCase{"TwoRingsInTheFilesUnits", std::vector<int>{1, 1}, UnitSystem::kFile,
                kFileHeader + "1,0,0.5,0,0,0,0,0,0,0.125\n"
                              "2,1,0.25,1,0,0,0,0.5,0,0.0625\n"
                              "3,2,0.25,-1,0.5,0,0,-0.5,0.25,0.0625\n"},
        // Without the summary only the central body's ring is known.
        CsvCase{"NoRingSummary", std::nullopt, UnitSystem::kFile,
                kFileHeader + "1,0,0.5,0,0,0,0,0,0,0.125\n"
                              "2,,0.25,1,0,0,0,0.5,0,0.0625\n"
                              "3,,0.25,-1,0.5,0,0,-0.5,0.25,0.0625\n"},
        // A summary of one ring of one body leaves body 3 without a ring.
        CsvCase{"BodyBeyondTheListedRings", std::vector<int>{1}, UnitSystem::kFile,
                kFileHeader + "1,0,0.5,0,0,0,0,0,0,0.125\n"
                              "2,1,0.25,1,0,0,0,0.5,0,0.0625\n"
                              "3,,0.25,-1,0.5,0,0,-0.5,0.25,0.0625\n"},
        // Masses times 2e30 kg, lengths times 1.5e11 m, velocities divided by 0.25 s/m,
        // each in the shortest form that reads back as the same double.
        CsvCase{"TwoRingsInSiUnits", std::vector<int>{1, 1}, UnitSystem::kSi,
                "index,ring,mass (kg),x (m),y (m),z (m),vx (m/s),vy (m/s),vz (m/s),radius (m)\n"
                "1,0,1e+30,0,0,0,0,0,0,1.875e+10\n"
                "2,1,5e+29,1.5e+11,0,0,0,2,0,9.375e+09\n"
                "3,2,5e+29,-1.5e+11,7.5e+10,0,0,-2,1,9.375e+09\n"}),
    testing::CaseName());

}  // namespace
}  // namespace korvane2::inspect
