// Vector instruction sets a kernel can be built for, and which of them the processor
// offers. kAuto takes the widest the processor offers; the others are for the tests and
// benchmarks that compare the paths, every one of which gives the same bits.
#pragma once

namespace korvane2 {

enum class KernelPath { kAuto, kGeneric, kAvx2, kAvx512 };

bool kernel_path_available(KernelPath path);

// `path`, or for kAuto the widest path available.
KernelPath resolved_kernel_path(KernelPath path);

}  // namespace korvane2
