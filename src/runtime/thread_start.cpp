// The system says EAGAIN both when a thread's stack cannot be mapped and when the user's
// limit on processes and threads is reached; mapping a stack of the same size tells which.
#include "runtime/thread_start.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "runtime/run_termination.hpp"

namespace korvane2::runtime {

namespace {

bool stack_can_be_mapped(std::size_t stackSize) {
  void* stack = ::mmap(nullptr, stackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (stack == MAP_FAILED) return false;
  ::munmap(stack, stackSize);
  return true;
}

}  // namespace

void thread_start_failed(int error, std::size_t stackSize) {
  if (error != EAGAIN || !stack_can_be_mapped(stackSize)) throw std::bad_alloc();
  const std::string line = std::string("korvane2: a thread of this run cannot be started (") + std::strerror(error) +
                           "): the limit on the number of processes and threads of the user (ulimit -u) is reached\n";
  throw RunTermination{kExitRunTimeFailure, line};
}

}  // namespace korvane2::runtime
