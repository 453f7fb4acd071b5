// The computation runs with the fault flags cleared and no trap; the flag a checkpoint
// finds gives the report a run would write.
#include "inspect/dry_run/fault_prediction.hpp"

#include <fenv.h>

#include "runtime/arithmetic_faults.hpp"

namespace korvane2::inspect {

namespace {

// The "M" report with LF line ends and without the blank line before it.
std::string fault_report(int flag) {
  std::string report;
  for (char c : runtime::arithmetic_fault_report(flag))
    if (c != '\r') report.push_back(c);
  return report.substr(report.find("run-time error M"));
}

}  // namespace

FaultPrediction predict_arithmetic_fault(const std::function<void(int& stage)>& compute) {
  FaultPrediction prediction;
  fenv_t caller;
  feholdexcept(&caller);
  try {
    compute(prediction.stage);
  } catch (const runtime::ArithmeticFault& fault) {
    prediction.faulted = true;
    prediction.report = fault_report(fault.flag);
  } catch (...) {
    // A refusal or memory running out: the run tells about those itself.
  }
  fesetenv(&caller);
  return prediction;
}

}  // namespace korvane2::inspect
