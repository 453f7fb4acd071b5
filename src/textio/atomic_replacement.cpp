// The temporary file of an atomic replacement: created beside its target in the same
// folder, so that renaming it over the target replaces the file in one step.
#include "textio/atomic_replacement.hpp"

#include <sys/stat.h>

#include <cerrno>

namespace korvane2::textio {

int open_temporary_beside(const FileStore& files, const std::string& target, std::string& tempName) {
  struct stat st;
  bool exists = files.lstat(target, st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return -1;
  std::size_t slash = target.rfind('/');
  std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  tempName = dir + "." + base + ".XXXXXX";
  int fd = files.make_temporary(tempName);
  if (fd < 0 && errno == ENAMETOOLONG) {
    tempName = dir + ".korvane2.XXXXXX";
    fd = files.make_temporary(tempName);
  }
  if (fd < 0) return -1;
  // A file in memory has no one else to read it; the process's file mask is not read.
  if (files.in_memory()) return fd;
  // The file gets the permissions a newly created or the existing file would have.
  mode_t mode;
  if (exists) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);
  return fd;
}

}  // namespace korvane2::textio
