#!/usr/bin/env bash
# Installs what is missing, builds Varko with its tests and runs the whole suite.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
# A tree of its own (Debug, with the tests): the Release tree of run.sh is what is started and
# installed, and neither rebuilds the other.
build="${VARKO_TEST_BUILD_DIR:-$top/build-tests}"

"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Debug
cmake --build "$build" -j"$(nproc)"
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)")

# The project builds with clang as with GCC, warnings counting as errors.
if command -v clang++ >/dev/null 2>&1; then
    CC=clang CXX=clang++ cmake -S "$top" -B "$build/clang" -DCMAKE_BUILD_TYPE=Debug -DVARKO_BENCHMARKS=OFF \
        -DCMAKE_CXX_FLAGS=-Werror >/dev/null
    cmake --build "$build/clang" -j"$(nproc)"
fi

# The configuration code and the main window again under the sanitizers, and the
# readers and the numeric entry briefly under the fuzzer.
for extra in sanitized.sh fuzz.sh; do
    if [ -x "$top/scripts/$extra" ]; then
        "$top/scripts/$extra" "$build"
    fi
done
