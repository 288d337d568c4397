# Sourced by run.sh, test.sh and fuzz/run.sh: installs the Debian packages the
# build needs when one is missing, then configures and builds into the folder
# given, every target or only those named (and what they need).
#   morvan_setup <build dir> [cmake options...]
#   morvan_setup_targets "<target>..." <build dir> [cmake options...]
#   morvan_build_fuzz <build dir>   the fuzz targets alone, with clang and libFuzzer

MORVAN_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libxkbcommon-dev libgl-dev
  libqscintilla2-qt6-dev qt6-charts-dev qt6-serialport-dev qt6-svg-dev
  libmodbus-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev lua5.4
  python3 python3-pymodbus python3-serial python3-serial-asyncio
  xvfb xauth libxcb1-dev openbox x11-utils wmctrl poppler-utils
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

morvan_configure() {
  local dir="$1"; shift
  morvan_install_packages
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

morvan_setup() {
  morvan_configure "$@"
  cmake --build "$1" --parallel
}

morvan_setup_targets() {
  local targets
  read -ra targets <<<"$1"
  shift
  morvan_configure "$@"
  cmake --build "$1" --parallel --target "${targets[@]}"
}

# The fuzz targets as libFuzzer programs (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer), and only what they link. ccache is used when it
# is installed. Returns 2 without touching anything when clang++ is missing.
morvan_build_fuzz() {
  local dir="$1"
  command -v clang++ >/dev/null || return 2
  local launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  fi
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVAN_FUZZ=ON \
    -DMORVAN_SANITIZE=ON -DMORVAN_TESTS=OFF -DMORVAN_BENCH=OFF "${launcher[@]}" >/dev/null || return 1
  cmake --build "$dir" --parallel "${MORVAN_JOBS:-3}" --target morvan_fuzz_targets || return 1
}
