#!/bin/sh
# Games (netrun) play 30 days over real multicast datagrams inside a network namespace made here: its own
# loopback with multicast, the group routed to it, no route out. "plain": three games with a silence limit of
# 10 seconds; the master is stopped (SIGSTOP) for 12 seconds once it played 5 days, the others drop it and play
# on, and it joins them again once it runs. "hostile": three games form
# the group, a fourth process joins as a member and, as an outsider, answers the joins of two newcomers (one
# before the master's answer, one after), then lies once they play (see netrun.cpp), sends as an outsider,
# forges the master's demotion with the master's address, then a role line from it naming another member
# master, then the master's leave with itself renamed "!" and at once its own line naming the master a member,
# then, the master back, a quote and the market as that master, then joins repeated from 14 addresses while a sixth
# game joins late; after each attack the group plays on, the master's quotes moving the prices; then it falls
# silent. Every wait is on an event with a generous limit, the silence limit too (a member's lines may wait long
# in a loaded player's queue).
# Never touches the machine's own interfaces; skips (77) where no namespace can be made.
# Usage: namespace_test.sh NETRUN OUTDIR plain|hostile
set -u
netrun=$1
out=$2
mode=$3
days=30
players="alpha beta gamma"
[ "$mode" = hostile ] && players="alpha beta gamma delta epsilon zeta"

if [ "$(id -u)" != 0 ] || ! unshare -n true 2>/dev/null || ! command -v ip >/dev/null || ! command -v ss >/dev/null; then
    echo "SKIP: no network namespace can be made here (needs root, unshare -n, ip and ss)"
    exit 77
fi
mkdir -p "$out"
rm -f "$out"/*.txt "$out"/*.err "$out"/*.dates "$out"/*.pid "$out"/hostile.ready "$out"/late.ready "$out"/stopped

# Everything below runs inside the new namespace.
unshare -n sh -s "$netrun" "$out" "$mode" "$days" $players <<'INNER'
set -eu
netrun=$1; out=$2; mode=$3; days=$4
shift 4
ip link set lo up
ip link set lo multicast on
for n in 2 3 4 5 6; do ip addr add 127.0.0.$n/8 dev lo; done
ip route add 224.0.0.0/4 dev lo
for n in 7 8 9; do ip addr add 127.0.0.$n/8 dev lo; done
# The addresses the hostile process sends its repeated joins from.
n=1
while [ $n -le 14 ]; do ip addr add 127.0.1.$n/8 dev lo; n=$((n + 1)); done
address() {
    case $1 in alpha) echo 127.0.0.2 ;; beta) echo 127.0.0.3 ;; gamma) echo 127.0.0.5 ;;
        delta) echo 127.0.0.7 ;; epsilon) echo 127.0.0.8 ;; zeta) echo 127.0.0.9 ;; esac
}
start() {
    "$netrun" --name "$1" --address "$(address "$1")" --days "$days" --members $members --silence $silence \
        --day-ms $day_ms --play-limit $play_limit >"$out/$1.txt" 2>"$out/$1.err" &
    pids="$pids $!"
    echo $! >"$out/$1.pid"
}
# Waits until the file is there, the hostile process ends or the tenths of seconds run out.
wait_for_file() {
    waited=0
    while [ ! -f "$1" ] && kill -0 $hostile 2>/dev/null && [ $waited -lt $2 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
}
pids=
rc=0
# The games' days end at the limit the test runner sets for the whole test, less a margin: a loaded machine's
# slow days are no fault, and the runner's own limit would tell nothing of where the games stood.
play_limit=1200
silence=60
day_ms=0
if [ "$mode" = hostile ]; then
    # Five games and the hostile member; the newcomers join once the hostile process answers as the outsider.
    # The hostile process listens (its socket on the group's port, the first in this namespace) before the first
    # game starts: it learns that the group formed from the games' joins and the master's answers.
    members=6
    # Its own floods come back to it and may overrun its queue: it drops no game for silence, its driver waits on them.
    "$netrun" --hostile --address 127.0.0.4 --outsider 127.0.0.6 --members $members --silence 600 \
        --newcomers 127.0.0.7,127.0.0.8 --ready "$out/hostile.ready" --late 127.0.0.9 --late-ready "$out/late.ready" \
        --fake-joins 14 >"$out/hostile.txt" 2>"$out/hostile.err" &
    hostile=$!
    waited=0
    while [ -z "$(ss -Hlun 'sport = :52122')" ] && kill -0 $hostile 2>/dev/null && [ $waited -lt 3000 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    for p in alpha beta gamma; do start $p; sleep 1; done
    wait_for_file "$out/hostile.ready" 3000
    start delta
    sleep 1
    start epsilon
    # The late game joins while the hostile process repeats its joins from many addresses.
    wait_for_file "$out/late.ready" 6000
    start zeta
    wait $hostile || rc=1
else
    members=$#
    # Days long enough that the others still play when the stopped master runs again.
    silence=10
    day_ms=300
    for p in "$@"; do start $p; sleep 1; done
    # The master stands still past the silence limit, as a stopped process, a slow disk or a suspended machine.
    waited=0
    while ! grep -q '^day 5 ' "$out/alpha.txt" && [ $waited -lt 6000 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    master=$(grep -m1 '^learned master' "$out/alpha.txt" | awk '{print $3}')
    for p in "$@"; do
        if [ "$(address $p)" = "$master" ]; then
            echo $p >"$out/stopped"
            kill -STOP "$(cat "$out/$p.pid")"
            sleep 12
            kill -CONT "$(cat "$out/$p.pid")"
        fi
    done
fi
for pid in $pids; do wait $pid || rc=1; done
exit $rc
INNER
rc=$?
# The group's own story (joins, leaves, drops, role lines, elections), without the lines of the games' data, which
# would fill a failure's excerpt; the whole logs stay in OUTDIR.
story() { grep -v '^\[[0-9.]*\] \(KS\|SH\|UD\|SI\|TM\|AS\|CH\|US\|NW\) ' "$1"; }
for f in $players hostile; do
    [ -f "$out/$f.err" ] && [ -s "$out/$f.err" ] && { echo "--- $f stderr, the group's lines"; story "$out/$f.err" | tail -40; }
done
if [ $rc != 0 ]; then
    # Where each game stood, and what held it there.
    for f in $players hostile; do
        [ -s "$out/$f.txt" ] && { echo "--- $f stdout"; tail -3 "$out/$f.txt"; }
    done
    echo "FAIL: a process failed"
    exit 1
fi
# Every game reached every day, on the same date.
first=
for p in $players; do
    grep '^day' "$out/$p.txt" | awk '{print $2, $3}' >"$out/$p.dates"
    if [ "$(wc -l <"$out/$p.dates")" != $days ]; then
        echo "FAIL: $p did not play $days days"
        exit 1
    fi
    if [ -n "$first" ] && ! cmp -s "$out/$first.dates" "$out/$p.dates"; then
        echo "FAIL: $first and $p did not reach the same date every day"
        diff "$out/$first.dates" "$out/$p.dates" | head
        exit 1
    fi
    first=$p
done
# Every game learned the same master at its join, one of them: the newcomers too, whoever answered first.
learned=$(for p in $players; do grep '^learned master' "$out/$p.txt"; done | sort -u)
if [ "$(echo "$learned" | wc -l)" != 1 ] || [ -z "$learned" ]; then
    echo "FAIL: the games learned different masters at their join"
    for p in $players; do grep -H '^learned master' "$out/$p.txt"; done
    exit 1
fi
case "$(echo "$learned" | awk '{print $3}')" in
127.0.0.2|127.0.0.3|127.0.0.5) ;;
*) echo "FAIL: the master learned at the join is $learned"; exit 1 ;;
esac
# At the end all agree on the date, the master, every share price and every share count; the master is one of them.
ends=$(for p in $players; do grep '^end' "$out/$p.txt"; done | sort -u)
if [ "$(echo "$ends" | wc -l)" != 1 ] || [ -z "$ends" ]; then
    echo "FAIL: the games do not agree at the end"
    for p in $players; do grep -H '^end' "$out/$p.txt"; done
    exit 1
fi
master=$(echo "$ends" | awk '{print $4}')
case "$master" in
127.0.0.2|127.0.0.3|127.0.0.5|127.0.0.7|127.0.0.8|127.0.0.9) ;;
*) echo "FAIL: the master at the end is $master"; exit 1 ;;
esac
# No forged line moves the master's role: every game names the same master every day.
if [ "$mode" = hostile ] && [ "$(grep -h '^day' "$out"/*.txt | awk '{print $5}' | sort -u | wc -l)" != 1 ]; then
    echo "FAIL: the master changed"
    grep -h '^day' "$out"/*.txt | awk '{print $5}' | sort | uniq -c
    exit 1
fi
# After each attack the exchange moves on: on every game, the prices differ between the days after it.
if [ "$mode" = hostile ]; then
    attacks=$(grep -c '^attack' "$out/hostile.txt")
    if [ "$attacks" != 3 ]; then
        echo "FAIL: $attacks of 3 attacks were made"
        exit 1
    fi
    grep '^attack' "$out/hostile.txt" | while read -r _ name date; do
        for p in $players; do
            sums=$(grep '^day' "$out/$p.txt" | awk -v d="$date" '$3 > d {print $11}' | sort -u | wc -l)
            if [ "$sums" -lt 2 ]; then
                echo "FAIL: after the attack $name on $date the prices of $p stood still"
                exit 1
            fi
        done
    done || exit 1
fi
# No forged price (below 1) and no forged market count was ever taken.
if grep -h '^day' "$out"/*.txt | awk '$7 < 1 || $9 > 0 {bad=1} END {exit !bad}'; then
    echo "FAIL: a forged price or market count was taken"
    grep -h '^day' "$out"/*.txt | awk '$7 < 1 || $9 > 0' | head
    exit 1
fi
# The stopped master joined the group again and played on in it (its end is the others', above).
if [ "$mode" = plain ]; then
    stopped=$(cat "$out/stopped" 2>/dev/null)
    if [ -z "$stopped" ] || ! grep -q 'stood still past the silence limit, joining again' "$out/$stopped.err"; then
        echo "FAIL: the master was not stopped, or did not join again (${stopped:-none})"
        exit 1
    fi
    echo "$stopped was stopped 12 s and joined again"
fi
# Which answer each newcomer's learning heard first: the outsider's or a member's.
if [ "$mode" = hostile ]; then
    for p in delta epsilon; do
        first=$(grep -m1 '^\[[0-9.]*\] JU ' "$out/$p.err" | cut -d' ' -f1)
        echo "$p heard the first role line from $first"
    done
fi
for p in $players; do grep -H '^waited\|^heard\|^dropped' "$out/$p.txt"; done
[ "$mode" = hostile ] && cat "$out/hostile.txt"
echo "$ends" | cut -c1-60
echo "PASS: $days days in step ($mode)"
exit 0
