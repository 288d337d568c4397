#!/usr/bin/env bash
# Fuzzes every target for SECONDS seconds each (default 60) with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer, starting from its seeds.
# Fails on the first finding; the input that caused it is left in
# build-fuzz/findings/<target>/. Needs clang (skipped without it).
#   fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
if ! command -v clang++ >/dev/null; then
  echo "fuzz/run.sh: clang++ is not installed; skipped"
  exit 0
fi
source scripts/setup.sh
morvan_install_packages
build=build-fuzz
morvan_build_fuzz "$build"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi
status=0
for name in "${targets[@]}"; do
  work="$build/corpus/$name"
  findings="$build/findings/$name"
  mkdir -p "$work" "$findings"
  echo "== $name: $seconds s"
  if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/" -print_final_stats=1 "$work" "fuzz/corpus/$name" \
      >"$build/$name.log" 2>&1; then
    echo "!! $name: finding (see $build/$name.log and $findings/)"
    tail -40 "$build/$name.log"
    status=1
  else
    grep -E "^stat::number_of_executed_units|^Done" "$build/$name.log" || true
  fi
done
exit $status
