#!/usr/bin/env bash
# link-trials.sh [--build DIR] [--keep] [CASE...]
#
# Runs a measurement against an accelerated kalto-sim through `kalto-tool send-batch` while
# the link misbehaves for a few measurement-data polls in the middle of the run (kalto-sim's
# fault switches with --fault-skip), and checks that the link recovers by itself and that
# the host stores every sample the simulator handed out. Cases:
#   delay       replies held past the host's time-out (--delay-reply 11)
#   close       connections closed without a reply (--close-without-reply)
#   wrong-byte  replies whose first byte is wrong (--wrong-first-byte)
#   split       replies sent in two TCP segments (--split-reply)
#   reboot      the radiometer PC reboots instead of answering and refuses connections
#               while it is down (--reboot); without recovery mode the batch ends there,
#               so the host must come back to see the end of the measurement
# Default: all five. A reply the host gave up on (delay) or refused (wrong-byte) took its
# samples with it: the radiometer hands a sample out once. Those are counted as "in the
# faulted replies" (at most one sample of each kind per reply); any other missing sample
# is lost. Exit 0 when no sample is lost or duplicated, every file is consistent and the
# samples of the end of the run arrived (recovered).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$src/build/release
keep=0
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) break ;;
  esac
done
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(delay close wrong-byte split reboot)
. "$src/scripts/trials/common.sh"
trials_begin link "$build"

faulted_polls=3
failed=0
for case_name in "${cases[@]}"; do
  case $case_name in
    delay) fault=(--delay-reply 11) ;;
    close) fault=(--close-without-reply) ;;
    wrong-byte) fault=(--wrong-first-byte) ;;
    split) fault=(--split-reply) ;;
    reboot) fault=(--reboot --offline-seconds 4) ;;
    *) echo "link-trials: unknown case $case_name" >&2; exit 2 ;;
  esac
  trial=$root/$case_name
  work=$trial/host
  mkdir -p "$trial/drives"
  "$sim" --port 0 --speed 60 --start-time 2024-05-06T10:00:00 --files "$trial/drives" \
    --delivery-log "$trial/sent.txt" "${fault[@]}" --fault-commands SEND_MEAS_DATA \
    --fault-skip 10 --fault-count "$faulted_polls" >"$trial/sim.out" 2>"$trial/sim.err" &
  sim_pid=$!
  for _ in $(seq 100); do [ -s "$trial/sim.out" ] && break; sleep 0.05; done
  port=$(head -1 "$trial/sim.out"); port=${port##*:}
  "$tool" --workdir "$work" init-rundir >/dev/null
  "$tool" --workdir "$work" example-batch >/dev/null
  "$tool" --workdir "$work" send-batch --radiometer "127.0.0.1:$port" --until-finished \
    "$work/MDF_MBF/EXAMPLES.MBF" >"$trial/host.out" 2>"$trial/host.err" &
  host_pid=$!
  # Well past the faulted polls: the run goes on until the simulator handed out this many.
  for _ in $(seq 900); do
    [ -f "$trial/sent.txt" ] && [ "$(wc -l <"$trial/sent.txt")" -ge 60 ] && break
    kill -0 "$host_pid" 2>/dev/null || break
    sleep 0.2
  done
  crashed=no
  kill -INT "$host_pid" 2>/dev/null || true
  status=0
  wait "$host_pid" 2>/dev/null || status=$?
  [ "$status" -ge 128 ] && crashed=yes
  kill -INT "$sim_pid" 2>/dev/null || true
  wait "$sim_pid" 2>/dev/null || true

  : >"$trial/bad.txt"
  samples_below "$trial/bad.txt" "$work/DATA" "$work/TEMP" | sort >"$trial/stored.txt"
  sort -u "$trial/sent.txt" >"$trial/sent.sorted"
  comm -23 "$trial/sent.sorted" <(sort -u "$trial/stored.txt") >"$trial/missing.txt"
  handed=$(wc -l <"$trial/sent.sorted")
  stored=$(wc -l <"$trial/stored.txt")
  dup=$(uniq -d "$trial/stored.txt" | wc -l)
  inconsistent=$(wc -l <"$trial/bad.txt")
  in_replies=0
  lost=0
  for kind in BRT TRK HKD; do
    missing=$(grep -c "^$kind " "$trial/missing.txt" || true)
    allowed=0
    case $case_name in delay|wrong-byte) allowed=$faulted_polls ;; esac
    if [ "$missing" -le "$allowed" ]; then in_replies=$((in_replies + missing)); else lost=$((lost + missing)); fi
  done
  recovered=yes
  for kind in BRT HKD; do
    last=$(grep "^$kind " "$trial/sent.sorted" | sort -k2n | tail -1)
    [ -z "$last" ] || grep -qx "$last" "$trial/stored.txt" || recovered=no
  done
  if [ "$case_name" = reboot ]; then
    grep -q "Measurement finished!" "$trial/host.out" || recovered=no
  else
    [ "$handed" -ge 60 ] || recovered=no
  fi
  verdict=ok
  if [ $crashed = yes ] || [ "$lost" -gt 0 ] || [ "$dup" -gt 0 ] || [ "$inconsistent" -gt 0 ] || [ $recovered = no ]; then
    verdict=FAULT
    failed=$((failed + 1))
  fi
  printf '%-11s crashed %-3s handed out %4d stored %4d in the faulted replies %d lost %d duplicated %d inconsistent %d recovered %-3s %s\n' \
    "$case_name" "$crashed" "$handed" "$stored" "$in_replies" "$lost" "$dup" "$inconsistent" "$recovered" "$verdict"
done
[ "$failed" -eq 0 ]
