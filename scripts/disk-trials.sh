#!/usr/bin/env bash
# disk-trials.sh [--build DIR] [--keep] [CASE...]
#
# Runs a measurement against an accelerated kalto-sim through `kalto-tool send-batch` while
# the disk under the host's TEMP or DATA directory fails for a while, then gives the space
# or the right back and checks that the host kept running, logged and reported the failure,
# lost no sample and went on writing. A case is <fault>-<directory>:
#   full-temp, full-data          ENOSPC: a small tmpfs mounted there is filled up
#   readonly-temp, readonly-data  EACCES: the directory and its files become read-only
#                                 (the host runs as nobody, since root passes any permission)
#   eio-temp, eio-data            EIO: writes, fsyncs and renames below the directory fail
#                                 (scripts/trials/failing_writes.c, preloaded)
# Default: all six. The fault lasts a few seconds (a full TEMP until the host met it). For DATA the host is stopped while the
# fault lasts (its files are finished then, which is when DATA is written) and started
# again as `kalto-tool record` once the fault is gone.
# Per case: host crashed, failure logged in FileAccessErrors.LOG, operator told (stderr),
# samples handed out / stored / lost / duplicated, files inconsistent, resumed.
# Needs root (mounts, nobody); exit 0 when every case is clean.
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
[ ${#cases[@]} -gt 0 ] || cases=(full-temp full-data readonly-temp readonly-data eio-temp eio-data)
[ "$(id -u)" = 0 ] || { echo "disk-trials: run as root (tmpfs mounts, a host running as nobody)" >&2; exit 2; }

mounts=()
trials_extra_cleanup() {
  for m in "${mounts[@]}"; do umount -l "$m" 2>/dev/null || true; done
}
. "$src/scripts/trials/common.sh"
trials_begin disk "$build"
# The failing-write stand-in, where the host running as nobody can load it.
cc -shared -fPIC -O2 -o "$root/bin/failing_writes.so" "$src/scripts/trials/failing_writes.c" -ldl
chmod 755 "$root/bin/failing_writes.so"

failed=0
for case_name in "${cases[@]}"; do
  fault=${case_name%-*}
  where=${case_name#*-}
  dir_name=$(echo "$where" | tr a-z A-Z)
  trial=$root/$case_name
  work=$trial/host
  mkdir -p "$trial/drives"
  "$sim" --port 0 --speed 60 --start-time 2024-05-06T10:00:00 --files "$trial/drives" \
    --delivery-log "$trial/sent.txt" >"$trial/sim.out" 2>"$trial/sim.err" &
  sim_pid=$!
  for _ in $(seq 100); do [ -s "$trial/sim.out" ] && break; sleep 0.05; done
  port=$(head -1 "$trial/sim.out"); port=${port##*:}
  "$tool" --workdir "$work" init-rundir >/dev/null
  "$tool" --workdir "$work" example-batch >/dev/null
  target=$work/$dir_name
  run_as=()
  env_fault=()
  case $fault in
    full)
      mount -t tmpfs -o size=2m,mode=0777 tmpfs "$target"
      mounts+=("$target") ;;
    readonly)
      chown -R nobody:nogroup "$trial"
      run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --) ;;
    eio)
      env_fault=(env LD_PRELOAD="$root/bin/failing_writes.so" KALTO_FAIL_DIR="$target"
                 KALTO_FAIL_SWITCH="$trial/fail.on" KALTO_FAIL_ERRNO=EIO) ;;
  esac
  fault_on() {
    case $fault in
      full) dd if=/dev/zero of="$target/filler" bs=64k 2>/dev/null || true ;;
      readonly) chmod -R a-w "$target" ;;
      eio) touch "$trial/fail.on" ;;
    esac
  }
  # A full disk refuses only what needs a new block: waits until the host met the fault.
  wait_for_failure() {
    for _ in $(seq 300); do
      [ -s "$work/LOG/FileAccessErrors.LOG" ] && return
      sleep 0.2
    done
  }
  fault_off() {
    case $fault in
      full) rm -f "$target/filler" ;;
      readonly) chmod -R u+w "$target" ;;
      eio) rm -f "$trial/fail.on" ;;
    esac
  }
  start_host() { # out-name args...
    local out=$1; shift
    "${run_as[@]}" "${env_fault[@]}" "$tool" --workdir "$work" "$@" >"$trial/$out.out" 2>"$trial/$out.err" &
    host_pid=$!
  }
  stop_host() { # -> exit status of the host in $host_status
    kill -INT "$host_pid" 2>/dev/null || true
    host_status=0
    wait "$host_pid" 2>/dev/null || host_status=$?
  }
  radiometer=127.0.0.1:$port
  start_host run1 send-batch --radiometer "$radiometer" --until-finished "$work/MDF_MBF/EXAMPLES.MBF"
  sleep 4
  fault_on
  crashed=no
  if [ "$where" = temp ]; then
    sleep 5
    wait_for_failure
    fault_off
    sleep 5
    stop_host
    [ "$host_status" -ge 128 ] && crashed=yes
  else
    sleep 2
    stop_host
    [ "$host_status" -ge 128 ] && crashed=yes
    fault_off
    start_host run2 record --radiometer "$radiometer"
    sleep 4
    stop_host
    [ "$host_status" -ge 128 ] && crashed=yes
  fi
  kill -INT "$sim_pid" 2>/dev/null || true
  wait "$sim_pid" 2>/dev/null || true

  bad=$trial/bad.txt
  : >"$bad"
  samples_below "$bad" "$work/DATA" "$work/TEMP" | sort >"$trial/stored.txt"
  sort -u "$trial/sent.txt" >"$trial/sent.sorted"
  handed=$(wc -l <"$trial/sent.sorted")
  stored=$(wc -l <"$trial/stored.txt")
  lost=$(comm -23 "$trial/sent.sorted" <(sort -u "$trial/stored.txt") | wc -l)
  dup=$(uniq -d "$trial/stored.txt" | wc -l)
  inconsistent=$(wc -l <"$bad")
  logged=no
  [ -s "$work/LOG/FileAccessErrors.LOG" ] && logged=yes
  told=no
  cat "$trial"/run*.err | grep -q . && told=yes
  # Resumed: the last sample of each kind handed out is stored, and in DATA nothing is left parked.
  resumed=yes
  for kind in BRT HKD; do
    last=$(grep "^$kind " "$trial/sent.sorted" | sort -k2n | tail -1)
    [ -z "$last" ] || grep -qx "$last" "$trial/stored.txt" || resumed=no
  done
  [ "$where" = data ] && find "$work/TEMP" -name 'PARKED_*' | grep -q . && resumed=no
  verdict=ok
  if [ $crashed = yes ] || [ $logged = no ] || [ $told = no ] || [ "$lost" -gt 0 ] || [ "$dup" -gt 0 ] ||
     [ "$inconsistent" -gt 0 ] || [ $resumed = no ]; then
    verdict=FAULT
    failed=$((failed + 1))
  fi
  printf '%-14s crashed %-3s logged %-3s told %-3s handed out %4d stored %4d lost %d duplicated %d inconsistent %d resumed %-3s %s\n' \
    "$case_name" "$crashed" "$logged" "$told" "$handed" "$stored" "$lost" "$dup" "$inconsistent" "$resumed" "$verdict"
done
[ "$failed" -eq 0 ]
