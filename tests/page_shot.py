#!/usr/bin/env python3
"""A web page as a person sees it: headless Chromium renders it to PNG, and
the PNG is read back to pixels here, with nothing but zlib, since a fresh
machine has no imaging library.

As a program: page_shot.py PAGE.html OUT.png renders PAGE at 1280 pixels
wide, as tall as its content, into OUT.png."""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

WIDTH = 1280
# Taller than any page the tests render; the shot is cut to the content.
TALL = 12000
BROWSER_FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                 "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--hide-scrollbars",
                 "--force-device-scale-factor=1", "--enable-logging=stderr", "--v=0"]
# Chromium's log lines: [pid:tid:time:LEVEL:source_file.cc:line] text
LOG_LINE = re.compile(r"^\[\d+:\d+:\d+/\d+\.\d+:([A-Z]+):([^\]]+)\] ?(.*)$")
# Start-up noise of a machine without a session bus: the D-Bus client's
# errors. Everything else at ERROR or above, and every console message, is
# the page's or the browser's fault.
NOISE_SOURCES = ("dbus/",)


def find_browser():
    return shutil.which("chromium") or (
        "/usr/bin/chromium" if os.access("/usr/bin/chromium", os.X_OK) else None)


def run_browser(browser, page, *args, timeout=180):
    """Runs Chromium on `page` with a fresh profile; returns (exit status,
    stdout bytes, the log lines that count as errors)."""
    profile = tempfile.mkdtemp(prefix="page-shot-profile-")
    try:
        done = subprocess.run([browser] + BROWSER_FLAGS + ["--user-data-dir=" + profile]
                              + list(args) + ["file://" + os.path.abspath(page)],
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout)
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    return done.returncode, done.stdout, browser_errors(done.stderr.decode("utf-8", "replace"))


def browser_errors(log):
    errors = []
    for line in log.splitlines():
        m = LOG_LINE.match(line)
        if not m:
            continue
        level, source, text = m.groups()
        if source.startswith("CONSOLE"):
            errors.append(line)
        elif level in ("ERROR", "FATAL") and not source.startswith(NOISE_SOURCES):
            errors.append(line)
    return errors


def swar_add(a, b, low, high):
    """Bytewise a + b mod 256 of two rows held as integers."""
    return ((a & low) + (b & low)) ^ ((a ^ b) & high)


def read_png(data):
    """(width, height, channels, rows): 8-bit RGB or RGBA, not interlaced,
    each row its bytes. Raises ValueError on anything else or a bad file."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG signature")
    at, header, idat, ended = 8, None, [], False
    while at + 12 <= len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + size]
        crc = data[at + 8 + size:at + 12 + size]
        if len(body) != size or len(crc) != 4:
            raise ValueError("chunk %r cut short" % kind)
        if struct.unpack(">I", crc)[0] != zlib.crc32(kind + body):
            raise ValueError("chunk %r fails its CRC" % kind)
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            ended = True
            break
        at += 12 + size
    if header is None or not idat or not ended:
        raise ValueError("IHDR, IDAT or IEND missing")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError("unexpected PNG form %r" % (header,))
    bpp = 3 if colour == 2 else 4
    stride = width * bpp
    raw = zlib.decompress(b"".join(idat))
    if len(raw) != height * (stride + 1):
        raise ValueError("image data of %d bytes for %dx%d" % (len(raw), width, height))
    low = int.from_bytes(b"\x7f" * stride, "little")
    high = int.from_bytes(b"\x80" * stride, "little")
    mask = (1 << (8 * stride)) - 1
    rows, prev = [], bytes(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)]
        if kind == 0:
            row = line
        elif kind == 1:  # Sub: a running sum per channel, in log steps
            v, step = int.from_bytes(line, "little"), bpp
            while step < stride:
                v = swar_add(v, (v << (8 * step)) & mask, low, high)
                step *= 2
            row = v.to_bytes(stride, "little")
        elif kind == 2:  # Up
            row = swar_add(int.from_bytes(line, "little"), int.from_bytes(prev, "little"),
                           low, high).to_bytes(stride, "little")
        elif kind in (3, 4):
            out = bytearray(line)
            for i in range(stride):
                a = out[i - bpp] if i >= bpp else 0
                b = prev[i]
                if kind == 3:
                    out[i] = (out[i] + ((a + b) >> 1)) & 0xFF
                    continue
                c = prev[i - bpp] if i >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                out[i] = (out[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
            row = bytes(out)
        else:
            raise ValueError("row %d has filter %d" % (y, kind))
        rows.append(row)
        prev = row
    return width, height, bpp, rows


def write_png(rows, width, bpp):
    """Rows back into a PNG (filter None: zlib does the rest)."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body))
    header = struct.pack(">IIBBBBB", width, len(rows), 8, 2 if bpp == 3 else 6, 0, 0, 0)
    data = zlib.compress(b"".join(b"\x00" + r for r in rows), 9)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) +
            chunk(b"IEND", b""))


def content_height(rows, background):
    """The number of rows down to the last one that is not all `background`."""
    for y in range(len(rows) - 1, -1, -1):
        if rows[y] != background:
            return y + 1
    return 0


def shoot(browser, page, png):
    """Renders `page` 1280 pixels wide into `png`; returns (exit status,
    error lines, the decoded shot)."""
    status, _, errors = run_browser(browser, page, "--screenshot=" + os.path.abspath(png),
                                    "--window-size=%d,%d" % (WIDTH, TALL))
    shot = read_png(open(png, "rb").read()) if status == 0 and os.path.exists(png) else None
    return status, errors, shot


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    browser = find_browser()
    if browser is None:
        sys.exit("page_shot: chromium is not installed")
    page, out = sys.argv[1], sys.argv[2]
    status, errors, shot = shoot(browser, page, out + ".tall.png")
    os.remove(out + ".tall.png")
    if status != 0 or errors or shot is None:
        sys.exit("page_shot: the browser failed (exit %d): %s" % (status, "\n".join(errors)))
    width, height, bpp, rows = shot
    end = content_height(rows, rows[-1])
    if end >= height:
        sys.exit("page_shot: the page is taller than %d pixels" % height)
    # The page's own bottom margin, as a browser window shows it.
    end = min(height, end + 24)
    with open(out, "wb") as f:
        f.write(write_png(rows[:end], width, bpp))
    print("%s: %dx%d" % (out, width, end))


if __name__ == "__main__":
    main()
