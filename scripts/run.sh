#!/usr/bin/env bash
# Installs what is missing, builds Varko and its converter and starts Varko.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${VARKO_BUILD_DIR:-$top/build}"

"$top/scripts/install-deps.sh"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVARKO_BENCHMARKS=OFF
# Varko and rastrexw, our converter, which goes beside it: Specify RASTREXW Location opens there.
cmake --build "$build" --target varko rastrexw -j"$(nproc)"
exec "$build/src/app/varko" "$@"
