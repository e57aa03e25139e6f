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
# A runner tells only its failures and its count: a failing entry's output then starts with what failed, where a
# log of every test passed would push it out of CI's excerpt.
export QT_QPA_PLATFORM=offscreen ALSOFT_DRIVERS=null GTEST_BRIEF=1
if [ $# -gt 0 ]; then
  exec ctest --test-dir build/test --output-on-failure -j"$(nproc)" "$@"
fi
# The network entries (label netrun) spend most of their minutes waiting on their games' days and breaks over
# networks of their own: they run beside the others rather than in a core's slot, which kept two cores waiting
# for a quarter of an hour.
ctest --test-dir build/test --output-on-failure -L netrun -j4 >build/test/netrun_tests.log 2>&1 &
network=$!
trap 'kill $network 2>/dev/null || true' INT TERM
rc=0
ctest --test-dir build/test --output-on-failure -LE netrun -j"$(nproc)" || rc=1
wait $network || rc=1
cat build/test/netrun_tests.log
exit $rc
