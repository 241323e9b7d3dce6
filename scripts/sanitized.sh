#!/usr/bin/env bash
# Builds the suites of the code that owns all its memory (the configuration files, the switch
# texts and numeric entry, the converter's reader and writers) and the suites of the windows
# (the main window, the dialogs, the menus, the listing, the launcher, the converter's display
# and printing) with AddressSanitizer and UndefinedBehaviorSanitizer in a build directory of
# their own and runs them.
# Usage: scripts/sanitized.sh [build-root]   (default: <repository>/build)
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
root=${1:-$repo/build}
build=$root/sanitized
config=(tst_text_file tst_config_file tst_save_load tst_numeric_entry tst_output_switches
        tst_option_switches tst_autoplot_claim tst_converter_reader tst_converter_switches tst_converter_output
        tst_converter_platform tst_converter_frontend tst_converter_printers tst_converter_renderer)
windows=(tst_shell tst_browser_window tst_print_commands tst_print_quit tst_configuration tst_autoplot
         tst_autoplot_reliability tst_dir_list tst_file_name tst_launch_launcher
         tst_command_line_and_ready tst_copies tst_multipliers tst_page tst_port_delay tst_color_processing
         tst_optional_resolution tst_svga_mode tst_pens tst_margins tst_misc_plotter tst_tiling tst_magnify
         tst_control_codes tst_confirmations tst_option_dialogs tst_spin_arrows tst_device_menu tst_destination_menu
         tst_output_configuration tst_placement_menus tst_every_option tst_help
         tst_converter_display tst_converter_print tst_converter_pictures tst_previews tst_autoplot_service)

cmake -S "$repo" -B "$build" -DVARKO_SANITIZE=ON -DVARKO_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)" --target "${config[@]}" "${windows[@]}"

export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# That code owns all its memory: leaks count there. The toolkit keeps some of
# its own until the process ends, so the window suites look for memory errors only.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_stack_use_after_return=1} \
    ctest --test-dir "$build" -j"$(nproc 2>/dev/null || echo 2)" -R "^($(IFS='|'; echo "${config[*]}"))\$" --output-on-failure
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} QT_QPA_PLATFORM=offscreen \
    ctest --test-dir "$build" -j"$(nproc 2>/dev/null || echo 2)" -R "^($(IFS='|'; echo "${windows[*]}"))\$" --output-on-failure
