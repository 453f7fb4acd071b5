#!/usr/bin/env bash
# Installs what is missing (tools/install-deps.sh), then builds korvane2 and runs every
# test: the workflow preset "release" (optimised), or the one named (asan: under
# AddressSanitizer and UndefinedBehaviorSanitizer). The build and the tests use every
# core unless CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL say otherwise.
#
#   bash tools/run-tests.sh [release|asan]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
cmake --workflow --preset "${1:-release}"
