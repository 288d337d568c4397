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

# Waits up to 30 s for a condition (a command), while the process $2 runs.
wait_for() {
    local condition=$1 pid=$2
    for _ in $(seq 1 300); do
        eval "$condition" && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    eval "$condition"
}

# A heading and a log file on stderr.
show_log() {
    echo "$1" >&2
    if [ -s "$2" ]; then cat "$2" >&2; else echo "(nothing written)" >&2; fi
}

wm_running() {
    timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

stop_servers() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    wm_pid=""
    xvfb_pid=""
}

# An X server that answers a client, then openbox with its own empty
# configuration folder, so no user's settings count. -displayfd: the server
# takes the first free display and writes its number; -noreset: the server
# does not start over when its last client (the probe) leaves, which would
# refuse the window manager meanwhile. False, with what went wrong on
# stderr, when either does not come up.
start_servers() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$workdir/display" 2>"$workdir/xvfb.log" &
    xvfb_pid=$!
    if ! wait_for '[ -s "$workdir/display" ]' "$xvfb_pid"; then
        show_log "Xvfb did not start:" "$workdir/xvfb.log"
        return 1
    fi
    export DISPLAY=":$(head -n1 "$workdir/display")"
    if ! wait_for 'timeout 5 xdpyinfo >/dev/null 2>&1' "$xvfb_pid"; then
        show_log "Xvfb on $DISPLAY does not answer:" "$workdir/xvfb.log"
        return 1
    fi
    mkdir -p "$workdir/config"
    XDG_CONFIG_HOME="$workdir/config" openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
    wm_pid=$!
    if ! wait_for wm_running "$wm_pid"; then
        show_log "openbox did not start on $DISPLAY:" "$workdir/openbox.log"
        show_log "The X server's log:" "$workdir/xvfb.log"
        return 1
    fi
}

# On a busy machine a start can fail once: one more try before giving up.
if ! start_servers; then
    stop_servers
    echo "Starting the X server and openbox once more." >&2
    start_servers || exit 1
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
