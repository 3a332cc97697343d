#!/usr/bin/env python3
"""kalto-tool export against a numpy writer of the same text.

One day of one-second BRT and HKD data (7 frequencies, 86,400 records each) is written
into a scratch directory. `kalto-tool export` converts both files in one process; a
numpy writer (numpy.fromfile, the time columns decoded by numpy, numpy.savetxt, the same
flush to the disk) writes the same text, which is checked byte for byte against the
tool's. Beside them: the floor, the tool's text written back with one large write and
the same flush per file, and the tool's bare start (`kalto-tool --help`), which every
export pays. Each runs three times; the table gives the best wall and CPU times and the
ratios. Without numpy the comparison is skipped.

Usage: export_vs_numpy.py KALTO_TOOL
"""
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

try:
    import numpy as np
except ImportError:
    print("numpy is not installed (apt-get install python3-numpy): comparison skipped")
    sys.exit(0)

RECORDS = 86400
FREQUENCIES = np.array([22.24, 23.04, 23.84, 25.44, 26.24, 27.84, 31.40], dtype=np.float32)
N = len(FREQUENCIES)
START = 736646400  # 2024-05-06 00:00:00 as seconds since 2001-01-01
CODE_BRT = 0x31F0A672
CODE_HKD = 0x052A2A5F
RUNS = 3


def header_words(code, count):
    return np.concatenate([np.array([code, count, N], dtype=np.int32).view(np.float32), FREQUENCIES])


def write_brt(path):
    i = np.arange(RECORDS, dtype=np.int64)[:, None]
    c = np.arange(2 * N, dtype=np.int64)[None, :]
    temperatures = (12.0 + c * 20.0 + ((i * 37 + c * 11) % 1000) * 0.0137).astype(np.float32)
    elevation = (90.0 - (i % 90) * 0.5).astype(np.float32)
    azimuth = ((i % 3600) * 0.1).astype(np.float32)
    times = (START + i).astype(np.int32).view(np.float32)
    records = np.hstack([times, temperatures, elevation, azimuth])
    head = np.concatenate([header_words(CODE_BRT, RECORDS), np.array([12.0, 295.0], dtype=np.float32)])
    with open(path, "wb") as f:
        head.tofile(f)
        records.tofile(f)


def write_hkd(path):
    i = np.arange(RECORDS, dtype=np.int64)[:, None]
    c = np.arange(N, dtype=np.int64)[None, :]
    environment = (288.0 + (i % 500) * 0.01).astype(np.float32)
    receivers = (303.0 + ((i + c) % 100) * 0.003).astype(np.float32)
    stabilities = (0.01 + ((i * 7 + c) % 50) * 0.0007).astype(np.float32)
    pressure = (1013.25 - (i % 300) * 0.01).astype(np.float32)
    rain = (i // 3600 % 2).astype(np.float32)
    last = np.ones((RECORDS, 1), dtype=np.float32)
    times = (START + i).astype(np.int32).view(np.float32)
    records = np.hstack([times, environment, receivers, stabilities, pressure, rain, last])
    with open(path, "wb") as f:
        header_words(CODE_HKD, RECORDS).tofile(f)
        records.tofile(f)


def time_columns(seconds):
    moments = np.datetime64("2001-01-01T00:00:00") + seconds.astype("timedelta64[s]")
    months = moments.astype("M8[M]")
    years = moments.astype("M8[Y]").astype(np.int64) + 1970
    of_day = (moments - moments.astype("M8[D]")).astype(np.int64)
    return np.column_stack([years - 2000, months.astype(np.int64) % 12 + 1,
                            (moments.astype("M8[D]") - months.astype("M8[D]")).astype(np.int64) + 1,
                            of_day // 3600, of_day // 60 % 60, of_day % 60]).astype(np.float64)


def frequency_line():
    return "".join(("%6.3f " if k == 0 else ", %6.3f ") % f for k, f in enumerate(FREQUENCIES.astype(float))) + \
        "   # Frequencies"


TIME_FORMAT = "%02d , %02d , %02d , %02d , %02d , %02d "


def numpy_export(path, hkd):
    """The tool's text of `path`, written by numpy beside it as PATH.NP."""
    head = np.fromfile(path, dtype=np.int32, count=3)
    if hkd:  # time, environment, n receivers, n stabilities, pressure, rain, one more
        header_bytes = 12 + 4 * N
        width = 2 * N + 5
    else:  # time, 2n temperatures, elevation, azimuth
        header_bytes = 20 + 4 * N
        width = 2 * N + 3
    body = np.fromfile(path, dtype=np.float32, offset=header_bytes).reshape(-1, width)
    seconds = body[:, 0].copy().view(np.int32)
    values = body[:, 1:].astype(np.float64)
    count = int(head[1])
    if hkd:
        lines = ["# HKD File", "%d   # Number of Samples" % count, "%d   # Number of Frequencies" % N, frequency_line(),
                 "# Ye , Mo , Da , Ho , Mi , Se , Tenv [K] , TR1 [K] , ..... , SR1 [K] , ..... , P [hPa], RF"]
        row = TIME_FORMAT + ", %5.1f  " * (N + 1) + ", %5.3f  " * N + ", %6.1f , %1.0f"
        values = values[:, :2 * N + 3]
    else:
        extremes = np.fromfile(path, dtype=np.float32, count=2, offset=12 + 4 * N).astype(float)
        lines = ["# BRT File", "%d   # Number of Samples" % count, "%d   # Number of Frequencies" % N, frequency_line(),
                 "%5.1f   # Minimum Brightness Temp. in File" % extremes[0],
                 "%5.1f   # Maximum Brightness Temp. in File" % extremes[1],
                 "# Ye , Mo , Da , Ho , Mi , Se , BT(F1 (h)) [K] , BT(F1 (v)) [K] , ... , BT(Fn (v)) [K] , "
                 "Elev. Ang [DEG],  Azi. Ang [DEG]"]
        row = TIME_FORMAT + ", %6.2f " * (2 * N + 2)
    table = np.hstack([time_columns(seconds), values])
    with open(path + ".NP", "w", encoding="latin-1", newline="") as f:
        np.savetxt(f, table, fmt=row, newline="\r\n", header="\r\n".join(lines), comments="")
        f.flush()
        os.fsync(f.fileno())


def single_write(path, text):
    """The floor: the same bytes with one write and the export's flush."""
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    try:
        os.write(fd, text)
        os.fsync(fd)
    finally:
        os.close(fd)


def children_cpu():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    tool = sys.argv[1]
    scratch = tempfile.mkdtemp(prefix="kalto-numpy-")
    try:
        files = [os.path.join(scratch, "day.BRT"), os.path.join(scratch, "day.HKD")]
        write_brt(files[0])
        write_hkd(files[1])
        tool_times, numpy_times, floor_times, start_times = [], [], [], []
        texts = []
        for run in range(RUNS):
            cpu, wall = children_cpu(), time.perf_counter()
            subprocess.run([tool, "--workdir", scratch, "export"] + files, check=True)
            tool_times.append((time.perf_counter() - wall, children_cpu() - cpu))
            cpu, wall = time.process_time(), time.perf_counter()
            for path in files:
                numpy_export(path, path.endswith("HKD"))
            numpy_times.append((time.perf_counter() - wall, time.process_time() - cpu))
            if run == 0:
                for path in files:
                    with open(path + ".ASC", "rb") as a:
                        texts.append(a.read())
            cpu, wall = time.process_time(), time.perf_counter()
            for path, text in zip(files, texts):
                single_write(path + ".FLOOR", text)
            floor_times.append((time.perf_counter() - wall, time.process_time() - cpu))
            cpu, wall = children_cpu(), time.perf_counter()
            subprocess.run([tool, "--help"], check=True, stdout=subprocess.DEVNULL)
            start_times.append((time.perf_counter() - wall, children_cpu() - cpu))
        for path in files:
            with open(path + ".ASC", "rb") as a, open(path + ".NP", "rb") as b:
                if a.read() != b.read():
                    print("the numpy text of %s differs from the export's" % os.path.basename(path))
                    return 1

        def best(times):
            return min(t[0] for t in times), min(t[1] for t in times)

        rows = [("kalto-tool export", best(tool_times)), ("numpy writer (same text)", best(numpy_times)),
                ("one write per file (floor)", best(floor_times)), ("kalto-tool start alone", best(start_times))]
        print("one day of BRT and one of HKD (86,400 records each, 7 frequencies), best of %d:" % RUNS)
        print("%-28s %10s %10s" % ("", "wall ms", "CPU ms"))
        for name, (wall, cpu) in rows:
            print("%-28s %10.1f %10.1f" % (name, wall * 1e3, cpu * 1e3))
        (tool_wall, tool_cpu), (np_wall, np_cpu), (floor_wall, floor_cpu) = (r[1] for r in rows[:3])
        print("numpy / kalto-tool: %.1fx wall, %.1fx CPU" % (np_wall / tool_wall, np_cpu / tool_cpu))
        print("kalto-tool / floor: %.2fx wall, %.2fx CPU" % (tool_wall / floor_wall, tool_cpu / max(floor_cpu, 1e-6)))
        return 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
