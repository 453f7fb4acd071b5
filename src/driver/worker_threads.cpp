// Worker threads: a trial start of as many plain threads as the parallel regions will
// use tells whether their stacks fit; then one empty parallel region starts the workers.
#include "driver/worker_threads.hpp"

#include <pthread.h>

#include <vector>

#include <omp.h>

#include "runtime/thread_start.hpp"

namespace korvane2 {

namespace {

void* finish_at_once(void*) { return nullptr; }

}  // namespace

void start_worker_threads() {
  const int workers = omp_get_max_threads() - 1;
  std::vector<pthread_t> trials;
  trials.reserve(static_cast<std::size_t>(workers > 0 ? workers : 0));
  int error = 0;
  for (int i = 0; i < workers && error == 0; ++i) {
    pthread_t thread;
    error = pthread_create(&thread, nullptr, finish_at_once, nullptr);
    if (error == 0) trials.push_back(thread);
  }
  for (pthread_t thread : trials) pthread_join(thread, nullptr);
  if (error != 0) {
    std::size_t stackSize = 0;
    pthread_attr_t attr;
    if (pthread_getattr_default_np(&attr) == 0) {
      pthread_attr_getstacksize(&attr, &stackSize);
      pthread_attr_destroy(&attr);
    }
    runtime::thread_start_failed(error, stackSize);
  }
#pragma omp parallel
  {
  }
}

}  // namespace korvane2
