#!/usr/bin/env bash
# Installs what is missing, builds and starts Morvan.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
# Only what it starts: the program, the module it loads at run time for its
# web downloads and signature checks (libmorvan_net.so) and the simulated
# board to try it against (./build/sim/morvan-sim --help); the tests,
# benchmarks and fuzz replays are ./test.sh's.
morvan_setup_targets "morvan morvan_net morvan-sim" build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: start Morvan under a virtual one with: xvfb-run -a ./build/morvan $*"
  exit 0
fi
exec ./build/morvan "$@"
