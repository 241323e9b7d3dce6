#!/usr/bin/env bash
# Builds the libFuzzer target of rastrexw's plot-file reader and switch parser with clang and
# runs it briefly. Usage: scripts/converter-fuzz.sh [build-root]   (default: <repository>/build)
# VARKO_FUZZ_SECONDS sets the running time (default 20). Exits non-zero on a crash.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
root=${1:-$repo/build}
build=$root/converter-fuzz
seconds=${VARKO_FUZZ_SECONDS:-20}
cxx=${VARKO_FUZZ_CXX:-clang++}

if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "converter-fuzz: $cxx not found (apt-get install -y clang)" >&2
    exit 2
fi

# libFuzzer's runtime is a package of its own on Debian; say so instead of failing obscurely.
mkdir -p "$build"
probe=$build/probe.cpp
printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
    'extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }' > "$probe"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe" -o "$build/probe" >"$build/probe.log" 2>&1; then
    cat "$build/probe.log" >&2
    echo "converter-fuzz: $cxx cannot link libFuzzer (on Debian: apt-get install -y libclang-rt-14-dev)" >&2
    exit 2
fi

cmake -S "$repo/fuzz/converter" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)"

# New inputs go to the working corpus; the plot-file fixtures are seeds only.
mkdir -p "$build/corpus" "$build/artifacts"
"$build/rastrex_reader_fuzz" \
    -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -dict="$repo/fuzz/converter/hpgl.dict" \
    -artifact_prefix="$build/artifacts/" \
    "$build/corpus" "$repo/tests/converter/fixtures"
