// The one gate of the process.
#include "textio/interrupt_hold.hpp"

namespace korvane2::textio {

std::recursive_timed_mutex& unit_gate() {
  static std::recursive_timed_mutex gate;
  return gate;
}

}  // namespace korvane2::textio
