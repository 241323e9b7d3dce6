#!/usr/bin/env bash
# Installs what is missing, builds Varko and starts it.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${VARKO_BUILD_DIR:-$top/build}"

"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVARKO_BENCHMARKS=OFF
cmake --build "$build" --target varko -j"$(nproc)"
exec "$build/src/app/varko" "$@"
