// The initial-data file for the N-body integration program: a header record, one
// record per body and a trailer record, written on unit 5.
#pragma once

#include <string>
#include <vector>

#include "state/run_state.hpp"
#include "textio/run_context.hpp"

namespace korvane2 {

// The bodies' values as the written file gives them back to a reader (16 significant
// digits), body 1 first: kept by the writer, which forms their texts anyway.
struct WrittenBodies {
  std::vector<double> mass, radius;        // NB values
  std::vector<double> position, velocity;  // NB x 3 values, body by body
};

// Opens unit 5 on the (already resolved and checked) name, writes NB + 2 records and
// closes the unit. With `kept`, the bodies' values as written are kept there as well.
void write_initial_data_file(textio::RunContext& ctx, const Parameters& par, const Constants& con, const RingLoop& loop,
                             const Structure& str, const std::string& name, WrittenBodies* kept = nullptr);

}  // namespace korvane2
