// Where the console's or the diagnostics' bytes go: a descriptor (standard output,
// standard error) or memory, for a run that a caller holds the texts of.
#pragma once

#include <cstddef>
#include <string>

namespace korvane2::runtime {

class OutputChannel {
 public:
  // Bytes kept in memory.
  OutputChannel() = default;
  // Bytes written to `fd` as they come.
  explicit OutputChannel(int fd) : fd_(fd) {}

  void write(const char* data, std::size_t size);
  void write(const std::string& text) { write(text.data(), text.size()); }
  // The descriptor, or -1 for memory.
  int fd() const { return fd_; }
  // What was written to memory.
  const std::string& text() const { return text_; }

 private:
  int fd_ = -1;
  std::string text_;
};

// Writes all bytes to a descriptor with write(2) only (safe in a signal handler).
bool write_all(int fd, const char* data, std::size_t size);

}  // namespace korvane2::runtime
