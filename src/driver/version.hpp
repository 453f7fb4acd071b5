// The version of korvane2 and korvane2-inspect, as --version prints it.
#pragma once

namespace korvane2 {

// The project's version, "major.minor.patch".
const char* program_version();

}  // namespace korvane2
