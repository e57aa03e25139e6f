#!/usr/bin/env bash
# Runs the seeded simulation of breaks (heal_simulation_test.cpp) on seeds FROM to TO, one process a seed and
# PROCESSES at once, and lists the failing seeds by property with each failure's first line.
#   tests/network/heal_seeds.sh [-j PROCESSES] [-b BUILD_FOLDER] [-o LOG_FOLDER] FROM-TO
# PROCESSES is 4 unless given, BUILD_FOLDER build/test; each seed's output is kept in LOG_FOLDER/SEED.log (a new
# temporary folder unless given). Exit status 1 when a seed failed.
set -euo pipefail
cd "$(dirname "$0")/../.."
processes=4
build=build/test
logs=
while getopts "j:b:o:" option; do
  case $option in
    j) processes=$OPTARG ;;
    b) build=$OPTARG ;;
    o) logs=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -ne 1 ] || ! [[ $1 =~ ^([0-9]+)-([0-9]+)$ ]]; then
  echo "usage: $0 [-j PROCESSES] [-b BUILD_FOLDER] [-o LOG_FOLDER] FROM-TO" >&2
  exit 2
fi
from=${BASH_REMATCH[1]}
to=${BASH_REMATCH[2]}
runner=$build/tests/test_network
[ -x "$runner" ] || { echo "no $runner: build the target test_network first" >&2; exit 2; }
[ -n "$logs" ] || logs=$(mktemp -d -t heal_seeds.XXXXXX)
mkdir -p "$logs"
rm -f "$logs/failed"

export QT_QPA_PLATFORM=offscreen ALSOFT_DRIVERS=null FONTCONFIG_FILE=$PWD/tests/fonts.conf
export ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export runner logs
# TWK_HEAL_VERDICTS=1 in the environment keeps what the rule says of each break in the logs.
started=$SECONDS
seq "$from" "$to" | xargs -P "$processes" -I{} sh -c \
  'TWK_HEAL_SEEDS={} "$runner" --gtest_filter="seeds/net_heal_simulation.*" >"$logs/{}.log" 2>&1 || echo {} >>"$logs/failed"'

failed=$( [ -f "$logs/failed" ] && sort -n "$logs/failed" || true)
# A failure's lines follow the line "seed N:" up to "schedule:", each "PROPERTY: at ...".
for seed in $failed; do
  lines=$(sed -n "/^seed $seed:\$/,/^schedule:\$/p" "$logs/$seed.log" | sed '1d;$d;s/^  //')
  [ -n "$lines" ] || lines="no property failed: $(grep -v '^\s*$' "$logs/$seed.log" | tail -n 1)"
  while IFS= read -r line; do
    printf '%s\t%s\t%s\n' "${line%%: *}" "$seed" "${line#*: }"
  done <<<"$lines"
done | sort -t $'\t' -k1,1 -k2,2n | awk -F '\t' '
  $1 != property { property = $1; print property ":" }
  { print "  " $2 ": " $3 }'
count=$(echo "$failed" | grep -c . || true)
echo "$count of $((to - from + 1)) seeds failed in $((SECONDS - started)) s${failed:+: $(echo $failed)}; logs in $logs"
[ "$count" -eq 0 ]
