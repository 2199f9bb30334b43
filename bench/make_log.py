#!/usr/bin/env python3
"""Writes a realistic BBS log: stations connecting on several ports and
channels, reading, sending, killing and forwarding messages, link resets and
failures, outgoing connect requests, the system going off line now and then.

    make_log.py --year 88 --month 6 --months 1 --users 40 --per-day 60 > LOG.KV
    make_log.py --lines 5000000 > big.log        # as many months as it takes
    make_log.py --errors --lines 5000000 > bad.log   # a month full of log errors

Lines end with CR LF, as the BBS writes them. The same seed gives the same log.

--errors mixes in what a busy board's log really holds besides: commands the
report does not count (about 4 % of lines, many letters), lines out of order
(about 0.4 %), corrupted lines, bytes from the air (control and 8-bit bytes),
over-long callsigns and bursts of more than twelve stations at once, so that
about one line in twenty goes into the log-error list.
"""

import argparse
import random
import sys

DAYS = [31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
PREFIXES = ["W", "K", "N", "WA", "WB", "KA", "KB", "KC", "N", "AA", "KD", "WD"]


def callsign(rng):
    return "%s%d%s" % (rng.choice(PREFIXES), rng.randint(0, 9),
                       "".join(rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ") for _ in range(rng.randint(2, 3))))


def stamp(y, m, d, minute_of_day):
    return "%02d%02d%02d %02d%02d" % (y % 100, m, d, minute_of_day // 60, minute_of_day % 60)


class Writer:
    def __init__(self, out, limit):
        self.out = out
        self.limit = limit
        self.count = 0

    def line(self, text):
        if self.limit is not None and self.count >= self.limit:
            raise StopIteration
        self.out.write(text + "\r\n")
        self.count += 1


# Command letters the report does not count: list, help, bye, info, ...
UNCOUNTED = "LHBIJWVNOQXYZ?ADGTUMEC"
# What the air adds to a line: control bytes (no line end, NUL or Ctrl-Z,
# which change how the file splits) and bytes from 128 up.
AIR = [chr(c) for c in range(1, 32) if c not in (10, 13, 26)] + [chr(127)] + [chr(c) for c in range(128, 256)]


def noise(rng):
    return "".join(rng.choice(AIR) for _ in range(rng.randint(1, 6)))


def error_events(rng, users, chan_events):
    """Extra events of an error-heavy day: bursts of over twelve stations and over-long callsigns."""
    events = []
    if rng.random() < 0.3:
        start = rng.randint(0, 1420)
        for i, call in enumerate(rng.sample(users, min(14, len(users)))):
            task, chan = 1 + i % 9, 1 + i % 4
            events.append((start, 1, "%d  %dCONNECTED on 0 %s" % (task, chan, call)))
            events.append((start + 5, 3, "%d  %dDISCONNECTED on 0 %s" % (task, chan, call)))
    for _ in range(rng.randint(0, 2)):
        t = rng.randint(0, 1439)
        events.append((t, 1, "%d  %dCONNECTED on 1 %s" % (rng.randint(1, 9), rng.randint(1, 4),
                                                       "X" * rng.randint(10, 14))))
    if rng.random() < 0.1:
        events.append((rng.randint(0, 1439), 2, " corrupted line without a colon" + noise(rng)))
    return events


def day_events(rng, y, m, d, users, bbses, per_day, commands=6, max_length=25, errors=False):
    """Events of one day as (minute, order, text-after-stamp) tuples."""
    events = []
    free_tasks = [1, 3, 4, 5, 6, 7, 8, 9]
    busy = []  # (end minute, task, callsign)
    starts = sorted(rng.randint(0, 1430) for _ in range(per_day))
    for start in starts:
        busy = [(e, t, c) for (e, t, c) in busy if e >= start]
        in_use = {t for (_, t, _) in busy}
        tasks = [t for t in free_tasks if t not in in_use]
        if not tasks:
            continue
        task = rng.choice(tasks)
        forwarding = rng.random() < 0.12
        # A station is connected at most once at a time.
        on_air = {c for (_, _, c) in busy}
        pool = [c for c in (bbses if forwarding else users) if c not in on_air]
        if not pool:
            continue
        call = rng.choice(pool)
        port = rng.choice([0, 0, 1, 1, 2])
        chan = rng.randint(1, 4)
        length = rng.randint(1, max_length) if not forwarding else rng.randint(1, max(1, max_length // 2))
        end = min(start + length, 1439)
        busy.append((end, task, call))
        via = " via %s" % rng.choice(bbses) if rng.random() < 0.08 else ""
        if forwarding:
            events.append((start, 0, "%d  %dCONNECT REQUEST to %s" % (task, chan, call)))
        events.append((start, 1, "%d  %dCONNECTED on %d %s%s" % (task, chan, port, call, via)))
        t = start
        for _ in range(rng.randint(0, commands)):
            t = min(t + rng.randint(0, 3), end)
            if forwarding:
                code = rng.choice(["F", "F", "F", "SB", "SP"])
            else:
                code = rng.choice(["R", "R", "R", "R", "S", "SP", "SP", "SB", "ST", "K", "k", "r"])
            tail = ""
            if errors and rng.random() < 0.045:
                code = rng.choice(UNCOUNTED + UNCOUNTED.lower())
                if rng.random() < 0.2:
                    tail = noise(rng)
            events.append((t, 2, "%d   %-9s:%s %d%s" % (task, call, code, rng.randint(1, 9999), tail)))
        if rng.random() < 0.04:
            events.append((t, 2, "%d  %dLINK RESET on %d %s" % (task, chan, port, call)))
        if rng.random() < 0.03:
            events.append((end, 3, "%d  %dLINK FAILURE port %d %s" % (task, chan, port, call)))
        else:
            events.append((end, 3, "%d  %dDISCONNECTED on %d %s" % (task, chan, port, call)))
    for _ in range(rng.randint(0, 3)):
        events.append((rng.randint(0, 1439), 2, "2L %dBeacon sent" % rng.randint(1, 4)))
    if rng.random() < 0.08:
        off = rng.randint(60, 1300)
        events.append((off, 4, " END"))
        events.append((off + rng.randint(2, 90), 5, " BEGIN"))
    if errors:
        events += error_events(rng, users, events)
    events.sort(key=lambda e: (e[0], e[1]))
    timed = [(min(t, 1439), text) for (t, _, text) in events]
    if errors:
        # A line stamped a few minutes early is a timing error; the next
        # line is in order again.
        timed = [(max(0, t - rng.randint(1, 5)), text) if rng.random() < 0.004 else (t, text)
                 for (t, text) in timed]
    return timed


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--year", type=int, default=88)
    ap.add_argument("--month", type=int, default=6)
    ap.add_argument("--months", type=int, default=None, help="whole months to write")
    ap.add_argument("--extra-days", type=int, default=0, help="days of the following month after the last whole one")
    ap.add_argument("--lines", type=int, default=None, help="stop after this many lines")
    ap.add_argument("--users", type=int, default=250, help="callsigns besides the 12 forwarding BBSes; the table holds 300 with SYSOP")
    ap.add_argument("--per-day", type=int, default=400, help="connects per day")
    ap.add_argument("--commands", type=int, default=6, help="most commands in one session")
    ap.add_argument("--max-length", type=int, default=25, help="longest session in minutes")
    ap.add_argument("--seed", type=int, default=1988)
    ap.add_argument("--errors", action="store_true", help="an error-heavy mix (see above)")
    args = ap.parse_args()
    if args.months is None and args.lines is None:
        args.months = 1

    rng = random.Random(args.seed)
    names = set()
    while len(names) < args.users + 12:
        names.add(callsign(rng))
    names = sorted(names)
    rng.shuffle(names)
    bbses, users = names[:12], names[12:]

    out = Writer(open(sys.stdout.fileno(), "w", buffering=1 << 20, newline="", encoding="latin-1"), args.lines)
    y, m = args.year, args.month
    month_index = 0
    try:
        while True:
            whole = args.months is None or month_index < args.months
            days = DAYS[m - 1] if whole else args.extra_days
            if args.months is not None and month_index > args.months or days == 0:
                break
            for d in range(1, days + 1):
                for t, text in day_events(rng, y, m, d, users, bbses, args.per_day, args.commands,
                                          args.max_length, args.errors):
                    out.line(stamp(y, m, d, t) + text)
            month_index += 1
            m += 1
            if m == 13:
                m, y = 1, y + 1
    except StopIteration:
        pass
    out.out.flush()


if __name__ == "__main__":
    main()
