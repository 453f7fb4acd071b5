// The place is two atomics set by the driver's thread and read by the fault handler on
// whichever thread faults; the line is put together in a fixed buffer without allocation.
#include "textio/fault_place.hpp"

#include <unistd.h>

#include <atomic>
#include <cstring>

#include "textio/units.hpp"

namespace korvane2::textio {

namespace {

std::atomic<const char*> placePhase{nullptr};
std::atomic<int> placeRing{0};

void append(char* line, std::size_t& used, std::size_t capacity, const char* text) {
  const std::size_t n = std::strlen(text);
  const std::size_t room = capacity - used;
  const std::size_t take = n < room ? n : room;
  std::memcpy(line + used, text, take);
  used += take;
}

}  // namespace

void enter_fault_place(const char* phase, int ring) {
  placeRing.store(ring);
  placePhase.store(phase);
}

void leave_fault_place() { placePhase.store(nullptr); }

void write_fault_place() {
  const char* phase = placePhase.load();
  if (phase == nullptr) return;
  const int ring = placeRing.load();
  char line[256];
  std::size_t used = 0;
  const std::size_t capacity = sizeof line - 1;
  append(line, used, capacity, "korvane2: the arithmetic fault arose in ");
  if (ring > 0) {
    char digits[16];
    int n = 0;
    for (int r = ring; r > 0; r /= 10) digits[n++] = static_cast<char>('0' + r % 10);
    char number[16];
    for (int k = 0; k < n; ++k) number[k] = digits[n - 1 - k];
    number[n] = '\0';
    append(line, used, capacity, "ring ");
    append(line, used, capacity, number);
    append(line, used, capacity, ", in ");
  }
  append(line, used, capacity, phase);
  line[used++] = '\n';
  write_all(STDERR_FILENO, line, used);
}

}  // namespace korvane2::textio
