#!/usr/bin/env bash
# Builds Varko's libFuzzer targets (fuzz/) with clang and runs each briefly: the configuration
# reader; VARKO.INI, the recent list, the loads and the saves; the writers given values with
# line breaks; the numeric entry of the option
# dialogs; rastrexw's plot-file reader and switch parser.
# Usage: scripts/fuzz.sh [build-root]   (default: <repository>/build)
# VARKO_FUZZ_SECONDS sets the running time of each target (default 10). Exits non-zero on a crash.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
root=$(realpath -m "${1:-$repo/build}") # absolute: a target changes its current directory
build=$root/fuzz
seconds=${VARKO_FUZZ_SECONDS:-10}
cxx=${VARKO_FUZZ_CXX:-clang++}

if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "fuzz: $cxx not found (apt-get install -y clang)" >&2
    exit 2
fi

# libFuzzer's runtime is a package of its own on Debian; say so instead of failing obscurely.
mkdir -p "$build"
probe=$build/probe.cpp
printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
    'extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }' > "$probe"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe" -o "$build/probe" >"$build/probe.log" 2>&1; then
    cat "$build/probe.log" >&2
    echo "fuzz: $cxx cannot link libFuzzer (on Debian: apt-get install -y libclang-rt-14-dev)" >&2
    exit 2
fi

cmake -S "$repo/fuzz" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)"

# fuzz <target> <dictionary or -> <longest input> <seed directories>...
# New inputs go to a working corpus of each target's own; the seed directories are read only.
fuzz() {
    local target=$1 dictionary=$2 longest=$3
    shift 3
    local options=(-max_total_time="$seconds" -max_len="$longest" -timeout=10 -rss_limit_mb=2048
                   -artifact_prefix="$build/artifacts/")
    [ "$dictionary" != - ] && options+=(-dict="$dictionary")
    mkdir -p "$build/corpus-$target" "$build/artifacts"
    echo "fuzz: $target for ${seconds}s"
    "$build/$target" "${options[@]}" "$build/corpus-$target" "$@"
}

fuzz config_reader_fuzz "$repo/fuzz/config.dict" 70000 "$repo/tests/config/fixtures"
fuzz config_files_fuzz "$repo/fuzz/config.dict" 70000 "$repo/fuzz/files-seeds"
fuzz config_writer_fuzz "$repo/fuzz/config.dict" 70000
fuzz numeric_entry_fuzz - 64
fuzz rastrex_reader_fuzz "$repo/fuzz/converter/hpgl.dict" 65536 "$repo/tests/converter/fixtures"
