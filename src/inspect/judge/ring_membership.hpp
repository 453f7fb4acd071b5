// The ring summary file "rngtbout.dat" read back, and the ring of every body: body 1 is
// the central body, then the bodies of ring 1, ring 2 and so on, N3 bodies each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "inspect/judge/initial_data_reader.hpp"
#include "state/ring_record_layout.hpp"

namespace korvane2::inspect {

// A record of the ring summary (its ring number in Irtb), with the line it starts on.
struct SummaryRecord : RingRecord {
  long line = 0;
};

constexpr int kCentralBody = 0;  // ring number of body 1
constexpr int kNoRing = -1;      // a body beyond the bodies of the listed rings

struct RingMembership {
  std::vector<SummaryRecord> rings;
  std::vector<int> ringOfBody;  // per body (0-based): kCentralBody, 1..rings.size(), or kNoRing
  long ringBodies = 0;          // the bodies the rings list, central body included
};

// Reads ring records to the end of the file.
std::optional<ReadFailure> read_ring_summary(std::string_view bytes, std::vector<SummaryRecord>& rings);

// Gives every one of `bodies` bodies its ring.
RingMembership assign_rings(std::vector<SummaryRecord> rings, int bodies);

// The ring in which a picture draws body `body` (0-based): kCentralBody for body 1, its
// ring, or kNoRing beyond the listed rings; without the ring summary (`rings` null) every
// other body is drawn as ring 1.
int drawn_ring(const RingMembership* rings, std::size_t body);

struct RingStatistics {
  int ring = 0;
  int bodies = 0;               // bodies of the ring found in the initial-data file
  double mass = 0.0;            // their mass, in units of Mtot
  double meanDistance = 0.0;    // mean distance from the central body, length units
};

// Per ring: the bodies present, their mass and their mean distance from body 1.
std::vector<RingStatistics> ring_statistics(const InitialData& data, const RingMembership& membership);

}  // namespace korvane2::inspect
