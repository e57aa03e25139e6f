#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTWK_TESTS=OFF -DTWK_BENCH=OFF >/dev/null
cmake --build build/release --target twkqzt velrout2 velsound1 game_data_links
exec build/release/game/bin/twkqzt "$@"
