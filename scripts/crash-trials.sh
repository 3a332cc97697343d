#!/usr/bin/env bash
# crash-trials.sh [--kill host|sim] [--build DIR] [--keep] N
#
# Runs N measurements against an accelerated kalto-sim through `kalto-tool send-batch`,
# kills one side with SIGKILL at a random moment, starts it again the way an operator
# would, and checks what the host kept against what the simulator handed out.
#
#   --kill host  (default) the host dies; it is started again as `kalto-tool record`,
#                which rescues the temporary files and stores the rest of the run.
#   --kill sim   the radiometer PC dies mid-measurement; a new one comes up on the same
#                port and the host, still running, reconnects by itself.
#
# Per trial, and summed at the end:
#   inconsistent  data files that `kalto-tool info` does not call consistent
#   lost          host kill: samples on disk at the kill (in any consistent file of DATA
#                 or TEMP) missing afterwards; sim kill: samples the simulator handed out
#                 and the host never stored
#   duplicated    samples stored more than once
#   stray         samples stored that the simulator never handed out, or data files
#                 outside DATA and TEMP
#   in flight     host kill only: samples handed out but not yet on disk at the kill
#                 (gone with the process; reported, not a fault)
# Exit 0 when every trial has no inconsistent, lost, duplicated or stray sample.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$src/build/release
kill_side=host
keep=0
while [ $# -gt 1 ]; do
  case $1 in
    --kill) kill_side=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) break ;;
  esac
done
trials=${1:?usage: crash-trials.sh [--kill host|sim] [--build DIR] [--keep] N}
case $kill_side in host|sim) ;; *) echo "crash-trials: --kill host or sim" >&2; exit 2 ;; esac
. "$src/scripts/trials/common.sh"
trials_begin crash "$build"

# Starts kalto-sim on $port (0: a free one) and sets sim_pid and port.
start_sim() {
  local first
  "$sim" --port "$1" --speed 60 --start-time 2024-05-06T10:00:00 --files "$trial/drives" \
    --delivery-log "$trial/sent.txt" >"$trial/sim.out" 2>"$trial/sim.err" &
  sim_pid=$!
  for _ in $(seq 100); do
    first=$(head -1 "$trial/sim.out" 2>/dev/null || true)
    [ -n "$first" ] && break
    sleep 0.05
  done
  port=${first##*:}
  [ -n "$port" ] || { echo "crash-trials: kalto-sim did not start: $(cat "$trial/sim.err")" >&2; exit 1; }
}

total_inconsistent=0 total_lost=0 total_dup=0 total_stray=0 total_flight=0 total_stored=0 failed_trials=0
for n in $(seq "$trials"); do
  trial=$root/$n
  work=$trial/host
  mkdir -p "$trial/drives"
  start_sim 0
  "$tool" --workdir "$work" init-rundir >/dev/null
  "$tool" --workdir "$work" example-batch >/dev/null
  batch=$work/MDF_MBF/EXAMPLES.MBF
  [ -f "$batch" ] || batch=$(find "$work" -name EXAMPLES.MBF | head -1)
  radiometer=127.0.0.1:$port
  "$tool" --workdir "$work" send-batch --radiometer "$radiometer" --until-finished "$batch" \
    >"$trial/host1.out" 2>"$trial/host1.err" &
  host_pid=$!
  # Somewhere between the first samples and several files later.
  sleep "$(awk -v s="$RANDOM" 'BEGIN { srand(s); printf "%.2f", 1 + rand() * 7 }')"
  if [ "$kill_side" = host ]; then
    kill -9 "$host_pid" 2>/dev/null || true
    wait "$host_pid" 2>/dev/null || true
    : >"$trial/at_kill_bad.txt"
    samples_below "$trial/at_kill_bad.txt" "$work/DATA" "$work/TEMP" >"$trial/at_kill.txt"
    # The operator starts the host again; it stores what the running measurement brings.
    "$tool" --workdir "$work" record --radiometer "$radiometer" >"$trial/host2.out" 2>"$trial/host2.err" &
    host_pid=$!
    sleep 3
    kill -INT "$host_pid" 2>/dev/null || true
    wait "$host_pid" 2>/dev/null || true
    kill -INT "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  else
    kill -9 "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
    sleep 1
    start_sim "$port"
    # The host reconnects by itself and finds no measurement: its files end.
    sleep 8
    kill -INT "$host_pid" 2>/dev/null || true
    wait "$host_pid" 2>/dev/null || true
    kill -INT "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi

  : >"$trial/after_bad.txt"
  samples_below "$trial/after_bad.txt" "$work/DATA" "$work/TEMP" >"$trial/after.txt"
  sort "$trial/after.txt" >"$trial/after.sorted"
  sort -u "$trial/sent.txt" >"$trial/sent.sorted"
  inconsistent=$(wc -l <"$trial/after_bad.txt")
  dup=$(uniq -d "$trial/after.sorted" | wc -l)
  stray=$(comm -13 "$trial/sent.sorted" <(sort -u "$trial/after.sorted") | wc -l)
  outside=$(find "$work" -type f \( -name '*.BRT' -o -name '*.HKD' -o -name '*.TRK' -o -name '*.IWV' -o -name '*.LIW' \) \
              -not -path "$work/DATA/*" -not -path "$work/TEMP/*" | wc -l)
  stray=$((stray + outside))
  flight=0
  if [ "$kill_side" = host ]; then
    lost=$(comm -23 <(sort -u "$trial/at_kill.txt") <(sort -u "$trial/after.sorted") | wc -l)
    flight=$(comm -23 "$trial/sent.sorted" <(sort -u "$trial/after.sorted") | wc -l)
  else
    lost=$(comm -23 "$trial/sent.sorted" <(sort -u "$trial/after.sorted") | wc -l)
  fi
  stored=$(wc -l <"$trial/after.sorted")
  verdict=ok
  if [ $((inconsistent + lost + dup + stray)) -gt 0 ]; then verdict=FAULT; failed_trials=$((failed_trials + 1)); fi
  printf 'trial %3d: stored %5d  inconsistent %d  lost %d  duplicated %d  stray %d  in flight %d  %s\n' \
    "$n" "$stored" "$inconsistent" "$lost" "$dup" "$stray" "$flight" "$verdict"
  total_inconsistent=$((total_inconsistent + inconsistent)) total_lost=$((total_lost + lost))
  total_dup=$((total_dup + dup)) total_stray=$((total_stray + stray)) total_flight=$((total_flight + flight))
  total_stored=$((total_stored + stored))
  if [ "$verdict" = ok ] && [ "$keep" = 0 ]; then rm -rf "$trial"; fi
done
printf 'kill %s, %d trials: samples stored %d, files inconsistent %d, samples lost %d, duplicated %d, stray %d, in flight %d; trials with a fault %d\n' \
  "$kill_side" "$trials" "$total_stored" "$total_inconsistent" "$total_lost" "$total_dup" "$total_stray" "$total_flight" "$failed_trials"
[ "$failed_trials" -eq 0 ]
