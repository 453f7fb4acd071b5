// Standard input, output and error open before any file is: a descriptor 0, 1 or 2 that
// was closed when the program started would otherwise be the next file opened, and the
// console lines or the messages would land in it.
#pragma once

namespace korvane2::runtime {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. False when that is
// not possible (the program should then end at once, writing nothing).
bool open_standard_streams();

}  // namespace korvane2::runtime
