# Run-time options of the checked build, sourced by scripts/test-sanitizers and scripts/fuzz.
# Every report stops the process with a failing status and a stack with file and line.
sanitizers_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# new_delete_type_mismatch is off: it checks sized deletes only, which clang 14 does not emit
# for our code (-fsized-deallocation is off by default), while the web engine, built by gcc,
# trips it inside its own code.
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:new_delete_type_mismatch=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$sanitizers_dir/lsan.supp:print_suppressions=0"
unset sanitizers_dir
