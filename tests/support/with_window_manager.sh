#!/bin/sh
# Runs a test runner on a private X server with a window manager (twm), where windows are stacked, raised and
# activated as on a player's desktop: with_window_manager.sh RUNNER [ARGS...]. With TWK_WM=openbox the window
# manager is openbox as it comes (a click gives the keys, a new window takes them as a program's answer to its
# user). Exits 77 (skipped) without Xvfb or that window manager.
manager=${TWK_WM:-twm}
command -v Xvfb >/dev/null 2>&1 || exit 77
command -v "$manager" >/dev/null 2>&1 || exit 77
dir=$(mktemp -d) || exit 1
fifo="$dir/display"
mkfifo "$fifo" || exit 1
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
read -r number <"$fifo"
wm=""
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT INT TERM
[ -n "$number" ] || exit 1
DISPLAY=":$number"
export DISPLAY
if [ "$manager" = openbox ]; then
    # openbox with its own settings as installed, none of the user's, and no session.
    XDG_CONFIG_HOME="$dir" openbox --sm-disable >/dev/null 2>&1 </dev/null &
    wm=$!
else
    # twm reads no user's start file but its own: windows go where the game puts them, none waits to be placed,
    # and its fonts are the one every X server has.
    printf 'RandomPlacement\nUsePPosition "on"\n' >"$dir/twmrc"
    for f in TitleFont ResizeFont MenuFont IconFont IconManagerFont; do
        printf '%s "fixed"\n' "$f" >>"$dir/twmrc"
    done
    twm -f "$dir/twmrc" >/dev/null 2>&1 </dev/null &
    wm=$!
fi
sleep 1
kill -0 "$wm" 2>/dev/null || exit 1
# No session bus: on an X server of its own the runner would start one through it, whose connection libdbus
# never frees.
DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/no-bus" QT_QPA_PLATFORM=xcb TWK_TEST_PLATFORM=xcb "$@"
status=$?
exit $status
