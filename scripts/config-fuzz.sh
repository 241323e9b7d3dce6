#!/usr/bin/env bash
# Builds the libFuzzer targets of the configuration code with clang and runs each briefly:
# the configuration reader, then VARKO.INI, the recent list, the load commands and the saves.
# Usage: scripts/config-fuzz.sh [build-root]   (default: <repository>/build)
# VARKO_FUZZ_SECONDS sets the running time of each (default 10). Exits non-zero on a crash.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
root=${1:-$repo/build}
build=$root/config-fuzz
seconds=${VARKO_FUZZ_SECONDS:-10}
cxx=${VARKO_FUZZ_CXX:-clang++}

if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "config-fuzz: $cxx not found (apt-get install -y clang)" >&2
    exit 2
fi

# libFuzzer's runtime is a package of its own on Debian; say so instead of failing obscurely.
mkdir -p "$build"
probe=$build/probe.cpp
printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
    'extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }' > "$probe"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe" -o "$build/probe" >"$build/probe.log" 2>&1; then
    cat "$build/probe.log" >&2
    echo "config-fuzz: $cxx cannot link libFuzzer (on Debian: apt-get install -y libclang-rt-14-dev)" >&2
    exit 2
fi

cmake -S "$repo/fuzz" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)"

# New inputs go to a working corpus per target; the seeds are the test fixtures for the reader
# and, for the files, one start with a last configuration and a recent list naming it.
mkdir -p "$build/corpus" "$build/corpus-files" "$build/artifacts"
"$build/config_reader_fuzz" \
    -max_total_time="$seconds" -max_len=70000 -timeout=10 \
    -dict="$repo/fuzz/config.dict" \
    -artifact_prefix="$build/artifacts/" \
    "$build/corpus" "$repo/tests/config/fixtures"
"$build/config_files_fuzz" \
    -max_total_time="$seconds" -max_len=70000 -timeout=10 \
    -dict="$repo/fuzz/config.dict" \
    -artifact_prefix="$build/artifacts/" \
    "$build/corpus-files" "$repo/fuzz/files-seeds"
