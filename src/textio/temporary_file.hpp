// The temporary file of an atomic replacement: made beside the file it is to replace, so
// that a rename puts it in place in one step, with the permissions that file has.
#pragma once

#include <string>

namespace korvane2::textio {

// The temporary name beside `target`: ".NAME.XXXXXX" in its folder.
std::string temporary_name(const std::string& target);

// Creates the file of the template `temporary` (as made by temporary_name; a name too long
// to be extended becomes ".korvane2.XXXXXX" in the same folder) and gives it the
// permissions that `target` has, or that a newly created file would have. Returns its
// descriptor, with `temporary` its actual name, or -1 with errno set and `temporary`
// emptied.
int create_temporary_file(std::string& temporary, const std::string& target);

}  // namespace korvane2::textio
