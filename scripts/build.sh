#!/usr/bin/env bash
# Configures and builds taskwall in ./build with Ninja on all cores. Extra arguments go to CMake
# (for example -DTASKWALL_DEFAULT_SERVER_URL=https://example.org/app).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja "$@" >/dev/null
cmake --build build -j"$(nproc)"
