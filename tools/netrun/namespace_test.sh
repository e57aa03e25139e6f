#!/bin/sh
# Two games (netrun) play 30 days over real multicast datagrams inside a network namespace made here: its own
# loopback with multicast, the group routed to it, no route out. With "hostile" a third process sends forged
# and broken lines meanwhile. Never touches the machine's own interfaces; skips (77) where no namespace can be
# made. Usage: namespace_test.sh NETRUN OUTDIR plain|hostile
set -u
netrun=$1
out=$2
mode=$3
days=30

if [ "$(id -u)" != 0 ] || ! unshare -n true 2>/dev/null || ! command -v ip >/dev/null; then
    echo "SKIP: no network namespace can be made here (needs root, unshare -n and ip)"
    exit 77
fi
mkdir -p "$out"
rm -f "$out"/*.txt

# Everything below runs inside the new namespace.
unshare -n sh -s "$netrun" "$out" "$mode" "$days" <<'INNER'
set -eu
netrun=$1; out=$2; mode=$3; days=$4
ip link set lo up
ip link set lo multicast on
ip addr add 127.0.0.2/8 dev lo
ip addr add 127.0.0.3/8 dev lo
ip addr add 127.0.0.4/8 dev lo
ip route add 224.0.0.0/4 dev lo
"$netrun" --name alpha --address 127.0.0.2 --days "$days" >"$out/alpha.txt" 2>"$out/alpha.err" &
a=$!
sleep 1
"$netrun" --name beta --address 127.0.0.3 --days "$days" >"$out/beta.txt" 2>"$out/beta.err" &
b=$!
h=
if [ "$mode" = hostile ]; then
    # The stranger meets two computers that know each other: it starts once the games play their first day.
    for i in $(seq 600); do
        grep -q '^day' "$out/beta.txt" 2>/dev/null && break
        sleep 0.1
    done
    "$netrun" --hostile --address 127.0.0.4 --seconds 20 >"$out/hostile.txt" 2>"$out/hostile.err" &
    h=$!
fi
rc=0
wait $a || rc=1
wait $b || rc=1
[ -n "$h" ] && { wait $h || rc=1; }
exit $rc
INNER
rc=$?
for f in alpha beta hostile; do
    [ -f "$out/$f.err" ] && [ -s "$out/$f.err" ] && { echo "--- $f stderr"; tail -20 "$out/$f.err"; }
done
if [ $rc != 0 ]; then
    echo "FAIL: a process failed"
    exit 1
fi
# Same date every day, and the same master, the whole time.
grep '^day' "$out/alpha.txt" | awk '{print $2, $3}' >"$out/alpha.dates"
grep '^day' "$out/beta.txt" | awk '{print $2, $3}' >"$out/beta.dates"
if [ "$(wc -l <"$out/alpha.dates")" != $days ] || ! cmp -s "$out/alpha.dates" "$out/beta.dates"; then
    echo "FAIL: the two games did not reach the same date every day"
    diff "$out/alpha.dates" "$out/beta.dates" | head
    exit 1
fi
masters=$(grep -h '^day' "$out/alpha.txt" "$out/beta.txt" | awk '{print $5}' | sort -u)
# Whichever game joined first (the start-up takes its time) stays the master.
if [ "$(echo "$masters" | wc -l)" != 1 ] || [ "$masters" = 127.0.0.4 ]; then
    echo "FAIL: the master changed: $masters"
    exit 1
fi
# No forged price (below 1) and no forged market count was ever taken.
if grep -h '^day' "$out/alpha.txt" "$out/beta.txt" | awk '$7 < 1 || $9 > 0 {bad=1} END {exit !bad}'; then
    echo "FAIL: a forged price or market count was taken"
    grep -h '^day' "$out/alpha.txt" "$out/beta.txt" | awk '$7 < 1 || $9 > 0' | head
    exit 1
fi
grep -H '^waited\|^heard' "$out/alpha.txt" "$out/beta.txt"
[ "$mode" = hostile ] && cat "$out/hostile.txt"
echo "PASS: $days days in step ($mode)"
exit 0
