# Sourced by run.sh and test.sh: installs the Debian packages the build needs
# when one is missing, then configures and builds into the folder given.
#   morvan_setup <build dir> [cmake options...]

MORVAN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libxkbcommon-dev libgl-dev
  libqscintilla2-qt6-dev qt6-charts-dev qt6-serialport-dev qt6-svg-dev
  libmodbus-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev lua5.4
  python3 python3-pymodbus python3-serial python3-serial-asyncio
  xvfb xauth openbox x11-utils wmctrl
  clang libclang-rt-14-dev
)

morvan_install_packages() {
  local missing=()
  for p in "${MORVAN_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

morvan_setup() {
  local dir="$1"; shift
  morvan_install_packages
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" --parallel
}
