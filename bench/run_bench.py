#!/usr/bin/env python3
"""Times whole runs of traffic against `wc -l` and `cp` on the same log.

    bench/run_bench.py [--lines 5000000] [--runs 5] [--traffic build/release/traffic/frame/traffic]

Every traffic run has its answers piped in (one empty line for the
confirmation) and its output going to a pipe. Prints medians, ratios and the
peak resident memory of each kind of run.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def timed(argv, cwd, stdin_bytes=b"", peak=False):
    """Wall time of one run, and its peak RSS in KiB when asked."""
    rss_file = os.path.join(cwd, ".rss")
    if peak:
        argv = ["/usr/bin/time", "-f", "%M", "-o", rss_file] + argv
    start = time.perf_counter()
    proc = subprocess.run(argv, cwd=cwd, input=stdin_bytes, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if proc.returncode != 0:
        sys.exit("run failed (%d): %s\n%s" % (proc.returncode, " ".join(argv),
                                              proc.stderr.decode(errors="replace")[-2000:]))
    rss = None
    if peak:
        with open(rss_file) as f:
            rss = int(f.read().split()[-1])
    return elapsed, rss


def settings(cwd, remove, suppress):
    with open(os.path.join(cwd, "TRAFFIC.DAT"), "wb") as f:
        f.write(b"N0CALL\r\nLOG.KV\r\n%s\r\n%s\r\n" % (b"-1 " if remove else b" 0 ",
                                                    b" 1 " if suppress else b" 0 "))


def clean(cwd):
    for name in os.listdir(cwd):
        if name.startswith(("LOG.", "TRAFFIC.", "LPT1")) and name not in ("LOG.KV", "TRAFFIC.DAT"):
            os.remove(os.path.join(cwd, name))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--lines", type=int, default=5_000_000)
    ap.add_argument("--small-lines", type=int, default=500_000)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--traffic", default=os.path.join(ROOT, "build/release/traffic/frame/traffic"))
    args = ap.parse_args()
    traffic = os.path.abspath(args.traffic)

    work = tempfile.mkdtemp(prefix="traffic-bench.")
    try:
        master = os.path.join(work, "master.log")
        small = os.path.join(work, "small.log")
        # Whole months for the report month, so the pass runs to the end.
        with open(master, "wb") as f:
            subprocess.run([sys.executable, os.path.join(HERE, "make_log.py"), "--lines", str(args.lines),
                            "--months", "1", "--commands", "100", "--max-length", "3",
                            "--per-day", str(max(1, args.lines // 31 // 40))],
                           stdout=f, check=True)
        with open(small, "wb") as f:
            subprocess.run([sys.executable, os.path.join(HERE, "make_log.py"), "--lines", str(args.small_lines),
                            "--months", "1", "--commands", "100", "--max-length", "3",
                            "--per-day", str(max(1, args.small_lines // 31 // 40))],
                           stdout=f, check=True)
        size = os.path.getsize(master)
        lines = sum(1 for _ in open(master, "rb"))
        run_dir = os.path.join(work, "run")
        os.mkdir(run_dir)
        log = os.path.join(run_dir, "LOG.KV")
        shutil.copy(master, log)

        results = {}

        def series(name, fn):
            times, peaks = [], []
            for _ in range(args.runs):
                t, rss = fn()
                times.append(t)
                if rss is not None:
                    peaks.append(rss)
            results[name] = (statistics.median(times), max(peaks) if peaks else None)

        series("wc -l", lambda: timed(["wc", "-l", log], run_dir))
        series("cp", lambda: timed(["cp", log, os.path.join(run_dir, "copy.tmp")], run_dir))

        def plain(suppress):
            settings(run_dir, remove=False, suppress=suppress)
            clean(run_dir)
            return timed([traffic], run_dir, b"\n", peak=True)

        series("traffic, printer off", lambda: plain(True))
        series("traffic, printer on", lambda: plain(False))

        def removal():
            settings(run_dir, remove=True, suppress=True)
            clean(run_dir)
            shutil.copy(master, log)
            return timed([traffic], run_dir, b"\n", peak=True)

        series("traffic, removal", removal)
        shutil.copy(master, log)

        shutil.copy(small, log)
        series("traffic, printer off, small log", lambda: plain(True))
        shutil.copy(master, log)

        wc = results["wc -l"][0]
        cp = results["cp"][0]
        plain_off = results["traffic, printer off"][0]
        print("log: %d lines, %.1f MB; median of %d runs" % (lines, size / 1e6, args.runs))
        print("%-34s %9s %10s %10s" % ("run", "seconds", "ratio", "peak RSS"))
        for name, (t, rss) in results.items():
            if name.startswith("traffic, removal"):
                ratio = "%.2f x (cp + plain)" % (t / (cp + plain_off))
            elif name.startswith("traffic"):
                ratio = "%.2f x wc" % (t / wc)
            else:
                ratio = ""
            print("%-34s %9.3f %10s %10s" % (name, t, ratio, "%d MB" % (rss // 1024) if rss else ""))
        print("targets: printer off <= 6 x wc (aim 4); printer on <= 7 x wc; "
              "removal <= 2 x (cp + plain); peak RSS <= 16 MB for both sizes")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
