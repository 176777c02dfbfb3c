# Checked builds: AddressSanitizer with UndefinedBehaviorSanitizer, and the fuzz targets.
# Both are off in the normal build; scripts/test-sanitizers and scripts/fuzz configure a
# build folder of their own (build-sanitize) with clang and both switched on.
#
# Only the project's code is instrumented: Qt and the other libraries are the distribution's.
# ASan still sees their heap (it replaces malloc for the whole process); UBSan checks our code,
# including the Qt templates it instantiates.

option(TASKWALL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TASKWALL_FUZZ "Build the libFuzzer targets of tests/fuzz (clang only)" OFF)

if(TASKWALL_SANITIZE)
  # Undefined behaviour stops the process at the first report, like a memory error, so that a
  # test cannot pass over it. Frame pointers keep the reports' stacks cheap and complete.
  set(taskwall_sanitize_flags
    -fsanitize=address,undefined
    -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_compile_options(${taskwall_sanitize_flags})
  add_link_options(${taskwall_sanitize_flags})
endif()

if(TASKWALL_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TASKWALL_FUZZ needs clang (libFuzzer); configure with -DCMAKE_CXX_COMPILER=clang++.")
  endif()
  if(NOT TASKWALL_SANITIZE)
    message(FATAL_ERROR "TASKWALL_FUZZ needs TASKWALL_SANITIZE: a fuzz target finds memory errors through ASan.")
  endif()
endif()

# Called once the libraries exist: the fuzz targets, and coverage feedback for the code they
# reach (the widget-free core). The ASan runtime supplies the coverage hooks to every other
# executable that links the core, so the tests of the same build keep working.
function(taskwall_add_fuzz_targets)
  if(TASKWALL_FUZZ)
    target_compile_options(taskwall_core PRIVATE -fsanitize=fuzzer-no-link)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/fuzz ${PROJECT_BINARY_DIR}/tests/fuzz)
  endif()
endfunction()
