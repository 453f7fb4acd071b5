// Where the console's or the diagnostics' bytes go: a descriptor (standard output,
// standard error) or memory, for a run that a caller holds the texts of.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace korvane2::runtime {

class OutputChannel {
 public:
  // Bytes kept in memory.
  OutputChannel() = default;
  // Bytes written to `fd` as they come.
  explicit OutputChannel(int fd) : fd_(fd) {}

  // Writes the bytes, after erasing a progress line that stands on the descriptor.
  void write(const char* data, std::size_t size);
  void write(const std::string& text) { write(text.data(), text.size()); }
  // A progress line: drawn without a line end, so that the next drawing or erasing
  // overwrites it, and erased before any other bytes.
  void draw_progress_line(const char* data, std::size_t size);
  // Erases the progress line, if one stands; write(2) only, so that a signal handler may
  // call it.
  void erase_progress_line();
  // The descriptor, or -1 for memory.
  int fd() const { return fd_; }
  // What was written to memory.
  const std::string& text() const { return text_; }

 private:
  int fd_ = -1;
  std::string text_;
  std::atomic<bool> progressShown_{false};
};

// Writes all bytes to a descriptor with write(2) only (safe in a signal handler).
bool write_all(int fd, const char* data, std::size_t size);

}  // namespace korvane2::runtime
