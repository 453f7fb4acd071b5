// Reading the ring summary with the system's free-format reader, and numbering the
// bodies by ring in placement order.
#include "inspect/judge/ring_membership.hpp"

#include <array>
#include <cmath>
#include <type_traits>

#include "inspect/judge/compensated_sum.hpp"

#include "inspect/judge/free_format_statement.hpp"
#include "textio/char_source.hpp"
#include "textio/read_status.hpp"

namespace korvane2::inspect {

// Rings are cleared first, and each pass reads one record into a zeroed array of kFieldCount
// doubles. A failure returns with the records read so far still in rings, numbering the bad one
// rings.size() + 1.
std::optional<ReadFailure> read_ring_summary(std::string_view bytes, std::vector<SummaryRecord>& rings) {
  rings.clear();
  textio::MemorySource src(bytes);
  for (;;) {
    std::array<double, ring_record::kFieldCount> v{};
    StatementPlace place;
    const int status = read_items(
        src, v, [](int field) { return is_integer_item(ring_record::kFields, field); }, place);
    // End of file at item 1 means the file ended between records, which is the normal way out. End
    // of file at any later item is a cut-off record and is reported as a failure.
    if (status == textio::kReadEndOfFile && place.failedItem == 1) break;
    if (status != textio::kReadOk)
      return ReadFailure{place.failedLine, "ring record " + std::to_string(rings.size() + 1), place.failedItem,
                         status, stop_reason(status)};
    SummaryRecord record;
    // Each field's double goes into its member cast to that member's type, so integer members take
    // the value truncated toward zero.
    ring_record::for_each_field([&](int field, auto member) {
      using Value = std::remove_cvref_t<decltype(record.*member)>;
      record.*member = static_cast<Value>(v[static_cast<std::size_t>(field - 1)]);
      return true;
    });
    record.line = place.firstLine;
    rings.push_back(record);
  }
  if (rings.empty()) return ReadFailure{1, "ring record 1", 1, textio::kReadEndOfFile, "the file holds no ring"};
  return std::nullopt;
}

// Body 0 is the central body, and the next N3 bodies of each ring in turn get that ring's 1-based
// number. A negative N3 counts as 0, and bodies past the listed ones keep kNoRing. For example, N3
// = 3 and 2 with 5 bodies gives rings 0,1,1,1,2; ring 2's second body has no slot, yet ringBodies
// becomes 1 + 3 + 2 = 6.
RingMembership assign_rings(std::vector<SummaryRecord> rings, int bodies) {
  RingMembership m;
  m.rings = std::move(rings);
  m.ringOfBody.assign(static_cast<std::size_t>(bodies > 0 ? bodies : 0), kNoRing);
  // Starts at 1 for the central body, even when there are no bodies.
  m.ringBodies = 1;
  if (bodies > 0) m.ringOfBody[0] = kCentralBody;
  long next = 1;
  for (std::size_t r = 0; r < m.rings.size(); ++r) {
    const long count = m.rings[r].N3 > 0 ? m.rings[r].N3 : 0;
    for (long k = 0; k < count && next < bodies; ++k, ++next) m.ringOfBody[static_cast<std::size_t>(next)] =
        static_cast<int>(r + 1);
    // Adds the full count, placed or not, so that check_rings can compare it with the number of
    // records.
    m.ringBodies += count;
  }
  return m;
}

int drawn_ring(const RingMembership* rings, std::size_t body) {
  if (body == 0) return kCentralBody;
  // Without a summary, only body 0 is told apart; every other body is ring 1.
  if (rings == nullptr) return 1;
  return body < rings->ringOfBody.size() ? rings->ringOfBody[body] : kNoRing;
}

// Sums per ring with compensated sums, taking each distance from the first body. Body 0 and
// kNoRing bodies are skipped, and a ring without bodies gets mean distance 0.
std::vector<RingStatistics> ring_statistics(const InitialData& data, const RingMembership& membership) {
  const std::size_t rings = membership.rings.size();
  std::vector<RingStatistics> stats(rings);
  std::vector<CompensatedSum> mass(rings), distance(rings);
  for (std::size_t r = 0; r < rings; ++r) stats[r].ring = static_cast<int>(r + 1);
  if (data.bodies.empty()) return stats;
  const BodyRecord& centre = data.bodies.front();
  // Bounded by both sizes, so a membership built for fewer bodies only covers its own.
  for (std::size_t j = 0; j < data.bodies.size() && j < membership.ringOfBody.size(); ++j) {
    const int ring = membership.ringOfBody[j];
    if (ring < 1) continue;
    const BodyRecord& b = data.bodies[j];
    const double dx = b.x(0) - centre.x(0), dy = b.x(1) - centre.x(1), dz = b.x(2) - centre.x(2);
    const std::size_t r = static_cast<std::size_t>(ring - 1);
    ++stats[r].bodies;
    mass[r].add(b.mass());
    distance[r].add(std::sqrt(dx * dx + dy * dy + dz * dz));
  }
  for (std::size_t r = 0; r < rings; ++r) {
    stats[r].mass = mass[r].value();
    stats[r].meanDistance = stats[r].bodies > 0 ? distance[r].value() / stats[r].bodies : 0.0;
  }
  return stats;
}

}  // namespace korvane2::inspect
