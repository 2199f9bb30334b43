#!/usr/bin/env python3
# The month's web page in a real browser: the sample month renders, and a
# hostile log's texts stay text.
"""Runs traffic --html on the sample month and has headless Chromium render
the page 1280 pixels wide: the browser must exit cleanly and report no
error, and the picture must be a whole, non-blank page. Then a log with
markup, quotes, control and 8-bit bytes in callsigns and log lines: the
browser's DOM of its page must have the same elements and attributes as the
page of the same log with plain letters in their place.

Usage: page_render_test.py TRAFFIC_BINARY SOURCE_DIR
Exits 77 (skipped) where Chromium is missing, unless CI is set."""

import collections
import html.parser
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_shot  # noqa: E402

TRAFFIC, SOURCE = sys.argv[1], sys.argv[2]
SKIP = 77
failures = []

# The heat maps' scale (html_page.cpp): a page whose style did not apply
# has none of them.
BLUES = ["f7fbff", "deebf7", "c6dbef", "9ecae1", "6baed6", "4292c6", "2171b5", "08519c",
         "08306b"]


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def month_page(folder, log):
    """TRAFFIC.806.html of a run on `log` with --html and piped answers."""
    os.makedirs(folder)
    with open(os.path.join(folder, "LOG.KV"), "wb") as f:
        f.write(log)
    with open(os.path.join(folder, "TRAFFIC.DAT"), "wb") as f:
        f.write(b"N0CALL\r\nLOG.KV\r\n 0 \r\n 1 \r\n")
    done = subprocess.run([TRAFFIC, "--html"], cwd=folder, input=b"\n", capture_output=True,
                          timeout=300)
    if done.returncode != 0:
        sys.exit("traffic --html in %s: exit %d\n%s" % (folder, done.returncode,
                                                          done.stderr.decode(errors="replace")))
    return os.path.join(folder, "TRAFFIC.806.html")


def check_render(browser, page, png):
    status, errors, shot = page_shot.shoot(browser, page, png)
    check(status == 0, "browser exit status %d" % status)
    check(not errors, "browser reported errors:\n  " + "\n  ".join(errors))
    if shot is None:
        check(False, "no screenshot in %s" % png)
        return
    width, height, bpp, rows = shot
    check(width == page_shot.WIDTH, "shot %d pixels wide" % width)
    background = rows[-1]
    check(set(background) == {255}, "the page's background is white")
    end = page_shot.content_height(rows, background)
    # Heading, two 30-day heat maps, charts and tables: a page that lost its
    # layout or stopped early is far shorter; one as tall as the window may
    # go on below it.
    check(3000 <= end < height, "content %d pixels tall in a %d-pixel window" % (end, height))
    colours, inked = collections.Counter(), 0
    for row in rows[:end:2]:
        pixels = collections.Counter(zip(row[0::bpp], row[1::bpp], row[2::bpp]))
        colours.update(pixels)
        inked += len(row) // bpp - pixels[(255, 255, 255)]
    sampled = (end + 1) // 2 * width
    check(inked > sampled // 20, "only %d of %d pixels are not background" % (inked, sampled))
    check(len(colours) >= 50, "only %d colours on the page" % len(colours))
    shown = [b for b in BLUES if colours[tuple(bytes.fromhex(b))] >= 100]
    check(len(shown) >= 7, "heat-map colours shown: %s" % shown)


class Elements(html.parser.HTMLParser):
    """Each element by its tag, attribute names and class; and all text."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.elements, self.texts = collections.Counter(), []

    def handle_starttag(self, tag, attrs):
        names = tuple(sorted(a for a, _ in attrs))
        self.elements[(tag, names, dict(attrs).get("class"))] += 1

    handle_startendtag = handle_starttag

    def handle_data(self, data):
        self.texts.append(data)


def dom_of(browser, page):
    status, dom, errors = page_shot.run_browser(browser, page, "--dump-dom")
    check(status == 0 and dom.strip(), "--dump-dom of %s: exit %d" % (page, status))
    check(not errors, "browser reported errors on %s:\n  %s" % (page, "\n  ".join(errors)))
    p = Elements()
    p.feed(dom.decode("utf-8"))
    p.close()
    return p


# Each piece goes into the log as bytes; the harmless twin puts one letter
# as many times in its place, so both logs parse alike. The log lines hold
# no colon: that would make them command lines, read by their letters.
CALLS = [b"<i>\x8e\x99", b"\"'&<b>", b"\x01\x1b<a/", b"</td>"]
LINES = [b"<script>alert('x')</script> \x01\x1b[2J\xe9\x82",
         b'<img src=x onerror="alert(1)"> <!-- ]]> &amp; \x7f\xff',
         b"</td></tr></table>\x07<div onclick=x style=\"color red\">",
         b"<svg><a href=\"#x\"><text>x</text></a></svg>"]


def hostile_log(harmless):
    pieces = iter(range(len(CALLS) + len(LINES)))

    def put(b):
        n = next(pieces)
        return bytes([ord("A") + n]) * len(b) if harmless else b

    added = []
    for port, call in enumerate(CALLS):
        c = put(call)
        added += [b"880601 01255  4CONNECTED on %d %s" % (port % 3, c),
                  b"880601 01255   %s:F 77%d" % (c.ljust(9), port),
                  b"880601 01275  4DISCONNECTED on %d %s" % (port % 3, c)]
    added += [b"880601 0128 " + put(line) for line in LINES]
    sample = open(os.path.join(SOURCE, "samples", "LOG.KV"), "rb").read().split(b"\r\n")
    return b"\r\n".join(sample[:1] + added + sample[1:])


def glyphs(b):
    """The page's UTF-8 of a piece, as the screen shows its bytes."""
    special = {0x07: "\u2022", 0x01: "\u263a", 0x1b: "\u2190", 0x7f: "\u2302", 0x82: "\u00e9",
               0x8e: "\u00c4", 0x99: "\u00d6", 0xe9: "\u0398", 0xff: "\u00a0"}
    return "".join(special.get(c, chr(c)) for c in b)


def check_hostile(browser, work):
    hostile = dom_of(browser, month_page(os.path.join(work, "hostile"), hostile_log(False)))
    plain = dom_of(browser, month_page(os.path.join(work, "plain"), hostile_log(True)))
    made = hostile.elements - plain.elements
    lost = plain.elements - hostile.elements
    check(not made and not lost, "the data changed the DOM: added %s, lost %s" % (
        dict(made), dict(lost)))
    for (tag, names, _), _ in hostile.elements.items():
        bad = [n for n in names if n.startswith("on") or n in ("src", "href", "style")]
        check(not bad and tag not in ("script", "img", "a", "iframe", "object", "link"),
              "element %s with %s" % (tag, names))
    text = "".join(hostile.texts)
    for piece in CALLS + LINES:
        check(glyphs(piece) in text, "%r shown as its text" % piece)


def main():
    browser = page_shot.find_browser()
    if browser is None:
        if os.environ.get("CI"):
            print("FAIL: chromium is missing; CI must run this test "
                  "(scripts/setup.sh installs it as root)")
            sys.exit(1)
        print("SKIP: chromium is not installed (as root, scripts/setup.sh installs it)")
        sys.exit(SKIP)
    work = tempfile.mkdtemp(prefix="page-render-")
    try:
        sample = open(os.path.join(SOURCE, "samples", "LOG.KV"), "rb").read()
        page = month_page(os.path.join(work, "sample"), sample)
        check_render(browser, page, os.path.join(work, "sample.png"))
        check_hostile(browser, work)
    finally:
        shutil.rmtree(work)
    print("%d failures" % len(failures))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
