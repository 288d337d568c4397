#!/usr/bin/env bash
# Fuzzes every target for SECONDS seconds each (default 60) with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer, starting from its seeds.
# Fails on the first finding; the input that caused it is left in
# build-fuzz/findings/<target>/. Needs clang (skipped without it).
#   fuzz/run.sh [SECONDS] [TARGET...]
# MORVAN_FUZZ_JOBS=n fuzzes n targets at a time; MORVAN_FUZZ_NO_BUILD=1 runs
# the targets as they are built (while another run of this script builds).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
if ! command -v clang++ >/dev/null; then
  echo "fuzz/run.sh: clang++ is not installed; skipped"
  exit 0
fi
source scripts/setup.sh
build=build-fuzz
if [ -z "${MORVAN_FUZZ_NO_BUILD:-}" ]; then
  morvan_install_packages
  morvan_build_fuzz "$build"
fi
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The longest input worth trying for each file format, a little past its
# whole size where it has one (libFuzzer would take it from the seeds and
# grow it slowly); such a target mutates up to it from the start.
declare -A max_lens=(
  [array_file]=16384 [cam_file]=16384 [watch_file]=8192 [msg_file]=65536
  [nvram_file]=8200 [settings]=3200 [source_file]=16384 [cgo_file]=16384
  [config_file]=13400 [firmware_file]=65536 [ccfg_file]=5400 [fdb_sample]=8192
  [fdb_chart_config]=4096 [twcfg_file]=12400 [winding_text]=4096 [llcfg_file]=1400
  [cam_motor_table]=16384 [config_replies]=2048 [carousel_replies]=2048 [panel_replies]=2048
  [load_settings]=3200 [program_settings]=4096 [carousel_window]=5400
)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for seeds in fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi
# One target's run; its result is 1 on a finding.
fuzz_one() {
  local name="$1"
  local work="$build/corpus/$name"
  local findings="$build/findings/$name"
  mkdir -p "$work" "$findings"
  local max_len=()
  [ -n "${max_lens[$name]:-}" ] && max_len=(-max_len="${max_lens[$name]}" -len_control=0)
  echo "== $name: $seconds s"
  if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${max_len[@]}" \
      -artifact_prefix="$findings/" -print_final_stats=1 "$work" "fuzz/corpus/$name" \
      >"$build/$name.log" 2>&1; then
    echo "!! $name: finding (see $build/$name.log and $findings/)"
    tail -40 "$build/$name.log"
    return 1
  fi
  echo "-- $name: $(grep -E "^stat::number_of_executed_units" "$build/$name.log" || echo done)"
}
# MORVAN_FUZZ_JOBS targets at a time (default 1).
jobs_at_once="${MORVAN_FUZZ_JOBS:-1}"
status=0
running=0
for name in "${targets[@]}"; do
  if [ "$running" -ge "$jobs_at_once" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  fuzz_one "$name" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
