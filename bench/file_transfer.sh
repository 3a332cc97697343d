#!/usr/bin/env bash
# file_transfer.sh [BUILD_DIR]: copies a 200 MB tree of mixed file sizes (8 x 20 MB,
# 30 x 1 MB, 100 x 100 kB) to kalto-sim on loopback with `kalto-tool files put -r` and
# back with `get -r`, checks that the tree came back identical, and prints the rate of
# each direction beside `cp -r` of the same tree on this disk, with the tool's peak
# memory. Each exchange waits 50 ms before sending (the link's timing), which bounds the
# rate of small files.
set -euo pipefail
build=${1:-build/release}
tool=$build/tools/kalto-tool/kalto-tool
sim=$build/sim/kalto-sim
work=$(mktemp -d "${TMPDIR:-/tmp}/kalto-bench-files-XXXXXX")
simpid=
cleanup() {
  [ -n "$simpid" ] && kill "$simpid" 2>/dev/null && wait "$simpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

tree=$work/out/TREE
mkdir -p "$tree/BIG" "$tree/MID" "$tree/SMALL/DEEP"
for i in $(seq 1 8); do head -c 20000000 /dev/urandom > "$tree/BIG/b$i.bin"; done
for i in $(seq 1 30); do head -c 1000000 /dev/urandom > "$tree/MID/m$i.bin"; done
for i in $(seq 1 100); do head -c 100000 /dev/urandom > "$tree/SMALL/DEEP/s$i.bin"; done
bytes=$(du -sb "$tree" | cut -f1)

"$sim" --port 0 --files "$work/drives" > "$work/sim.out" 2>&1 &
simpid=$!
for _ in $(seq 1 100); do grep -q listening "$work/sim.out" && break; sleep 0.05; done
port=$(grep -o 'listening 127.0.0.1:[0-9]*' "$work/sim.out" | cut -d: -f2)

sync
seconds() { /usr/bin/time -f "%e %M" -o "$work/time" "$@" > /dev/null; cat "$work/time"; }
read -r put_s put_kb < <(seconds "$tool" files --radiometer "127.0.0.1:$port" put -r "$tree" 'C:\IN')
read -r get_s get_kb < <(seconds "$tool" files --radiometer "127.0.0.1:$port" get -r 'C:\IN\TREE' "$work/back")
diff -r "$tree" "$work/back/TREE" > /dev/null || { echo "the tree came back different" >&2; exit 1; }
sync
read -r cp_s _ < <(seconds cp -r "$tree" "$work/cp")

rate() { awk -v b="$bytes" -v s="$1" 'BEGIN { printf "%.1f", (s > 0 ? b / 1e6 / s : 0) }'; }
echo "tree: $(find "$tree" -type f | wc -l) files, $bytes bytes"
printf "%-28s %8s s %8s MB/s %8s MB peak\n" "host -> radiometer (put -r)" "$put_s" "$(rate "$put_s")" "$((put_kb / 1024))"
printf "%-28s %8s s %8s MB/s %8s MB peak\n" "radiometer -> host (get -r)" "$get_s" "$(rate "$get_s")" "$((get_kb / 1024))"
printf "%-28s %8s s %8s MB/s\n" "cp -r on this disk" "$cp_s" "$(rate "$cp_s")"
