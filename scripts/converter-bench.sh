#!/usr/bin/env bash
# Builds rastrexw and its benchmark in an optimised tree and prints the figures: rastrexw
# against hp2xx on 200,000 polylines at 300 dpi, the reader alone, each program's own peak
# memory and that of a program that only starts the toolkit, a gigabyte of one command, and the
# display's first paint and redraws.
# Usage: scripts/converter-bench.sh [build-root]   (default: <repository>/build-release)
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$repo/build-release}

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" --target rastrexw bench_rastrexw
"$build/bench/converter/bench_rastrexw"
