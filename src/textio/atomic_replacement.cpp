// The atomic replacement of the initial-data file: a unit written as a temporary file
// beside it (textio/temporary_file), which replaces it only when the unit is closed after
// a complete write; where the folder takes no new file, the existing file written in
// place after a warning.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "textio/temporary_file.hpp"
#include "textio/units.hpp"

namespace korvane2::textio {

int Unit::create_temporary() {
  const int fd = create_temporary_file(table_.files(), replacement_.temporary, replacement_.target);
  if (fd < 0) return errno;
  fd_ = fd;
  // A file still to be created is known by its temporary file until it is renamed.
  struct stat st;
  if (table_.files().stat(replacement_.target, st) != 0 && ::fstat(fd, &st) == 0) {
    dev_ = st.st_dev;
    ino_ = st.st_ino;
  }
  return 0;
}

int UnitTable::open_in_place(int unit, const std::string& name) {
  const int fd = files_.open(name, O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) open_failure(UnitUse::kReplace, name, errno);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    open_failure(UnitUse::kReplace, name, error);
  }
  warnings_.warn("the folder of " + name + " takes no new file, so no temporary file can be made beside it: " +
                 name +
                 " is written in place, over the earlier file, which a failure or an interrupt from here on leaves "
                 "incomplete");
  if (::ftruncate(fd, 0) != 0) {
    const int error = errno;
    ::close(fd);
    io_failure(kReportWriteFault, "WRITE", name, std::strerror(error));
  }
  note_replaced_file(ReplacedFile::kOverwrittenIncomplete);
  Replacement replacement;
  replacement.guarded = true;
  units_[unit] = std::make_unique<Unit>(*this, unit, name, fd, st.st_dev, st.st_ino, std::move(replacement));
  return 0;
}

}  // namespace korvane2::textio
