#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
# Built the way the checks are, with clang and precompiled headers: gcc parsing Qt's headers again in every file
# kept a fresh clone on two cores from its first window for over ten minutes. A build folder configured for
# another compiler is started afresh.
if [ -f build/release/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' build/release/CMakeCache.txt; then
  rm -rf build/release
fi
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DTWK_PCH=ON -DTWK_TESTS=OFF -DTWK_BENCH=OFF >/dev/null
cmake --build build/release --target twkqzt velrout2 velsound1 game_data_links
exec build/release/game/bin/twkqzt "$@"
