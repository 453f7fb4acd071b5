// A progress line on a run's diagnostics for a long computation, and the caller's request
// to stop it. The line is shown only when the diagnostics go to a terminal and the work
// will take more than about two seconds, updated in place, and erased when the work ends
// or before any other message. Batch logs and files never see it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "runtime/interrupt_hold.hpp"
#include "runtime/output_channel.hpp"

namespace korvane2::runtime {

class ProgressLine {
 public:
  // `label` starts the line ("ring 2 of 5"); `total` is the work in units of `advance`.
  // The line is drawn on `terminal` (never without one), while `gate` is held if given,
  // so that the end of a run on a signal, which erases it, comes before or after a
  // drawing, never inside one. `cancel`, if given, is the caller's request to stop, which
  // the work polls through cancelled().
  ProgressLine(std::string label, std::int64_t total, OutputChannel* terminal, UnitGate* gate = nullptr,
               const std::atomic<bool>* cancel = nullptr);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Counts work done; any thread may call it.
  void advance(std::int64_t units) { done_.fetch_add(units, std::memory_order_relaxed); }
  // Writes the line when it is due; one thread only, the one that owns the terminal.
  void show_if_due();
  // True once the caller asked the work to stop; any thread may call it.
  bool cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }

 private:
  using Clock = std::chrono::steady_clock;
  std::string label_;
  std::int64_t total_;
  std::atomic<std::int64_t> done_{0};
  OutputChannel* terminal_;  // null unless the line may be drawn
  UnitGate* gate_;
  const std::atomic<bool>* cancel_;
  bool shown_ = false;
  Clock::time_point start_, lastShown_;
};

}  // namespace korvane2::runtime
