// The atomic replacement of the initial-data file: written as a temporary file beside
// it, which replaces it only when the unit is closed after a complete write.
#pragma once

#include <string>

#include "textio/file_store.hpp"

namespace korvane2::textio {

// A temporary file beside `target` (a name whose links are followed) for an atomic
// replacement, or -1 when the target is not a regular or missing file (a device or a pipe
// is written in place) or its folder refuses a new file. A name too long to be extended
// gets a short temporary name. Its name goes into `tempName`.
int open_temporary_beside(const FileStore& files, const std::string& target, std::string& tempName);

}  // namespace korvane2::textio
