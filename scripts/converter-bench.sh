#!/usr/bin/env bash
# Builds rastrexw and its benchmark in an optimised tree and prints the figures beside hp2xx's,
# measured side by side in one run (medians of the rounds, lowest to highest): one thread and all
# cores against hp2xx -t on 200,000 polylines to PNG at 300 dpi, where one thread's time goes,
# the peak memory of each program and of the ten-times file (2,000,000 polylines) against its
# size and the display list, three printers through Ghostscript, the reader alone, a gigabyte of
# one command, and the display's first paint and redraws for both files.
# Usage: scripts/converter-bench.sh [build-root] [rounds]   (default: <repository>/build-release, 5)
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$repo/build-release}
rounds=${2:-5}

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
jobs=$(nproc 2>/dev/null || echo 2)
cmake --build "$build" -j"$((jobs < 8 ? jobs : 8))" --target rastrexw bench_rastrexw
"$build/bench/converter/bench_rastrexw" "" "$rounds"
