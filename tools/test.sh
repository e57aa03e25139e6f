#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers (a warning fails the build) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTWK_SANITIZE=ON -DTWK_WERROR=ON \
      -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
cmake --build build/test
export QT_QPA_PLATFORM=offscreen ALSOFT_DRIVERS=null
ctest --test-dir build/test --output-on-failure -j"$(nproc)" "$@"
