// The temporary file of an atomic replacement: made beside the file it is to replace, so
// that a rename puts it in place in one step, with the permissions that file has.
#pragma once

#include <string>

#include "textio/file_store.hpp"

namespace korvane2::textio {

// The temporary name beside `target`: ".NAME.XXXXXX" in its folder.
std::string temporary_name(const std::string& target);

// Creates in `files` the file of the template `temporary` (as made by temporary_name; a
// name too long to be extended becomes ".korvane2.XXXXXX" in the same folder) and gives it
// the permissions that `target` has, or that a newly created file would have (a file in
// memory keeps its own, and the process's file mask is not read). Returns its descriptor,
// with `temporary` its actual name, or -1 with errno set and `temporary` emptied.
int create_temporary_file(const FileStore& files, std::string& temporary, const std::string& target);

}  // namespace korvane2::textio
