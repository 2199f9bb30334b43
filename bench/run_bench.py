#!/usr/bin/env python3
"""Times whole runs of traffic against `wc -l` and `cp` on the same log.

    bench/run_bench.py [--lines 5000000] [--runs 5] [--traffic build/release/traffic/frame/traffic]
                       [--logs DIR]

Every traffic run has its answers piped in (one empty line for the
confirmation) and its output going to a pipe, a file, or a pseudo-terminal of
80 by 25, as its row says. Besides the clean month there is an error-heavy one
(make_log.py --errors: about one line in twenty goes into the log-error
list), with printer output suppressed so that the list goes to the screen,
timed against `wc -l` on its own file. The kinds of run take turns, so
a change in the machine's load falls on all of them alike. Prints, per kind,
the median wall time and the median CPU time (user + system), their ratios
to the baseline each target names, and the peak resident memory.

Wall time and CPU time come from the kernel's own accounting of the finished
child (wait4), to the microsecond, and the peak memory from /usr/bin/time.
Every command starts the same way, through /usr/bin/time; the row `true`
shows what that costs.
"""

import argparse
import fcntl
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


class Sample:
    def __init__(self, wall, cpu, rss_kib):
        self.wall, self.cpu, self.rss_kib = wall, cpu, rss_kib


def drain(fd, sink):
    """Reads fd to its end (EOF, or EIO when a pseudo-terminal's last writer closes)."""
    while True:
        try:
            chunk = os.read(fd, 1 << 16)
        except OSError:
            break
        if not chunk:
            break
        sink.append(chunk)


def timed(argv, cwd, stdin_bytes=b"", terminal=False, to_file=False):
    """Runs argv to its end; returns a Sample and the bytes it wrote to its output."""
    out_chunks = []
    out_path = os.path.join(cwd, ".out")
    if to_file:
        out_read, out_write = None, os.open(out_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    elif terminal:
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        out_read, out_write = master, slave
    else:
        out_read, out_write = os.pipe()
    in_read, in_write = os.pipe()
    env = dict(os.environ, TERM=os.environ.get("TERM", "xterm"))
    # The kernel keeps a peak from before exec, which for a child of this
    # script is the script's own size: /usr/bin/time, small itself, reports
    # the command's peak alone.
    rss_file = os.path.join(cwd, ".rss")
    start = time.perf_counter()
    proc = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", rss_file] + argv, cwd=cwd,
                            stdin=in_read, stdout=out_write, stderr=out_write, env=env)
    os.close(in_read)
    os.close(out_write)
    reader = threading.Thread(target=drain, args=(out_read, out_chunks)) if out_read is not None else None
    if reader:
        reader.start()
    os.write(in_write, stdin_bytes)
    os.close(in_write)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    if reader:
        reader.join()
        os.close(out_read)
        output = b"".join(out_chunks)
    else:
        with open(out_path, "rb") as f:
            output = f.read()
        os.remove(out_path)
    if proc.returncode != 0:
        sys.exit("run failed (%d): %s\n%s" % (proc.returncode, " ".join(argv),
                                              output.decode(errors="replace")[-2000:]))
    with open(rss_file) as f:
        rss_kib = int(f.read().split()[-1])
    os.remove(rss_file)
    return Sample(wall, usage.ru_utime + usage.ru_stime, rss_kib), output


def write_settings(cwd, remove, suppress):
    with open(os.path.join(cwd, "TRAFFIC.DAT"), "wb") as f:
        f.write(b"N0CALL\r\nLOG.KV\r\n%s\r\n%s\r\n" % (b"-1 " if remove else b" 0 ",
                                                    b" 1 " if suppress else b" 0 "))


def clean(cwd):
    for name in os.listdir(cwd):
        if name.startswith(("LOG.", "TRAFFIC.", "LPT1")) and name not in ("LOG.KV", "TRAFFIC.DAT"):
            os.remove(os.path.join(cwd, name))


def make_log(path, lines, users, errors=False):
    """One whole month at most (the pass reads to the log's end), a few hundred users."""
    if os.path.exists(path):
        return
    tmp = path + ".part"
    with open(tmp, "wb") as f:
        subprocess.run([sys.executable, os.path.join(HERE, "make_log.py"), "--lines", str(lines),
                        "--months", "1", "--commands", "100", "--max-length", "3", "--users", str(users),
                        "--per-day", str(max(1, lines // 31 // 40))] + (["--errors"] if errors else []),
                       stdout=f, check=True)
    os.replace(tmp, path)


def export_row(traffic, cwd, runs):
    """The clean month with --html --json beside the same run without, taking
    turns; prints the extra wall and CPU time in percent and the export run's
    peak RSS. Returns True when a target is missed (extra <= 5 %, RSS <= 16 MB)."""
    write_settings(cwd, remove=False, suppress=True)
    plain, both = [], []
    for _ in range(runs):
        for args, into in (([], plain), (["--html", "--json"], both)):
            clean(cwd)
            sample, output = timed([traffic] + args, cwd, b"\n")
            made = {n.rsplit(".", 1)[-1] for n in os.listdir(cwd) if n.startswith("TRAFFIC.")}
            if b"DONE." not in output or (args and not {"html", "json"} <= made):
                sys.exit("traffic %s did not finish its files in %s" % (" ".join(args), cwd))
            clean(cwd)
            into.append(sample)
    wall = [statistics.median(s.wall for s in v) for v in (plain, both)]
    cpu = [statistics.median(s.cpu for s in v) for v in (plain, both)]
    rss = max(s.rss_kib for s in both)
    extra_wall, extra_cpu = (wall[1] / wall[0] - 1) * 100, (cpu[1] / cpu[0] - 1) * 100
    ok_time, ok_rss = extra_wall <= 5, rss <= 16 * 1024
    print("%-32s %9.3f %9.3f %22s %10s %9s %s" % (
        "traffic, --html --json", wall[1], cpu[1], "%+.1f %% / %+.1f %%" % (extra_wall, extra_cpu),
        "same w/o", "%.1f MB" % (rss / 1024),
        "extra %s <= 5 %%, RSS %s <= 16 MB" % ("ok  " if ok_time else "MISS", "ok" if ok_rss else "MISS")))
    print("  (without: %.3f s wall, %.3f s cpu; medians of %d runs each, taking turns)"
          % (wall[0], cpu[0], runs))
    return not (ok_time and ok_rss)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--lines", type=int, default=5_000_000)
    ap.add_argument("--small-lines", type=int, default=500_000)
    ap.add_argument("--users", type=int, default=250, help="stations in the log (the table holds 300)")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--traffic", default=os.path.join(ROOT, "build/release/traffic/frame/traffic"))
    ap.add_argument("--logs", help="folder to keep the generated logs in between invocations")
    args = ap.parse_args()
    traffic = os.path.abspath(args.traffic)
    if not os.access(traffic, os.X_OK):
        sys.exit("no traffic binary at %s (build the release preset, or pass --traffic)" % traffic)

    work = tempfile.mkdtemp(prefix="traffic-bench.")
    try:
        logs = os.path.abspath(args.logs) if args.logs else work
        os.makedirs(logs, exist_ok=True)
        master = os.path.join(logs, "bench-%d-%d.log" % (args.lines, args.users))
        small = os.path.join(logs, "bench-%d-%d.log" % (args.small_lines, args.users))
        errors = os.path.join(logs, "bench-errors-%d-%d.log" % (args.lines, args.users))
        make_log(master, args.lines, args.users)
        make_log(small, args.small_lines, args.users)
        make_log(errors, args.lines, args.users, errors=True)
        size = os.path.getsize(master)
        with open(master, "rb") as f:
            lines = sum(chunk.count(b"\n") for chunk in iter(lambda: f.read(1 << 20), b""))

        big_dir = os.path.join(work, "big")
        small_dir = os.path.join(work, "small")
        errors_dir = os.path.join(work, "errors")
        for d, src in ((big_dir, master), (small_dir, small), (errors_dir, errors)):
            os.mkdir(d)
            shutil.copy(src, os.path.join(d, "LOG.KV"))
        log = os.path.join(big_dir, "LOG.KV")
        errors_log = os.path.join(errors_dir, "LOG.KV")
        copy = os.path.join(work, "copy.tmp")

        def copied(sample):
            os.remove(copy)
            return sample

        def traffic_run(cwd, remove=False, suppress=True, terminal=False, to_file=False):
            def run():
                write_settings(cwd, remove, suppress)
                clean(cwd)
                sample, output = timed([traffic], cwd, b"\n", terminal=terminal, to_file=to_file)
                if b"DONE." not in output or not any(n.startswith("TRAFFIC.") and n != "TRAFFIC.DAT"
                                                    for n in os.listdir(cwd)):
                    sys.exit("traffic did not finish its report in %s" % cwd)
                if remove:
                    # The whole old log is LOG.BAK; put it back for the next run.
                    clean_keep = os.path.join(cwd, "LOG.BAK")
                    if os.path.exists(os.path.join(cwd, "LOG.KV")):
                        os.remove(os.path.join(cwd, "LOG.KV"))
                    os.replace(clean_keep, os.path.join(cwd, "LOG.KV"))
                # Written files go at once, before the kernel starts writing
                # them back to disk and throttles whoever writes next.
                clean(cwd)
                return sample
            return run

        kinds = [
            ("true", lambda: timed(["true"], work)[0]),
            ("wc -l", lambda: timed(["wc", "-l", log], work)[0]),
            ("cp", lambda: copied(timed(["cp", log, copy], work)[0])),
            ("traffic, printer off", traffic_run(big_dir)),
            ("traffic, printer on", traffic_run(big_dir, suppress=False)),
            ("traffic, removal", traffic_run(big_dir, remove=True)),
            ("traffic, printer off, terminal", traffic_run(big_dir, terminal=True)),
            ("traffic, printer off, small log", traffic_run(small_dir)),
            ("traffic, printer off, to a file", traffic_run(big_dir, to_file=True)),
            ("wc -l, error-heavy", lambda: timed(["wc", "-l", errors_log], work)[0]),
            ("error-heavy, pipe", traffic_run(errors_dir)),
            ("error-heavy, file", traffic_run(errors_dir, to_file=True)),
            ("error-heavy, terminal", traffic_run(errors_dir, terminal=True)),
        ]
        samples = {name: [] for name, _ in kinds}
        load_before = os.getloadavg()
        for _ in range(args.runs):
            for name, run in kinds:
                samples[name].append(run())
        load_after = os.getloadavg()

        med = {name: (statistics.median(s.wall for s in v), statistics.median(s.cpu for s in v),
                      max(s.rss_kib for s in v)) for name, v in samples.items()}
        wc, cp, plain = med["wc -l"], med["cp"], med["traffic, printer off"]
        wc_errors = med["wc -l, error-heavy"]
        baselines = {
            "traffic, printer off": ("wc", lambda i: wc[i], 3.5),
            "traffic, printer on": ("wc", lambda i: wc[i], 3.5),
            "traffic, printer off, to a file": ("wc", lambda i: wc[i], 3.5),
            "traffic, removal": ("cp+plain", lambda i: cp[i] + plain[i], 1.5),
            "traffic, printer off, terminal": ("pipe run", lambda i: plain[i], None),
            "error-heavy, pipe": ("wc errors", lambda i: wc_errors[i], 5.0),
            "error-heavy, file": ("wc errors", lambda i: wc_errors[i], 5.0),
            "error-heavy, terminal": ("wc errors", lambda i: wc_errors[i], 5.0),
        }

        print("log: %d lines, %.1f MB (small log: %d lines); median of %d runs, kinds taking turns"
              % (lines, size / 1e6, args.small_lines, args.runs))
        print("load average (1, 5, 15 min): before %.2f %.2f %.2f, after %.2f %.2f %.2f on %d CPUs"
              % (load_before + load_after + (os.cpu_count(),)))
        head = "%-32s %9s %9s %22s %10s %9s %s"
        print(head % ("run", "wall s", "cpu s", "ratio wall / cpu", "baseline", "peak RSS", "target"))
        failed = False
        for name, (wall, cpu, rss) in med.items():
            ratio, base, verdict = "", "", ""
            if name in baselines:
                base, value, limit = baselines[name]
                rw, rc = wall / value(0), cpu / value(1)
                ratio = "%.2f / %.2f" % (rw, rc)
                if limit is not None:
                    ok = rw <= limit
                    verdict = "%s <= %g x" % ("ok  " if ok else "MISS", limit)
                    failed |= not ok
            if name.startswith(("traffic", "error-heavy")):
                ok = rss <= 16 * 1024
                verdict += ("" if not verdict else ", ") + ("RSS %s <= 16 MB" % ("ok" if ok else "MISS"))
                failed |= not ok
            print(head % (name, "%.3f" % wall, "%.3f" % cpu, ratio, base, "%.1f MB" % (rss / 1024), verdict))
        failed |= export_row(traffic, big_dir, args.runs)
        print("targets: clean month <= 3.5 x wc (aim 2.5); error-heavy month <= 5 x wc of its file to a pipe, "
              "a file or a terminal (aim 3); removal <= 1.5 x (cp + plain); peak RSS <= 16 MB for every run")
        sys.exit(1 if failed else 0)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
