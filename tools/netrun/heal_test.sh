#!/bin/sh
# A group split by a break of its network becomes one again. Two network namespaces made here, joined by a veth
# pair and nothing else: alpha in the first (10.88.0.1), beta and gamma in the second (10.88.0.2 and .3), three
# games (netrun) with a silence limit of 10 seconds and days of half a second, the group joined on the veth. Once
# they play as one group, each case below breaks the link (its end in the first namespace down) while all run,
# then mends it: within 60 seconds every game names the same master and stands within two days of the others,
# and all still play. The cases: the link down 20 s, then 60 s; then a newcomer (delta, 10.88.0.4 in the second)
# whose join an outsider in the first (10.88.0.60) answers with a forged table, itself master and the newcomer's
# name given to a made-up computer: it joins the real group all the same. A case is a function run while the
# three play as one group; add one to CASES (a newcomer started with start_game, a hostile process in either
# namespace).
# Never touches the machine's own interfaces; skips (77) where no namespace can be made.
# Usage: heal_test.sh NETRUN OUTDIR
set -u
netrun=$1
out=$2
CASES="case_link_down_20 case_link_down_60 case_forged_newcomer"
HEAL_SECONDS=60

if [ "$(id -u)" != 0 ] || ! command -v ip >/dev/null || ! ip netns add "nhT$$" 2>/dev/null; then
    echo "SKIP: no network namespace can be made here (needs root and ip)"
    exit 77
fi
ip netns del "nhT$$"
mkdir -p "$out"
rm -f "$out"/*.txt "$out"/*.err "$out"/*.pid
# Names of this run's own: another run beside it makes its own.
A=nhA$$
B=nhB$$
pids=
cleanup() {
    for pid in $pids; do kill "$pid" 2>/dev/null; done
    for pid in $pids; do wait "$pid" 2>/dev/null; done
    ip netns del $A 2>/dev/null
    ip netns del $B 2>/dev/null
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*"
    for p in alpha beta gamma; do
        [ -s "$out/$p.err" ] && { echo "--- $p stderr"; tail -25 "$out/$p.err"; }
        [ -s "$out/$p.txt" ] && { echo "--- $p stdout"; tail -3 "$out/$p.txt"; }
    done
    exit 1
}

ip netns add $A && ip netns add $B || fail "the namespaces could not be made"
ip -n $A link add ${A}v type veth peer name ${B}v netns $B || fail "no veth pair"
ip -n $A addr add 10.88.0.1/24 dev ${A}v
ip -n $B addr add 10.88.0.2/24 dev ${B}v
ip -n $B addr add 10.88.0.3/24 dev ${B}v
for ns in $A $B; do
    ip -n $ns link set lo up
    ip -n $ns link set ${ns}v up
    ip -n $ns route add 224.0.0.0/4 dev ${ns}v
done

namespace_of() { case $1 in alpha) echo $A ;; *) echo $B ;; esac; }
address_of() { case $1 in alpha) echo 10.88.0.1 ;; beta) echo 10.88.0.2 ;; gamma) echo 10.88.0.3 ;; delta) echo 10.88.0.4 ;; esac; }
# start_game NAME MEMBERS: a game that plays on until the test ends it.
start_game() {
    ns=$(namespace_of "$1")
    ip netns exec "$ns" "$netrun" --name "$1" --address "$(address_of "$1")" --interface "${ns}v" --days 100000 \
        --play-limit 3600 --members "$2" --silence 10 --day-ms 500 >"$out/$1.txt" 2>"$out/$1.err" &
    pids="$pids $!"
    echo $! >"$out/$1.pid"
}
# The last day line of a game: "day N DATE master ADDRESS ..."; empty before its first.
last_day() { grep '^day ' "$out/$1.txt" | tail -1; }
days_played() { grep -c '^day ' "$out/$1.txt"; }
# True when every game names the same master, their dates lie within two days and each played since the mark.
one_group() {
    masters=
    dates=
    for p in alpha beta gamma; do
        kill -0 "$(cat "$out/$p.pid")" 2>/dev/null || fail "$p stopped"
        line=$(last_day $p)
        [ -n "$line" ] || return 1
        masters="$masters $(echo "$line" | awk '{print $5}')"
        dates="$dates $(date -u -d "$(echo "$line" | awk '{print $3}')" +%s)"
    done
    [ "$(echo $masters | tr ' ' '\n' | sort -u | wc -l)" = 1 ] || return 1
    [ "$(echo $masters | awk '{print $1}')" != - ] || return 1
    spread=$(echo $dates | tr ' ' '\n' | sort -n | awk 'NR == 1 {lo = $1} {hi = $1} END {print (hi - lo) / 86400}')
    [ "$spread" -le 2 ] || return 1
    return 0
}
# Waits until the games are one group and every one of them plays on in it; took: the seconds it took.
wait_one_group() {
    waited=0
    took=
    while [ $waited -lt "$1" ]; do
        if one_group; then
            for p in alpha beta gamma; do eval "mark_$p=$(days_played $p)"; done
            sleep 3
            playing=yes
            for p in alpha beta gamma; do
                eval "before=\$mark_$p"
                [ "$(days_played $p)" -gt "$before" ] || playing=no
            done
            if [ $playing = yes ] && one_group; then
                took=$waited
                return 0
            fi
            waited=$((waited + 3))
        fi
        sleep 1
        waited=$((waited + 1))
    done
    return 1
}
# The link down for the seconds given while all play, then up; one group within HEAL_SECONDS.
break_link() {
    echo "link down $1 s at $(last_day alpha | awk '{print $3}')"
    ip -n $A link set ${A}v down
    sleep "$1"
    # The parts played apart: each names a master of its own.
    [ "$(last_day alpha | awk '{print $5}')" = 10.88.0.1 ] || fail "alpha did not play on alone"
    [ "$(last_day beta | awk '{print $5}')" != 10.88.0.1 ] || fail "beta and gamma did not drop alpha"
    ip -n $A link set ${A}v up
    ip -n $A route replace 224.0.0.0/4 dev ${A}v
    wait_one_group $HEAL_SECONDS || fail "not one group within $HEAL_SECONDS s after the link came up ($1 s down)"
    echo "one group again $took s after the link came up ($1 s down): $(last_day beta | cut -d' ' -f1-5)"
}
case_forged_newcomer() {
    ip -n $A addr add 10.88.0.60/24 dev ${A}v
    ip -n $B addr add 10.88.0.4/24 dev ${B}v
    ip netns exec $A "$netrun" --forger --address 10.88.0.60 --outsider 10.88.0.61 --interface ${A}v \
        --play-limit 3600 >"$out/forger.txt" 2>"$out/forger.err" &
    pids="$pids $!"
    sleep 1
    start_game delta 4
    waited=0
    while :; do
        kill -0 "$(cat "$out/delta.pid")" 2>/dev/null || fail "delta stopped: $(tail -3 "$out/delta.err")"
        master=$(last_day beta | awk '{print $5}')
        [ -n "$(last_day delta)" ] && [ "$(last_day delta | awk '{print $5}')" = "$master" ] && break
        [ $waited -lt 300 ] || fail "delta did not join the group beside the forged table in 300 s"
        sleep 1
        waited=$((waited + 1))
    done
    grep -q '^forged delta' "$out/forger.txt" || fail "the outsider answered no join of delta's"
    echo "delta joined the group of master $master beside an outsider's forged table after $waited s"
}
case_link_down_20() { break_link 20; }
case_link_down_60() { break_link 60; }

start_game alpha 3
sleep 1
start_game beta 3
sleep 1
start_game gamma 3
wait_one_group 300 || fail "the three games did not form one group"
for c in $CASES; do
    $c
    # Each part's log says so: the part that gave way joined again, the other took it back.
    grep -h 'out of the group after a break of the network' "$out"/*.err | tail -3
done
[ "$(grep -c 'joining again after a break of the network' "$out/beta.err" "$out/gamma.err" "$out/alpha.err" |
    awk -F: '{s += $2} END {print s}')" -ge 2 ] || fail "no game's log says a computer joined again after the break"
for p in alpha beta gamma; do grep -H 'out of the group after a break\|joining again after a break' "$out/$p.err"; done
echo "PASS: one group again after every break"
exit 0
