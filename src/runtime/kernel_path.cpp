/*
 * Tells whether the processor offers a kernel path's instruction set, and turns kAuto into the
 * widest path it offers, else the generic one.
 */
#include "runtime/kernel_path.hpp"

namespace korvane2 {

bool kernel_path_available(KernelPath path) {
  switch (path) {
    case KernelPath::kAvx512: return __builtin_cpu_supports("avx512f");
    case KernelPath::kAvx2: return __builtin_cpu_supports("avx2");
    // kGeneric and kAuto need no processor check, so both count as available.
    default: return true;
  }
}

KernelPath resolved_kernel_path(KernelPath path) {
  if (path != KernelPath::kAuto) return path;
  // AVX-512 is tried before AVX2, so a processor offering both takes AVX-512.
  if (kernel_path_available(KernelPath::kAvx512)) return KernelPath::kAvx512;
  if (kernel_path_available(KernelPath::kAvx2)) return KernelPath::kAvx2;
  return KernelPath::kGeneric;
}

}  // namespace korvane2
