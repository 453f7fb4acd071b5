// A thread of the run that cannot be started: memory that is missing is the run's "not
// enough memory"; a limit on the number of threads is said as such.
#pragma once

#include <cstddef>

namespace korvane2::runtime {

// For a pthread_create that failed with `error` for a thread of `stackSize` bytes of
// stack. Throws std::bad_alloc when the stack's memory is what is missing; otherwise
// throws RunTermination{1} with one line naming the limit on processes and threads.
[[noreturn]] void thread_start_failed(int error, std::size_t stackSize);

}  // namespace korvane2::runtime
