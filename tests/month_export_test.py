#!/usr/bin/env python3
# The month's JSON and web page against the report file of the same run.
"""Runs traffic on the sample month and a generated month with and without
--json --html; checks the report, printer copy and log files are the same
bytes either way, and that every figure of the report file is in the JSON
and on the page. Usage: month_export_test.py TRAFFIC_BINARY SOURCE_DIR"""

import html.parser
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

TRAFFIC, SOURCE = sys.argv[1], sys.argv[2]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        if len(failures) < 40:
            print("FAIL:", what)


def run(folder, log_bytes, args, remove=False):
    os.makedirs(folder)
    with open(os.path.join(folder, "LOG.KV"), "wb") as f:
        f.write(log_bytes)
    with open(os.path.join(folder, "TRAFFIC.DAT"), "wb") as f:
        f.write(b"N0CALL\r\nLOG.KV\r\n%s\r\n 0 \r\n" % (b"-1 " if remove else b" 0 "))
    done = subprocess.run([TRAFFIC] + args, cwd=folder, input=b"\n", capture_output=True,
                          timeout=300)
    check(done.returncode == 0, "%s %s: exit %d" % (folder, args, done.returncode))
    return {n: open(os.path.join(folder, n), "rb").read() for n in os.listdir(folder)}


def report_lines(report):
    return report.decode("latin-1").replace("\x0c", "").split("\r\n")


def cell(text):
    text = text.strip()
    return 0 if text == "." else float(text)


def parse_report(report):
    """Every figure of the report file, read by its fixed columns."""
    lines = report_lines(report)
    r = {"tables": [], "summary": {}, "messages": {}, "stations": [], "ports": {},
         "levels": {}, "users": []}
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("Da  0  1"):
            rows, i = {}, i + 1
            while re.match(r"^[ \d]\d ", lines[i]):
                row = lines[i]
                rows[int(row[0:2])] = ([cell(row[2 + 3 * h:5 + 3 * h]) for h in range(24)],
                                       float(row[74:79]))
                i += 1
            totals = lines[i]
            r["tables"].append((rows, [float(totals[2 + 3 * h:5 + 3 * h]) for h in range(24)],
                                float(totals[74:79])))
        elif line.startswith("    ") and ":" in line[30:36] and line[4:5] != " ":
            label = line[4:line.index(":", 30)].rstrip()
            r["summary" if not "Messages" in label else "messages"].setdefault(label, []).append(
                line[line.index(":", 30) + 1:])
        elif re.match(r"^ {9}\S", line) and len(line) >= 20 and "Channel" not in line:
            r["stations"].append((line[9:16].rstrip(), float(line[16:20])))
        elif line.startswith("Port "):
            port = int(line[5:7])
            kind = "minutes" if "Time" in line else "connects"
            r["ports"].setdefault(port, {})[kind] = [float(line[10 * c + 15:10 * c + 20])
                                                     for c in range(1, 5)]
        elif line.startswith(("Connects:", "    Time:")):
            r["levels"]["minutes" if "Time" in line else "connects"] = [
                float(line[5 * l + 7:5 * l + 12]) for l in range(1, 13)]
        elif line.startswith("           ---"):
            i += 1
            while i < len(lines) and lines[i].strip():
                row = lines[i]
                r["users"].append((row[0:10].rstrip(),
                                   [cell(row[10 + 4 * p:14 + 4 * p]) for p in range(8)],
                                   [cell(row[42 + 5 * c:47 + 5 * c]) for c in range(7)]))
                i += 1
        i += 1
    return r


def near(a, b, places=0):
    return abs(a - b) <= 0.5 * 10 ** -places + 1e-4


def check_json(name, report, data, station):
    r = parse_report(report)
    text = report.decode("latin-1")
    check(data["format"] == "bbs-traffic-month/1", name + ": format")
    check(data["station"] == station, name + ": station")
    check("For the Month of %s %s" % (data["month_name"], data["year"]) in text, name + ": month")
    check("From %s to %s" % (data["first_stamp"], data["last_stamp"]) in text, name + ": period")
    check(len(r["tables"]) == 2, name + ": two tables in the report")
    for (rows, hour_totals, total), key in zip(r["tables"],
                                               ("connects_by_day_hour", "forwards_by_day_hour")):
        t = data[key]
        check([d["day"] for d in t["days"]] == sorted(rows), "%s %s: days" % (name, key))
        for d in t["days"]:
            cells, row_total = rows.get(d["day"], ([], -1))
            check(d["hours"] == cells and d["total"] == row_total,
                  "%s %s day %d" % (name, key, d["day"]))
        check(t["hour_totals"] == hour_totals and t["total"] == total, name + ": totals " + key)
    s, j = r["summary"], data["summary"]
    time_line = s["Total System Connect Time"][0]
    check(re.search(r"^\s*%d\s+minutes \( %d Hours, %d Minutes \)" % (
        j["connect_minutes"], j["connect_hours"], j["connect_rest_minutes"]), time_line),
        name + ": connect time " + time_line)
    for label, key, places in (("Average Time per Connect", "minutes_per_connect", 1),
                               ("Average User Connect Time", "minutes_per_user", 1),
                               ("Total Log Records Read:", "records_read", 0),
                               ("Total Number of Users", "users", 0)):
        check(near(float(s[label][0].split()[0]), j[key], places), name + ": " + label)
    offline = s["System Off Line"]
    check(float(offline[0].split()[0]) == j["offline_minutes"] and
          float(offline[1].split()[0]) == j["offline_times"], name + ": off line")
    m = {label: float(v[0]) for label, v in r["messages"].items()}
    for label, key in (("Total Messages Handled", "handled"), ("Untagged Messages Handled",
                       "untagged"), ("Private Messages Handled", "private"),
                       ("Bulletin Messages Handled", "bulletin"), ("NTS Messages Handled", "nts"),
                       ("Total Messages Killed", "killed"),
                       ("Total Messages Forwarded", "forwarded")):
        check(m.get(label) == data["messages"][key], name + ": " + label)
    check(r["stations"] == [(x["callsign"], x["forwarded"]) for x in data["forwards_by_station"]],
          name + ": forwards by station")
    listed = {p["port"]: p for p in data["ports"] if p["listed"]}
    check(sorted(listed) == sorted(r["ports"]), name + ": listed ports")
    for port, p in listed.items():
        for kind in ("connects", "minutes"):
            check([c[kind] for c in p["channels"]] == r["ports"].get(port, {}).get(kind),
                  "%s: port %d %s" % (name, port, kind))
    for kind in ("connects", "minutes"):
        check([x[kind] for x in data["simultaneous_channels"]] == r["levels"][kind],
              name + ": levels " + kind)
    check(len(data["users"]) == len(r["users"]), name + ": user rows")
    for u, (call, port_cells, cols) in zip(data["users"], r["users"]):
        check(u["callsign"] == call and u["port_connects"] == port_cells and
              [u[k] for k in ("connect_minutes", "logoffs", "link_failures", "messages_killed",
                              "messages_read", "messages_sent", "messages_forwarded")] == cols,
              "%s: user %s" % (name, call))
    check(data["error_count"] == len(data["errors"]), name + ": error count")


class PageScanner(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags, self.texts, self.cells, self.rows, self.row = set(), [], [], [], None

    def handle_starttag(self, tag, attrs):
        self.tags.add(tag)
        if tag == "tr":
            self.row = []
        for a, v in attrs:
            if a.startswith("on") or (v or "").lower().startswith("javascript"):
                self.tags.add("attribute " + a)

    def handle_endtag(self, tag):
        if tag == "tr" and self.row is not None:
            self.rows.append(self.row)
            self.row = None

    def handle_data(self, data):
        self.texts.append(data)
        if self.row is not None and self.lasttag in ("td", "th"):
            self.row.append(data.strip())


def scan(page):
    p = PageScanner()
    p.feed(page.decode("utf-8"))
    return p


def figure(v):
    return str(int(v)) if float(v).is_integer() else repr(v)


def check_page(name, page, data):
    p = scan(page)
    rows = p.rows
    for key in ("connects_by_day_hour", "forwards_by_day_hour"):
        for d in data[key]["days"]:
            want = [str(d["day"])] + [figure(v) for v in d["hours"]] + [figure(d["total"])]
            check(want in rows, "%s page %s day %d" % (name, key, d["day"]))
        want = ["Total"] + [figure(v) for v in data[key]["hour_totals"]] + [
            figure(data[key]["total"])]
        check(want in rows, "%s page %s totals" % (name, key))
    for u in data["users"]:
        want = [u["callsign"]] + [figure(v) for v in u["port_connects"]] + [
            figure(u[k]) for k in ("connect_minutes", "logoffs", "link_failures",
                                   "messages_killed", "messages_read", "messages_sent",
                                   "messages_forwarded")]
        check(want in rows, "%s page user %s" % (name, u["callsign"]))
    for e in data["errors"][:2000]:
        check([figure(e["line"]), e["message"], e["text"]] in rows,
              "%s page error line %s" % (name, e["line"]))
    check(p.tags <= ALLOWED_TAGS, "%s page tags %s" % (name, p.tags - ALLOWED_TAGS))


ALLOWED_TAGS = {"html", "head", "meta", "title", "style", "body", "header", "h1", "h2", "h3", "p",
                "section", "table", "caption", "thead", "tbody", "tr", "th", "td", "svg", "g",
                "rect", "text", "dl", "dt", "dd", "div"}


HOSTILE = [b"<script>alert('x')</script>", b'<img src=x onerror="alert(1)">', b"a&b \"q\" 'r'"]


def check_hostile(work):
    """Markup, quotes, control and 8-bit bytes in a log reach the page as text."""
    sample = open(os.path.join(SOURCE, "samples", "LOG.KV"), "rb").read().split(b"\r\n")
    bad = [b"880601 0126 " + h + b" \x01\x1b[2J\xe9\x82" for h in HOSTILE]
    bad.append(b"880601 01263  4CONNECTED on 2 <i>\x8e\x99")
    bad.append(b"880601 01263  4CONNECTED on 2 " + HOSTILE[1])
    log = b"\r\n".join(sample[:1] + bad + sample[1:])
    files = run(os.path.join(work, "hostile"), log, ["--html", "--json"])
    page = files["TRAFFIC.806.html"]
    p = scan(page)
    check(p.tags <= ALLOWED_TAGS, "hostile page tags %s" % (p.tags - ALLOWED_TAGS))
    text = "".join(p.texts)
    for h in HOSTILE:
        check(h.decode() in text, "hostile text %r shown as text" % h)
    check("\u263a\u2190[2J\u0398\u00e9" in text, "control and 8-bit bytes as their glyphs")
    data = json.loads(files["TRAFFIC.806.json"])
    check(any(h.decode() in e["text"] for e in data["errors"] for h in HOSTILE),
          "hostile lines in the JSON error list")
    check(b"\x1b" not in page and b"\x01" not in page, "no control bytes on the page")


def months(work):
    sample = open(os.path.join(SOURCE, "samples", "LOG.KV"), "rb").read()
    generated = subprocess.run([sys.executable, os.path.join(SOURCE, "bench", "make_log.py"),
                                "--year", "2024", "--month", "2", "--months", "1", "--users",
                                "40", "--per-day", "30", "--seed", "7", "--errors"], capture_output=True,
                               check=True).stdout
    return [("sample", sample), ("generated", generated)]


def main():
    work = tempfile.mkdtemp(prefix="month-export-")
    try:
        for name, log in months(work):
            plain = run(os.path.join(work, name + "-plain"), log, [], remove=True)
            both = run(os.path.join(work, name + "-both"), log, ["--html", "--json"],
                       remove=True)
            report = next(n for n in plain if re.match(r"^TRAFFIC\.\w{3}$", n))
            for n in plain:
                check(plain[n] == both.get(n), "%s: %s differs with --html --json" % (name, n))
            check(set(both) - set(plain) == {report + ".json", report + ".html"},
                  "%s: the added files are %s" % (name, set(both) - set(plain)))
            check(not any(n.startswith(".traffic-errors") for n in both), name + ": side file left")
            data = json.loads(both[report + ".json"])
            check_json(name, both[report], data, "N0CALL")
            check_page(name, both[report + ".html"], data)
            check(len(data["errors"]) > 0 and len(data["users"]) > 10, name + ": data present")
        check_hostile(work)
    finally:
        shutil.rmtree(work)
    print("%d failures" % len(failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
