// The version of korvane2 and korvane2-inspect. The build defines KORVANE2_VERSION for
// this file alone, so that a new version recompiles nothing else.
#include "driver/version.hpp"

namespace korvane2 {

const char* program_version() { return KORVANE2_VERSION; }

}  // namespace korvane2
