#!/usr/bin/env bash
# heavy_roads.sh BUILD_DIR: the three heavy roads beside their floors, one run each, then
# one summary of every ratio.
#   ASCII export         against one large write of the same bytes with the same flush,
#                        and kalto-tool export against a numpy writer of the same text
#                        (skipped when no python3 with numpy is found);
#   month-long files     viewer open and first full view against a sequential read;
#   daily join           through the worker pool against a plain concatenation.
# BUILD_DIR is a tree configured with the benchmarks (and the GUI for the viewers, e.g.
# build/release); a missing program is named with the command that builds it. On a
# machine shared with other work, read the CPU columns: real time there says more about
# the neighbours than about the road. The load is printed before and after.
set -euo pipefail
build=${1:?usage: heavy_roads.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d /tmp/kalto-heavy-roads-XXXXXX)
trap 'rm -rf "$out"' EXIT

load() { echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"; }

# Runs one road's program (its name, then its command line) into the summary, or says
# what to build.
road() {
  local title=$1 program=$2
  shift 2
  echo
  echo "== $title"
  if [ ! -x "$program" ]; then
    echo "not built: cmake --build $build --target $(basename "$program")" | tee "$out/$title"
    return
  fi
  # The benchmarks colour their tables even into a pipe; the logs keep plain text.
  "$program" "$@" 2>&1 | sed 's/\x1b\[[0-9;]*m//g' | tee "$out/$title.log" ||
    echo "exited with status $?" | tee -a "$out/$title.log"
  # The rows of the roads and their floors, then the ratio table ("road / floor" ...).
  sed -n -e '/^BM_/p' -e '/^road \/ floor/,$p' "$out/$title.log" >"$out/$title"
}

load
road "ASCII export against one large write" "$build/bench/bench_datafiles_ascii"

echo
echo "== kalto-tool export against a numpy writer"
numpy="$out/kalto-tool export against a numpy writer"
python=""
for candidate in python3 /usr/bin/python3; do
  if command -v "$candidate" >/dev/null && "$candidate" -c 'import numpy' 2>/dev/null; then
    python=$candidate
    break
  fi
done
if [ ! -x "$build/tools/kalto-tool/kalto-tool" ]; then
  echo "not built: cmake --build $build --target kalto-tool" | tee "$numpy"
elif [ -z "$python" ]; then
  echo "no python3 with numpy (apt-get install python3-numpy): skipped" | tee "$numpy"
else
  "$python" "$here/export_vs_numpy.py" "$build/tools/kalto-tool/kalto-tool" | tee "$numpy.log"
  sed -n '/^ *wall ms/,$p' "$numpy.log" >"$numpy"
fi

road "viewers on month-long files against a sequential read" "$build/bench/viewers_month"
road "daily join through the worker pool against a plain concatenation" "$build/bench/bench_datafiles_daily"

echo
echo "== summary: road / floor (below 1 the road is faster), and numpy / kalto-tool (above 1 the tool is faster)"
load
for title in "ASCII export against one large write" "kalto-tool export against a numpy writer" \
             "viewers on month-long files against a sequential read" \
             "daily join through the worker pool against a plain concatenation"; do
  echo "-- $title"
  cat "$out/$title" 2>/dev/null || true
done
