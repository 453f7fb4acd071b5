// A descriptor's bytes go out with write(2) alone, so that a signal handler may write to
// the same descriptor.
#include "runtime/output_channel.hpp"

#include <unistd.h>

#include <cerrno>

namespace korvane2::runtime {

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void OutputChannel::write(const char* data, std::size_t size) {
  erase_progress_line();
  if (fd_ >= 0)
    write_all(fd_, data, size);
  else
    text_.append(data, size);
}

void OutputChannel::draw_progress_line(const char* data, std::size_t size) {
  if (fd_ < 0) return;
  write_all(fd_, data, size);
  progressShown_ = true;
}

void OutputChannel::erase_progress_line() {
  if (progressShown_.exchange(false)) write_all(fd_, "\r\033[K", 4);
}

}  // namespace korvane2::runtime
