// Byte-frozen: the "M" reports are the program's own bytes; tests hold them.
#include "runtime/arithmetic_faults.hpp"

namespace korvane2::runtime {

int first_arithmetic_fault(int flags) {
  if (flags & FE_DIVBYZERO) return FE_DIVBYZERO;
  if (flags & FE_OVERFLOW) return FE_OVERFLOW;
  return FE_INVALID;
}

void check_arithmetic(const char* phase, int ring) {
  const int flags = fetestexcept(kArithmeticFaults);
  if (flags != 0) throw ArithmeticFault{first_arithmetic_fault(flags), phase, ring};
}

std::string arithmetic_fault_report(int flag) {
  switch (flag) {
    case FE_OVERFLOW: return "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n";
    case FE_DIVBYZERO: return "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by zero\r\n";
    default:
      // An invalid operation, including the square root or power of an argument outside
      // its domain.
      return "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n";
  }
}

std::string arithmetic_fault_place(const std::string& phase, int ring) {
  if (phase.empty()) return {};
  const std::string where = ring > 0 ? "ring " + std::to_string(ring) + ", in " + phase : phase;
  return "korvane2: the arithmetic fault arose in " + where + "\n";
}

}  // namespace korvane2::runtime
