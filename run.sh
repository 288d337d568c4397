#!/usr/bin/env bash
# Installs what is missing, builds and starts Morvan.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
morvan_setup build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: start Morvan under a virtual one with: xvfb-run -a ./build/morvan $*"
  exit 0
fi
exec ./build/morvan "$@"
