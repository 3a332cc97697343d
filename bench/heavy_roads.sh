#!/usr/bin/env bash
# heavy_roads.sh BUILD_DIR: the three heavy roads beside their floors, one run each.
#   ASCII export         against one large write of the same bytes with the same flush,
#                        and kalto-tool export against a numpy writer of the same text
#                        (skipped when no python3 with numpy is found);
#   month-long files     viewer open and first full view against a sequential read;
#   daily join           through the worker pool against a plain concatenation.
# Build the benchmarks first (kalto-tool, bench_datafiles_ascii, bench_datafiles_daily,
# and with the GUI viewers_month). On a machine shared with other work, read the CPU
# columns: real time there says more about the neighbours than about the road.
set -euo pipefail
build=${1:?usage: heavy_roads.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)

echo "== ASCII export against one large write"
"$build/bench/bench_datafiles_ascii"

echo "== kalto-tool export against a numpy writer"
python=""
for candidate in python3 /usr/bin/python3; do
  if command -v "$candidate" >/dev/null && "$candidate" -c 'import numpy' 2>/dev/null; then
    python=$candidate
    break
  fi
done
if [ -n "$python" ]; then
  "$python" "$here/export_vs_numpy.py" "$build/tools/kalto-tool/kalto-tool"
else
  echo "no python3 with numpy (apt-get install python3-numpy): skipped"
fi

echo "== viewers on month-long files against a sequential read"
if [ -x "$build/bench/viewers_month" ]; then
  "$build/bench/viewers_month"
else
  echo "built without the GUI: skipped"
fi

echo "== daily join through the worker pool against a plain concatenation"
"$build/bench/bench_datafiles_daily"
