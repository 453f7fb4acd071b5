// The HDF5 initial conditions of korvane2-inspect --hdf5, read back with the HDF5 library:
// the GADGET header, the bodies of PartType1 as the file's values times their units in a
// box about the barycentre, SWIFT's units and the Parameters group, on small structures
// whose values are worked out by hand.
#include "inspect/exports/hdf5_initial_conditions.hpp"

#include <gtest/gtest.h>
#include <hdf5.h>

#include <cstdint>
#include <string>
#include <vector>

#include "driver/version.hpp"
#include "support/body_record.hpp"
#include "support/case_name.hpp"
#include "support/hdf5_file.hpp"
#include "textio/text12.hpp"

namespace korvane2::inspect {
namespace {

using testing::Hdf5File;

// Units chosen so that every product is exact: Mtot 2e30 kg, Runit 1.5e11 m and a
// velocity unit 1/Vfac of 4 m/s.
constexpr double kMtot = 2e30, kRunit = 1.5e11, kVfac = 0.25;

constexpr auto body = testing::body_record;

InitialData structure(std::vector<BodyRecord> bodies) {
  InitialData d;
  d.bodies = std::move(bodies);
  d.header[16] = 0.5;  // Phead
  d.header[19] = static_cast<double>(d.bodies.size());
  d.trailer[0] = 7;  // Ntail
  d.trailer[1] = static_cast<double>(d.bodies.size());
  d.trailer[2] = kMtot;
  d.trailer[3] = kRunit;
  d.trailer[4] = kVfac;
  return d;
}

// A central body of half the mass and two bodies of a quarter; the largest coordinate is
// 0.5 length units.
InitialData three_bodies() {
  return structure({body(0.5, {-0.25, 0, 0}, {0, -1, 0}, 0.125), body(0.25, {0.5, 0, 0}, {0, 2, 0}, 0.0625),
                    body(0.25, {0, 0, -0.5}, {1, 0, 0}, 0.0625)});
}

Hdf5Provenance no_parameters() { return {"ring.ini", std::nullopt, "not available: none here"}; }

Hdf5File written(const InitialData& d, UnitSystem units, const RingMembership* rings = nullptr,
                 const Hdf5Provenance& provenance = no_parameters()) {
  const Hdf5Image image = hdf5_initial_conditions(d, rings, units, provenance);
  EXPECT_EQ(image.error, "");
  return Hdf5File(image.bytes);
}

TEST(InspectHdf5InitialConditions, HeaderHasTheGadgetAttributesWithTheBodiesAsPartType1) {
  const Hdf5File f = written(three_bodies(), UnitSystem::kSi);
  EXPECT_EQ(f.integers("Header", "NumPart_ThisFile"), (std::vector<long long>{0, 3, 0, 0, 0, 0}));
  EXPECT_EQ(f.integers("Header", "NumPart_Total"), (std::vector<long long>{0, 3, 0, 0, 0, 0}));
  EXPECT_EQ(f.integers("Header", "NumPart_Total_HighWord"), (std::vector<long long>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(f.reals("Header", "MassTable"), (std::vector<double>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(f.reals("Header", "Time"), std::vector<double>{0.0});
  EXPECT_EQ(f.reals("Header", "Redshift"), std::vector<double>{0.0});
  EXPECT_EQ(f.integers("Header", "NumFilesPerSnapshot"), std::vector<long long>{1});
  EXPECT_EQ(f.integers("Header", "Flag_Entropy_ICs"), std::vector<long long>{0});
  EXPECT_EQ(f.integers("Header", "Dimension"), std::vector<long long>{3});
  EXPECT_EQ(f.integer_dataset("PartType1/ParticleIDs"), (std::vector<long long>{1, 2, 3}));
  EXPECT_FALSE(f.has("PartType0"));
}

// SI: masses times Mtot, lengths times Runit, velocities divided by Vfac; the box is 4
// times the largest coordinate, 0.5 Runit = 7.5e10 m, and the barycentric origin its
// centre, 1.5e11 m on every axis.
TEST(InspectHdf5InitialConditions, SiValuesAreTheFilesTimesItsUnitsInABoxAboutTheOrigin) {
  const Hdf5File f = written(three_bodies(), UnitSystem::kSi);
  EXPECT_EQ(f.reals("Header", "BoxSize"), std::vector<double>{3e11});
  EXPECT_EQ(f.real_dataset("PartType1/Masses"), (std::vector<double>{1e30, 5e29, 5e29}));
  EXPECT_EQ(f.real_dataset("PartType1/Coordinates"),
            (std::vector<double>{1.125e11, 1.5e11, 1.5e11, 2.25e11, 1.5e11, 1.5e11, 1.5e11, 1.5e11, 7.5e10}));
  EXPECT_EQ(f.real_dataset("PartType1/Velocities"), (std::vector<double>{0, -4, 0, 0, 8, 0, 4, 0, 0}));
  EXPECT_EQ(f.real_dataset("PartType1/Radii"), (std::vector<double>{1.875e10, 9.375e9, 9.375e9}));
  EXPECT_EQ(f.dims("PartType1/Coordinates"), (std::vector<long long>{3, 3}));
  EXPECT_EQ(f.dims("PartType1/Masses"), (std::vector<long long>{3}));
  EXPECT_EQ(f.reals("Units", "Unit length in cgs (U_L)"), std::vector<double>{100.0});
  EXPECT_EQ(f.reals("Units", "Unit mass in cgs (U_M)"), std::vector<double>{1000.0});
  EXPECT_EQ(f.reals("Units", "Unit time in cgs (U_t)"), std::vector<double>{1.0});
  EXPECT_EQ(f.reals("Units", "Unit current in cgs (U_I)"), std::vector<double>{1.0});
  EXPECT_EQ(f.reals("Units", "Unit temperature in cgs (U_T)"), std::vector<double>{1.0});
}

// The file's units: its values unchanged (G = 1), a box of 2 length units, and the units
// in cgs: Runit = 1.5e13 cm, Mtot = 2e33 g, time Runit Vfac = 3.75e10 s.
TEST(InspectHdf5InitialConditions, FileUnitsKeepTheValuesAndNameTheUnitsInCgs) {
  const Hdf5File f = written(three_bodies(), UnitSystem::kFile);
  EXPECT_EQ(f.reals("Header", "BoxSize"), std::vector<double>{2.0});
  EXPECT_EQ(f.real_dataset("PartType1/Masses"), (std::vector<double>{0.5, 0.25, 0.25}));
  EXPECT_EQ(f.real_dataset("PartType1/Coordinates"), (std::vector<double>{0.75, 1, 1, 1.5, 1, 1, 1, 1, 0.5}));
  EXPECT_EQ(f.real_dataset("PartType1/Velocities"), (std::vector<double>{0, -1, 0, 0, 2, 0, 1, 0, 0}));
  EXPECT_EQ(f.reals("Units", "Unit length in cgs (U_L)"), std::vector<double>{1.5e13});
  EXPECT_DOUBLE_EQ(f.reals("Units", "Unit mass in cgs (U_M)").at(0), 2e33);
  EXPECT_EQ(f.reals("Units", "Unit time in cgs (U_t)"), std::vector<double>{3.75e10});
  EXPECT_EQ(f.text("Parameters", "Units"), "file");
}

struct BoxCase {
  const char* name;
  UnitSystem units;
  double boxSize;
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class InspectHdf5OneBody : public ::testing::TestWithParam<BoxCase> {};

// One body at the origin has no extent: the box is one length unit, the body at its centre.
TEST_P(InspectHdf5OneBody, SitsAtTheCentreOfABoxOfOneLengthUnit) {
  const Hdf5File f = written(structure({body(1.0, {0, 0, 0}, {0, 0, 0}, 0.001)}), GetParam().units);
  const double b = GetParam().boxSize;
  EXPECT_EQ(f.reals("Header", "BoxSize"), std::vector<double>{b});
  EXPECT_EQ(f.real_dataset("PartType1/Coordinates"), (std::vector<double>{b / 2, b / 2, b / 2}));
  EXPECT_EQ(f.integer_dataset("PartType1/ParticleIDs"), std::vector<long long>{1});
  EXPECT_EQ(f.integer_dataset("PartType1/RingNumbers"), std::vector<long long>{0});
}

INSTANTIATE_TEST_SUITE_P(InspectHdf5InitialConditions, InspectHdf5OneBody,
                         ::testing::Values(BoxCase{"Si", UnitSystem::kSi, kRunit},
                                           BoxCase{"File", UnitSystem::kFile, 1.0}),
                         testing::CaseName());

// Massless tracers keep their place and speed; only their mass is 0.
TEST(InspectHdf5InitialConditions, MasslessTracersKeepTheirPositionsAndVelocities) {
  const Hdf5File f = written(structure({body(1.0, {0, 0, 0}, {0, 0, 0}, 0.01), body(0.0, {0.25, 0, 0}, {0, 2, 0}, 0),
                                        body(0.0, {-0.25, 0, 0}, {0, -2, 0}, 0)}),
                             UnitSystem::kSi);
  EXPECT_EQ(f.real_dataset("PartType1/Masses"), (std::vector<double>{2e30, 0, 0}));
  EXPECT_EQ(f.reals("Header", "BoxSize"), std::vector<double>{1.5e11});
  EXPECT_EQ(f.real_dataset("PartType1/Coordinates"),
            (std::vector<double>{7.5e10, 7.5e10, 7.5e10, 1.125e11, 7.5e10, 7.5e10, 3.75e10, 7.5e10, 7.5e10}));
  EXPECT_EQ(f.real_dataset("PartType1/Velocities"), (std::vector<double>{0, 0, 0, 0, 8, 0, 0, -8, 0}));
}

TEST(InspectHdf5InitialConditions, RingNumbersComeFromTheRingSummaryOrAreUnknown) {
  const InitialData d = three_bodies();
  EXPECT_EQ(written(d, UnitSystem::kSi).integer_dataset("PartType1/RingNumbers"), (std::vector<long long>{0, -1, -1}));
  SummaryRecord one;
  one.N3 = 1;
  const RingMembership rings = assign_rings({one, one}, 3);
  EXPECT_EQ(written(d, UnitSystem::kSi, &rings).integer_dataset("PartType1/RingNumbers"),
            (std::vector<long long>{0, 1, 2}));
}

TEST(InspectHdf5InitialConditions, ParametersGroupHoldsTheEighteenParametersAndTheVersion) {
  Parameters par;
  par.NRing = 3;
  par.N30 = 12;
  par.Mstr = 2.002002e30;
  par.Ctilt = 0.3;
  par.Incl = 0.1;
  par.fnIni = textio::make_text12("ring.ini");
  par.Ntail = 7;
  const Hdf5File f = written(three_bodies(), UnitSystem::kSi, nullptr, {"run/ring.ini", par, "read from run/Korvane2.dat"});
  EXPECT_EQ(f.attribute_names("Parameters"),
            (std::vector<std::string>{"Ctilt", "EPS", "Ecc", "FN3", "Fcen", "Incl", "InitialDataFile", "Irot", "Itab",
                                      "Mstr", "N30", "NRing", "Ntail", "ParametersAvailable", "ParametersSource",
                                      "Phead", "R1au", "Rho", "Units", "Version", "dRr", "fnIni", "okf0"}));
  EXPECT_EQ(f.integers("Parameters", "NRing"), std::vector<long long>{3});
  EXPECT_EQ(f.integers("Parameters", "N30"), std::vector<long long>{12});
  EXPECT_EQ(f.reals("Parameters", "Mstr"), std::vector<double>{2.002002e30});
  EXPECT_EQ(f.reals("Parameters", "Ctilt"), std::vector<double>{0.3});
  EXPECT_EQ(f.text("Parameters", "fnIni"), "ring.ini");
  EXPECT_EQ(f.integers("Parameters", "Ntail"), std::vector<long long>{7});
  EXPECT_EQ(f.integers("Parameters", "ParametersAvailable"), std::vector<long long>{1});
  EXPECT_EQ(f.text("Parameters", "ParametersSource"), "read from run/Korvane2.dat");
  EXPECT_EQ(f.text("Parameters", "InitialDataFile"), "run/ring.ini");
  EXPECT_EQ(f.text("Parameters", "Units"), "si");
  EXPECT_EQ(f.text("Parameters", "Version"), std::string("korvane2-inspect ") + program_version());
}

// Without the parameter file: what the initial-data file and the ring summary say.
TEST(InspectHdf5InitialConditions, WithoutParametersTheGroupSaysSoAndKeepsWhatTheFileTells) {
  SummaryRecord one;
  one.N3 = 1;
  const RingMembership rings = assign_rings({one, one}, 3);
  const Hdf5File f = written(three_bodies(), UnitSystem::kSi, &rings);
  EXPECT_EQ(f.attribute_names("Parameters"),
            (std::vector<std::string>{"InitialDataFile", "NRing", "Ntail", "ParametersAvailable", "ParametersSource",
                                      "Phead", "Units", "Version"}));
  EXPECT_EQ(f.integers("Parameters", "ParametersAvailable"), std::vector<long long>{0});
  EXPECT_EQ(f.text("Parameters", "ParametersSource"), "not available: none here");
  EXPECT_EQ(f.reals("Parameters", "Phead"), std::vector<double>{0.5});
  EXPECT_EQ(f.integers("Parameters", "Ntail"), std::vector<long long>{7});
  EXPECT_EQ(f.integers("Parameters", "NRing"), std::vector<long long>{2});
}

TEST(InspectHdf5InitialConditions, AValueThatTheUnitsMakeInfiniteIsRefused) {
  const InitialData d = structure({body(1.0, {0, 0, 0}, {0, 0, 0}, 0.01), body(0.0, {1e300, 0, 0}, {0, 0, 0}, 0)});
  const Hdf5Image image = hdf5_initial_conditions(d, nullptr, UnitSystem::kSi, no_parameters());
  EXPECT_EQ(image.bytes, "");
  EXPECT_EQ(image.error, "body 2 has a value that is not finite in kg, m and m/s");
  EXPECT_EQ(hdf5_initial_conditions(d, nullptr, UnitSystem::kFile, no_parameters()).error, "");
}

}  // namespace
}  // namespace korvane2::inspect
