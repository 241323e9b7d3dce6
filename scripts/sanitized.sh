#!/usr/bin/env bash
# Builds the configuration suites, the main-window suites and the suites of the listing, the
# file dialog and the launcher with AddressSanitizer and UndefinedBehaviorSanitizer in a build
# directory of their own and runs them.
# Usage: scripts/sanitized.sh [build-root]   (default: <repository>/build)
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
root=${1:-$repo/build}
build=$root/sanitized
config=(config_textfile_test config_file_test config_commands_test)
windows=(tst_shell tst_browser_window tst_print_commands tst_print_quit tst_configuration tst_autoplot
         tst_autoplot_reliability tst_dir_list tst_file_dialog tst_launch_launcher)

cmake -S "$repo" -B "$build" -DVARKO_SANITIZE=ON -DVARKO_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" --target "${config[@]}" "${windows[@]}"

export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The configuration code owns all its memory: leaks count there. The toolkit keeps some of
# its own until the process ends, so the window suites look for memory errors only.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_stack_use_after_return=1} \
    ctest --test-dir "$build" -R "^($(IFS='|'; echo "${config[*]}"))\$" --output-on-failure
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} QT_QPA_PLATFORM=offscreen \
    ctest --test-dir "$build" -R "^($(IFS='|'; echo "${windows[*]}"))\$" --output-on-failure
