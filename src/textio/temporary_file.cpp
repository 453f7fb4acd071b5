// The temporary file of an atomic replacement.
#include "textio/temporary_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace korvane2::textio {

// For "out/run.dat" the last slash is at 3, so folder is 4 and the result is
// "out/.run.dat.XXXXXX"; a target with no slash gets the dot at the front, as in
// ".run.dat.XXXXXX".
std::string temporary_name(const std::string& target) {
  const std::size_t slash = target.rfind('/');
  const std::size_t folder = slash == std::string::npos ? 0 : slash + 1;
  return target.substr(0, folder) + "." + target.substr(folder) + ".XXXXXX";
}

int create_temporary_file(const FileStore& files, std::string& temporary, const std::string& target) {
  int fd = files.make_temporary(temporary);
  // Only a name too long is retried, in the same folder, with a short fixed last component.
  if (fd < 0 && errno == ENAMETOOLONG) {
    const std::size_t slash = temporary.rfind('/');
    const std::size_t folder = slash == std::string::npos ? 0 : slash + 1;
    temporary = temporary.substr(0, folder) + ".korvane2.XXXXXX";
    fd = files.make_temporary(temporary);
  }
  if (fd < 0) {
    const int error = errno;
    temporary.clear();
    errno = error;
    return -1;
  }
  if (files.in_memory()) return fd;
  struct stat st;
  mode_t mode;
  if (files.stat(target, st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    // umask can only be read by setting it, so it is set back at once; with a mask of 022 the new
    // file gets 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  return fd;
}

}  // namespace korvane2::textio
