#!/usr/bin/env bash
# Runs a test program on an X server of its own with the openbox window
# manager, as on a user's desktop:  under-openbox.sh <program> [arguments...]
# Xvfb picks a free display itself; both servers end with the program.
set -u
program=("$@")

workdir=$(mktemp -d)
xvfb_pid=""
wm_pid=""
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$workdir"
}
trap cleanup EXIT

# -displayfd: the server takes the first free display and writes its number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$workdir/display" 2>"$workdir/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 200); do
    [ -s "$workdir/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
if [ ! -s "$workdir/display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$workdir/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$workdir/display")"

# openbox with its own empty configuration folder, so no user's settings count.
export XDG_CONFIG_HOME="$workdir/config"
mkdir -p "$XDG_CONFIG_HOME"
openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 1 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
    echo "openbox did not start:" >&2
    cat "$workdir/openbox.log" >&2
    exit 1
fi

unset XDG_CONFIG_HOME
export QT_QPA_PLATFORM=xcb
# The X keyboard library reads its key names with strndup beyond their end
# (bounded by the length it passes): AddressSanitizer's strict string checks
# would stop every program on X before its first window.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi
"${program[@]}"
