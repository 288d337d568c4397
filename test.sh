#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
morvan_setup build-test -DCMAKE_BUILD_TYPE=Debug -DMORVAN_SANITIZE=ON
# The fuzz targets are built with clang too (not run), so that fuzz/run.sh
# keeps building.
fuzz_build=0
morvan_build_fuzz build-fuzz || fuzz_build=$?
if [ "$fuzz_build" -eq 2 ]; then
  echo "test.sh: clang++ is not installed; the fuzz targets were not built"
elif [ "$fuzz_build" -ne 0 ]; then
  echo "test.sh: the fuzz targets do not build with clang"
  exit 1
fi
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-test --output-on-failure --parallel "$(nproc)" "$@"
