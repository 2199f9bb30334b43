#!/usr/bin/env bash
# Renders the sample month's web page as the README shows it: traffic
# --html on samples/LOG.KV with piped answers, then headless Chromium at
# 1280 pixels wide, cut to the page's height, into docs/sample-month.png
# (or the file named as the first argument).
set -euo pipefail
src="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$src/docs/sample-month.png}")"
"$src/scripts/setup.sh"
command -v chromium >/dev/null 2>&1 || { echo "render-sample-page: chromium is needed" >&2; exit 1; }
cmake --preset release -S "$src" >/dev/null
cmake --build "$src/build/release" --target traffic >/dev/null

scratch="$(mktemp -d "${TMPDIR:-/tmp}/traffic-page.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
cp "$src/samples/LOG.KV" "$scratch/"
# Station N0CALL, the log LOG.KV, keep the month, no printer copy.
printf 'N0CALL\r\nLOG.KV\r\n 0 \r\n 1 \r\n' > "$scratch/TRAFFIC.DAT"
(cd "$scratch" && echo | "$src/build/release/traffic/frame/traffic" --html >/dev/null)
mkdir -p "$(dirname "$out")"
python3 "$src/tests/page_shot.py" "$scratch/TRAFFIC.806.html" "$out"
