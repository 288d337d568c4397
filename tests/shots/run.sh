#!/usr/bin/env bash
# Runs every picture writer and puts its PNG files into one folder, for a look
# by eye. The writers on a board simulated in the program run as they are; the
# others each get a morvan-sim of their board type in a process of its own.
#   tests/shots/run.sh [build dir (default build-test)] [folder (default shots)]
# Under Xvfb (QT_QPA_PLATFORM=xcb, e.g. xvfb-run -a tests/shots/run.sh) the
# whole-screen grabs show where each window opened; offscreen otherwise.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build-test}"
out="$(realpath -m "${2:-shots}")"
mkdir -p "$out"
export MORVAN_SHOTS_DIR="$out"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cmake --build "$build" --target morvan-sim shots_windows shots_carousel_calibration_page shots_carousel_window shots_winding_drives \
  shots_carousel_calibration shots_carousel_status shots_winding >/dev/null

failed=0
for writer in shots_windows shots_carousel_calibration_page shots_carousel_window shots_winding_drives; do
  "$build/tests/shots/$writer" || failed=1
done

# With a morvan-sim of that board type apart: the writer, then the sim's end.
apart() {
  local board="$1" writer="$2" log sim port
  log="$(mktemp)"
  "$build/sim/morvan-sim" --board "$board" --tcp 0 --no-pty >"$log" &
  sim=$!
  for _ in $(seq 100); do grep -q '^ready' "$log" && break; sleep 0.1; done
  port="$(sed -n 's/^tcp 127.0.0.1:\([0-9]*\)$/\1/p' "$log")"
  MORVAN_SIM_TCP_PORT="$port" "$build/tests/shots/$writer" || failed=1
  kill "$sim"
  wait "$sim" 2>/dev/null || true
  rm -f "$log"
}
apart carousel shots_carousel_calibration
apart carousel shots_carousel_status
apart tarvo shots_winding

echo "pictures in $out"
exit "$failed"
