// Writing an output file whole or not at all: the bytes go to a temporary file beside it,
// which is renamed over it when complete, so that a failed write leaves the earlier file.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace korvane2::inspect {

// Writes `bytes` as the file `path`. A regular file (or a new one) is replaced through a
// temporary file beside it (`.NAME.XXXXXX`), with symbolic links followed so that a link
// keeps leading to the new file; a device or a pipe is written directly. SIGINT, SIGTERM,
// SIGHUP and SIGQUIT wait until the file is in place, and the file-size limit is a write
// failure. On failure a message naming the file goes to `err`, no temporary file is left,
// and false is returned.
bool write_replacing(const std::string& path, std::string_view bytes, std::ostream& err);

}  // namespace korvane2::inspect
