#!/usr/bin/env bash
# Configures and builds the checked build in ./build-sanitize: clang, AddressSanitizer and
# UndefinedBehaviorSanitizer on the project's code (Qt and the other libraries stay the
# distribution's), and the libFuzzer targets of tests/fuzz. Optimised a little (-O1) with line
# tables only, which keeps the build short and the reports' stacks readable.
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
  "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -gline-tables-only" \
  -DTASKWALL_SANITIZE=ON \
  -DTASKWALL_FUZZ=ON \
  "$@" >/dev/null
cmake --build build-sanitize -j"$(nproc)" "${targets[@]}"
