// The structure of an initial-data file as HDF5 initial conditions in the GADGET/SWIFT
// layout: the Header, the bodies as PartType1, SWIFT's Units group and a Parameters
// group that says how the file was made.
#pragma once

#include <optional>
#include <string>

#include "inspect/judge/initial_data_reader.hpp"
#include "inspect/exports/output_units.hpp"
#include "inspect/judge/ring_membership.hpp"
#include "state/run_state.hpp"

namespace korvane2::inspect {

// What the Parameters group says about the run besides the file's own values.
struct Hdf5Provenance {
  std::string dataFile;                  // the initial-data file, as named on the command line
  std::optional<Parameters> parameters;  // the eighteen parameters of the run, when known
  std::string source;                    // where they were read, or why they are not known
};

// The bytes of the HDF5 file, or, when HDF5 refused to build it, why (`error`).
struct Hdf5Image {
  std::string bytes;
  std::string error;
};

// Every body, in the file's order, becomes a collisionless particle of PartType1 with
// ParticleIDs 1..NB, its mass, position, velocity, radius (Radii) and ring (RingNumbers:
// 0 for the central body, -1 where `rings` is null or does not list the body). Masses,
// lengths and velocities are the file's values times the units of `units`; the positions
// are then moved by BoxSize/2 on every axis, so that the barycentre (the file's origin)
// is the centre of a box of 4 times the largest coordinate (of one length unit when every
// body is at the origin). The file is built in memory.
Hdf5Image hdf5_initial_conditions(const InitialData& data, const RingMembership* rings, UnitSystem units,
                                  const Hdf5Provenance& provenance);

// The side of the box: 4 times the largest |coordinate| in the written units, or one
// length unit when every body is at the origin.
double box_size(const InitialData& data, const OutputUnits& units);

}  // namespace korvane2::inspect
