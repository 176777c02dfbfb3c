#!/usr/bin/env bash
# Configures and builds the checked build in ./build-sanitize: clang, AddressSanitizer and
# UndefinedBehaviorSanitizer on the project's code (Qt and the other libraries stay the
# distribution's), and the libFuzzer targets of tests/fuzz. Not optimised (-O0), with line
# tables only: -O1 costs 40 to 90 % more compile time per file, more than the tests and the
# fuzz runs win back in CI, and the reports' stacks keep their files and lines either way.
# Arguments: the targets to build (all when none); CMake options may follow "--".
set -euo pipefail
cd "$(dirname "$0")/.."

targets=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  targets+=(--target "$1")
  shift
done
[ $# -gt 0 ] && shift

cmake -S . -B build-sanitize -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug \
  "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -gline-tables-only" \
  -DTASKWALL_SANITIZE=ON \
  -DTASKWALL_FUZZ=ON \
  "$@" >/dev/null
cmake --build build-sanitize -j"$(nproc)" "${targets[@]}"
