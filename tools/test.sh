#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers (a warning fails the build) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
# The checks build with clang: gcc spends most of each file parsing Qt's headers again, which left the build alone
# near an hour on two cores; clang with precompiled headers takes a fraction of that. A build folder configured
# for another compiler is started afresh.
if [ -f build/test/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' build/test/CMakeCache.txt; then
  rm -rf build/test
fi
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DTWK_SANITIZE=ON -DTWK_WERROR=ON -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
cmake --build build/test
export QT_QPA_PLATFORM=offscreen ALSOFT_DRIVERS=null
ctest --test-dir build/test --output-on-failure -j"$(nproc)" "$@"
