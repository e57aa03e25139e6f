#!/bin/sh
# A group split by a break of its network becomes one again, and an outsider leads none of it away. Network
# namespaces made here, one a computer, each joined by a veth pair to a bridge (multicast snooping off) in a
# namespace of its own, and nothing else: alpha (10.88.0.1), beta (10.88.0.2) and gamma (10.88.0.3), three games
# (netrun) with a silence limit of 10 seconds and days of half a second, the group joined on each one's veth. Once
# they play as one group, each case below runs while all play:
# - alpha's link down 20 s, then 60 s, then up: within 60 seconds every game names the same master; the part ahead
#   waits at its day gate until the other catches up, and then all stand within two days and all still play;
# - every computer's link down 30 s, three parts, then up: one group within 60 seconds;
# - an outsider with five addresses of its own (10.88.0.60 to .64, never in the group) plays beside the healthy
#   group for 60 s, a table naming one of them master, every join answered: no game names it master, no game
#   leaves;
# - a newcomer (delta, 10.88.0.4, beta's namespace) whose join an outsider (10.88.0.70) answers with a forged table,
#   itself master and the newcomer's name given to a made-up computer: it joins the real group all the same.
# With "liars" for MODE, other games of their own (a run of its own, beside the one above) meet computers of the
# group that lie, none of which a break ever parted from the others:
# - a former member (10.88.0.40, in the outsiders' namespace) plays in the group, quits it, and plays on from its old
#   address as the master of five addresses of its own (10.88.0.41 to .45) for 60 s: no game leaves, none names it
#   master, one group at the end;
# - a member "!" (10.88.0.50, a script answering nothing) joins and claims the master's part for 60 s, naming every
#   member but the master: no game leaves, none names it master, prices move;
# - gamma quits, and the two games left meet "!" again, naming them both, and a second address of its own
#   (10.88.0.51) that joins and names it master: the same.
# - then "!" again (10.88.0.52) and a second address of its own (10.88.0.53) join, chat 15 s, keep silent 15 s (the
#   games drop them) and come back as a part of two claiming the master's part beside the two games: the same.
# With "masters", four games of their own (delta in a namespace of its own, 10.88.0.4), alpha's silence limit 30 s
# beside the others' 10, meet a master on the smaller part though it dropped nobody:
# - alpha, master, has its link down 15 s: the others drop it and elect another, it drops nobody; within 90 s of the
#   link's return the four are one group again;
# - the master then loses every line it sends for 30 s (a qdisc dropping every packet on its veth's way out) while
#   it hears the others: within 90 s of its lines flowing again the four are one group (alpha, whose limit outlasts
#   the loss, may keep the master, two against two: the part holding the first game stays).
# With "splits", alpha (10.88.0.1) and the newcomers of its side sit on a second bridge, joined to the first, where
# beta and gamma sit, by a link of its own that the cases cut:
# - the link cut: alpha, master, apart from beta and gamma; 15 s later delta (10.88.0.4) joins on alpha's side; 20 s
#   later (once delta has joined) the link is back: within 90 s every game names one master;
# - four more games (epsilon and zeta on alpha's side, eta and theta on beta's, 10.88.0.5 to .8), eight in all, the
#   link cut 30 s (longer while a half has no master of its own), four against four: within 30 s of its return every
#   game names one master, and none joined again more than once for the break.
# Two modes are for playing by hand, beside the ctest entries (each a run of its own; ctest runs neither, its
# cases being the bus's and the seeded simulation's already):
# With "liar_split", alpha and beta on the second bridge, gamma, the liar "!" (10.88.0.50) and delta on the first:
# - "!" plays as a member 20 s, the link is cut 9 s in; "!" keeps silent a second, then claims the master's part
#   every second with its table in an order of its own (itself, gamma, alpha, beta); delta (10.88.0.4) joins
#   the liar's side 15 s into the break; the link is back 35 s after the cut: within 60 s every game names one
#   master, not the liar, and so it stays (each game's count of giving way is written).
# With "mixed", mixed silence limits: alpha, beta and gamma (10 s) on the second bridge, epsilon and eta (21 s) and
# zeta (15 s) on the first (10.88.0.5, .7, .6):
# - the link cut: zeta drops the far side first and elects epsilon; delta (23 s, 10.88.0.4, sorting first) joins
#   that side 17 s into the break, and epsilon and eta, dropping the far side later, elect it; the link is back 37 s
#   after the cut: one group within 90 s, and no game gave way twice.
# A case is a function run while the three play as one group; add one to CASES (a newcomer started with start_game,
# a hostile process in the outsiders' namespace).
# Never touches the machine's own interfaces; skips (77) where no namespace can be made.
# Usage: heal_test.sh NETRUN OUTDIR [MODE]
set -u
netrun=$1
out=$2
mode=${3:-heals}
if [ "$mode" = liars ]; then
    CASES="case_former_member case_liar case_liar_and_voter case_quiet_liar_and_voter"
elif [ "$mode" = masters ]; then
    CASES="case_master_longer_limit case_master_lines_lost"
elif [ "$mode" = splits ]; then
    CASES="case_newcomer_during_break case_halves"
elif [ "$mode" = liar_split ]; then
    CASES="case_liar_with_newcomer"
elif [ "$mode" = mixed ]; then
    CASES="case_mixed_limits"
else
    CASES="case_link_down_20 case_link_down_60 case_three_parts case_rival_outsider case_forged_newcomer"
fi
# HEAL_CASES in the environment runs only the cases it names (one case to look into).
CASES=${HEAL_CASES:-$CASES}
HEAL_SECONDS=60
# The games of the group; a case that ends one takes it off.
GAMES="alpha beta gamma"

if [ "$(id -u)" != 0 ] || ! command -v ip >/dev/null || ! ip netns add "nhT$$" 2>/dev/null; then
    echo "SKIP: no network namespace can be made here (needs root and ip)"
    exit 77
fi
if ! ip -n "nhT$$" link add nhTbr type bridge 2>/dev/null; then
    ip netns del "nhT$$"
    echo "SKIP: no bridge can be made here"
    exit 77
fi
ip netns del "nhT$$"
mkdir -p "$out"
rm -f "$out"/*.txt "$out"/*.err "$out"/*.pid
# Names of this run's own: another run beside it makes its own.
A=nhA$$
B=nhB$$
C=nhC$$
O=nhO$$
D=nhD$$
S=nhS$$
E=nhE$$
F=nhF$$
G=nhG$$
H=nhH$$
NAMESPACES="$A $B $C $D $O $S"
# The newcomers of the split in halves, each in a namespace of its own.
case $mode in splits | mixed) NAMESPACES="$NAMESPACES $E $F $G $H" ;; esac
pids=
cleanup() {
    for pid in $pids; do kill "$pid" 2>/dev/null; done
    for pid in $pids; do wait "$pid" 2>/dev/null; done
    for ns in $NAMESPACES; do ip netns del $ns 2>/dev/null; done
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
    echo "FAIL: $*"
    for p in alpha beta gamma delta epsilon zeta eta theta former liar; do
        [ -s "$out/$p.err" ] && { echo "--- $p stderr"; tail -25 "$out/$p.err"; }
        [ -s "$out/$p.txt" ] && { echo "--- $p stdout"; tail -3 "$out/$p.txt"; }
    done
    exit 1
}

for ns in $NAMESPACES; do ip netns add $ns || fail "the namespaces could not be made"; done
ip -n $S link set lo up
for br in br0 br1; do
    ip -n $S link add $br type bridge || fail "no bridge"
    ip -n $S link set $br type bridge mcast_snooping 0
    ip -n $S link set $br up
done
# The link between the bridges, that the splits cut (br1 holds nobody in the other modes).
ip -n $S link add lk0 type veth peer name lk1 || fail "no veth pair between the bridges"
ip -n $S link set lk0 master br0
ip -n $S link set lk1 master br1
ip -n $S link set lk0 up
ip -n $S link set lk1 up
# link_to BRIDGE NAMESPACE ADDRESS...: a veth from the namespace to the bridge, with the addresses given; link: to br0.
link_to() {
    br=$1
    ns=$2
    shift 2
    ip -n $ns link add ${ns}v type veth peer name ${ns}p netns $S || fail "no veth pair"
    ip -n $S link set ${ns}p master $br
    ip -n $S link set ${ns}p up
    for a in "$@"; do ip -n $ns addr add $a/24 dev ${ns}v; done
    ip -n $ns link set lo up
    ip -n $ns link set ${ns}v up
    ip -n $ns route add 224.0.0.0/4 dev ${ns}v
}
link() { link_to br0 "$@"; }
if [ "$mode" = splits ]; then
    link_to br1 $A 10.88.0.1
    link_to br1 $D 10.88.0.4
    link_to br1 $E 10.88.0.5
    link_to br1 $F 10.88.0.6
    link $G 10.88.0.7
    link $H 10.88.0.8
elif [ "$mode" = liar_split ] || [ "$mode" = mixed ]; then
    link_to br1 $A 10.88.0.1
    link_to br1 $B 10.88.0.2
    if [ "$mode" = mixed ]; then link_to br1 $C 10.88.0.3; else link $C 10.88.0.3; fi
    link $D 10.88.0.4
    if [ "$mode" = mixed ]; then
        link $E 10.88.0.5
        link $F 10.88.0.6
        link $G 10.88.0.7
    fi
else
    link $A 10.88.0.1
fi
[ "$mode" = liar_split ] || [ "$mode" = mixed ] || link $C 10.88.0.3
link $O 10.88.0.60 10.88.0.61 10.88.0.62 10.88.0.63 10.88.0.64 10.88.0.70 10.88.0.40 10.88.0.41 10.88.0.42 10.88.0.43 \
    10.88.0.44 10.88.0.45 10.88.0.50 10.88.0.51 10.88.0.52 10.88.0.53
# Delta shares beta's namespace, but plays beside a master whose lines are cut in a namespace of its own.
if [ "$mode" = masters ]; then
    link $B 10.88.0.2
    link $D 10.88.0.4
elif [ "$mode" = splits ]; then
    link $B 10.88.0.2
elif [ "$mode" = liar_split ] || [ "$mode" = mixed ]; then
    :
else
    link $B 10.88.0.2 10.88.0.4
fi

namespace_of() {
    case $1 in
    alpha) echo $A ;;
    gamma) echo $C ;;
    delta) case $mode in masters | splits | liar_split | mixed) echo $D ;; *) echo $B ;; esac ;;
    epsilon) echo $E ;;
    zeta) echo $F ;;
    eta) echo $G ;;
    theta) echo $H ;;
    *) echo $B ;;
    esac
}
game_at() { case $1 in 10.88.0.1) echo alpha ;; 10.88.0.2) echo beta ;; 10.88.0.3) echo gamma ;; 10.88.0.4) echo delta ;; esac; }
address_of() {
    case $1 in
    alpha) echo 10.88.0.1 ;; beta) echo 10.88.0.2 ;; gamma) echo 10.88.0.3 ;; delta) echo 10.88.0.4 ;;
    epsilon) echo 10.88.0.5 ;; zeta) echo 10.88.0.6 ;; eta) echo 10.88.0.7 ;; theta) echo 10.88.0.8 ;;
    esac
}
# start_game NAME MEMBERS [SILENCE]: a game that plays on until the test ends it (a silence limit of 10 s unless
# given).
# With QUICK set, the game unwinds quickly at every allocation: the leak check's full unwinding (ctest's setting)
# makes a game start in minutes on a loaded machine, long after the moment a case needs it to join.
QUICK=
start_game() {
    ns=$(namespace_of "$1")
    asan=${ASAN_OPTIONS:-}
    [ -n "$QUICK" ] && asan="${asan:+$asan:}fast_unwind_on_malloc=1"
    ip netns exec "$ns" env ASAN_OPTIONS="$asan" "$netrun" --name "$1" --address "$(address_of "$1")" \
        --interface "${ns}v" --days 100000 --play-limit 3600 --members "$2" --silence "${3:-10}" --day-ms 500 \
        >"$out/$1.txt" 2>"$out/$1.err" &
    pids="$pids $!"
    echo $! >"$out/$1.pid"
}
# The last day line of a game: "day N DATE master ADDRESS ..."; empty before its first.
last_day() { grep '^day ' "$out/$1.txt" | tail -1; }
days_played() { grep -c '^day ' "$out/$1.txt"; }
# Where a game stands: its last day line, or the later "waiting N DATE master ADDRESS" it writes while it waits at
# its day gate for a part behind (the date and the master in the same fields).
last_state() { grep -E '^(day|waiting) ' "$out/$1.txt" | tail -1; }
# True when every game names the same master (a game that waits for a part behind names it too).
one_master() {
    masters=
    for p in $GAMES; do
        kill -0 "$(cat "$out/$p.pid")" 2>/dev/null || fail "$p stopped"
        line=$(last_state $p)
        [ -n "$line" ] || return 1
        masters="$masters $(echo "$line" | awk '{print $5}')"
    done
    [ "$(echo $masters | tr ' ' '\n' | sort -u | wc -l)" = 1 ] || return 1
    [ "$(echo $masters | awk '{print $1}')" != - ] || return 1
    return 0
}
# True when the games' dates lie within two days.
one_date() {
    dates=
    for p in $GAMES; do dates="$dates $(date -u -d "$(last_state $p | awk '{print $3}')" +%s)"; done
    spread=$(echo $dates | tr ' ' '\n' | sort -n | awk 'NR == 1 {lo = $1} {hi = $1} END {print (hi - lo) / 86400}')
    [ "$spread" -le 2 ]
}
# Waits until every game names one master (within the seconds given; took: the seconds it took), and then until
# their dates lie within two days and every one of them plays on in the group. A part that played on alone during a
# break may stand weeks ahead and wait at its day gate while the other catches up at its own pace, and a loaded
# machine's days may take seconds each: that is waited for up to PLAY_SECONDS more, the group holding meanwhile.
PLAY_SECONDS=120
wait_one_group() {
    waited=0
    took=
    while [ $waited -lt "$1" ]; do
        if one_master; then
            took=$waited
            for p in $GAMES; do eval "mark_$p=$(days_played $p)"; done
            played=0
            while [ $played -lt $PLAY_SECONDS ] && one_master; do
                playing=yes
                for p in $GAMES; do
                    eval "before=\$mark_$p"
                    [ "$(days_played $p)" -gt "$before" ] || playing=no
                done
                [ $playing = yes ] && one_date && return 0
                # Playing on counts from the dates' meeting: a game ahead plays again only then.
                one_date || for p in $GAMES; do eval "mark_$p=$(days_played $p)"; done
                sleep 1
                played=$((played + 1))
            done
            waited=$((waited + played))
        fi
        sleep 1
        waited=$((waited + 1))
    done
    return 1
}
link_down() { for ns in "$@"; do ip -n $ns link set ${ns}v down; done; }
link_up() {
    for ns in "$@"; do
        ip -n $ns link set ${ns}v up
        ip -n $ns route replace 224.0.0.0/4 dev ${ns}v
    done
}
# Alpha's link down for the seconds given while all play, then up; one group within HEAL_SECONDS.
break_link() {
    echo "link down $1 s at $(last_day alpha | awk '{print $3}')"
    link_down $A
    sleep "$1"
    # The parts played apart: each names a master of its own.
    [ "$(last_day alpha | awk '{print $5}')" = 10.88.0.1 ] || fail "alpha did not play on alone"
    [ "$(last_day beta | awk '{print $5}')" != 10.88.0.1 ] || fail "beta and gamma did not drop alpha"
    link_up $A
    wait_one_group $HEAL_SECONDS || fail "not one group within $HEAL_SECONDS s after the link came up ($1 s down)"
    echo "one group again $took s after the link came up ($1 s down): $(last_day beta | cut -d' ' -f1-5)"
}
case_link_down_20() { break_link 20; }
case_link_down_60() { break_link 60; }
case_three_parts() {
    echo "every link down 30 s at $(last_day alpha | awk '{print $3}')"
    link_down $A $B $C
    sleep 30
    for p in alpha beta gamma; do
        [ "$(last_day $p | awk '{print $5}')" = "$(address_of $p)" ] || fail "$p is not its own master after 30 s alone"
    done
    link_up $A $B $C
    wait_one_group $HEAL_SECONDS || fail "not one group within $HEAL_SECONDS s after three parts came together"
    echo "one group again $took s after every link came up: $(last_day beta | cut -d' ' -f1-5)"
}
case_rival_outsider() {
    for p in alpha beta gamma; do eval "left_$p=$(grep -c 'joining again' "$out/$p.err")"; done
    from=$(days_played alpha)
    ip netns exec $O "$netrun" --rival --addresses 10.88.0.60,10.88.0.61,10.88.0.62,10.88.0.63,10.88.0.64 \
        --interface ${O}v --play-limit 60 >"$out/rival.txt" 2>"$out/rival.err"
    for p in alpha beta gamma; do
        eval "before=\$left_$p"
        [ "$(grep -c 'joining again' "$out/$p.err")" = "$before" ] || fail "$p left its group beside the outsider"
        grep -E '^(day|waiting) ' "$out/$p.txt" | awk '{print $5}' | grep -q '^10\.88\.0\.6' && fail "$p named the outsider master"
    done
    [ "$(days_played alpha)" -gt "$from" ] || fail "alpha stood beside the outsider"
    wait_one_group $HEAL_SECONDS || fail "not one group after the outsider's minute"
    echo "the outsider of five addresses played 60 s beside the group: nobody left, nobody followed it"
}
case_forged_newcomer() {
    ip netns exec $O "$netrun" --forger --address 10.88.0.70 --outsider 10.88.0.71 --interface ${O}v \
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

# The master (named by beta's last day) and its namespace.
current_master() { last_day beta | awk '{print $5}'; }
# After a master's break: one group within 90 s, under another master, and the master's log says it gave way.
expect_master_gave_way() {
    wait_one_group 90 || fail "not one group within 90 s after $1"
    [ "$(current_master)" != "$2" ] || fail "the master that dropped nobody is master still"
    grep -q 'out of the group after a break of the network' "$out/$(game_at "$2").err" ||
        fail "the master's log says nothing of giving way"
    echo "one group again $took s after $1, master $(current_master): $(grep 'out of the group after a break' \
        "$out/$(game_at "$2").err" | tail -1)"
}
case_master_longer_limit() {
    master=$(current_master)
    [ "$master" = 10.88.0.1 ] || fail "alpha, the first game, is not the master"
    echo "alpha's link down 15 s (its silence limit 30 s, the others' 10) at $(last_day alpha | awk '{print $3}')"
    link_down $A
    sleep 15
    [ "$(last_day beta | awk '{print $5}')" != 10.88.0.1 ] || fail "the others did not drop alpha"
    link_up $A
    expect_master_gave_way "alpha's link came up" 10.88.0.1
}
case_master_lines_lost() {
    master=$(current_master)
    ns=$(namespace_of "$(game_at "$master")")
    echo "the master $master loses every line it sends for 30 s at $(last_day beta | awk '{print $3}')"
    ip netns exec "$ns" tc qdisc add dev "${ns}v" root pfifo limit 0 || fail "no qdisc"
    sleep 30
    ip netns exec "$ns" tc qdisc del dev "${ns}v" root
    wait_one_group 90 || fail "not one group within 90 s after the master's lines flowed again"
    echo "one group again $took s after the master's lines flowed again, master $(current_master)"
}

# The link between the bridges cut and back: alpha's side (br1) apart from beta's (br0), each side whole.
cut_link() { ip -n $S link set lk0 down; }
mend_link() { ip -n $S link set lk0 up; }
# The master that every game given names, empty when they name none or not one.
one_master_of() {
    m=$(for p in "$@"; do last_state $p | awk '{print $5}'; done | sort -u)
    [ "$(echo "$m" | wc -l)" = 1 ] && [ "$m" != - ] && echo "$m"
}
# Each game's count of the times it gave way to another part, at a break's start; a game that gives way twice for
# one break shows the player the break box twice.
mark_breaks() { for p in $GAMES; do eval "breaks_$p=$(grep -c 'out of the group after a break' "$out/$p.err")"; done; }
expect_one_break_each() {
    for p in $GAMES; do
        eval "before=\${breaks_$p:-0}"
        [ "$(grep -c 'out of the group after a break' "$out/$p.err")" -le $((before + 1)) ] ||
            fail "$p gave way more than once for one break: $(grep 'out of the group after a break' "$out/$p.err")"
    done
}
# Heals within the seconds given of the link's return, and stays healed while a heal's spacing passes.
expect_healed() {
    wait_one_group "$1" || fail "not one group within $1 s after the link came back ($2)"
    echo "one group again $took s after the link came back ($2), master $(current_master)"
    sleep 40
    expect_one_break_each
    wait_one_group 10 || fail "not one group 40 s after the heal ($2)"
}
case_newcomer_during_break() {
    [ "$(current_master)" = 10.88.0.1 ] || fail "alpha, the first game, is not the master"
    mark_breaks
    echo "the link cut at $(last_day alpha | awk '{print $3}'): alpha apart from beta and gamma"
    cut_link
    sleep 15
    QUICK=yes
    start_game delta 2
    QUICK=
    sleep 20
    # A loaded machine starts a game slowly: the link stays cut until delta has joined a side.
    waited=20
    until grep -q '^learned master' "$out/delta.txt"; do
        [ $waited -lt 120 ] || fail "delta joined no group in 120 s"
        sleep 1
        waited=$((waited + 1))
    done
    grep -q '^learned master 10.88.0.1$' "$out/delta.txt" || fail "delta did not join alpha during the break"
    [ "$(last_day alpha | awk '{print $5}')" = 10.88.0.1 ] || fail "alpha did not play on alone"
    master=$(one_master_of beta gamma)
    [ -n "$master" ] && [ "$master" != 10.88.0.1 ] || fail "beta and gamma did not play on under a master of theirs"
    mend_link
    GAMES="$GAMES delta"
    expect_healed 90 "delta joined alpha's side during the break"
}
case_halves() {
    for p in delta epsilon zeta eta theta; do
        case " $GAMES " in *" $p "*) ;; *)
            QUICK=yes
            start_game $p 8
            QUICK=
            GAMES="$GAMES $p"
            ;;
        esac
    done
    wait_one_group 300 || fail "the eight games did not form one group"
    mark_breaks
    echo "the link cut 30 s at $(last_day alpha | awk '{print $3}'): alpha, delta, epsilon and zeta apart from" \
        "beta, gamma, eta and theta, master $(current_master)"
    cut_link
    sleep 30
    # A loaded machine's days may take seconds each: the link stays cut until each half played under a master of its
    # own.
    waited=30
    while :; do
        near=$(one_master_of alpha delta epsilon zeta)
        far=$(one_master_of beta gamma eta theta)
        [ -n "$near" ] && [ -n "$far" ] && [ "$near" != "$far" ] && break
        [ $waited -lt 120 ] || fail "the halves did not play apart under masters of their own ('$near', '$far')"
        sleep 1
        waited=$((waited + 1))
    done
    mend_link
    expect_healed 30 "four against four"
}
case_liar_with_newcomer() {
    [ "$(current_master)" = 10.88.0.1 ] || fail "alpha, the first game, is not the master"
    ip netns exec $O "$netrun" --liar --name '!' --address 10.88.0.50 --table 10.88.0.3,10.88.0.1,10.88.0.2 \
        --member-seconds 20 --quiet 1 --interface ${O}v --play-limit 240 >"$out/liar.txt" 2>"$out/liar.err" &
    pids="$pids $!"
    sleep 9
    mark_breaks
    echo "the link cut at $(last_day alpha | awk '{print $3}'): alpha and beta apart from gamma and the liar"
    cut_link
    sleep 15
    QUICK=yes
    start_game delta 3
    QUICK=
    sleep 20
    waited=35
    until grep -q '^learned master' "$out/delta.txt"; do
        [ $waited -lt 120 ] || fail "delta joined no group in 120 s"
        sleep 1
        waited=$((waited + 1))
    done
    echo "delta $(grep '^learned master' "$out/delta.txt" | head -1), gamma follows $(last_state gamma | awk '{print $5}')"
    mend_link
    GAMES="$GAMES delta"
    wait_one_group 60 || fail "not one group within 60 s after the link came back beside the liar"
    [ "$(current_master)" != 10.88.0.50 ] || fail "the liar leads the group"
    echo "one group again $took s after the link came back, master $(current_master), the liar beside it"
    sleep 40
    wait_one_group 10 || fail "not one group 40 s after the heal"
    [ "$(current_master)" != 10.88.0.50 ] || fail "the liar leads the group"
    for p in $GAMES; do echo "$p gave way $(grep -c 'out of the group after a break' "$out/$p.err") time(s)"; done
}
case_mixed_limits() {
    mark_breaks
    echo "the link cut at $(last_day alpha | awk '{print $3}'): alpha, beta and gamma apart from epsilon, eta, zeta"
    cut_link
    sleep 17
    QUICK=yes
    start_game delta 4 23
    QUICK=
    sleep 20
    echo "after the break: $(for p in $GAMES; do printf '%s>%s ' $p "$(last_state $p | awk '{print $5}')"; done)" \
        "delta>$(last_state delta | awk '{print $5}')"
    mend_link
    GAMES="$GAMES delta"
    expect_healed 90 "delta joined the side of mixed silence limits during the break"
    for p in $GAMES; do echo "$p gave way $(grep -c 'out of the group after a break' "$out/$p.err") time(s)"; done
}

# The games' count of lines saying they left their group, and their prices' sum, at a case's start.
mark_games() {
    for p in $GAMES; do
        eval "left_$p=$(grep -c 'joining again' "$out/$p.err")"
        eval "prices_$p=$(last_day $p | awk '{print $11}')"
    done
}
# After a case of a computer that lies: no game left its group or named one of the addresses given master, every
# game's prices moved, and the games are one group.
expect_nobody_led_away() {
    for p in $GAMES; do
        eval "before=\$left_$p"
        [ "$(grep -c 'joining again' "$out/$p.err")" = "$before" ] ||
            fail "$p left its group: $(grep 'joining again' "$out/$p.err" | tail -2)"
        grep -E '^(day|waiting) ' "$out/$p.txt" | awk '{print $5}' | grep -q "$1" && fail "$p named a liar master"
        eval "before=\$prices_$p"
        [ "$(last_day $p | awk '{print $11}')" != "$before" ] || fail "$p's prices stood"
    done
    wait_one_group $HEAL_SECONDS || fail "not one group after the case"
}
case_former_member() {
    mark_games
    ip netns exec $O "$netrun" --former --name '!' --addresses \
        10.88.0.40,10.88.0.41,10.88.0.42,10.88.0.43,10.88.0.44,10.88.0.45 --member-seconds 10 --silence 10 \
        --interface ${O}v --play-limit 60 >"$out/former.txt" 2>"$out/former.err" || fail "the former member stopped"
    grep -q '^left' "$out/former.txt" || fail "the former member never played in the group"
    expect_nobody_led_away '^10\.88\.0\.4'
    echo "a former member played 60 s as master of five addresses of its own: nobody left, nobody followed it"
}
case_liar() {
    mark_games
    master=$(last_day beta | awk '{print $5}')
    table=
    for p in $GAMES; do [ "$(address_of $p)" = "$master" ] || table="$table,$(address_of $p)"; done
    ip netns exec $O "$netrun" --liar --name '!' --address 10.88.0.50 --table "${table#,}" --interface ${O}v \
        --play-limit 60 >"$out/liar.txt" 2>"$out/liar.err" || fail "the liar stopped"
    grep -q '^lied' "$out/liar.txt" || fail "the liar lied not"
    expect_nobody_led_away '^10\.88\.0\.5'
    echo "a member claimed the master's part for 60 s without the master: nobody left, nobody followed it"
}
case_liar_and_voter() {
    kill "$(cat "$out/gamma.pid")"
    GAMES="alpha beta"
    # The others drop gamma and the liar, silent since.
    sleep 12
    mark_games
    ip netns exec $O "$netrun" --liar --name '!' --address 10.88.0.50 --table 10.88.0.1,10.88.0.2,10.88.0.51 \
        --voter 10.88.0.51 --interface ${O}v --play-limit 60 >"$out/liar.txt" 2>"$out/liar.err" || fail "the liar stopped"
    grep -q '^lied' "$out/liar.txt" || fail "the liar lied not"
    expect_nobody_led_away '^10\.88\.0\.5'
    echo "a member and a second address of its own voting for it played 60 s beside two games: nobody followed it"
}
case_quiet_liar_and_voter() {
    mark_games
    ip netns exec $O "$netrun" --liar --name '!' --address 10.88.0.52 --table 10.88.0.1,10.88.0.2,10.88.0.53 \
        --voter 10.88.0.53 --member-seconds 15 --quiet 15 --interface ${O}v --play-limit 90 >"$out/liar.txt" \
        2>"$out/liar.err" || fail "the liar stopped"
    grep -q '^lied' "$out/liar.txt" || fail "the liar lied not"
    expect_nobody_led_away '^10\.88\.0\.5'
    echo "a member and a second address of its own, silent 15 s, claimed 60 s beside two games: nobody followed it"
}

# Alpha, to be master, first forms a group of its own (its join sent, then its silence limit alone) before the
# others join it: a loaded machine may start it later than the others.
# Alpha first learns, for its silence limit (10 s unless given), that it is alone: the group's first computer and its
# master. Counted from its join, which a loaded machine may start late.
start_alpha_first() {
    start_game alpha "$1" "${2:-10}"
    waited=0
    until grep -q 'alpha joining' "$out/alpha.err" 2>/dev/null; do
        [ $waited -lt 300 ] || fail "alpha did not join in 300 s"
        sleep 1
        waited=$((waited + 1))
    done
    sleep $((${2:-10} + 2))
}
if [ "$mode" = masters ]; then
    GAMES="alpha beta gamma delta"
    start_alpha_first 4 30
    for p in beta gamma delta; do
        start_game $p 4
        sleep 1
    done
elif [ "$mode" = splits ] || [ "$mode" = liar_split ]; then
    GAMES="alpha beta gamma"
    # The splits need alpha master.
    QUICK=yes
    start_alpha_first 3
    start_game beta 3
    sleep 1
    start_game gamma 3
    QUICK=
elif [ "$mode" = mixed ]; then
    GAMES="alpha beta gamma epsilon eta zeta"
    QUICK=yes
    start_alpha_first 6
    for p in beta gamma; do start_game $p 6; sleep 1; done
    start_game epsilon 6 21
    sleep 1
    start_game eta 6 21
    sleep 1
    start_game zeta 6 15
    QUICK=
else
    start_game alpha 3
    sleep 1
    start_game beta 3
    sleep 1
    start_game gamma 3
fi
wait_one_group 300 || fail "the games did not form one group"
for c in $CASES; do
    $c
    # Each part's log says so: the part that gave way joined again, the other took it back.
    grep -h 'out of the group after a break of the network' "$out"/*.err | tail -3
done
if [ "$mode" = liars ]; then
    echo "PASS: no computer of the group that lies, nor one that left it, led a game away"
    exit 0
fi
if [ "$mode" = masters ]; then
    echo "PASS: a master on the smaller part gave way though it dropped nobody"
    exit 0
fi
if [ "$mode" = liar_split ]; then
    echo "PASS: one group after the break, not under the liar"
    exit 0
fi
if [ "$mode" = mixed ]; then
    echo "PASS: one group after the break, no game giving way twice"
    exit 0
fi
if [ "$mode" = splits ]; then
    echo "PASS: a split healed though a newcomer joined one side during it, and eight games split in halves healed"
    exit 0
fi
[ "$(grep -c 'joining again after a break of the network' "$out/beta.err" "$out/gamma.err" "$out/alpha.err" |
    awk -F: '{s += $2} END {print s}')" -ge 2 ] || fail "no game's log says a computer joined again after the break"
for p in alpha beta gamma; do grep -H 'out of the group after a break\|joining again after a break' "$out/$p.err"; done
echo "PASS: one group again after every break, none led away by an outsider"
exit 0
