#!/usr/bin/env bash
# Builds the configuration test suites with AddressSanitizer and UndefinedBehaviorSanitizer in
# a build directory of their own and runs them.
# Usage: scripts/config-sanitized.sh [build-root]   (default: <repository>/build)
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
root=${1:-$repo/build}
build=$root/config-sanitized
targets=(config_textfile_test config_file_test config_commands_test)

cmake -S "$repo" -B "$build" -DVARKO_SANITIZE=ON -DVARKO_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" -R '^config_' --output-on-failure
